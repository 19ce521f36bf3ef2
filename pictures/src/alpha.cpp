/*
 * Blends B,G,R,A pixels in place over a solid background colour, leaving pixels with alpha 255
 * unchanged and never rewriting any alpha byte.
 */
#include "pictures/alpha.h"

#include <bit>

namespace pictures {
namespace {

std::uint8_t Blend(long double weight, unsigned colour, unsigned background) {
  const long double v = weight * colour + (1.0L - weight) * background;
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint8_t>(static_cast<int>(v));
}

}  // namespace

void CompositeOverBackground(std::uint8_t* bgra, std::size_t pixelCount, COLORREF background) {
  const long double k = std::bit_cast<float>(std::uint32_t{0x3B808081});
  // Ordered B, G, R to match the byte order of each pixel.
  const unsigned bg[3] = {GetBValue(background), GetGValue(background), GetRValue(background)};
  for (std::size_t i = 0; i < pixelCount; ++i, bgra += 4) {
    const unsigned a = bgra[3];
    // Opaque pixels are skipped, so no rounding can alter them.
    if (a == 255) continue;
    const long double weight = a * k;
    for (int c = 0; c < 3; ++c) bgra[c] = Blend(weight, bgra[c], bg[c]);
  }
}

}  // namespace pictures
