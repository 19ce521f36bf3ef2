// Drawing decoded pictures: the platform bitmap or icon made from a decoded
// picture for one device context, drawing it stretched, with a raster
// operation or with one colour transparent, and the conversions that units
// and support libraries use (bytes to bitmap, cursor from bytes, bitmap to
// BMP file bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pictures/picture.h"
#include "platform/wintypes.h"

namespace pictures {

// A decoded picture made drawable on one device context. Icons stay owned by
// the decoded picture; the bitmap is owned here and deleted on release.
//
// width and height are the picture's own size, which callers place and
// stretch. The bitmap may hold only its top-left bitmapWidth x bitmapHeight
// part: a GIF's frame can be far smaller than the screen it claims, and the
// rest of the screen is one colour, so it is not kept in memory but drawn as
// `fill` (black, what a fresh screen-sized bitmap holds).
struct DrawablePicture {
  HDC dc = nullptr;
  std::int32_t kind = kNotAPicture;
  std::int32_t width = 0;
  std::int32_t height = 0;
  HICON icon = nullptr;
  HBITMAP bitmap = nullptr;
  std::int32_t bitmapWidth = 0;
  std::int32_t bitmapHeight = 0;
  COLORREF fill = RGB(0, 0, 0);

  DrawablePicture() = default;
  DrawablePicture(const DrawablePicture&) = delete;
  DrawablePicture& operator=(const DrawablePicture&) = delete;
  ~DrawablePicture() { Release(); }
  void Release();
  bool KeepsWholePicture() const { return bitmapWidth == width && bitmapHeight == height; }
  // Hands the bitmap to the caller, who then deletes it; a bitmap that holds
  // only part of the picture is first made whole (null when that fails).
  HBITMAP TakeBitmap();
};

using DrawablePtr = std::unique_ptr<DrawablePicture>;

// An icon from the bytes of an ICO or CUR file: its chosen image (see
// ChooseIconEntry) at width x height (its own size for 0), carrying the file's
// other images, which the platform draws in its place at device scales. Null
// when the bytes are no such file or the platform refuses the image.
HICON IconFromFileBytes(const std::uint8_t* data, std::size_t length, int width, int height);

// Null for a null picture or device context, or when the platform refuses the
// bitmap. PNG pixels are composited over the background first.
DrawablePtr MakeDrawable(HDC dc, const DecodedPicture* picture, COLORREF background);

// A raster operation, or a negative value -k: draw with colour k transparent.
using RasterOrTransparent = std::int64_t;
inline constexpr std::int32_t kNaturalSize = -1;

// Draws at (x, y) with the given size (kNaturalSize for the picture's own).
void Draw(const DrawablePicture& picture, int x, int y, int width, int height, RasterOrTransparent rop);

// Draws a decoded picture with SRCCOPY straight from its pixels, without
// making a bitmap of it, so that a picture a unit keeps is held once while it
// is painted: rows are made as the drawing needs them, a PNG row composited
// over the background. Same pixels as MakeDrawable then Draw; the sizes as
// Draw takes them.
void DrawDecoded(HDC dc, const DecodedPicture& picture, int x, int y, int width, int height, COLORREF background);

// The rows of a decoded picture at its own size, as DrawDecoded draws them on
// a device context with black text and a white background: pixels
// 0x00RRGGBB, a PNG composited over the background, a GIF's screen beyond its
// frame black. Made one at a time from the picture's pixels, for writing a
// large picture out without a second copy of it. Not for icons and cursors
// (Ok() is false, as for a pixel block that does not hold the picture).
class PictureRowReader {
 public:
  PictureRowReader(const DecodedPicture& picture, COLORREF background);
  ~PictureRowReader();
  PictureRowReader(const PictureRowReader&) = delete;
  PictureRowReader& operator=(const PictureRowReader&) = delete;
  bool Ok() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // True when every row comes from the picture's pixels (false for a GIF
  // whose frame covers only part of its screen).
  bool KeepsWholePicture() const;
  // Row y, counted from the top: Width() pixels, valid until the next call.
  const std::uint32_t* Row(int y);

 private:
  struct Source;
  std::unique_ptr<Source> source_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> row_;
};

// Recognises, decodes and makes a bitmap against the screen; icons and
// cursors are drawn at their size on a white bitmap. The caller owns the
// bitmap; null when the bytes are not a picture that decodes.
HBITMAP BytesToBitmap(const void* data, std::size_t length, COLORREF background = 0xFFFFFF);

// A cursor from the first image of CUR bytes, with its hot spot; null when the
// bytes are not a cursor file or the platform refuses the image.
HCURSOR CursorFromBytes(const void* data, std::size_t length);

// A complete 24-bit BMP file of the bitmap, optionally stretched to a new
// size: 0 keeps the bitmap's own size, a negative size is a percentage of it
// (at least 10 %). Empty on failure.
std::vector<std::uint8_t> BitmapToBmpBytes(HBITMAP bitmap, int width = 0, int height = 0);

// The file-dialog filter of picture files (GBK text).
const char* PictureFileFilter();

// The stretch mode for drawing pictures: HALFTONE on displays of more than
// 16 bits per pixel, else COLORONCOLOR.
int PictureStretchMode();

}  // namespace pictures
