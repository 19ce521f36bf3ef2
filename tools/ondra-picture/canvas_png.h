// Writing an animation canvas as a PNG file, row by row, so that a canvas
// which keeps only part of its screen never has to be spread out in memory.
#pragma once

#include <string>

#include "pictures/gif_canvas.h"

namespace ondra_picture {

// The whole logical screen of the canvas as an 8-bit RGB PNG; false when the
// file cannot be written.
bool WriteCanvasPng(const pictures::GifCanvas& canvas, const std::string& path);

}  // namespace ondra_picture
