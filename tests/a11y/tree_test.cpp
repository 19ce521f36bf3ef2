// The accessible tree without a bus: roles and names of the standard
// controls by style, mnemonics, the label beside an entry, states that follow
// the windows, actions that press like a click, message boxes as alerts, and
// the events windows raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "platform/accessible.h"
#include "platform/controls.h"
#include "platform/headless.h"
#include "platform/msgbox.h"
#include "platform/user.h"
#include "support/screen_test.h"

namespace {

using namespace platform::a11y;

// A label the way the unit libraries make one: it answers the query itself.
LRESULT CALLBACK LabelProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // Fills the AccessibleInfo that lParam points to: role Label, a name taken from the window text,
  // and text set.
  if (m == WM_GETACCESSIBLE) {
    auto* info = reinterpret_cast<AccessibleInfo*>(lp);
    info->role = Role::Label;
    char text[256];
    int n = GetWindowTextA(h, text, sizeof text);
    // A negative or zero count from GetWindowTextA gives an empty name.
    info->name.assign(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    info->text = true;
    return 1;
  }
  return DefWindowProcA(h, m, wp, lp);
}

// Records each WM_COMMAND that reaches the top window as (control id, notification code). SetUp
// clears it, so every test starts with an empty list.
std::vector<std::pair<int, UINT>>& Commands() {
  static std::vector<std::pair<int, UINT>> c;
  return c;
}

LRESULT CALLBACK TopProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) Commands().emplace_back(LOWORD(wp), HIWORD(wp));
  return DefWindowProcA(h, m, wp, lp);
}

