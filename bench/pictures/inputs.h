// Inputs the picture benchmark makes for itself: photo-like pictures and
// their files in each format.
#pragma once

#include <cstdint>
#include <vector>

namespace bench_inputs {

using Bytes = std::vector<std::uint8_t>;

constexpr int kSide = 1024;

// A smooth, noisy R,G,B picture, like a photograph.
Bytes PhotoRgb(int width, int height, int phase = 0);
// The same reduced to 256 colours: indices and an R,G,B palette (768 bytes).
void Quantize(const Bytes& rgb, Bytes& indices, Bytes& palette);

// GIF written by giflib: one picture, optionally interlaced.
Bytes GifStill(bool interlaced);
// A 30-frame animation of 320 x 240 frames, written by giflib.
Bytes GifAnimation();
inline constexpr int kAnimationFrames = 30;
inline constexpr int kAnimationWidth = 320;
inline constexpr int kAnimationHeight = 240;

Bytes Bmp24();
Bytes Bmp8();
Bytes Pcx8();
Bytes Png();
Bytes Jpeg();

}  // namespace bench_inputs
