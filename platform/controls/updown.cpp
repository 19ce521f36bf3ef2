// The msctls_updown32 class: two arrow buttons that step a position.
//
// Pressing an arrow, written once:
//
//   state    event                          next     effect
//   idle     WM_LBUTTONDOWN on an arrow     held     capture, one step, timer 400 ms
//   held     WM_TIMER, pointer on the arrow held     one step, timer 100 ms
//   held     WM_TIMER, pointer elsewhere    held     nothing (drawn raised)
//   held     WM_LBUTTONUP                   idle     timer killed, SB_ENDSCROLL
//   held     WM_CAPTURECHANGED              idle     timer killed
//
// A step asks the parent first (WM_NOTIFY, UDN_DELTAPOS with the position
// and the proposed delta; a non-zero answer vetoes it), then moves the
// position within the range (wrapping with UDS_WRAP), writes it into an
// integer buddy (UDS_SETBUDDYINT), and reports it with WM_VSCROLL (WM_HSCROLL
// for UDS_HORZ) and SB_THUMBPOSITION.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "control_common.h"
#include "platform/accessible.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "updown.h"

namespace platform::controls {
namespace {

// Name of the window property that holds each control's UpDownState.
constexpr char kProp[] = "Ondra.UpDown";
// Identifier of the auto-repeat timer; WM_TIMER with any other id is ignored.
constexpr UINT_PTR kRepeatTimer = 1;
// Delay in milliseconds before the first repeat, then the period between later repeats.
constexpr UINT kFirstRepeat = 400;
constexpr UINT kNextRepeat = 100;

enum class Part { None, Up, Down };

struct UpDownState {
  int lower = 100;  // the classic default range runs from 100 down to 0
  int upper = 0;
  int pos = 0;
  // Window whose text mirrors the position under UDS_SETBUDDYINT; null when there is none.
  HWND buddy = nullptr;
  // The arrow the button went down on, kept until the hold ends.
  Part held = Part::None;
  // Whether the pointer is over the held arrow right now. It decides both the pushed look and
  // whether timer ticks step.
  bool heldInside = false;
};

// Null when no state is attached; each caller checks before use.
UpDownState* Get(HWND hwnd) { return StateOf<UpDownState>(hwnd, kProp); }

bool Horizontal(HWND hwnd) { return (StyleOf(hwnd) & UDS_HORZ) != 0; }

// The up (or right) arrow is the second half of a horizontal control and
// the first half of a vertical one.
RECT PartRect(HWND hwnd, Part part) {
  // Splits the client area at its midpoint. A vertical control 21 pixels tall gives up 0–10 and
  // down 10–21.
  RECT r;
  GetClientRect(hwnd, &r);
  if (Horizontal(hwnd)) {
    int mid = (r.left + r.right) / 2;
    return part == Part::Up ? RECT{mid, r.top, r.right, r.bottom} : RECT{r.left, r.top, mid, r.bottom};
  }
  int mid = (r.top + r.bottom) / 2;
  return part == Part::Up ? RECT{r.left, r.top, r.right, mid} : RECT{r.left, mid, r.right, r.bottom};
}

// PtInRect excludes the right and bottom edges, so the midpoint line belongs only to the second
// half.
Part PartAt(HWND hwnd, POINT p) {
  RECT up = PartRect(hwnd, Part::Up);
  if (PtInRect(&up, p)) return Part::Up;
  RECT down = PartRect(hwnd, Part::Down);
  if (PtInRect(&down, p)) return Part::Down;
  return Part::None;
}

// Needs the style, a buddy, and that the buddy window still exists.
bool IsBuddyInt(HWND hwnd, const UpDownState& s) {
  return (StyleOf(hwnd) & UDS_SETBUDDYINT) && s.buddy && IsWindow(s.buddy);
}

// The position, read back from an integer buddy when there is one.
int CurrentPos(HWND hwnd, UpDownState& s, bool* error) {
  if (error) *error = false;
  if (IsBuddyInt(hwnd, s)) {
    char text[64] = {};
    GetWindowTextA(s.buddy, text, sizeof text);
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    const int lo = std::min(s.lower, s.upper), hi = std::max(s.lower, s.upper);
    if (end == text || *end != '\0' || v < lo || v > hi) {
      if (error) *error = true;
    } else {
      s.pos = static_cast<int>(v);
    }
  }
  return s.pos;
}

void WriteBuddy(HWND hwnd, const UpDownState& s) {
  if (!IsBuddyInt(hwnd, s)) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d", s.pos);
  SetWindowTextA(s.buddy, text);
}

// Works whichever way the range runs, since the bounds are sorted first.
int Clamp(const UpDownState& s, int v) { return std::clamp(v, std::min(s.lower, s.upper), std::max(s.lower, s.upper)); }

// Moves the position one unit toward the arrow's end, after offering the parent a veto.
void Step(HWND hwnd, Part part) {
  UpDownState* s = Get(hwnd);
  if (!s || part == Part::None) return;
  const int pos = CurrentPos(hwnd, *s, nullptr);
  // The up arrow moves toward the upper end, whichever way the range runs.
  int delta = (s->upper >= s->lower) ? 1 : -1;
  // With the default range (lower 100, upper 0), up gives delta -1 and down gives +1.
  if (part == Part::Down) delta = -delta;

  NMUPDOWN nm;
  nm.hdr.hwndFrom = hwnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = pos;
  nm.iDelta = delta;
  HWND parent = GetParent(hwnd);
  // The parent gets a pointer to nm, so it can veto with a non-zero reply or change iDelta, which
  // is used below.
  if (parent && SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))) return;
  // The notification may have destroyed the control, so the state is looked up again.
  s = Get(hwnd);
  if (!s) return;

