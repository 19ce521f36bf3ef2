// Bitmaps: device-dependent (32-bit colour and monochrome), DIB sections,
// conversions to and from DIBs, and single pixels.
#include <algorithm>
#include <cstring>

#include "blit.h"
#include "dib.h"

namespace platform::gdi_internal {
namespace {

// Bytes per row of a device-dependent 1-bit bitmap, padded to a whole 16-bit word; for example,
// width 17 gives (17 + 15) / 16 = 2 words, so 4 bytes.
std::size_t MonoStride(int width) { return ((static_cast<std::size_t>(width) + 15) / 16) * 2; }

// Every bitmap keeps one 32-bit surface pixel per pixel, even when mono; the mono flag only
// changes how pixels are read, written and described.
std::unique_ptr<BitmapObject> NewBitmap(int w, int h, bool mono) {
  auto b = std::make_unique<BitmapObject>();
  b->mono = mono;
  b->surface.Resize(w, h, 0);
  return b;
}

// Ownership passes to the GDI object table; the caller keeps only the handle.
HBITMAP Register(std::unique_ptr<BitmapObject> b) { return static_cast<HBITMAP>(RegisterGdiObject(std::move(b))); }

bool DCIsMono(HDC hdc) { return IsMonochromeDC(hdc); }

}  // namespace

// Copies the DIB section's own byte buffer into the surface; callers run it before reading the
// surface so writes made through the section's bits pointer are seen; direct sections have no byte
// buffer and return at once.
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

// The reverse of PullFromDib, run after the surface changes so the section's bits pointer shows
// the new pixels.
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

// GetObject-style query: a null buffer asks for the size, a buffer smaller than BITMAP gets 0. DIB
// sections report 32-bit-padded rows (width 10 at 24 bpp: (240 + 31) / 32 * 4 = 32 bytes),
// device-dependent bitmaps report 16-bit-padded mono rows or 4 bytes per colour pixel.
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

// A zero width or height returns the stock monochrome bitmap instead of failing; only one plane
// and 1, 24 or 32 bits per pixel are accepted.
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
        // Bits run from the most significant end of each byte, and a set bit becomes white; for x
        // = 10 the bit is (row[1] >> 5) & 1.
        if (bpp == 1) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFF : 0;
        else if (bpp == 24) out[x] = (std::uint32_t(row[x * 3 + 2]) << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
        else out[x] = (std::uint32_t(row[x * 4 + 2]) << 16) | (row[x * 4 + 1] << 8) | row[x * 4];
      }
    }
  }
  return Register(std::move(b));
}

// The DC must be known even for a zero size; the new bitmap is mono only when the DC currently
// draws on a monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (!FindDC(hdc)) return nullptr;
  if (width == 0 || height == 0) return StockMonoBitmap();
  if (!ValidSize(width, height)) return nullptr;
  return Register(NewBitmap(width, height, DCIsMono(hdc)));
}

namespace platform::gdi_internal {
// Width and height are logical; the surface is allocated in device pixels and records the scale,
// so blits can map logical coordinates onto it.
HBITMAP CreateScaledBitmap(int width, int height, const DeviceScale& scale) {
  if (width <= 0 || height <= 0 || !ValidSize(scale.ToDevice(width), scale.ToDevice(height))) return nullptr;
  auto b = NewBitmap(scale.ToDevice(width), scale.ToDevice(height), false);
  b->surface.scale = scale;
  return Register(std::move(b));
}
}  // namespace platform::gdi_internal

// A negative biHeight marks a top-down DIB, so its magnitude is the row count.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (!header) return nullptr;
  long long h = header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
  if (!ValidSize(header->biWidth, h)) return nullptr;
  // Like a compatible bitmap: colour, unless the DC draws on a monochrome bitmap.
  bool mono = hdc && DCIsMono(hdc);
  auto b = NewBitmap(header->biWidth, static_cast<int>(h), mono);
  // The handle is registered before the pixels are set, so a SetDIBits failure that copies no
  // lines deletes it again and the call returns null.
  HBITMAP handle = Register(std::move(b));
  if ((init & CBM_INIT) && bits) {
    if (SetDIBits(hdc, handle, 0, static_cast<UINT>(h), bits, info, usage) == 0) {
      DeleteObject(handle);
      return nullptr;
    }
  }
  return handle;
}

