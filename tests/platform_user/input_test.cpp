// Input routing, capture, focus and activation, mouse tracking.
#include "fixture.h"
#include "platform/kernel.h"

using namespace usertest;

namespace {
using Log = std::vector<std::string>;

// Records "name:MSG x,y" for mouse messages.
std::vector<std::string> g_mouse;
Handler RecordMouse() {
  return [](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
    if ((m >= WM_MOUSEFIRST && m <= WM_MBUTTONDBLCLK) || m == WM_NCLBUTTONDOWN || m == WM_MOUSELEAVE ||
        m == WM_MOUSEHOVER) {
      std::string s = NameOf(h) + ":" + MsgName(m);
      if (m != WM_MOUSELEAVE) s += " " + std::to_string(GET_X_LPARAM(lp)) + "," + std::to_string(GET_Y_LPARAM(lp));
      if (m == WM_LBUTTONDOWN && (wp & MK_LBUTTON)) s += " L";
      if (m == WM_LBUTTONDOWN && (wp & MK_SHIFT)) s += " S";
      g_mouse.push_back(s);
    }
    return false;
  };
}

class Input : public UserTest {
 protected:
  // top at (100, 100), 200 x 200 popup with no frame; two children side by side.
  void SetUp() override {
    UserTest::SetUp();
    g_mouse.clear();
    top = Make("top", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    left = Make("left", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
    right = Make("right", WS_CHILD | WS_VISIBLE | WS_BORDER, 100, 0, 100, 100, top);
    for (HWND h : {top, left, right}) g_handlers[h] = RecordMouse();
    hl->RunUntilIdle();
  }
  HWND top{}, left{}, right{};
};

TEST_F(Input, MouseGoesToTheWindowUnderThePointerInClientCoordinates) {
  hl->Click(110, 120);                       // left at client (10, 20)
  hl->MoveMouse(150, 250);                   // top's client area below the children
  hl->KeyDown(VK_SHIFT);
  hl->Press(200, 130);                       // right's 1-px border
  hl->Release(200, 130);
  hl->KeyUp(VK_SHIFT);
  hl->Press(201, 101);                       // right's client origin
  hl->RunUntilIdle();
  EXPECT_EQ(g_mouse, (Log{"left:MOUSEMOVE 10,20", "left:LBUTTONDOWN 10,20 L", "left:LBUTTONUP 10,20",
                          "top:MOUSEMOVE 50,150", "right:NCLBUTTONDOWN 200,130",
                          "right:MOUSEMOVE 0,0", "right:LBUTTONDOWN 0,0 L"}));
}

TEST_F(Input, CaptureTakesEveryPointerEventUntilReleased) {
  SetCapture(left);
  hl->Press(250, 150);  // over right, outside left
  hl->Release(50, 50);  // off the window entirely
  hl->RunUntilIdle();
  EXPECT_EQ(g_mouse, (Log{"left:MOUSEMOVE 150,50", "left:LBUTTONDOWN 150,50 L", "left:MOUSEMOVE -50,-50",
                          "left:LBUTTONUP -50,-50"}));
  g_logged = {WM_CAPTURECHANGED};
  SetCapture(right);
  ReleaseCapture();
  EXPECT_EQ(g_log, (Log{"left:CAPTURECHANGED", "right:CAPTURECHANGED"}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, TransparentAndDisabledWindowsPassThePointerOn) {
  HWND glass = Make("glass", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, left);
  g_handlers[glass] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_NCHITTEST) return false;
    *r = HTTRANSPARENT;
    return true;
  };
  hl->MoveMouse(110, 110);
  EnableWindow(right, FALSE);
  hl->MoveMouse(250, 110);  // the parent takes it
  hl->RunUntilIdle();
  EXPECT_EQ(g_mouse, (Log{"left:MOUSEMOVE 10,10", "top:MOUSEMOVE 150,10"}));
  EXPECT_EQ(WindowFromPoint(POINT{110, 110}), left);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{150, 10}), right);
  EXPECT_EQ(ChildWindowFromPointEx(top, POINT{150, 10}, CWP_SKIPDISABLED), top);
}

TEST_F(Input, DoubleClickNeedsTheClassStyleTimeAndDistance) {
  hl->Click(110, 110);
  hl->AdvanceTime(400);
  hl->Click(113, 112);  // within 500 ms and 4 px: a double click
  hl->AdvanceTime(600);
  hl->Click(113, 112);  // too late
  hl->AdvanceTime(100);
  hl->Click(160, 112);  // quick, but outside the double-click rectangle
  hl->RunUntilIdle();
  int downs = 0, dbls = 0;
  for (auto& s : g_mouse) {
    downs += s.find("LBUTTONDOWN") != std::string::npos;
    dbls += s.find("LBUTTONDBLCLK") != std::string::npos;
  }
  EXPECT_EQ(downs, 3);
  EXPECT_EQ(dbls, 1);
}

TEST_F(Input, ThePointerLeavingTheProgramEndsLeaveTrackingAndTheClickSequence) {
  hl->Click(110, 110);
  TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, left, 0};
  ASSERT_TRUE(TrackMouseEvent(&t));
  platform::InjectPointerLeft();
  hl->AdvanceTime(100);
  hl->Click(110, 110);  // back at once, same spot: not a double click
  hl->RunUntilIdle();
  EXPECT_EQ(g_mouse, (Log{"left:MOUSEMOVE 10,10", "left:LBUTTONDOWN 10,10 L", "left:LBUTTONUP 10,10", "left:MOUSELEAVE",
                          "left:MOUSEMOVE 10,10", "left:LBUTTONDOWN 10,10 L", "left:LBUTTONUP 10,10"}));
}

