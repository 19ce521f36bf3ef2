// The SDL2 backend.
//
// Every top-level window is a borderless SDL window at the window's place,
// showing the window's surface (frame included, drawn by the layer), magnified
// by the display scale. Core screen coordinates are real screen pixels divided
// by the scale; SDL's window-relative pixels map back the same way.
//
// Everything here runs on the thread that opened the display, which is the
// thread that owns the windows: SDL's video functions and its hit-test
// callback are called only there. Only Wake() is called from other threads,
// and it only pushes an event.
#include <SDL.h>
#include <SDL_syswm.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/frame.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/internal/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/sdl.h"
#include "platform/sound.h"
#include "platform/user.h"
#include "sdl_keys.h"
#include "x11_calls.h"

namespace platform::sdl {
namespace {

int ScaleFromEnvironment() {
  for (const char* name : {"ONDRA_SCALE", "GDK_SCALE"}) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    int s = std::atoi(v);
    if (s >= 1) return std::min(s, 8);
  }
  return 1;
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// 32-bit ARGB pixels of an icon or cursor (alpha from the image when it has
// one, else from its mask).
struct IconPixels {
  int width = 0, height = 0;
  POINT hotspot{};
  std::vector<std::uint32_t> argb;
};

bool ReadBitmap(HBITMAP bitmap, int* w, int* h, std::vector<std::uint32_t>* out) {
  BITMAP bm{};
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight == 0) return false;
  *w = bm.bmWidth;
  *h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = *w;
  info.bmiHeader.biHeight = -*h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  out->assign(static_cast<std::size_t>(*w) * static_cast<std::size_t>(*h), 0);
  HDC dc = CreateCompatibleDC(nullptr);
  int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(*h), out->data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  return lines > 0;
}

bool ReadIcon(HICON icon, IconPixels* px) {
  ICONINFO ii{};
  if (!icon || !GetIconInfo(icon, &ii)) return false;
  std::vector<std::uint32_t> color, mask;
  int cw = 0, ch = 0, mw = 0, mh = 0;
  bool haveColor = ReadBitmap(ii.hbmColor, &cw, &ch, &color);
  bool haveMask = ReadBitmap(ii.hbmMask, &mw, &mh, &mask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  if (!haveColor) return false;
  px->width = cw;
  px->height = ch;
  px->hotspot = POINT{static_cast<LONG>(ii.xHotspot), static_cast<LONG>(ii.yHotspot)};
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

SDL_Surface* SurfaceOf(IconPixels& px) {
  return SDL_CreateRGBSurfaceWithFormatFrom(px.argb.data(), px.width, px.height, 32, px.width * 4,
                                            SDL_PIXELFORMAT_ARGB8888);
}

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(int scale) : scale_(scale) {
    wakeEvent_ = SDL_RegisterEvents(1);
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    SDL_DisplayMode mode;
    SDL_Rect bounds{0, 0, 1024, 768};
    if (SDL_GetDisplayBounds(0, &bounds) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0)
      bounds = SDL_Rect{0, 0, mode.w, mode.h};
    screen_ = SIZE{bounds.w / scale_, bounds.h / scale_};
  }

  ~SdlBackend() override {
    for (auto& [hwnd, w] : windows_)
      if (w.sdl) SDL_DestroyWindow(w.sdl);
    for (auto& [id, c] : cursors_) SDL_FreeCursor(c);
    if (customCursor_) SDL_FreeCursor(customCursor_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (wakeFd_ >= 0) close(wakeFd_);
  }

  // ---- time and waiting
  DWORD Now() override { return GetTickCount(); }

  // Waiting. SDL's own wait wakes itself with an X event sent, over a second
  // connection, to one of the windows; that request may reach the server
  // after the window is gone, and the error ends the process. So on X11 the
  // wait is ours: the display's connection and an event counter that Wake()
  // bumps, polled together; SDL never waits and so never sends a wake-up.
  // Before the first window (no display known yet) and on Wayland, SDL waits.
  void Wait(DWORD deadline) override {
    int timeout = -1;
    if (deadline != INFINITE) {
      DWORD now = Now();
      timeout = static_cast<LONG>(deadline - now) <= 0 ? 0 : static_cast<int>(deadline - now);
    }
    if (xFd_ < 0) {
      SDL_Event ev;
      int got = timeout < 0 ? SDL_WaitEvent(&ev) : timeout > 0 ? SDL_WaitEventTimeout(&ev, timeout) : SDL_PollEvent(&ev);
      if (got) Handle(ev);
      Poll();
      return;
    }
    // Reading the connection empties Xlib's queue too, so nothing that has
    // already arrived is left waiting behind the poll.
    SDL_PumpEvents();
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && pendingText_.empty() && timeout != 0) {
      pollfd fds[2] = {{xFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
      poll(fds, 2, timeout);
    }
    DrainWake();
    Poll();
  }

  void Poll() override {
    std::vector<std::pair<HWND, POINT>> placed;
    for (auto& [hwnd, w] : windows_)
      if (w.placed) {
        w.placed = false;
        placed.emplace_back(hwnd, POINT{w.rect.left, w.rect.top});
      }
    for (auto& [hwnd, at] : placed) NotifyWindowMoved(hwnd, at);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Handle(ev);
    FlushText();
  }

  void Wake() override {
    if (wakeFd_ >= 0) {
      std::uint64_t one = 1;
      ssize_t n = write(wakeFd_, &one, sizeof one);
      (void)n;  // a full counter already wakes the wait
    }
    if (!ownWait_.load()) {
      SDL_Event ev{};
      ev.type = wakeEvent_;
      SDL_PushEvent(&ev);
    }
  }

  // ---- windows
  void WindowCreated(HWND hwnd, const RECT& rect, DWORD style, DWORD exStyle) override {
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    if (exStyle & WS_EX_TOOLWINDOW) flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    int w = std::max<int>(1, rect.right - rect.left), h = std::max<int>(1, rect.bottom - rect.top);
    POINT at = PlaceOnWorkArea(POINT{rect.left, rect.top}, SIZE{w, h});
    SDL_Window* sdl = SDL_CreateWindow("", at.x * scale_, at.y * scale_, w * scale_, h * scale_, flags);
    if (!sdl) return;
    Win& win = windows_[hwnd];
    win.hwnd = hwnd;
    win.sdl = sdl;
    win.rect = rect;
    if (at.x != rect.left || at.y != rect.top) {
      OffsetRect(&win.rect, at.x - rect.left, at.y - rect.top);
      win.placed = true;  // the core learns of it outside this call (Poll)
    }
    win.exStyle = exStyle;
    byId_[SDL_GetWindowID(sdl)] = hwnd;
    if (xFd_ < 0 && wakeFd_ >= 0) {
      xFd_ = XConnectionFd(XTargetOf(sdl).display);
      if (xFd_ >= 0) ownWait_ = true;
    }
    SDL_SetWindowData(sdl, "backend", this);
    SDL_SetWindowHitTest(sdl, &SdlBackend::HitTest, this);
    // A modal-frame popup (a message box) is its owner's dialog, so that task
    // bars and window switchers do not list it as a window of its own.
    if ((style & WS_POPUP) && (exStyle & WS_EX_DLGMODALFRAME)) {
      Win* owner = Find(GetWindow(hwnd, GW_OWNER));
      XMarkDialog(XTargetOf(sdl), owner && owner->shown ? XTargetOf(owner->sdl) : XTarget{}, true);
    }
    char title[512];
    int n = GetWindowTextA(hwnd, title, sizeof title);
    if (n > 0) SDL_SetWindowTitle(sdl, Utf8FromGbk(std::string_view(title, static_cast<std::size_t>(n))).c_str());
  }

  void WindowShown(HWND hwnd, ShowState state) override {
    Win* w = Find(hwnd);
    if (!w) return;
    switch (state) {
      case ShowState::Hidden:
        w->shown = false;
        SDL_HideWindow(w->sdl);
        return;
      case ShowState::Minimized:
        w->shown = true;
        SDL_ShowWindow(w->sdl);
        SDL_MinimizeWindow(w->sdl);
        return;
      case ShowState::Normal:
      case ShowState::Maximized:
        if (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(w->sdl);
        w->shown = true;
        SDL_ShowWindow(w->sdl);
        ApplyShape(*w);
        PresentAll(*w);
        return;
    }
  }

  void WindowMoved(HWND hwnd, const RECT& rect) override {
    Win* w = Find(hwnd);
    if (!w) return;
    bool resized = rect.right - rect.left != w->rect.right - w->rect.left ||
                   rect.bottom - rect.top != w->rect.bottom - w->rect.top;
    w->rect = rect;
    SDL_SetWindowPosition(w->sdl, rect.left * scale_, rect.top * scale_);
    if (resized) {
      SDL_SetWindowSize(w->sdl, std::max<int>(1, rect.right - rect.left) * scale_,
                        std::max<int>(1, rect.bottom - rect.top) * scale_);
      ApplyShape(*w);
    }
  }

  void WindowTitle(HWND hwnd, const std::string& gbk) override {
    if (Win* w = Find(hwnd)) SDL_SetWindowTitle(w->sdl, Utf8FromGbk(gbk).c_str());
  }

  void WindowIcon(HWND hwnd, HICON big, HICON small) override {
    Win* w = Find(hwnd);
    HICON icon = big ? big : small;
    // Setting the big and then the small icon reports both twice; the
    // pixels are read only when the shown icon changes.
    IconPixels px;
    if (!w || icon == w->icon || !ReadIcon(icon, &px)) return;
    w->icon = icon;
    if (SDL_Surface* s = SurfaceOf(px)) {
      SDL_SetWindowIcon(w->sdl, s);
      SDL_FreeSurface(s);
    }
  }

  void WindowActivated(HWND hwnd) override {
    active_ = hwnd;
    Win* w = Find(hwnd);
    if (!w || !w->shown) return;
    if (!(SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS)) SDL_RaiseWindow(w->sdl);
  }

  void WindowDestroyed(HWND hwnd) override {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    byId_.erase(SDL_GetWindowID(it->second.sdl));
    SDL_DestroyWindow(it->second.sdl);
    windows_.erase(it);
    if (imeWindow_ == hwnd) imeWindow_ = nullptr;
    if (active_ == hwnd) active_ = nullptr;
  }

  void WindowRegion(HWND hwnd, const std::vector<RECT>& shape) override {
    Win* w = Find(hwnd);
    if (!w) return;
    w->shape = shape;
    ApplyShape(*w);
  }

  bool StartWindowMove(HWND hwnd, POINT pressAt) override {
    Win* w = Find(hwnd);
    return w && XStartWindowManagerMove(XTargetOf(w->sdl), pressAt.x * scale_, pressAt.y * scale_);
  }

  void Present(HWND hwnd, const Surface& surface, const RECT& dirty) override {
    Win* w = Find(hwnd);
    if (!w || !w->shown) return;
    Blit(*w, surface, dirty);
  }

  // ---- cursor, text input, clipboard, screen
  void SetCursorShape(HCURSOR cursor, int standardId) override {
    if (!cursor) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    if (standardId) {
      SDL_SetCursor(SystemCursor(standardId));
      return;
    }
    if (cursor == customHandle_ && customCursor_) {
      SDL_SetCursor(customCursor_);
      return;
    }
    IconPixels px;
    if (!ReadIcon(reinterpret_cast<HICON>(cursor), &px)) {
      SDL_SetCursor(SystemCursor(32512));
      return;
    }
    if (SDL_Surface* s = SurfaceOf(px)) {
      SDL_Cursor* c = SDL_CreateColorCursor(s, px.hotspot.x, px.hotspot.y);
      SDL_FreeSurface(s);
      if (c) {
        SDL_SetCursor(c);
        if (customCursor_) SDL_FreeCursor(customCursor_);
        customCursor_ = c;
        customHandle_ = cursor;
      }
    }
  }

  void SetTextInput(bool on, const RECT& caret) override {
    if (!on) {
      SDL_StopTextInput();
      ClearComposition();
      imeWindow_ = nullptr;
      return;
    }
    imeWindow_ = WindowAtCaret(caret);
    caret_ = caret;
    if (Win* w = Find(imeWindow_)) {
      SDL_Rect r{(caret.left - w->rect.left) * scale_, (caret.top - w->rect.top) * scale_,
                 std::max<int>(1, caret.right - caret.left) * scale_,
                 std::max<int>(1, caret.bottom - caret.top) * scale_};
      SDL_SetTextInputRect(&r);
    }
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
  }

  std::string ClipboardText() override {
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string gbk = GbkFromUtf8(text);
    SDL_free(text);
    return gbk;
  }

  void SetClipboardText(const std::string& gbk) override { SDL_SetClipboardText(Utf8FromGbk(gbk).c_str()); }

  std::string PrimarySelectionText() override {
    if (!SDL_HasPrimarySelectionText()) return {};
    char* text = SDL_GetPrimarySelectionText();
    if (!text) return {};
    std::string gbk = GbkFromUtf8(text);
    SDL_free(text);
    return gbk;
  }

  void SetPrimarySelectionText(const std::string& gbk) override {
    SDL_SetPrimarySelectionText(Utf8FromGbk(gbk).c_str());
  }

  SIZE ScreenSize() override { return screen_; }

 private:
  struct Win {
    HWND hwnd = nullptr;
    SDL_Window* sdl = nullptr;
    RECT rect{};  // core screen coordinates
    DWORD exStyle = 0;
    bool shown = false;
    std::vector<RECT> shape;
    HICON icon = nullptr;  // the icon the SDL window shows
    bool placed = false;   // moved onto the work area at creation, not yet told
  };

  // A new window keeps its top-left corner on the work area, and all of it
  // when it fits (in core coordinates): a window larger than the screen, as a
  // magnified one may be, would otherwise be centred with its title bar off
  // the top.
  POINT PlaceOnWorkArea(POINT at, SIZE size) const {
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) return at;
    RECT work{FloorDiv(area.x, scale_), FloorDiv(area.y, scale_), (area.x + area.w) / scale_,
              (area.y + area.h) / scale_};
    at.x = std::max<LONG>(work.left, std::min<LONG>(at.x, work.right - size.cx));
    at.y = std::max<LONG>(work.top, std::min<LONG>(at.y, work.bottom - size.cy));
    return at;
  }

  Win* Find(HWND hwnd) {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : &it->second;
  }
  Win* FindById(Uint32 id) {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : Find(it->second);
  }

  HWND WindowAtCaret(const RECT& caret) {
    if (Win* w = Find(active_)) {
      POINT p{caret.left, caret.top};
      if (PtInRect(&w->rect, p)) return active_;
    }
    for (auto& [hwnd, w] : windows_) {
      POINT p{caret.left, caret.top};
      if (w.shown && PtInRect(&w.rect, p)) return hwnd;
    }
    return active_;
  }

  SDL_Cursor* SystemCursor(int id) {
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
    auto it = cursors_.find(which);
    if (it != cursors_.end()) return it->second;
    SDL_Cursor* c = SDL_CreateSystemCursor(which);
    cursors_[which] = c;
    return c;
  }

  // ---- presenting

  void PresentAll(Win& w) {
    const Surface* s = WindowSurface(w.hwnd);
    if (s) Blit(w, *s, RECT{0, 0, s->width, s->height});
  }

  void Blit(Win& w, const Surface& src, RECT r) {
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, src.width);
    r.bottom = std::min<LONG>(r.bottom, src.height);
    if (w.hwnd == imeWindow_ && overlay_.right > overlay_.left) UnionRect(&r, &r, &overlay_);
    SDL_Surface* dst = SDL_GetWindowSurface(w.sdl);
    if (!dst) return;
    // The window may be smaller than asked for (a window manager's limits).
    r.right = std::min<LONG>(r.right, std::min(src.width, dst->w / scale_));
    r.bottom = std::min<LONG>(r.bottom, std::min(src.height, dst->h / scale_));
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (SDL_MUSTLOCK(dst)) SDL_LockSurface(dst);
    const SDL_PixelFormat* f = dst->format;
    bool direct = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
    const int k = scale_;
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
    if (w.hwnd == imeWindow_ && !composition_.empty()) DrawComposition(w, dst);
    if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
    SDL_Rect rect{r.left * k, r.top * k, (r.right - r.left) * k, (r.bottom - r.top) * k};
    SDL_UpdateWindowSurfaceRects(w.sdl, &rect, 1);
  }

  // The text being composed, at the caret, underlined, on a white field.
  void DrawComposition(Win& w, SDL_Surface* dst) {
    std::string gbk = GbkFromUtf8(composition_);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE ext{0, 0};
    GetTextExtentPoint32A(dc, gbk.data(), static_cast<int>(gbk.size()), &ext);
    int width = ext.cx + 2, height = std::max<int>(ext.cy, 12) + 3;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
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
      GdiFlushPixels(dc);
      // Window coordinates of the field, kept so that the next present clears it.
      int x0 = caret_.left - w.rect.left, y0 = caret_.top - w.rect.top;
      overlay_ = RECT{x0, y0, x0 + width, y0 + height};
      const auto* px = static_cast<const std::uint32_t*>(bits);
      const SDL_PixelFormat* f = dst->format;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          std::uint32_t p = px[static_cast<std::size_t>(y) * width + x];
          Uint32 mapped = SDL_MapRGB(f, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
          for (int sy = 0; sy < scale_; ++sy)
            for (int sx = 0; sx < scale_; ++sx) {
              int dx = (x0 + x) * scale_ + sx, dy = (y0 + y) * scale_ + sy;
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
  }

  static void GdiFlushPixels(HDC dc) { gdi_internal::CommitDCView(dc); }

  void ApplyShape(Win& w) { XSetShape(XTargetOf(w.sdl), w.shape, scale_); }

  // ---- input

  POINT ScreenPoint(const Win& w, int x, int y) const {
    return POINT{w.rect.left + FloorDiv(x, scale_), w.rect.top + FloorDiv(y, scale_)};
  }

  static SDL_HitTestResult HitTest(SDL_Window* win, const SDL_Point* area, void* data) {
    auto* self = static_cast<SdlBackend*>(data);
    Win* w = self->FindById(SDL_GetWindowID(win));
    if (!w || !IsWindowEnabled(w->hwnd) || GetWindowThreadProcessId(w->hwnd, nullptr) != GetCurrentThreadId())
      return SDL_HITTEST_NORMAL;
    POINT p = self->ScreenPoint(*w, area->x, area->y);
    LRESULT hit = SendMessageA(w->hwnd, WM_NCHITTEST, 0,
                               MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    // The caption is not handed over here: the press goes to the window,
    // which may refuse to move (SC_MOVE), and the move starts only once the
    // pointer is dragged (StartWindowMove).
    switch (hit) {
      case HTLEFT: return SDL_HITTEST_RESIZE_LEFT;
      case HTRIGHT: return SDL_HITTEST_RESIZE_RIGHT;
      case HTTOP: return SDL_HITTEST_RESIZE_TOP;
      case HTBOTTOM: return SDL_HITTEST_RESIZE_BOTTOM;
      case HTTOPLEFT: return SDL_HITTEST_RESIZE_TOPLEFT;
      case HTTOPRIGHT: return SDL_HITTEST_RESIZE_TOPRIGHT;
      case HTBOTTOMLEFT: return SDL_HITTEST_RESIZE_BOTTOMLEFT;
      case HTBOTTOMRIGHT: return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
      default: return SDL_HITTEST_NORMAL;
    }
  }

  static bool ComposingKey(SDL_Keycode s) {
    switch (s) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
      case SDLK_BACKSPACE:
      case SDLK_ESCAPE:
      case SDLK_DELETE:
      case SDLK_LEFT:
      case SDLK_RIGHT:
      case SDLK_UP:
      case SDLK_DOWN:
      case SDLK_HOME:
      case SDLK_END:
      case SDLK_TAB: return true;
      default: return false;
    }
  }

  void Handle(const SDL_Event& ev) {
    if (ev.type == wakeEvent_) return;
    switch (ev.type) {
      case SDL_MOUSEMOTION:
        if (Win* w = FindById(ev.motion.windowID)) {
          pointer_ = ScreenPoint(*w, ev.motion.x, ev.motion.y);
          InjectPointerMove(pointer_);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (Win* w = FindById(ev.button.windowID)) {
          MouseButton b = ev.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                          : ev.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                  : MouseButton::Left;
          if (ev.button.button > SDL_BUTTON_RIGHT) break;  // side buttons have no message
          pointer_ = ScreenPoint(*w, ev.button.x, ev.button.y);
          InjectButton(b, ev.type == SDL_MOUSEBUTTONDOWN, pointer_);
        }
        break;
      case SDL_MOUSEWHEEL: {
        int steps = ev.wheel.y;
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (Win* w = FindById(ev.wheel.windowID)) pointer_ = ScreenPoint(*w, ev.wheel.mouseX, ev.wheel.mouseY);
        if (steps) InjectWheel(steps * WHEEL_DELTA, pointer_);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (!composition_.empty() && ComposingKey(ev.key.keysym.sym)) break;
        UINT vk = VirtualKeyOf(ev.key.keysym);
        if (!vk) break;
        FlushText();
        bool separate = SDL_IsTextInputActive() && ProducesText(ev.key.keysym);
        InjectKey(vk, ev.type == SDL_KEYDOWN, separate ? KeyText::Separate : KeyText::Translate);
        break;
      }
      case SDL_TEXTINPUT:
        // Long commits arrive in pieces; they are joined and handed on whole.
        pendingText_ += ev.text.text;
        break;
      case SDL_TEXTEDITING: SetComposition(ev.edit.text); break;
      case SDL_TEXTEDITING_EXT:
        SetComposition(ev.editExt.text ? ev.editExt.text : "");
        SDL_free(ev.editExt.text);
        break;
      case SDL_WINDOWEVENT: WindowEvent(ev.window); break;
      default: break;
    }
  }

  void FlushText() {
    if (pendingText_.empty()) return;
    // Keep back an incomplete UTF-8 sequence at the end for the next piece.
    std::size_t end = pendingText_.size(), i = end;
    while (i > 0 && (static_cast<unsigned char>(pendingText_[i - 1]) & 0xC0) == 0x80 && end - i < 3) --i;
    if (i > 0) {
      unsigned char lead = static_cast<unsigned char>(pendingText_[i - 1]);
      std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (need > 1 && end - (i - 1) < need) end = i - 1;
    }
    std::string ready = pendingText_.substr(0, end);
    pendingText_.erase(0, end);
    if (!ready.empty()) InjectText(ready.c_str());
  }

  void SetComposition(const char* text) {
    std::string next = text ? text : "";
    if (next == composition_) return;
    composition_ = next;
    Win* w = Find(imeWindow_);
    if (!w || !w->shown) return;
    RECT old = overlay_;
    if (composition_.empty()) overlay_ = RECT{};
    if (const Surface* s = WindowSurface(w->hwnd)) {
      RECT r = old;
      if (IsRectEmpty(&r)) r = RECT{caret_.left - w->rect.left, caret_.top - w->rect.top,
                                    caret_.left - w->rect.left + 1, caret_.top - w->rect.top + 1};
      Blit(*w, *s, r);
    }
  }

  void ClearComposition() {
    if (composition_.empty()) return;
    SetComposition("");
  }

  void WindowEvent(const SDL_WindowEvent& e) {
    Win* w = FindById(e.windowID);
    if (!w) return;
    HWND hwnd = w->hwnd;
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE: NotifyCloseRequest(hwnd); break;
      case SDL_WINDOWEVENT_MOVED: {
        int x = e.data1, y = e.data2;
        XTrueOrigin(XTargetOf(w->sdl), &x, &y);
        POINT p{FloorDiv(x, scale_), FloorDiv(y, scale_)};
        if (p.x != w->rect.left || p.y != w->rect.top) {
          OffsetRect(&w->rect, p.x - w->rect.left, p.y - w->rect.top);
          NotifyWindowMoved(hwnd, p);
        }
        break;
      }
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: PresentAll(*w); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!IsWindowEnabled(hwnd)) {
          // A disabled window (under a message box) hands the focus on.
          if (Win* a = Find(active_); a && a->hwnd != hwnd) SDL_RaiseWindow(a->sdl);
        } else if (GetActiveWindow() != hwnd) {
          SetActiveWindow(hwnd);
        }
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!IsIconic(hwnd)) ShowWindow(hwnd, SW_MINIMIZE);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
        break;
      default: break;
    }
  }

  void DrainWake() {
    std::uint64_t count;
    while (read(wakeFd_, &count, sizeof count) > 0) {
    }
  }

  int scale_ = 1;
  Uint32 wakeEvent_ = 0;
  int wakeFd_ = -1;
  int xFd_ = -1;                       // the X connection, once a window shows it
  std::atomic<bool> ownWait_{false};  // Wait polls xFd_ itself (see Wait)
  SIZE screen_{1024, 768};
  std::map<HWND, Win> windows_;
  std::map<Uint32, HWND> byId_;
  std::map<SDL_SystemCursor, SDL_Cursor*> cursors_;
  SDL_Cursor* customCursor_ = nullptr;
  HCURSOR customHandle_ = nullptr;
  HWND active_ = nullptr;
  POINT pointer_{};
  // input method
  HWND imeWindow_ = nullptr;
  RECT caret_{};
  RECT overlay_{};
  std::string composition_;
  std::string pendingText_;
};

void SetUtf8Locale() {
  const char* loc = std::setlocale(LC_CTYPE, "");
  const char* codeset = loc ? nl_langinfo(CODESET) : nullptr;
  if (!codeset || std::strcmp(codeset, "UTF-8") != 0) {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
  }
}

}  // namespace
}  // namespace platform::sdl

namespace platform {

bool UseSdlBackend(std::string* error) {
  sdl::SetUtf8Locale();
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    if (error) *error = "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  // Without this SDL draws the window surface through a software OpenGL,
  // which costs tens of milliseconds and megabytes at start.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Termination signals keep their usual meaning instead of becoming SDL_QUIT.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("cannot open a display: ") + SDL_GetError();
    return false;
  }
  // Without a display SDL may settle for a driver that shows nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
    if (error) *error = std::string("cannot open a display: no X11 or Wayland display (SDL chose ") +
                        (driver ? driver : "nothing") + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (std::strcmp(driver, "x11") == 0) sdl::InstallXErrorHandler();
  // SDL starts with text input on; it stays off until an edit box has the focus.
  SDL_StopTextInput();
  SetClock(nullptr);
  SetBackend(std::make_unique<sdl::SdlBackend>(sdl::ScaleFromEnvironment()));
  InstallClassicFrames();
  // The audio subsystem starts with the first sound, not here.
  EnableSoundOutput();
  return true;
}

}  // namespace platform
