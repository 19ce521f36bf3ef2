// Presenting: the layer's 32-bit window surfaces (device pixels) onto SDL
// window surfaces, copied as they are, and the input method's composition
// drawn over them at the caret.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/device_scale.h"
#include "platform/wintypes.h"

namespace platform {
struct Surface;
}

namespace platform::sdl {

// Copies r (device pixels, inside both surfaces) of src to dst. dst is
// locked by the caller.
void CopyPixels(SDL_Surface* dst, const Surface& src, const RECT& r);

// The text being composed (UTF-8) at `at` (logical window coordinates),
// underlined, on a white field drawn at the window's scale; returns the field
// in device pixels of the window, so that the next present can clear it. dst
// is locked by the caller.
RECT DrawComposition(SDL_Surface* dst, const std::string& utf8, POINT at, const DeviceScale& scale);

}  // namespace platform::sdl
