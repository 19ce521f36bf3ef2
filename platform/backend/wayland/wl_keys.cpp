/*
 * Maps an xkbcommon keysym, together with the evdev code of the physical key, to a Windows-style
 * virtual key, and tells typed text from control characters. VirtualKeyOf first tries contiguous
 * ranges: letters, digits, F1 to F12 and keypad digits. It then tries a switch of named keys and
 * punctuation. Only after that does it fall back on the key's position for the letter and digit
 * rows. IsTypedText judges a key's UTF-8 output by its first byte alone.
 */
#include "wl_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace platform::wayland {
namespace {

// evdev key codes of the letter and digit rows (linux/input-event-codes.h).
constexpr std::uint32_t kLetterCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

// The keysym decides first, so the result follows the active layout. The evdev code is consulted
// only when no keysym rule matched.
UINT VirtualKeyOf(std::uint32_t s, std::uint32_t code) {
  // Upper and lower case give the same virtual key, which is always the uppercase letter:
  // XKB_KEY_c gives 'C', and so does XKB_KEY_C.
  if (s >= XKB_KEY_a && s <= XKB_KEY_z) return static_cast<UINT>('A' + (s - XKB_KEY_a));
  if (s >= XKB_KEY_A && s <= XKB_KEY_Z) return static_cast<UINT>('A' + (s - XKB_KEY_A));
  if (s >= XKB_KEY_0 && s <= XKB_KEY_9) return static_cast<UINT>('0' + (s - XKB_KEY_0));
  // F1 to F12 are contiguous in both numberings, so F5 gives VK_F1 + 4. Keys above F12 fall
  // through to the switch and then the position lookup.
  if (s >= XKB_KEY_F1 && s <= XKB_KEY_F12) return VK_F1 + static_cast<UINT>(s - XKB_KEY_F1);
  // Keypad digits arrive as these keysyms only while Num Lock is on. With it off, the same keys
  // send KP_Home, KP_Up and so on, which map to navigation keys below.
  if (s >= XKB_KEY_KP_0 && s <= XKB_KEY_KP_9) return VK_NUMPAD0 + static_cast<UINT>(s - XKB_KEY_KP_0);
  switch (s) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return VK_RETURN;
    case XKB_KEY_Escape: return VK_ESCAPE;
    case XKB_KEY_BackSpace: return VK_BACK;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: return VK_TAB;
    case XKB_KEY_space: return VK_SPACE;
    case XKB_KEY_Delete: return VK_DELETE;
    case XKB_KEY_Insert: return VK_INSERT;
    case XKB_KEY_Home: return VK_HOME;
    case XKB_KEY_End: return VK_END;
    case XKB_KEY_Prior: return VK_PRIOR;
    case XKB_KEY_Next: return VK_NEXT;
    case XKB_KEY_Left: return VK_LEFT;
    case XKB_KEY_Right: return VK_RIGHT;
    case XKB_KEY_Up: return VK_UP;
    case XKB_KEY_Down: return VK_DOWN;
    case XKB_KEY_KP_Home: return VK_HOME;
    case XKB_KEY_KP_End: return VK_END;
    case XKB_KEY_KP_Prior: return VK_PRIOR;
    case XKB_KEY_KP_Next: return VK_NEXT;
    case XKB_KEY_KP_Left: return VK_LEFT;
    case XKB_KEY_KP_Right: return VK_RIGHT;
    case XKB_KEY_KP_Up: return VK_UP;
    case XKB_KEY_KP_Down: return VK_DOWN;
    case XKB_KEY_KP_Insert: return VK_INSERT;
    case XKB_KEY_KP_Delete: return VK_DELETE;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R: return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R: return VK_CONTROL;
    // Left and right Alt and Meta are not told apart; only the Super keys keep their side.
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R: return VK_MENU;
    case XKB_KEY_Super_L: return VK_LWIN;
    case XKB_KEY_Super_R: return VK_RWIN;
    case XKB_KEY_Menu: return VK_APPS;
    case XKB_KEY_Caps_Lock: return VK_CAPITAL;
    case XKB_KEY_Num_Lock: return VK_NUMLOCK;
    case XKB_KEY_Scroll_Lock: return VK_SCROLL;
    case XKB_KEY_Pause: return VK_PAUSE;
    case XKB_KEY_Print: return VK_SNAPSHOT;
    case XKB_KEY_KP_Multiply: return VK_MULTIPLY;
    case XKB_KEY_KP_Add: return VK_ADD;
    case XKB_KEY_KP_Subtract: return VK_SUBTRACT;
    case XKB_KEY_KP_Decimal: return VK_DECIMAL;
    case XKB_KEY_KP_Divide: return VK_DIVIDE;
    // Each punctuation key has a shifted and an unshifted symbol, and both map to the same OEM
    // key, since the keysym already reflects Shift.
    case XKB_KEY_semicolon:
    case XKB_KEY_colon: return VK_OEM_1;
    case XKB_KEY_equal:
    case XKB_KEY_plus: return VK_OEM_PLUS;
    case XKB_KEY_comma:
    case XKB_KEY_less: return VK_OEM_COMMA;
    case XKB_KEY_minus:
    case XKB_KEY_underscore: return VK_OEM_MINUS;
    case XKB_KEY_period:
    case XKB_KEY_greater: return VK_OEM_PERIOD;
    case XKB_KEY_slash:
    case XKB_KEY_question: return VK_OEM_2;
    case XKB_KEY_grave:
    case XKB_KEY_asciitilde: return VK_OEM_3;
    case XKB_KEY_bracketleft:
    case XKB_KEY_braceleft: return VK_OEM_4;
    case XKB_KEY_backslash:
    case XKB_KEY_bar: return VK_OEM_5;
    case XKB_KEY_bracketright:
    case XKB_KEY_braceright: return VK_OEM_6;
    case XKB_KEY_apostrophe:
    case XKB_KEY_quotedbl: return VK_OEM_7;
    // Symbols typed with Shift on the digit row map back to that row's digit, so '!' gives '1'
    // like the unshifted key.
    case XKB_KEY_exclam: return '1';
    case XKB_KEY_at: return '2';
    case XKB_KEY_numbersign: return '3';
    case XKB_KEY_dollar: return '4';
    case XKB_KEY_percent: return '5';
    case XKB_KEY_asciicircum: return '6';
    case XKB_KEY_ampersand: return '7';
    case XKB_KEY_asterisk: return '8';
    case XKB_KEY_parenleft: return '9';
    case XKB_KEY_parenright: return '0';
    // An unmatched keysym, for example a Cyrillic or Greek letter, leaves the switch and tries the
    // key's position next.
    default: break;
  }
  // Keys whose symbol is not Latin (another layout): fall back on the position.
  for (int i = 0; i < 26; ++i)
    if (code == kLetterCodes[i]) return static_cast<UINT>('A' + i);
  // The digit row runs from code 2 to code 10 for '1' to '9': code 5 gives '1' + 3, which is '4'.
  if (code >= 2 && code <= 10) return static_cast<UINT>('1' + (code - 2));
  if (code == 11) return '0';
  // Zero means no virtual key for this key.
  return 0;
}

bool IsTypedText(const char* utf8) {
  // A null pointer or an empty string, as for a key that produces no text, is not typed text.
  if (!utf8 || !*utf8) return false;
  auto c = static_cast<unsigned char>(utf8[0]);
  // Only the first byte is examined. C0 controls below 0x20 (such as Tab, 0x09) and DEL are
  // rejected. Any byte from 0x80 up, such as the lead byte of a multi-byte character, counts as
  // text.
  return c >= 0x20 && c != 0x7F;
}

}  // namespace platform::wayland
