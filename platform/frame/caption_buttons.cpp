// Pressing the caption buttons.
//
// Mouse input for the frame arrives as posted messages, so the tracker sits in
// the thread's get-message hook and rewrites what the loop is about to
// dispatch:
//
//   idle    --WM_NCLBUTTONDOWN on an enabled button--> held (capture taken,
//              button drawn pressed; the message becomes WM_NULL)
//   held    --pointer moves--> held, drawn pressed only while over the button
//   held    --button released over it--> idle; the message becomes
//              WM_SYSCOMMAND (SC_CLOSE, SC_MINIMIZE, SC_MAXIMIZE or SC_RESTORE)
//   held    --released elsewhere, capture lost, window gone--> idle, nothing
#include "frame_layout.h"
#include "platform/user.h"

namespace platform::frame {
namespace {

thread_local HHOOK tHook = nullptr;

void RedrawFrame(HWND hwnd) { RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); }

bool Enabled(const FrameLayout& l, CaptionButton b) {
  switch (b) {
    case CaptionButton::Close: return l.close.right > l.close.left;
    case CaptionButton::Maximize: return l.maximizeEnabled;
    case CaptionButton::Minimize: return l.minimizeEnabled;
    default: return false;
  }
}

WPARAM CommandOf(HWND hwnd, CaptionButton b) {
  switch (b) {
    case CaptionButton::Close: return SC_CLOSE;
    case CaptionButton::Minimize: return SC_MINIMIZE;
    default: return IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
  }
}

// The button under a screen point of the tracked window.
CaptionButton ButtonAtScreen(HWND hwnd, POINT screen) {
  RECT wr;
  if (!GetWindowRect(hwnd, &wr)) return CaptionButton::None;
  return ButtonAt(LayoutOf(hwnd), POINT{screen.x - wr.left, screen.y - wr.top});
}

POINT ScreenPointOf(const MSG& m) {
  POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  if (m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONDBLCLK) ClientToScreen(m.hwnd, &p);
  return p;
}

void Stop(PressedButton& p) {
  HWND h = p.hwnd;
  p = PressedButton{};
  if (GetCapture() == h) ReleaseCapture();
  if (IsWindow(h)) RedrawFrame(h);
}

void Track(MSG* m) {
  PressedButton& p = Pressed();
  if (!p.hwnd) {
    if (m->message != WM_NCLBUTTONDOWN) return;
    CaptionButton b = ButtonOfHit(static_cast<LRESULT>(m->wParam));
    if (b == CaptionButton::None || (GetWindowLongPtrA(m->hwnd, GWL_STYLE) & WS_CHILD)) return;
    if (!Enabled(LayoutOf(m->hwnd), b)) {
      m->message = WM_NULL;
      return;
    }
    p = PressedButton{m->hwnd, b, true};
    SetCapture(m->hwnd);
    RedrawFrame(m->hwnd);
    m->message = WM_NULL;
    return;
  }
  if (!IsWindow(p.hwnd) || GetCapture() != p.hwnd) {
    Stop(p);
    return;
  }
  if (m->hwnd != p.hwnd) return;
  switch (m->message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      bool over = ButtonAtScreen(p.hwnd, ScreenPointOf(*m)) == p.button;
      if (over != p.down) {
        p.down = over;
        RedrawFrame(p.hwnd);
      }
      m->message = WM_NULL;
      return;
    }
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: {
      POINT screen = ScreenPointOf(*m);
      bool act = ButtonAtScreen(p.hwnd, screen) == p.button;
      CaptionButton b = p.button;
      HWND h = p.hwnd;
      Stop(p);
      if (act) {
        m->message = WM_SYSCOMMAND;
        m->wParam = CommandOf(h, b);
        m->lParam = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
      } else {
        m->message = WM_NULL;
      }
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
      m->message = WM_NULL;
      return;
    default: return;
  }
}

LRESULT CALLBACK TrackerHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && wParam == PM_REMOVE && lParam) Track(reinterpret_cast<MSG*>(lParam));
  return CallNextHookEx(tHook, code, wParam, lParam);
}

}  // namespace

PressedButton& Pressed() {
  thread_local PressedButton pressed;
  return pressed;
}

void EnsureTracker() {
  if (!tHook) tHook = SetWindowsHookExA(WH_GETMESSAGE, &TrackerHook, nullptr, 0);
}

}  // namespace platform::frame
