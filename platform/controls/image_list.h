// Image lists: images of one size, each with an optional mask.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wintypes.h"

struct _IMAGELIST {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  int grow = 4;
  COLORREF background = CLR_NONE;
  // Pixels are 0x00RRGGBB, cx * cy per image, rows top-down. A mask byte of
  // 1 marks a transparent pixel; lists without ILC_MASK keep no masks.
  std::vector<std::vector<std::uint32_t>> images;
  std::vector<std::vector<std::uint8_t>> masks;

  bool Masked() const { return (flags & ILC_MASK) != 0; }
  std::size_t PixelsPerImage() const { return static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy); }
};

namespace platform::controls {

// Largest image side and image count an image list accepts, so that a
// damaged stream cannot ask for an absurd amount of memory.
constexpr int kMaxImageSide = 4096;
constexpr std::size_t kMaxImagePixels = 16u * 1024u * 1024u;

// The live list behind a handle, or null for a stale or foreign one.
_IMAGELIST* LookupImageList(HIMAGELIST himl);
HIMAGELIST RegisterImageList(_IMAGELIST* list);  // takes ownership

// Cuts count images out of a sheet of pixels (width x height, rows top-down)
// where they stand in rows of width / cx, and appends them to the list; mask
// (same size, 1 = transparent) may be empty. Returns the index of the first
// image added, or -1 when the sheet is too small.
int AddStrip(_IMAGELIST& list, const std::vector<std::uint32_t>& pixels, const std::vector<std::uint8_t>& mask,
             int width, int height, int count);

}  // namespace platform::controls
