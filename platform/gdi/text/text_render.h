// Putting glyphs on a surface: clipping, blending and the text decorations.
#pragma once

#include <cstdint>
#include <vector>

#include "font_cache.h"
#include "platform/internal/gdi_internal.h"

namespace platform::text_internal {

// Where text goes: a surface and the surface rectangles it may touch.
struct Target {
  Surface* surface = nullptr;
  std::vector<RECT> clip;
  bool mono = false;  // a monochrome bitmap: glyph pixels are either ink or untouched
};

// Intersects every clip rectangle with r (surface coordinates).
std::vector<RECT> ClipTo(const std::vector<RECT>& clip, const RECT& r);

void FillClipped(const Target& target, const RECT& r, std::uint32_t pixel);

// Blends a glyph whose pen position is (penX, penY) on the surface.
void BlitGlyph(const Target& target, const Glyph& glyph, int penX, int penY, std::uint32_t pixel);

// One character to draw, with its advance in whole pixels along the text.
struct RunChar {
  char32_t code = 0;
  int advance = 0;
  bool underline = false;  // underlined on its own (a '&' prefix)
};

// Draws characters from the pen position (surface coordinates, on the
// baseline), following the font's escapement; underline and strike-out of the
// whole run come from the font, single underlines from RunChar.
void DrawRun(const Target& target, FontInstance& font, const std::vector<RunChar>& chars, int penX,
             int penY, std::uint32_t pixel, bool underline, bool strikeOut);

}  // namespace platform::text_internal
