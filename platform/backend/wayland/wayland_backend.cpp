// The Wayland backend.
//
// Spoken directly on libwayland-client. Every top-level window of the layer is
// an xdg_toplevel showing the window's surface, frame included (the layer
// draws the frame; client-side decorations are asked for where the compositor
// offers the choice); owned pop-up windows without a caption (menus, tips) are
// xdg_popups placed relative to their owner. Wayland tells a client nothing of
// where its windows are: a window's core rectangle stays where the layer put
// it, and pointer positions are the surface's own plus that rectangle's
// corner, so popups and input agree with the layer.
//
// Drawing goes through two shared-memory buffers per window: a present
// copies the changed rectangles into a free buffer, damages only them and
// commits; the next commit waits for the compositor's frame callback, so the
// program never draws faster than the compositor shows.
//
// Everything runs on the window thread. Only Wake() is called from other
// threads, and it only writes the wake-up counter.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../sdl/sdl_icons.h"
#include "../sdl/sdl_present.h"
#include "fractional-scale-v1-client-protocol.h"
#include "platform/accessible.h"
#include "platform/backend.h"
#include "platform/device_scale.h"
#include "platform/frame.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/internal/a11y_wait.h"
#include "platform/internal/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/sound.h"
#include "platform/user.h"
#include "platform/wayland.h"
#include "primary-selection-unstable-v1-client-protocol.h"
#include "text-input-unstable-v3-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wl_keys.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {
namespace {

// What libwayland logs (a protocol error's text) is kept for the one line the
// program ends with instead of going to stderr on its own.
std::string g_lastLog;
void KeepLog(const char* format, va_list args) {
  char line[512];
  std::vsnprintf(line, sizeof line, format, args);
  g_lastLog = line;
  while (!g_lastLog.empty() && g_lastLog.back() == '\n') g_lastLog.pop_back();
}

template <class F>
void Guarded(F&& f) {
  // Nothing thrown by the layer may unwind through libwayland's dispatch.
  try {
    f();
  } catch (...) {
  }
}

RECT Clip(RECT r, int w, int h) {
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, w);
  r.bottom = std::min<LONG>(r.bottom, h);
  if (r.right <= r.left || r.bottom <= r.top) return RECT{};
  return r;
}

void Unite(RECT& into, const RECT& r) {
  if (IsRectEmpty(&r)) return;
  if (IsRectEmpty(&into)) into = r;
  else UnionRect(&into, &into, &r);
}

// The standard cursors by their names in cursor themes.
const char* CursorName(int id) {
  switch (id) {
    case 32513: return "xterm";
    case 32514: return "watch";
    case 32515: return "crosshair";
    case 32516: return "sb_up_arrow";
    case 32642: return "bottom_right_corner";
    case 32643: return "bottom_left_corner";
    case 32644: return "sb_h_double_arrow";
    case 32645: return "sb_v_double_arrow";
    case 32646: return "fleur";
    case 32648: return "crossed_circle";
    case 32649: return "hand2";
    case 32650: return "left_ptr_watch";
    case 32651: return "question_arrow";
    default: return "left_ptr";
  }
}

constexpr int kMaxBuffers = 2;
// A point outside every window.
constexpr POINT kNowhere{-32000, -32000};

struct Buffer {
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;
  std::size_t bytes = 0;
  int width = 0, height = 0;
  bool busy = false;  // held by the compositor
  RECT stale{};       // older here than in the window's surface
};

struct Win {
  HWND hwnd = nullptr;
  RECT rect{};  // core screen coordinates
  DWORD style = 0, exStyle = 0;
  bool shown = false;
  bool minimized = false;
  HWND parent = nullptr;  // a popup's owner, or a dialog's
  wl_surface* surface = nullptr;
  xdg_surface* xdg = nullptr;
  xdg_toplevel* toplevel = nullptr;
  xdg_popup* popup = nullptr;
  zxdg_toplevel_decoration_v1* decoration = nullptr;
  bool configured = false;
  bool grabbing = false;  // a popup with the pointer and keyboard grabbed (a menu)
  bool activated = false;  // the compositor's active toplevel
  unsigned mapOrder = 0;
  wl_callback* frame = nullptr;  // a frame callback is awaited
  RECT damage{};                 // changed since the last commit
  Buffer buffers[kMaxBuffers];
  std::vector<RECT> shape;
  std::string title;  // UTF-8
  void* backend = nullptr;
  // device scale: the outputs the surface is on, or the compositor's word
  std::vector<wl_output*> outputs;
  wp_fractional_scale_v1* fraction = nullptr;
  wp_viewport* viewport = nullptr;
  int bufferScale = 1;         // what the surface was last told
  SIZE viewportSize{0, 0};     // likewise, for fractional scales
};

class WaylandBackend;
WaylandBackend* g_backend = nullptr;

class WaylandBackend : public Backend {
 public:
  WaylandBackend(wl_display* display, std::string appId) : display_(display), appId_(std::move(appId)) {}

