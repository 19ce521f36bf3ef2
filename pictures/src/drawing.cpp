// Decoded pictures made into platform bitmaps and drawn.
#include "pictures/drawing.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "pictures/alpha.h"
#include "pictures/byte_reader.h"
#include "pictures/decoders.h"
#include "pictures/gif.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace pictures {
namespace {

// A memory DC with one bitmap selected, put back and deleted on the way out.
class SelectedBitmap {
 public:
  SelectedBitmap(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)) {
    if (dc_) old_ = SelectObject(dc_, bitmap);
  }
  ~SelectedBitmap() {
    if (!dc_) return;
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// A device context like the screen's. Where the platform offers no DC for
// the screen itself, a memory DC with a colour bitmap selected stands in, so
// that bitmaps made compatible with it are colour bitmaps.
class ScreenDC {
 public:
  ScreenDC() : dc_(GetDC(nullptr)) {
    if (dc_) {
      owned_ = false;
      return;
    }
    dc_ = CreateCompatibleDC(nullptr);
    colour_ = dc_ ? CreateBitmap(1, 1, 1, 32, nullptr) : nullptr;
    if (colour_) old_ = SelectObject(dc_, colour_);
  }
  ~ScreenDC() {
    if (!dc_) return;
    if (!owned_) {
      ReleaseDC(nullptr, dc_);
      return;
    }
    if (colour_) {
      SelectObject(dc_, old_);
      DeleteObject(colour_);
    }
    DeleteDC(dc_);
  }
  ScreenDC(const ScreenDC&) = delete;
  ScreenDC& operator=(const ScreenDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  bool owned_ = true;
  HBITMAP colour_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

BITMAPINFOHEADER InfoHeader(int width, int height, int bits) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = 0;
  return h;
}

HBITMAP BitmapFromDib(HDC dc, const std::uint8_t* dib) {
  const auto* info = reinterpret_cast<const BITMAPINFO*>(dib);
  return CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, dib + kDib8PixelOffset, info, DIB_RGB_COLORS);
}

// Rows handed to the platform at a time where they must be reworked first:
// the working copy stays near 1 MB however large the picture.
constexpr std::size_t kBandBytes = std::size_t{1} << 20;

int BandRows(std::size_t stride, int height) {
  return static_cast<int>(std::clamp<std::size_t>(kBandBytes / std::max<std::size_t>(stride, 1), 1, height));
}

// Kinds 1 and 2: packed bottom-up B,G,R rows, padded to 4 bytes for the DIB.
// Rows that need no padding go to the platform as they are; the others are
// padded a band at a time.
HBITMAP BitmapFromBgr(HDC dc, const DecodedPicture& p) {
  const std::size_t packed = static_cast<std::size_t>(p.width) * 3;
  const std::size_t stride = (packed + 3) & ~std::size_t{3};
  if (static_cast<std::int64_t>(packed) * p.height > p.size) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader = InfoHeader(p.width, p.height, 24);
  if (stride == packed) return CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, p.pixels, &info, DIB_RGB_COLORS);
  HBITMAP bitmap = CreateDIBitmap(dc, &info.bmiHeader, 0, nullptr, &info, DIB_RGB_COLORS);
  if (!bitmap) return nullptr;
  const int band = BandRows(stride, p.height);
  std::vector<std::uint8_t> rows(stride * band, 0);
  // Scan line k of a bottom-up DIB is row k of the block, counted from the bottom.
  for (int first = 0; first < p.height; first += band) {
    const int n = std::min(band, p.height - first);
    for (int k = 0; k < n; ++k)
      std::memcpy(&rows[k * stride], p.pixels + static_cast<std::size_t>(first + k) * packed, packed);
    if (SetDIBits(dc, bitmap, static_cast<UINT>(first), static_cast<UINT>(n), rows.data(), &info, DIB_RGB_COLORS) != n) {
      DeleteObject(bitmap);
      return nullptr;
    }
  }
  return bitmap;
}

// Kind 8: composited over the background, then a 32-bit top-down DIB; the
// compositing works on one band of rows at a time.
HBITMAP BitmapFromBgra(HDC dc, const DecodedPicture& p, COLORREF background) {
  const std::size_t stride = static_cast<std::size_t>(p.width) * 4;
  if (static_cast<std::int64_t>(stride) * p.height > p.size) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader = InfoHeader(p.width, -p.height, 32);
  HBITMAP bitmap = CreateDIBitmap(dc, &info.bmiHeader, 0, nullptr, &info, DIB_RGB_COLORS);
  if (!bitmap) return nullptr;
  const int band = BandRows(stride, p.height);
  std::vector<std::uint8_t> rows(stride * band);
  for (int first = 0; first < p.height; first += band) {
    const int n = std::min(band, p.height - first);
    std::memcpy(rows.data(), p.pixels + static_cast<std::size_t>(first) * stride, stride * n);
    CompositeOverBackground(rows.data(), static_cast<std::size_t>(p.width) * n, background);
    if (SetDIBits(dc, bitmap, static_cast<UINT>(first), static_cast<UINT>(n), rows.data(), &info, DIB_RGB_COLORS) != n) {
      DeleteObject(bitmap);
      return nullptr;
    }
  }
  return bitmap;
}

// A bitmap that outlives its decoded picture is decoded straight into the
// pixels of a 32-bit top-down DIB section, so the picture is held once
// rather than once decoded and once more as the bitmap. Null when the
// decoder fails; count is the number of pixels.
using DecodeInto = bool (*)(const std::uint8_t* data, std::size_t length, const PixelTarget& target);
HBITMAP DecodeIntoDibSection(HDC dc, DecodeInto decode, const std::uint8_t* data, std::size_t length,
                             std::uint8_t*& pixels, std::size_t& count) {
  HBITMAP bitmap = nullptr;
  pixels = nullptr;
  count = 0;
  const bool ok = decode(data, length, [&](std::int32_t width, std::int32_t height) -> std::uint8_t* {
    BITMAPINFO info{};
    info.bmiHeader = InfoHeader(width, -height, 32);
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<std::uint8_t*>(bits);
    count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return pixels;
  });
  if (ok) return bitmap;
  if (bitmap) DeleteObject(bitmap);
  return nullptr;
}

// Kinds 1 and 8 from the file bytes; a PNG is composited in place.
HBITMAP BitmapFromBytesInPlace(HDC dc, PictureKind kind, const std::uint8_t* data, std::size_t length,
                               COLORREF background) {
  std::uint8_t* pixels = nullptr;
  std::size_t count = 0;
  HBITMAP bitmap = DecodeIntoDibSection(dc, kind == kPng ? DecodePngInto : DecodeJpegInto, data, length, pixels, count);
  if (!bitmap || kind != kPng) return bitmap;
  CompositeOverBackground(pixels, count, background);
  // The fourth byte of a 32-bit DIB pixel is unused: alpha does not stay.
  for (std::size_t i = 0; i < count; ++i) pixels[i * 4 + 3] = 0;
  return bitmap;
}

// Kind 5: the frame's DIB at (0, 0) of the logical screen; the frame's own
// offsets are not applied. Only the part of the screen the frame covers is
// made into a bitmap (the frame's rows go straight into it); the rest of the
// screen is left to the drawable's fill.
HBITMAP BitmapFromGif(HDC dc, const DecodedPicture& p, std::int32_t& partWidth, std::int32_t& partHeight) {
  const auto* info = reinterpret_cast<const BITMAPINFO*>(p.pixels);
  if (p.size < static_cast<std::int64_t>(kDib8PixelOffset)) return nullptr;
  const std::int64_t frameWidth = info->bmiHeader.biWidth;
  const std::int64_t frameHeight = -static_cast<std::int64_t>(info->bmiHeader.biHeight);
  const std::int64_t dibSize = Dib8Size(frameWidth, frameHeight);
  if (dibSize < 0 || dibSize > p.size) return nullptr;
  partWidth = static_cast<std::int32_t>(std::min<std::int64_t>(frameWidth, p.width));
  partHeight = static_cast<std::int32_t>(std::min<std::int64_t>(frameHeight, p.height));
  HBITMAP part = CreateCompatibleBitmap(dc, partWidth, partHeight);
  if (!part) return nullptr;
  SetDIBits(dc, part, 0, static_cast<UINT>(partHeight), p.pixels + kDib8PixelOffset, info, DIB_RGB_COLORS);
  return part;
}

// How many of n target pixels (n may be negative: a mirrored stretch) show
// the first `part` of `whole` source pixels: those whose nearest source pixel
// lies in the part, so the part ends on the target where a stretch of the
// whole would have put its edge.
int ShareOf(int n, int part, int whole) {
  if (part >= whole || whole <= 0) return n;
  const std::int64_t magnitude = n < 0 ? -static_cast<std::int64_t>(n) : n;
  const std::int64_t share = (2 * magnitude * part + whole - 1) / (2 * static_cast<std::int64_t>(whole));
  return static_cast<int>(n < 0 ? -share : share);
}

// Fills a target rectangle (either corner first) as if a bitmap of the one
// colour were stretched over it with rop. A plain copy is a fill with a
// brush; other operations go through a one-pixel bitmap of the colour.
void FillAsBitmap(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, DWORD rop) {
  RECT r{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  if (r.left == r.right || r.top == r.bottom) return;
  if (rop == SRCCOPY) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    return;
  }
  HBITMAP dot = CreateCompatibleBitmap(dc, 1, 1);
  if (!dot) return;
  {
    SelectedBitmap source(dc, dot);
    SetPixel(source.dc(), 0, 0, colour);
    StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source.dc(), 0, 0, 1, 1, rop);
  }
  DeleteObject(dot);
}

