// Writing pictures as PNG files row by row: an animation canvas and a
// decoded picture, so that neither a canvas which keeps only part of its
// screen nor a large picture is ever copied whole in memory.
#pragma once

#include <string>

#include "pictures/drawing.h"
#include "pictures/gif_canvas.h"

namespace ondra_picture {

// The whole logical screen of the canvas as an 8-bit RGB PNG; false when the
// file cannot be written.
bool WriteCanvasPng(const pictures::GifCanvas& canvas, const std::string& path);

// A decoded picture (not an icon) at its own size as an 8-bit RGB PNG, its
// rows taken one at a time from the reader; false when the reader cannot
// read the picture or the file cannot be written.
bool WriteDecodedPng(pictures::PictureRowReader& rows, const std::string& path);

}  // namespace ondra_picture
