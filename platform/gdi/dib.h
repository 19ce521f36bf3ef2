// Device-independent bitmap layouts: reading and writing rows of a DIB
// described by a BITMAPINFO, for the bitmap and DIB calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi_private.h"

namespace platform::gdi_internal {

// What a BITMAPINFO says about its pixels. Bad headers are refused before any
// pixel is touched: odd bit counts, compressed data, sizes whose buffers would
// overflow or exceed 2^28 pixels.
struct DibLayout {
  int width = 0;
  int height = 0;  // rows, always positive
  bool topDown = false;
  int bitCount = 0;
  std::size_t stride = 0;  // bytes per row, a multiple of 4
  std::vector<std::uint32_t> palette;  // surface pixels
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};  // 16-bit red, green, blue

  std::size_t ImageSize() const { return stride * static_cast<std::size_t>(height); }
  // Row r of the image counted from the top.
  std::size_t RowOffset(int r) const {
    return stride * static_cast<std::size_t>(topDown ? r : height - 1 - r);
  }
  std::uint32_t Read(const std::uint8_t* row, int x) const;
  void Write(std::uint8_t* row, int x, std::uint32_t pixel) const;
};

bool ParseDib(const BITMAPINFO* info, UINT usage, DibLayout* out);
bool ValidSize(long long width, long long height);

}  // namespace platform::gdi_internal