// Draws a bitmap of w x h stretched over the target with a raster operation,
// or with colour k transparent for a negative rop -k.
void DrawBitmap(HDC dc, HBITMAP bitmap, int w, int h, int x, int y, int width, int height,
                RasterOrTransparent rop) {
  SelectedBitmap source(dc, bitmap);
  if (rop >= 0) {
    StretchBlt(dc, x, y, width, height, source.dc(), 0, 0, w, h, static_cast<DWORD>(rop));
    return;
  }
  // Colour k transparent: the mask has 1 where the picture has k. XOR the
  // picture in, clear the opaque part with the mask, XOR the picture again:
  // where the mask is 1 the target comes back unchanged.
  const COLORREF transparent = static_cast<COLORREF>(-rop);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  if (!mask) return;
  {
    SelectedBitmap maskDc(dc, mask);
    const COLORREF oldSourceBk = SetBkColor(source.dc(), transparent);
    BitBlt(maskDc.dc(), 0, 0, w, h, source.dc(), 0, 0, SRCCOPY);
    SetBkColor(source.dc(), oldSourceBk);
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    StretchBlt(dc, x, y, width, height, source.dc(), 0, 0, w, h, SRCINVERT);
    StretchBlt(dc, x, y, width, height, maskDc.dc(), 0, 0, w, h, SRCAND);
    StretchBlt(dc, x, y, width, height, source.dc(), 0, 0, w, h, SRCINVERT);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
  }
  DeleteObject(mask);
}

