// The decoders of the single formats, each over a whole block of bytes. They
// do not check the format code first: DecodeBytes recognises and dispatches.
// Each returns null on any failure, having freed what it allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "pictures/picture.h"

namespace pictures {

PicturePtr DecodeJpeg(const std::uint8_t* data, std::size_t length);
PicturePtr DecodePng(const std::uint8_t* data, std::size_t length);

// Decoding straight into a bitmap's own pixels: the target hands out
// width * height * 4 bytes once the header is checked, for 32-bit rows,
// top-down and unpadded (the pixels of a 32-bit top-down DIB). False on any
// failure, and when the target returns null.
using PixelTarget = std::function<std::uint8_t*(std::int32_t width, std::int32_t height)>;
// B,G,R,A pixels.
bool DecodePngInto(const std::uint8_t* data, std::size_t length, const PixelTarget& target);
// B,G,R,0 pixels.
bool DecodeJpegInto(const std::uint8_t* data, std::size_t length, const PixelTarget& target);
PicturePtr DecodeBmp(const std::uint8_t* data, std::size_t length);
PicturePtr DecodeGif(const std::uint8_t* data, std::size_t length);
PicturePtr DecodePcx(const std::uint8_t* data, std::size_t length);
// ICO and CUR: picks the directory entry and makes the icon handle from its
// image bytes; fails when the handle cannot be made.
PicturePtr DecodeIcon(const std::uint8_t* data, std::size_t length);

// Size of the 8-bit DIB that kinds 5 and 6 carry: header, 256 palette
// entries, rows padded to 4 bytes. Returns -1 when the size is not sane.
std::int64_t Dib8Size(std::int64_t width, std::int64_t height);
// Writes the DIB header (top-down, 8 bits, no compression) at the block's start.
void WriteDib8Header(std::uint8_t* block, std::int32_t width, std::int32_t height);
inline constexpr std::size_t kDib8PaletteOffset = 40;
inline constexpr std::size_t kDib8PixelOffset = 40 + 256 * 4;
inline std::int64_t Dib8Stride(std::int64_t width) { return (width + 3) & ~std::int64_t{3}; }

}  // namespace pictures
