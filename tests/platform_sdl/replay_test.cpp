// The SDL backend's translation of SDL events into input, without a display:
// recorded (and written) sessions replayed into headless windows, for
// keyboard, text input, composition, magnification, window-manager requests
// and the hit test.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/controls.h"
#include "platform/gbk.h"
#include "platform/headless.h"
#include "platform/user.h"
#include "sdl_input.h"
#include "sdl_session.h"

namespace {

using platform::sdl::InputAction;
using K = InputAction::Kind;

LRESULT CALLBACK TopProc(HWND h, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(h, m, wp, lp); }

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    hl = &platform::UseHeadlessBackend();
    platform::RegisterStandardControls();
    WNDCLASSA wc{};
    wc.lpfnWndProc = TopProc;
    wc.lpszClassName = "ReplayTop";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
  }
  void TearDown() override {
    for (HWND h : {edit, top})
      if (IsWindow(h)) DestroyWindow(h);
    hl->RunUntilIdle();
  }
  // The window of the recorded session: 700 x 450 at 162,159 (frame
  // included) with an edit box under the point the session clicks.
  void MakeWindow(int x = 162, int y = 159, int w = 700, int h = 450) {
    top = CreateWindowExA(0, "ReplayTop", "replay", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr,
                          nullptr);
    edit = CreateWindowExA(WS_EX_CLIENTEDGE, WC_EDITA, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 330, 190, 150, 30,
                           top, nullptr, nullptr, nullptr);
    hl->RunUntilIdle();
  }
  std::vector<InputAction> Play(const std::string& session, std::string* error = nullptr) {
    std::string why;
    auto actions = platform::sdl::ReplaySession(session, {{2, top}}, [this] { hl->RunUntilIdle(); }, &why);
    hl->RunUntilIdle();
    if (error) *error = why;
    else EXPECT_EQ(why, "");
    return actions;
  }
  static std::string Text(HWND h) {
    char buf[256] = {};
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
  }
  static std::vector<K> Kinds(const std::vector<InputAction>& actions) {
    std::vector<K> out;
    for (const auto& a : actions) out.push_back(a.kind);
    return out;
  }

  platform::HeadlessBackend* hl = nullptr;
  HWND top = nullptr, edit = nullptr;
};

TEST_F(Replay, RecordedTypingReachesTheBoxOnceAndEscGoesOnAsAKey) {
  MakeWindow();
  std::ifstream in(std::string(SESSION_DIR) + "/typing_in_a_box.session");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  auto actions = Play(text.str());
  // With text input on, the keys of letters come separately from their
  // characters, so "ab" is typed once, not twice.
  EXPECT_EQ(Text(edit), "ab");
  EXPECT_EQ(GetFocus(), edit);
  int escDown = 0, texts = 0;
  for (const auto& a : actions) {
    if (a.kind == K::Key && a.vk == VK_ESCAPE && a.down) ++escDown;
    if (a.kind == K::Key && a.vk == 'A') {
      EXPECT_EQ(a.keyText, platform::KeyText::Separate);
    }
    if (a.kind == K::Text) ++texts;
  }
  EXPECT_EQ(escDown, 1);
  EXPECT_EQ(texts, 2);
}

TEST_F(Replay, KeypadDigitsTypeOnceWhateverSdlThinksOfNumLock) {
  MakeWindow();
  std::ifstream in(std::string(SESSION_DIR) + "/keypad_with_numlock.session");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  auto actions = Play(text.str());
  EXPECT_EQ(Text(edit), "123456");
  for (const auto& a : actions)
    if (a.kind == K::Key && a.vk >= VK_NUMPAD0 && a.vk <= VK_NUMPAD0 + 9) {
      EXPECT_EQ(a.keyText, platform::KeyText::Separate);
    }
}

