/*
 * Describes SDL key events as X11 key strokes for a screen reader and returns whether the reader
 * keeps each one. Printable keys become their own keysym, with letter case taken from Shift and
 * Caps Lock, and other keys go through KeysymOf. ModifiersOf packs the modifier state into a bit
 * mask. The keycode is looked up on the given X display, and the answer is whatever
 * a11y::KeyToScreenReader returns.
 */
#include "sdl_reader_keys.h"

#include <utility>

#include "x11_calls.h"

namespace platform::sdl {
namespace {

// X11 keysyms of the keys that type nothing (keysymdef.h). The keypad's
// digits name their second meaning while Num Lock is off, as X does.
unsigned KeysymOf(SDL_Keycode s, bool numLock) {
  // F1 to F12 are consecutive keysyms; for example, F3 gives 0xFFBE + 2.
  if (s >= SDLK_F1 && s <= SDLK_F12) return 0xFFBE + static_cast<unsigned>(s - SDLK_F1);
  if (s >= SDLK_KP_1 && s <= SDLK_KP_9) {
    static const unsigned kMoves[] = {0xFF9C, 0xFF99, 0xFF9B, 0xFF96, 0xFF9D, 0xFF98, 0xFF95, 0xFF97, 0xFF9A};
    const auto i = static_cast<std::size_t>(s - SDLK_KP_1);
    // With Num Lock on, digit keysyms run on from 0xFFB1, so keypad 3 gives 0xFFB3. With it off,
    // kMoves supplies the entry at the digit minus one.
    return numLock ? 0xFFB1 + static_cast<unsigned>(i) : kMoves[i];
  }
  switch (s) {
    case SDLK_BACKSPACE: return 0xFF08;
    case SDLK_TAB: return 0xFF09;
    case SDLK_RETURN: return 0xFF0D;
    case SDLK_PAUSE: return 0xFF13;
    case SDLK_SCROLLLOCK: return 0xFF14;
    case SDLK_ESCAPE: return 0xFF1B;
    case SDLK_HOME: return 0xFF50;
    case SDLK_LEFT: return 0xFF51;
    case SDLK_UP: return 0xFF52;
    case SDLK_RIGHT: return 0xFF53;
    case SDLK_DOWN: return 0xFF54;
    case SDLK_PAGEUP: return 0xFF55;
    case SDLK_PAGEDOWN: return 0xFF56;
    case SDLK_END: return 0xFF57;
    case SDLK_PRINTSCREEN: return 0xFF61;
    case SDLK_INSERT: return 0xFF63;
    case SDLK_APPLICATION: return 0xFF67;
    case SDLK_NUMLOCKCLEAR: return 0xFF7F;
    case SDLK_KP_ENTER: return 0xFF8D;
    case SDLK_KP_0: return numLock ? 0xFFB0 : 0xFF9E;
    case SDLK_KP_PERIOD: return numLock ? 0xFFAE : 0xFF9F;
    case SDLK_KP_MULTIPLY: return 0xFFAA;
    case SDLK_KP_PLUS: return 0xFFAB;
    case SDLK_KP_MINUS: return 0xFFAD;
    case SDLK_KP_DIVIDE: return 0xFFAF;
    case SDLK_LSHIFT: return 0xFFE1;
    case SDLK_RSHIFT: return 0xFFE2;
    case SDLK_LCTRL: return 0xFFE3;
    case SDLK_RCTRL: return 0xFFE4;
    case SDLK_CAPSLOCK: return 0xFFE5;
    case SDLK_LALT: return 0xFFE9;
    case SDLK_RALT: return 0xFFEA;
    case SDLK_LGUI: return 0xFFEB;
    case SDLK_RGUI: return 0xFFEC;
    case SDLK_DELETE: return 0xFFFF;
    default: return 0;
  }
}

// Packs the SDL modifiers into bits 0 to 4 and bit 6. Both keys of a left/right pair set the same
// bit, and bit 5 is never set.
unsigned ModifiersOf(Uint16 mod) {
  unsigned m = 0;
  if (mod & KMOD_SHIFT) m |= 1u << 0;
  if (mod & KMOD_CAPS) m |= 1u << 1;
  if (mod & KMOD_CTRL) m |= 1u << 2;
  if (mod & KMOD_ALT) m |= 1u << 3;
  if (mod & KMOD_NUM) m |= 1u << 4;
  if (mod & KMOD_GUI) m |= 1u << 6;
  return m;
}

}  // namespace

bool ScreenReaderKeeps(const SDL_KeyboardEvent& key, Display* display) {
  const SDL_Keycode s = key.keysym.sym;
  const Uint16 mod = key.keysym.mod;
  a11y::KeyStroke k;
  k.down = key.type == SDL_KEYDOWN;
  k.modifiers = ModifiersOf(mod);
  k.time = key.timestamp;
  // Printable keys (Latin-1) are their own keysyms: letters as they type.
  if (s >= 0x20 && s <= 0x7E) {
    // Shift and Caps Lock cancel out: either one alone makes a letter upper case, and both
    // together leave it lower case.
    const bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
    k.keysym = (upper && s >= 'a' && s <= 'z') ? static_cast<unsigned>(s - 'a' + 'A') : static_cast<unsigned>(s);
    // The keycode is looked up from the unshifted symbol, so 'a' and 'A' share one.
    k.keycode = XKeycodeOf(display, static_cast<unsigned>(s));
    // The text is the single character typed. Non-letters keep their unshifted symbol, so Shift
    // with 1 still gives "1".
    k.text = std::string(1, static_cast<char>(k.keysym));
  } else {
    k.keysym = KeysymOf(s, (mod & KMOD_NUM) != 0);
    // Keys without a keysym here are never offered to the screen reader.
    if (!k.keysym) return false;
    k.keycode = XKeycodeOf(display, k.keysym);
    // The keypad's digits typed with Num Lock on are text too.
    if (k.keysym >= 0xFFB0 && k.keysym <= 0xFFB9) k.text = std::string(1, static_cast<char>('0' + k.keysym - 0xFFB0));
    else k.text = XKeysymName(k.keysym);
  }
  return a11y::KeyToScreenReader(k);
}

}  // namespace platform::sdl
