// The SDL2 backend: every top-level window is a borderless SDL window showing
// the layer's drawing of its whole rectangle (frame included).
//
// Every window is drawn at the desktop's scale (platform/device_scale.h):
// ONDRA_SCALE, else GDK_SCALE, else Xft.dpi / 96 or the XSETTINGS window
// scaling factor; input is mapped back. A window larger than the screen is
// placed on the work area like any other. ONDRA_SCALE_REPORT=1 says on stderr
// which scale was chosen and why.
// ONDRA_RECORD_SDL=FILE records the session's SDL events to FILE for replay
// without a display (backend/sdl/sdl_session.h).
#pragma once

#include <string>

namespace platform {

// Opens the display and installs the backend (and the classic frames). On
// failure returns false and sets *error to a one-line reason ("cannot open a
// display: ..."); nothing is installed then.
bool UseSdlBackend(std::string* error);

}  // namespace platform