TEST_F(Replay, CompositionKeepsItsKeysAndACommitInPiecesArrivesWhole) {
  MakeWindow();
  SetFocus(edit);
  hl->RunUntilIdle();
  auto actions = Play(
      "window 2 162 159 862 609\n"
      "textinput on\n"
      "keydown 2 110 17 0\n"     // n: starts composing
      "editing 6e\n"
      "keyup 2 110 17 0\n"
      "editing 6e69\n"           // "ni"
      "keydown 2 13 40 0\n"      // Return while composing: the input method's
      "keyup 2 13 40 0\n"
      "text e4bd\n"              // 你 committed in two pieces
      "text a0\n"
      "editing \n"
      "flush\n"
      "textinput off\n"
      "keydown 2 97 4 0\n"       // without text input a key makes its own character
      "keyup 2 97 4 0\n");
  ASSERT_EQ(Kinds(actions), (std::vector<K>{K::Key, K::Composition, K::Key, K::Composition, K::Composition,
                                            K::Text, K::Key, K::Key}));
  EXPECT_EQ(actions[3].text, "ni");
  EXPECT_EQ(actions[4].text, "");
  EXPECT_EQ(actions[5].text, "\xE4\xBD\xA0");
  EXPECT_EQ(actions[6].keyText, platform::KeyText::Translate);
  EXPECT_EQ(Text(edit), platform::GbkFromUtf8("\xE4\xBD\xA0") + "a");
}

TEST_F(Replay, MagnifiedPointsMapBackToCorePointsAndMovesFollowTheWindow) {
  MakeWindow(100, 100, 200, 100);
  auto actions = Play(
      "scale 2\n"
      "window 2 100 100 300 200\n"
      "motion 2 41 21\n"         // real pixels inside the window
      "motion 2 -3 -1\n"         // left of and above it (a drag): floor, not truncation
      "winevent 2 4 401 300\n"   // moved to real 401,300: core 200,150
      "motion 2 0 0\n"
      "down 2 4 0 0\n"           // a side button: nothing
      "wheel 2 1 1 0 0\n");      // flipped wheel: towards the user
  ASSERT_EQ(Kinds(actions), (std::vector<K>{K::PointerMove, K::PointerMove, K::Moved, K::PointerMove, K::Wheel}));
  EXPECT_EQ(actions[0].at.x, 120);
  EXPECT_EQ(actions[0].at.y, 110);
  EXPECT_EQ(actions[1].at.x, 98);
  EXPECT_EQ(actions[1].at.y, 99);
  EXPECT_EQ(actions[2].at.x, 200);
  EXPECT_EQ(actions[2].at.y, 150);
  EXPECT_EQ(actions[3].at.x, 200);
  EXPECT_EQ(actions[4].delta, -WHEEL_DELTA);
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, 150);
  EXPECT_EQ(r.right - r.left, 200);
}

TEST_F(Replay, AWindowManagerCloseAsksTheWindowToClose) {
  MakeWindow();
  Play("window 2 162 159 862 609\nwinevent 2 14 0 0\n");
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(Replay, OnlyTheEdgesGoToTheWindowManager) {
  const std::pair<LRESULT, SDL_HitTestResult> table[] = {
      {HTCAPTION, SDL_HITTEST_NORMAL},          {HTCLIENT, SDL_HITTEST_NORMAL},
      {HTSYSMENU, SDL_HITTEST_NORMAL},          {HTLEFT, SDL_HITTEST_RESIZE_LEFT},
      {HTTOPRIGHT, SDL_HITTEST_RESIZE_TOPRIGHT}, {HTBOTTOMRIGHT, SDL_HITTEST_RESIZE_BOTTOMRIGHT},
      {HTBOTTOM, SDL_HITTEST_RESIZE_BOTTOM},
  };
  for (const auto& [hit, expected] : table) EXPECT_EQ(platform::sdl::HitTestResultOf(hit), expected) << hit;
}

TEST_F(Replay, MalformedLinesStopTheReplayWithTheirNumber) {
  MakeWindow();
  const char* bad[] = {
      "motion 2 1",          "motion 2 1 2 3",        "down 2 9 0 0",         "text",
      "text 6",              "text zz",               "text 00",              "keydown 2 97 99999 0",
      "scale 0",             "textinput maybe",       "window 2 1 2 3",       "bogus 1 2",
      "text 61616161616161616161616161616161616161616161616161616161616161616161",
  };
  for (const char* line : bad) {
    std::string error;
    auto actions =
        Play(std::string("# a comment\n\nwindow 2 162 159 862 609\nmotion 2 1 1\n") + line + "\nmotion 2 5 5\n", &error);
    EXPECT_EQ(error.rfind("line 5: ", 0), 0u) << line << " -> " << error;
    EXPECT_EQ(actions.size(), 1u) << line;  // the events before it were played
  }
}

}  // namespace