// Sections backed by a file mapping are refused; bitsOut is cleared first and set only when a
// handle is returned.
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
  // Only the header and any three BI_BITFIELDS masks are copied raw; the palette is rebuilt from
  // the parsed entries below.
  std::size_t given = info->bmiHeader.biSize + (info->bmiHeader.biCompression == BI_BITFIELDS ? 12 : 0);
  std::memcpy(b->dibHeader.data(), info, given);
  if (l.bitCount <= 8) {
    auto* q = reinterpret_cast<RGBQUAD*>(b->dibHeader.data() + given);
    for (std::size_t i = 0; i < l.palette.size(); ++i)
      q[i] = RGBQUAD{BYTE(l.palette[i] & 0xFF), BYTE((l.palette[i] >> 8) & 0xFF), BYTE((l.palette[i] >> 16) & 0xFF), 0};
    auto* hdr = reinterpret_cast<BITMAPINFOHEADER*>(b->dibHeader.data());
    // With a full palette stored, biClrUsed of 0 tells later parsing to take all 2^bitCount
    // entries.
    hdr->biClrUsed = 0;
  }
  // A 32-bit top-down BI_RGB DIB stores pixels in the surface's own row order and layout, so the
  // caller's pointer is the surface itself and no syncing is needed; every other format gets a
  // separate byte buffer kept in step by PullFromDib and PushToDib.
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
  // Query form: null bits with biBitCount 0 fills the header to describe the bitmap (1 bpp if
  // mono, else 32) and returns its height without copying.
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
  // Only 1, 16, 24 and 32 bits per pixel can be produced; palette-based outputs other than 1 bpp
  // fail.
  if (h.biBitCount != 1 && h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32) return 0;
  if (!ParseDib(info, usage, &l)) return 0;
  h.biSizeImage = static_cast<DWORD>(l.ImageSize());
  // With a bit count set but no buffer, only biSizeImage is filled in.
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

// The DC is not used. Pulling first keeps pixels outside the written range as the section holds
// them; pushing afterwards shows the change through its bits pointer.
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
        // A mono bitmap stores each written pixel reduced to black or white.
        dst[x] = bm->mono ? MonoPixel(p) : p;
      }
    }
    ++copied;
  }
  bm->PushToDib();
  return copied;
}

namespace {

// Scan lines [first, first + count) of a caller's DIB, read in place a row
// at a time; rows that were not given read as black.
class DibRows final : public RowReader {
 public:
  // Only one converted row is held at a time; a returned pointer stays valid until Row is asked
  // for a different y.
  DibRows(const DibLayout& layout, const void* bits, int first, int count)
      : l_(layout), bits_(static_cast<const std::uint8_t*>(bits)), first_(first), count_(count),
        row_(static_cast<std::size_t>(layout.width)) {}
  // The rows, counted from the top, that the given scan lines cover.
  int Top() const { return std::max(0, l_.topDown ? first_ : l_.height - first_ - count_); }
  int Bottom() const { return std::min(l_.height, l_.topDown ? first_ + count_ : l_.height - first_); }
  const std::uint32_t* Row(int y) override {
    if (y == held_) return row_.data();
    held_ = y;
    const int k = l_.topDown ? y : l_.height - 1 - y;  // scan line k counts from the bottom in a bottom-up DIB
    if (k < first_ || k >= first_ + count_) {
      std::fill(row_.begin(), row_.end(), 0u);
    } else {
      const std::uint8_t* src = bits_ + l_.stride * static_cast<std::size_t>(k - first_);
      for (int x = 0; x < l_.width; ++x) row_[x] = l_.Read(src, x);
    }
    return row_.data();
  }

 private:
  // Held by reference, so the layout must outlive the reader.
  const DibLayout& l_;
  const std::uint8_t* bits_;
  int first_, count_;
  std::vector<std::uint32_t> row_;
  int held_ = -1;
};

BlitSource DibSource(DibRows& rows, const DibLayout& l) {
  BlitSource src;
  src.reader = &rows;
  src.width = l.width;
  src.height = l.height;
  // Marks a colour DIB so a monochrome destination converts it by brightness rather than by
  // matching the background colour.
  src.byBrightness = true;
  return src;
}

// Rows a caller makes on demand, one held at a time.
class CallerRows final : public RowReader {
 public:
  CallerRows(int width, const platform::RowMaker& make) : make_(make), row_(static_cast<std::size_t>(width)) {}
  const std::uint32_t* Row(int y) override {
    if (y != held_) {
      held_ = y;
      make_(y, row_.data());
    }
    return row_.data();
  }

 private:
  // Held by reference; the caller's RowMaker must outlive this reader.
  const platform::RowMaker& make_;
  std::vector<std::uint32_t> row_;
  int held_ = -1;
};

}  // namespace