class TreeTest : public testsupport::ScreenTest {
 protected:
  // Each window creation is followed by RunUntilIdle, so creation messages have been handled
  // before a test body starts.
  void SetUp() override {
    hl = &testsupport::StartHeadlessScreen();
    platform::RegisterStandardControls();
    testsupport::RegisterTopClass("A11yTop", TopProc);
    WNDCLASSA wc{};
    wc.lpfnWndProc = LabelProc;
    wc.lpszClassName = "A11yLabel";
    RegisterClassA(&wc);
    Commands().clear();
    top = CreateWindowExA(0, "A11yTop", "Form &one", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 320, nullptr,
                          nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    hl->RunUntilIdle();
  }
  void TearDown() override {
    // The listener is removed first, so events from destroying the top window are not recorded.
    if (listener_) RemoveListener(listener_);
    if (IsWindow(top)) DestroyWindow(top);
    hl->RunUntilIdle();
  }

  // Adds WS_CHILD and WS_VISIBLE, makes top the default parent, and passes id as the control id.
  // It runs the queue until idle before returning the handle.
  HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id = 0,
             HWND parent = nullptr) {
    HWND c = CreateWindowExA(0, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent ? parent : top,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    hl->RunUntilIdle();
    return c;
  }
  // A failed Describe is reported without stopping the test; the default AccessibleInfo is then
  // returned.
  static AccessibleInfo Info(HWND h) {
    AccessibleInfo info;
    EXPECT_TRUE(Describe(h, &info));
    return info;
  }
  void Listen() {
    listener_ = AddListener([this](HWND h, Event e) { events_.emplace_back(h, e); });
  }
  // Counts the events recorded for exactly this window and event pair.
  int Count(HWND h, Event e) const {
    return static_cast<int>(std::count(events_.begin(), events_.end(), std::make_pair(h, e)));
  }

  // Zero means no listener is installed.
  int listener_ = 0;
  std::vector<std::pair<HWND, Event>> events_;
};

TEST_F(TreeTest, StandardControlsTakeTheirRoleFromTheirStyle) {
  struct Case {
    const char* cls;
    DWORD style;
    Role role;
    std::uint32_t states;  // at least these
  };
  // Each case checks only the listed states, through a mask, so other states may also be set.
  const Case cases[] = {
      {WC_BUTTONA, BS_PUSHBUTTON, Role::PushButton, kFocusable | kEnabled | kShowing | kVisible},
      {WC_BUTTONA, BS_DEFPUSHBUTTON, Role::PushButton, kDefault},
      {WC_BUTTONA, BS_AUTOCHECKBOX, Role::CheckBox, kCheckable},
      {WC_BUTTONA, BS_CHECKBOX | BS_PUSHLIKE, Role::ToggleButton, kCheckable},
      {WC_BUTTONA, BS_AUTORADIOBUTTON, Role::RadioButton, kCheckable},
      {WC_BUTTONA, BS_GROUPBOX, Role::Panel, 0},
      {WC_EDITA, 0, Role::Entry, kEditable | kSingleLine | kFocusable},
      {WC_EDITA, ES_MULTILINE, Role::Entry, kEditable | kMultiLine},
      {WC_EDITA, ES_PASSWORD, Role::PasswordText, kEditable},
      {WC_EDITA, ES_READONLY, Role::Entry, kSingleLine},
      {UPDOWN_CLASSA, 0, Role::SpinButton, kFocusable},
  };
  int y = 0;
  for (const Case& c : cases) {
    // y += 22 places the first control at 22 and each following one 22 lower.
    HWND h = Child(c.cls, "x", c.style, 10, y += 22, 100, 20);
    AccessibleInfo info = Info(h);
    EXPECT_EQ(info.role, c.role) << c.cls << " " << c.style;
    EXPECT_EQ(info.states & c.states, c.states) << c.cls << " " << c.style << " " << info.states;
    if (c.style & ES_READONLY) {
      EXPECT_FALSE(info.states & kEditable);
    }
  }
  AccessibleInfo frame = Info(top);
  EXPECT_EQ(frame.role, Role::Frame);
  EXPECT_EQ(frame.name, "Form &one");  // a caption is not a mnemonic
  EXPECT_TRUE(frame.states & kActive);
}

TEST_F(TreeTest, AnUpDownControlIsASpinButtonWithItsValue) {
  HWND spin = Child(UPDOWN_CLASSA, "", 0, 10, 10, 16, 24);
  Listen();
  // Range limits given high first must still come out as minimum 1 and maximum 5. The two messages
  // together must raise exactly one ValueChanged.
  SendMessageA(spin, UDM_SETRANGE32, 5, 1);  // reversed limits
  SendMessageA(spin, UDM_SETPOS32, 0, 3);
  AccessibleInfo info = Info(spin);
  EXPECT_EQ(info.role, Role::SpinButton);
  EXPECT_TRUE(info.value);
  EXPECT_EQ(info.current, 3);
  EXPECT_EQ(info.minimum, 1);
  EXPECT_EQ(info.maximum, 5);
  EXPECT_EQ(Count(spin, Event::ValueChanged), 1);
}

TEST_F(TreeTest, CaptionsLoseTheirMnemonicAmpersandsWhichBecomeShortcuts) {
  HWND b = Child(WC_BUTTONA, "&Next", BS_PUSHBUTTON, 10, 10, 80, 20);
  EXPECT_EQ(Info(b).name, "Next");
  EXPECT_EQ(Info(b).shortcut, "Alt+N");
  EXPECT_EQ(Info(b).actions, std::vector<std::string>{"click"});
  struct Case {
    const char* caption;
    const char* name;
    const char* shortcut;
  };
  // A doubled ampersand is one literal ampersand and no mnemonic. In "&&&x" the pair gives '&' and
  // the third marks x, reported as an upper-case Alt+X. A final lone ampersand is dropped.
  const Case cases[] = {
      {"A&&B", "A&B", ""},
      {"&&&x", "&x", "Alt+X"},
      {"\xCF\xC2&n", "\xCF\xC2n", "Alt+N"},  // 下&n: the ampersand after a double-byte character
      {"\xB2\x26", "\xB2\x26", ""},          // a trail byte that looks like '&' is part of its character
      {"end&", "end", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripMnemonic(c.caption), c.name) << c.caption;
    EXPECT_EQ(MnemonicShortcut(c.caption), c.shortcut) << c.caption;
  }
}

TEST_F(TreeTest, AnEntryIsNamedByTheLabelBesideItOrAboveIt) {
  // A form like the wizard's first step: captions on the left of the entries.
  HWND l1 = Child("A11yLabel", "First", 0, 24, 18, 64, 24);
  HWND e1 = Child(WC_EDITA, "typed", 0, 96, 12, 112, 32);
  HWND l2 = Child("A11yLabel", "Second", 0, 24, 48, 64, 24);
  HWND e2 = Child(WC_EDITA, "", 0, 96, 44, 112, 32);
  // A caption above its entry, and a label further left on the same row
  // that is not the nearest.
  Child("A11yLabel", "Far", 0, 0, 110, 20, 20);
  HWND l3 = Child("A11yLabel", "Above", 0, 96, 84, 64, 20);
  HWND e3 = Child(WC_EDITA, "", 0, 96, 106, 112, 24);
  // A hidden label (another page's) never names a shown entry.
  HWND hiddenLabel = Child("A11yLabel", "Hidden", 0, 250, 150, 40, 20);
  ShowWindow(hiddenLabel, SW_HIDE);
  HWND e4 = Child(WC_EDITA, "", 0, 300, 150, 80, 20);
  // Nothing beside, nothing close above.
  HWND e5 = Child(WC_EDITA, "", 0, 300, 250, 80, 20);

  EXPECT_EQ(LabelledBy(e1), l1);
  EXPECT_EQ(Info(e1).name, "First");
  EXPECT_EQ(LabelledBy(e2), l2);
  EXPECT_EQ(Info(e2).name, "Second");
  EXPECT_EQ(LabelledBy(e3), l3);
  EXPECT_EQ(Info(e3).name, "Above");
  EXPECT_EQ(LabelledBy(e4), nullptr);
  EXPECT_EQ(Info(e4).name, "");
  EXPECT_EQ(LabelledBy(e5), nullptr);
  // The entry's text is its text, never its name.
  EXPECT_EQ(WindowText(e1), "typed");
}

TEST_F(TreeTest, AnEntryInARowIsNamedByTheRowsLabelsBackToTheNearestControl) {
  // A row of a form like the wizard's third step: the choice, the caption,
  // the entry; a button further left belongs to another part of the row.
  Child("A11yLabel", "Before", 0, 0, 12, 30, 24);
  Child(WC_BUTTONA, "Go", 0, 32, 12, 30, 24);
  HWND choice = Child("A11yLabel", "Choice 1", 0, 64, 12, 70, 24);
  HWND caption = Child("A11yLabel", "View:", 0, 140, 12, 40, 24);
  HWND e = Child(WC_EDITA, "", 0, 184, 12, 100, 24);
  EXPECT_EQ(LabelledBy(e), caption);
  // Labels are collected leftward up to the nearest other control. The Go button therefore cuts
  // off "Before", and the name joins the two remaining labels with a space.
  EXPECT_EQ(EntryLabels(e), (std::vector<HWND>{choice, caption}));
  EXPECT_EQ(Info(e).name, "Choice 1 View:");
  // Hidden, it takes no name from the labels around it.
  ShowWindow(e, SW_HIDE);
  EXPECT_EQ(Info(e).name, "");
}

TEST_F(TreeTest, RadioButtonsFormAGroupNamedByItsRow) {
  // Like a row of the wizard's second step: the choice, a caption, then a
  // panel of three radio buttons.
  HWND choice = Child("A11yLabel", "Choice 1", 0, 0, 10, 80, 24);
  HWND caption = Child("A11yLabel", "Score:", 0, 84, 10, 40, 24);
  HWND group = Child("A11yTop", "", 0, 130, 10, 150, 24);  // a plain child window: a panel
  HWND r[3];
  for (int i = 0; i < 3; ++i) r[i] = Child(WC_BUTTONA, "n", BS_AUTORADIOBUTTON, 4 + 48 * i, 4, 40, 16, 0, group);
  // The row's first label names the panel, and the caption beside it becomes the description and
  // the LabelledBy result.
  EXPECT_EQ(RowLabel(group), choice);
  EXPECT_EQ(Info(group).name, "Choice 1");
  EXPECT_EQ(Info(group).description, "Score:");
  EXPECT_EQ(LabelledBy(group), caption);
  EXPECT_EQ(RadioGroup(r[1]), (std::vector<HWND>{r[0], r[1], r[2]}));
}

TEST_F(TreeTest, OfALabelBesideAndOneAboveAsCloseTheOneBesideWins) {
  Child("A11yLabel", "Above", 0, 96, 80, 64, 20);
  HWND beside = Child("A11yLabel", "Beside", 0, 20, 108, 70, 20);
  HWND e = Child(WC_EDITA, "", 0, 96, 106, 112, 24);
  // Both gaps are 6 pixels: above, 106 − 100; beside, 96 − 90. On this tie the label beside wins.
  // The "Over" label is created after its entry, so creation order does not decide.
  EXPECT_EQ(LabelledBy(e), beside);
  HWND lone = Child(WC_EDITA, "", 0, 250, 30, 100, 24);
  HWND over = Child("A11yLabel", "Over", 0, 250, 8, 100, 20);
  EXPECT_EQ(LabelledBy(lone), over);
}

TEST_F(TreeTest, PasswordTextIsNeverExposed) {
  HWND p = Child(WC_EDITA, "", ES_PASSWORD, 10, 10, 100, 20);
  SetWindowTextA(p, "s\xC3\xDC\xC2\xEB" "1");  // s密码1
  // One asterisk per character rather than per byte, so the six bytes give four.
  EXPECT_EQ(WindowText(p), "****");
  EXPECT_EQ(Info(p).role, Role::PasswordText);
}

TEST_F(TreeTest, ChildrenReadInRowsAndSkipIgnoredWindows) {
  HWND b = Child(WC_BUTTONA, "B", 0, 200, 10, 40, 20);
  HWND a = Child(WC_BUTTONA, "A", 0, 10, 14, 40, 20);
  HWND c = Child(WC_BUTTONA, "C", 0, 10, 60, 40, 20);
  HWND gone = Child("A11yLabel", "", 0, 10, 90, 40, 20);
  SetWindowLongPtrA(gone, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_GETACCESSIBLE) {
      reinterpret_cast<AccessibleInfo*>(lp)->ignored = true;
      return 1;
    }
    return DefWindowProcA(h, m, wp, lp);
  }));
  // A (y 14) and B (y 10) overlap vertically, so they form one row ordered by x, and C follows on
  // the next row. The window whose info is marked ignored is left out.
  EXPECT_EQ(Children(top), (std::vector<HWND>{a, b, c}));
  std::vector<HWND> tops = TopLevelWindows();
  EXPECT_NE(std::find(tops.begin(), tops.end(), top), tops.end());
}

