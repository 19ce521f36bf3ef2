// Virtual keys from SDL key events.
#pragma once

#include <SDL.h>

#include "platform/wintypes.h"

namespace platform::sdl {

// The virtual key of an SDL key, 0 when it has none. Letters and digits come
// from the key's symbol (so the keyboard layout decides), the rest from the
// symbol or, for keys without one, from the scancode.
UINT VirtualKeyOf(const SDL_Keysym& key);

// True when the key produces a character of its own (a letter, digit, space
// or punctuation without Ctrl or Alt): with text input on, that character
// arrives through SDL's text events instead of from the key. Keypad digits
// count always: with NumLock off no text event comes, and none is typed.
bool ProducesText(const SDL_Keysym& key);

}  // namespace platform::sdl