TEST_F(Input, FocusChangesSendKillBeforeSetAndRefuseHiddenOrDisabled) {
  g_logged = {WM_SETFOCUS, WM_KILLFOCUS};
  SetFocus(left);
  g_log.clear();
  EXPECT_EQ(SetFocus(right), left);
  EXPECT_EQ(g_log, (Log{"left:KILLFOCUS", "right:SETFOCUS"}));
  EXPECT_EQ(GetFocus(), right);
  ShowWindow(left, SW_HIDE);
  EXPECT_EQ(SetFocus(left), nullptr);
  EnableWindow(top, FALSE);  // a disabled ancestor takes the focus away and refuses it
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(right), nullptr);
  EnableWindow(top, TRUE);
  SetFocus(right);
  g_log.clear();
  EnableWindow(right, FALSE);  // disabling the focus takes it away
  EXPECT_EQ(g_log, (Log{"right:KILLFOCUS"}));
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Input, KeysGoToTheFocusWindowAndAltMakesSystemKeys) {
  SetFocus(right);
  g_logged = {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN};
  hl->KeyDown('X');
  hl->KeyUp('X');
  hl->KeyDown(VK_MENU);
  hl->KeyDown('S');
  hl->RunUntilIdle();
  EXPECT_EQ(g_log, (Log{"right:KEYDOWN", "right:KEYUP", "right:SYSKEYDOWN", "right:SYSKEYDOWN"}));
  EXPECT_TRUE(GetKeyState(VK_MENU) & 0x8000);
  EXPECT_FALSE(GetKeyState('X') & 0x8000);
  hl->KeyUp('S');
  hl->KeyUp(VK_MENU);
}

