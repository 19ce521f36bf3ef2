#include "text_render.h"

#include <algorithm>
#include <cmath>

namespace platform::text_internal {
namespace {

// dst towards src by a / 255, each channel rounded to nearest. Red and blue
// are worked out together in one word: (v + 128 + ((v + 128) >> 8)) >> 8 is
// v / 255 rounded for every v up to 255 * 255, the same as (v + 127) / 255.
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned a) {
  const unsigned inv = 255 - a;
  std::uint32_t rb = (src & 0xFF00FF) * a + (dst & 0xFF00FF) * inv + 0x800080;
  rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  std::uint32_t g = ((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * inv + 0x80;
  g = ((g + (g >> 8)) >> 8) & 0xFF;
  return rb | (g << 8);
}

bool Intersect(const RECT& a, const RECT& b, RECT* out) {
  out->left = std::max(a.left, b.left);
  out->top = std::max(a.top, b.top);
  out->right = std::min(a.right, b.right);
  out->bottom = std::min(a.bottom, b.bottom);
  return out->left < out->right && out->top < out->bottom;
}

RECT SurfaceBounds(const Surface& s) { return RECT{0, 0, s.width, s.height}; }

// A straight band of thickness pixels, drawn along the text direction from the
// pen: offset is its distance below the baseline (negative: above).
void DrawBand(const Target& target, const FontInstance& font, int penX, int penY, int length, int offset,
              int thickness, std::uint32_t pixel) {
  if (length <= 0 || thickness <= 0) return;
  int esc = font.request().escapement;
  auto fill = [&](LONG l, LONG t, LONG r, LONG b) { FillClipped(target, RECT{l, t, r, b}, pixel); };
  switch (esc) {
    case 0: fill(penX, penY + offset, penX + length, penY + offset + thickness); return;
    case 900: fill(penX + offset, penY - length, penX + offset + thickness, penY); return;
    case 1800: fill(penX - length, penY - offset - thickness, penX, penY - offset); return;
    case 2700: fill(penX - offset - thickness, penY, penX - offset, penY + length); return;
    default: break;
  }
  double angle = esc * M_PI / 1800.0;
  double dx = std::cos(angle), dy = -std::sin(angle);  // along the text
  double nx = std::sin(angle), ny = std::cos(angle);   // downwards from the baseline
  for (int t = 0; t < thickness; ++t)
    for (int i = 0; i < length; ++i) {
      double x = penX + dx * (i + 0.5) + nx * (offset + t + 0.5);
      double y = penY + dy * (i + 0.5) + ny * (offset + t + 0.5);
      LONG px = static_cast<LONG>(std::floor(x)), py = static_cast<LONG>(std::floor(y));
      fill(px, py, px + 1, py + 1);
    }
}

}  // namespace

std::vector<RECT> ClipTo(const std::vector<RECT>& clip, const RECT& r) {
  std::vector<RECT> out;
  out.reserve(clip.size());
  for (const RECT& c : clip) {
    RECT i;
    if (Intersect(c, r, &i)) out.push_back(i);
  }
  return out;
}

void FillClipped(const Target& target, const RECT& logical, std::uint32_t pixel) {
  if (!target.surface) return;
  const RECT r = target.Device(logical);
  RECT bounded;
  if (!Intersect(r, SurfaceBounds(*target.surface), &bounded)) return;
  for (const RECT& c : target.clip) {
    RECT i;
    if (!Intersect(c, bounded, &i)) continue;
    for (LONG y = i.top; y < i.bottom; ++y) std::fill(target.surface->Row(y) + i.left, target.surface->Row(y) + i.right, pixel);
  }
}

void BlitGlyph(const Target& target, const Glyph& glyph, int penX, int penY, std::uint32_t pixel) {
  if (!target.surface || glyph.width == 0 || glyph.height == 0) return;
  const int x0 = penX + glyph.left;
  const int y0 = penY - glyph.top;
  RECT box{x0, y0, x0 + glyph.width, y0 + glyph.height};
  if (!Intersect(box, SurfaceBounds(*target.surface), &box)) return;
  for (const RECT& c : target.clip) {
    RECT i;
    if (!Intersect(c, box, &i)) continue;
    for (LONG y = i.top; y < i.bottom; ++y) {
      const std::uint8_t* cov = glyph.coverage.data() + static_cast<std::size_t>(y - y0) * glyph.width + (i.left - x0);
      std::uint32_t* dst = target.surface->Row(y) + i.left;
      const LONG n = i.right - i.left;
      if (glyph.mono || target.mono) {
        for (LONG k = 0; k < n; ++k)
          if (cov[k] >= 128) dst[k] = pixel;
      } else {
        // Without a branch (coverage 0 and 255 blend to the destination and
        // the ink exactly), so the compiler keeps the row in vector registers.
        for (LONG k = 0; k < n; ++k) dst[k] = Blend(dst[k], pixel, cov[k]);
      }
    }
  }
}

void DrawRun(const Target& target, FontInstance& font, FontInstance& glyphs, const std::vector<RunChar>& chars,
             int penX, int penY, std::uint32_t pixel, bool underline, bool strikeOut) {
  const FontMetrics& m = font.metrics();
  const int esc = font.request().escapement;
  const double angle = esc * M_PI / 1800.0;
  const double dirX = std::cos(angle), dirY = -std::sin(angle);
  int along = 0;  // pixels travelled along the text
  auto penAt = [&](int distance, int* x, int* y) {
    if (esc == 0) {
      *x = penX + distance;
      *y = penY;
    } else {
      *x = penX + static_cast<int>(std::lround(dirX * distance));
      *y = penY + static_cast<int>(std::lround(dirY * distance));
    }
  };
  for (const RunChar& ch : chars) {
    int x, y;
    penAt(along, &x, &y);
    const Glyph& g = glyphs.GetGlyph(ch.code);
    int dx = target.scale.ToDevice(x);
    if (&glyphs != &font && esc == 0) {
      // The device face may be narrower or wider than the logical advance
      // (proportional Latin against a monospaced strike): the glyph sits in
      // the middle of its logical cell, so the text keeps its 1x rhythm.
      const int cell = target.scale.ToDevice(x + ch.advance) - dx;
      dx += (cell - ((g.advanceX + 32) >> 6)) / 2;
    }
    BlitGlyph(target, g, dx, target.scale.ToDevice(y), pixel);
    if (ch.underline && !underline)
      DrawBand(target, font, x, y, ch.advance, m.underlinePosition, m.underlineThickness, pixel);
    along += ch.advance;
  }
  if (underline) DrawBand(target, font, penX, penY, along, m.underlinePosition, m.underlineThickness, pixel);
  if (strikeOut) DrawBand(target, font, penX, penY, along, -m.strikePosition, m.underlineThickness, pixel);
}

}  // namespace platform::text_internal
