// BUTTON: the press state machine driven by injected input, automatic check
// and radio behaviour, keyboard focus on radio buttons, dialog codes, colours.
#include "controls_fixture.h"

namespace controlstest {
namespace {

class ButtonTest : public ControlsTest {};

// One full click inside the button yields exactly one BN_CLICKED. It reaches the parent as
// WM_COMMAND, carrying the control id 7 and the button's handle, which Record stores.
TEST_F(ButtonTest, OneClickedPerClickAndNoneWhenReleasedOutside) {
  HWND b = Child(WC_BUTTONA, "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 7);
  Click(b, 40, 12);
  ASSERT_EQ(Rec().Count(BN_CLICKED), 1);
  EXPECT_EQ(Rec().commands[0].id, 7);
  EXPECT_EQ(Rec().commands[0].from, b);

  // Pressed, dragged off (drawn raised), released outside: nothing.
  Press(b, 40, 12);
  // Pressing captures the mouse, so later moves outside the button still reach it and can redraw
  // it raised.
  EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(GetCapture(), b);
  Move(b, 200, 100);
  EXPECT_FALSE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  // Releasing outside ends the capture without a notification, so the count stays at 1.
  Release(b, 200, 100);
  EXPECT_EQ(Rec().Count(BN_CLICKED), 1);
  EXPECT_EQ(GetCapture(), nullptr);

  // Dragged off and back in: pressed again, and the release clicks.
  Press(b, 40, 12);
  Move(b, 200, 100);
  Move(b, 41, 13);
  // Moving back inside while the button is still held restores the pushed state, so this release
  // counts as a click.
  EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  Release(b, 41, 13);
  EXPECT_EQ(Rec().Count(BN_CLICKED), 2);
}

TEST_F(ButtonTest, SpaceClicksAndLosingFocusCancels) {
  HWND b = Child(WC_BUTTONA, "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
  HWND other = Child(WC_BUTTONA, "Other", BS_PUSHBUTTON, 10, 40, 80, 24, 2);
  SetFocus(b);
  // Focus messages are processed before any key is injected; otherwise Space could reach a button
  // that has not yet been focused.
  hl->RunUntilIdle();
  Key(VK_SPACE);
  EXPECT_EQ(Rec().Count(BN_CLICKED, b), 1);

  // KeyDown alone pushes the button. Moving focus away before KeyUp must cancel the press, so no
  // second click is reported.
  hl->KeyDown(VK_SPACE);
  hl->RunUntilIdle();
  EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  SetFocus(other);
  hl->KeyUp(VK_SPACE);
  hl->RunUntilIdle();
  EXPECT_EQ(Rec().Count(BN_CLICKED, b), 1);
  EXPECT_FALSE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(ButtonTest, AutomaticCheckBoxTogglesManualOneDoesNot) {
  HWND autoBox = Child(WC_BUTTONA, "auto", BS_AUTOCHECKBOX, 10, 10, 120, 20, 1);
  HWND manual = Child(WC_BUTTONA, "manual", BS_CHECKBOX, 10, 40, 120, 20, 2);
  // The automatic box is clicked twice, once by mouse and once by BM_CLICK. Each toggles it and
  // each notifies, giving the count of 2 checked below. The manual box notifies once but keeps its
  // state.
  Click(autoBox, 5, 10);
  EXPECT_EQ(SendMessageA(autoBox, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  SendMessageA(autoBox, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(autoBox, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  Click(manual, 5, 10);
  EXPECT_EQ(SendMessageA(manual, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(Rec().Count(BN_CLICKED, autoBox), 2);
  EXPECT_EQ(Rec().Count(BN_CLICKED, manual), 1);
  // BM_SETCHECK on a push button is ignored.
  HWND push = Child(WC_BUTTONA, "push", BS_PUSHBUTTON, 10, 70, 80, 24, 3);
  SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
}

TEST_F(ButtonTest, RadioButtonsAreExclusivePerParentOnly) {
  // The pane uses the same class as the top window, so its children's WM_COMMAND messages also
  // land in Rec().
  HWND pane = Child("ControlsTestParent", "", 0, 200, 10, 180, 120, 50);
  HWND a[3], b[2];
  for (int i = 0; i < 3; ++i) a[i] = Child(WC_BUTTONA, "a", BS_AUTORADIOBUTTON, 10, 10 + 25 * i, 120, 20, 10 + i);
  // The b buttons repeat the a buttons' relative positions (y = 10, 35, 60), but inside the pane,
  // making them a separate group.
  for (int i = 0; i < 2; ++i) b[i] = Child(WC_BUTTONA, "b", BS_AUTORADIOBUTTON, 10, 10 + 25 * i, 120, 20, 20 + i, pane);
  SendMessageA(a[0], BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(b[0], BM_SETCHECK, BST_CHECKED, 0);

  // Clicking a[2] unchecks its siblings under the top window and leaves b[0] under the pane
  // checked.
  Click(a[2], 5, 10);
  EXPECT_EQ(SendMessageA(a[0], BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(SendMessageA(a[1], BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(SendMessageA(a[2], BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(SendMessageA(b[0], BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  // One notification, from the clicked button only (clicking with the mouse
  // focuses it, which must not report a second click).
  EXPECT_EQ(Rec().Count(BN_CLICKED), 1);
  EXPECT_EQ(Rec().Count(BN_CLICKED, a[2]), 1);

  // BM_SETCHECK changes only the button it is sent to.
  SendMessageA(a[0], BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(a[2], BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
}

TEST_F(ButtonTest, RadioButtonFocusedFromKeyboardChecksItself) {
  HWND r1 = Child(WC_BUTTONA, "one", BS_AUTORADIOBUTTON, 10, 10, 120, 20, 1);
  HWND r2 = Child(WC_BUTTONA, "two", BS_AUTORADIOBUTTON, 10, 40, 120, 20, 2);
  SendMessageA(r1, BM_SETCHECK, BST_CHECKED, 0);
  // Giving r2 the focus checks it, unchecks r1 and reports one click, as if r2 had been clicked.
  SetFocus(r2);
  hl->RunUntilIdle();
  EXPECT_EQ(SendMessageA(r2, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(SendMessageA(r1, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(Rec().Count(BN_CLICKED, r2), 1);
  // Focusing a checked one again reports nothing.
  HWND push = Child(WC_BUTTONA, "push", BS_PUSHBUTTON, 10, 70, 80, 24, 3);
  // Focus moves away and then back to an r2 that is already checked; the count must stay at 1.
  SetFocus(push);
  SetFocus(r2);
  hl->RunUntilIdle();
  EXPECT_EQ(Rec().Count(BN_CLICKED, r2), 1);
}

TEST_F(ButtonTest, DialogCodesByStyle) {
  struct Case {
    DWORD style;
    LRESULT code;
  } cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},
      {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_RADIOBUTTON | BS_PUSHLIKE, DLGC_BUTTON | DLGC_RADIOBUTTON},
  };
  // Each button is destroyed before the next row, so two children with id 1 never exist at once.
  // The style is streamed in hex to name a failing row.
  for (const Case& c : cases) {
    HWND b = Child(WC_BUTTONA, "x", c.style, 10, 10, 80, 20, 1);
    EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), c.code) << std::hex << c.style;
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, ImageFontAndStyleMessages) {
  HWND b = Child(WC_BUTTONA, "x", BS_PUSHBUTTON | BS_BITMAP, 10, 10, 80, 30, 1);
  HBITMAP bmp = CreateBitmap(8, 8, 1, 32, nullptr);
  // BM_SETIMAGE returns the previous image, which is 0 because the button had none.
  EXPECT_EQ(SendMessageA(b, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp)), 0);
  EXPECT_EQ(SendMessageA(b, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bmp));
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(SendMessageA(b, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  // BM_SETSTYLE replaces only the type bits: the result must be BS_DEFPUSHBUTTON and still
  // WS_CHILD.
  SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
  EXPECT_TRUE(GetWindowLongA(b, GWL_STYLE) & WS_CHILD);
  hl->RunUntilIdle();
  DestroyWindow(b);
  DeleteObject(bmp);
}

TEST_F(ButtonTest, CheckBoxBackgroundAndTextComeFromTheParent) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // The brush is set before the box is created, so the parent answers the box's first
  // WM_CTLCOLORSTATIC with red.
  Rec().staticBrush = red;
  HWND box = Child(WC_BUTTONA, "", BS_AUTOCHECKBOX, 10, 10, 120, 20, 1);
  hl->RunUntilIdle();
  // x = 100 in a 120-wide box with empty text falls on background, not on the check mark.
  EXPECT_EQ(At(box, 100, 10), RGB(255, 0, 0));
  // The brush is cleared before it is deleted, so no later paint uses a deleted handle.
  Rec().staticBrush = nullptr;
  DestroyWindow(box);
  DeleteObject(red);
}

TEST_F(ButtonTest, DisabledButtonIgnoresTheMouse) {
  // WS_DISABLED is passed in the style, so the button is disabled from creation.
  HWND b = Child(WC_BUTTONA, "OK", BS_PUSHBUTTON | WS_DISABLED, 10, 10, 80, 24, 1);
  Click(b, 40, 12);
  EXPECT_EQ(Rec().Count(BN_CLICKED), 0);
}

}  // namespace
}  // namespace controlstest
