// The SDL2 backend.
//
// Every top-level window is a borderless SDL window at the window's place,
// showing the window's surface (frame included, drawn by the layer at the
// display's scale, so its pixels are copied as they are). Core screen
// coordinates are logical: screen pixels go through the device scale's
// mapping, and SDL's window-relative pixels map back through its inverse.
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

#include "platform/accessible.h"
#include "platform/backend.h"
#include "platform/frame.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/internal/a11y_wait.h"
#include "platform/internal/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/sdl.h"
#include "platform/sound.h"
#include "platform/user.h"
#include "sdl_icons.h"
#include "sdl_input.h"
#include "sdl_keys.h"
#include "sdl_present.h"
#include "sdl_reader_keys.h"
#include "sdl_session.h"
#include "x11_calls.h"
#include "x11_scale.h"

namespace platform::sdl {
namespace {

// The desktop's scale: the environment first, then what the X server
// publishes (on X11 only).
DesktopScale ScaleOfDesktop(bool x11) {
  DesktopScaleSources sources = ScaleSourcesFromEnvironment();
  if (x11) ReadXScaleSources(&sources);
  return ChooseDesktopScale(sources);
}

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(DeviceScale scale) : scale_(scale) {
    wakeEvent_ = SDL_RegisterEvents(1);
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    SDL_DisplayMode mode;
    SDL_Rect bounds{0, 0, 1024, 768};
    if (SDL_GetDisplayBounds(0, &bounds) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0)
      bounds = SDL_Rect{0, 0, mode.w, mode.h};
    screen_ = SIZE{scale_.ToLogical(bounds.w), scale_.ToLogical(bounds.h)};
    input_.scale = scale_;
    recorder_.Scale(scale_.Value());
  }

  ~SdlBackend() override {
    for (auto& [hwnd, w] : windows_)
      if (w.sdl) SDL_DestroyWindow(w.sdl);
    cursors_.reset();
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
    int timeout = PollTimeout(deadline, Now());
    if (xFd_ < 0) {
      SDL_Event ev;
      int got = timeout < 0 ? SDL_WaitEvent(&ev) : timeout > 0 ? SDL_WaitEventTimeout(&ev, timeout) : SDL_PollEvent(&ev);
      if (got) Handle(ev);
      a11y::ServeBridge();
      Poll();
      return;
    }
    // Reading the connection empties Xlib's queue too, so nothing that has
    // already arrived is left waiting behind the poll.
    // The accessibility bridge, when loaded, is served from the same poll.
    SDL_PumpEvents();
    const bool idle = !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && input_.pendingText.empty() && timeout != 0;
    std::vector<pollfd> fds = {{xFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    a11y::BridgeWait bridge;
    bridge.Prepare(fds, timeout);
    if (idle || fds.size() > 2) poll(fds.data(), fds.size(), idle ? timeout : 0);
    // A server that went away hangs the connection up; nothing more will come.
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) ExitForLostDisplay();
    bridge.Dispatch(fds);
    if (woken_.exchange(false)) DrainWake();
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
    while (SDL_PollEvent(&ev)) {
      Handle(ev);
      // One key at a time: the window handles it before the next key changes
      // the keyboard's state, so a quick Shift+Tab stays one even while a
      // screen reader holds each key for a moment.
      if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) break;
    }
    FlushText();
  }