// What a screen holds where no frame has drawn (a GIF's stored part can be
// smaller than its screen).
constexpr COLORREF kUncoveredFill = RGB(0, 0, 0);

// Draws a picture of wholeWidth x wholeHeight whose source holds only its
// top-left partWidth x partHeight onto (x, y, width, height): drawPart draws
// the source over its share of the target, then the rest of the target gets
// the fill colour, a strip to the right of the share and one below it. With a
// transparent colour, a fill of that colour leaves the target alone.
template <class DrawPart>
void DrawPartAndFill(HDC dc, int x, int y, int width, int height, int partWidth, int partHeight, int wholeWidth,
                     int wholeHeight, COLORREF fill, RasterOrTransparent rop, DrawPart drawPart) {
  if (partWidth == wholeWidth && partHeight == wholeHeight) {
    drawPart(width, height);
    return;
  }
  const int sw = ShareOf(width, partWidth, wholeWidth), sh = ShareOf(height, partHeight, wholeHeight);
  if (sw != 0 && sh != 0) drawPart(sw, sh);
  const bool fillShows = rop >= 0 || (fill & 0xFFFFFF) != (static_cast<COLORREF>(-rop) & 0xFFFFFF);
  if (!fillShows) return;
  const DWORD fillRop = rop >= 0 ? static_cast<DWORD>(rop) : SRCCOPY;
  FillAsBitmap(dc, x + sw, y, x + width, y + height, fill, fillRop);
  FillAsBitmap(dc, x, y + sh, x + sw, y + height, fill, fillRop);
}

// The rows of a decoded picture's pixel block as the drawing layer takes
// them (for a GIF, of the part of the screen its frame covers), made one at
// a time from the block; a PNG row is composited over the background.
struct PictureRows {
  int width = 0;
  int height = 0;
  bool monochrome = false;
  platform::RowMaker make;
};

