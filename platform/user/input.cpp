// Input routing: pointer and keyboard events from the backend become
// messages for the window under the pointer, the capture, or the focus.
//
// Pointer events are routed when they arrive (on the window thread): the
// window under the pointer is found by hit testing (WM_NCHITTEST; a window
// answering HTTRANSPARENT passes the point on, disabled children pass it to
// their parent), or the capture takes everything. Button presses on an
// inactive top-level window ask WM_MOUSEACTIVATE first. Mouse tracking:
//
//   state       event                                   result
//   tracking    pointer goes to another window          WM_MOUSELEAVE, stop
//   tracking    capture elsewhere takes the pointer     WM_MOUSELEAVE, stop
//   hovering    pointer rests hoverTime inside 4x4 px   WM_MOUSEHOVER, stop hovering
//   hovering    pointer moves beyond 4 px               restart the hover clock
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>

#include "platform/gbk.h"
#include "platform/kernel.h"
#include "user_internal.h"

namespace platform::user {

namespace {
// The pointer position is the one piece of input state that other threads
// read (PostMessageA stamps it on every message), so it lives apart from the
// rest, both coordinates in one atomic word.
std::atomic<std::uint64_t> gCursor{0};

void StoreCursor(POINT p) {
  gCursor.store(static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32 | static_cast<std::uint32_t>(p.y),
                std::memory_order_relaxed);
}

// A key's change whose message still waits in the queue: the key's state
// byte before it, and its generic key's (VK_SHIFT for VK_LSHIFT) when it has one.
struct KeyChange {
  BYTE vk = 0, before = 0;
  BYTE generic = 0, genericBefore = 0;
};

struct InputState {
  BYTE keys[256] = {};  // as the devices are now
  // Key changes posted and not yet read, oldest first: GetKeyState answers as
  // of the key message being handled, as though the queue's unread key
  // messages had not happened yet.
  std::deque<KeyChange> unread;
  // double clicks
  HWND lastClickWindow = nullptr;
  UINT lastClickButton = 0;
  DWORD lastClickTime = 0;
  POINT lastClickPos{};
  // tracking
  HWND leaveWindow = nullptr;
  HWND hoverWindow = nullptr;
  DWORD hoverTime = 400;
  DWORD hoverStart = 0;
  POINT hoverPos{};
  // caption drag
  HWND dragWindow = nullptr;
  POINT dragStart{};
  POINT dragOrigin{};
  bool dragArmed = false;  // pressed, not yet moved past the drag threshold
  // cursor shape
  HCURSOR shape = nullptr;
  int cursorShown = 0;
  // caret
  HWND caretWindow = nullptr;
  POINT caretPos{};
  SIZE caretSize{};
  int caretHidden = 1;
};
InputState& In() {
  static InputState s;
  return s;
}

WPARAM KeyBits() {
  auto& s = In();
  WPARAM k = 0;
  if (s.keys[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
  if (s.keys[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
  if (s.keys[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
  if (s.keys[VK_SHIFT] & 0x80) k |= MK_SHIFT;
  if (s.keys[VK_CONTROL] & 0x80) k |= MK_CONTROL;
  return k;
}

LPARAM PointParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

void SetKey(UINT vk, bool down) {
  auto& s = In();
  vk &= 0xFF;
  if (down) {
    if (!(s.keys[vk] & 0x80)) s.keys[vk] ^= 1;  // toggles on each press
    s.keys[vk] |= 0x80;
  } else {
    s.keys[vk] &= ~0x80;
  }
}

void UpdateTextInput() {
  auto& s = In();
  HWND focus = GetFocus();
  bool on = s.caretWindow && s.caretWindow == focus && Find(focus);
  RECT caret{};
  if (on) {
    POINT p = s.caretPos;
    ClientToScreen(s.caretWindow, &p);
    caret = RECT{p.x, p.y, p.x + s.caretSize.cx, p.y + s.caretSize.cy};
  }
  CurrentBackend().SetTextInput(on, caret);
}

void CheckLeave(HWND target) {
  auto& s = In();
  if (s.leaveWindow && s.leaveWindow != target) {
    HWND w = s.leaveWindow;
    s.leaveWindow = nullptr;
    if (s.hoverWindow == w) s.hoverWindow = nullptr;
    if (Find(w)) PostInput(w, WM_MOUSELEAVE, 0, 0);
  }
  if (s.hoverWindow && s.hoverWindow != target) s.hoverWindow = nullptr;
}

void SendSetCursor(HWND target, LRESULT hit, UINT msg) {
  if (!target) return;
  Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
       MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(hit)), static_cast<WORD>(msg)));
}

enum class ButtonEvent { kDown, kUp, kDoubleClick };

UINT ButtonMessage(MouseButton b, ButtonEvent e) {
  const bool dbl = e == ButtonEvent::kDoubleClick, down = e == ButtonEvent::kDown;
  switch (b) {
    case MouseButton::Left: return dbl ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::Right: return dbl ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return dbl ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
}

UINT ButtonVk(MouseButton b) {
  return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

// Where a pointer event at screen goes: the capture, or the window under it.
HWND Target(POINT screen, LRESULT* hit) {
  HWND cap = GetCapture();
  if (cap) {
    *hit = HTCLIENT;
    return cap;
  }
  return HitTestScreen(screen, hit, true);
}

void Deliver(HWND target, LRESULT hit, UINT clientMsg, POINT screen, bool captured) {
  if (!Find(target)) return;
  if (captured || hit == HTCLIENT) {
    POINT c = screen;
    ScreenToClient(target, &c);
    PostInput(target, clientMsg, KeyBits(), PointParam(c));
  } else {
    // WM_MOUSEMOVE..WM_MBUTTONDBLCLK map onto WM_NCMOUSEMOVE..WM_NCMBUTTONDBLCLK.
    UINT nc = clientMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    PostInput(target, nc, static_cast<WPARAM>(hit), PointParam(screen));
  }
}

}  // namespace

POINT CursorPosition() {
  std::uint64_t v = gCursor.load(std::memory_order_relaxed);
  return POINT{static_cast<LONG>(static_cast<std::int32_t>(v >> 32)), static_cast<LONG>(static_cast<std::int32_t>(v))};
}

void ForgetInputWindow(HWND hwnd) {
  auto& s = In();
  if (s.leaveWindow == hwnd) s.leaveWindow = nullptr;
  if (s.hoverWindow == hwnd) s.hoverWindow = nullptr;
  if (s.lastClickWindow == hwnd) s.lastClickWindow = nullptr;
  if (s.dragWindow == hwnd) s.dragWindow = nullptr;
  if (s.caretWindow == hwnd) {
    s.caretWindow = nullptr;
    CurrentBackend().SetTextInput(false, RECT{});
  }
}

void HoverCheck(Queue& q) {
  auto& s = In();
  if (!s.hoverWindow) return;
  Window* w = FindAnyThread(s.hoverWindow);
  if (!w || w->queue.get() != &q) return;
  if (static_cast<std::int32_t>(Now() - (s.hoverStart + s.hoverTime)) < 0) return;
  HWND h = s.hoverWindow;
  s.hoverWindow = nullptr;
  POINT c = CursorPosition();
  ScreenToClient(h, &c);
  PostInput(h, WM_MOUSEHOVER, KeyBits(), PointParam(c));
}

DWORD HoverDeadline(Queue& q) {
  auto& s = In();
  Window* w = s.hoverWindow ? FindAnyThread(s.hoverWindow) : nullptr;
  if (!w || w->queue.get() != &q) return INFINITE;
  return s.hoverStart + s.hoverTime;
}

void BeginMoveDrag(HWND hwnd, POINT screen) {
  auto& s = In();
  Window* w = Find(hwnd);
  if (!w || !w->IsTop() || w->maximized) return;
  s.dragWindow = hwnd;
  s.dragStart = screen;
  s.dragOrigin = POINT{w->rect.left, w->rect.top};
  s.dragArmed = true;
  Send(hwnd, WM_ENTERSIZEMOVE);
}

int StandardCursorId(HCURSOR cursor) {
  auto v = reinterpret_cast<std::uintptr_t>(cursor);
  if ((v & 0xFFFF0000u) == 0x7FFE0000u) return static_cast<int>(v & 0xFFFF);
  return 0;
}

}  // namespace platform::user

namespace platform {

using namespace platform::user;

void InjectPointerMove(POINT screen) {
  auto& s = In();
  StoreCursor(screen);
  // A caption drag: the press arms it; the window moves only once the pointer
  // has gone past the drag threshold with the left button still down (a
  // quick click moves nothing). A backend with a window manager then hands
  // the move to it; otherwise the window follows the pointer from here.
  //
  //   state   event                                       result
  //   armed   move within the threshold                   nothing
  //   armed   move past it, button down, backend takes it  WM_EXITSIZEMOVE, drag over
  //   armed   move past it, button down, otherwise        moving, window follows
  //   moving  move                                        window follows
  //   any     left button up                              WM_EXITSIZEMOVE, drag over
  if (s.dragWindow) {
    HWND h = s.dragWindow;
    if (!Find(h)) {
      s.dragWindow = nullptr;
    } else {
      if (s.dragArmed) {
        bool past = std::abs(screen.x - s.dragStart.x) > GetSystemMetrics(SM_CXDRAG) ||
                    std::abs(screen.y - s.dragStart.y) > GetSystemMetrics(SM_CYDRAG);
        if (!past || !(s.keys[VK_LBUTTON] & 0x80)) return;
        s.dragArmed = false;
        if (CurrentBackend().StartWindowMove(h, s.dragStart)) {
          // The window manager moves the window and the pointer with it, out
          // of our sight: where a backend cannot say where the window went,
          // the next press on the caption lands on the same point of ours,
          // and must not pair with this one into a double click.
          s.lastClickWindow = nullptr;
          s.dragWindow = nullptr;
          Send(h, WM_EXITSIZEMOVE);
          return;
        }
      }
      SetWindowPos(h, nullptr, s.dragOrigin.x + screen.x - s.dragStart.x, s.dragOrigin.y + screen.y - s.dragStart.y,
                   0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
  }
  LRESULT hit = HTNOWHERE;
  HWND target = Target(screen, &hit);
  CheckLeave(target);
  if (s.hoverWindow && (std::abs(screen.x - s.hoverPos.x) > 2 || std::abs(screen.y - s.hoverPos.y) > 2)) {
    s.hoverStart = Now();
    s.hoverPos = screen;
  }
  if (!target || hit == HTERROR || hit == HTNOWHERE) return;
  bool captured = GetCapture() == target;
  if (!captured) SendSetCursor(target, hit, WM_MOUSEMOVE);
  Deliver(target, hit, WM_MOUSEMOVE, screen, captured);
}

void InjectButton(MouseButton button, bool down, POINT screen) {
  auto& s = In();
  POINT was = CursorPosition();
  if (was.x != screen.x || was.y != screen.y) InjectPointerMove(screen);
  StoreCursor(screen);
  SetKey(ButtonVk(button), down);
  if (s.dragWindow) {
    if (!down && button == MouseButton::Left) {
      HWND h = s.dragWindow;
      s.dragWindow = nullptr;
      if (Find(h)) Send(h, WM_EXITSIZEMOVE);
    }
    return;
  }
  LRESULT hit = HTNOWHERE;
  HWND target = Target(screen, &hit);
  CheckLeave(target);
  if (!target || hit == HTNOWHERE) return;
  if (hit == HTERROR) {
    MessageBeep(0);
    return;
  }
  bool captured = GetCapture() == target;
  UINT msg = ButtonMessage(button, down ? ButtonEvent::kDown : ButtonEvent::kUp);
  if (down && !captured) {
    HWND top = RootOf(target);
    if (top && GetActiveWindow() != top) {
      LRESULT ma = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                        MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(hit)), static_cast<WORD>(msg)));
      if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) {
        Window* tw = Find(top);
        if (tw && !(tw->style & WS_DISABLED)) SetActiveInternal(top, WA_CLICKACTIVE);
      }
      if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return;
      if (!Find(target)) return;
    }
    SendSetCursor(target, hit, msg);
    if (!Find(target)) return;
  }
  if (down) {
    Window* w = Find(target);
    bool dblClass = w && w->cls && (w->cls->style & CS_DBLCLKS);
    DWORD now = Now();
    bool dbl = dblClass && s.lastClickWindow == target && s.lastClickButton == msg &&
               now - s.lastClickTime <= GetDoubleClickTime() && std::abs(screen.x - s.lastClickPos.x) <= 4 &&
               std::abs(screen.y - s.lastClickPos.y) <= 4;
    if (dbl) {
      msg = ButtonMessage(button, ButtonEvent::kDoubleClick);
      s.lastClickWindow = nullptr;  // a third press starts over
    } else {
      s.lastClickWindow = target;
      s.lastClickButton = msg;
      s.lastClickTime = now;
      s.lastClickPos = screen;
    }
  }
  Deliver(target, hit, msg, screen, captured);
}

void InjectPointerLeft() {
  auto& s = In();
  s.lastClickWindow = nullptr;
  if (!GetCapture()) CheckLeave(nullptr);  // a captor keeps hearing of the pointer
}

void InjectWheel(int delta, POINT screen) {
  StoreCursor(screen);
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target) return;
  PostInput(target, WM_MOUSEWHEEL,
            MAKEWPARAM(static_cast<WORD>(KeyBits()), static_cast<WORD>(static_cast<SHORT>(delta))), PointParam(screen));
}

void InjectKey(UINT vk, bool down, KeyText text) {
  auto& s = In();
  bool wasDown = s.keys[vk & 0xFF] & 0x80;
  UINT generic = 0;
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) generic = VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) generic = VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) generic = VK_MENU;
  KeyChange change{static_cast<BYTE>(vk & 0xFF), s.keys[vk & 0xFF], static_cast<BYTE>(generic), s.keys[generic]};
  SetKey(vk, down);
  if (generic) SetKey(generic, down);
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target) return;
  s.unread.push_back(change);
  bool alt = (s.keys[VK_MENU] & 0x80) != 0;
  bool ctrl = (s.keys[VK_CONTROL] & 0x80) != 0;
  bool sys = (alt && !ctrl) || vk == VK_F10 || vk == VK_MENU;
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lp = 1;
  if (alt) lp |= LPARAM{1} << 29;
  if (down ? wasDown : true) lp |= LPARAM{1} << 30;
  if (!down) lp |= LPARAM{1} << 31;
  if (text == KeyText::Separate) lp |= LPARAM{1} << 25;
  // The modifiers as they were when the key went down, for TranslateMessage.
  if (s.keys[VK_SHIFT] & 0x80) lp |= LPARAM{1} << 26;
  if (s.keys[VK_CONTROL] & 0x80) lp |= LPARAM{1} << 27;
  if (s.keys[VK_CAPITAL] & 1) lp |= LPARAM{1} << 28;
  PostInput(target, msg, vk, lp);
}

