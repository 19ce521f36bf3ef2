/*
 * Moves finished window pixels into SDL surfaces and paints the input method's composition over
 * them. CopyPixels copies a rectangle of a layer surface row by row. DrawComposition renders the
 * text with the layer's own GDI calls into a device-scaled memory bitmap, then copies that
 * bitmap's pixels onto the destination at the caret.
 */
#include "sdl_present.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/internal/gdi_internal.h"

namespace platform::sdl {

void CopyPixels(SDL_Surface* dst, const Surface& src, const RECT& r) {
  const SDL_PixelFormat* f = dst->format;
  // When dst uses 4-byte pixels with the source's red, green and blue masks, each row span is
  // copied whole. Any other format maps each pixel through SDL_MapRGB, dropping the source's top
  // byte.
  bool direct = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* in = src.Row(y);
    auto* row = static_cast<Uint8*>(dst->pixels) + static_cast<std::size_t>(y) * dst->pitch;
    if (direct) {
      std::memcpy(row + static_cast<std::size_t>(r.left) * 4, in + r.left, static_cast<std::size_t>(r.right - r.left) * 4);
      continue;
    }
    for (int x = r.left; x < r.right; ++x) {
      Uint32 p = SDL_MapRGB(f, (in[x] >> 16) & 0xFF, (in[x] >> 8) & 0xFF, in[x] & 0xFF);
      std::memcpy(row + static_cast<std::size_t>(x) * f->BytesPerPixel, &p, f->BytesPerPixel);
    }
  }
}

RECT DrawComposition(SDL_Surface* dst, const std::string& utf8, POINT at, const DeviceScale& scale) {
  RECT field{};
  // Converted because the text goes to the narrow GetTextExtentPoint32A and TextOutA calls.
  std::string gbk = GbkFromUtf8(utf8);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE ext{0, 0};
  GetTextExtentPoint32A(dc, gbk.data(), static_cast<int>(gbk.size()), &ext);
  // The field adds one pixel on each side, and its height is at least 12 plus 3 for the offset and
  // underline; for example, a 40x14 extent gives a 42x17 field.
  int width = ext.cx + 2, height = std::max<int>(ext.cy, 12) + 3;
  // Drawn at the window's device resolution, like everything else in it.
  HBITMAP bm = gdi_internal::CreateScaledBitmap(width, height, scale);
  if (bm) {
    HGDIOBJ oldBm = SelectObject(dc, bm);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, 1, 1, gbk.data(), static_cast<int>(gbk.size()));
    // The underline is the field's bottom row.
    RECT line{0, height - 1, width, height};
    FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    gdi_internal::DCView view;
    if (gdi_internal::GetDCView(dc, &view) && view.surface) {
      const Surface& px = *view.surface;
      const POINT x0 = scale.ToDevice(at);
      // The bitmap is already at device size, so the field spans its pixel size from the
      // device-scaled caret point.
      field = RECT{x0.x, x0.y, x0.x + px.width, x0.y + px.height};
      const SDL_PixelFormat* f = dst->format;
      for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
          const int dx = x0.x + x, dy = x0.y + y;
          // Pixels beyond the window surface are skipped, but the returned field keeps its
          // unclipped extent.
          if (dx < 0 || dy < 0 || dx >= dst->w || dy >= dst->h) continue;
          std::uint32_t p = px.Row(y)[x];
          Uint32 mapped = SDL_MapRGB(f, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
          std::memcpy(static_cast<Uint8*>(dst->pixels) + static_cast<std::size_t>(dy) * dst->pitch +
                          static_cast<std::size_t>(dx) * f->BytesPerPixel,
                      &mapped, f->BytesPerPixel);
        }
    }
    // If the bitmap cannot be made, nothing is drawn and an empty field is returned.
    SelectObject(dc, oldBm);
    DeleteObject(bm);
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  return field;
}

}  // namespace platform::sdl
