// Compositing 32-bit B,G,R,A pixels over a background colour, as drawing a
// PNG picture does before the bitmap is made.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/wintypes.h"

namespace pictures {

// Each pixel with alpha a below 255 becomes, channel by channel,
// a*k*c + (1 - a*k)*bg, with k the single-precision number just above 1/255
// (bits 0x3B808081), worked out in extended precision, truncated and clamped
// to 0..255. Pixels with a = 255 stay as they are; alpha bytes are kept.
void CompositeOverBackground(std::uint8_t* bgra, std::size_t pixelCount, COLORREF background);

}  // namespace pictures
