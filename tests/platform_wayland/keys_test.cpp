// Keyboard symbols to virtual keys on Wayland: by the symbol in the current
// layout, by position where the layout has no Latin symbol there.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/windows.h"
#include "wl_keys.h"

namespace platform::wayland {
namespace {

TEST(WaylandKeys, SymbolsAndPositions) {
  struct Case {
    std::uint32_t sym, code;
    UINT vk;
  } cases[] = {
      {XKB_KEY_a, 30, 'A'},
      {XKB_KEY_Q, 16, 'Q'},         // shifted letters are the same key
      {XKB_KEY_q, 30, 'Q'},         // another layout's letter at A's place is Q
      {XKB_KEY_exclam, 2, '1'},     // Shift+1
      {XKB_KEY_KP_5, 76, VK_NUMPAD0 + 5},
      {XKB_KEY_KP_Left, 75, VK_LEFT},  // keypad 4 without NumLock
      {XKB_KEY_ISO_Left_Tab, 15, VK_TAB},  // what Shift+Tab is
      {XKB_KEY_Return, 28, VK_RETURN},
      {XKB_KEY_Escape, 1, VK_ESCAPE},
      {XKB_KEY_Shift_R, 54, VK_SHIFT},
      {XKB_KEY_F12, 88, VK_F12},
      {XKB_KEY_question, 53, 0xBF},
      {0x10069CC /* U+69CC, a Chinese character */, 30, 'A'},  // by position
      {XKB_KEY_Cyrillic_ef, 30, 'A'},
      {0x10069CC, 1, 0},  // no Latin place either
      {XKB_KEY_XF86AudioMute, 113, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.sym, c.code), c.vk) << std::hex << c.sym;
}

TEST(WaylandKeys, TypedText) {
  EXPECT_TRUE(IsTypedText("a"));
  EXPECT_TRUE(IsTypedText(" "));
  EXPECT_TRUE(IsTypedText("\xE6\xA9\x99"));  // 橙
  EXPECT_FALSE(IsTypedText(""));
  EXPECT_FALSE(IsTypedText(nullptr));
  EXPECT_FALSE(IsTypedText("\r"));    // Return: the key's own WM_CHAR
  EXPECT_FALSE(IsTypedText("\x1b"));  // Escape
  EXPECT_FALSE(IsTypedText("\x7f"));  // Delete
}

}  // namespace
}  // namespace platform::wayland
