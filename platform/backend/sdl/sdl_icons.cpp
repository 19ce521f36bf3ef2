/*
 * Turns the layer's icon and cursor handles into ARGB pixel buffers, resamples them to device
 * size, wraps them as SDL surfaces and sets the SDL cursor shown. ReadIcon reads the color and
 * mask bitmaps through ReadBitmap. ScaleIcon resamples by nearest pixel, and SurfaceOf lends the
 * buffer to a surface without owning it. Cursors caches one SDL system cursor per kind for its
 * whole lifetime. It keeps only the most recent custom cursor, keyed by its handle, and frees the
 * previous one when a new one is made.
 */
#include "sdl_icons.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/user.h"

namespace platform::sdl {

namespace {

// Fills out with the bitmap's pixels as top-down 32-bit rows and reports its size. It returns
// false for a null handle, a failed query, a non-positive width, a zero height, or when no scan
// line is read. A negative bmHeight counts by its magnitude.
bool ReadBitmap(HBITMAP bitmap, int* w, int* h, std::vector<std::uint32_t>* out) {
  BITMAP bm{};
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight == 0) return false;
  *w = bm.bmWidth;
  *h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  BITMAPINFO info = platform::TopDownDib32(*w, *h);
  // Zero-filled first, so rows that GetDIBits leaves unwritten read as zero.
  out->assign(static_cast<std::size_t>(*w) * static_cast<std::size_t>(*h), 0);
  // The memory DC is only a context for GetDIBits and is deleted right after.
  HDC dc = CreateCompatibleDC(nullptr);
  int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(*h), out->data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  return lines > 0;
}

}  // namespace

bool ReadIcon(HICON icon, IconPixels* px) {
  ICONINFO ii{};
  if (!icon || !GetIconInfo(icon, &ii)) return false;
  std::vector<std::uint32_t> color, mask;
  int cw = 0, ch = 0, mw = 0, mh = 0;
  // Both bitmaps are read before either is deleted, and both handles are deleted whether or not
  // reading succeeded.
  bool haveColor = ReadBitmap(ii.hbmColor, &cw, &ch, &color);
  bool haveMask = ReadBitmap(ii.hbmMask, &mw, &mh, &mask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  // Without a readable color bitmap the icon is rejected, even if its mask was read.
  if (!haveColor) return false;
  px->width = cw;
  px->height = ch;
  px->hotspot = POINT{static_cast<LONG>(ii.xHotspot), static_cast<LONG>(ii.yHotspot)};
  // Alpha comes from the image when any pixel has a nonzero top byte; otherwise each pixel is
  // opaque unless the mask clears it.
  bool hasAlpha = std::any_of(color.begin(), color.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
  px->argb.resize(color.size());
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      std::size_t i = static_cast<std::size_t>(y) * cw + x;
      std::uint32_t p = color[i];
      std::uint32_t alpha = 0xFF;
      if (hasAlpha) alpha = p >> 24;
      else if (haveMask && x < mw && y < mh) alpha = (mask[static_cast<std::size_t>(y) * mw + x] & 0xFFFFFF) ? 0 : 0xFF;
      px->argb[i] = (alpha << 24) | (p & 0xFFFFFF);
    }
  return true;
}

// Nearest-pixel resampling: at a scale of 2, a 32x32 icon becomes 64x64, and each device pixel
// takes the logical pixel ToLogical gives it.
void ScaleIcon(IconPixels* px, const DeviceScale& scale) {
  // Unit scale and empty images are left untouched.
  if (scale.IsOne() || px->width <= 0 || px->height <= 0) return;
  const int w = scale.ToDevice(px->width), h = scale.ToDevice(px->height);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    // Clamped so ToLogical never indexes past the last source row or column.
    const int sy = std::min(scale.ToLogical(y), px->height - 1);
    for (int x = 0; x < w; ++x)
      out[static_cast<std::size_t>(y) * w + x] =
          px->argb[static_cast<std::size_t>(sy) * px->width + std::min(scale.ToLogical(x), px->width - 1)];
  }
  // Swapped in only after the whole image is built, because the loop reads the old pixels.
  px->argb.swap(out);
  px->width = w;
  px->height = h;
  px->hotspot = scale.ToDevice(px->hotspot);
}

// Interprets px's buffer as ARGB with a pitch of width*4.
SDL_Surface* SurfaceOf(IconPixels& px) {
  return SDL_CreateRGBSurfaceWithFormatFrom(px.argb.data(), px.width, px.height, 32, px.width * 4,
                                            SDL_PIXELFORMAT_ARGB8888);
}

// Frees each cached system cursor and the last custom one; copying is deleted, so each is freed
// once.
Cursors::~Cursors() {
  for (auto& [id, c] : system_) SDL_FreeCursor(c);
  if (custom_) SDL_FreeCursor(custom_);
}

void Cursors::Show(HCURSOR cursor, int standardId) {
  if (!cursor) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_ShowCursor(SDL_ENABLE);
  if (standardId) {
    SDL_SetCursor(System(standardId));
    return;
  }
  // The same handle reuses the cursor built last time instead of rereading and rescaling the icon.
  if (cursor == customHandle_ && custom_) {
    SDL_SetCursor(custom_);
    return;
  }
  IconPixels px;
  if (!ReadIcon(reinterpret_cast<HICON>(cursor), &px)) {
    // An unreadable cursor falls back to System(32512), which reaches the arrow through the
    // default case.
    SDL_SetCursor(System(32512));
    return;
  }
  ScaleIcon(&px, scale_);
  if (SDL_Surface* s = SurfaceOf(px)) {
    SDL_Cursor* c = SDL_CreateColorCursor(s, px.hotspot.x, px.hotspot.y);
    SDL_FreeSurface(s);
    if (c) {
      SDL_SetCursor(c);
      // The new cursor is set before the old custom one is freed, so the current cursor is never
      // one already freed.
      if (custom_) SDL_FreeCursor(custom_);
      custom_ = c;
      customHandle_ = cursor;
    }
  }
}

// Maps a standard cursor number to an SDL system cursor, creating each kind once and caching it in
// system_. Unlisted numbers share the arrow. A failed creation caches null, so it is not retried.
SDL_Cursor* Cursors::System(int id) {
  SDL_SystemCursor which = SDL_SYSTEM_CURSOR_ARROW;
  switch (id) {
    case 32513: which = SDL_SYSTEM_CURSOR_IBEAM; break;
    case 32514: which = SDL_SYSTEM_CURSOR_WAIT; break;
    case 32515: which = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
    case 32642: which = SDL_SYSTEM_CURSOR_SIZENWSE; break;
    case 32643: which = SDL_SYSTEM_CURSOR_SIZENESW; break;
    case 32644: which = SDL_SYSTEM_CURSOR_SIZEWE; break;
    case 32645: which = SDL_SYSTEM_CURSOR_SIZENS; break;
    case 32646: which = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case 32648: which = SDL_SYSTEM_CURSOR_NO; break;
    case 32649: which = SDL_SYSTEM_CURSOR_HAND; break;
    case 32650: which = SDL_SYSTEM_CURSOR_WAITARROW; break;
    default: break;
  }
  auto it = system_.find(which);
  if (it != system_.end()) return it->second;
  SDL_Cursor* c = SDL_CreateSystemCursor(which);
  system_[which] = c;
  return c;
}

}  // namespace platform::sdl
