// The few Xlib calls the SDL backend makes itself, looked up at run time so
// that the program does not link against libX11 (it also runs on Wayland).
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform::sdl {

// The X display and window of an SDL window; display is null when the window
// is not on X11 or Xlib could not be loaded.
struct XTarget {
  Display* display = nullptr;
  Window window = 0;
};
XTarget XTargetOf(SDL_Window* sdl);

// The key code of a keysym on the display's keyboard, 0 when it has none or
// the server cannot be asked; the keysym's name ("Tab"), empty when unknown.
unsigned XKeycodeOf(Display* display, unsigned keysym);
std::string XKeysymName(unsigned keysym);

// The file descriptor of the display's connection, -1 when unknown.
int XConnectionFd(Display* display);

// Turns an asynchronous X error (a request about a window that is already
// gone, say) into one line on stderr instead of the end of the process, and
// makes a lost connection to the X server end the process at once (see
// ExitForLostDisplay).
void InstallXErrorHandlers();

// The X server is gone: one line on stderr and status 1, straight away. No
// exit handler or destructor runs: tearing SDL's windows down would talk to
// the dead connection, and Xlib waits on it for good.
[[noreturn]] void ExitForLostDisplay();

// The window's shape: rectangles in window pixels, empty for a plain rectangle.
void XSetShape(const XTarget& t, const std::vector<RECT>& rects, int scale);

// Where the X server has the window's origin on the screen; false when it
// cannot be asked.
bool XTrueOrigin(const XTarget& t, int* x, int* y);

// Hands a move of the window to the window manager, as if its title bar had
// been grabbed at rootX, rootY (screen pixels), and queues the button's release for
// SDL (the window manager takes the real one). Nothing moves when the left
// button is already up. False when the X server cannot be asked.
bool XStartWindowManagerMove(const XTarget& t, int rootX, int rootY);

// Marks a window as a dialog of its owner: transient for it, of the dialog
// window type and, when modal, in the modal state.
void XMarkDialog(const XTarget& t, const XTarget& owner, bool modal);

}  // namespace platform::sdl
