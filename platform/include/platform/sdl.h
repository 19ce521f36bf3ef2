// The SDL2 backend: every top-level window is a borderless SDL window showing
// the layer's drawing of its whole rectangle (frame included).
//
// Environment: ONDRA_SCALE (else GDK_SCALE) is an integer factor by which
// every window is shown magnified, pixel for pixel, with input mapped back;
// a magnified window is placed on the work area like any other.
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