  // Binds the globals; false (with *error) when the compositor lacks the
  // minimum: a compositor, shared memory and xdg-shell.
  bool Start(std::string* error) {
    registry_ = wl_display_get_registry(display_);
    static const wl_registry_listener kRegistry = {&Global, &GlobalRemove};
    wl_registry_add_listener(registry_, &kRegistry, this);
    if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) {
      *error = "the Wayland compositor closed the connection";
      return false;
    }
    if (!compositor_ || !shm_ || !wmBase_) {
      *error = std::string("the Wayland compositor lacks ") + (!compositor_ ? "wl_compositor" : !shm_ ? "wl_shm" : "xdg_wm_base");
      return false;
    }
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    repeatFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (xkb_) {
      const char* locale = nullptr;
      for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if ((locale = std::getenv(name)) && *locale) break;
      if (!locale || !*locale) locale = "C";
      compose_ = xkb_compose_table_new_from_locale(xkb_, locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
      if (compose_) composeState_ = xkb_compose_state_new(compose_, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    cursorSurface_ = wl_compositor_create_surface(compositor_);
    return true;
  }

  ~WaylandBackend() override {
    std::vector<HWND> all;
    for (auto& [hwnd, w] : windows_) all.push_back(hwnd);
    for (HWND h : all) WindowDestroyed(h);
    DropOffer(&offer_);
    if (primaryOffer_) zwp_primary_selection_offer_v1_destroy(primaryOffer_);
    if (source_) wl_data_source_destroy(source_);
    if (primarySource_) zwp_primary_selection_source_v1_destroy(primarySource_);
    if (dataDevice_) wl_data_device_release(dataDevice_);
    if (primaryDevice_) zwp_primary_selection_device_v1_destroy(primaryDevice_);
    if (textInput_) zwp_text_input_v3_destroy(textInput_);
    if (pointer_) wl_pointer_release(pointer_);
    if (keyboard_) wl_keyboard_release(keyboard_);
    if (cursorSurface_) wl_surface_destroy(cursorSurface_);
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    if (customCursor_.buffer) DropBuffer(customCursor_);
    if (keyState_) xkb_state_unref(keyState_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (composeState_) xkb_compose_state_unref(composeState_);
    if (compose_) xkb_compose_table_unref(compose_);
    if (xkb_) xkb_context_unref(xkb_);
    for (auto& [name, o] : outputs_) wl_output_release(o.output);
    if (seat_) wl_seat_release(seat_);
    if (decorations_) zxdg_decoration_manager_v1_destroy(decorations_);
    if (activation_) xdg_activation_v1_destroy(activation_);
    if (textInputs_) zwp_text_input_manager_v3_destroy(textInputs_);
    if (primaryManager_) zwp_primary_selection_device_manager_v1_destroy(primaryManager_);
    if (dataManager_) wl_data_device_manager_destroy(dataManager_);
    if (fractional_) wp_fractional_scale_manager_v1_destroy(fractional_);
    if (viewporter_) wp_viewporter_destroy(viewporter_);
    if (wmBase_) xdg_wm_base_destroy(wmBase_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
    if (wakeFd_ >= 0) close(wakeFd_);
    if (repeatFd_ >= 0) close(repeatFd_);
    if (g_backend == this) g_backend = nullptr;
  }

  // ---- time and waiting
  DWORD Now() override { return GetTickCount(); }

  // The one wait: the compositor's connection, the wake-up counter, the key
  // repeat timer and the accessibility bridge, in one poll. Events already
  // queued are dispatched first (prepare-read fails until the queue is
  // empty), so nothing that has arrived waits behind the poll.
  void Wait(DWORD deadline) override {
    int timeout = PollTimeout(deadline, Now());
    Pump(timeout);
  }

  void Poll() override { Pump(0); }

  void Wake() override {
    std::uint64_t one = 1;
    ssize_t n = write(wakeFd_, &one, sizeof one);
    (void)n;  // a full counter already wakes the wait
  }

  // ---- windows
  void WindowCreated(HWND hwnd, const RECT& rect, DWORD style, DWORD exStyle) override {
    auto w = std::make_unique<Win>();
    w->hwnd = hwnd;
    w->rect = rect;
    w->style = style;
    w->exStyle = exStyle;
    w->backend = this;
    w->surface = wl_compositor_create_surface(compositor_);
    // The surface's user data (what WinOf reads) is its window.
    static const wl_surface_listener kSurface = {
        [](void* data, wl_surface*, wl_output* out) {
          auto* win = static_cast<Win*>(data);
          win->outputs.push_back(out);
          static_cast<WaylandBackend*>(win->backend)->ScaleFromOutputs(*win);
        },
        [](void* data, wl_surface*, wl_output* out) {
          auto* win = static_cast<Win*>(data);
          win->outputs.erase(std::remove(win->outputs.begin(), win->outputs.end(), out), win->outputs.end());
          static_cast<WaylandBackend*>(win->backend)->ScaleFromOutputs(*win);
        }};
    wl_surface_add_listener(w->surface, &kSurface, w.get());
    if (fractional_ && viewporter_) {
      // The compositor says the scale it wants, fractions included; the
      // buffer at that resolution is shown at the window's size.
      w->viewport = wp_viewporter_get_viewport(viewporter_, w->surface);
      w->fraction = wp_fractional_scale_manager_v1_get_fractional_scale(fractional_, w->surface);
      static const wp_fractional_scale_v1_listener kFraction = {
          [](void* data, wp_fractional_scale_v1*, uint32_t scale) {
            auto* win = static_cast<Win*>(data);
            auto* self = static_cast<WaylandBackend*>(win->backend);
            self->preferredScale_ = scale / 120.0;
            self->ApplyScale(*win, scale / 120.0);
          }};
      wp_fractional_scale_v1_add_listener(w->fraction, &kFraction, w.get());
    }
    char title[512];
    int n = GetWindowTextA(hwnd, title, sizeof title);
    if (n > 0) w->title = Utf8FromGbk(std::string_view(title, static_cast<std::size_t>(n)));
    windows_[hwnd] = std::move(w);
  }

  void WindowShown(HWND hwnd, ShowState state) override {
    Win* w = Find(hwnd);
    if (!w) return;
    switch (state) {
      case ShowState::Hidden: Unmap(*w); return;
      case ShowState::Minimized:
        if (!w->shown) Map(*w);
        w->minimized = true;
        if (w->toplevel) xdg_toplevel_set_minimized(w->toplevel);
        return;
      case ShowState::Normal:
      case ShowState::Maximized:
        w->minimized = false;
        if (!w->shown) Map(*w);
        return;
    }
  }

  void WindowMoved(HWND hwnd, const RECT& rect) override {
    Win* w = Find(hwnd);
    if (!w) return;
    bool resized = rect.right - rect.left != w->rect.right - w->rect.left ||
                   rect.bottom - rect.top != w->rect.bottom - w->rect.top;
    bool moved = rect.left != w->rect.left || rect.top != w->rect.top;
    w->rect = rect;
    if (w->popup && (moved || resized)) {
      // A popup is placed once; a new place is a new popup.
      Unmap(*w);
      Map(*w);
    } else if (w->toplevel && resized) {
      SizeLimits(*w);
    }
  }

  void WindowTitle(HWND hwnd, const std::string& gbk) override {
    Win* w = Find(hwnd);
    if (!w) return;
    w->title = Utf8FromGbk(gbk);
    if (w->toplevel) xdg_toplevel_set_title(w->toplevel, w->title.c_str());
  }

  void WindowActivated(HWND hwnd) override {
    active_ = hwnd;
    Win* w = Find(hwnd);
    // Our own window asks for the focus only when another of ours has it.
    if (!w || !w->toplevel || !activation_ || !seat_ || keyboardWin_ == hwnd || !Find(keyboardWin_)) return;
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(activation_);
    static const xdg_activation_token_v1_listener kToken = {&TokenDone};
    xdg_activation_token_v1_add_listener(token, &kToken, reinterpret_cast<void*>(hwnd));
    xdg_activation_token_v1_set_serial(token, lastSerial_, seat_);
    xdg_activation_token_v1_set_surface(token, Find(keyboardWin_)->surface);
    xdg_activation_token_v1_commit(token);
  }

  void WindowDestroyed(HWND hwnd) override {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    Win& w = *it->second;
    // Popups of this window go first: a parent may not leave before them.
    for (auto& [h, other] : windows_)
      if (other->parent == hwnd && other->popup) Unmap(*other);
    Unmap(w);
    for (Buffer& b : w.buffers) DropBuffer(b);
    if (w.fraction) wp_fractional_scale_v1_destroy(w.fraction);
    if (w.viewport) wp_viewport_destroy(w.viewport);
    wl_surface_destroy(w.surface);
    if (pointerWin_ == hwnd) pointerWin_ = nullptr;
    if (keyboardWin_ == hwnd) keyboardWin_ = nullptr;
    if (textWin_ == hwnd) textWin_ = nullptr;
    if (imeWindow_ == hwnd) imeWindow_ = nullptr;
    if (active_ == hwnd) active_ = nullptr;
    a11y::SetDesktopFocus(hwnd, true);
    windows_.erase(it);
  }

  void WindowRegion(HWND hwnd, const std::vector<RECT>& shape) override {
    Win* w = Find(hwnd);
    if (!w) return;
    w->shape = shape;
    // Outside the shape the pointer reaches whatever lies below the window.
    wl_region* input = nullptr;
    if (!shape.empty()) {
      input = wl_compositor_create_region(compositor_);
      for (const RECT& r : shape) wl_region_add(input, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    wl_surface_set_input_region(w->surface, input);
    if (input) wl_region_destroy(input);
    if (const Surface* s = WindowSurface(hwnd)) Invalidate(*w, RECT{0, 0, s->width, s->height});
    Draw(*w);
  }

  bool StartWindowMove(HWND hwnd, POINT pressAt) override {
    Win* w = Find(hwnd);
    if (!w || !w->toplevel || !seat_ || !buttonSerial_) return false;
    xdg_toplevel_move(w->toplevel, seat_, buttonSerial_);
    moveGrab_ = true;
    return true;
  }

  void Present(HWND hwnd, const Surface& surface, const RECT& dirty) override {
    Win* w = Find(hwnd);
    if (!w || !w->shown) return;
    Invalidate(*w, Clip(dirty, surface.width, surface.height));
    Draw(*w);
  }

  // ---- cursor, text input, clipboard, screen
  void SetCursorShape(HCURSOR cursor, int standardId) override {
    cursor_ = cursor;
    cursorId_ = standardId;
    ShowCursor();
  }

  void SetTextInput(bool on, const RECT& caret) override {
    wantText_ = on;
    caret_ = caret;
    if (!on) {
      if (!composition_.empty()) {
        composition_.clear();
        ShowComposition();
      }
      imeWindow_ = nullptr;
    } else {
      imeWindow_ = keyboardWin_ ? keyboardWin_ : active_;
    }
    SendTextInputState();
  }

  std::string ClipboardText() override {
    if (source_) return GbkFromUtf8(ownClipboard_);
    if (!offer_.offer || offer_.mime.empty()) return {};
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    wl_data_offer_receive(offer_.offer, offer_.mime.c_str(), fds[1]);
    return GbkFromUtf8(ReadTransfer(fds));
  }

  void SetClipboardText(const std::string& gbk) override {
    if (!dataManager_ || !dataDevice_) return;
    ownClipboard_ = Utf8FromGbk(gbk);
    if (source_) wl_data_source_destroy(source_);
    source_ = wl_data_device_manager_create_data_source(dataManager_);
    static const wl_data_source_listener kSource = {
        [](void*, wl_data_source*, const char*) {},
        [](void* data, wl_data_source*, const char*, int32_t fd) {
          WriteTransfer(fd, static_cast<WaylandBackend*>(data)->ownClipboard_);
        },
        [](void* data, wl_data_source* s) {
          auto* self = static_cast<WaylandBackend*>(data);
          if (self->source_ == s) self->source_ = nullptr;
          wl_data_source_destroy(s);
        },
        [](void*, wl_data_source*) {},
        [](void*, wl_data_source*) {},
        [](void*, wl_data_source*, uint32_t) {}};
    wl_data_source_add_listener(source_, &kSource, this);
    for (const char* m : kTextTypes) wl_data_source_offer(source_, m);
    wl_data_device_set_selection(dataDevice_, source_, lastSerial_);
    wl_display_flush(display_);
  }

  std::string PrimarySelectionText() override {
    if (primarySource_) return GbkFromUtf8(ownPrimary_);
    if (!primaryOffer_ || primaryMime_.empty()) return {};
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    zwp_primary_selection_offer_v1_receive(primaryOffer_, primaryMime_.c_str(), fds[1]);
    return GbkFromUtf8(ReadTransfer(fds));
  }

  void SetPrimarySelectionText(const std::string& gbk) override {
    if (!primaryManager_ || !primaryDevice_) return;
    ownPrimary_ = Utf8FromGbk(gbk);
    if (primarySource_) zwp_primary_selection_source_v1_destroy(primarySource_);
    primarySource_ = zwp_primary_selection_device_manager_v1_create_source(primaryManager_);
    static const zwp_primary_selection_source_v1_listener kSource = {
        [](void* data, zwp_primary_selection_source_v1*, const char*, int32_t fd) {
          WriteTransfer(fd, static_cast<WaylandBackend*>(data)->ownPrimary_);
        },
        [](void* data, zwp_primary_selection_source_v1* s) {
          auto* self = static_cast<WaylandBackend*>(data);
          if (self->primarySource_ == s) self->primarySource_ = nullptr;
          zwp_primary_selection_source_v1_destroy(s);
        }};
    zwp_primary_selection_source_v1_add_listener(primarySource_, &kSource, this);
    for (const char* m : kTextTypes) zwp_primary_selection_source_v1_offer(primarySource_, m);
    zwp_primary_selection_device_v1_set_selection(primaryDevice_, primarySource_, lastSerial_);
    wl_display_flush(display_);
  }

  double DefaultScale() override {
    double compositor = preferredScale_;
    if (compositor <= 0)
      for (auto& [name, o] : outputs_) compositor = std::max<double>(compositor, o.scale);
    return Chosen(compositor).Value();
  }

  SIZE ScreenSize() override {
    for (auto& [name, o] : outputs_)
      if (o.width > 0 && o.height > 0) return SIZE{o.width / std::max(1, o.scale), o.height / std::max(1, o.scale)};
    return SIZE{1024, 768};
  }

 private:
  static constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};

  struct Output {
    wl_output* output = nullptr;
    int width = 0, height = 0, scale = 1;
  };
  struct Offer {
    wl_data_offer* offer = nullptr;
    std::string mime;  // the best text type offered
  };

  Win* Find(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
  }
  // The toplevel a popup opened from (a toplevel is its own).
  Win& TopOf(Win& w) {
    Win* top = &w;
    while (top->popup && Find(top->parent)) top = Find(top->parent);
    return *top;
  }

  // A minimised window that is given input again is back on screen: the
  // compositor restored it, or (as some do) never took it away.
  static void Restore(const Win& w) {
    if (w.minimized && IsIconic(w.hwnd)) ShowWindow(w.hwnd, SW_RESTORE);
  }

  static Win* WinOf(wl_surface* s) {
    return s && g_backend && wl_surface_get_user_data(s) ? static_cast<Win*>(wl_surface_get_user_data(s)) : nullptr;
  }

  // ---- the wait

  void Pump(int timeout) {
    while (wl_display_prepare_read(display_) != 0)
      if (wl_display_dispatch_pending(display_) < 0) Lost();
    bool flushed = true;
    if (wl_display_flush(display_) < 0) {
      if (errno != EAGAIN) {
        wl_display_cancel_read(display_);
        Lost();
      }
      flushed = false;
    }
    if (delivered_) timeout = 0;  // input was handed on: the caller looks first
    std::vector<pollfd> fds = {{wl_display_get_fd(display_), static_cast<short>(POLLIN | (flushed ? 0 : POLLOUT)), 0},
                               {wakeFd_, POLLIN, 0},
                               {repeatFd_, POLLIN, 0}};
    a11y::BridgeWait bridge;
    bridge.Prepare(fds, timeout);
    int n = poll(fds.data(), fds.size(), timeout);
    if (n > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP))) {
      if (wl_display_read_events(display_) < 0) Lost();
    } else {
      wl_display_cancel_read(display_);
    }
    delivered_ = false;
    dismissed_ = false;
    if (wl_display_dispatch_pending(display_) < 0) Lost();
    // The bridge's timeouts and idle work are due without any descriptor
    // being ready: its dispatch is never skipped (or the wait would spin at
    // a zero timeout until the bus next spoke).
    bridge.Dispatch(fds);
    if (n > 0) {
      if (fds[1].revents & POLLIN) {
        std::uint64_t count;
        while (read(wakeFd_, &count, sizeof count) > 0) {
        }
      }
      if (fds[2].revents & POLLIN) Repeat();
    }
    FlushText();
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) Lost();
  }

  // The connection is gone or the compositor ended it for an error: one line
  // and status 1 (the windows cannot be shown any more, and nothing of them
  // can be saved by going on).
  [[noreturn]] void Lost() {
    int err = wl_display_get_error(display_);
    std::string why;
    if (err == EPROTO) {
      const wl_interface* iface = nullptr;
      uint32_t id = 0;
      uint32_t code = wl_display_get_protocol_error(display_, &iface, &id);
      why = "the Wayland compositor ended the connection for a protocol error (" +
            std::string(iface ? iface->name : "?") + "#" + std::to_string(id) + ", code " + std::to_string(code) +
            (g_lastLog.empty() ? "" : ": " + g_lastLog) + ")";
    } else if (g_lastLog.find(": error ") != std::string::npos) {
      // A core error of the display (an unknown object or method, no memory).
      why = "the Wayland compositor ended the connection for an error (" + g_lastLog + ")";
    } else {
      why = std::string("lost the connection to the Wayland compositor (") + std::strerror(err ? err : EPIPE) + ")";
    }
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    std::fflush(stderr);
    _exit(1);
  }

  // ---- globals

  static void Global(void* data, wl_registry* registry, uint32_t name, const char* iface, uint32_t version) {
    auto* self = static_cast<WaylandBackend*>(data);
    auto bind = [&](const wl_interface* i, uint32_t want) {
      return wl_registry_bind(registry, name, i, std::min(version, want));
    };
    std::string_view n = iface;
    if (n == wl_compositor_interface.name) {
      self->compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (n == wl_shm_interface.name) {
      self->shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (n == xdg_wm_base_interface.name) {
      self->wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 3));
      static const xdg_wm_base_listener kBase = {
          [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }};
      xdg_wm_base_add_listener(self->wmBase_, &kBase, self);
    } else if (n == wl_seat_interface.name && !self->seat_) {
      self->seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 7));
      self->seatName_ = name;
      static const wl_seat_listener kSeat = {&SeatCapabilities, [](void*, wl_seat*, const char*) {}};
      wl_seat_add_listener(self->seat_, &kSeat, self);
      self->SeatDevices();
    } else if (n == wl_output_interface.name) {
      Output& o = self->outputs_[name];
      o.output = static_cast<wl_output*>(bind(&wl_output_interface, 3));
      static const wl_output_listener kOutput = {
          [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {},
          [](void* data, wl_output* out, uint32_t flags, int32_t w, int32_t h, int32_t) {
            if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
            for (auto& [k, o] : static_cast<WaylandBackend*>(data)->outputs_)
              if (o.output == out) o.width = w, o.height = h;
          },
          [](void* data, wl_output*) {
            // An output's scale may change under windows already shown.
            auto* self = static_cast<WaylandBackend*>(data);
            for (auto& [h, w] : self->windows_) self->ScaleFromOutputs(*w);
          },
          [](void* data, wl_output* out, int32_t scale) {
            for (auto& [k, o] : static_cast<WaylandBackend*>(data)->outputs_)
              if (o.output == out) o.scale = scale;
          },
          [](void*, wl_output*, const char*) {},
          [](void*, wl_output*, const char*) {}};
      wl_output_add_listener(o.output, &kOutput, self);
    } else if (n == zxdg_decoration_manager_v1_interface.name) {
      self->decorations_ =
          static_cast<zxdg_decoration_manager_v1*>(bind(&zxdg_decoration_manager_v1_interface, 1));
    } else if (n == xdg_activation_v1_interface.name) {
      self->activation_ = static_cast<xdg_activation_v1*>(bind(&xdg_activation_v1_interface, 1));
    } else if (n == zwp_text_input_manager_v3_interface.name) {
      self->textInputs_ = static_cast<zwp_text_input_manager_v3*>(bind(&zwp_text_input_manager_v3_interface, 1));
      self->SeatDevices();
    } else if (n == wl_data_device_manager_interface.name) {
      self->dataManager_ = static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
      self->SeatDevices();
    } else if (n == zwp_primary_selection_device_manager_v1_interface.name) {
      self->primaryManager_ = static_cast<zwp_primary_selection_device_manager_v1*>(
          bind(&zwp_primary_selection_device_manager_v1_interface, 1));
      self->SeatDevices();
    } else if (n == wp_fractional_scale_manager_v1_interface.name) {
      self->fractional_ =
          static_cast<wp_fractional_scale_manager_v1*>(bind(&wp_fractional_scale_manager_v1_interface, 1));
    } else if (n == wp_viewporter_interface.name) {
      self->viewporter_ = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
    }
  }

  static void GlobalRemove(void* data, wl_registry*, uint32_t name) {
    auto* self = static_cast<WaylandBackend*>(data);
    auto it = self->outputs_.find(name);
    if (it != self->outputs_.end()) {
      wl_output_release(it->second.output);
      self->outputs_.erase(it);
    }
  }

  // The seat's helpers, once both the seat and their manager are known.
  void SeatDevices() {
    if (!seat_) return;
    if (textInputs_ && !textInput_) {
      textInput_ = zwp_text_input_manager_v3_get_text_input(textInputs_, seat_);
      static const zwp_text_input_v3_listener kText = {
          [](void* data, zwp_text_input_v3*, wl_surface* s) {
            auto* self = static_cast<WaylandBackend*>(data);
            Win* w = WinOf(s);
            self->textWin_ = w ? w->hwnd : nullptr;
            // A compositor may keep the state of an earlier focus: starting
            // from disabled makes the enable below a new one, which wakes the
            // input method.
            zwp_text_input_v3_disable(self->textInput_);
            zwp_text_input_v3_commit(self->textInput_);
            self->textEnabled_ = false;
            self->SendTextInputState();
          },
          [](void* data, zwp_text_input_v3*, wl_surface*) {
            auto* self = static_cast<WaylandBackend*>(data);
            self->textWin_ = nullptr;
            self->textEnabled_ = false;
            // What was being composed goes with the input method.
            if (!self->composition_.empty()) {
              self->composition_.clear();
              Guarded([&] { self->ShowComposition(); });
            }
          },
          [](void* data, zwp_text_input_v3*, const char* text, int32_t, int32_t) {
            static_cast<WaylandBackend*>(data)->pendingPreedit_ = text ? text : "";
          },
          [](void* data, zwp_text_input_v3*, const char* text) {
            static_cast<WaylandBackend*>(data)->pendingCommit_ += text ? text : "";
          },
          [](void*, zwp_text_input_v3*, uint32_t, uint32_t) {},
          [](void* data, zwp_text_input_v3*, uint32_t) {
            Guarded([&] { static_cast<WaylandBackend*>(data)->TextInputDone(); });
          }};
      zwp_text_input_v3_add_listener(textInput_, &kText, this);
    }
    if (dataManager_ && !dataDevice_) {
      dataDevice_ = wl_data_device_manager_get_data_device(dataManager_, seat_);
      static const wl_data_device_listener kDevice = {
          [](void* data, wl_data_device*, wl_data_offer* offer) {
            static const wl_data_offer_listener kOffer = {
                [](void* data, wl_data_offer* o, const char* mime) {
                  auto* self = static_cast<WaylandBackend*>(data);
                  auto& best = self->offerTypes_[o];
                  BetterType(&best, mime);
                },
                [](void*, wl_data_offer*, uint32_t) {}, [](void*, wl_data_offer*, uint32_t) {}};
            wl_data_offer_add_listener(offer, &kOffer, data);
          },
          [](void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {},
          [](void*, wl_data_device*) {},
          [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
          [](void*, wl_data_device*) {},
          [](void* data, wl_data_device*, wl_data_offer* offer) {
            auto* self = static_cast<WaylandBackend*>(data);
            self->DropOffer(&self->offer_);
            self->offer_.offer = offer;
            if (offer) {
              self->offer_.mime = self->offerTypes_[offer];
              self->offerTypes_.erase(offer);
            }
          }};
      wl_data_device_add_listener(dataDevice_, &kDevice, this);
    }
    if (primaryManager_ && !primaryDevice_) {
      primaryDevice_ = zwp_primary_selection_device_manager_v1_get_device(primaryManager_, seat_);
      static const zwp_primary_selection_device_v1_listener kDevice = {
          [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
            static const zwp_primary_selection_offer_v1_listener kOffer = {
                [](void* data, zwp_primary_selection_offer_v1*, const char* mime) {
                  BetterType(&static_cast<WaylandBackend*>(data)->primaryNext_, mime);
                }};
            static_cast<WaylandBackend*>(data)->primaryNext_.clear();
            zwp_primary_selection_offer_v1_add_listener(offer, &kOffer, data);
          },
          [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
            auto* self = static_cast<WaylandBackend*>(data);
            if (self->primaryOffer_) zwp_primary_selection_offer_v1_destroy(self->primaryOffer_);
            self->primaryOffer_ = offer;
            self->primaryMime_ = offer ? self->primaryNext_ : std::string();
          }};
      zwp_primary_selection_device_v1_add_listener(primaryDevice_, &kDevice, this);
    }
  }

  static void BetterType(std::string* best, const char* mime) {
    auto rank = [](const std::string& m) {
      for (int i = 0; i < 3; ++i)
        if (m == kTextTypes[i]) return 3 - i;
      return 0;
    };
    if (rank(mime) > rank(*best)) *best = mime;
  }

  void DropOffer(Offer* o) {
    if (o->offer) wl_data_offer_destroy(o->offer);
    *o = Offer{};
  }

  static void SeatCapabilities(void* data, wl_seat* seat, uint32_t caps) {
    auto* self = static_cast<WaylandBackend*>(data);
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !self->pointer_) {
      self->pointer_ = wl_seat_get_pointer(seat);
      static const wl_pointer_listener kPointer = {&PointerEnter, &PointerLeave, &PointerMotion, &PointerButton,
                                                   &PointerAxis,  &PointerFrame, &PointerAxisSource,
                                                   &PointerAxisStop, &PointerAxisDiscrete,
                                                   [](void*, wl_pointer*, uint32_t, int32_t) {}};
      wl_pointer_add_listener(self->pointer_, &kPointer, self);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && self->pointer_) {
      wl_pointer_release(self->pointer_);
      self->pointer_ = nullptr;
    }
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !self->keyboard_) {
      self->keyboard_ = wl_seat_get_keyboard(seat);
      static const wl_keyboard_listener kKeyboard = {&KeyboardKeymap, &KeyboardEnter,     &KeyboardLeave,
                                                     &KeyboardKey,    &KeyboardModifiers, &KeyboardRepeat};
      wl_keyboard_add_listener(self->keyboard_, &kKeyboard, self);
    } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && self->keyboard_) {
      wl_keyboard_release(self->keyboard_);
      self->keyboard_ = nullptr;
    }
  }

