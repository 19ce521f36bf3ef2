// The blit engine shared by the blit calls, the DIB calls, icon drawing and
// pictures drawn from rows made on demand.
#pragma once

#include "gdi_private.h"

namespace platform::gdi_internal {

// Rows of a source that is not held as a surface (a caller's DIB read in
// place, rows a caller makes): Row(y) gives row y, counted from the top, in
// surface pixels; the pointer holds until the next call.
class RowReader {
 public:
  virtual ~RowReader() = default;
  virtual const std::uint32_t* Row(int y) = 0;
};

struct BlitSource {
  const Surface* surface = nullptr;
  RowReader* reader = nullptr;  // instead of a surface: width x height rows on demand
  int width = 0, height = 0;    // of the reader's rows
  bool mono = false;
  COLORREF bkColor = 0xFFFFFF;  // colour-to-monochrome: this colour becomes white
  int offX = 0, offY = 0;       // source logical to surface coordinates
  // DIB pixels carry their own colours: onto a monochrome target they go by
  // brightness rather than by the background colour.
  bool byBrightness = false;

  bool Present() const { return surface || reader; }
  int Width() const { return surface ? surface->width : width; }
  int Height() const { return surface ? surface->height : height; }
  const std::uint32_t* Row(int y) const { return surface ? surface->Row(y) : reader->Row(y); }
};

enum class BlitKind { kOneToOne, kStretch };

bool BlitSourceOf(DC* dc, BlitSource* out);
// Draws (xs, ys, sw, sh) of src onto (x, y, w, h) of dest through rop. With a
// mask (monochrome), 0 bits use maskBackRop instead of rop. Only the part of
// the target that the clip leaves is computed, so the work and the memory
// follow what is drawn rather than the size of the target.
bool Blit(DC& dest, int x, int y, int w, int h, const BlitSource* src, int xs, int ys, int sw, int sh, DWORD rop,
          BlitKind kind, const Surface* mask = nullptr, int xm = 0, int ym = 0, DWORD maskBackRop = 0);

}  // namespace platform::gdi_internal
