// The tip window on the headless screen (1024 x 768, virtual clock from
// 1000): the pointer watch with its rest and limit, the text request, the
// suppression by the message hook, placement at the screen edges, painting,
// and the tab control's page tips.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"
#include "support/shots.h"
#include "units/extended/page_control.h"
#include "units/extended/tip_window.h"

namespace {

using namespace ondra::tessary;

// What the test window answers to the text request.
struct TextRequests {
  int count = 0;
  LPARAM where = 0;
  LRESULT answer = 0;
  std::string replacement;
};
TextRequests g_requests;

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == ondra::kTipTextMessage) {
    ++g_requests.count;
    g_requests.where = lParam;
    if (!g_requests.replacement.empty()) *reinterpret_cast<std::string*>(wParam) = g_requests.replacement;
    return g_requests.answer;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class TipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl = &platform::UseHeadlessBackend();
    g_requests = TextRequests{};
    WNDCLASSA wc{};
    wc.lpfnWndProc = TestWindowProc;
    wc.lpszClassName = "TipTestWindow";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    RegisterClassA(&wc);
    // The owner covers (100, 100)-(500, 400) on the screen.
    owner = CreateWindowExA(0, "TipTestWindow", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    hl->MoveMouse(0, 0);
    hl->RunUntilIdle();
    tip = std::make_unique<TipWindow>();
    tip->Create(owner);
    ASSERT_TRUE(IsWindow(tip->Handle()));
  }
  void TearDown() override {
    tip.reset();
    if (IsWindow(owner)) DestroyWindow(owner);
    hl->RunUntilIdle();
  }

  void MoveTo(int x, int y) {
    hl->MoveMouse(x, y);
    hl->RunUntilIdle();
  }
  // Moves the pointer and lets it rest long enough for any tip to show:
  // one tick notices the move, the pointer then rests for 400 ms.
  void RestAt(int x, int y) {
    MoveTo(x, y);
    hl->AdvanceTime(600);
  }
  RECT TipRect() {
    RECT r{};
    GetWindowRect(tip->Handle(), &r);
    return r;
  }
  int TipWidth() { return tip->Layout().widest; }
  int TipHeight() { return tip->Layout().lastY + tip->Layout().lineHeight + 5; }

  platform::HeadlessBackend* hl = nullptr;
  HWND owner = nullptr;
  std::unique_ptr<TipWindow> tip;
};

TEST_F(TipTest, ShowsAfterTheRestBelowThePointerAndHidesAfterEightSeconds) {
  tip->AddTool(owner, "hello");
  EXPECT_EQ(GetWindowLongA(tip->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
  MoveTo(150, 150);
  hl->AdvanceTime(400);  // the tick at 1200 notices the move; at 1400 it has rested 200 ms
  EXPECT_FALSE(tip->Visible());
  EXPECT_EQ(g_requests.count, 0);
  hl->AdvanceTime(200);  // 1600: rested 400 ms
  ASSERT_TRUE(tip->Visible());
  EXPECT_EQ(tip->Text(), "hello");
  EXPECT_EQ(g_requests.count, 1);
  EXPECT_EQ(g_requests.where, MAKELPARAM(50, 50));  // client coordinates of the tool's window
  const RECT r = TipRect();
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.top, 150 + 21);
  EXPECT_EQ(r.right - r.left, TipWidth() + 5);
  EXPECT_EQ(r.bottom - r.top, TipHeight());
  EXPECT_EQ(GetActiveWindow() == tip->Handle(), false);

  hl->AdvanceTime(7800);  // shown for 7800 ms
  EXPECT_TRUE(tip->Visible());
  hl->AdvanceTime(200);  // 8000 ms: over the limit
  EXPECT_FALSE(tip->Visible());
  EXPECT_TRUE(tip->Suppressed());
  hl->AdvanceTime(2000);  // no new tip until the pointer moves
  EXPECT_FALSE(tip->Visible());
  RestAt(151, 150);
  EXPECT_TRUE(tip->Visible());
}

TEST_F(TipTest, TextRequestReplacesOrSuppresses) {
  tip->AddTool(owner, "own text");
  g_requests.replacement = "from the window";
  RestAt(150, 150);
  ASSERT_TRUE(tip->Visible());
  EXPECT_EQ(tip->Text(), "from the window");

  tip->Hide();
  g_requests.answer = -1;
  RestAt(160, 150);
  EXPECT_FALSE(tip->Visible());
  EXPECT_EQ(g_requests.count, 2);
  // A rest is asked about once: nothing more until the pointer moves.
  hl->AdvanceTime(2000);
  EXPECT_EQ(g_requests.count, 2);
  EXPECT_FALSE(tip->Watching());
  RestAt(161, 150);
  EXPECT_EQ(g_requests.count, 3);
  EXPECT_FALSE(tip->Visible());
}

// Timer messages that reach the thread's windows, seen by a get-message hook.
int g_timerMessages = 0;
HHOOK g_countHook = nullptr;
LRESULT CALLBACK CountTimers(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && lParam && reinterpret_cast<const MSG*>(lParam)->message == WM_TIMER) ++g_timerMessages;
  return CallNextHookEx(g_countHook, code, wParam, lParam);
}

