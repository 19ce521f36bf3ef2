// Presenting: the layer's 32-bit window surfaces onto SDL window surfaces,
// magnified pixel for pixel, and the input method's composition drawn over
// them at the caret.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/wintypes.h"

namespace platform {
struct Surface;
}

namespace platform::sdl {

// Copies r (surface pixels, inside both surfaces) of src to dst, each pixel
// as scale x scale. dst is locked by the caller.
void ScalePixels(SDL_Surface* dst, const Surface& src, const RECT& r, int scale);

// The text being composed (UTF-8) at `at` (window coordinates), underlined,
// on a white field; returns the field in window coordinates, so that the
// next present can clear it. dst is locked by the caller.
RECT DrawComposition(SDL_Surface* dst, const std::string& utf8, POINT at, int scale);

}  // namespace platform::sdl
