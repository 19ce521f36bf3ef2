// Screenshots of every control in its states, compared with the committed
// pictures, and a few telling pixels where they belong.
#include "controls_fixture.h"
#include "support/shots.h"

namespace controlstest {
namespace {

// Adds one check to the controls fixture. It captures the top window through the headless backend
// and compares the capture with the committed picture of the same name under GOLDEN_DIR.
class ScreenshotTest : public ControlsTest {
 protected:
  void ExpectLooksAsCommitted(const char* name) {
    // The same name is used both for the shot and for the golden path, so renaming a picture means
    // renaming the committed file too.
    testsupport::ExpectMatchesGolden(testsupport::Shoot(*hl, top, name), std::string(GOLDEN_DIR) + "/" + name);
  }
};

TEST_F(ScreenshotTest, ButtonsInTheirStates) {
  // 560 x 330 leaves room for every control laid out below: the rightmost ends at x 370 + 110 =
  // 480 and the group box ends at y 130 + 100 = 230. The committed picture depends on this size.
  MoveWindow(top, 20, 20, 560, 330, TRUE);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Creates a button child with id 1, which all buttons share, and gives it the stock GUI font so
  // that the text in the picture is measured with that font.
  auto make = [&](const char* text, DWORD style, int x, int y, int w, int h) {
    HWND b = Child(WC_BUTTONA, Gbk(text).c_str(), style, x, y, w, h, 1);
    SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return b;
  };
  make("普通 &Normal", BS_PUSHBUTTON, 10, 10, 110, 26);
  make("默认 Default", BS_DEFPUSHBUTTON, 130, 10, 110, 26);
  HWND pressed = make("按下 Pressed", BS_PUSHBUTTON, 250, 10, 110, 26);
  make("禁用 Disabled", BS_PUSHBUTTON | WS_DISABLED, 370, 10, 110, 26);
  HWND focused = make("焦点 Focus", BS_PUSHBUTTON, 10, 46, 110, 26);
  make("平面 Flat", BS_PUSHBUTTON | BS_FLAT, 130, 46, 110, 26);
  HWND pushLike = make("按钮式 PushLike", BS_AUTOCHECKBOX | BS_PUSHLIKE, 250, 46, 110, 26);
  make("左上 TopLeft", BS_PUSHBUTTON | BS_LEFT | BS_TOP, 370, 46, 110, 40);
  // The 150-pixel width is too narrow for this text, and the 44-pixel height leaves room for the
  // wrapped lines.
  make("多行按钮的文字会自动换行 multi-line text wraps", BS_PUSHBUTTON | BS_MULTILINE, 10, 96, 150, 44);

  HWND check = make("选择框 &Check", BS_AUTOCHECKBOX, 180, 96, 130, 20);
  make("未选 Unchecked", BS_AUTOCHECKBOX, 180, 120, 130, 20);
  make("禁用 Disabled", BS_AUTOCHECKBOX | WS_DISABLED, 180, 144, 130, 20);
  make("左侧文字 LeftText", BS_AUTOCHECKBOX | BS_LEFTTEXT | BS_RIGHT, 320, 96, 150, 20);
  HWND r1 = make("单选框 一", BS_AUTORADIOBUTTON, 10, 160, 120, 20);
  make("单选框 二", BS_AUTORADIOBUTTON, 10, 184, 120, 20);
  make("平面 Flat", BS_AUTORADIOBUTTON | BS_FLAT, 10, 208, 120, 20);
  make("分组 Group", BS_GROUPBOX, 320, 130, 200, 100);

  // The states are set after every button exists and before the one idle run, so a single paint
  // shows them all together.
  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(pushLike, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(r1, BM_SETCHECK, BST_CHECKED, 0);
  SetFocus(focused);
  // BM_SETSTATE holds the pressed look without any mouse input, so the capture does not depend on
  // a button being held down.
  SendMessageA(pressed, BM_SETSTATE, TRUE, 0);
  // Lets the pending paints run before the capture.
  hl->RunUntilIdle();
  ExpectLooksAsCommitted("buttons.png");
  // The pressed button shows its dark frame at the very edge.
  EXPECT_EQ(At(pressed, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
}

TEST_F(ScreenshotTest, EditBoxesAndUpDownInTheirStates) {
  MoveWindow(top, 20, 20, 560, 330, TRUE);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Creates an edit child with id 2 and a client edge, using the same stock font as the button
  // test.
  auto make = [&](const char* text, DWORD style, int x, int y, int w, int h) {
    HWND e = Child(WC_EDITA, Gbk(text).c_str(), style, x, y, w, h, 2, nullptr, WS_EX_CLIENTEDGE);
    SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return e;
  };
  HWND normal = make("", ES_AUTOHSCROLL, 10, 10, 200, 22);
  // ES_NOHIDESEL keeps the selection set below visible even though this box never gets the focus.
  HWND selected = make("选中的文字 selection", ES_AUTOHSCROLL | ES_NOHIDESEL, 10, 40, 200, 22);
  HWND password = make("", ES_PASSWORD | ES_AUTOHSCROLL, 10, 70, 200, 22);
  make("只读 read-only", ES_READONLY | ES_AUTOHSCROLL, 10, 100, 200, 22);
  make("禁用 disabled", ES_AUTOHSCROLL | WS_DISABLED, 10, 130, 200, 22);
  make("居中 centred", ES_CENTER | ES_AUTOHSCROLL, 10, 160, 200, 22);
  make("靠右 right", ES_RIGHT | ES_AUTOHSCROLL, 10, 190, 200, 22);
  HWND multi = make("", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, 230, 10, 200, 90);
  HWND spinBuddy = make("", ES_AUTOHSCROLL, 230, 120, 80, 22);
  // UDS_AUTOBUDDY takes spinBuddy, the window created just before it, as its buddy, and
  // UDS_ALIGNRIGHT moves it against that box. The 0, 0 position given here is therefore not where
  // it is drawn.
  HWND spin = Child(UPDOWN_CLASSA, nullptr, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 0, 0, 16, 22, 3);
  HWND spinH = Child(UPDOWN_CLASSA, nullptr, UDS_HORZ, 330, 120, 36, 18, 4);
  // The range is set before the position, so 42 is not clamped to an earlier range.
  SendMessageA(spin, UDM_SETRANGE32, 0, 100);
  SendMessageA(spin, UDM_SETPOS32, 0, 42);

  SendMessageA(selected, EM_SETSEL, 0, 10);
  // Type sends keys to the window that has the focus, so each SetFocus picks the box that receives
  // the text which follows.
  SetFocus(password);
  Type("secret");
  SetFocus(multi);
  Type("第一行 first line");
  Key(VK_RETURN);
  Type("第二行很长很长的一行文字会自动换行 second line wraps");
  Key(VK_RETURN);
  Type("三");
  Key(VK_RETURN);
  Type("四");
  Key(VK_RETURN);
  Type("五");
  SetFocus(normal);
  Type("中文和 ASCII 混合");
  // Holding Shift across the two left arrows selects the last two typed characters in the focused
  // box.
  hl->KeyDown(VK_SHIFT);
  Key(VK_LEFT);
  Key(VK_LEFT);
  hl->KeyUp(VK_SHIFT);
  hl->RunUntilIdle();
  // The press comes before the capture and the release after it, so the arrow appears held in the
  // picture. spinH has no buddy, so the 42 in spinBuddy is untouched.
  Press(spinH, 30, 8);  // hold the right arrow: drawn pressed
  ExpectLooksAsCommitted("edits.png");
  Release(spinH, 30, 8);
  // UDS_SETBUDDYINT wrote the position set by UDM_SETPOS32 into the buddy's text.
  EXPECT_EQ(Text(spinBuddy), "42");
  EXPECT_EQ(Text(password), "secret");
}

}  // namespace
}  // namespace controlstest