void InjectText(const char* utf8) {
  if (!utf8) return;
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target) return;
  std::string gbk = GbkFromUtf8(utf8);
  for (unsigned char c : gbk) PostInput(target, WM_CHAR, c, 1);
}

void NotifyWindowMoved(HWND hwnd, POINT topLeft) {
  Window* w = Find(hwnd);
  if (!w || !w->IsTop()) return;
  SetWindowPos(hwnd, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NotifyCloseRequest(HWND hwnd) {
  if (Find(hwnd)) PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace platform

using namespace platform::user;

BOOL TrackMouseEvent(TRACKMOUSEEVENT* t) {
  if (!t || t->cbSize < sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& s = In();
  if (t->dwFlags & TME_QUERY) {
    t->dwFlags = 0;
    t->hwndTrack = nullptr;
    if (s.leaveWindow) t->dwFlags |= TME_LEAVE, t->hwndTrack = s.leaveWindow;
    if (s.hoverWindow) t->dwFlags |= TME_HOVER, t->hwndTrack = s.hoverWindow, t->dwHoverTime = s.hoverTime;
    return TRUE;
  }
  if (!FindOrFail(t->hwndTrack)) return FALSE;
  if (t->dwFlags & TME_CANCEL) {
    if ((t->dwFlags & TME_LEAVE) && s.leaveWindow == t->hwndTrack) s.leaveWindow = nullptr;
    if ((t->dwFlags & TME_HOVER) && s.hoverWindow == t->hwndTrack) s.hoverWindow = nullptr;
    return TRUE;
  }
  // The pointer must be over the window (or it be the capture) for tracking to start.
  LRESULT hit = HTNOWHERE;
  HWND under = GetCapture() ? GetCapture() : HitTestScreen(CursorPosition(), &hit, true);
  if (t->dwFlags & TME_LEAVE) {
    if (under != t->hwndTrack) {
      PostInput(t->hwndTrack, WM_MOUSELEAVE, 0, 0);
    } else {
      s.leaveWindow = t->hwndTrack;
    }
  }
  if ((t->dwFlags & TME_HOVER) && under == t->hwndTrack) {
    s.hoverWindow = t->hwndTrack;
    s.hoverTime = t->dwHoverTime == HOVER_DEFAULT || t->dwHoverTime == 0 ? 400 : t->dwHoverTime;
    s.hoverStart = Now();
    s.hoverPos = CursorPosition();
  }
  return TRUE;
}

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* t) { return TrackMouseEvent(t); }

SHORT GetKeyState(int vk) {
  auto& s = In();
  // The unread changes are the newest ones, one for each key message still
  // in the queue (a message that went with its window takes its change along).
  std::size_t waiting = 0;
  {
    auto q = CurrentQueue();
    std::lock_guard<std::recursive_mutex> g(Lock());
    for (const MSG& m : q->posted)
      if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_SYSKEYDOWN || m.message == WM_SYSKEYUP)
        ++waiting;
  }
  while (s.unread.size() > waiting) s.unread.pop_front();
  BYTE b = s.keys[vk & 0xFF];
  for (const KeyChange& c : s.unread) {
    if (c.vk == (vk & 0xFF)) b = c.before;
    else if (c.generic && c.generic == (vk & 0xFF)) b = c.genericBefore;
    else continue;
    break;
  }
  return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 1));
}