// An idle program sleeps: the watch runs only while the pointer moves over a
// window that has tips or a tip shows, and 20 idle seconds bring no timer
// message, whether the pointer is outside, at rest over a tool after its tip
// went, or over a window without tips.
TEST_F(TipTest, NoTimerWhileNothingCanShow) {
  g_countHook = SetWindowsHookExA(WH_GETMESSAGE, &CountTimers, nullptr, 0);
  ASSERT_NE(g_countHook, nullptr);
  auto idle = [&](const char* what) {
    g_timerMessages = 0;
    hl->AdvanceTime(20000);
    EXPECT_EQ(g_timerMessages, 0) << what;
    EXPECT_FALSE(tip->Watching()) << what;
  };
  idle("the pointer outside, no tools");
  MoveTo(150, 150);
  EXPECT_FALSE(tip->Watching());
  idle("the pointer over a window without tips");

  tip->AddTool(owner, "hello");
  MoveTo(0, 0);
  idle("the pointer outside");
  MoveTo(150, 150);
  EXPECT_TRUE(tip->Watching());
  hl->AdvanceTime(600);
  ASSERT_TRUE(tip->Visible());
  hl->AdvanceTime(8000);  // hidden after its time
  EXPECT_FALSE(tip->Visible());
  idle("the pointer at rest after the tip");
  RestAt(151, 150);  // a move brings it back as before
  EXPECT_TRUE(tip->Visible());
  hl->Click(151, 150);
  hl->RunUntilIdle();
  EXPECT_FALSE(tip->Visible());
  hl->AdvanceTime(200);
  idle("the pointer at rest after a click");
  UnhookWindowsHookEx(g_countHook);
}

TEST_F(TipTest, ToolRectanglesAndDisabledChildren) {
  const RECT corner{0, 0, 50, 50};
  tip->AddTool(owner, "corner", &corner, 7);
  HWND child = CreateWindowExA(0, "TipTestWindow", "", WS_CHILD | WS_VISIBLE, 200, 0, 100, 100, owner,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(5)), nullptr, nullptr);
  tip->AddTool(child, "disabled child");
  EnableWindow(child, FALSE);
  ASSERT_EQ(tip->Tools().size(), 2u);
  EXPECT_EQ(tip->Tools()[0].value, 7);

  RestAt(250, 250);  // in the owner, outside the corner: no tool
  EXPECT_FALSE(tip->Visible());
  RestAt(120, 120);
  ASSERT_TRUE(tip->Visible());
  EXPECT_EQ(tip->Text(), "corner");
  RestAt(350, 150);  // over the disabled child
  ASSERT_TRUE(tip->Visible());
  EXPECT_EQ(tip->Text(), "disabled child");

  tip->RemoveAllTools();
  RestAt(120, 121);
  EXPECT_FALSE(tip->Visible());
}