  const int lo = std::min(s->lower, s->upper), hi = std::max(s->lower, s->upper);
  long next = static_cast<long>(pos) + nm.iDelta;
  // With UDS_WRAP, stepping past either end jumps to the other. In range 0–10, up from 10 gives
  // 11, which wraps to 0.
  if (next < lo || next > hi) {
    if (StyleOf(hwnd) & UDS_WRAP) next = next < lo ? hi : lo;
    else next = std::clamp<long>(next, lo, hi);
  }
  // An unchanged position sends nothing.
  if (next == pos) return;
  s->pos = static_cast<int>(next);
  WriteBuddy(hwnd, *s);
  platform::a11y::Notify(hwnd, platform::a11y::Event::ValueChanged);
  // Accessibility handlers may have destroyed the control before the scroll message is sent.
  if (!parent || !IsWindow(hwnd)) return;
  // Only the low 16 bits of the position fit in the message.
  SendMessageA(parent, Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL,
               MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(static_cast<SHORT>(next))),
               reinterpret_cast<LPARAM>(hwnd));
}

// Safe to call twice: the second call finds nothing held and returns.
void EndHold(HWND hwnd, UpDownState* s) {
  if (s->held == Part::None) return;
  s->held = Part::None;
  s->heldInside = false;
  KillTimer(hwnd, kRepeatTimer);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Places the control against its buddy's right (or left) edge and narrows
// the buddy by the control's width.
void AlignToBuddy(HWND hwnd, UpDownState& s) {
  const DWORD style = StyleOf(hwnd);
  if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || !s.buddy || !IsWindow(s.buddy)) return;
  HWND parent = GetParent(hwnd);
  RECT b, me;
  GetWindowRect(s.buddy, &b);
  GetWindowRect(hwnd, &me);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&b), 2);
  const int w = Width(me);
  const int bw = std::max(0, Width(b) - w);
  if (style & UDS_ALIGNRIGHT) {
    MoveWindow(s.buddy, b.left, b.top, bw, Height(b), TRUE);
    MoveWindow(hwnd, b.left + bw, b.top, w, Height(b), TRUE);
  } else {
    MoveWindow(s.buddy, b.left + w, b.top, bw, Height(b), TRUE);
    MoveWindow(hwnd, b.left, b.top, w, Height(b), TRUE);
  }
}

// A null or dead window clears the buddy. The new buddy is aligned and then shows the current
// position. Returns the previous buddy.
HWND SetBuddy(HWND hwnd, UpDownState& s, HWND buddy) {
  HWND old = s.buddy;
  s.buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
  AlignToBuddy(hwnd, s);
  WriteBuddy(hwnd, s);
  return old;
}