  // ---- showing windows

  // A window is a popup when it is a caption-less pop-up window owned by one
  // of ours that shows (menus, tips, an edit box's context menu).
  // A popup is a menu, and grabs the pointer and keyboard (a click elsewhere
  // dismisses it), when it stays on top; a tip does not.
  bool WantsGrab(const Win& w) const { return (w.exStyle & WS_EX_TOPMOST) && seat_ && lastSerial_; }

  HWND PopupParent(const Win& w) {
    if (!(w.style & WS_POPUP) || (w.style & WS_CAPTION) == WS_CAPTION) return nullptr;
    if (WantsGrab(w)) {
      // A grabbing popup opened over another goes on top of the newest one.
      Win* top = nullptr;
      for (auto& [h, other] : windows_)
        if (other->shown && other->grabbing && (!top || other->mapOrder > top->mapOrder)) top = other.get();
      if (top) return top->hwnd;
    }
    HWND owner = GetWindow(w.hwnd, GW_OWNER);
    Win* o = Find(owner);
    if (!o || !o->shown) o = Find(active_);
    if (!o || !o->shown || o == &w) o = Find(keyboardWin_);
    if (!o || !o->shown || o == &w) {
      for (auto& [h, other] : windows_)
        if (other->shown && other->toplevel) return h;
      return nullptr;
    }
    return o->hwnd;
  }

