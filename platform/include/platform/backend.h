// The boundary between the windowing core and what shows its windows.
//
// The core keeps every window, message and timer itself; a backend only shows
// top-level windows, keeps time, waits, and turns the outside world's input
// into calls of the input functions below. Three backends exist: headless (in
// memory, virtual clock), wayland (a native Wayland client) and sdl (X11).
// One is chosen at start with SetBackend, UseHeadlessBackend or
// UseDisplayBackend; with none chosen the first use installs a headless one.
//
// Device scale. Every coordinate that crosses this boundary is logical (screen
// rectangles, points, the caret), except what Present hands over: each
// top-level window has a scale (1 to 4 in eighths, platform/device_scale.h),
// and its surface holds device pixels, DeviceScale::ToDevice of the window's
// logical size. A new window takes DefaultScale(); the backend changes a
// window's scale at any time with SetWindowScale (a window moved to another
// output, a compositor's preferred scale), after which the surface is made
// again at the new device size and the whole window repainted and presented.
// Input stays logical: a backend maps a device position in a window back with
// DeviceScale::ToLogical and adds the window's logical top-left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform {

struct Surface;

enum class ShowState { Hidden, Normal, Minimized, Maximized };

class Backend {
 public:
  virtual ~Backend() = default;

  // ---- time and waiting
  // Milliseconds on the backend's clock (what GetTickCount reads).
  virtual DWORD Now() = 0;
  // Called on the window thread when it has nothing to do. Returns when input
  // was delivered, Wake() was called, or the clock reached deadline (INFINITE:
  // no deadline). Input is delivered by calling the input functions below.
  virtual void Wait(DWORD deadline) = 0;
  // Delivers pending input without waiting.
  virtual void Poll() {}
  // Ends a Wait early; callable from any thread.
  virtual void Wake() = 0;

  // ---- top-level windows (screen rectangles, frame included)
  virtual void WindowCreated(HWND hwnd, const RECT& rect, DWORD style, DWORD exStyle) {}
  virtual void WindowShown(HWND hwnd, ShowState state) {}
  virtual void WindowMoved(HWND hwnd, const RECT& rect) {}
  virtual void WindowTitle(HWND hwnd, const std::string& gbk) {}
  virtual void WindowIcon(HWND hwnd, HICON big, HICON small) {}
  virtual void WindowActivated(HWND hwnd) {}  // null: none of ours is active
  virtual void WindowDestroyed(HWND hwnd) {}
  // Window shape in window coordinates; empty for a plain rectangle.
  virtual void WindowRegion(HWND hwnd, const std::vector<RECT>& shape) {}
  // A caption drag of the window has gone past the drag threshold with the
  // left button down (pressAt: where the button went down). True when the
  // backend hands the move to a window manager, which moves the window by the
  // pointer's way from pressAt; false leaves the layer to move the window.
  virtual bool StartWindowMove(HWND hwnd, POINT pressAt) { return false; }
  // The window's surface changed inside dirty. The surface is in device
  // pixels (surface.scale is the window's scale) and so is dirty, measured
  // from the window's top-left.
  virtual void Present(HWND hwnd, const Surface& surface, const RECT& dirty) {}
  // The scale of a window when it is made (before any SetWindowScale).
  virtual double DefaultScale() { return 1.0; }

  // ---- cursor, text input, clipboard, screen
  // standardId is the IDC_ number of a standard cursor, 0 for a cursor made
  // by the drawing layer; a null cursor hides it.
  virtual void SetCursorShape(HCURSOR cursor, int standardId) {}
  // Text input (input methods) on or off; caret in screen coordinates.
  virtual void SetTextInput(bool on, const RECT& caret) {}
  virtual std::string ClipboardText() = 0;  // GBK
  virtual void SetClipboardText(const std::string& gbk) = 0;
  // The X primary selection (what was last selected anywhere; a middle click
  // pastes it), GBK. Backends without one keep nothing.
  virtual std::string PrimarySelectionText() { return {}; }
  virtual void SetPrimarySelectionText(const std::string& gbk) {}
  virtual SIZE ScreenSize() = 0;
};

// What a backend's Wait gives poll() for a deadline: -1 (wait for good) for
// INFINITE, 0 once the deadline has passed, else the milliseconds left.
inline int PollTimeout(DWORD deadline, DWORD now) {
  if (deadline == INFINITE) return -1;
  return static_cast<LONG>(deadline - now) <= 0 ? 0 : static_cast<int>(deadline - now);
}

// Installs the backend (the core takes ownership). Call before creating windows.
void SetBackend(std::unique_ptr<Backend> backend);
// The installed backend; installs a headless one on first use when none was set.
Backend& CurrentBackend();

// ---- input, called by backends on the window thread

enum class MouseButton { Left, Right, Middle };
enum class KeyText {
  Translate,  // TranslateMessage makes WM_CHAR for this key
  Separate,   // the character arrives separately through TypeText
};

void InjectPointerMove(POINT screen);
void InjectButton(MouseButton button, bool down, POINT screen);
void InjectWheel(int delta, POINT screen);  // multiples of WHEEL_DELTA, positive away from the user
// The pointer went to another program's window or off the screen: the window
// that tracks the pointer hears WM_MOUSELEAVE, and the next press starts a new
// click sequence (the windows may have moved meanwhile, out of our sight).
void InjectPointerLeft();
void InjectKey(UINT vk, bool down, KeyText text = KeyText::Translate);
// Typed text as UTF-8: each character arrives as GBK WM_CHAR bytes (a
// double-byte character as two WM_CHARs, lead byte first) at the focus window.
void InjectText(const char* utf8);
// A top-level window was moved or closed from outside (window manager).
void NotifyWindowMoved(HWND hwnd, POINT topLeft);
void NotifyCloseRequest(HWND hwnd);
// Sets a top-level window's device scale (snapped to eighths, held to 1 .. 4);
// its surface is made again at the new device size and fully repainted. No
// effect when the scale is unchanged or hwnd is not a top-level window.
void SetWindowScale(HWND topLevel, double scale);
// A top-level window's device scale (1 for anything else).
double WindowScale(HWND topLevel);

}  // namespace platform
