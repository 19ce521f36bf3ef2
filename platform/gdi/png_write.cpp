// PNG output of surfaces and bitmaps (screenshots, tests, the driver).
#include <png.h>

#include <cstdio>
#include <vector>

#include "gdi_private.h"

namespace platform {

bool WriteSurfacePng(const Surface& surface, const char* path) {
  // Null paths, empty sizes and pixel buffers shorter than width × height are refused. Pixels are
  // read as 0x..RRGGBB words and split into packed R, G and B bytes, and the row stride of 0 lets
  // libpng derive the stride from the width.
  if (!path || surface.width <= 0 || surface.height <= 0 ||
      surface.pixels.size() < static_cast<std::size_t>(surface.width) * surface.height)
    return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width);
  image.height = static_cast<png_uint_32>(surface.height);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(static_cast<std::size_t>(surface.width) * surface.height * 3);
  for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
    std::uint32_t p = surface.pixels[i];
    rgb[i * 3] = static_cast<png_byte>((p >> 16) & 0xFF);
    rgb[i * 3 + 1] = static_cast<png_byte>((p >> 8) & 0xFF);
    rgb[i * 3 + 2] = static_cast<png_byte>(p & 0xFF);
  }
  bool ok = png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
  // The image is freed whether or not the write succeeded.
  png_image_free(&image);
  return ok;
}

bool WriteBitmapPng(HBITMAP bitmap, const char* path) {
  gdi_internal::BitmapObject* b = gdi_internal::FindBitmap(bitmap);
  if (!b) return false;
  b->PullFromDib();
  if (!b->mono) return WriteSurfacePng(b->surface, path);
  // Mono bitmaps are converted pixel by pixel through MonoPixel on a copy, so the bitmap itself is
  // not changed.
  Surface copy = b->surface;
  for (auto& p : copy.pixels) p = gdi_internal::MonoPixel(p);
  return WriteSurfacePng(copy, path);
}

}  // namespace platform