inline std::uint32_t Pixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// False when the block is missing or smaller than its kind and size need.
bool RowsOf(const DecodedPicture& p, COLORREF background, PictureRows& out) {
  if (!p.pixels || p.width <= 0 || p.height <= 0) return false;
  const std::uint8_t* block = p.pixels;
  const std::int64_t available = p.size;
  out.width = p.width;
  out.height = p.height;
  switch (p.kind) {
    case kJpeg:
    case kBmp: {
      // Packed B,G,R rows, bottom-up.
      const std::size_t packed = static_cast<std::size_t>(p.width) * 3;
      if (static_cast<std::int64_t>(packed) * p.height > available) return false;
      const int last = p.height - 1;
      out.make = [block, packed, last](int y, std::uint32_t* row) {
        const std::uint8_t* in = block + static_cast<std::size_t>(last - y) * packed;
        for (std::size_t x = 0; x < packed / 3; ++x) row[x] = Pixel(in[x * 3 + 2], in[x * 3 + 1], in[x * 3]);
      };
      return true;
    }
    case kGif:
    case kPcx8: {
      // An 8-bit top-down DIB; a GIF's is its frame, drawn at the screen's
      // top-left corner.
      if (available < static_cast<std::int64_t>(kDib8PixelOffset)) return false;
      const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(block);
      const std::int64_t frameWidth = info->biWidth, frameHeight = -static_cast<std::int64_t>(info->biHeight);
      const std::int64_t dibSize = Dib8Size(frameWidth, frameHeight);
      if (frameWidth <= 0 || frameHeight <= 0 || dibSize < 0 || dibSize > available) return false;
      out.width = static_cast<int>(std::min<std::int64_t>(frameWidth, p.width));
      out.height = static_cast<int>(std::min<std::int64_t>(frameHeight, p.height));
      const std::size_t stride = static_cast<std::size_t>(Dib8Stride(frameWidth));
      const std::uint8_t* palette = block + kDib8PaletteOffset;
      const std::uint8_t* pixels = block + kDib8PixelOffset;
      const int width = out.width;
      out.make = [palette, pixels, stride, width](int y, std::uint32_t* row) {
        const std::uint8_t* in = pixels + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
          const std::uint8_t* q = palette + std::size_t{in[x]} * 4;
          row[x] = Pixel(q[2], q[1], q[0]);
        }
      };
      return true;
    }
    case kPcx1: {
      // Top-down rows of bits padded to two bytes, 1 = white.
      const std::size_t stride = ((static_cast<std::size_t>(p.width) + 15) / 16) * 2;
      if (static_cast<std::int64_t>(stride) * p.height > available) return false;
      out.monochrome = true;
      const int width = p.width;
      out.make = [block, stride, width](int y, std::uint32_t* row) {
        const std::uint8_t* in = block + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) row[x] = (in[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFFu : 0u;
      };
      return true;
    }
    case kPng: {
      // Top-down B,G,R,A rows; the surface pixel has the same byte order.
      const std::size_t stride = static_cast<std::size_t>(p.width) * 4;
      if (static_cast<std::int64_t>(stride) * p.height > available) return false;
      const int width = p.width;
      out.make = [block, stride, width, background](int y, std::uint32_t* row) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(row);
        std::memcpy(bytes, block + static_cast<std::size_t>(y) * stride, stride);
        CompositeOverBackground(bytes, static_cast<std::size_t>(width), background);
        for (int x = 0; x < width; ++x) bytes[x * 4 + 3] = 0;
      };
      return true;
    }
    default: return false;
  }
}

