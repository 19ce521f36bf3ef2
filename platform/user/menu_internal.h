// What the menu objects and the menu bar share inside platform/user.
#pragma once

#include "platform/wintypes.h"

namespace platform::menu_bar {

// Forgets the bar's hot and open item of a window that loses its bar.
void Forget(HWND window);

}  // namespace platform::menu_bar