TEST_F(TreeTest, StatesFollowTheWindows) {
  HWND box = Child(WC_BUTTONA, "check", BS_AUTOCHECKBOX, 10, 10, 80, 20);
  HWND edit = Child(WC_EDITA, "", 0, 10, 40, 80, 20);
  EXPECT_FALSE(Info(box).states & kChecked);
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_TRUE(Info(box).states & kChecked);
  SetFocus(edit);
  EXPECT_TRUE(Info(edit).states & kFocused);
  EXPECT_FALSE(Info(box).states & kFocused);
  EnableWindow(box, FALSE);
  EXPECT_FALSE(Info(box).states & kEnabled);
  ShowWindow(top, SW_HIDE);
  // Hiding the top window leaves the edit's own visible style set, but it is no longer showing.
  EXPECT_EQ(Info(edit).states & (kShowing | kVisible), kVisible);  // visible itself, but not showing
  ShowWindow(top, SW_SHOW);
  ShowWindow(edit, SW_HIDE);
  EXPECT_EQ(Info(edit).states & (kShowing | kVisible), 0u);
}

TEST_F(TreeTest, PressingThroughTheActionIsAClick) {
  HWND b = Child(WC_BUTTONA, "Go", BS_PUSHBUTTON, 10, 10, 80, 20, 5);
  HWND box = Child(WC_BUTTONA, "box", BS_AUTOCHECKBOX, 10, 40, 80, 20, 6);
  EXPECT_TRUE(DoAction(b, 0, 0));
  // DoAction posts the click, so WM_COMMAND arrives only after RunUntilIdle.
  EXPECT_TRUE(Commands().empty());  // through the queue, not inside the call
  hl->RunUntilIdle();
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, UINT>>{{5, BN_CLICKED}}));
  EXPECT_EQ(GetFocus(), b);  // as a mouse press, it takes the focus
  EXPECT_TRUE(DoAction(box, 0, 0));
  hl->RunUntilIdle();
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  // No such action, a disabled or a hidden button: nothing.
  EXPECT_FALSE(DoAction(b, 0, 1));
  EXPECT_FALSE(DoAction(b, 1, 0));
  EnableWindow(b, FALSE);
  EXPECT_FALSE(DoAction(b, 0, 0));
  ShowWindow(box, SW_HIDE);
  EXPECT_FALSE(DoAction(box, 0, 0));
  hl->RunUntilIdle();
  // Only the two successful presses reached the top window. The checkbox click is the second of
  // them.
  EXPECT_EQ(Commands().size(), 2u);
  // A destroyed handle can neither be pressed nor described.
  HWND stale = Child(WC_BUTTONA, "x", 0, 10, 70, 80, 20);
  DestroyWindow(stale);
  EXPECT_FALSE(DoAction(stale, 0, 0));
  AccessibleInfo none;
  EXPECT_FALSE(Describe(stale, &none));
}

