// Colour gradients of the Label: the colour at a position along a gradient of
// two or three colours, and painting a gradient over a rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wintypes.h"

namespace ondra::units {

// Gradient directions by the label's gradient mode.
enum class GradientDirection : std::int32_t {
  kTopToBottom = 1,
  kLeftToRight = 2,
  kFromTopLeft = 3,
  kFromTopRight = 4,
  kBottomToTop = 5,
  kRightToLeft = 6,
  kFromBottomRight = 7,
  kFromBottomLeft = 8,
};

// The colours of up to three optional colour properties, leaving out the
// unused ones (0xFF000000).
std::vector<COLORREF> UsedColours(std::uint32_t c1, std::uint32_t c2, std::uint32_t c3);

// n colours over a length L make n - 1 equal segments of L / (n - 1) pixels.
// Inside segment k the colour runs from colour k towards colour k + 1, per
// channel, truncated; past the last segment it is the last colour.
COLORREF GradientColourAt(const std::vector<COLORREF>& colours, int length, int position);

// Paints the gradient over area in blocks of at most 50 x 50 pixels, each
// clipped to clip. The diagonals measure a pixel's position as its horizontal
// plus vertical distance from their corner, over twice the smaller side.
void PaintGradient(HDC dc, const RECT& area, const RECT& clip, const std::vector<COLORREF>& colours,
                   GradientDirection direction);

}  // namespace ondra::units