TEST_F(TipTest, InputHidesAndSuppresses) {
  tip->AddTool(owner, "hello");
  RestAt(150, 150);
  ASSERT_TRUE(tip->Visible());
  hl->Click(150, 150);
  hl->RunUntilIdle();
  EXPECT_FALSE(tip->Visible());
  EXPECT_TRUE(tip->Suppressed());
  hl->AdvanceTime(2000);
  EXPECT_FALSE(tip->Visible());

  // Moving with a button down keeps the suppression; moving freely ends it.
  hl->Press(150, 150);
  MoveTo(160, 150);
  EXPECT_TRUE(tip->Suppressed());
  hl->Release(160, 150);
  hl->AdvanceTime(1000);
  EXPECT_FALSE(tip->Visible());
  RestAt(170, 150);
  EXPECT_FALSE(tip->Suppressed());
  ASSERT_TRUE(tip->Visible());

  // Keys and the wheel hide as well.
  hl->KeyDown(VK_SHIFT);
  hl->RunUntilIdle();
  EXPECT_FALSE(tip->Visible());
  hl->KeyUp(VK_SHIFT);
  RestAt(171, 150);
  ASSERT_TRUE(tip->Visible());
  hl->Wheel(171, 150, 120);
  hl->RunUntilIdle();
  EXPECT_FALSE(tip->Visible());
}

TEST_F(TipTest, PlacementAtTheScreenEdges) {
  // Right edge: the tip ends 25 pixels before it.
  MoveTo(1000, 300);
  tip->Show("near the right edge");
  RECT r = TipRect();
  EXPECT_EQ(r.left, 1024 - TipWidth() - 25);
  EXPECT_EQ(r.top, 321);
  // Bottom edge: the tip ends 25 pixels above it.
  MoveTo(10, 760);
  tip->Show("near the bottom");
  r = TipRect();
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 768 - TipHeight() - 25);
  // An explicit point is taken as it is.
  const POINT at{40, 60};
  tip->Show("there", &at);
  r = TipRect();
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 60);
  // Empty text shows nothing new.
  tip->Show("");
  EXPECT_EQ(tip->Text(), "there");
  // Breaks alone are not limited to the lines of a tip: a text of many
  // breaks starts at the top, and the window stays within the screen.
  std::string tall = "x";
  for (int i = 0; i < 300; ++i) tall += "\r\n";
  tip->Show(tall);
  EXPECT_GT(TipHeight(), 768);
  r = TipRect();
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom - r.top, 768);
}

// A screen reader reads a tip as a tool tip named by its text, markup left
// out, one line after another; a new text while shown is a new name.
TEST_F(TipTest, ScreenReadersReadTheTipsText) {
  const POINT at{10, 10};
  int renamed = 0;
  const int listener = platform::a11y::AddListener([&](HWND h, platform::a11y::Event e) {
    renamed += h == tip->Handle() && e == platform::a11y::Event::NameChanged;
  });
  tip->Show("<b>Bold</b> and <color=red>red</color>\r\nnext", &at);
  platform::a11y::AccessibleInfo info;
  ASSERT_TRUE(platform::a11y::Describe(tip->Handle(), &info));
  EXPECT_EQ(info.role, platform::a11y::Role::ToolTip);
  EXPECT_EQ(info.name, "Bold and red\nnext");
  EXPECT_TRUE(info.states & platform::a11y::kShowing);
  EXPECT_EQ(renamed, 0);
  tip->Show("other", &at);
  EXPECT_EQ(renamed, 1);
  platform::a11y::RemoveListener(listener);
}

TEST_F(TipTest, PaintsColoursBorderAndText) {
  const POINT at{10, 10};
  tip->Show("<backcolor=65280><bordercolor=255><b>Bold</b> <color=red>\xBA\xEC\xC9\xAB</color>", &at);
  hl->RunUntilIdle();
  const platform::Surface* s = hl->WindowSurfaceOf(tip->Handle());
  ASSERT_NE(s, nullptr);
  auto at_ = [&](int x, int y) { return platform::ColorFromPixel(s->Row(y)[x] & 0xFFFFFF); };
  EXPECT_EQ(at_(0, 0), 0x0000FFu);
  EXPECT_EQ(at_(s->width - 1, s->height - 1), 0x0000FFu);
  EXPECT_EQ(at_(2, 2), 0x00FF00u);
  // The red run is drawn in red.
  const TipRun& red = tip->Layout().runs.back();
  EXPECT_EQ(red.colour, 0x0000FFu);
  int redPixels = 0;
  for (int y = red.y; y < red.y + tip->Layout().lineHeight && y < s->height - 1; ++y)
    for (int x = red.x; x < s->width - 1; ++x) redPixels += at_(x, y) == 0x0000FFu;
  EXPECT_GT(redPixels, 10);
}

