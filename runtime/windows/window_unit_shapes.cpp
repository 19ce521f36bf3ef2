// Shaped windows: shape 0 has no region, 1 to 3 are an ellipse, a rounded
// rectangle and a ring, and 4 to 29 are polygon outlines on a 0..32767 grid,
// scaled to the window's size.
#include <algorithm>
#include <cstdint>

#include "platform/gdi.h"
#include "runtime/windows/win_form.h"

namespace ondra {
namespace {

constexpr std::uint16_t kEnd = 0xFFFF;

// Outlines of shapes 4 to 29, one after the other, each closed by kEnd.
constexpr std::uint16_t kOutlines[] = {
    // 4 triangle, point up
    16383, 0, 32767, 32767, 0, 32767, 16383, 0, kEnd,
    // 5 triangle, point down
    0, 0, 32767, 0, 16383, 32767, kEnd,
    // 6 triangle, point left
    0, 16383, 32767, 0, 32767, 32767, kEnd,
    // 7 triangle, point right
    0, 0, 32767, 16383, 0, 32767, kEnd,
    // 8 diamond
    16383, 0, 32767, 16383, 16383, 32767, 0, 16383, kEnd,
    // 9 pentagon
    16383, 0, 32767, 12516, 26018, 32767, 6749, 32767, 0, 12516, kEnd,
    // 10 hexagon
    8191, 0, 24576, 0, 32767, 16383, 24576, 32767, 8191, 32767, 0, 16383, kEnd,
    // 11 octagon
    9598, 0, 23169, 0, 32767, 9598, 32767, 23169, 23169, 32767, 9598, 32767, 0, 23169, 0, 9598, kEnd,
    // 12 five-pointed star
    16383, 0, 20239, 12516, 32767, 12516, 22640, 20251, 26018, 32767, 16383, 25032, 6749, 32767, 10126, 20251,
    0, 12516, 12527, 12516, kEnd,
    // 13 parallelogram
    8191, 0, 32767, 0, 24576, 32767, 0, 32767, kEnd,
    // 14 trapezoid
    8191, 0, 24576, 0, 32767, 32767, 0, 32767, kEnd,
    // 15 arrow right
    0, 8191, 19660, 8191, 19660, 0, 32767, 16383, 19660, 32767, 19660, 24576, 0, 24576, kEnd,
    // 16 arrow left
    32767, 8191, 13107, 8191, 13107, 0, 0, 16383, 13107, 32767, 13107, 24576, 32767, 24576, kEnd,
    // 17 arrow up
    8191, 32767, 8191, 13107, 0, 13107, 16383, 0, 32767, 13107, 24576, 13107, 24576, 32767, kEnd,
    // 18 arrow down
    8191, 0, 8191, 19660, 0, 19660, 16383, 32767, 32767, 19660, 24576, 19660, 24576, 0, kEnd,
    // 19 cross
    10922, 0, 21845, 0, 21845, 10922, 32767, 10922, 32767, 21845, 21845, 21845, 21845, 32767, 10922, 32767,
    10922, 21845, 0, 21845, 0, 10922, 10922, 10922, kEnd,
    // 20 chevron right
    0, 0, 21845, 0, 32767, 16383, 21845, 32767, 0, 32767, 10922, 16383, kEnd,
    // 21 house
    16383, 0, 32767, 13107, 32767, 32767, 0, 32767, 0, 13107, kEnd,
    // 22 speech balloon
    0, 0, 32767, 0, 32767, 24576, 13107, 24576, 6553, 32767, 6553, 24576, 0, 24576, kEnd,
    // 23 four-pointed star
    16383, 0, 20479, 12287, 32767, 16383, 20479, 20479, 16383, 32767, 12287, 20479, 0, 16383, 12287, 12287, kEnd,
    // 24 six-pointed star
    16383, 0, 20479, 8191, 30950, 8191, 24575, 16383, 30950, 24575, 20479, 24575, 16383, 32767, 12287, 24575,
    1816, 24575, 8191, 16383, 1816, 8191, 12287, 8191, kEnd,
    // 25 lightning bolt
    19660, 0, 6553, 18022, 14745, 18022, 9830, 32767, 26214, 11468, 18022, 11468, 26214, 0, kEnd,
    // 26 heart
    16383, 6553, 20479, 1638, 26214, 0, 31129, 3276, 32767, 9830, 29490, 18022, 16383, 32767, 3276, 18022, 0, 9830,
    1638, 3276, 6553, 0, 12287, 1638, kEnd,
    // 27 rectangle with cut corners
    4095, 0, 28671, 0, 32767, 4095, 32767, 28671, 28671, 32767, 4095, 32767, 0, 28671, 0, 4095, kEnd,
    // 28 letter X
    0, 0, 8191, 0, 16383, 10922, 24575, 0, 32767, 0, 21845, 16383, 32767, 32767, 24575, 32767, 16383, 21845,
    8191, 32767, 0, 32767, 10922, 16383, kEnd,
    // 29 shield
    0, 0, 32767, 0, 32767, 16383, 27306, 24575, 16383, 32767, 5461, 24575, 0, 16383, kEnd,
};

}  // namespace

std::vector<POINT> ShapeOutline(int shape, int width, int height) {
  std::vector<POINT> points;
  if (shape < 4 || shape >= kShapeCount) return points;
  std::size_t at = 0;
  for (int skip = shape - 4; skip > 0 && at < std::size(kOutlines); ++at) {
    if (kOutlines[at] == kEnd) --skip;
  }
  while (at + 1 < std::size(kOutlines) && kOutlines[at] != kEnd) {
    points.push_back(POINT{MulDiv(kOutlines[at], width, 32767), MulDiv(kOutlines[at + 1], height, 32767)});
    at += 2;
  }
  return points;
}

HRGN MakeShapeRegion(int shape, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  switch (shape) {
    case 0: return nullptr;
    case 1: return CreateEllipticRgn(0, 0, width, height);
    case 2: {
      int corner = std::min(width / 5, height / 5);
      return CreateRoundRectRgn(0, 0, width, height, corner, corner);
    }
    case 3: {
      HRGN outer = CreateEllipticRgn(0, 0, width, height);
      HRGN inner = CreateEllipticRgn(width / 4, height / 4, width - width / 4, height - height / 4);
      CombineRgn(outer, outer, inner, RGN_DIFF);
      DeleteObject(inner);
      return outer;
    }
    default: {
      std::vector<POINT> points = ShapeOutline(shape, width, height);
      if (points.size() < 3) return nullptr;
      return CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
    }
  }
}

}  // namespace ondra
