// Putting glyphs on a surface: clipping, blending and the text decorations.
#pragma once

#include <cstdint>
#include <vector>

#include "font_cache.h"
#include "platform/internal/gdi_internal.h"

namespace platform::text_internal {

// Where text goes: a surface and the surface rectangles it may touch.
// Positions and lengths are logical (surface coordinates before the scale);
// the clip and the glyphs are in the surface's own pixels.
struct Target {
  Surface* surface = nullptr;
  std::vector<RECT> clip;  // device pixels
  bool mono = false;  // a monochrome bitmap: glyph pixels are either ink or untouched
  DeviceScale scale;
  RECT Device(const RECT& logical) const { return scale.ToDevice(logical); }
};

// Intersects every clip rectangle with r (device pixels).
std::vector<RECT> ClipTo(const std::vector<RECT>& clip, const RECT& r);

// Fills logical surface rectangle r.
void FillClipped(const Target& target, const RECT& r, std::uint32_t pixel);

// Blends a glyph whose pen position is (penX, penY) on the surface.
void BlitGlyph(const Target& target, const Glyph& glyph, int penX, int penY, std::uint32_t pixel);

// One character to draw, with its advance in whole pixels along the text.
struct RunChar {
  char32_t code = 0;
  int advance = 0;
  bool underline = false;  // underlined on its own (a '&' prefix)
};

// Draws characters from the pen position (logical surface coordinates, on the
// baseline), following the font's escapement; underline and strike-out of the
// whole run come from the font, single underlines from RunChar. Each glyph
// comes from glyphs (the same font at the surface's device size) and is
// placed at the device position of its logical pen position.
void DrawRun(const Target& target, FontInstance& font, FontInstance& glyphs, const std::vector<RunChar>& chars,
             int penX, int penY, std::uint32_t pixel, bool underline, bool strikeOut);

}  // namespace platform::text_internal
