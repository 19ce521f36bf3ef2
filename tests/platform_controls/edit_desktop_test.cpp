// EDIT and the Linux desktop's text conventions: selecting sets the primary
// selection and a middle click pastes it; a right click opens the context
// menu (Undo, Cut, Copy, Paste, Delete, Select All), whose own message loop is
// driven here through the headless backend's block handler.
#include <deque>
#include <functional>

#include "controls_fixture.h"
#include "support/shots.h"

namespace controlstest {
namespace {

class EditDesktopTest : public ControlsTest {
 protected:
  void TearDown() override {
    hl->SetBlockHandler(nullptr);
    platform::SetPrimarySelectionText("");
    ControlsTest::TearDown();
  }
  HWND Edit(const char* text, DWORD style = ES_AUTOHSCROLL, int y = 10) {
    HWND e = Child(WC_EDITA, text, style, 10, y, 200, 22, 5, nullptr, WS_EX_CLIENTEDGE);
    SetFocus(e);
    hl->RunUntilIdle();
    return e;
  }
  static POINT CaretAt(HWND e, int pos) {
    SendMessageA(e, EM_SETSEL, pos, pos);
    POINT p{};
    GetCaretPos(&p);
    return p;
  }
  static std::string Selection(HWND e) {
    DWORD a = 0, b = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return Text(e).substr(a, b - a);
  }
  static HWND OpenMenu() { return FindWindowA("OndraEditMenu", nullptr); }

