// Keyboard symbols (xkbcommon keysyms) to the platform's virtual keys.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

namespace platform::wayland {

// The virtual key of a key: by its symbol in the current layout, else (a
// layout without Latin letters) by its position, the evdev key code. 0 for
// keys without one.
UINT VirtualKeyOf(std::uint32_t keysym, std::uint32_t evdevCode);

// True when what a key produces (its UTF-8 text under the current
// modifiers) is typed text rather than a control character.
bool IsTypedText(const char* utf8);

}  // namespace platform::wayland
