// Bitmaps: device-dependent (32-bit colour and monochrome), DIB sections,
// conversions to and from DIBs, and single pixels.
#include <algorithm>
#include <cstring>

#include "blit.h"
#include "dib.h"

namespace platform::gdi_internal {
namespace {

std::size_t MonoStride(int width) { return ((static_cast<std::size_t>(width) + 15) / 16) * 2; }

std::unique_ptr<BitmapObject> NewBitmap(int w, int h, bool mono) {
  auto b = std::make_unique<BitmapObject>();
  b->mono = mono;
  b->surface.Resize(w, h, 0);
  return b;
}

HBITMAP Register(std::unique_ptr<BitmapObject> b) { return static_cast<HBITMAP>(RegisterGdiObject(std::move(b))); }

bool DCIsMono(HDC hdc) { return IsMonochromeDC(hdc); }

}  // namespace

void BitmapObject::PullFromDib() {
  if (!dibSection || dibBits.empty()) return;
  DibLayout l;
  if (!ParseDib(reinterpret_cast<const BITMAPINFO*>(dibHeader.data()), DIB_RGB_COLORS, &l)) return;
  for (int y = 0; y < l.height; ++y) {
    const std::uint8_t* row = dibBits.data() + l.RowOffset(y);
    std::uint32_t* out = surface.Row(y);
    for (int x = 0; x < l.width; ++x) out[x] = l.Read(row, x);
  }
}

void BitmapObject::PushToDib() {
  if (!dibSection || dibBits.empty()) return;
  DibLayout l;
  if (!ParseDib(reinterpret_cast<const BITMAPINFO*>(dibHeader.data()), DIB_RGB_COLORS, &l)) return;
  for (int y = 0; y < l.height; ++y) {
    std::uint8_t* row = dibBits.data() + l.RowOffset(y);
    const std::uint32_t* in = surface.Row(y);
    for (int x = 0; x < l.width; ++x) l.Write(row, x, in[x]);
  }
}

int BitmapObject::Describe(int size, void* out) const {
  if (!out) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP bm;
  bm.bmWidth = surface.width;
  bm.bmHeight = surface.height;
  bm.bmPlanes = 1;
  if (dibSection) {
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(dibHeader.data());
    bm.bmBitsPixel = h->biBitCount;
    bm.bmWidthBytes = static_cast<LONG>(((static_cast<std::size_t>(surface.width) * h->biBitCount + 31) / 32) * 4);
    bm.bmBits = bits;
  } else {
    bm.bmBitsPixel = mono ? 1 : 32;
    bm.bmWidthBytes = static_cast<LONG>(mono ? MonoStride(surface.width) : static_cast<std::size_t>(surface.width) * 4);
  }
  std::memcpy(out, &bm, sizeof bm);
  return sizeof(BITMAP);
}

}  // namespace platform::gdi_internal

