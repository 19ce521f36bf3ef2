// The edit box's messages: the keystroke filter, the non-client overrides that
// centre a single line of text vertically, colours, the change and focus
// notifications reflected from the control, and the spin control beside it.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/user.h"
#include "units/core/edit_box.h"
#include "units/core/edit_box_input.h"
#include "edit_box_spin.h"

namespace ondra::units {
namespace {

constexpr int kSpinWidth = 18;

RECT ClientRectInWindow(HWND hwnd) {
  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  OffsetRect(&client, origin.x - window.left, origin.y - window.top);
  return client;
}

}  // namespace

// ---------------------------------------------------------------- messages of the box

LRESULT EditBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The window manager re-parents a box placed in a container without a
  // move or size message, then sends every unit kBindDataSourceMessage and shows it: the spin
  // follows its box there.
  if (msg == kBindDataSourceMessage) PlaceSpin();
  LRESULT bound = 0;
  if (HandleDataBinding(msg, wParam, lParam, bound)) return bound;
  switch (msg) {
    case WM_CHAR:
      if (!InputModeAllowsChar(props_.inputMode, static_cast<std::uint32_t>(wParam))) return 0;
      break;
    case WM_NCCALCSIZE: return OnNcCalcSize(wParam, lParam);
    case WM_NCPAINT: return OnNcPaint(wParam, lParam);
    case WM_NCHITTEST: return OnNcHitTest(wParam, lParam);
    case WM_ERASEBKGND:
      if (!props_.multiline) return OnEraseBackground(reinterpret_cast<HDC>(wParam));
      break;
    case WM_SHOWWINDOW: {
      LRESULT r = DefWindowProc(msg, wParam, lParam);
      if (wParam) PlaceSpin();
      if (HWND spin = SpinWindow()) ShowWindow(spin, wParam ? SW_SHOWNA : SW_HIDE);
      return r;
    }
    case WM_ENABLE: {
      LRESULT r = DefWindowProc(msg, wParam, lParam);
      if (HWND spin = SpinWindow()) EnableWindow(spin, wParam ? TRUE : FALSE);
      return r;
    }
    case WM_SIZE:
    case WM_MOVE: {
      LRESULT r = DefWindowProc(msg, wParam, lParam);
      PlaceSpin();
      return r;
    }
    case WM_WINDOWPOSCHANGED: {
      LRESULT r = DefWindowProc(msg, wParam, lParam);
      // The spin stays right behind the box in the Z order.
      if (HWND spin = SpinWindow())
        SetWindowPos(spin, hwnd_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
      return r;
    }
    case WM_DESTROY:
      DropDataBinding();
      if (HWND spin = SpinWindow()) ::DestroyWindow(spin);
      break;
    default: break;
  }
  return DefWindowProc(msg, wParam, lParam);
}

BOOL EditBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_COMMAND:
      switch (HIWORD(wParam)) {
        case EN_CHANGE: OnContentChanged(); break;
        case EN_SETFOCUS: RaiseEvent(common_event::kFocusGained); break;
        case EN_KILLFOCUS: OnKillFocus(); break;
        default: return FALSE;
      }
      *result = 0;
      return TRUE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      *result = reinterpret_cast<LRESULT>(AnswerColours(reinterpret_cast<HDC>(wParam)));
      return TRUE;
    default: return FALSE;
  }
}

HBRUSH EditBox::AnswerColours(HDC dc) const {
  SetTextColor(dc, ResolveColour(props_.textColor));
  SetBkColor(dc, ResolveColour(props_.backColor));
  return brush_;
}

void EditBox::OnContentChanged() {
  if (!suppressChange_) RaiseEvent(edit_box_event::kContentChanged);
}

void EditBox::OnKillFocus() {
  if (props_.inputMode >= static_cast<std::int32_t>(InputMode::kByte) && hwnd_) {
    const std::string now = WindowText();
    const std::string normal = NormaliseForInputMode(props_.inputMode, now);
    if (normal != now) {
      DWORD start = 0;
      SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
      SetWindowTextA(hwnd_, normal.c_str());  // raises ContentChanged through EN_CHANGE
      if (!IsWindow(hwnd_)) return;
      SendMessage(EM_SETSEL, start, start);
      SendMessage(EM_SCROLLCARET, 0, 0);
    }
  }
  RaiseEvent(common_event::kFocusLost);
}

// ---------------------------------------------------------------- vertical centring

LRESULT EditBox::OnNcCalcSize(WPARAM wParam, LPARAM lParam) {
  LRESULT r = DefWindowProc(WM_NCCALCSIZE, wParam, lParam);
  auto* rect = reinterpret_cast<RECT*>(lParam);
  if (props_.multiline || !rect) return r;
  SIZE text{0, 0};
  if (HDC dc = GetDC(hwnd_)) {
    auto current = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    HGDIOBJ old = SelectObject(dc, current ? current : font_.Handle());
    GetTextExtentPoint32A(dc, "W", 1, &text);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
  }
  // A client area taller than the room stays where the frame put it.
  if (text.cy > 0 && text.cy < rect->bottom - rect->top) {
    rect->top += (rect->bottom - rect->top - text.cy) / 2;
    rect->bottom = rect->top + text.cy;
  }
  return r;
}

