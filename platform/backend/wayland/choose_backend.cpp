// Which backend shows the windows: see platform/wayland.h.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl.h"
#include "platform/wayland.h"

namespace platform {

bool UseDisplayBackend(const char* appId, std::string* error) {
  const char* wanted = std::getenv("ONDRA_BACKEND");
  std::string choice = wanted ? wanted : "";
  if (!choice.empty() && choice != "x11" && choice != "wayland") {
    if (error) *error = "ONDRA_BACKEND must be x11 or wayland, not '" + choice + "'";
    return false;
  }
  std::string waylandError;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (choice == "wayland" || (choice.empty() && name && *name)) {
    if (UseWaylandBackend(appId, &waylandError)) return true;
    if (choice == "wayland") {
      if (error) *error = waylandError;
      return false;
    }
  }
  // SDL shows windows on X11 only (on Wayland through XWayland, when the
  // compositor could not be used directly).
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const char* x11 = std::getenv("DISPLAY");
  if (!x11 || !*x11) {
    if (error) *error = waylandError.empty() ? "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"
                                             : waylandError + ", and DISPLAY is not set";
    return false;
  }
  return UseSdlBackend(error);
}

}  // namespace platform
