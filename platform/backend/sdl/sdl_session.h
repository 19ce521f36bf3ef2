// Recorded SDL sessions: the events the SDL backend handled, with the state
// its translation depends on, written one per line so that a session can be
// replayed without a display (the way the driver replays scripts). With
// ONDRA_RECORD_SDL=FILE the SDL backend records to FILE.
//
//   scale S                             device pixels per logical pixel (1 to 4)
//   window ID LEFT TOP RIGHT BOTTOM     an SDL window's core rectangle (again after a move)
//   gone ID                             the window was destroyed
//   textinput on|off
//   motion ID X Y                       SDL window pixels
//   down|up ID BUTTON X Y               buttons 1 left, 2 middle, 3 right, 4 and 5 side
//   wheel ID STEPS FLIPPED X Y          FLIPPED 0 or 1
//   keydown|keyup ID SYM SCANCODE MOD   SDL key symbol, scan code and modifiers
//   text HEX                            committed text, UTF-8 bytes in hex
//   editing HEX                         the composition, UTF-8 bytes in hex (empty: none)
//   winevent ID EVENT DATA1 DATA2       SDL_WINDOWEVENT_*
//   flush                               the backend handed on the text held back
//
// Blank lines and lines starting with # are ignored.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdl_input.h"

namespace platform::sdl {

class SessionWriter {
 public:
  explicit SessionWriter(const char* path);
  ~SessionWriter();
  bool Open() const { return file_ != nullptr; }
  void Scale(double scale);
  void Window(Uint32 id, const RECT& rect);
  void Gone(Uint32 id);
  void TextInput(bool on);
  void Event(const SDL_Event& ev);
  void Flush();

 private:
  std::FILE* file_ = nullptr;
};

// One line of a session. Events come back as SDL events; state lines are
// applied to state at once.
struct SessionLine {
  enum class Kind { Nothing, Event, Flush } kind = Kind::Nothing;
  SDL_Event event{};
  std::string text;  // keeps the text of a text or editing event alive
};
// False (with a reason) for a line that is not in the format.
bool ParseSessionLine(const std::string& line, InputState& state, SessionLine* out, std::string* error);

// Hands an input action to the windowing core as the SDL backend does; the
// windows are the HWNDs of the SDL window ids. False for the actions that only
// a real display acts on (composition, repaint, focus, minimise, restore).
bool InjectAction(const InputAction& action, const std::map<Uint32, HWND>& windows);

// Replays a whole session into the windowing core (on the window thread),
// calling settle after each line that produced input (a headless driver pumps
// there, as time passes between a person's actions). Returns the actions it
// produced, in order; on a malformed line stops there and sets *error
// ("line N: reason").
std::vector<InputAction> ReplaySession(const std::string& text, const std::map<Uint32, HWND>& windows,
                                       const std::function<void()>& settle, std::string* error);

}  // namespace platform::sdl
