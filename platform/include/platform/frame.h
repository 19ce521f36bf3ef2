// The classic-look non-client frame: caption with icon, title and caption
// buttons, window borders and the borders of controls, and their hit testing.
#pragma once

#include "platform/wintypes.h"

namespace platform {

// Installs the classic frame as the windowing core's non-client painter.
// Both backends call it when installed; calling it again changes nothing.
void InstallClassicFrames();

}  // namespace platform