// Keys typed faster than they are handled (a screen reader holding each key
// a moment, a busy program): a handler asks the state as of its own message,
// so Shift+Tab read after Shift's release is still Shift+Tab. Messages that go
// with their window leave the state as the devices have it.
TEST_F(Input, KeyStateIsAsOfTheMessageBeingHandled) {
  SetFocus(right);
  Log seen;
  g_handlers[right] = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_KEYDOWN || m == WM_KEYUP)
      seen.push_back(std::string(m == WM_KEYDOWN ? "down " : "up ") + std::to_string(wp) +
                     ((GetKeyState(VK_SHIFT) & 0x8000) ? " shift" : "") +
                     ((GetKeyState(VK_LSHIFT) & 0x8000) ? " lshift" : "") +
                     ((GetKeyState(VK_CAPITAL) & 1) ? " caps" : ""));
    return false;
  };
  hl->KeyDown(VK_LSHIFT);
  hl->KeyDown(VK_TAB);
  hl->KeyUp(VK_TAB);
  hl->KeyUp(VK_LSHIFT);
  hl->KeyDown(VK_CAPITAL);
  hl->KeyUp(VK_CAPITAL);
  hl->KeyDown('A');
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);  // nothing read yet: as before the keys
  hl->RunUntilIdle();
  EXPECT_EQ(seen, (Log{"down 160 shift lshift", "down 9 shift lshift", "up 9 shift lshift", "up 160",
                       "down 20 caps", "up 20 caps", "down 65 caps"}));
  hl->KeyDown(VK_SHIFT);
  DestroyWindow(top);  // the key's message goes with the window
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  hl->KeyUp(VK_SHIFT);
  hl->KeyDown(VK_CAPITAL);
  hl->KeyUp(VK_CAPITAL);
  EXPECT_FALSE(GetKeyState(VK_CAPITAL) & 1);
  hl->KeyUp('A');
}

TEST_F(Input, TheWheelGoesToTheFocusAndUpToTheFirstWindowThatTakesIt) {
  SetFocus(right);
  g_logged = {WM_MOUSEWHEEL};
  hl->Wheel(50, 50, -240);  // over left: the focus takes it all the same
  hl->RunUntilIdle();
  EXPECT_EQ(g_log, (Log{"right:MOUSEWHEEL", "top:MOUSEWHEEL"}));
  // A window that scrolls keeps it.
  g_log.clear();
  g_handlers[right] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) { return m == WM_MOUSEWHEEL && (*r = 0, true); };
  hl->Wheel(50, 50, 120);
  hl->RunUntilIdle();
  EXPECT_EQ(g_log, (Log{"right:MOUSEWHEEL"}));
}

TEST_F(Input, ClickingAnInactiveWindowActivatesIt) {
  HWND other = Make("other", WS_POPUP | WS_VISIBLE, 400, 100, 100, 100);
  EXPECT_EQ(GetActiveWindow(), other);
  g_logged = {WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS};
  hl->Click(150, 150);
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(g_log, (Log{"other:NCACTIVATE", "other:ACTIVATE", "top:NCACTIVATE", "top:ACTIVATE", "top:SETFOCUS"}));
  EXPECT_EQ(GetTopWindow(nullptr), top);  // and brings it to the top
}

TEST_F(Input, AWindowGoingInactiveStillHasItsFocusWhenItHearsSo) {
  SetActiveWindow(top);
  SetFocus(right);
  HWND focusThen = nullptr;
  g_handlers[top] = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_ACTIVATE && LOWORD(wp) == WA_INACTIVE) focusThen = GetFocus();
    return false;
  };
  HWND other = Make("other", WS_POPUP | WS_VISIBLE, 400, 100, 100, 100);
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(focusThen, right);
  EXPECT_EQ(GetFocus(), other);
  g_handlers.erase(top);  // its handler sees this test's locals
}

TEST_F(Input, MouseLeaveWhenThePointerGoesElsewhereAndHoverWhenItRests) {
  hl->MoveMouse(110, 110);
  hl->RunUntilIdle();
  g_mouse.clear();
  TRACKMOUSEEVENT t;
  t.dwFlags = TME_LEAVE | TME_HOVER;
  t.hwndTrack = left;
  t.dwHoverTime = 300;
  ASSERT_TRUE(TrackMouseEvent(&t));
  hl->AdvanceTime(299);
  EXPECT_TRUE(g_mouse.empty());
  hl->AdvanceTime(1);
  EXPECT_EQ(g_mouse, (Log{"left:MOUSEHOVER 10,10"}));
  g_mouse.clear();
  hl->MoveMouse(111, 110);  // still inside: nothing
  hl->MoveMouse(250, 110);
  hl->MoveMouse(110, 110);  // tracking ended: no second leave
  hl->MoveMouse(250, 110);
  hl->RunUntilIdle();
  EXPECT_EQ(g_mouse, (Log{"left:MOUSEMOVE 11,10", "left:MOUSELEAVE", "right:MOUSEMOVE 49,9",
                          "left:MOUSEMOVE 10,10", "right:MOUSEMOVE 49,9"}));
  g_mouse.clear();
  t.dwFlags = TME_LEAVE;
  t.hwndTrack = right;
  TrackMouseEvent(&t);
  SetCapture(left);  // another window gets the pointer
  hl->MoveMouse(251, 110);
  hl->RunUntilIdle();
  EXPECT_EQ(g_mouse, (Log{"right:MOUSELEAVE", "left:MOUSEMOVE 151,10"}));
}
}  // namespace

