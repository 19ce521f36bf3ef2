#include "sdl_keys.h"

namespace platform::sdl {
namespace {

// The punctuation keys of a US layout.
constexpr UINT kOem1 = 0xBA;       // ;:
constexpr UINT kOemPlus = 0xBB;    // =+
constexpr UINT kOemComma = 0xBC;   // ,<
constexpr UINT kOemMinus = 0xBD;   // -_
constexpr UINT kOemPeriod = 0xBE;  // .>
constexpr UINT kOem2 = 0xBF;       // /?
constexpr UINT kOem3 = 0xC0;       // `~
constexpr UINT kOem4 = 0xDB;       // [{
constexpr UINT kOem5 = 0xDC;       // \|
constexpr UINT kOem6 = 0xDD;       // ]}
constexpr UINT kOem7 = 0xDE;       // '"

}  // namespace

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
    case SDLK_SEMICOLON: return kOem1;
    case SDLK_EQUALS: return kOemPlus;
    case SDLK_COMMA: return kOemComma;
    case SDLK_MINUS: return kOemMinus;
    case SDLK_PERIOD: return kOemPeriod;
    case SDLK_SLASH: return kOem2;
    case SDLK_BACKQUOTE: return kOem3;
    case SDLK_LEFTBRACKET: return kOem4;
    case SDLK_BACKSLASH: return kOem5;
    case SDLK_RIGHTBRACKET: return kOem6;
    case SDLK_QUOTE: return kOem7;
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
