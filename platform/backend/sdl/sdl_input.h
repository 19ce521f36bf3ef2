// SDL events to the platform's input, as a pure translation: an event and the
// translator's state in, the actions to take out. Nothing here calls SDL or
// the windowing core, so recorded sessions replay the same way without a
// display (sdl_session.h).
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/device_scale.h"

namespace platform::sdl {

// What the translator knows of the world; the backend keeps it up to date.
struct InputState {
  DeviceScale scale;               // device pixels per logical pixel
  std::map<Uint32, RECT> windows;  // SDL window id -> the window's logical screen rectangle
  bool textInput = false;          // SDL's text input is on
  // kept by the translator
  std::string composition;  // the input method's text being composed (UTF-8)
  std::string pendingText;  // committed text not yet handed on (UTF-8)
  POINT pointer{};          // core screen coordinates
};

struct InputAction {
  enum class Kind {
    PointerMove,   // at
    Button,        // button, down, at
    Wheel,         // delta, at
    Key,           // vk, down, keyText
    Text,          // text (UTF-8, whole characters)
    Composition,   // text: the new composition (empty: none)
    Close,         // window
    Moved,         // window, at: its new top-left corner
    Repaint,       // window
    FocusGained,   // window
    Minimized,     // window
    Restored,      // window
    PointerLeft,   // window: the pointer left it
  };
  Kind kind = Kind::PointerMove;
  Uint32 window = 0;
  POINT at{};
  MouseButton button = MouseButton::Left;
  bool down = false;
  int delta = 0;
  UINT vk = 0;
  KeyText keyText = KeyText::Translate;
  std::string text;
};

// The actions for one event. A TEXTEDITING_EXT event's text stays the
// caller's to free. Committed text is held back (long commits arrive in
// pieces) until FlushText or the next key.
std::vector<InputAction> TranslateEvent(const SDL_Event& ev, InputState& state);
// Hands on the committed text held back, keeping an incomplete UTF-8
// sequence at its end for the next piece.
std::vector<InputAction> FlushText(InputState& state);

// What SDL's hit test answers for the window's answer to WM_NCHITTEST: the
// window manager resizes by the edges; the caption stays with the window
// (which may refuse SC_MOVE; a drag past the threshold starts the move).
SDL_HitTestResult HitTestResultOf(LRESULT hit);

// Logical screen point of a point in an SDL window's device pixels (the
// mapping's exact inverse, on window coordinates).
POINT CorePoint(const RECT& window, int x, int y, const DeviceScale& scale);

}  // namespace platform::sdl