TEST_F(TreeTest, AMessageBoxIsAModalAlertWithItsTextAndButtons) {
  AccessibleInfo seen;
  std::vector<HWND> buttons;
  bool alerted = false;
  Listen();
  // The observer runs inside MessageBoxA while the box is up. That is why the alert event, the
  // children and the action can be checked there.
  platform::SetMessageBoxObserver([&](HWND box, const std::string&, const std::string&) {
    seen = Info(box);
    buttons = Children(box);
    alerted = Count(box, Event::Alert) == 1;
    for (HWND b : buttons) EXPECT_EQ(Info(b).role, Role::PushButton);
    // Pressed through its action, as a screen reader user would.
    ASSERT_FALSE(buttons.empty());
    EXPECT_TRUE(DoAction(buttons.back(), 0, 0));
  });
  const int answer = MessageBoxA(top, "\xC7\xEB\xCC\xEE\xD0\xB4\xCD\xEA\xD5\xFB\xA3\xA1", "title", MB_OKCANCEL);
  platform::SetMessageBoxObserver(nullptr);
  // The last button in reading order is Cancel, which the observer pressed.
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_TRUE(alerted);
  EXPECT_EQ(seen.role, Role::Alert);
  EXPECT_EQ(seen.name, "title");
  EXPECT_TRUE(seen.states & kModal);
  // The message text is exposed as one label item of the alert, not as a child window; only the
  // two buttons are children.
  ASSERT_EQ(seen.items.size(), 1u);
  EXPECT_EQ(seen.items[0].role, Role::Label);
  EXPECT_EQ(seen.items[0].name, "\xC7\xEB\xCC\xEE\xD0\xB4\xCD\xEA\xD5\xFB\xA3\xA1");  // 请填写完整！
  EXPECT_EQ(buttons.size(), 2u);
}

