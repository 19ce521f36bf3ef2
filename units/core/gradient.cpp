/*
 * Blends up to three colours into a gradient and paints it. UsedColours drops any argument equal
 * to 0xFF000000 and keeps the low 24 bits of the rest. GradientColourAt splits a run of length
 * pixels into equal segments, one between each pair of neighbouring colours, and blends each
 * channel linearly. PaintGradient maps every pixel of an area to a position along the chosen
 * direction, asks GradientColourAt for its colour, and writes the clipped area block by block
 * through a top-down 32-bit DIB.
 */
#include "units/core/gradient.h"

#include <algorithm>

#include "platform/gdi.h"

namespace ondra::units {

std::vector<COLORREF> UsedColours(std::uint32_t c1, std::uint32_t c2, std::uint32_t c3) {
  std::vector<COLORREF> out;
  for (std::uint32_t c : {c1, c2, c3})
    if (c != 0xFF000000) out.push_back(static_cast<COLORREF>(c & 0x00FFFFFF));
  return out;
}

COLORREF GradientColourAt(const std::vector<COLORREF>& colours, int length, int position) {
  if (colours.empty()) return 0;
  const int n = static_cast<int>(colours.size());
  if (n == 1) return colours[0];
  // Three colours over a length of 100 give segments of 50: positions 0–49 blend the first pair,
  // 50–99 the second, and 100 or more show the last colour alone.
  const int segment = length / (n - 1);
  // A gradient shorter than its segment count has no room for the run; it
  // shows its last colour rather than dividing by zero.
  if (segment <= 0 || position < 0) return position < 0 ? colours[0] : colours[n - 1];
  const int k = position / segment;
  if (k >= n - 1) return colours[n - 1];
  const int within = position % segment;
  const COLORREF a = colours[k], b = colours[k + 1];
  auto channel = [&](int shift) {
    const long long from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
    // from + (to - from) * within / segment, truncated; the value is never
    // negative, so truncation is the floor of the exact fraction.
    const long long v = (from * segment + (to - from) * within) / segment;
    return static_cast<COLORREF>(std::clamp<long long>(v, 0, 255)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void PaintGradient(HDC dc, const RECT& area, const RECT& clip, const std::vector<COLORREF>& colours,
                   GradientDirection direction) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  // Fewer than two colours, or an empty area, paints nothing.
  if (width <= 0 || height <= 0 || colours.size() < 2) return;
  int length = 0;
  switch (direction) {
    case GradientDirection::kTopToBottom:
    case GradientDirection::kBottomToTop: length = height; break;
    case GradientDirection::kLeftToRight:
    case GradientDirection::kRightToLeft: length = width; break;
    // Diagonals run over twice the shorter side: a 100 × 40 area has length 80, so with two
    // colours every position x + y from 80 on shows the last colour.
    default: length = 2 * std::min(width, height); break;
  }
  auto position = [&](int x, int y) {  // x, y relative to the area
    // rx and by mirror the coordinates, so the reversed directions count from the right or bottom
    // edge.
    const int rx = width - 1 - x, by = height - 1 - y;
    switch (direction) {
      case GradientDirection::kTopToBottom: return y;
      case GradientDirection::kLeftToRight: return x;
      case GradientDirection::kFromTopLeft: return x + y;
      case GradientDirection::kFromTopRight: return rx + y;
      case GradientDirection::kBottomToTop: return by;
      case GradientDirection::kRightToLeft: return rx;
      case GradientDirection::kFromBottomRight: return rx + by;
      case GradientDirection::kFromBottomLeft: return x + by;
    }
    return 0;
  };

  constexpr int kBlock = 50;
  // One buffer serves every block; it is filled row by row at the clipped width w, and only its
  // first w × h entries are sent.
  std::vector<DWORD> pixels(kBlock * kBlock);
  for (int by = area.top; by < area.bottom; by += kBlock) {
    for (int bx = area.left; bx < area.right; bx += kBlock) {
      RECT block{bx, by, std::min<int>(bx + kBlock, area.right), std::min<int>(by + kBlock, area.bottom)};
      RECT part;
      // Blocks wholly outside the clip rectangle are skipped before any pixel is computed.
      if (!IntersectRect(&part, &block, &clip)) continue;
      const int w = part.right - part.left, h = part.bottom - part.top;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const COLORREF c = GradientColourAt(
              colours, length, position(part.left + x - area.left, part.top + y - area.top));
          pixels[static_cast<std::size_t>(y * w + x)] = platform::PixelFromColor(c);
        }
      }
      const BITMAPINFO info = platform::TopDownDib32(w, h);
      SetDIBitsToDevice(dc, part.left, part.top, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                        static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
    }
  }
}

}  // namespace ondra::units
