// Menu objects: items by position and by command (searched through
// sub-menus), changing an item in place, and destroying a menu tree.
#include <gtest/gtest.h>

#include "platform/menu.h"

namespace {

// A bar whose File popup holds New, a separator and Recent, followed by a grayed Help; recent
// holds one checked item but is attached to nothing until a test puts it under File.
struct MenuTree {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  HMENU recent = CreatePopupMenu();
  MenuTree() {
    AppendMenuA(recent, MF_STRING | MF_CHECKED, 301, "One");
    AppendMenuA(file, MF_STRING, 201, "&New");
    // Text given with MF_SEPARATOR is dropped, as the empty text checked in the first test shows.
    AppendMenuA(file, MF_SEPARATOR, 0, "ignored");
    AppendMenuA(file, MF_STRING, 202, "&Recent");
    AppendMenuA(bar, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_STRING | MF_GRAYED, 101, "&Help");
  }
  ~MenuTree() {
    DestroyMenu(bar);
    // If a test attached recent under file, destroying bar has already taken it down, so it is
    // destroyed here only when it still exists.
    if (IsMenu(recent)) DestroyMenu(recent);
  }
};

TEST(Menu, FindsItemsByPositionAndByCommand) {
  MenuTree t;
  EXPECT_EQ(GetMenuItemCount(t.bar), 2);
  EXPECT_EQ(GetSubMenu(t.bar, 0), t.file);
  // Position 1 is a plain command and position 2 is past the end, so neither gives a sub-menu.
  EXPECT_EQ(GetSubMenu(t.bar, 1), nullptr);
  EXPECT_EQ(GetSubMenu(t.bar, 2), nullptr);
  EXPECT_EQ(GetMenuState(t.bar, 1, MF_BYPOSITION), MF_GRAYED);
  // A search by command goes into sub-menus: 201 lives in file, not in bar.
  EXPECT_EQ(GetMenuState(t.bar, 201, MF_BYCOMMAND), MF_STRING);  // found in the sub-menu
  // A missing item gives all bits set, both by command and by position.
  EXPECT_EQ(GetMenuState(t.bar, 999, MF_BYCOMMAND), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuState(t.bar, 5, MF_BYPOSITION), 0xFFFFFFFFu);
  EXPECT_EQ((*platform::MenuItems(t.file))[1].text, "");  // a separator keeps no text
}

TEST(Menu, ModifyTurnsAnItemIntoAPopupInPlace) {
  MenuTree t;
  EXPECT_TRUE(ModifyMenuA(t.file, 2, MF_BYPOSITION | MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(t.recent),
                          "&Recent"));
  EXPECT_EQ(GetSubMenu(t.file, 2), t.recent);
  // Once recent is attached, a search by command from bar reaches two levels down, to 301.
  EXPECT_EQ(GetMenuState(t.bar, 301, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(GetMenuState(t.file, 2, MF_BYPOSITION), MF_POPUP);
  EXPECT_TRUE(ModifyMenuA(t.bar, 101, MF_BYCOMMAND | MF_STRING, 102, "&About"));
  EXPECT_EQ((*platform::MenuItems(t.bar))[1].text, "&About");
  // A popup item must name a menu; a missing item fails too.
  EXPECT_FALSE(ModifyMenuA(t.bar, 0, MF_BYPOSITION | MF_POPUP, 12345, "x"));
  EXPECT_FALSE(ModifyMenuA(t.bar, 7, MF_BYPOSITION, 1, "x"));
  EXPECT_FALSE(AppendMenuA(t.bar, MF_POPUP, 12345, "x"));
}

TEST(Menu, DestroyingAMenuDestroysItsSubMenus) {
  HMENU bar, file;
  {
    MenuTree t;
    bar = t.bar;
    file = t.file;
    EXPECT_TRUE(IsMenu(bar) && IsMenu(file));
  }
  // The destructor destroyed only bar, yet file, its sub-menu, went with it.
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(file));
  EXPECT_FALSE(DestroyMenu(bar));
  // A destroyed menu answers -1 for its count and null for its item list.
  EXPECT_EQ(GetMenuItemCount(bar), -1);
  EXPECT_EQ(platform::MenuItems(bar), nullptr);
  EXPECT_FALSE(AppendMenuA(bar, MF_STRING, 1, "x"));
}

}  // namespace