// Kind 5 from the file bytes, when the first frame is large enough to be
// decoded row by row: its rows go straight into a 32-bit DIB section of the
// screen, black where the frame does not reach (what the drawable's fill
// gives), so the frame is not held beside the bitmap. `large` says whether
// this path was taken; a smaller frame is left to the decoded picture.
HBITMAP LargeGifBitmap(HDC dc, const std::uint8_t* data, std::size_t length, bool& large) {
  class IntoBitmap final : public GifRowSink {
   public:
    IntoBitmap(HDC dc, int screenWidth, int screenHeight) : dc_(dc), width_(screenWidth), height_(screenHeight) {}
    void Begin(const GifFrame& frame) override {
      began = true;
      BITMAPINFO info{};
      info.bmiHeader = InfoHeader(width_, -height_, 32);
      void* bits = nullptr;
      bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      pixels_ = static_cast<std::uint32_t*>(bits);
      palette_ = frame.dib.data() + kDib8PaletteOffset;
      columns_ = std::min(frame.width, width_);
    }
    void Row(int y, const std::uint8_t* indices) override {
      if (!pixels_ || y >= height_) return;
      std::uint32_t* out = pixels_ + static_cast<std::size_t>(y) * width_;
      for (int x = 0; x < columns_; ++x) {
        const std::uint8_t* q = palette_ + std::size_t{indices[x]} * 4;
        out[x] = Pixel(q[2], q[1], q[0]);
      }
    }
    bool began = false;
    HBITMAP bitmap = nullptr;

   private:
    HDC dc_;
    int width_, height_;
    std::uint32_t* pixels_ = nullptr;
    const std::uint8_t* palette_ = nullptr;
    int columns_ = 0;
  };
  large = false;
  std::optional<GifStream> stream = GifStream::Open(data, length, GifBytes::kBorrow);
  if (!stream) return nullptr;
  IntoBitmap into(dc, stream->ScreenWidth(), stream->ScreenHeight());
  GifFrame frame;
  const GifStep step = stream->Next(frame, &into);
  large = into.began;
  if (step == GifStep::kFrame && into.began) return into.bitmap;
  if (into.bitmap) DeleteObject(into.bitmap);
  return nullptr;
}

// Puts the picture's own size in for kNaturalSize; an icon or cursor is drawn
// here at that size, and true says so.
bool SizeOrIcon(HDC dc, std::int32_t kind, HICON icon, int ownWidth, int ownHeight, int x, int y, int& width,
                int& height) {
  if (width == kNaturalSize) width = ownWidth;
  if (height == kNaturalSize) height = ownHeight;
  if (kind != kIco && kind != kCur) return false;
  if (icon) DrawIconEx(dc, x, y, icon, width, height, 0, nullptr, DI_NORMAL);
  return true;
}

}  // namespace

void DrawablePicture::Release() {
  if (bitmap) DeleteObject(bitmap);
  bitmap = nullptr;
  icon = nullptr;
  kind = kNotAPicture;
}

HBITMAP DrawablePicture::TakeBitmap() {
  if (bitmap && !KeepsWholePicture()) {
    HBITMAP whole = CreateCompatibleBitmap(dc, width, height);
    if (!whole) return nullptr;
    {
      SelectedBitmap target(dc, whole);
      FillAsBitmap(target.dc(), 0, 0, width, height, fill, SRCCOPY);
      SelectedBitmap part(dc, bitmap);
      BitBlt(target.dc(), 0, 0, bitmapWidth, bitmapHeight, part.dc(), 0, 0, SRCCOPY);
    }
    DeleteObject(bitmap);
    bitmap = whole;
    bitmapWidth = width;
    bitmapHeight = height;
  }
  HBITMAP b = bitmap;
  bitmap = nullptr;
  return b;
}

DrawablePtr MakeDrawable(HDC dc, const DecodedPicture* picture, COLORREF background) {
  if (!dc || !picture || picture->kind == kNotAPicture) return nullptr;
  const DecodedPicture& p = *picture;
  auto d = std::make_unique<DrawablePicture>();
  d->dc = dc;
  d->kind = p.kind;
  d->width = p.width;
  d->height = p.height;
  d->bitmapWidth = p.width;
  d->bitmapHeight = p.height;
  switch (p.kind) {
    case kIco:
    case kCur:
      if (!p.icon) return nullptr;
      d->icon = p.icon;
      return d;
    case kJpeg:
    case kBmp: d->bitmap = p.pixels ? BitmapFromBgr(dc, p) : nullptr; break;
    case kGif: d->bitmap = p.pixels ? BitmapFromGif(dc, p, d->bitmapWidth, d->bitmapHeight) : nullptr; break;
    case kPcx8: d->bitmap = p.pixels ? BitmapFromDib(dc, p.pixels) : nullptr; break;
    case kPcx1: d->bitmap = p.pixels ? CreateBitmap(p.width, p.height, 1, 1, p.pixels) : nullptr; break;
    case kPng: d->bitmap = p.pixels ? BitmapFromBgra(dc, p, background) : nullptr; break;
    default: return nullptr;
  }
  if (!d->bitmap) return nullptr;
  return d;
}

int PictureStretchMode() {
  ScreenDC screen;
  const int bits = screen.dc() ? GetDeviceCaps(screen.dc(), BITSPIXEL) : 32;
  return bits > 16 ? HALFTONE : COLORONCOLOR;
}

