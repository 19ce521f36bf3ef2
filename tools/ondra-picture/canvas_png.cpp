#include "canvas_png.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace ondra_picture {

bool WriteCanvasPng(const pictures::GifCanvas& canvas, const std::string& path) {
  const int width = canvas.Width(), height = canvas.Height();
  if (width <= 0 || height <= 0) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Declared before setjmp, so that a jump back does not leave it undefined.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  volatile bool ok = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    // Canvases are mostly flat areas: a quick deflate without row filters
    // keeps writing a large screen to a fraction of a second.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Past the stored part every pixel is the background.
    auto put = [&](int x, std::uint32_t p) {
      row[x * 3 + 0] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    };
    for (int x = 0; x < width; ++x) put(x, canvas.Background());
    const std::uint32_t* stored = canvas.Pixels().data();
    const int sw = canvas.StoredWidth(), sh = canvas.StoredHeight();
    for (int y = 0; y < height; ++y) {
      if (y < sh)
        for (int x = 0; x < sw; ++x) put(x, stored[static_cast<std::size_t>(y) * sw + x]);
      if (y == sh)
        for (int x = 0; x < sw; ++x) put(x, canvas.Background());
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

}  // namespace ondra_picture
