#include "sdl_present.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/internal/gdi_internal.h"

namespace platform::sdl {

void ScalePixels(SDL_Surface* dst, const Surface& src, const RECT& r, int scale) {
  const SDL_PixelFormat* f = dst->format;
  bool direct = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
  const int k = scale;
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* in = src.Row(y);
    auto* first = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(dst->pixels) +
                                                   static_cast<std::size_t>(y) * k * dst->pitch);
    if (direct && k == 1) {
      std::memcpy(first + r.left, in + r.left, static_cast<std::size_t>(r.right - r.left) * 4);
    } else if (direct) {
      for (int x = r.left; x < r.right; ++x)
        for (int i = 0; i < k; ++i) first[x * k + i] = in[x];
    } else {
      for (int x = r.left; x < r.right; ++x) {
        Uint32 p = SDL_MapRGB(f, (in[x] >> 16) & 0xFF, (in[x] >> 8) & 0xFF, in[x] & 0xFF);
        for (int i = 0; i < k; ++i) {
          Uint8* at = reinterpret_cast<Uint8*>(first) + static_cast<std::size_t>(x * k + i) * f->BytesPerPixel;
          std::memcpy(at, &p, f->BytesPerPixel);
        }
      }
    }
    for (int i = 1; i < k; ++i)
      std::memcpy(static_cast<Uint8*>(dst->pixels) + (static_cast<std::size_t>(y) * k + i) * dst->pitch +
                      static_cast<std::size_t>(r.left) * k * f->BytesPerPixel,
                  reinterpret_cast<Uint8*>(first) + static_cast<std::size_t>(r.left) * k * f->BytesPerPixel,
                  static_cast<std::size_t>(r.right - r.left) * k * f->BytesPerPixel);
  }
}

RECT DrawComposition(SDL_Surface* dst, const std::string& utf8, POINT at, int scale) {
  RECT field{};
  std::string gbk = GbkFromUtf8(utf8);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE ext{0, 0};
  GetTextExtentPoint32A(dc, gbk.data(), static_cast<int>(gbk.size()), &ext);
  int width = ext.cx + 2, height = std::max<int>(ext.cy, 12) + 3;
  BITMAPINFO info = platform::TopDownDib32(width, height);
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bm && bits) {
    HGDIOBJ oldBm = SelectObject(dc, bm);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, 1, 1, gbk.data(), static_cast<int>(gbk.size()));
    RECT line{0, height - 1, width, height};
    FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    gdi_internal::CommitDCView(dc);
    int x0 = at.x, y0 = at.y;
    field = RECT{x0, y0, x0 + width, y0 + height};
    const auto* px = static_cast<const std::uint32_t*>(bits);
    const SDL_PixelFormat* f = dst->format;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint32_t p = px[static_cast<std::size_t>(y) * width + x];
        Uint32 mapped = SDL_MapRGB(f, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) {
            int dx = (x0 + x) * scale + sx, dy = (y0 + y) * scale + sy;
            if (dx < 0 || dy < 0 || dx >= dst->w || dy >= dst->h) continue;
            std::memcpy(static_cast<Uint8*>(dst->pixels) + static_cast<std::size_t>(dy) * dst->pitch +
                            static_cast<std::size_t>(dx) * f->BytesPerPixel,
                        &mapped, f->BytesPerPixel);
          }
      }
    SelectObject(dc, oldBm);
    DeleteObject(bm);
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  return field;
}

}  // namespace platform::sdl