// Caption drags: a press on the caption arms the move; it starts only once the
// pointer has gone past the drag threshold (4 px) with the button still down,
// either handed to the window manager or done by the layer itself.
namespace {
struct DragCase {
  const char* name;
  bool windowManager;
  bool refuseMove;  // the window answers SC_MOVE itself, without moving
  int dx, dy;       // where the pointer goes with the button down
  POINT expectOrigin;
  std::size_t expectManagerMoves;
};

TEST_F(UserTest, CaptionDragStartsPastTheThresholdAndOnlyIfTheWindowAllowsIt) {
  const DragCase cases[] = {
      {"quick click, layer", false, false, 0, 0, {100, 100}, 0},
      {"quick click, window manager", true, false, 0, 0, {100, 100}, 0},
      {"within the threshold", true, false, 4, -4, {100, 100}, 0},
      {"past it, window manager", true, false, 5, 0, {100, 100}, 1},
      {"past it, layer", false, false, 40, 25, {140, 125}, 0},
      {"refused, window manager", true, true, 40, 25, {100, 100}, 0},
      {"refused, layer", false, true, 40, 25, {100, 100}, 0},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::HeadlessOptions options;
    options.windowManagerMoves = c.windowManager;
    platform::HeadlessBackend& backend = platform::UseHeadlessBackend(options);
    HWND w = Make("framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 120);
    if (c.refuseMove)
      g_handlers[w] = [](HWND, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
        if (m != WM_SYSCOMMAND || (wp & 0xFFF0) != SC_MOVE) return false;
        *r = 0;
        return true;
      };
    backend.RunUntilIdle();
    ASSERT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(160, 110)), HTCAPTION);
    backend.MoveMouse(160, 110);
    backend.Press(160, 110);
    backend.RunUntilIdle();
    backend.MoveMouse(160 + c.dx, 110 + c.dy);
    backend.RunUntilIdle();
    backend.Release(160 + c.dx, 110 + c.dy);
    backend.RunUntilIdle();
    // Moving on after the release moves nothing and starts nothing.
    backend.MoveMouse(300, 300);
    backend.RunUntilIdle();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, c.expectOrigin.x);
    EXPECT_EQ(r.top, c.expectOrigin.y);
    ASSERT_EQ(backend.WindowManagerMoves().size(), c.expectManagerMoves);
    // The window manager is told where the drag began, so the way the
    // pointer went before the threshold counts.
    if (c.expectManagerMoves) {
      EXPECT_EQ(backend.WindowManagerMoves()[0].x, 160);
    }
    DestroyWindow(w);
    g_handlers.clear();
  }
}
}  // namespace

// A window manager may move the window and the pointer together, so that the
// next press on the caption comes at the same point: a second drag started at
// once is a drag again, not the second click of a double click.
TEST_F(UserTest, CaptionDragHandedToTheWindowManagerEndsTheClickSequence) {
  platform::HeadlessOptions options;
  options.windowManagerMoves = true;
  platform::HeadlessBackend& backend = platform::UseHeadlessBackend(options);
  HWND w = Make("framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 120);
  backend.RunUntilIdle();
  for (int drag = 0; drag < 2; ++drag) {
    backend.MoveMouse(160, 110);
    backend.Press(160, 110);
    backend.RunUntilIdle();
    backend.MoveMouse(170, 110);
    backend.RunUntilIdle();
    backend.Release(170, 110);
    backend.RunUntilIdle();
  }
  EXPECT_EQ(backend.WindowManagerMoves().size(), 2u);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 200);  // nothing took a double click for maximize
  DestroyWindow(w);
}