TEST_F(TreeTest, WindowsRaiseEventsAsTheyChange) {
  HWND label = Child("A11yLabel", "one", 0, 10, 10, 80, 20);
  HWND box = Child(WC_BUTTONA, "box", BS_AUTOCHECKBOX, 10, 40, 80, 20);
  HWND edit = Child(WC_EDITA, "", 0, 10, 70, 80, 20);
  Listen();
  SetWindowTextA(label, "two");
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  // Setting the same check state again must raise nothing, which keeps the StateChanged count at
  // 1.
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);  // no change, no event
  SetFocus(edit);
  hl->RunUntilIdle();
  Type("ab");
  ShowWindow(label, SW_HIDE);
  // Hiding an already hidden window raises no second Hidden event.
  ShowWindow(label, SW_HIDE);
  DestroyWindow(box);
  EXPECT_EQ(Count(label, Event::NameChanged), 1);
  EXPECT_EQ(Count(box, Event::StateChanged), 1);
  EXPECT_EQ(Count(edit, Event::Focus), 1);
  // Each typed character gives one TextChanged.
  EXPECT_EQ(Count(edit, Event::TextChanged), 2);
  EXPECT_GE(Count(edit, Event::CaretMoved), 2);
  EXPECT_EQ(Count(label, Event::Hidden), 1);
  EXPECT_EQ(Count(box, Event::Destroyed), 1);
  // Without a listener nothing is kept.
  RemoveListener(listener_);
  listener_ = 0;
  events_.clear();
  SetWindowTextA(label, "three");
  EXPECT_TRUE(events_.empty());
}

TEST_F(TreeTest, AnEditBoxMenuIsAMenuOfItemsChosenThroughTheirActions) {
  HWND e = Child(WC_EDITA, "hello", 0, 10, 10, 120, 24);
  std::vector<std::string> names;
  std::vector<bool> enabled;
  int opened = 0;
  // Called while the context menu's modal loop waits. It finds the menu among the top-level
  // windows and works its items through their actions.
  hl->SetBlockHandler([&](DWORD, DWORD) {
    for (HWND h : TopLevelWindows()) {
      AccessibleInfo info = Info(h);
      if (info.role != Role::Menu) continue;
      // A second call means the menu is still open, so Esc is sent to leave it.
      if (opened++) break;  // the action did not close it: leave by Esc below
      for (const AccessibleItem& item : info.items) {
        names.push_back(item.name);
        enabled.push_back((item.states & kEnabled) != 0);
        EXPECT_EQ(item.role, Role::MenuItem);
      }
      EXPECT_FALSE(DoAction(h, 3, 0));  // 复制 with nothing selected
      EXPECT_TRUE(DoAction(h, 6, 0));   // 全选
      return;
    }
    hl->KeyDown(VK_ESCAPE);
    hl->KeyUp(VK_ESCAPE);
  });
  // Right-clicking inside the edit opens its context menu.
  POINT s = Screen(e, 20, 10);
  hl->MoveMouse(s.x, s.y);
  hl->Press(s.x, s.y, platform::MouseButton::Right);
  hl->Release(s.x, s.y, platform::MouseButton::Right);
  hl->RunUntilIdle();
  hl->SetBlockHandler(nullptr);
  EXPECT_EQ(opened, 1);
  // 撤消, 剪切, 复制, 粘贴, 删除, 全选 without their mnemonics.
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names[5].substr(0, 4), "\xC8\xAB\xD1\xA1");  // 全选
  EXPECT_EQ(names[5].find('&'), std::string::npos);
  EXPECT_TRUE(enabled[5]);
  EXPECT_FALSE(enabled[2]);
  DWORD a = 0, b = 0;
  SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  // Selection 0 to 5 covers all of "hello", which shows the select-all item worked.
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 5u);
}

TEST_F(TreeTest, WindowsOfAnotherThreadAreLeftOut) {
  std::promise<HWND> made;
  std::promise<void> done;
  std::thread other([&] {
    HWND w = CreateWindowExA(0, WC_BUTTONA, "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, nullptr, nullptr, nullptr,
                             nullptr);
    made.set_value(w);
    // The other thread keeps its window alive until the checks are done, then destroys it on its
    // own thread.
    done.get_future().wait();
    DestroyWindow(w);
  });
  HWND w = made.get_future().get();
  AccessibleInfo info;
  // A window of another thread cannot be described and is missing from TopLevelWindows, while the
  // test's own top window is listed.
  EXPECT_FALSE(Describe(w, &info));
  std::vector<HWND> tops = TopLevelWindows();
  EXPECT_EQ(std::find(tops.begin(), tops.end(), w), tops.end());
  EXPECT_NE(std::find(tops.begin(), tops.end(), top), tops.end());
  done.set_value();
  other.join();
}

TEST(TextOffsets, DoubleByteCharactersCountOnce) {
  const std::string s = "a\xC4\xE3" "b";  // a你b
  EXPECT_EQ(CharCount(s), 3);
  // Character 2 starts at byte 3: 'a' takes one byte and the pair takes two.
  EXPECT_EQ(ByteOffset(s, 2), 3u);
  // An offset past the end stops at the string's size, 4.
  EXPECT_EQ(ByteOffset(s, 9), 4u);
  EXPECT_EQ(CharOffset(s, 3), 2);
  EXPECT_EQ(CharCount("\xC4"), 1);  // a lone lead byte at the end is one character
}

}  // namespace