void Draw(const DrawablePicture& picture, int x, int y, int width, int height, RasterOrTransparent rop) {
  HDC dc = picture.dc;
  if (!dc || SizeOrIcon(dc, picture.kind, picture.icon, picture.width, picture.height, x, y, width, height)) return;
  if (!picture.bitmap) return;
  SetStretchBltMode(dc, PictureStretchMode());
  const int w = picture.bitmapWidth, h = picture.bitmapHeight;
  DrawPartAndFill(dc, x, y, width, height, w, h, picture.width, picture.height, picture.fill, rop,
                  [&](int partWidth, int partHeight) {
                    DrawBitmap(dc, picture.bitmap, w, h, x, y, partWidth, partHeight, rop);
                  });
}

void DrawDecoded(HDC dc, const DecodedPicture& picture, int x, int y, int width, int height, COLORREF background) {
  if (!dc || SizeOrIcon(dc, picture.kind, picture.icon, picture.width, picture.height, x, y, width, height)) return;
  PictureRows rows;
  if (!RowsOf(picture, background, rows)) return;
  SetStretchBltMode(dc, PictureStretchMode());
  DrawPartAndFill(dc, x, y, width, height, rows.width, rows.height, picture.width, picture.height, kUncoveredFill,
                  SRCCOPY, [&](int partWidth, int partHeight) {
                    platform::StretchRows(dc, x, y, partWidth, partHeight, rows.width, rows.height, rows.monochrome,
                                          rows.make, SRCCOPY);
                  });
}

HBITMAP BytesToBitmap(const void* data, std::size_t length, COLORREF background) {
  const PictureKind kind = RecognizeBytes(data, length);
  if (kind == kPng || kind == kJpeg) {
    ScreenDC screen;
    return screen.dc() ? BitmapFromBytesInPlace(screen.dc(), kind, static_cast<const std::uint8_t*>(data), length,
                                                background)
                       : nullptr;
  }
  if (kind == kGif) {
    ScreenDC screen;
    if (!screen.dc()) return nullptr;
    bool large = false;
    HBITMAP bitmap = LargeGifBitmap(screen.dc(), static_cast<const std::uint8_t*>(data), length, large);
    if (large) return bitmap;
  }
  PicturePtr picture = DecodeBytes(data, length);
  if (!picture) return nullptr;
  ScreenDC screen;
  if (!screen.dc()) return nullptr;
  DrawablePtr d = MakeDrawable(screen.dc(), picture.get(), background);
  if (!d) return nullptr;
  if (d->kind != kIco && d->kind != kCur) return d->TakeBitmap();
  HBITMAP canvas = CreateCompatibleBitmap(screen.dc(), d->width, d->height);
  if (!canvas) return nullptr;
  SelectedBitmap target(screen.dc(), canvas);
  PatBlt(target.dc(), 0, 0, d->width, d->height, WHITENESS);
  DrawIconEx(target.dc(), 0, 0, d->icon, d->width, d->height, 0, nullptr, DI_NORMAL);
  return canvas;
}

struct PictureRowReader::Source {
  PictureRows rows;
  bool ok = false;
};

PictureRowReader::PictureRowReader(const DecodedPicture& picture, COLORREF background)
    : source_(std::make_unique<Source>()) {
  if (picture.kind == kIco || picture.kind == kCur) return;
  source_->ok = RowsOf(picture, background, source_->rows);
  if (!source_->ok) return;
  width_ = picture.width;
  height_ = picture.height;
  row_.assign(static_cast<std::size_t>(width_), platform::PixelFromColor(kUncoveredFill));
}

PictureRowReader::~PictureRowReader() = default;

bool PictureRowReader::Ok() const { return source_->ok; }

bool PictureRowReader::KeepsWholePicture() const {
  return source_->rows.width == width_ && source_->rows.height == height_;
}

const std::uint32_t* PictureRowReader::Row(int y) {
  const PictureRows& rows = source_->rows;
  if (y < rows.height) {
    rows.make(y, row_.data());
    if (rows.width < width_) std::fill(row_.begin() + rows.width, row_.end(), platform::PixelFromColor(kUncoveredFill));
  } else {
    std::fill(row_.begin(), row_.end(), platform::PixelFromColor(kUncoveredFill));
  }
  return row_.data();
}

