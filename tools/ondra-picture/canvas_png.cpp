#include "canvas_png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"

namespace ondra_picture {
namespace {

// Fills one row of the file's pixels for row y, top-down (R,G,B bytes, or
// packed palette indices); false stops the writing as failed.
using RowSource = std::function<bool(int y, png_byte* row)>;

void PutPixel(png_byte* rgb, int x, std::uint32_t pixel) {
  rgb[x * 3 + 0] = static_cast<png_byte>(pixel >> 16);
  rgb[x * 3 + 1] = static_cast<png_byte>(pixel >> 8);
  rgb[x * 3 + 2] = static_cast<png_byte>(pixel);
}

// The pixels of a file: 8-bit R,G,B, or indices of `bits` bits into a
// palette of 0x00RRGGBB colours.
struct Layout {
  int filter = PNG_FILTER_NONE;
  int bits = 8;
  std::vector<std::uint32_t> palette;
  std::size_t RowBytes(int width) const {
    return palette.empty() ? static_cast<std::size_t>(width) * 3 : (static_cast<std::size_t>(width) * bits + 7) / 8;
  }
};

// Row filters: none suits canvases, which are mostly flat areas; Paeth
// suits pictures, whose neighbouring pixels are alike.
bool WriteRowsPng(int width, int height, const std::string& path, const Layout& layout, const RowSource& source) {
  if (width <= 0 || height <= 0) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Declared before setjmp, so that a jump back does not leave them undefined.
  std::vector<png_byte> row(layout.RowBytes(width));
  std::vector<png_color> palette;
  for (std::uint32_t c : layout.palette)
    palette.push_back(png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
  volatile bool ok = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    // A quick deflate of runs keeps writing a large picture to a fraction of
    // a second; the row filter decides how small the file gets.
    png_set_filter(png, 0, layout.filter);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    const bool indexed = !palette.empty();
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), indexed ? layout.bits : 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    bool rows = true;
    for (int y = 0; y < height && rows; ++y) {
      rows = source(y, row.data());
      if (rows) png_write_row(png, row.data());
    }
    if (rows) {
      png_write_end(png, nullptr);
      ok = true;
    }
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

// The colours of a canvas, background first, when there are at most 256 of
// them; an empty palette otherwise.
std::vector<std::uint32_t> CanvasPalette(const pictures::GifCanvas& canvas,
                                         std::unordered_map<std::uint32_t, std::uint8_t>& index) {
  std::vector<std::uint32_t> colours{canvas.Background()};
  index.clear();
  index[canvas.Background()] = 0;
  std::uint32_t last = canvas.Background();
  for (std::uint32_t p : canvas.Pixels()) {
    if (p == last) continue;
    last = p;
    if (index.count(p)) continue;
    if (colours.size() == 256) return {};
    index[p] = static_cast<std::uint8_t>(colours.size());
    colours.push_back(p);
  }
  return colours;
}

void PutIndex(png_byte* row, int x, int bits, std::uint8_t i) {
  const int perByte = 8 / bits;
  const int shift = 8 - bits - (x % perByte) * bits;
  png_byte& b = row[x / perByte];
  b = static_cast<png_byte>((b & ~(((1 << bits) - 1) << shift)) | (i << shift));
}

}  // namespace

// A canvas of at most 256 colours is written with a palette, at the fewest
// bits per pixel that tell them apart: the same pixels, in a fraction of the
// data to compress, which keeps a frame of a large and mostly empty screen
// quick to write.
bool WriteCanvasPng(const pictures::GifCanvas& canvas, const std::string& path) {
  const int width = canvas.Width();
  const std::uint32_t* stored = canvas.Pixels().data();
  const int sw = canvas.StoredWidth(), sh = canvas.StoredHeight();
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  Layout layout;
  layout.palette = CanvasPalette(canvas, index);
  const std::size_t colours = layout.palette.size();
  layout.bits = colours > 16 ? 8 : colours > 4 ? 4 : colours > 2 ? 2 : 1;
  // Past the stored part every pixel is the background; the row buffer
  // keeps it from one row to the next.
  bool first = true;
  if (colours > 0) {
    const int bits = layout.bits;
    return WriteRowsPng(width, canvas.Height(), path, layout, [&](int y, png_byte* row) {
      if (first) std::fill_n(row, layout.RowBytes(width), png_byte{0});  // the background is index 0
      first = false;
      if (y > sh) return true;
      std::uint32_t last = canvas.Background();
      std::uint8_t lastIndex = 0;
      for (int x = 0; x < sw; ++x) {
        const std::uint32_t p = y < sh ? stored[static_cast<std::size_t>(y) * sw + x] : canvas.Background();
        if (p != last) {
          last = p;
          lastIndex = index[p];
        }
        PutIndex(row, x, bits, lastIndex);
      }
      return true;
    });
  }
  return WriteRowsPng(width, canvas.Height(), path, layout, [&](int y, png_byte* rgb) {
    if (first)
      for (int x = 0; x < width; ++x) PutPixel(rgb, x, canvas.Background());
    first = false;
    if (y < sh)
      for (int x = 0; x < sw; ++x) PutPixel(rgb, x, stored[static_cast<std::size_t>(y) * sw + x]);
    if (y == sh)
      for (int x = 0; x < sw; ++x) PutPixel(rgb, x, canvas.Background());
    return true;
  });
}

bool WriteDecodedPng(pictures::PictureRowReader& rows, const std::string& path) {
  if (!rows.Ok()) return false;
  const int width = rows.Width();
  Layout layout;
  // A picture held only in part is mostly its fill: rows alike, no filter needed.
  layout.filter = rows.KeepsWholePicture() ? PNG_FILTER_PAETH : PNG_FILTER_NONE;
  return WriteRowsPng(width, rows.Height(), path, layout, [&](int y, png_byte* rgb) {
    const std::uint32_t* row = rows.Row(y);
    for (int x = 0; x < width; ++x) PutPixel(rgb, x, row[x]);
    return true;
  });
}

}  // namespace ondra_picture