int StretchDIBits(HDC hdc, int xd, int yd, int dw, int dh, int xs, int ys, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  DC* dc = FindDC(hdc);
  DibLayout l;
  if (!dc || !bits || !ParseDib(info, usage, &l) || l.width == 0 || l.height == 0) return 0;
  DibRows rows(l, bits, 0, l.height);
  // The source rectangle of a bottom-up DIB is measured from its lower-left corner.
  int ysTop = l.topDown ? ys : l.height - ys - sh;
  const BlitSource src = DibSource(rows, l);
  if (!Blit(*dc, xd, yd, dw, dh, &src, xs, ysTop, sw, sh, rop, BlitKind::kStretch)) return 0;
  // Returns the number of source rows, positive even when sh is negative to flip.
  return sh < 0 ? -sh : sh;
}

int SetDIBitsToDevice(HDC hdc, int xd, int yd, DWORD w, DWORD h, int xs, int ys, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  DC* dc = FindDC(hdc);
  DibLayout l;
  if (!dc || !bits || !ParseDib(info, usage, &l) || w > 65536 || h > 65536) return 0;
  if (startScan >= static_cast<UINT>(l.height) || lines == 0) return 0;
  // Lines past the top of the DIB are dropped, so rows never read beyond the height.
  DibRows rows(l, bits, static_cast<int>(startScan),
               static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(l.height) - startScan)));
  int width = static_cast<int>(w), height = static_cast<int>(h);
  int ysTop = l.topDown ? ys : l.height - ys - height;
  // Only the rows that were given are drawn.
  int from = std::max(ysTop, rows.Top()), to = std::min(ysTop + height, rows.Bottom());
  // When the given scan lines miss the requested rectangle nothing is drawn, yet the requested
  // line count is still returned. For a bottom-up DIB of height 10 with ys 0, h 10, startScan 0
  // and 4 lines, rows 6..9 are drawn at yd + 6.
  if (to <= from) return static_cast<int>(lines);
  const BlitSource src = DibSource(rows, l);
  Blit(*dc, xd, yd + (from - ysTop), width, to - from, &src, xs, from, width, to - from, SRCCOPY, BlitKind::kOneToOne);
  return static_cast<int>(lines);
}

// Rows come from the caller one at a time, on demand; colour rows are marked for conversion by
// brightness onto a monochrome target.
BOOL platform::StretchRows(HDC hdc, int x, int y, int width, int height, int srcWidth, int srcHeight, bool monochrome,
                           const RowMaker& make, DWORD rop) {
  DC* dc = FindDC(hdc);
  if (!dc || !make || !ValidSize(srcWidth, srcHeight)) return FALSE;
  CallerRows rows(srcWidth, make);
  BlitSource src;
  src.reader = &rows;
  src.width = srcWidth;
  src.height = srcHeight;
  src.mono = monochrome;
  src.byBrightness = !monochrome;
  return Blit(*dc, x, y, width, height, &src, 0, 0, srcWidth, srcHeight, rop, BlitKind::kStretch) ? TRUE : FALSE;
}

namespace {
// Takes surface coordinates; a pixel outside every clip rectangle counts as not visible.
bool VisiblePixel(DC& dc, int sx, int sy) {
  POINT p{sx, sy};
  for (const RECT& r : dc.Clip())
    if (PtInRect(&r, p)) return true;
  return false;
}
}  // namespace

// Pulls the DIB first so writes through a section's bits pointer are read; mono pixels are
// reported as pure black or white, and the top byte is masked off.
COLORREF GetPixel(HDC hdc, int x, int y) {
  DC* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  Surface* s = dc->Target();
  const POINT at = SurfacePoint(*dc, POINT{x, y});
  const int sx = at.x, sy = at.y;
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
  if (!c.Ok()) return CLR_INVALID;
  const POINT at = SurfacePoint(*dc, POINT{x, y});
  if (!VisiblePixel(*dc, at.x, at.y)) return CLR_INVALID;
  std::uint32_t p = TargetColor(color, c.Mono());
  // A logical pixel covers its whole device span.
  Paint paint;
  paint.kind = Paint::kSolid;
  paint.color = p;
  // 0xF0 is the PATCOPY code; at a device scale of 2 one logical pixel fills a 2 x 2 block of
  // device pixels.
  FillSurfaceRect(c, ToSurface(*dc, RECT{x, y, x + 1, y + 1}), paint, 0xF0);
  // Returns the colour actually stored, which on a mono target is the reduced black or white.
  return ColorFromPixel(p);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }
