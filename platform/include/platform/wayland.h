// The Wayland backend, and the choice between it and the SDL backend (X11).
//
// The Wayland backend speaks to the compositor itself: every top-level window
// is an xdg-shell toplevel showing the layer's drawing of its whole rectangle
// (frame included), caption-less owned pop-ups (menus, tips) are xdg-shell
// popups, input comes through the seat (keys through libxkbcommon) and input
// methods through text-input-v3.
#pragma once

#include <string>

namespace platform {

// Connects to the compositor WAYLAND_DISPLAY names and installs the backend
// (and the classic frames). appId names the program to the compositor (the
// desktop entry's name). On failure returns false and sets *error to a
// one-line reason; nothing is installed then.
bool UseWaylandBackend(const char* appId, std::string* error);

// Installs the backend for the desktop the program runs on: Wayland when
// WAYLAND_DISPLAY is set and the compositor answers, else SDL on X11.
// ONDRA_BACKEND=x11 or =wayland insists on one of them.
bool UseDisplayBackend(const char* appId, std::string* error);

}  // namespace platform
