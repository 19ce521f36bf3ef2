// Raster primitives: paints from brushes and rectangle fills through a
// ternary raster operation, with fast paths for the common solid fills.
#include <algorithm>

#include "gdi_private.h"

namespace platform::gdi_internal {
namespace {

// 8 x 8 hatch patterns; bit 7 of a row is its leftmost pixel.
constexpr std::uint8_t kHatches[6][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                              // HS_HORIZONTAL
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},         // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},         // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},         // HS_BDIAGONAL
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},         // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},         // HS_DIAGCROSS
};

inline int Mod(int a, int m) {
  // The remainder is shifted to be non-negative so tiles repeat to the left of and above the
  // origin, for example Mod(-3, 8) = 5.
  int r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

std::uint8_t Rop3FromRop2(int rop2) {
  // rop2 - 1 is a 4-bit truth table indexed by (P << 1 | D). Bit i of the ROP3 has P in bit 2 and
  // D in bit 0, and the source bit is ignored. For example, R2_COPYPEN 13 gives table 12 = 0b1100,
  // true wherever P = 1, which is 0xF0. R2_NOT 6 gives 0b0101, true wherever D = 0, which is 0x55.
  int table = std::clamp(rop2, R2_BLACK, R2_WHITE) - 1;  // bit (P << 1 | D)
  std::uint8_t code = 0;
  for (int i = 0; i < 8; ++i) {
    int p = (i >> 2) & 1, d = i & 1;
    if ((table >> ((p << 1) | d)) & 1) code |= static_cast<std::uint8_t>(1 << i);
  }
  return code;
}

std::uint32_t TargetColor(COLORREF c, bool monoTarget) {
  std::uint32_t p = PixelFromColor(c & 0xFFFFFF);
  return monoTarget ? MonoPixel(p) : p;
}

bool Paint::At(int x, int y, std::uint32_t* out) const {
  // The return value is false where nothing should be painted: an empty paint or a transparent
  // hatch gap.
  if (kind != kSolid && !scale.IsOne()) {
    // Patterns and hatches keep their logical size on a device surface.
    x = scale.ToLogical(x);
    y = scale.ToLogical(y);
  }
  switch (kind) {
    case kSolid: *out = color; return true;
    case kPattern: {
      std::uint32_t p = pattern->Row(Mod(y - orgY, pattern->height))[Mod(x - orgX, pattern->width)];
      *out = patternMono ? (MonoBit(p) ? back : fore) : p;
      return true;
    }
    case kHatch:
      // Shifting the row byte left by the column brings that column's bit to 0x80. For HS_VERTICAL
      // (0x80), column 0 is set and column 1 gives 0x100 & 0x80 = 0, so it is a gap.
      if ((hatch[Mod(y - orgY, 8)] << Mod(x - orgX, 8)) & 0x80) {
        *out = color;
        return true;
      }
      if (!opaqueGaps) return false;
      *out = back;
      return true;
    default: return false;
  }
}

Paint PaintFromBrush(DC& dc, HBRUSH brush, bool mono) {
  Paint p;
  auto value = reinterpret_cast<std::uintptr_t>(brush);
  // Handle values 1 to 64 are read as a system colour index plus 1 and never looked up in the
  // object table.
  if (value > 0 && value <= 64) {  // a system colour index + 1, as window classes give
    p.kind = Paint::kSolid;
    p.color = TargetColor(SysColor(static_cast<int>(value) - 1), mono);
    return p;
  }
  BrushObject* b = FindBrush(brush);
  if (!b || b->style == BS_NULL) return p;
  p.scale = dc.Scale();
  // The pattern origin combines the DC origin with its brush origin, so tiling stays aligned to
  // the DC, not to each rectangle.
  p.orgX = dc.origin.x + dc.state.brushOrg.x;
  p.orgY = dc.origin.y + dc.state.brushOrg.y;
  switch (b->style) {
    case BS_SOLID:
      p.kind = Paint::kSolid;
      p.color = TargetColor(b->dcBrush ? dc.state.dcBrushColor : b->color, mono);
      break;
    case BS_HATCHED:
      p.kind = Paint::kHatch;
      p.color = TargetColor(b->color, mono);
      p.back = TargetColor(dc.state.bkColor, mono);
      // Hatch gaps are painted only in OPAQUE mode. Otherwise At reports them unpainted and the
      // destination shows through.
      p.opaqueGaps = dc.state.bkMode == OPAQUE;
      std::copy(std::begin(kHatches[b->hatch]), std::end(kHatches[b->hatch]), p.hatch);
      break;
    case BS_PATTERN:
      p.kind = Paint::kPattern;
      p.pattern = &b->pattern;
      p.patternMono = b->patternMono;
      p.back = TargetColor(dc.state.bkColor, mono);
      p.fore = TargetColor(dc.state.textColor, mono);
      break;
    default: break;
  }
  return p;
}

void FillSurfaceRect(Canvas& c, RECT r, const Paint& paint, std::uint8_t rop) {
  bool usesPattern = RopUsesPattern(rop);
  // An operation that reads the pattern with no paint does nothing at all.
  if (usesPattern && paint.kind == Paint::kNone) return;
  Surface& s = c.S();
  bool mono = c.Mono();
  for (const RECT& clip : c.Clip()) {
    RECT a;
    if (!IntersectRect(&a, &r, &clip)) continue;
    int w = a.right - a.left;
    // The fast paths are pattern copy with a solid colour, all black or all white (0x00 and 0xFF),
    // and destination invert (0x55). They avoid calling At per pixel.
    if (rop == 0xF0 && paint.kind == Paint::kSolid) {
      for (int y = a.top; y < a.bottom; ++y) FillPixels(s.Row(y) + a.left, w, paint.color);
      continue;
    }
    if (rop == 0x00 || rop == 0xFF) {
      std::uint32_t v = rop ? 0xFFFFFF : 0;
      for (int y = a.top; y < a.bottom; ++y) FillPixels(s.Row(y) + a.left, w, v);
      continue;
    }
    if (rop == 0x55) {
      for (int y = a.top; y < a.bottom; ++y) {
        std::uint32_t* row = s.Row(y) + a.left;
        for (int i = 0; i < w; ++i) row[i] = ~row[i] & 0xFFFFFF;
      }
      continue;
    }
    for (int y = a.top; y < a.bottom; ++y) {
      std::uint32_t* row = s.Row(y);
      for (int x = a.left; x < a.right; ++x) {
        std::uint32_t p = 0;
        // The source operand is always 0. Pixels where At returns false are skipped, keeping the
        // destination.
        if (usesPattern && !paint.At(x, y, &p)) continue;
        std::uint32_t v = Rop3(rop, p, 0, row[x] & 0xFFFFFF);
        row[x] = mono ? MonoPixel(v) : v;
      }
    }
  }
}

void FillSurfaceRegion(Canvas& c, const Region& region, const Paint& paint, std::uint8_t rop) {
  // Each rectangle goes through the full clip and raster operation path separately.
  for (const RECT& r : region.rects) FillSurfaceRect(c, r, paint, rop);
}

}  // namespace platform::gdi_internal
