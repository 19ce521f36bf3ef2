// Icons and cursors: a handle table of their own, creation from bitmaps and
// from the icon-resource format, and drawing through mask and image. An icon
// may also carry other sizes of its picture (the other images of its file):
// drawn on a device surface it uses the one closest to the device size, while
// everything a program reads back is its own image.
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "dib.h"
#include "gdi_private.h"

namespace platform::gdi_internal {
namespace {

// One size of an icon's picture.
struct IconImage {
  Surface color;                     // the image (XOR) pixels
  Surface mask;                      // black keeps nothing, white keeps the destination
  std::vector<std::uint8_t> alpha;   // per-pixel coverage for 32-bit icons with alpha; else empty
};

struct IconObject : IconImage {
  bool isIcon = true;
  POINT hotspot;
  bool monoIcon = false;             // created from a mask alone
  std::vector<IconImage> others;     // other sizes, for device scales
};

// The image to draw on a surface at scale into a device rectangle of size
// wanted: the icon's own, or at a device scale the size closest to wanted.
const IconImage& ImageFor(const IconObject& icon, const DeviceScale& scale, SIZE wanted) {
  if (scale.IsOne() || icon.others.empty()) return icon;
  std::vector<SIZE> sizes{SIZE{icon.color.width, icon.color.height}};
  for (const IconImage& other : icon.others) sizes.push_back(SIZE{other.color.width, other.color.height});
  const std::size_t k = ClosestIconImage(sizes.data(), sizes.size(), wanted);
  return k == 0 ? icon : icon.others[k - 1];
}

HandleTable<IconObject>& Icons() {
  static auto* table = new HandleTable<IconObject>(0x6D3);
  return *table;
}

HICON AddIcon(std::unique_ptr<IconObject> icon) { return static_cast<HICON>(Icons().Add(std::move(icon))); }

// Nearest-pixel resize of a surface (and its coverage) to w x h.
Surface Resize(const Surface& s, int w, int h) {
  Surface out;
  out.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.Row(y)[x] = s.Row(y * s.height / h)[x * s.width / w];
  return out;
}

std::vector<std::uint8_t> ResizeAlpha(const std::vector<std::uint8_t>& a, int sw, int sh, int w, int h) {
  if (a.empty()) return {};
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[static_cast<std::size_t>(y) * w + x] = a[static_cast<std::size_t>(y * sh / h) * sw + x * sw / w];
  return out;
}

std::uint32_t Blend(std::uint32_t src, std::uint32_t dst, unsigned a) {
  auto ch = [&](int shift) {
    unsigned s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    return ((s * a + d * (255 - a) + 127) / 255) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

// Resizes a new icon to cx x cy when a size is asked for, and registers it.
HICON FinishIcon(std::unique_ptr<IconObject> icon, int cx, int cy) {
  const int width = icon->color.width, height = icon->color.height;
  if (cx > 0 && cy > 0 && (cx != width || cy != height) && cx <= 1024 && cy <= 1024) {
    icon->alpha = ResizeAlpha(icon->alpha, width, height, cx, cy);
    icon->color = Resize(icon->color, cx, cy);
    icon->mask = Resize(icon->mask, cx, cy);
  }
  return AddIcon(std::move(icon));
}

// True when every chunk up to IEND lies within the bytes: libpng allocates a
// chunk's claimed length before reading it, so a chunk that claims more than
// the file holds must not reach it.
bool PngChunksFit(const std::uint8_t* png, std::size_t size) {
  std::size_t pos = 8;
  while (size >= pos && size - pos >= 8) {
    const std::uint8_t* p = png + pos;
    const std::uint32_t length = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    if (size - pos < 12 || length > size - pos - 12) return false;
    pos += 12 + std::size_t{length};
    if (std::memcmp(p + 4, "IEND", 4) == 0) break;
  }
  return true;
}

// A PNG-compressed icon image (current icons carry their largest size so):
// its pixels with their alpha; fully transparent pixels keep the destination
// in the mask as well.
HICON IconFromPng(const std::uint8_t* png, std::size_t size, bool isIcon, POINT hotspot, int cx, int cy) {
  if (size < 8 || !PngChunksFit(png, size)) return nullptr;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png, size)) return nullptr;
  const int width = static_cast<int>(std::min<png_uint_32>(image.width, 0x7FFFFFFF));
  const int height = static_cast<int>(std::min<png_uint_32>(image.height, 0x7FFFFFFF));
  if (!ValidSize(width, height) || width > 1024 || height > 1024) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_BGRA;
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * height * 4);
  const bool read = png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!read) return nullptr;
  auto icon = std::make_unique<IconObject>();
  icon->isIcon = isIcon;
  icon->hotspot = hotspot;
  icon->color.Resize(width, height);
  icon->mask.Resize(width, height, 0);
  icon->alpha.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* q = &bgra[(static_cast<std::size_t>(y) * width + x) * 4];
      icon->color.Row(y)[x] = (std::uint32_t{q[2]} << 16) | (std::uint32_t{q[1]} << 8) | q[0];
      icon->alpha[static_cast<std::size_t>(y) * width + x] = q[3];
      icon->mask.Row(y)[x] = q[3] == 0 ? 0xFFFFFF : 0;
    }
  }
  return FinishIcon(std::move(icon), cx, cy);
}

}  // namespace

}  // namespace platform::gdi_internal