BOOL GetCursorPos(LPPOINT p) {
  if (!p) return FALSE;
  *p = CursorPosition();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  platform::InjectPointerMove(POINT{x, y});
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

// ---------------------------------------------------------------- cursors and icons
//
// Standard cursors and icons are pseudo-handles 0x7FFE0000 | id: they need no
// drawing-layer object and DestroyCursor on them finds nothing to free.

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR name) {
  if (hInstance || !IS_INTRESOURCE(name)) return nullptr;
  auto id = reinterpret_cast<std::uintptr_t>(name);
  if (id < 32512 || id > 32651) return nullptr;
  return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(0x7FFE0000u | id));
}

HICON LoadIconA(HINSTANCE hInstance, LPCSTR name) {
  if (hInstance || !IS_INTRESOURCE(name)) return nullptr;
  auto id = reinterpret_cast<std::uintptr_t>(name);
  if (id < 32512 || id > 32517) return nullptr;
  return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x7FFD0000u | id));
}

HCURSOR SetCursor(HCURSOR c) {
  auto& s = In();
  HCURSOR old = s.shape;
  if (c != old) {
    s.shape = c;
    platform::CurrentBackend().SetCursorShape(s.cursorShown >= 0 ? c : nullptr, StandardCursorId(c));
  }
  return old;
}

HCURSOR GetCursor() { return In().shape; }

// ---------------------------------------------------------------- caret

BOOL CreateCaret(HWND hWnd, HBITMAP, int w, int h) {
  if (!FindOrFail(hWnd)) return FALSE;
  auto& s = In();
  s.caretWindow = hWnd;
  s.caretSize = SIZE{w > 0 ? w : 1, h > 0 ? h : 1};
  s.caretPos = POINT{};
  s.caretHidden = 1;
  UpdateTextInput();
  return TRUE;
}

BOOL DestroyCaret() {
  auto& s = In();
  if (!s.caretWindow) return FALSE;
  s.caretWindow = nullptr;
  UpdateTextInput();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  auto& s = In();
  if (!s.caretWindow) return FALSE;
  s.caretPos = POINT{x, y};
  UpdateTextInput();
  return TRUE;
}

BOOL GetCaretPos(LPPOINT p) {
  if (!p) return FALSE;
  *p = In().caretPos;
  return In().caretWindow != nullptr;
}

BOOL ShowCaret(HWND) {
  auto& s = In();
  if (!s.caretWindow) return FALSE;
  if (s.caretHidden > 0) --s.caretHidden;
  return TRUE;
}

BOOL MessageBeep(UINT) { return TRUE; }