  void Map(Win& w) {
    w.shown = true;
    w.configured = false;
    w.xdg = xdg_wm_base_get_xdg_surface(wmBase_, w.surface);
    static const xdg_surface_listener kXdg = {[](void* data, xdg_surface* s, uint32_t serial) {
      xdg_surface_ack_configure(s, serial);
      auto* win = static_cast<Win*>(data);
      if (win->configured) return;
      win->configured = true;
      Guarded([&] {
        auto* self = static_cast<WaylandBackend*>(win->backend);
        if (const Surface* surf = WindowSurface(win->hwnd)) self->Invalidate(*win, RECT{0, 0, surf->width, surf->height});
        self->Draw(*win);
      });
    }};
    xdg_surface_add_listener(w.xdg, &kXdg, &w);
    HWND parent = PopupParent(w);
    if (parent) {
      Win& p = *Find(parent);
      w.parent = parent;
      xdg_positioner* pos = xdg_wm_base_create_positioner(wmBase_);
      int width = std::max<int>(1, w.rect.right - w.rect.left), height = std::max<int>(1, w.rect.bottom - w.rect.top);
      xdg_positioner_set_size(pos, width, height);
      xdg_positioner_set_anchor_rect(pos, w.rect.left - p.rect.left, w.rect.top - p.rect.top, 1, 1);
      xdg_positioner_set_anchor(pos, XDG_POSITIONER_ANCHOR_TOP_LEFT);
      xdg_positioner_set_gravity(pos, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
      xdg_positioner_set_constraint_adjustment(
          pos, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
                   XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
      w.popup = xdg_surface_get_popup(w.xdg, p.xdg, pos);
      xdg_positioner_destroy(pos);
      w.mapOrder = ++mapCount_;
      w.grabbing = WantsGrab(w) && (p.toplevel || p.grabbing);
      if (w.grabbing) xdg_popup_grab(w.popup, seat_, lastSerial_);
      static const xdg_popup_listener kPopup = {
          [](void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t) {},
          [](void* data, xdg_popup*) {
            // The compositor took a menu away for a click elsewhere: the
            // layer hears of that click, outside all of its windows.
            auto* win = static_cast<Win*>(data);
            auto* self = static_cast<WaylandBackend*>(win->backend);
            if (!win->grabbing || self->dismissed_) return;
            self->dismissed_ = true;
            Guarded([&] {
              InjectButton(MouseButton::Left, true, kNowhere);
              InjectButton(MouseButton::Left, false, kNowhere);
            });
            self->delivered_ = true;
          },
          [](void*, xdg_popup*, uint32_t) {}};
      xdg_popup_add_listener(w.popup, &kPopup, &w);
    } else {
      w.toplevel = xdg_surface_get_toplevel(w.xdg);
      static const xdg_toplevel_listener kTop = {
          // Sizes suggested by the compositor are not taken: the layer
          // sizes its windows. Its activated state is the desktop's focus
          // for screen readers (a keyboard's leave is not: the keyboard may
          // simply be gone, unplugged or virtual); the keyboard's enter says
          // which of our windows is active.
          [](void* data, xdg_toplevel*, int32_t, int32_t, wl_array* states) {
            auto* win = static_cast<Win*>(data);
            bool activated = false;
            for (std::size_t i = 0; i + sizeof(uint32_t) <= states->size; i += sizeof(uint32_t)) {
              uint32_t state = 0;
              std::memcpy(&state, static_cast<const char*>(states->data) + i, sizeof state);
              if (state == XDG_TOPLEVEL_STATE_ACTIVATED) activated = true;
            }
            if (activated == win->activated) return;
            win->activated = activated;
            Guarded([&] {
              a11y::SetDesktopFocus(win->hwnd, activated);
              a11y::Notify(win->hwnd, a11y::Event::StateChanged);
            });
            static_cast<WaylandBackend*>(win->backend)->delivered_ = true;
          },
          [](void* data, xdg_toplevel*) {
            auto* win = static_cast<Win*>(data);
            Guarded([&] { NotifyCloseRequest(win->hwnd); });
            static_cast<WaylandBackend*>(win->backend)->delivered_ = true;
          },
          [](void*, xdg_toplevel*, int32_t, int32_t) {}, [](void*, xdg_toplevel*, wl_array*) {}};
      xdg_toplevel_add_listener(w.toplevel, &kTop, &w);
      xdg_toplevel_set_title(w.toplevel, w.title.c_str());
      xdg_toplevel_set_app_id(w.toplevel, appId_.c_str());
      HWND owner = GetWindow(w.hwnd, GW_OWNER);
      if (Win* o = Find(owner); o && o->toplevel) {
        w.parent = owner;
        xdg_toplevel_set_parent(w.toplevel, o->toplevel);
      }
      SizeLimits(w);
      if (decorations_) {
        w.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations_, w.toplevel);
        zxdg_toplevel_decoration_v1_set_mode(w.decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
      }
    }
    wl_surface_commit(w.surface);
  }

  void Unmap(Win& w) {
    if (!w.shown) return;
    for (auto& [h, other] : windows_)
      if (other->parent == w.hwnd && other->popup) Unmap(*other);
    w.shown = false;
    w.configured = false;
    w.grabbing = false;
    w.activated = false;
    if (w.frame) wl_callback_destroy(w.frame);
    w.frame = nullptr;
    if (w.decoration) zxdg_toplevel_decoration_v1_destroy(w.decoration);
    if (w.popup) xdg_popup_destroy(w.popup);
    if (w.toplevel) xdg_toplevel_destroy(w.toplevel);
    if (w.xdg) xdg_surface_destroy(w.xdg);
    w.decoration = nullptr;
    w.popup = nullptr;
    w.toplevel = nullptr;
    w.xdg = nullptr;
    w.parent = nullptr;
    wl_surface_attach(w.surface, nullptr, 0, 0);
    wl_surface_commit(w.surface);
    for (Buffer& b : w.buffers) b.stale = RECT{0, 0, b.width, b.height};
  }

  // A window without a sizing border keeps its size.
  void SizeLimits(Win& w) {
    if (!w.toplevel || (w.style & WS_THICKFRAME)) return;
    int width = std::max<int>(1, w.rect.right - w.rect.left), height = std::max<int>(1, w.rect.bottom - w.rect.top);
    xdg_toplevel_set_min_size(w.toplevel, width, height);
    xdg_toplevel_set_max_size(w.toplevel, width, height);
  }

  // ---- drawing

  void Invalidate(Win& w, const RECT& r) {
    if (IsRectEmpty(&r)) return;
    Unite(w.damage, r);
    for (Buffer& b : w.buffers) Unite(b.stale, r);
  }

  void DropBuffer(Buffer& b) {
    if (b.buffer) wl_buffer_destroy(b.buffer);
    if (b.pixels) munmap(b.pixels, b.bytes);
    b = Buffer{};
  }

  bool MakeBuffer(Buffer& b, int width, int height, void* owner) {
    DropBuffer(b);
    std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    int fd = memfd_create("ondra-window", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
      close(fd);
      return false;
    }
    void* px = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (px == MAP_FAILED) {
      close(fd);
      return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    b.pixels = static_cast<std::uint32_t*>(px);
    b.bytes = bytes;
    b.width = width;
    b.height = height;
    b.stale = RECT{0, 0, width, height};
    static const wl_buffer_listener kBuffer = {[](void* data, wl_buffer* buffer) {
      auto* win = static_cast<Win*>(data);
      for (Buffer& x : win->buffers)
        if (x.buffer == buffer) x.busy = false;
      Guarded([&] { static_cast<WaylandBackend*>(win->backend)->Draw(*win); });
    }};
    if (owner) wl_buffer_add_listener(b.buffer, &kBuffer, owner);
    return true;
  }

  // Commits what changed, when the compositor is ready for it.
  void Draw(Win& w) {
    if (!w.shown || !w.configured || w.frame || IsRectEmpty(&w.damage)) return;
    const Surface* s = WindowSurface(w.hwnd);
    if (!s || s->width <= 0 || s->height <= 0) return;
    Buffer* b = nullptr;
    for (Buffer& x : w.buffers)
      if (!x.busy) {
        b = &x;
        break;
      }
    if (!b) return;  // both are on screen: the next release draws
    bool fresh = b->width != s->width || b->height != s->height;
    if (fresh && !MakeBuffer(*b, s->width, s->height, &w)) return;
    if (fresh) w.damage = RECT{0, 0, s->width, s->height};
    RECT copy = Clip(b->stale, s->width, s->height);
    CopyPixels(w, *b, *s, copy);
    b->stale = RECT{};
    if (w.hwnd == imeWindow_ && !composition_.empty()) DrawOverlay(w, *b, s->scale);
    ShowAtScale(w, *s);
    wl_surface_attach(w.surface, b->buffer, 0, 0);
    wl_surface_damage_buffer(w.surface, w.damage.left, w.damage.top, w.damage.right - w.damage.left,
                             w.damage.bottom - w.damage.top);
    w.damage = RECT{};
    b->busy = true;
    w.frame = wl_surface_frame(w.surface);
    static const wl_callback_listener kFrame = {[](void* data, wl_callback* cb, uint32_t) {
      auto* win = static_cast<Win*>(data);
      wl_callback_destroy(cb);
      win->frame = nullptr;
      Guarded([&] { static_cast<WaylandBackend*>(win->backend)->Draw(*win); });
    }};
    wl_callback_add_listener(w.frame, &kFrame, &w);
    wl_surface_commit(w.surface);
  }

  // ---- device scale: the one place where the compositor's scale meets the
  // window's. A whole scale goes through the buffer scale; a fractional one
  // through a viewport showing the device-sized buffer at the window's size.

  DeviceScale Chosen(double compositor) const {
    DesktopScaleSources sources = ScaleSourcesFromEnvironment();
    sources.compositorScale = compositor;
    return ChooseDesktopScale(sources).scale;
  }

  void ApplyScale(Win& w, double compositor) {
    DeviceScale want = Chosen(compositor);
    if (want.Value() == WindowScale(w.hwnd)) return;
    Guarded([&] { SetWindowScale(w.hwnd, want.Value()); });
  }

  // Without fractional scales: the largest scale of the outputs the window is on.
  void ScaleFromOutputs(Win& w) {
    if (w.fraction) return;
    int scale = 0;
    for (wl_output* out : w.outputs)
      for (auto& [name, o] : outputs_)
        if (o.output == out) scale = std::max(scale, o.scale);
    if (scale > 0) ApplyScale(w, scale);
  }

  void ShowAtScale(Win& w, const Surface& s) {
    if (w.viewport) {
      SIZE logical{std::max<LONG>(1, w.rect.right - w.rect.left), std::max<LONG>(1, w.rect.bottom - w.rect.top)};
      if (logical.cx != w.viewportSize.cx || logical.cy != w.viewportSize.cy) {
        wp_viewport_set_destination(w.viewport, logical.cx, logical.cy);
        w.viewportSize = logical;
      }
      return;
    }
    // A whole scale; a fractional one (from ONDRA_SCALE) without a viewport
    // shows at the next whole scale below.
    int whole = std::max(1, s.scale.Eighths() / 8);
    if (s.width % whole || s.height % whole) whole = 1;
    if (whole != w.bufferScale) {
      wl_surface_set_buffer_scale(w.surface, whole);
      w.bufferScale = whole;
    }
  }

  void CopyPixels(const Win& w, Buffer& b, const Surface& s, const RECT& r) {
    if (IsRectEmpty(&r)) return;
    for (int y = r.top; y < r.bottom; ++y) {
      const std::uint32_t* in = s.Row(y);
      std::uint32_t* out = b.pixels + static_cast<std::size_t>(y) * b.width;
      for (int x = r.left; x < r.right; ++x) out[x] = in[x] | 0xFF000000u;
      if (w.shape.empty()) continue;
      // Outside the window's shape the window is see-through.
      const int ly = s.scale.ToLogical(y);
      for (int x = r.left; x < r.right; ++x) {
        const int lx = s.scale.ToLogical(x);
        bool inside = false;
        for (const RECT& part : w.shape)
          if (lx >= part.left && lx < part.right && ly >= part.top && ly < part.bottom) {
            inside = true;
            break;
          }
        if (!inside) out[x] = 0;
      }
    }
  }

  // The text being composed, at the caret, over the window's drawing.
  void DrawOverlay(Win& w, Buffer& b, DeviceScale scale) {
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(b.pixels, b.width, b.height, 32, b.width * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!view) return;
    RECT field = sdl::DrawComposition(view, composition_, POINT{caret_.left - w.rect.left, caret_.top - w.rect.top},
                                      scale);
    SDL_FreeSurface(view);
    field = Clip(field, b.width, b.height);
    overlay_ = field;
    Unite(w.damage, field);
    // The other buffer shows the window's own pixels there again next time.
    for (Buffer& other : w.buffers)
      if (&other != &b) Unite(other.stale, field);
    b.stale = field;
  }

  // The composition changed: the field at the caret is drawn anew (or cleared).
  void ShowComposition() {
    Win* w = Find(imeWindow_);
    if (!w || !w->shown) return;
    Invalidate(*w, overlay_);
    overlay_ = RECT{};
    DeviceScale scale(WindowScale(w->hwnd));
    POINT caret = scale.ToDevice(POINT{caret_.left - w->rect.left, caret_.top - w->rect.top});
    Invalidate(*w, RECT{caret.x, caret.y, caret.x + 1, caret.y + 1});
    if (const Surface* s = WindowSurface(w->hwnd)) w->damage = Clip(w->damage, s->width, s->height);
    Draw(*w);
  }

  // ---- pointer

  // The one place where surface coordinates meet the core's: the device
  // pixel under the pointer, mapped back to its logical pixel.
  static POINT CorePoint(const Win& w, wl_fixed_t x, wl_fixed_t y) {
    DeviceScale scale(WindowScale(w.hwnd));
    POINT device{static_cast<LONG>(std::floor(wl_fixed_to_double(x) * scale.Value())),
                 static_cast<LONG>(std::floor(wl_fixed_to_double(y) * scale.Value()))};
    POINT p = scale.ToLogical(device);
    return POINT{w.rect.left + p.x, w.rect.top + p.y};
  }

  static void PointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* s, wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<WaylandBackend*>(data);
    Win* w = WinOf(s);
    self->enterSerial_ = serial;
    self->pointerWin_ = w ? w->hwnd : nullptr;
    self->ShowCursor();
    if (!w) return;
    self->pointerAt_ = CorePoint(*w, x, y);
    Guarded([&] { InjectPointerMove(self->pointerAt_); });
    if (self->moveGrab_) {
      // Back from the compositor's move, whose grab took the left button's
      // release: the layer still holds the button down.
      self->moveGrab_ = false;
      Guarded([&] { InjectButton(MouseButton::Left, false, self->pointerAt_); });
    }
    self->delivered_ = true;
  }

  static void PointerLeave(void* data, wl_pointer*, uint32_t, wl_surface* s) {
    auto* self = static_cast<WaylandBackend*>(data);
    Win* w = WinOf(s);
    if (!w || w->hwnd != self->pointerWin_) return;
    self->pointerWin_ = nullptr;
    // The pointer may come back to a window the compositor moved meanwhile,
    // at the same point of ours: that is no double click.
    Guarded([] { InjectPointerLeft(); });
    self->delivered_ = true;
  }

  static void PointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<WaylandBackend*>(data);
    Win* w = self->Find(self->pointerWin_);
    if (!w) return;
    POINT p = CorePoint(*w, x, y);
    if (p.x == self->pointerAt_.x && p.y == self->pointerAt_.y) return;
    self->pointerAt_ = p;
    Guarded([&] { InjectPointerMove(p); });
    self->delivered_ = true;
  }

  static void PointerButton(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
    auto* self = static_cast<WaylandBackend*>(data);
    constexpr uint32_t kLeft = 0x110, kRight = 0x111, kMiddle = 0x112;  // BTN_LEFT...
    if (button != kLeft && button != kRight && button != kMiddle) return;
    bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    self->moveGrab_ = false;  // no grab took the button (the compositor refused the move)
    self->lastSerial_ = serial;
    if (down) self->buttonSerial_ = serial;
    Win* w = self->Find(self->pointerWin_);
    if (!w) return;
    MouseButton b = button == kRight ? MouseButton::Right : button == kMiddle ? MouseButton::Middle : MouseButton::Left;
    Guarded([&] {
      if (down) self->Restore(self->TopOf(*w));
      InjectButton(b, down, self->pointerAt_);
    });
    self->delivered_ = true;
  }

  static void PointerAxis(void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
    auto* self = static_cast<WaylandBackend*>(data);
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) self->axisValue_ += wl_fixed_to_double(value);
  }
  static void PointerAxisDiscrete(void* data, wl_pointer*, uint32_t axis, int32_t steps) {
    auto* self = static_cast<WaylandBackend*>(data);
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) {
      self->axisSteps_ += steps;
      self->axisDiscrete_ = true;
    }
  }
  static void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
  static void PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}

  // One frame of pointer events: the wheel turns by whole steps (a smooth
  // scroll's value gathers until it makes one, ten units a step).
  static void PointerFrame(void* data, wl_pointer*) {
    auto* self = static_cast<WaylandBackend*>(data);
    int steps = 0;
    if (self->axisDiscrete_) {
      steps = self->axisSteps_;
      self->axisValue_ = 0;
    } else {
      steps = static_cast<int>(self->axisValue_ / 10.0);
      self->axisValue_ -= steps * 10.0;
    }
    self->axisSteps_ = 0;
    self->axisDiscrete_ = false;
    if (!steps || !self->Find(self->pointerWin_)) return;
    // Wayland counts towards the user; the wheel's delta away from the user.
    Guarded([&] { InjectWheel(-steps * WHEEL_DELTA, self->pointerAt_); });
    self->delivered_ = true;
  }

  void ShowCursor() {
    if (!pointer_ || !enterSerial_) return;
    if (!cursor_) {
      wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
      return;
    }
    if (cursorId_ == 0) {
      // One of the layer's own cursors: its pixels.
      sdl::IconPixels px;
      if (cursor_ != customHandle_) {
        if (!sdl::ReadIcon(cursor_, &px) || px.width <= 0 ||
            !MakeBuffer(customCursor_, px.width, px.height, nullptr)) {
          cursorId_ = 32512;
          ShowCursor();
          return;
        }
        std::memcpy(customCursor_.pixels, px.argb.data(), px.argb.size() * 4);
        customHandle_ = cursor_;
        customHot_ = px.hotspot;
      }
      wl_surface_set_buffer_scale(cursorSurface_, 1);
      wl_surface_attach(cursorSurface_, customCursor_.buffer, 0, 0);
      wl_surface_damage_buffer(cursorSurface_, 0, 0, customCursor_.width, customCursor_.height);
      wl_surface_commit(cursorSurface_);
      wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_, customHot_.x, customHot_.y);
      return;
    }
    // The theme's cursors at the pointer window's scale (the next whole one).
    const int scale = pointerWin_ ? static_cast<int>(std::ceil(WindowScale(pointerWin_))) : 1;
    if (!cursorTheme_ || scale != cursorScale_) {
      if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
      const char* size = std::getenv("XCURSOR_SIZE");
      int px = size && std::atoi(size) > 0 ? std::atoi(size) : 24;
      cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), px * scale, shm_);
      cursorScale_ = scale;
      if (!cursorTheme_) return;
    }
    wl_cursor* c = wl_cursor_theme_get_cursor(cursorTheme_, CursorName(cursorId_));
    if (!c) c = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
    if (!c || c->image_count == 0) return;
    wl_cursor_image* image = c->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer) return;
    const int bufferScale = image->width % cursorScale_ || image->height % cursorScale_ ? 1 : cursorScale_;
    wl_surface_set_buffer_scale(cursorSurface_, bufferScale);
    wl_surface_attach(cursorSurface_, buffer, 0, 0);
    wl_surface_damage_buffer(cursorSurface_, 0, 0, static_cast<int32_t>(image->width), static_cast<int32_t>(image->height));
    wl_surface_commit(cursorSurface_);
    wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_, static_cast<int32_t>(image->hotspot_x) / bufferScale,
                          static_cast<int32_t>(image->hotspot_y) / bufferScale);
  }

  // ---- keyboard

  static void KeyboardKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto* self = static_cast<WaylandBackend*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !self->xkb_) {
      close(fd);
      return;
    }
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (map == MAP_FAILED) return;
    xkb_keymap* keymap = xkb_keymap_new_from_string(self->xkb_, static_cast<const char*>(map),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(map, size);
    if (!keymap) return;
    if (self->keyState_) xkb_state_unref(self->keyState_);
    if (self->keymap_) xkb_keymap_unref(self->keymap_);
    self->keymap_ = keymap;
    self->keyState_ = xkb_state_new(keymap);
  }

  static void KeyboardEnter(void* data, wl_keyboard*, uint32_t serial, wl_surface* s, wl_array*) {
    auto* self = static_cast<WaylandBackend*>(data);
    self->lastSerial_ = serial;
    Win* w = WinOf(s);
    self->keyboardWin_ = w ? w->hwnd : nullptr;
    if (!w) return;
    Guarded([&] {
      // A popup's keys belong to the toplevel it opened from.
      HWND target = self->TopOf(*w).hwnd;
      self->Restore(self->TopOf(*w));
      if (!IsWindowEnabled(target)) {
        // A disabled window (under a message box) hands the focus on.
        if (Win* a = self->Find(self->active_); a && a->hwnd != target) self->WindowActivated(a->hwnd);
      } else if (GetActiveWindow() != target) {
        SetActiveWindow(target);
      }
    });
    self->delivered_ = true;
  }

  static void KeyboardLeave(void* data, wl_keyboard*, uint32_t serial, wl_surface* s) {
    auto* self = static_cast<WaylandBackend*>(data);
    self->StopRepeat();
    // Keys held when the focus goes are let go.
    for (UINT vk : self->held_) Guarded([&] { InjectKey(vk, false); });
    if (!self->held_.empty()) self->delivered_ = true;
    self->held_.clear();
    if (Win* w = WinOf(s); w && w->hwnd == self->keyboardWin_) self->keyboardWin_ = nullptr;
  }

  static void KeyboardKey(void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
    auto* self = static_cast<WaylandBackend*>(data);
    self->lastSerial_ = serial;
    if (!self->keyState_) return;
    bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    Guarded([&] { self->Key(key, down, false); });
    if (down && xkb_keymap_key_repeats(self->keymap_, key + 8) && self->repeatRate_ > 0) {
      self->repeatKey_ = key;
      itimerspec t{};
      t.it_value.tv_sec = self->repeatDelay_ / 1000;
      t.it_value.tv_nsec = (self->repeatDelay_ % 1000) * 1000000L;
      long interval = 1000000000L / self->repeatRate_;
      t.it_interval.tv_sec = interval / 1000000000L;
      t.it_interval.tv_nsec = interval % 1000000000L;
      timerfd_settime(self->repeatFd_, 0, &t, nullptr);
    } else if (!down && key == self->repeatKey_) {
      self->StopRepeat();
    }
  }

  static void KeyboardModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                                uint32_t locked, uint32_t group) {
    auto* self = static_cast<WaylandBackend*>(data);
    // Modifiers may come before any keymap.
    if (self->keyState_) xkb_state_update_mask(self->keyState_, depressed, latched, locked, 0, 0, group);
  }

  static void KeyboardRepeat(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    auto* self = static_cast<WaylandBackend*>(data);
    self->repeatRate_ = std::max(0, rate);
    self->repeatDelay_ = std::max(1, delay);
  }

  void StopRepeat() {
    repeatKey_ = 0;
    itimerspec off{};
    timerfd_settime(repeatFd_, 0, &off, nullptr);
  }

  void Repeat() {
    std::uint64_t count = 0;
    if (read(repeatFd_, &count, sizeof count) != sizeof count || !repeatKey_ || !keyState_) return;
    Guarded([&] { Key(repeatKey_, true, true); });
  }

  // Screen readers take every key before the window sees it, named as the
  // desktop names it: the keysym, the X key code (evdev + 8) and the modifier
  // mask, whose bits in the compositor's keymap are X's (Shift 1, Lock 2,
  // Control 4, Mod1 8, ...). True when the reader kept the key.
  bool ScreenReaderKeeps(uint32_t code, xkb_keysym_t sym, bool down) {
    a11y::KeyStroke k;
    k.down = down;
    k.keysym = sym;
    k.keycode = code + 8;
    k.modifiers = xkb_state_serialize_mods(keyState_, XKB_STATE_MODS_EFFECTIVE);
    k.time = Now();
    char buf[64] = {};
    xkb_state_key_get_utf8(keyState_, code + 8, buf, sizeof buf);
    if (static_cast<unsigned char>(buf[0]) < 0x20 || buf[0] == 0x7F) xkb_keysym_get_name(sym, buf, sizeof buf);
    k.text = buf;
    return a11y::KeyToScreenReader(k);
  }

  // A key went down or up (evdev code): its virtual key, and its text when it
  // types some (through the compose table when it has one).
  void Key(uint32_t code, bool down, bool repeat) {
    xkb_keysym_t sym = xkb_state_key_get_one_sym(keyState_, code + 8);
    if (ScreenReaderKeeps(code, sym, down)) return;
    UINT vk = VirtualKeyOf(sym, code);
    if (vk && !repeat) {
      if (down) held_.push_back(vk);
      else held_.erase(std::remove(held_.begin(), held_.end(), vk), held_.end());
    }
    std::string text;
    if (down && !xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) &&
        !xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE)) {
      bool composed = false;
      if (composeState_ && !repeat && xkb_compose_state_feed(composeState_, sym) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(composeState_)) {
          case XKB_COMPOSE_COMPOSING: return;  // the sequence goes on
          case XKB_COMPOSE_CANCELLED: xkb_compose_state_reset(composeState_); return;
          case XKB_COMPOSE_COMPOSED: {
            char buf[64];
            xkb_compose_state_get_utf8(composeState_, buf, sizeof buf);
            xkb_compose_state_reset(composeState_);
            text = buf;
            composed = true;
            break;
          }
          default: break;
        }
      }
      if (!composed) {
        char buf[64];
        xkb_state_key_get_utf8(keyState_, code + 8, buf, sizeof buf);
        text = buf;
      }
    }
    bool typed = IsTypedText(text.c_str());
    // A key without a virtual key (a symbol no layout key has) still types.
    if (vk) InjectKey(vk, down, typed ? KeyText::Separate : KeyText::Translate);
    if (typed) InjectText(text.c_str());
    if (vk || typed) delivered_ = true;
  }

  // ---- text input (input methods)

  void SendTextInputState() {
    if (!textInput_ || !textWin_) return;
    bool on = wantText_ && IsOurs(textWin_);
    if (on) {
      if (!textEnabled_) zwp_text_input_v3_enable(textInput_);
      zwp_text_input_v3_set_content_type(textInput_, ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE,
                                         ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL);
      if (Win* w = Find(textWin_))
        zwp_text_input_v3_set_cursor_rectangle(textInput_, caret_.left - w->rect.left, caret_.top - w->rect.top,
                                               std::max<int>(1, caret_.right - caret_.left),
                                               std::max<int>(1, caret_.bottom - caret_.top));
    } else if (textEnabled_) {
      zwp_text_input_v3_disable(textInput_);
    } else {
      return;
    }
    textEnabled_ = on;
    zwp_text_input_v3_commit(textInput_);
  }

  bool IsOurs(HWND hwnd) { return Find(hwnd) != nullptr; }

  void TextInputDone() {
    if (!pendingCommit_.empty()) {
      committed_ += pendingCommit_;
      pendingCommit_.clear();
    }
    if (pendingPreedit_ != composition_) {
      composition_ = pendingPreedit_;
      if (!imeWindow_) imeWindow_ = textWin_;
      ShowComposition();
    }
    pendingPreedit_.clear();
    FlushText();
  }

  void FlushText() {
    if (committed_.empty()) return;
    std::string text;
    text.swap(committed_);
    InjectText(text.c_str());
    delivered_ = true;
  }

  // ---- clipboard transfers

  // Reads what a peer writes into the pipe (fds[1] is closed here), for at
  // most two seconds: a peer that never answers leaves the clipboard empty.
  std::string ReadTransfer(int fds[2]) {
    wl_display_flush(display_);
    close(fds[1]);
    std::string out;
    char buf[4096];
    DWORD until = GetTickCount() + 2000;
    for (;;) {
      DWORD now = GetTickCount();
      if (static_cast<LONG>(until - now) <= 0) break;
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(until - now)) <= 0) break;
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
      if (out.size() > (64u << 20)) break;
    }
    close(fds[0]);
    return out;
  }

  static void WriteTransfer(int fd, const std::string& text) {
    std::size_t done = 0;
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    while (done < text.size()) {
      ssize_t n = write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(fd);
  }

  static void TokenDone(void* data, xdg_activation_token_v1* token, const char* text) {
    auto hwnd = static_cast<HWND>(data);
    if (g_backend) {
      if (Win* w = g_backend->Find(hwnd); w && w->surface && g_backend->activation_)
        xdg_activation_v1_activate(g_backend->activation_, text, w->surface);
    }
    xdg_activation_token_v1_destroy(token);
  }

  wl_display* display_;
  std::string appId_;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* wmBase_ = nullptr;
  wl_seat* seat_ = nullptr;
  uint32_t seatName_ = 0;
  std::map<uint32_t, Output> outputs_;
  zxdg_decoration_manager_v1* decorations_ = nullptr;
  xdg_activation_v1* activation_ = nullptr;
  zwp_text_input_manager_v3* textInputs_ = nullptr;
  wl_data_device_manager* dataManager_ = nullptr;
  zwp_primary_selection_device_manager_v1* primaryManager_ = nullptr;
  wp_fractional_scale_manager_v1* fractional_ = nullptr;
  wp_viewporter* viewporter_ = nullptr;

  int wakeFd_ = -1;
  int repeatFd_ = -1;
  bool delivered_ = false;  // input handed on since the last wait began
  bool dismissed_ = false;  // a click elsewhere ended a menu in this dispatch
  unsigned mapCount_ = 0;

  std::map<HWND, std::unique_ptr<Win>> windows_;
  HWND active_ = nullptr;
  double preferredScale_ = 0;  // the compositor's last fractional scale, 0 before any

  // pointer
  wl_pointer* pointer_ = nullptr;
  HWND pointerWin_ = nullptr;
  POINT pointerAt_{};
  uint32_t enterSerial_ = 0;
  uint32_t buttonSerial_ = 0;
  bool moveGrab_ = false;  // a move handed to the compositor, until the pointer comes back
  uint32_t lastSerial_ = 0;
  double axisValue_ = 0;
  int axisSteps_ = 0;
  bool axisDiscrete_ = false;
  wl_surface* cursorSurface_ = nullptr;
  wl_cursor_theme* cursorTheme_ = nullptr;
  int cursorScale_ = 1;
  HCURSOR cursor_ = nullptr;
  int cursorId_ = 32512;
  Buffer customCursor_;
  HCURSOR customHandle_ = nullptr;
  POINT customHot_{};

  // keyboard
  wl_keyboard* keyboard_ = nullptr;
  HWND keyboardWin_ = nullptr;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* keyState_ = nullptr;
  xkb_compose_table* compose_ = nullptr;
  xkb_compose_state* composeState_ = nullptr;
  int repeatRate_ = 25, repeatDelay_ = 600;
  uint32_t repeatKey_ = 0;
  std::vector<UINT> held_;

  // text input
  zwp_text_input_v3* textInput_ = nullptr;
  HWND textWin_ = nullptr;  // the window the input method is at
  bool wantText_ = false;
  bool textEnabled_ = false;
  std::string pendingPreedit_, pendingCommit_, committed_;
  std::string composition_;
  HWND imeWindow_ = nullptr;
  RECT caret_{};
  RECT overlay_{};

  // clipboard
  wl_data_device* dataDevice_ = nullptr;
  std::map<wl_data_offer*, std::string> offerTypes_;
  Offer offer_;
  wl_data_source* source_ = nullptr;
  std::string ownClipboard_;
  zwp_primary_selection_device_v1* primaryDevice_ = nullptr;
  zwp_primary_selection_offer_v1* primaryOffer_ = nullptr;
  std::string primaryMime_, primaryNext_;
  zwp_primary_selection_source_v1* primarySource_ = nullptr;
  std::string ownPrimary_;
};

}  // namespace
}  // namespace platform::wayland

namespace platform {

bool UseWaylandBackend(const char* appId, std::string* error) {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name) {
    if (error) *error = "cannot open a Wayland display: WAYLAND_DISPLAY is not set";
    return false;
  }
  wl_log_set_handler_client(&wayland::KeepLog);
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    if (error) *error = std::string("cannot open the Wayland display '") + name + "': " + std::strerror(errno);
    return false;
  }
  auto backend = std::make_unique<wayland::WaylandBackend>(display, appId ? appId : "");
  std::string why;
  if (!backend->Start(&why)) {
    if (error) *error = "cannot use the Wayland display '" + std::string(name) + "': " + why;
    return false;  // the backend's destructor releases what it bound
  }
  // A peer that closes its end of a clipboard transfer early is no reason to end.
  signal(SIGPIPE, SIG_IGN);
  wayland::g_backend = backend.get();
  SetClock(nullptr);
  SetBackend(std::move(backend));
  a11y::SetScreenScale(1);
  InstallClassicFrames();
  a11y::StartBridge();
  EnableSoundOutput();
  return true;
}

}  // namespace platform
