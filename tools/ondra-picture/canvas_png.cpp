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

bool WriteDrawablePng(const pictures::DrawablePicture& picture, const std::string& path) {
  if (!picture.bitmap) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return false;
  const int width = picture.width, bw = picture.bitmapWidth, bh = picture.bitmapHeight;
  const COLORREF fill = picture.fill;
  const std::uint32_t fillPixel = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
  // The bitmap is read a band of rows at a time, as a 24-bit top-down DIB
  // (B, G, R; rows padded to 4 bytes).
  const std::size_t stride = (static_cast<std::size_t>(bw) * 3 + 3) & ~std::size_t{3};
  const int band = static_cast<int>(std::clamp<std::size_t>((std::size_t{1} << 20) / stride, 1, std::max(bh, 1)));
  std::vector<std::uint8_t> rows(stride * band);
  int bandTop = -band;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bw;
  info.bmiHeader.biHeight = -bh;  // scan line k of a top-down DIB is row k of the bitmap
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  Layout layout;
  // A picture held only in part is mostly its fill: rows alike, no filter needed.
  layout.filter = picture.KeepsWholePicture() ? PNG_FILTER_PAETH : PNG_FILTER_NONE;
  const bool ok = WriteRowsPng(width, picture.height, path, layout, [&](int y, png_byte* rgb) {
    if (y >= bh) {
      if (y == bh)
        for (int x = 0; x < width; ++x) PutPixel(rgb, x, fillPixel);
      return true;
    }
    if (y >= bandTop + band) {
      bandTop = y;
      const int n = std::min(band, bh - y);
      if (GetDIBits(dc, picture.bitmap, static_cast<UINT>(y), static_cast<UINT>(n), rows.data(), &info,
                    DIB_RGB_COLORS) != n)
        return false;
    }
    const std::uint8_t* from = rows.data() + static_cast<std::size_t>(y - bandTop) * stride;
    for (int x = 0; x < bw; ++x) {
      rgb[x * 3 + 0] = from[x * 3 + 2];
      rgb[x * 3 + 1] = from[x * 3 + 1];
      rgb[x * 3 + 2] = from[x * 3 + 0];
    }
    if (y == 0)
      for (int x = bw; x < width; ++x) PutPixel(rgb, x, fillPixel);
    return true;
  });
  DeleteDC(dc);
  return ok;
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