  void Wake() override {
    if (wakeFd_ >= 0) {
      std::uint64_t one = 1;
      ssize_t n = write(wakeFd_, &one, sizeof one);
      (void)n;  // a full counter already wakes the wait
      // After the write: the wait drains the counter whenever this is set,
      // so a count never stays behind unseen.
      woken_ = true;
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
    SDL_Window* sdl = SDL_CreateWindow("", scale_.ToDevice(at.x), scale_.ToDevice(at.y), scale_.ToDevice(w),
                                       scale_.ToDevice(h), flags);
    if (!sdl) return;
    Win& win = windows_[hwnd];
    win.hwnd = hwnd;
    win.sdl = sdl;
    win.rect = rect;
    if (at.x != rect.left || at.y != rect.top) {
      OffsetRect(&win.rect, at.x - rect.left, at.y - rect.top);
      win.placed = true;  // the core learns of it outside this call (Poll)
    }
    input_.windows[SDL_GetWindowID(sdl)] = win.rect;
    recorder_.Window(SDL_GetWindowID(sdl), win.rect);
    win.exStyle = exStyle;
    byId_[SDL_GetWindowID(sdl)] = hwnd;
    if (xFd_ < 0 && wakeFd_ >= 0) {
      xDisplay_ = XTargetOf(sdl).display;
      xFd_ = XConnectionFd(xDisplay_);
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
    Uint32 id = SDL_GetWindowID(w->sdl);
    if (!EqualRect(&input_.windows[id], &rect)) recorder_.Window(id, rect);
    input_.windows[id] = rect;
    // A window the window manager put at a device position between two
    // logical ones stays where it is.
    int x = 0, y = 0;
    SDL_GetWindowPosition(w->sdl, &x, &y);
    if (scale_.IsOne() || scale_.ToLogical(x) != rect.left || scale_.ToLogical(y) != rect.top)
      SDL_SetWindowPosition(w->sdl, scale_.ToDevice(rect.left), scale_.ToDevice(rect.top));
    if (resized) {
      SDL_SetWindowSize(w->sdl, scale_.ToDevice(std::max<int>(1, rect.right - rect.left)),
                        scale_.ToDevice(std::max<int>(1, rect.bottom - rect.top)));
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
    Uint32 id = SDL_GetWindowID(it->second.sdl);
    byId_.erase(id);
    a11y::SetDesktopFocus(hwnd, true);
    input_.windows.erase(id);
    recorder_.Gone(id);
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
    return w && XStartWindowManagerMove(XTargetOf(w->sdl), scale_.ToDevice(pressAt.x), scale_.ToDevice(pressAt.y));
  }

  void Present(HWND hwnd, const Surface& surface, const RECT& dirty) override {
    Win* w = Find(hwnd);
    if (!w || !w->shown) return;
    Blit(*w, surface, dirty);
  }

  // ---- cursor, text input, clipboard, screen
  void SetCursorShape(HCURSOR cursor, int standardId) override { cursors_->Show(cursor, standardId); }

  void SetTextInput(bool on, const RECT& caret) override {
    if (on != input_.textInput) recorder_.TextInput(on);
    input_.textInput = on;
    if (!on) {
      SDL_StopTextInput();
      if (!input_.composition.empty()) {
        input_.composition.clear();
        ShowComposition();
      }
      imeWindow_ = nullptr;
      return;
    }
    imeWindow_ = WindowAtCaret(caret);
    caret_ = caret;
    if (Win* w = Find(imeWindow_)) {
      RECT c = scale_.ToDevice(RECT{caret.left - w->rect.left, caret.top - w->rect.top,
                                    std::max<LONG>(caret.right, caret.left + 1) - w->rect.left,
                                    std::max<LONG>(caret.bottom, caret.top + 1) - w->rect.top});
      SDL_Rect r{c.left, c.top, c.right - c.left, c.bottom - c.top};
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
  double DefaultScale() override { return scale_.Value(); }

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
    RECT work = scale_.ToLogicalOutward(RECT{area.x, area.y, area.x + area.w, area.y + area.h});
    // only logical pixels wholly on the work area
    if (scale_.ToDevice(work.left) < area.x) ++work.left;
    if (scale_.ToDevice(work.top) < area.y) ++work.top;
    if (scale_.ToDevice(work.right) > area.x + area.w) --work.right;
    if (scale_.ToDevice(work.bottom) > area.y + area.h) --work.bottom;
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

  // ---- presenting

  void PresentAll(Win& w) {
    const Surface* s = WindowSurface(w.hwnd);
    if (s) Blit(w, *s, RECT{0, 0, s->width, s->height});
  }

  // r: device pixels of the window.
  void Blit(Win& w, const Surface& src, RECT r) {
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, src.width);
    r.bottom = std::min<LONG>(r.bottom, src.height);
    if (w.hwnd == imeWindow_ && overlay_.right > overlay_.left) UnionRect(&r, &r, &overlay_);
    SDL_Surface* dst = SDL_GetWindowSurface(w.sdl);
    if (!dst) return;
    // The window may be smaller than asked for (a window manager's limits).
    r.right = std::min<LONG>(r.right, std::min(src.width, dst->w));
    r.bottom = std::min<LONG>(r.bottom, std::min(src.height, dst->h));
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (SDL_MUSTLOCK(dst)) SDL_LockSurface(dst);
    CopyPixels(dst, src, r);
    if (w.hwnd == imeWindow_ && !input_.composition.empty())
      overlay_ =
          DrawComposition(dst, input_.composition, POINT{caret_.left - w.rect.left, caret_.top - w.rect.top}, scale_);
    if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
    SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    SDL_UpdateWindowSurfaceRects(w.sdl, &rect, 1);
  }

  void ApplyShape(Win& w) {
    std::vector<RECT> device = w.shape;
    for (RECT& r : device) r = scale_.ToDevice(r);
    XSetShape(XTargetOf(w.sdl), device, 1);
  }

  // ---- input
  //
  // Events become input through the pure translation of sdl_input.h; what is
  // left here is what needs the display: the X server's word on where a
  // window is, the composition overlay, repaints and focus.

  static SDL_HitTestResult HitTest(SDL_Window* win, const SDL_Point* area, void* data) {
    auto* self = static_cast<SdlBackend*>(data);
    Win* w = self->FindById(SDL_GetWindowID(win));
    if (!w || !IsWindowEnabled(w->hwnd) || GetWindowThreadProcessId(w->hwnd, nullptr) != GetCurrentThreadId())
      return SDL_HITTEST_NORMAL;
    POINT p = CorePoint(w->rect, area->x, area->y, self->scale_);
    return HitTestResultOf(
        SendMessageA(w->hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y))));
  }

  void Handle(const SDL_Event& ev) {
    if (ev.type == wakeEvent_) return;
    if (ScreenReaderTook(ev)) return;
    if (ev.type == SDL_WINDOWEVENT &&
        (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
      if (Win* w = FindById(ev.window.windowID)) {
        a11y::SetDesktopFocus(w->hwnd, ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        a11y::Notify(w->hwnd, a11y::Event::StateChanged);
      }
    }
    SDL_Event e = ev;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MOVED) {
      // While a window manager adopts a new window SDL may report its origin
      // counted twice, a move that never happened: the X server says where it is.
      if (Win* w = FindById(e.window.windowID)) {
        int x = e.window.data1, y = e.window.data2;
        XTrueOrigin(XTargetOf(w->sdl), &x, &y);
        e.window.data1 = x;
        e.window.data2 = y;
      }
    }
    recorder_.Event(e);
    Apply(TranslateEvent(e, input_));
    if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);
  }

  // Every key goes to the screen reader first; one it keeps (its own
  // command) goes no further, nor does the character it would have typed.
  bool ScreenReaderTook(const SDL_Event& ev) {
    if (ev.type == SDL_TEXTINPUT && readerKeptText_) {
      readerKeptText_ = false;
      return true;
    }
    if (ev.type != SDL_KEYDOWN && ev.type != SDL_KEYUP) return false;
    readerKeptText_ = false;
    if (!ScreenReaderKeeps(ev.key, xDisplay_)) return false;
    readerKeptText_ = ev.type == SDL_KEYDOWN && input_.textInput && ProducesText(ev.key.keysym);
    return true;
  }

  void Apply(const std::vector<InputAction>& actions) {
    using K = InputAction::Kind;
    for (const InputAction& a : actions) {
      Win* w = FindById(a.window);
      switch (a.kind) {
        case K::Composition: ShowComposition(); break;
        case K::Moved:
          if (w) {
            OffsetRect(&w->rect, a.at.x - w->rect.left, a.at.y - w->rect.top);
            recorder_.Window(a.window, w->rect);
            NotifyWindowMoved(w->hwnd, a.at);
          }
          break;
        case K::Repaint:
          if (w) PresentAll(*w);
          break;
        case K::FocusGained:
          if (!w) break;
          if (!IsWindowEnabled(w->hwnd)) {
            // A disabled window (under a message box) hands the focus on.
            if (Win* active = Find(active_); active && active->hwnd != w->hwnd) SDL_RaiseWindow(active->sdl);
          } else if (GetActiveWindow() != w->hwnd) {
            SetActiveWindow(w->hwnd);
          }
          break;
        case K::Minimized:
          if (w && !IsIconic(w->hwnd)) ShowWindow(w->hwnd, SW_MINIMIZE);
          break;
        case K::Restored:
          if (w && IsIconic(w->hwnd)) ShowWindow(w->hwnd, SW_RESTORE);
          break;
        default: InjectAction(a, byId_); break;
      }
    }
  }

  void FlushText() {
    if (input_.pendingText.empty()) return;
    recorder_.Flush();
    Apply(sdl::FlushText(input_));
  }

  // The composition changed: the field at the caret is drawn anew (or cleared).
  void ShowComposition() {
    Win* w = Find(imeWindow_);
    if (!w || !w->shown) return;
    RECT old = overlay_;
    if (input_.composition.empty()) overlay_ = RECT{};
    if (const Surface* s = WindowSurface(w->hwnd)) {
      RECT r = old;
      if (IsRectEmpty(&r))
        r = scale_.ToDevice(RECT{caret_.left - w->rect.left, caret_.top - w->rect.top, caret_.left - w->rect.left + 1,
                                 caret_.top - w->rect.top + 1});
      Blit(*w, *s, r);
    }
  }

  void DrainWake() {
    std::uint64_t count;
    while (read(wakeFd_, &count, sizeof count) > 0) {
    }
  }

  DeviceScale scale_;
  Uint32 wakeEvent_ = 0;
  int wakeFd_ = -1;
  int xFd_ = -1;                       // the X connection, once a window shows it
  Display* xDisplay_ = nullptr;        // its display, for the screen reader's key codes
  bool readerKeptText_ = false;        // the screen reader kept a key that types
  std::atomic<bool> ownWait_{false};  // Wait polls xFd_ itself (see Wait)
  std::atomic<bool> woken_{false};    // the counter may be non-zero
  SIZE screen_{1024, 768};
  std::map<HWND, Win> windows_;
  std::map<Uint32, HWND> byId_;
  std::unique_ptr<Cursors> cursors_ = std::make_unique<Cursors>(scale_);
  HWND active_ = nullptr;
  // input method
  HWND imeWindow_ = nullptr;
  RECT caret_{};
  RECT overlay_{};
  InputState input_;
  SessionWriter recorder_{std::getenv("ONDRA_RECORD_SDL")};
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
  if (std::strcmp(driver, "x11") == 0) sdl::InstallXErrorHandlers();
  // SDL starts with text input on; it stays off until an edit box has the focus.
  SDL_StopTextInput();
  SetClock(nullptr);
  const DesktopScale scale = sdl::ScaleOfDesktop(std::strcmp(driver, "x11") == 0);
  if (std::getenv("ONDRA_SCALE_REPORT")) std::fprintf(stderr, "scale %g (%s)\n", scale.scale.Value(), scale.source.c_str());
  SetBackend(std::make_unique<sdl::SdlBackend>(scale.scale));
  a11y::SetScreenScale(scale.scale.Value());
  InstallClassicFrames();
  // Screen readers reach the windows when the desktop's accessibility bus is there.
  a11y::StartBridge();
  // The audio subsystem starts with the first sound, not here.
  EnableSoundOutput();
  return true;
}

}  // namespace platform
