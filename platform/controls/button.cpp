// The BUTTON class: messages and the press state machine.
//
// Press and capture, written once:
//
//   state      event                          next       effect
//   idle       WM_LBUTTONDOWN                 tracking   focus, capture, pushed
//   tracking   WM_MOUSEMOVE inside            tracking   pushed
//   tracking   WM_MOUSEMOVE outside           tracking   not pushed
//   tracking   WM_LBUTTONUP while pushed      idle       release capture, click
//   tracking   WM_LBUTTONUP while not pushed  idle       release capture
//   tracking   WM_CAPTURECHANGED              idle       not pushed
//   idle       Space down (focused)           space      pushed
//   space      Space up                       idle       click
//   space      WM_KILLFOCUS                   idle       not pushed, no click
//
// A click toggles an automatic check box, checks an automatic radio button
// (unchecking the other automatic radio buttons of the same parent), and then
// sends BN_CLICKED to the parent. Nothing touches the state after the
// notification, because the parent may destroy the button while handling it.
#include <strings.h>

#include <memory>

#include "button.h"
#include "control_common.h"
#include "platform/accessible.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace platform::controls {
namespace {

constexpr char kProp[] = "Ondra.Button";

ButtonState* Get(HWND hwnd) { return StateOf<ButtonState>(hwnd, kProp); }

DWORD Type(DWORD style) { return style & BS_TYPEMASK; }

bool IsRadio(DWORD style) { return Type(style) == BS_RADIOBUTTON || Type(style) == BS_AUTORADIOBUTTON; }
bool IsCheckable(DWORD style) {
  switch (Type(style)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE: return true;
    default: return false;
  }
}

void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void SetPushed(HWND hwnd, ButtonState* s, bool pushed) {
  if (s->pushed == pushed) return;
  s->pushed = pushed;
  Repaint(hwnd);
}

void UncheckSiblingRadios(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c == hwnd) continue;
    char cls[16] = {};
    GetClassNameA(c, cls, sizeof cls);
    if (strcasecmp(cls, WC_BUTTONA) != 0) continue;
    if (Type(StyleOf(c)) == BS_AUTORADIOBUTTON) SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void SetCheck(HWND hwnd, ButtonState* s, WPARAM check) {
  DWORD style = StyleOf(hwnd);
  if (!IsCheckable(style)) return;
  if (check == BST_INDETERMINATE && Type(style) != BS_3STATE && Type(style) != BS_AUTO3STATE) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_CHECKED;
  if (s->check == check) return;
  s->check = check;
  platform::a11y::Notify(hwnd, platform::a11y::Event::StateChanged);
  // A checked radio button is the one Tab stops at within its group.
  if (IsRadio(style)) {
    LONG_PTR st = GetWindowLongPtrA(hwnd, GWL_STYLE);
    st = check ? (st | WS_TABSTOP) : (st & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrA(hwnd, GWL_STYLE, st);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

// The click itself: the automatic state change, then the notification.
void Click(HWND hwnd) {
  ButtonState* s = Get(hwnd);
  if (!s) return;
  switch (Type(StyleOf(hwnd))) {
    case BS_AUTOCHECKBOX: SetCheck(hwnd, s, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE: SetCheck(hwnd, s, (s->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      SetCheck(hwnd, s, BST_CHECKED);
      UncheckSiblingRadios(hwnd);
      break;
    default: break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

bool Inside(HWND hwnd, LPARAM lParam) {
  RECT r;
  GetClientRect(hwnd, &r);
  return PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

void Paint(HWND hwnd, ButtonState* s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) PaintButton(hwnd, dc, *s);
  EndPaint(hwnd, &ps);
}

LRESULT DialogCode(DWORD style) {
  switch (Type(style)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    if (!AttachState(hwnd, kProp, std::make_unique<ButtonState>())) return FALSE;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  ButtonState* s = Get(hwnd);
  if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);

  switch (msg) {
    case WM_NCDESTROY:
      DetachState<ButtonState>(hwnd, kProp);
      return DefWindowProcA(hwnd, msg, wParam, lParam);

    case WM_PAINT: Paint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;  // painting covers the whole client area

    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE:
    case WM_STYLECHANGED: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_GETDLGCODE: return DialogCode(StyleOf(hwnd));

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (Type(StyleOf(hwnd)) == BS_GROUPBOX) return 0;
      s->focusByMouse = true;
      SetFocus(hwnd);
      s = Get(hwnd);  // the focus change runs handlers that may destroy us
      if (!s) return 0;
      s->focusByMouse = false;
      SetCapture(hwnd);
      s->tracking = true;
      SetPushed(hwnd, s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) {
        SetPushed(hwnd, s, Inside(hwnd, lParam));
      } else if (!s->hot) {
        s->hot = true;
        if (!s->trackingLeave) {
          TRACKMOUSEEVENT tme;
          tme.dwFlags = TME_LEAVE;
          tme.hwndTrack = hwnd;
          s->trackingLeave = TrackMouseEvent(&tme) != FALSE;
        }
        Repaint(hwnd);
      }
      return 0;
    case WM_MOUSELEAVE:
      s->trackingLeave = false;
      if (s->hot) {
        s->hot = false;
        Repaint(hwnd);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!s->tracking) return 0;
      const bool click = s->pushed && Inside(hwnd, lParam);
      s->tracking = false;
      SetPushed(hwnd, s, false);
      ReleaseCapture();
      if (click) Click(hwnd);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (s->tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
        s->tracking = false;
        SetPushed(hwnd, s, false);
      }
      return 0;

    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !s->tracking && !(lParam & (LPARAM{1} << 30))) {
        s->spaceDown = true;
        SetPushed(hwnd, s, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && s->spaceDown) {
        s->spaceDown = false;
        const bool click = s->pushed;
        SetPushed(hwnd, s, false);
        if (click) Click(hwnd);
      }
      return 0;
    case WM_CHAR: return 0;  // Space is handled on the key itself

    case WM_SETFOCUS: {
      s->focused = true;
      Repaint(hwnd);
      // A radio button reached from the keyboard (not by a press of the
      // mouse) selects itself, as if clicked.
      const DWORD style = StyleOf(hwnd);
      const bool mouse = s->focusByMouse || (GetKeyState(VK_LBUTTON) & 0x8000);
      if (IsRadio(style) && s->check != BST_CHECKED && !mouse) Click(hwnd);
      return 0;
    }
    case WM_KILLFOCUS:
      s->focused = false;
      s->spaceDown = false;
      if (s->tracking && GetCapture() == hwnd) {
        s->tracking = false;
        ReleaseCapture();
      }
      s = Get(hwnd);
      if (!s) return 0;
      s->pushed = false;
      Repaint(hwnd);
      return 0;

    case BM_GETCHECK: return static_cast<LRESULT>(s->check);
    case BM_SETCHECK: SetCheck(hwnd, s, wParam); return 0;
    case BM_GETSTATE:
      return static_cast<LRESULT>(s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0));
    case BM_SETSTATE: SetPushed(hwnd, s, wParam != 0); return 0;
    case BM_SETSTYLE: {
      LONG_PTR st = GetWindowLongPtrA(hwnd, GWL_STYLE);
      st = (st & ~static_cast<LONG_PTR>(0xFFFF)) | static_cast<LONG_PTR>(wParam & 0xFFFF);
      SetWindowLongPtrA(hwnd, GWL_STYLE, st);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (IsWindowEnabled(hwnd)) Click(hwnd);
      return 0;
    case BM_GETIMAGE:
      if (wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(s->bitmap);
      if (wParam == IMAGE_ICON) return reinterpret_cast<LRESULT>(s->icon);
      return 0;
    case BM_SETIMAGE: {
      LRESULT old = 0;
      if (wParam == IMAGE_BITMAP) {
        old = reinterpret_cast<LRESULT>(s->bitmap);
        s->bitmap = reinterpret_cast<HBITMAP>(lParam);
      } else if (wParam == IMAGE_ICON) {
        old = reinterpret_cast<LRESULT>(s->icon);
        s->icon = reinterpret_cast<HICON>(lParam);
      } else {
        return 0;
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace platform::controls