using namespace platform;
using namespace platform::gdi_internal;

// The icon-resource format: for cursors a hot spot (two 16-bit values) first;
// then a BITMAPINFOHEADER whose height counts both masks, the palette, the
// image rows and the 1-bit AND mask rows, all bottom-up with rows padded to
// four bytes; or, as current icons store their largest image, a PNG file.
// A missing AND mask on a 32-bit image is taken as fully opaque; any other
// shortfall refuses the data.
HICON CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL isIcon, DWORD version, int cx, int cy, UINT flags) {
  if (!bits) return nullptr;
  std::size_t pos = 0;
  POINT hotspot{};
  if (!isIcon) {
    if (size < 4) return nullptr;
    hotspot = POINT{bits[0] | (bits[1] << 8), bits[2] | (bits[3] << 8)};
    pos = 4;
  }
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size - pos >= 8 && std::memcmp(bits + pos, kPng, 8) == 0)
    return IconFromPng(bits + pos, size - pos, isIcon != FALSE, hotspot, cx, cy);
  if (size - pos < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER h;
  std::memcpy(&h, bits + pos, sizeof h);
  if (h.biSize < sizeof h || h.biSize > size - pos || h.biCompression != BI_RGB) return nullptr;
  if (h.biHeight == 0 || h.biHeight % 2 != 0) return nullptr;
  int width = h.biWidth, height = (h.biHeight < 0 ? -h.biHeight : h.biHeight) / 2;
  if (!ValidSize(width, height) || width > 1024 || height > 1024) return nullptr;
  std::size_t paletteCount = 0;
  if (h.biBitCount <= 8) {
    paletteCount = h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount);
    if (paletteCount > (1u << h.biBitCount)) return nullptr;
  }
  std::size_t headerEnd = pos + h.biSize + paletteCount * 4;
  if (headerEnd > size) return nullptr;
  // A plain header with this image's height and a full palette, for the DIB reader.
  std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
  BITMAPINFOHEADER fixed = h;
  fixed.biSize = sizeof(BITMAPINFOHEADER);
  fixed.biHeight = h.biHeight < 0 ? -height : height;
  fixed.biClrUsed = static_cast<DWORD>(paletteCount);
  std::memcpy(info.data(), &fixed, sizeof fixed);
  std::memcpy(info.data() + sizeof fixed, bits + pos + h.biSize, paletteCount * 4);
  DibLayout l;
  if (!ParseDib(reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &l)) return nullptr;
  std::size_t xorSize = l.ImageSize();
  std::size_t andStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  std::size_t andSize = andStride * height;
  if (headerEnd + xorSize > size) return nullptr;
  bool haveMask = headerEnd + xorSize + andSize <= size;
  if (!haveMask && h.biBitCount != 32) return nullptr;

  auto icon = std::make_unique<IconObject>();
  icon->isIcon = isIcon != FALSE;
  icon->hotspot = hotspot;
  icon->color.Resize(width, height);
  icon->mask.Resize(width, height, 0);
  const std::uint8_t* xorBits = bits + headerEnd;
  const std::uint8_t* andBits = bits + headerEnd + xorSize;
  bool anyAlpha = false;
  std::vector<std::uint8_t> alpha;
  if (h.biBitCount == 32) alpha.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = xorBits + l.RowOffset(y);
    int maskRow = l.topDown ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      icon->color.Row(y)[x] = l.Read(row, x);
      if (h.biBitCount == 32) {
        std::uint8_t a = row[x * 4 + 3];
        alpha[static_cast<std::size_t>(y) * width + x] = a;
        anyAlpha |= a != 0;
      }
      bool keep = haveMask && ((andBits[andStride * maskRow + (x >> 3)] >> (7 - (x & 7))) & 1);
      icon->mask.Row(y)[x] = keep ? 0xFFFFFF : 0;
    }
  }
  if (anyAlpha) icon->alpha = std::move(alpha);
  return FinishIcon(std::move(icon), cx, cy);
}

