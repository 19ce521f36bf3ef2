// What an X11 desktop publishes about its scale: the root window's resource
// database (Xft.dpi) and the XSETTINGS manager's window scaling factor.
#pragma once

#include <string>

#include "platform/device_scale.h"

namespace platform::sdl {

// Fills resourceManager and xsettingsWindowScale from the display named by
// DISPLAY; leaves them alone when there is no X server or no Xlib.
void ReadXScaleSources(DesktopScaleSources* out);

// Gdk/WindowScalingFactor of an _XSETTINGS_SETTINGS property, 0 when it is
// not there or the data is cut short.
int XSettingsWindowScale(const std::string& settings);

}  // namespace platform::sdl