TEST_F(TipTest, ScreenshotOfMixedMarkup) {
  const POINT at{10, 10};
  tip->Show(
      "<b>\xB5\xDA\xB6\xFE\xB2\xBD</b>: <i>italic</i>, <u>underline</u>, <s>strike-out</s>\r\n"
      "<color=red>red</color> <c=16711680>blue</c> <color=gray>gray</color> &lt;tag&gt; &-lt;"
      "<p><backcolor=15794175><bordercolor=8421504>\xC7\xEB\xB8\xF8\xC8\xFD\xB8\xF6\xD1\xA1\xCF\xEE\xB4\xF2\xB7\xD6\r\n"
      "<b><i>\xC7\xEB\xB8\xF8\xC8\xFD\xB8\xF6\xD1\xA1\xCF\xEE\xB4\xF2\xB7\xD6</i></b> "
      "<i>\xC7\xEB\xB8\xF8\xC8\xFD\xB8\xF6\xD1\xA1\xCF\xEE\xB4\xF2\xB7\xD6</i>",
      &at);
  hl->RunUntilIdle();
  testsupport::ExpectMatchesGolden(testsupport::Shoot(*hl, tip->Handle(), "tip_markup.png"),
                                   GOLDEN_DIR "/tip_markup.png");
}

TEST_F(TipTest, CreateOnceAndDestroy) {
  const HWND first = tip->Handle();
  tip->Create(owner);
  EXPECT_EQ(tip->Handle(), first);
  tip->AddTool(owner, "hello");
  tip->Destroy();
  EXPECT_FALSE(IsWindow(first));
  // The hook no longer reaches it; input and time go on without it.
  hl->Click(150, 150);
  RestAt(151, 150);
  EXPECT_FALSE(tip->Visible());

  // Destroying the owner takes the tip window with it.
  TipWindow other;
  other.Create(owner);
  const HWND second = other.Handle();
  DestroyWindow(owner);
  hl->RunUntilIdle();
  EXPECT_FALSE(IsWindow(second));
  hl->Click(150, 150);
  hl->AdvanceTime(1000);
}

TEST_F(TipTest, PageHeaderTipsThroughTheTabControl) {
  SetPageTipsFactory(&MakePageTips);
  CPageControl tabs;
  ASSERT_TRUE(tabs.Create(WS_VISIBLE, RECT{10, 10, 310, 210}, owner, 100));
  SetPageTipsFactory(nullptr);
  tabs.SetLayoutMode(HeaderEdge::Top);
  tabs.InsertPage(-1, "First");
  tabs.InsertPage(-1, "Second");
  tabs.SetTooltip(1, "second page");
  tabs.EnablePageTips(true);
  hl->RunUntilIdle();
  HWND tipWindow = FindWindowA(kTipWindowClass, kTipWindowTitle);
  ASSERT_NE(tipWindow, nullptr);
  auto* pageTip = dynamic_cast<TipWindow*>(platform::Wnd::FromHandlePermanent(tipWindow));
  ASSERT_NE(pageTip, nullptr);

  const RECT h = tabs.PageAt(1)->header;
  POINT p{(h.left + h.right) / 2, (h.top + h.bottom) / 2};
  ClientToScreen(tabs.Handle(), &p);
  RestAt(p.x, p.y);
  ASSERT_TRUE(pageTip->Visible());
  EXPECT_EQ(pageTip->Text(), "second page");

  // A header without a tooltip gets none.
  const RECT h0 = tabs.PageAt(0)->header;
  POINT p0{(h0.left + h0.right) / 2, (h0.top + h0.bottom) / 2};
  ClientToScreen(tabs.Handle(), &p0);
  RestAt(p0.x, p0.y);
  EXPECT_FALSE(pageTip->Visible());
}

}  // namespace