HICON CreateIconFromResource(PBYTE bits, DWORD size, BOOL isIcon, DWORD version) {
  return CreateIconFromResourceEx(bits, size, isIcon, version, 0, 0, LR_DEFAULTCOLOR);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hicon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags) {
  DC* dc = FindDC(hdc);
  IconObject* icon = Icons().Find(hicon);
  if (!dc || !icon) return FALSE;
  if (cx <= 0) cx = icon->color.width;
  if (cy <= 0) cy = icon->color.height;
  if (flickerFree) {
    RECT r{x, y, x + cx, y + cy};
    FillRect(hdc, &r, flickerFree);
  }
  if (!(flags & DI_NORMAL)) return TRUE;
  Canvas c(dc);
  if (!c.Ok()) return TRUE;
  bool useMask = flags & DI_MASK, useImage = flags & DI_IMAGE;
  bool mono = c.Mono();
  RECT target = ToSurface(*dc, RECT{x, y, x + cx, y + cy});
  cx = target.right - target.left;
  cy = target.bottom - target.top;
  if (cx <= 0 || cy <= 0) return TRUE;
  const IconImage& image = ImageFor(*icon, dc->Scale(), SIZE{cx, cy});
  const int iw = image.color.width, ih = image.color.height;
  for (const RECT& clip : c.Clip()) {
    RECT a;
    if (!IntersectRect(&a, &target, &clip)) continue;
    for (int yy = a.top; yy < a.bottom; ++yy) {
      int iy = static_cast<int>(static_cast<long long>(yy - target.top) * ih / cy);
      std::uint32_t* row = c.S().Row(yy);
      const std::uint32_t* colorRow = image.color.Row(iy);
      const std::uint32_t* maskRow = image.mask.Row(iy);
      for (int xx = a.left; xx < a.right; ++xx) {
        int ix = static_cast<int>(static_cast<long long>(xx - target.left) * iw / cx);
        std::uint32_t d = row[xx] & 0xFFFFFF, v;
        if (!image.alpha.empty() && useImage) {
          unsigned al = image.alpha[static_cast<std::size_t>(iy) * iw + ix];
          v = Blend(colorRow[ix] & 0xFFFFFF, useMask ? d : 0, al);
        } else if (useMask && useImage) {
          v = (d & maskRow[ix]) ^ (colorRow[ix] & 0xFFFFFF);
        } else if (useMask) {
          v = d & maskRow[ix];
        } else {
          v = colorRow[ix] & 0xFFFFFF;
        }
        row[xx] = mono ? MonoPixel(v) : v;
      }
    }
  }
  return TRUE;
}

BOOL DestroyIcon(HICON icon) { return Icons().Remove(icon) ? TRUE : FALSE; }

BOOL platform::AddIconImage(HICON hicon, HICON from) {
  IconObject* icon = Icons().Find(hicon);
  const IconObject* other = Icons().Find(from);
  if (!icon || !other || icon == other || icon->monoIcon || other->monoIcon) return FALSE;
  const int w = other->color.width, h = other->color.height;
  if (w == icon->color.width && h == icon->color.height) return FALSE;
  for (const IconImage& held : icon->others)
    if (held.color.width == w && held.color.height == h) return FALSE;
  icon->others.push_back(static_cast<const IconImage&>(*other));
  return TRUE;
}

std::size_t platform::ClosestIconImage(const SIZE* sizes, std::size_t count, SIZE wanted) {
  // The smallest difference in width and height together; between two as
  // close, the larger, which loses detail rather than inventing it.
  std::size_t best = 0;
  long long bestDistance = -1;
  for (std::size_t i = 0; i < count; ++i) {
    const long long d = std::llabs(static_cast<long long>(sizes[i].cx) - wanted.cx) +
                        std::llabs(static_cast<long long>(sizes[i].cy) - wanted.cy);
    const bool larger = static_cast<long long>(sizes[i].cx) * sizes[i].cy >
                        static_cast<long long>(sizes[best].cx) * sizes[best].cy;
    if (bestDistance < 0 || d < bestDistance || (d == bestDistance && larger)) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}
BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

BOOL GetIconInfo(HICON hicon, ICONINFO* info) {
  IconObject* icon = Icons().Find(hicon);
  if (!icon || !info) return FALSE;
  info->fIcon = icon->isIcon ? TRUE : FALSE;
  info->xHotspot = icon->isIcon ? static_cast<DWORD>(icon->color.width / 2) : static_cast<DWORD>(icon->hotspot.x);
  info->yHotspot = icon->isIcon ? static_cast<DWORD>(icon->color.height / 2) : static_cast<DWORD>(icon->hotspot.y);
  int w = icon->color.width, h = icon->color.height;
  if (icon->monoIcon) {
    info->hbmColor = nullptr;
    info->hbmMask = CreateBitmap(w, h * 2, 1, 1, nullptr);
    if (BitmapObject* m = FindBitmap(info->hbmMask)) {
      for (int y = 0; y < h; ++y) {
        std::copy_n(icon->mask.Row(y), w, m->surface.Row(y));
        std::copy_n(icon->color.Row(y), w, m->surface.Row(y + h));
      }
    }
    return info->hbmMask ? TRUE : FALSE;
  }
  info->hbmColor = CreateBitmap(w, h, 1, 32, nullptr);
  info->hbmMask = CreateBitmap(w, h, 1, 1, nullptr);
  BitmapObject* cb = FindBitmap(info->hbmColor);
  BitmapObject* mb = FindBitmap(info->hbmMask);
  if (!cb || !mb) return FALSE;
  cb->surface = icon->color;
  mb->surface = icon->mask;
  return TRUE;
}
