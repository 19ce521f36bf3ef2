// PNG through libpng's simplified reading interface.
#include <png.h>

#include "pictures/byte_reader.h"
#include "pictures/decoders.h"

namespace pictures {
namespace {

// Deflate cannot pack more than about 1032 bytes into one, and the smallest
// pixel takes one bit of the inflated data.
constexpr std::int64_t kMaxPixelsPerDataByte = 8 * 1100;

// Frees the image record on every way out.
struct ImageGuard {
  png_image* image;
  ~ImageGuard() { png_image_free(image); }
};

}  // namespace

PicturePtr DecodePng(const std::uint8_t* data, std::size_t length) {
  if (!data || length <= 7) return nullptr;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ImageGuard guard{&image};
  if (!png_image_begin_read_from_memory(&image, data, length)) return nullptr;
  image.format = PNG_FORMAT_BGRA;
  const std::int64_t width = image.width, height = image.height;
  if (!SaneSize(width, height)) return nullptr;
  if (width * height > static_cast<std::int64_t>(length) * kMaxPixelsPerDataByte) return nullptr;
  const std::int64_t size = width * height * 4;
  std::uint8_t* block = NewPixelBlock(size, BlockFill::kUninitialised);
  if (!block) return nullptr;
  auto picture = std::make_unique<DecodedPicture>();
  picture->AdoptPixels(block, static_cast<std::int32_t>(size));
  if (!png_image_finish_read(&image, nullptr, block, 0, nullptr)) return nullptr;
  picture->kind = kPng;
  picture->width = static_cast<std::int32_t>(width);
  picture->height = static_cast<std::int32_t>(height);
  return picture;
}

}  // namespace pictures
