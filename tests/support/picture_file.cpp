/*
 * Converts PNG files to and from Pictures of 0x00BBGGRR colours through libpng's simplified API,
 * and measures how far two pictures differ. ReadPng drops the alpha byte and WritePng writes every
 * pixel opaque, so a picture written and read back keeps its colours. WithinTolerance is built on
 * CountDiffering, which holds the per-channel threshold.
 */
#include "support/picture_file.h"

#include <png.h>

#include <cstdint>
#include <cstring>

namespace testsupport {

COLORREF Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  // Rows are stored one after another: in a picture 10 wide, (2, 1) is element 12.
  return pixels[static_cast<std::size_t>(y) * width + x];
}

bool ReadPng(const std::string& path, Picture* out) {
  png_image image;
  // libpng requires a zeroed png_image with its version set before begin_read.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;  // bytes R, G, B, A: 0xAABBGGRR read little-endian
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  // A row stride of 0 means rows packed at width times 4 bytes, which matches one uint32 per
  // pixel.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->pixels.assign(pixels.size(), 0);
  // The mask clears the alpha byte and keeps the three colour bytes.
  for (std::size_t i = 0; i < pixels.size(); ++i) out->pixels[i] = pixels[i] & 0xFFFFFF;
  return true;
}

bool WritePng(const Picture& picture, const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint32_t> pixels(picture.pixels.size());
  // Alpha is forced to 0xFF, so written pictures carry no transparency.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = picture.pixels[i] | 0xFF000000u;
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

long CountDiffering(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    std::uint32_t p = a.pixels[i], q = b.pixels[i];
    for (int shift = 0; shift < 24; shift += 8) {
      // Channels are compared one at a time from red upward: red 0xFF against 0xF6 gives 9 and the
      // pixel counts, while a difference of exactly 8 does not.
      int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
      if (d > 8 || d < -8) {
        ++n;
        break;
      }
    }
  }
  return n;
}

bool WithinTolerance(const Picture& a, const Picture& b) {
  long n = CountDiffering(a, b);
  // With 10000 pixels this allows n * 1000 <= 50000, so at most 50 differing pixels. A size
  // mismatch gives -1 and fails.
  return n >= 0 && n * 1000 <= static_cast<long>(a.pixels.size()) * 5;
}

}  // namespace testsupport
