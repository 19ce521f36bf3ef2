// The window unit's menu: its items become the window's menu bar (the menu
// objects and the bar itself are the platform's, in platform/menu.h).
#pragma once

#include <cstdint>
#include <string>

namespace ondra {

// The display name of a shortcut (virtual key in the low word, FSHIFT,
// FCONTROL and FALT in the high word), e.g. "Ctrl+Shift+F5".
std::string ShortcutName(std::uint32_t shortcut);

}  // namespace ondra