void Paint(HWND hwnd, UpDownState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    const bool horizontal = Horizontal(hwnd);
    const UINT inactive = IsWindowEnabled(hwnd) ? 0 : DFCS_INACTIVE;
    for (Part part : {Part::Up, Part::Down}) {
      RECT r = PartRect(hwnd, part);
      UINT kind = part == Part::Up ? (horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP)
                                   : (horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN);
      if (s.held == part && s.heldInside) kind |= DFCS_PUSHED;
      DrawFrameControl(dc, &r, DFC_SCROLL, kind | inactive);
    }
  }
  // EndPaint runs even when BeginPaint returned no DC.
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    // Returning FALSE from WM_NCCREATE aborts creation of the window.
    if (!AttachState(hwnd, kProp, std::make_unique<UpDownState>())) return FALSE;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  UpDownState* s = Get(hwnd);
  // Messages that arrive while no state is attached get default handling.
  if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);

  switch (msg) {
    case WM_CREATE:
      // The buddy becomes the previous sibling in the parent's window order.
      if (StyleOf(hwnd) & UDS_AUTOBUDDY) SetBuddy(hwnd, *s, GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    case WM_NCDESTROY:
      // The timer is killed before the state it reads is detached.
      KillTimer(hwnd, kRepeatTimer);
      DetachState<UpDownState>(hwnd, kProp);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *s); return 0;
    // No erase is needed, because Paint covers the whole client area with the two arrows.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;

    case WM_LBUTTONDOWN:
    // A double click counts as another press, so fast clicks each step.
    case WM_LBUTTONDBLCLK: {
      if (!IsWindowEnabled(hwnd)) return 0;
      Part part = PartAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (part == Part::None) return 0;
      // Capture keeps the button-up message coming even when the pointer leaves the control.
      SetCapture(hwnd);
      s->held = part;
      s->heldInside = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      // The timer starts before the first step. The first repeat comes 400 ms later; each tick
      // then resets the period to 100 ms.
      SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
      Step(hwnd, part);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->held != Part::None) {
        bool inside = PartAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == s->held;
        if (inside != s->heldInside) {
          s->heldInside = inside;
          InvalidateRect(hwnd, nullptr, FALSE);
        }
      }
      return 0;
    case WM_TIMER:
      if (wParam != kRepeatTimer) return 0;
      if (s->held == Part::None) {
        KillTimer(hwnd, kRepeatTimer);
        return 0;
      }
      // SetTimer on the same id replaces the running timer, switching it to the faster period.
      SetTimer(hwnd, kRepeatTimer, kNextRepeat, nullptr);
      // While the pointer is off the arrow the timer keeps running but nothing steps, so returning
      // to the arrow resumes repeating.
      if (s->heldInside) Step(hwnd, s->held);
      return 0;
    case WM_LBUTTONUP:
      if (s->held != Part::None) {
        // The hold ends before capture is released, so the WM_CAPTURECHANGED that ReleaseCapture
        // triggers finds nothing held.
        EndHold(hwnd, s);
        ReleaseCapture();
        // The state is looked up again because the window may have been destroyed during the
        // release.
        s = Get(hwnd);
        HWND parent = GetParent(hwnd);
        if (s && parent)
          SendMessageA(parent, Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                       reinterpret_cast<LPARAM>(hwnd));
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Losing capture to another window ends the hold without SB_ENDSCROLL.
      if (reinterpret_cast<HWND>(lParam) != hwnd) EndHold(hwnd, s);
      return 0;
    // Keys step only with UDS_ARROWKEYS. Each key goes through Step, so the parent can still veto.
    case WM_KEYDOWN:
      if (StyleOf(hwnd) & UDS_ARROWKEYS) {
        const bool h = Horizontal(hwnd);
        if (wParam == (h ? VK_RIGHT : VK_UP)) Step(hwnd, Part::Up);
        if (wParam == (h ? VK_LEFT : VK_DOWN)) Step(hwnd, Part::Down);
      }
      return 0;

    case UDM_SETRANGE:
      // The low word holds the upper bound and the high word the lower, each sign-extended from 16
      // bits.
      s->upper = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
      s->lower = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
      // The stored position is clamped into the new range; the buddy text is not rewritten.
      s->pos = Clamp(*s, s->pos);
      return 0;
    case UDM_GETRANGE: return MAKELRESULT(static_cast<WORD>(s->upper), static_cast<WORD>(s->lower));
    case UDM_SETRANGE32:
      // The 32-bit form puts lower in wParam and upper in lParam, the reverse of UDM_SETRANGE's
      // word order.
      s->lower = static_cast<int>(wParam);
      s->upper = static_cast<int>(lParam);
      s->pos = Clamp(*s, s->pos);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = s->lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = s->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      // The old position is read from the buddy when there is one, so it is what the buddy showed.
      const int old = CurrentPos(hwnd, *s, nullptr);
      const int v = msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)))
                                      : static_cast<int>(lParam);
      s->pos = Clamp(*s, v);
      WriteBuddy(hwnd, *s);
      platform::a11y::Notify(hwnd, platform::a11y::Event::ValueChanged);
      // The 16-bit form returns the old position in the low word.
      return msg == UDM_SETPOS ? MAKELRESULT(static_cast<WORD>(old), 0) : old;
    }
    case UDM_GETPOS: {
      bool error = false;
      int pos = CurrentPos(hwnd, *s, &error);
      // The high word is 1 when the buddy text was unusable; the position is then the last valid
      // one.
      return MAKELRESULT(static_cast<WORD>(pos), error ? 1 : 0);
    }
    case UDM_GETPOS32: {
      bool error = false;
      int pos = CurrentPos(hwnd, *s, &error);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
      return pos;
    }
    case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(hwnd, *s, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s->buddy);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace platform::controls

HWND CreateUpDownControl(DWORD dwStyle, int x, int y, int cx, int cy, HWND hParent, int nID, HINSTANCE hInst,
                         HWND hBuddy, int nUpper, int nLower, int nPos) {
  platform::RegisterStandardControls();
  HWND hwnd = CreateWindowExA(0, UPDOWN_CLASSA, nullptr, dwStyle, x, y, cx, cy, hParent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)), hInst, nullptr);
  if (!hwnd) return nullptr;
  // The range is set before the position so nPos is clamped into it. The buddy is attached first
  // so it shows the final position.
  SendMessageA(hwnd, UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nUpper), static_cast<WORD>(nLower)));
  if (hBuddy) SendMessageA(hwnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hBuddy), 0);
  SendMessageA(hwnd, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(nPos), 0));
  return hwnd;
}
