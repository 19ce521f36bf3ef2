// Keys to the screen reader: an SDL key as the desktop names it (X11 keysym,
// key code and modifier mask), handed to the accessibility bridge before
// the window sees it.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/accessible.h"

namespace platform::sdl {

// True when the screen reader kept the key (the window must not see it).
// display (may be null) gives the key codes.
bool ScreenReaderKeeps(const SDL_KeyboardEvent& key, Display* display);

}  // namespace platform::sdl