  // Right-clicks the box at a client point; while its menu waits for input,
  // each step runs in turn (Esc when they are used up, so nothing hangs).
  // Returns how many steps ran with the menu open.
  int RightClick(HWND e, POINT at, std::vector<std::function<void(HWND menu)>> steps) {
    std::deque<std::function<void(HWND)>> queue(steps.begin(), steps.end());
    int ran = 0;
    hl->SetBlockHandler([&](DWORD, DWORD) {
      HWND menu = OpenMenu();
      if (!menu || queue.empty()) {
        hl->KeyDown(VK_ESCAPE);
        hl->KeyUp(VK_ESCAPE);
        return;
      }
      auto step = queue.front();
      queue.pop_front();
      ++ran;
      step(menu);
    });
    POINT s = Screen(e, at.x, at.y);
    hl->MoveMouse(s.x, s.y);
    hl->Press(s.x, s.y, platform::MouseButton::Right);
    hl->Release(s.x, s.y, platform::MouseButton::Right);
    hl->RunUntilIdle();
    hl->SetBlockHandler(nullptr);
    EXPECT_EQ(OpenMenu(), nullptr);
    return ran;
  }
  std::function<void(HWND)> Hit(UINT vk) {
    return [this, vk](HWND) {
      hl->KeyDown(vk);
      hl->KeyUp(vk);
    };
  }
  // A left click on the menu's item at index (separators count).
  std::function<void(HWND)> ClickItem(int index) {
    return [this, index](HWND menu) {
      const int heights[] = {18, 8, 18, 18, 18, 18, 8, 18};
      int y = 2;
      for (int i = 0; i < index; ++i) y += heights[i];
      RECT r;
      GetWindowRect(menu, &r);
      hl->Click(r.left + 30, r.top + y + heights[index] / 2);
    };
  }
};

TEST_F(EditDesktopTest, SelectingSetsThePrimarySelectionAndAMiddleClickPastesIt) {
  HWND e = Edit("hello world");
  POINT five = CaretAt(e, 5);
  // A drag, a double click and Shift+Home each offer what they select.
  Press(e, 2, five.y + 4);
  Move(e, five.x, five.y + 4);
  Release(e, five.x, five.y + 4);
  EXPECT_EQ(platform::GetPrimarySelectionText(), "hello");
  POINT eight = CaretAt(e, 8);
  Click(e, eight.x, eight.y + 4);
  Click(e, eight.x, eight.y + 4);
  EXPECT_EQ(platform::GetPrimarySelectionText(), "world");
  Key(VK_END);
  hl->KeyDown(VK_SHIFT);
  Key(VK_HOME);
  hl->KeyUp(VK_SHIFT);
  hl->RunUntilIdle();
  EXPECT_EQ(platform::GetPrimarySelectionText(), "hello world");

  // A password is never offered.
  HWND secret = Edit("abc", ES_AUTOHSCROLL | ES_PASSWORD, 40);
  Chord(VK_CONTROL, 'A');
  EXPECT_EQ(Selection(secret), "abc");
  EXPECT_EQ(platform::GetPrimarySelectionText(), "hello world");

  // A middle click pastes it where the pointer is, and takes the focus.
  platform::SetPrimarySelectionText(Gbk("中"));
  HWND target = Edit("ab", ES_AUTOHSCROLL, 70);
  POINT one = CaretAt(target, 1);
  SetFocus(e);
  hl->RunUntilIdle();
  POINT s = Screen(target, one.x, one.y + 4);
  hl->Press(s.x, s.y, platform::MouseButton::Middle);
  hl->Release(s.x, s.y, platform::MouseButton::Middle);
  hl->RunUntilIdle();
  EXPECT_EQ(Text(target), Gbk("a中b"));
  EXPECT_EQ(GetFocus(), target);
  // Not into a read-only box.
  HWND readOnly = Edit("ro", ES_AUTOHSCROLL | ES_READONLY, 100);
  s = Screen(readOnly, 4, 6);
  hl->Press(s.x, s.y, platform::MouseButton::Middle);
  hl->Release(s.x, s.y, platform::MouseButton::Middle);
  hl->RunUntilIdle();
  EXPECT_EQ(Text(readOnly), "ro");
}

TEST_F(EditDesktopTest, ContextMenuCommandsActOnTheBoxAndOnlyWhenTheyCan) {
  HWND e = Edit("hello world");
  SendMessageA(e, EM_SETSEL, 0, 5);
  // Its letter copies; the menu closes.
  EXPECT_EQ(RightClick(e, POINT{20, 6}, {Hit('C')}), 1);
  EXPECT_EQ(platform::GetClipboardText(), "hello");
  // Select All by a click on its item, after the pointer has shown the menu.
  EXPECT_EQ(RightClick(e, POINT{20, 6},
                       {[this](HWND menu) {
                          RECT r;
                          GetWindowRect(menu, &r);
                          testsupport::ExpectMatchesGolden(testsupport::Shoot(*hl, menu, "edit_menu.png"),
                                                           GOLDEN_DIR "/edit_menu.png");
                          hl->MoveMouse(r.left + 30, r.top + 60);
                        },
                        ClickItem(7)}),
            2);
  EXPECT_EQ(Selection(e), "hello world");
  // Delete, then Undo by the keyboard: Down from nothing goes to the first item.
  RightClick(e, POINT{20, 6}, {Hit('D')});
  EXPECT_EQ(Text(e), "");
  RightClick(e, POINT{20, 6}, {Hit(VK_DOWN), Hit(VK_RETURN)});
  EXPECT_EQ(Text(e), "hello world");
  // Paste at the caret.
  SendMessageA(e, EM_SETSEL, 11, 11);
  RightClick(e, POINT{20, 6}, {Hit('P')});
  EXPECT_EQ(Text(e), "hello worldhello");

  // Esc closes the menu only: the window and the text stay.
  RightClick(e, POINT{20, 6}, {Hit(VK_ESCAPE)});
  EXPECT_TRUE(IsWindow(top));
  EXPECT_EQ(Text(e), "hello worldhello");
  // A press outside the menu closes it, and nothing is done.
  RightClick(e, POINT{20, 6}, {[this](HWND) { hl->Click(400, 400); }});
  EXPECT_EQ(Text(e), "hello worldhello");

  // Disabled commands do nothing: no cut or copy out of a password box, no
  // paste, cut or delete in a read-only one.
  platform::SetClipboardText("clip");
  HWND secret = Edit("abc", ES_AUTOHSCROLL | ES_PASSWORD, 40);
  SendMessageA(secret, EM_SETSEL, 0, -1);
  RightClick(secret, POINT{10, 6}, {Hit('T'), Hit('C'), ClickItem(2)});
  EXPECT_EQ(Text(secret), "abc");
  EXPECT_EQ(platform::GetClipboardText(), "clip");
  HWND readOnly = Edit("ro", ES_AUTOHSCROLL | ES_READONLY, 70);
  SendMessageA(readOnly, EM_SETSEL, 0, -1);
  RightClick(readOnly, POINT{10, 6}, {Hit('P'), Hit('T'), Hit('D')});
  EXPECT_EQ(Text(readOnly), "ro");
  RightClick(readOnly, POINT{10, 6}, {Hit('C')});
  EXPECT_EQ(platform::GetClipboardText(), "ro");
}

}  // namespace
}  // namespace controlstest
