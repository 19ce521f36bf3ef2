// The blit engine shared by the blit calls, the DIB calls and icon drawing.
#pragma once

#include "gdi_private.h"

namespace platform::gdi_internal {

struct BlitSource {
  const Surface* surface = nullptr;
  bool mono = false;
  COLORREF bkColor = 0xFFFFFF;  // colour-to-monochrome: this colour becomes white
  int offX = 0, offY = 0;       // source logical to surface coordinates
  // DIB pixels carry their own colours: onto a monochrome target they go by
  // brightness rather than by the background colour.
  bool byBrightness = false;
};

enum class BlitKind { kOneToOne, kStretch };

bool BlitSourceOf(DC* dc, BlitSource* out);
// Draws (xs, ys, sw, sh) of src onto (x, y, w, h) of dest through rop. With a
// mask (monochrome), 0 bits use maskBackRop instead of rop.
bool Blit(DC& dest, int x, int y, int w, int h, const BlitSource* src, int xs, int ys, int sw, int sh, DWORD rop,
          BlitKind kind, const Surface* mask = nullptr, int xm = 0, int ym = 0, DWORD maskBackRop = 0);

}  // namespace platform::gdi_internal