HCURSOR CursorFromBytes(const void* data, std::size_t length) {
  const auto* b = static_cast<const std::uint8_t*>(data);
  if (!b || length < 23) return nullptr;
  if (LoadU16(b) != 0 || LoadU16(b + 2) != 2 || LoadU16(b + 4) < 1) return nullptr;
  const int width = b[6], height = b[7];
  const std::uint16_t hotX = LoadU16(b + 10), hotY = LoadU16(b + 12);
  const std::uint32_t size = LoadU32(b + 14), offset = LoadU32(b + 18);
  if (offset > length || size > length - offset || size > 0xFFFFFFFFu - 4) return nullptr;
  // The cursor resource is the hot spot followed by the image.
  std::vector<std::uint8_t> resource(4 + static_cast<std::size_t>(size));
  resource[0] = hotX & 0xFF, resource[1] = hotX >> 8;
  resource[2] = hotY & 0xFF, resource[3] = hotY >> 8;
  std::memcpy(resource.data() + 4, b + offset, size);
  return CreateIconFromResourceEx(resource.data(), static_cast<DWORD>(resource.size()), FALSE, 0x30000, width,
                                  height, LR_DEFAULTCOLOR);
}

std::vector<std::uint8_t> BitmapToBmpBytes(HBITMAP bitmap, int width, int height) {
  std::vector<std::uint8_t> out;
  BITMAP bm{};
  if (!bitmap || GetObjectA(bitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return out;
  auto target = [](int asked, int own) {
    if (asked == 0) return own;
    if (asked > 0) return asked;
    const std::int64_t percent = std::max<std::int64_t>(10, -static_cast<std::int64_t>(asked));
    return static_cast<int>(std::max<std::int64_t>(1, own * percent / 100));
  };
  const int w = target(width, bm.bmWidth), h = target(height, bm.bmHeight);
  if (!SaneSize(w, h)) return out;

  ScreenDC screen;
  if (!screen.dc()) return out;
  HBITMAP source = bitmap;
  HBITMAP stretched = nullptr;
  if (w != bm.bmWidth || h != bm.bmHeight) {
    stretched = CreateCompatibleBitmap(screen.dc(), w, h);
    if (!stretched) return out;
    SelectedBitmap from(screen.dc(), bitmap), to(screen.dc(), stretched);
    SetStretchBltMode(to.dc(), PictureStretchMode());
    StretchBlt(to.dc(), 0, 0, w, h, from.dc(), 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    source = stretched;
  }
  const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  const std::size_t pixelBytes = stride * h;
  constexpr std::size_t kHeaders = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  out.assign(kHeaders + pixelBytes, 0);
  BITMAPINFO info{};
  info.bmiHeader = InfoHeader(w, h, 24);
  info.bmiHeader.biSizeImage = static_cast<DWORD>(pixelBytes);
  const int lines = GetDIBits(screen.dc(), source, 0, static_cast<UINT>(h), out.data() + kHeaders, &info, DIB_RGB_COLORS);
  if (stretched) DeleteObject(stretched);
  if (lines != h) {
    out.clear();
    return out;
  }
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = static_cast<DWORD>(out.size());
  file.bfOffBits = static_cast<DWORD>(kHeaders);
  std::memcpy(out.data(), &file, sizeof file);
  std::memcpy(out.data() + sizeof file, &info.bmiHeader, sizeof(BITMAPINFOHEADER));
  return out;
}

const char* PictureFileFilter() {
  return "\xCB\xF9\xD3\xD0\xCD\xBC\xC6\xAC\xCE\xC4\xBC\xFE (*.JPG;*.PNG;*.BMP;*.GIF;*.ICO;*.CUR)|"
         "*.JPG;*.PNG;*.BMP;*.GIF;*.ICO;*.CUR|"
         "JPG\xCD\xBC\xC6\xAC (*.JPG)|*.JPG|"
         "PNG\xCD\xBC\xC6\xAC (*.PNG)|*.PNG|"
         "BMP\xCD\xBC\xC6\xAC (*.BMP)|*.BMP|"
         "GIF\xCD\xBC\xC6\xAC (*.GIF)|*.GIF|"
         "\xCD\xBC\xB1\xEA (*.ICO)|*.ICO|"
         "\xCA\xF3\xB1\xEA\xD6\xB8\xD5\xEB (*.CUR)|*.CUR|"
         "\xCB\xF9\xD3\xD0\xCE\xC4\xBC\xFE (*.*)|*.*||";
}

}  // namespace pictures