using namespace platform;
using namespace platform::gdi_internal;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
  if (width == 0 || height == 0) return StockMonoBitmap();
  if (planes != 1 || !ValidSize(width, height)) return nullptr;
  if (bpp != 1 && bpp != 24 && bpp != 32) return nullptr;
  auto b = NewBitmap(width, height, bpp == 1);
  if (bits) {
    const auto* src = static_cast<const std::uint8_t*>(bits);
    // Device-dependent rows are padded to a multiple of two bytes.
    std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = src + stride * y;
      std::uint32_t* out = b->surface.Row(y);
      for (int x = 0; x < width; ++x) {
        if (bpp == 1) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFF : 0;
        else if (bpp == 24) out[x] = (std::uint32_t(row[x * 3 + 2]) << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
        else out[x] = (std::uint32_t(row[x * 4 + 2]) << 16) | (row[x * 4 + 1] << 8) | row[x * 4];
      }
    }
  }
  return Register(std::move(b));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (!FindDC(hdc)) return nullptr;
  if (width == 0 || height == 0) return StockMonoBitmap();
  if (!ValidSize(width, height)) return nullptr;
  return Register(NewBitmap(width, height, DCIsMono(hdc)));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (!header) return nullptr;
  long long h = header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
  if (!ValidSize(header->biWidth, h)) return nullptr;
  // Like a compatible bitmap: colour, unless the DC draws on a monochrome bitmap.
  bool mono = hdc && DCIsMono(hdc);
  auto b = NewBitmap(header->biWidth, static_cast<int>(h), mono);
  HBITMAP handle = Register(std::move(b));
  if ((init & CBM_INIT) && bits) {
    if (SetDIBits(hdc, handle, 0, static_cast<UINT>(h), bits, info, usage) == 0) {
      DeleteObject(handle);
      return nullptr;
    }
  }
  return handle;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bitsOut, HANDLE section, DWORD) {
  if (bitsOut) *bitsOut = nullptr;
  DibLayout l;
  if (section || !ParseDib(info, usage, &l)) return nullptr;
  auto b = NewBitmap(l.width, l.height, l.bitCount == 1);
  b->dibSection = true;
  std::size_t headerSize = info->bmiHeader.biSize + (info->bmiHeader.biCompression == BI_BITFIELDS ? 12 : 0) +
                           (l.bitCount <= 8 ? sizeof(RGBQUAD) * (1u << l.bitCount) : 0);
  // Keep the header with a full palette; entries not given are black.
  b->dibHeader.assign(headerSize, 0);
  std::size_t given = info->bmiHeader.biSize + (info->bmiHeader.biCompression == BI_BITFIELDS ? 12 : 0);
  std::memcpy(b->dibHeader.data(), info, given);
  if (l.bitCount <= 8) {
    auto* q = reinterpret_cast<RGBQUAD*>(b->dibHeader.data() + given);
    for (std::size_t i = 0; i < l.palette.size(); ++i)
      q[i] = RGBQUAD{BYTE(l.palette[i] & 0xFF), BYTE((l.palette[i] >> 8) & 0xFF), BYTE((l.palette[i] >> 16) & 0xFF), 0};
    auto* hdr = reinterpret_cast<BITMAPINFOHEADER*>(b->dibHeader.data());
    hdr->biClrUsed = 0;
  }
  bool direct = l.bitCount == 32 && l.topDown && info->bmiHeader.biCompression == BI_RGB;
  if (direct) {
    b->bits = b->surface.pixels.data();
  } else {
    b->dibBits.assign(l.ImageSize(), 0);
    b->bits = b->dibBits.data();
    b->PullFromDib();
  }
  void* bits = b->bits;
  HBITMAP handle = Register(std::move(b));
  if (handle && bitsOut) *bitsOut = bits;
  return handle;
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  BitmapObject* bm = FindBitmap(hbm);
  if (!bm || !info || !FindDC(hdc)) return 0;
  bm->PullFromDib();
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  int bmW = bm->surface.width, bmH = bm->surface.height;
  if (!bits && h.biBitCount == 0) {
    h.biWidth = bmW;
    h.biHeight = bmH;
    h.biPlanes = 1;
    h.biBitCount = bm->mono ? 1 : 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(((static_cast<std::size_t>(bmW) * h.biBitCount + 31) / 32) * 4 * bmH);
    h.biClrUsed = 0;
    return bmH;
  }
  if (h.biBitCount == 1) {
    // The output palette of a monochrome DIB is black then white.
    info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    (&info->bmiColors[0])[1] = RGBQUAD{255, 255, 255, 0};
    h.biClrUsed = 0;
  }
  DibLayout l;
  if (h.biBitCount != 1 && h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32) return 0;
  if (!ParseDib(info, usage, &l)) return 0;
  h.biSizeImage = static_cast<DWORD>(l.ImageSize());
  if (!bits) return bmH;
  auto* out = static_cast<std::uint8_t*>(bits);
  int copied = 0;
  for (long long k = start; k < static_cast<long long>(start) + lines && k < l.height; ++k) {
    // Scan line k counts from the bottom in a bottom-up DIB.
    int row = l.topDown ? static_cast<int>(k) : l.height - 1 - static_cast<int>(k);
    std::uint8_t* dst = out + l.stride * static_cast<std::size_t>(k - start);
    std::memset(dst, 0, l.stride);
    if (row < bmH) {
      const std::uint32_t* src = bm->surface.Row(row);
      int n = std::min(l.width, bmW);
      for (int x = 0; x < n; ++x) l.Write(dst, x, src[x]);
    }
    ++copied;
  }
  return copied;
}

int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  BitmapObject* bm = FindBitmap(hbm);
  DibLayout l;
  if (!bm || !bits || !ParseDib(info, usage, &l)) return 0;
  bm->PullFromDib();
  const auto* in = static_cast<const std::uint8_t*>(bits);
  int copied = 0;
  for (long long k = start; k < static_cast<long long>(start) + lines && k < l.height; ++k) {
    int row = l.topDown ? static_cast<int>(k) : l.height - 1 - static_cast<int>(k);
    const std::uint8_t* src = in + l.stride * static_cast<std::size_t>(k - start);
    if (row < bm->surface.height) {
      std::uint32_t* dst = bm->surface.Row(row);
      int n = std::min(l.width, bm->surface.width);
      for (int x = 0; x < n; ++x) {
        std::uint32_t p = l.Read(src, x);
        dst[x] = bm->mono ? MonoPixel(p) : p;
      }
    }
    ++copied;
  }
  bm->PushToDib();
  return copied;
}