LRESULT EditBox::OnNcPaint(WPARAM wParam, LPARAM lParam) {
  if (props_.multiline) return DefWindowProc(WM_NCPAINT, wParam, lParam);
  if (HDC dc = GetWindowDC(hwnd_)) {
    RECT window;
    GetWindowRect(hwnd_, &window);
    RECT whole{0, 0, window.right - window.left, window.bottom - window.top};
    RECT client = ClientRectInWindow(hwnd_);
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    FillRect(dc, &whole, brush_);
    ReleaseDC(hwnd_, dc);
  }
  return DefWindowProc(WM_NCPAINT, 1, 0);
}

LRESULT EditBox::OnNcHitTest(WPARAM wParam, LPARAM lParam) {
  if (props_.multiline) return DefWindowProc(WM_NCHITTEST, wParam, lParam);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(hwnd_, &p);
  RECT client;
  GetClientRect(hwnd_, &client);
  if (!PtInRect(&client, p)) return HTBORDER;
  return DefWindowProc(WM_NCHITTEST, wParam, lParam);
}

LRESULT EditBox::OnEraseBackground(HDC dc) {
  RECT box;
  if (GetClipBox(dc, &box) == ERROR) GetClientRect(hwnd_, &box);
  FillRect(dc, &box, brush_);
  return 1;
}

// ---------------------------------------------------------------- the spin control

BOOL EditBoxSpin::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
      if (!nm || nm->hdr.code != UDN_DELTAPOS) return FALSE;
      *result = box_.OnSpinDelta(nm);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      *result = reinterpret_cast<LRESULT>(box_.AnswerColours(reinterpret_cast<HDC>(wParam)));
      return TRUE;
    default: return FALSE;
  }
}

bool EditBox::CreateSpin(DWORD baseStyle, UINT controlId) {
  InitCommonControls();
  const DWORD ex = (props_.border == 0 || props_.border == 1 || props_.border == 3) ? WS_EX_STATICEDGE : 0;
  auto spin = std::make_unique<EditBoxSpin>(*this);
  if (!spin->CreateEx(ex, UPDOWN_CLASSA, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, kSpinWidth, 10, ::GetParent(hwnd_),
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId + 4))))
    return false;
  spin_ = std::move(spin);
  SendSpinRange();
  if (baseStyle & WS_DISABLED) EnableWindow(spin_->Handle(), FALSE);
  PlaceSpin();
  return true;
}

void EditBox::SendSpinRange() {
  HWND spin = SpinWindow();
  if (!spin) return;
  const std::int32_t hi = std::max(props_.spinMin, props_.spinMax), lo = std::min(props_.spinMin, props_.spinMax);
  // The whole 32-bit range: cut to 16 bits, a wide range could turn round
  // and the arrows would step the wrong way.
  SendMessageA(spin, UDM_SETRANGE32, static_cast<WPARAM>(static_cast<std::uint32_t>(lo)),
               static_cast<LPARAM>(hi));
}

void EditBox::StyleSpinBorder() {
  HWND spin = SpinWindow();
  if (!spin) return;
  const LONG_PTR edge = (props_.border == 0 || props_.border == 1 || props_.border == 3) ? WS_EX_STATICEDGE : 0;
  SetWindowLongPtrA(spin, GWL_EXSTYLE, (GetWindowLongPtrA(spin, GWL_EXSTYLE) & ~WS_EX_STATICEDGE) | edge);
  SetWindowPos(spin, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void EditBox::PlaceSpin() {
  HWND spin = SpinWindow();
  if (!spin || !hwnd_) return;
  HWND parent = ::GetParent(hwnd_);
  // The box may have been moved into a container since the spin was made.
  if (::GetParent(spin) != parent) SetParent(spin, parent);
  RECT r;
  GetWindowRect(hwnd_, &r);
  POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
  if (parent) {
    ScreenToClient(parent, &topLeft);
    ScreenToClient(parent, &bottomRight);
  }
  SetWindowPos(spin, nullptr, bottomRight.x, topLeft.y, kSpinWidth, bottomRight.y - topLeft.y,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT EditBox::OnSpinDelta(const NMUPDOWN* nm) {
  if (!hwnd_ || !IsWindowEnabled(hwnd_) || !IsWindowVisible(hwnd_)) return 0;
  const bool down = nm->iDelta < 0;
  if (props_.spinType == 1) {
    // The range is the box's own, in full: the control only holds 16 bits of
    // it. A value far outside (up to a 20-digit text, which strtoll saturates)
    // is first brought to just outside the range, which steps the same way
    // and keeps v - 1 and v + 1 in range of the arithmetic.
    const long long upper = std::max(props_.spinMin, props_.spinMax);
    const long long lower = std::min(props_.spinMin, props_.spinMax);
    const long long v = std::clamp(std::strtoll(WindowText().c_str(), nullptr, 10), lower - 1, upper + 1);
    long long next = down ? v - 1 : v + 1;
    // Past either end the value wraps round to the other.
    if (next < lower || next > upper) next = down ? upper : lower;
    SetWindowTextA(hwnd_, std::to_string(next).c_str());
    SendMessage(EM_SETSEL, 0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
    SetFocus(hwnd_);
  } else if (props_.spinType == 2) {
    RaiseEvent(edit_box_event::kSpinPressed, {down ? -1 : 1});
  }
  return 0;
}

}  // namespace ondra::units
