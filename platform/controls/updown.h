// The msctls_updown32 class.
#pragma once

#include "platform/wintypes.h"

namespace platform::controls {

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
