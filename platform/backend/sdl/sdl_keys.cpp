#include "sdl_keys.h"

namespace platform::sdl {

UINT VirtualKeyOf(const SDL_Keysym& key) {
  SDL_Keycode s = key.sym;
  if (s >= SDLK_a && s <= SDLK_z) return static_cast<UINT>('A' + (s - SDLK_a));
  if (s >= SDLK_0 && s <= SDLK_9) return static_cast<UINT>('0' + (s - SDLK_0));
  if (s >= SDLK_F1 && s <= SDLK_F12) return VK_F1 + static_cast<UINT>(s - SDLK_F1);
  if (s >= SDLK_KP_1 && s <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<UINT>(s - SDLK_KP_1);
  switch (s) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: break;
  }
  // Keys whose symbol is not Latin (another layout): fall back on the position.
  SDL_Scancode c = key.scancode;
  if (c >= SDL_SCANCODE_A && c <= SDL_SCANCODE_Z) return static_cast<UINT>('A' + (c - SDL_SCANCODE_A));
  if (c >= SDL_SCANCODE_1 && c <= SDL_SCANCODE_9) return static_cast<UINT>('1' + (c - SDL_SCANCODE_1));
  if (c == SDL_SCANCODE_0) return '0';
  return 0;
}

bool ProducesText(const SDL_Keysym& key) {
  if (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return false;
  SDL_Keycode s = key.sym;
  // A keypad digit types whatever the X server's NumLock says, and its text
  // event says that. SDL's own NumLock modifier only counts NumLock presses
  // and drifts from the server's state (xdotool wraps every keypad key in a
  // NumLock press and release of its own), so it must not decide.
  if ((s >= SDLK_KP_1 && s <= SDLK_KP_9) || s == SDLK_KP_0 || s == SDLK_KP_PERIOD) return true;
  if (s == SDLK_KP_MULTIPLY || s == SDLK_KP_PLUS || s == SDLK_KP_MINUS || s == SDLK_KP_DIVIDE) return true;
  return s >= 0x20 && s < 0x7F;
}

}  // namespace platform::sdl
