// PNG through libpng's simplified reading interface.
#include <png.h>

#include <cstring>

#include "pictures/byte_reader.h"
#include "pictures/decoders.h"

namespace pictures {
namespace {

// Deflate cannot pack more than about 1032 bytes into one, and the smallest
// pixel takes one bit of the inflated data.
constexpr std::int64_t kMaxPixelsPerDataByte = 8 * 1100;

// Walks the chunks up to IEND and checks that each one's data and CRC are
// within the bytes present. libpng allocates (and clears) a chunk's claimed
// length before it reads the chunk, so a 50-byte file whose text chunk claims
// 2 GB would otherwise cost 2 GB before it fails. Bytes that stop between two
// chunks (or inside the length and type of the next) are left for libpng to
// judge.
bool ChunksFitData(const std::uint8_t* data, std::size_t length) {
  constexpr std::size_t kSignature = 8, kChunkFrame = 12;  // length, type, CRC
  std::size_t pos = kSignature;
  constexpr std::size_t kChunkHead = 8;  // length, type
  while (length - pos >= kChunkHead) {
    const std::uint8_t* p = data + pos;
    const std::uint32_t chunkLength = (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    if (length - pos < kChunkFrame || chunkLength > length - pos - kChunkFrame) return false;
    pos += kChunkFrame + chunkLength;
    if (std::memcmp(p + 4, "IEND", 4) == 0) break;
  }
  return true;
}

// Frees the image record on every way out.
struct ImageGuard {
  png_image* image;
  ~ImageGuard() { png_image_free(image); }
};

}  // namespace

bool DecodePngInto(const std::uint8_t* data, std::size_t length, const PixelTarget& target) {
  if (!data || length <= 7) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ImageGuard guard{&image};
  if (!ChunksFitData(data, length)) return false;
  if (!png_image_begin_read_from_memory(&image, data, length)) return false;
  // 16-bit samples without a gAMA or sRGB chunk are sRGB like 8-bit ones;
  // libpng would otherwise take them as linear and lighten every mid tone.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  image.format = PNG_FORMAT_BGRA;
  const std::int64_t width = image.width, height = image.height;
  if (!SaneSize(width, height)) return false;
  if (width * height > static_cast<std::int64_t>(length) * kMaxPixelsPerDataByte) return false;
  std::uint8_t* pixels = target(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  return pixels && png_image_finish_read(&image, nullptr, pixels, 0, nullptr);
}

PicturePtr DecodePng(const std::uint8_t* data, std::size_t length) {
  auto picture = std::make_unique<DecodedPicture>();
  const bool ok = DecodePngInto(data, length, [&](std::int32_t width, std::int32_t height) -> std::uint8_t* {
    const std::int64_t size = std::int64_t{width} * height * 4;
    std::uint8_t* block = NewPixelBlock(size, BlockFill::kUninitialised);
    if (!block) return nullptr;
    picture->AdoptPixels(block, static_cast<std::int32_t>(size));
    picture->width = width;
    picture->height = height;
    return block;
  });
  if (!ok) return nullptr;
  picture->kind = kPng;
  return picture;
}

}  // namespace pictures