namespace {

// Decodes scan lines [first, first + count) of a DIB into a top-down surface
// of the DIB's full size; returns the surface rows they cover.
bool DecodeScans(const DibLayout& l, const void* bits, int first, int count, Surface* out, int* top, int* bottom) {
  out->Resize(l.width, l.height, 0);
  const auto* in = static_cast<const std::uint8_t*>(bits);
  *top = l.height;
  *bottom = 0;
  for (int k = first; k < first + count && k < l.height; ++k) {
    int row = l.topDown ? k : l.height - 1 - k;
    const std::uint8_t* src = in + l.stride * static_cast<std::size_t>(k - first);
    std::uint32_t* dst = out->Row(row);
    for (int x = 0; x < l.width; ++x) dst[x] = l.Read(src, x);
    *top = std::min(*top, row);
    *bottom = std::max(*bottom, row + 1);
  }
  return *bottom > *top;
}

}  // namespace

int StretchDIBits(HDC hdc, int xd, int yd, int dw, int dh, int xs, int ys, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  DC* dc = FindDC(hdc);
  DibLayout l;
  if (!dc || !bits || !ParseDib(info, usage, &l)) return 0;
  Surface image;
  int top, bottom;
  if (!DecodeScans(l, bits, 0, l.height, &image, &top, &bottom)) return 0;
  // The source rectangle of a bottom-up DIB is measured from its lower-left corner.
  int ysTop = l.topDown ? ys : l.height - ys - sh;
  BlitSource src;
  src.surface = &image;
  src.byBrightness = true;
  if (!Blit(*dc, xd, yd, dw, dh, &src, xs, ysTop, sw, sh, rop, BlitKind::kStretch)) return 0;
  return sh < 0 ? -sh : sh;
}

int SetDIBitsToDevice(HDC hdc, int xd, int yd, DWORD w, DWORD h, int xs, int ys, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  DC* dc = FindDC(hdc);
  DibLayout l;
  if (!dc || !bits || !ParseDib(info, usage, &l) || w > 65536 || h > 65536) return 0;
  Surface image;
  int top, bottom;
  if (!DecodeScans(l, bits, static_cast<int>(startScan), static_cast<int>(std::min<UINT>(lines, 65536)), &image,
                   &top, &bottom))
    return 0;
  int width = static_cast<int>(w), height = static_cast<int>(h);
  int ysTop = l.topDown ? ys : l.height - ys - height;
  // Only the rows that were given are drawn.
  int from = std::max(ysTop, top), to = std::min(ysTop + height, bottom);
  if (to <= from) return static_cast<int>(lines);
  BlitSource src;
  src.surface = &image;
  src.byBrightness = true;
  Blit(*dc, xd, yd + (from - ysTop), width, to - from, &src, xs, from, width, to - from, SRCCOPY, BlitKind::kOneToOne);
  return static_cast<int>(lines);
}

namespace {
bool VisiblePixel(DC& dc, int sx, int sy) {
  POINT p{sx, sy};
  for (const RECT& r : dc.Clip())
    if (PtInRect(&r, p)) return true;
  return false;
}
}  // namespace

COLORREF GetPixel(HDC hdc, int x, int y) {
  DC* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  Surface* s = dc->Target();
  int sx = x + dc->OffX(), sy = y + dc->OffY();
  if (!s || !VisiblePixel(*dc, sx, sy)) return CLR_INVALID;
  if (BitmapObject* b = dc->TargetBitmap()) {
    b->PullFromDib();
    if (b->mono) return ColorFromPixel(MonoPixel(s->Row(sy)[sx]));
  }
  return ColorFromPixel(s->Row(sy)[sx] & 0xFFFFFF);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DC* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  Canvas c(dc);
  int sx = x + dc->OffX(), sy = y + dc->OffY();
  if (!c.Ok() || !VisiblePixel(*dc, sx, sy)) return CLR_INVALID;
  std::uint32_t p = TargetColor(color, c.Mono());
  c.S().Row(sy)[sx] = p;
  return ColorFromPixel(p);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }
