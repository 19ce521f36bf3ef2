// Keyboard and mouse in the window's pre-translation: the focus order of Tab
// and Shift+Tab, mnemonics, Esc, Enter with the default button, radio groups
// on arrow keys, and the common events that swallow or replace input.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/user.h"

namespace wutest {
namespace {

namespace wp = window_property;

class Keyboard : public WindowUnitTest {
 protected:
  HWND Focus() { return GetFocus(); }
  HWND UnitWindow(std::uint32_t id) { return UnitOf(id)->Handle(); }
  void Alt(UINT vk) {
    hl->KeyDown(VK_MENU);
    Key(vk);
    hl->KeyUp(VK_MENU);
    Pump();
  }
};

TEST_F(Keyboard, TabFollowsTheFocusWordsWithLaterRecordsFirstAndWraps) {
  // Focus words 1, 0, 0, 2 on records 1..4; record 5 has no tab stop, record 6 is disabled.
  UnitDescription noStop = MakeUnit(0x16010005, kPlain, "no stop");
  noStop.state = 1;
  UnitDescription disabled = MakeUnit(0x16010006, kPlain, "disabled");
  disabled.state = 1 | 2 | 4;
  Load({MakeWindow({}), MakeUnit(0x16010001, kPlain, "a", 1), MakeUnit(0x16010002, kPlain, "b", 0),
        MakeUnit(0x16010003, kPlain, "c", 0), MakeUnit(0x16010004, kPlain, "d", 2), noStop, disabled});
  // The window took the focus and handed it to the first of the order.
  ASSERT_EQ(Focus(), UnitWindow(0x16010003));
  std::vector<std::uint32_t> forward;
  for (int i = 0; i < 4; ++i) {
    Key(VK_TAB);
    forward.push_back(UnitOf(0x16010001)->Handle() == Focus()   ? 1
                      : UnitOf(0x16010002)->Handle() == Focus() ? 2
                      : UnitOf(0x16010003)->Handle() == Focus() ? 3
                      : UnitOf(0x16010004)->Handle() == Focus() ? 4
                                                                : 0);
  }
  EXPECT_EQ(forward, (std::vector<std::uint32_t>{2, 1, 4, 3}));
  hl->KeyDown(VK_SHIFT);
  Key(VK_TAB);
  EXPECT_EQ(Focus(), UnitWindow(0x16010004));
  Key(VK_TAB);
  EXPECT_EQ(Focus(), UnitWindow(0x16010001));
  hl->KeyUp(VK_SHIFT);
  Pump();
  // Tab keys never reach the unit itself.
  EXPECT_EQ(UnitOf(0x16010001)->received.find("k9"), std::string::npos);
}

TEST_F(Keyboard, AltLetterClicksTheUnitWhoseCaptionMarksIt) {
  Load({MakeWindow({}), MakeUnit(0x16010001, kButton, "&Save"), MakeUnit(0x16010002, kCheck, "&Check"),
        MakeUnit(0x16010003, kLabel, "&Name:", 0), MakeUnit(0x16010004, kPlain, "edit", 0),
        MakeUnit(0x16010005, kPlain, "other", 0)});
  Alt('S');
  EXPECT_EQ(g_log, (std::vector<std::string>{"16010001:0"}));

  g_log.clear();
  hl->KeyDown(VK_CONTROL);
  Alt('S');
  hl->KeyUp(VK_CONTROL);
  Pump();
  EXPECT_TRUE(g_log.empty());

  Alt('C');
  EXPECT_EQ(UnitOf(0x16010002)->checked, static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(g_log, (std::vector<std::string>{"16010002:0"}));

  // A label hands the focus on to the unit after it in focus order (records
  // with equal words: the later record first, so record 3 is followed by 2).
  SetFocus(UnitWindow(0x16010005));
  Alt('N');
  EXPECT_EQ(Focus(), UnitWindow(0x16010002));
}

TEST_F(Keyboard, EscClosesOnlyWhenItsPropertyIsOn) {
  Load({MakeWindow({{wp::kEscCloses, std::int64_t{0}}}), MakeUnit(0x16010001, kPlain, "a")});
  HWND hwnd = WindowHandle();
  Key(VK_ESCAPE);
  ASSERT_TRUE(IsWindow(hwnd));
  EXPECT_NE(UnitOf(0x16010001)->received.find("k27"), std::string::npos);  // left to the unit
  FormManager::Instance().WriteProperty(kMainWindow, 0, 8 + wp::kEscCloses, -1, 1);
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(g_log, (std::vector<std::string>{"6010000:12", "6010000:1", "6010000:6", "6010000:2"}));
}

TEST_F(Keyboard, EnterPressesTheDefaultButtonOrMovesTheFocus) {
  UnitDescription ok = MakeUnit(0x16010002, kButton, "OK");
  ok.properties[1] = std::int64_t{1};
  Load({MakeWindow({}), MakeUnit(0x16010001, kButton, "plain button"), ok, MakeUnit(0x16010003, kPlain, "edit")});
  SetFocus(UnitWindow(0x16010003));
  Key(VK_RETURN);
  EXPECT_EQ(g_log, (std::vector<std::string>{"16010002:0"}));
  EXPECT_EQ(Focus(), UnitWindow(0x16010003));

  // A disabled default button is passed over; Enter then reaches the unit.
  g_log.clear();
  EnableWindow(UnitWindow(0x16010002), FALSE);
  Key(VK_RETURN);
  EXPECT_TRUE(g_log.empty());
  EXPECT_NE(UnitOf(0x16010003)->received.find("k13"), std::string::npos);

  // With Enter-moves-focus on, Enter acts as Tab.
  FormManager::Instance().WriteProperty(kMainWindow, 0, 8 + wp::kEnterMovesFocus, -1, 1);
  Key(VK_RETURN);
  EXPECT_EQ(Focus(), UnitWindow(0x16010001));
}

TEST_F(Keyboard, ArrowKeysMoveThroughARadioGroup) {
  Load({MakeWindow({}), MakeUnit(0x16010001, kRadio, "one"), MakeUnit(0x16010002, kRadio, "two"),
        MakeUnit(0x16010003, kRadio, "three")});
  SetFocus(UnitWindow(0x16010002));
  Key(VK_DOWN);  // order is 3, 2, 1: the next after 2 is 1
  EXPECT_EQ(Focus(), UnitWindow(0x16010001));
  EXPECT_EQ(UnitOf(0x16010001)->checked, static_cast<LRESULT>(BST_CHECKED));
  Key(VK_DOWN);  // wraps to 3
  EXPECT_EQ(UnitOf(0x16010001)->checked, static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(UnitOf(0x16010003)->checked, static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(g_log, (std::vector<std::string>{"16010001:0", "16010003:0"}));
}

TEST_F(Keyboard, CommonEventsSwallowKeysAndReplaceCharacters) {
  UnitDescription edit = MakeUnit(0x16010001, kPlain, "edit");
  BindAll(edit, {-9, -11});
  Load({MakeWindow({}), edit});
  ASSERT_EQ(Focus(), UnitWindow(0x16010001));
  g_returnValue = true;
  g_value = 0;
  Key('A');
  EXPECT_EQ(UnitOf(0x16010001)->received, "");
  EXPECT_EQ(g_log.front(), "16010001:-9:65,0");

  g_value = 'z';
  hl->TypeText("q");
  Pump();
  EXPECT_NE(UnitOf(0x16010001)->received.find("cz"), std::string::npos);
  g_returnValue = false;
  hl->TypeText("r");
  Pump();
  EXPECT_NE(UnitOf(0x16010001)->received.find("cr"), std::string::npos);
}

TEST_F(Keyboard, MouseEventsCarryClientPointAndKeysAndDragAnywhereMovesTheWindow) {
  UnitDescription window = MakeWindow({{wp::kDragAnywhere, std::int64_t{1}}, {wp::kPosition, std::int64_t{0}}});
  BindAll(window, {-1});
  Load({window});
  RECT r{};
  GetWindowRect(WindowHandle(), &r);
  POINT at{20, 30};
  ClientToScreen(WindowHandle(), &at);
  hl->Press(at.x, at.y);
  Pump();
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log.front(), "6010000:-1:20,30,0");
  hl->MoveMouse(at.x + 40, at.y + 25);
  Pump();
  hl->Release(at.x + 40, at.y + 25);
  Pump();
  RECT moved{};
  GetWindowRect(WindowHandle(), &moved);
  EXPECT_EQ(moved.left, r.left + 40);
  EXPECT_EQ(moved.top, r.top + 25);
}

}  // namespace
}  // namespace wutest
