// Classic 3-D decoration: DrawEdge, DrawFocusRect and DrawFrameControl.
#include <algorithm>
#include <cmath>

#include "gdi_private.h"

namespace platform::gdi_internal {
namespace {

void Fill(Canvas& c, RECT r, COLORREF color) {
  Paint p;
  p.kind = Paint::kSolid;
  p.color = TargetColor(color, c.Mono());
  FillSurfaceRect(c, r, p, 0xF0);
}

struct EdgeColors {
  COLORREF topLeft, bottomRight;
};

// Thickness of a border on each side, in surface pixels.
struct Sides {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// One border around r on the sides in flags, as thick as t says; the top-left
// sides stop short of the corners that the bottom-right sides take.
void Border(Canvas& c, const RECT& r, UINT flags, EdgeColors e, Sides t) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  const int right = (flags & BF_RIGHT) ? t.right : 0, bottom = (flags & BF_BOTTOM) ? t.bottom : 0;
  if (flags & BF_TOP) Fill(c, RECT{r.left, r.top, r.right - right, r.top + t.top}, e.topLeft);
  if (flags & BF_LEFT) Fill(c, RECT{r.left, r.top, r.left + t.left, r.bottom - bottom}, e.topLeft);
  if (flags & BF_RIGHT) Fill(c, RECT{r.right - t.right, r.top, r.right, r.bottom}, e.bottomRight);
  if (flags & BF_BOTTOM) Fill(c, RECT{r.left, r.bottom - t.bottom, r.right, r.bottom}, e.bottomRight);
}

void Shrink(RECT* r, UINT flags, int by = 1) {
  if (flags & BF_LEFT) r->left += by;
  if (flags & BF_TOP) r->top += by;
  if (flags & BF_RIGHT) r->right -= by;
  if (flags & BF_BOTTOM) r->bottom -= by;
}

// Bands of 1 logical pixel each, drawn thickness-first on a device surface:
// the outer bands are Length(1) device pixels (the scale rounded), and the
// innermost takes what is left of the device span the bands cover together,
// so no pixel is blended and the interior starts exactly where the mapping
// puts it. r is in logical surface coordinates; returns the interior there.
RECT Bands(Canvas& c, RECT r, UINT flags, const EdgeColors* colors, int n) {
  const DeviceScale scale = c.Dc().Scale();
  RECT inner = r;
  Shrink(&inner, flags, n);
  RECT d = scale.ToDevice(r), di = scale.ToDevice(inner);
  Sides total{di.left - d.left, di.top - d.top, d.right - di.right, d.bottom - di.bottom};
  const int outer = scale.Length(1);
  RECT at = d;
  for (int k = 0; k < n; ++k) {
    const int left = n - 1 - k;  // bands still to come inside this one
    auto band = [&](int& remaining) {
      int t = left == 0 ? remaining : std::clamp(outer, 1, std::max(1, remaining - left));
      remaining -= t;
      return t;
    };
    Sides t{band(total.left), band(total.top), band(total.right), band(total.bottom)};
    Border(c, at, flags, colors[k], t);
    if (flags & BF_LEFT) at.left += t.left;
    if (flags & BF_TOP) at.top += t.top;
    if (flags & BF_RIGHT) at.right -= t.right;
    if (flags & BF_BOTTOM) at.bottom -= t.bottom;
  }
  return inner;
}

// Draws an edge on logical surface rectangle r; returns the interior.
RECT Edge(Canvas& c, RECT r, UINT edge, UINT flags) {
  UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  COLORREF hi = SysColor(COLOR_3DHIGHLIGHT), light = SysColor(COLOR_3DLIGHT), shadow = SysColor(COLOR_3DSHADOW),
           dark = SysColor(COLOR_3DDKSHADOW);
  EdgeColors o{}, i{};
  bool haveOuter = outer != 0, haveInner = inner != 0;
  if (flags & BF_MONO) {
    o = {SysColor(COLOR_WINDOWFRAME), SysColor(COLOR_WINDOWFRAME)};
    i = {SysColor(COLOR_WINDOW), SysColor(COLOR_WINDOW)};
  } else if (flags & BF_FLAT) {
    o = {shadow, shadow};
    i = {SysColor(COLOR_3DFACE), SysColor(COLOR_3DFACE)};
  } else {
    bool soft = flags & BF_SOFT;
    // A raised-and-sunken pair on one border (both bits) reads as raised.
    if (outer & BDR_RAISEDOUTER) o = soft ? EdgeColors{hi, dark} : EdgeColors{light, dark};
    else if (outer & BDR_SUNKENOUTER) o = soft ? EdgeColors{dark, hi} : EdgeColors{shadow, hi};
    if (inner & BDR_RAISEDINNER) i = soft ? EdgeColors{light, shadow} : EdgeColors{hi, shadow};
    else if (inner & BDR_SUNKENINNER) i = soft ? EdgeColors{shadow, light} : EdgeColors{dark, light};
  }
  EdgeColors bands[2];
  int n = 0;
  if (haveOuter) bands[n++] = o;
  if (haveInner) bands[n++] = i;
  if (n > 0 && r.right > r.left && r.bottom > r.top) r = Bands(c, r, flags, bands, n);
  if (flags & BF_MIDDLE) {
    RECT m = r;
    if (m.right > m.left && m.bottom > m.top)
      Fill(c, c.Dc().Scale().ToDevice(m), SysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE));
  }
  return r;
}

int EdgeWidth(UINT edge) { return ((edge & BDR_OUTER) ? 1 : 0) + ((edge & BDR_INNER) ? 1 : 0); }

// The small glyphs of check boxes, caption buttons and scroll arrows, each a
// shape over a w x h box of logical pixels: inside(x, y) says whether the
// point (logical units from the box's top-left) is ink. A glyph is drawn by
// asking at the centre of every device pixel of its box, so it is as sharp
// at 1.5 or 2 as at 1 and is never a magnified picture.
struct GlyphShape {
  int w, h;
  bool (*inside)(double x, double y);
};

bool InRect(double x, double y, double l, double t, double r, double b) { return x >= l && x < r && y >= t && y < b; }

const GlyphShape kCheck{7, 7, [](double x, double y) {
  // A stroke three pixels tall falling to the bottom of the box and rising to
  // its top-right corner.
  if (x < 0 || x >= 7) return false;
  double centre = x <= 2.5 ? x + 3 : 8 - x;
  return std::abs(y - centre) < 1.5;
}};
const GlyphShape kClose{8, 7, [](double x, double y) {
  return InRect(x, y, 0, 0, 8, 7) && (std::abs(x - (y + 0.5)) < 1 || std::abs(x - (7.5 - y)) < 1);
}};
const GlyphShape kMin{6, 7, [](double x, double y) { return InRect(x, y, 0, 5, 6, 7); }};
const GlyphShape kMax{9, 8, [](double x, double y) {
  return InRect(x, y, 0, 0, 9, 8) && (y < 2 || y >= 7 || x < 1 || x >= 8);
}};
const GlyphShape kRestore{8, 9, [](double x, double y) {
  // The window behind (its visible top, sides and bottom corner) and the one in front.
  return InRect(x, y, 2, 0, 8, 2) || InRect(x, y, 7, 2, 8, 6) || InRect(x, y, 2, 2, 3, 3) ||
         InRect(x, y, 5, 5, 8, 6) || InRect(x, y, 0, 3, 6, 5) || InRect(x, y, 0, 5, 1, 8) ||
         InRect(x, y, 5, 5, 6, 8) || InRect(x, y, 0, 8, 6, 9);
}};
const GlyphShape kHelp{6, 8, [](double x, double y) {
  // A question mark: the hook, the stem and the dot.
  return InRect(x, y, 1, 0, 5, 1) || InRect(x, y, 0, 1, 2, 2) || InRect(x, y, 4, 1, 6, 3) ||
         InRect(x, y, 3, 3, 5, 4) || InRect(x, y, 2, 4, 4, 5) || InRect(x, y, 2, 6, 4, 8);
}};
const GlyphShape kUp{7, 4, [](double x, double y) { return y >= 0 && y < 4 && std::abs(x - 3.5) < y; }};
const GlyphShape kDown{7, 4, [](double x, double y) { return y >= 0 && y < 4 && std::abs(x - 3.5) < 4 - y; }};
const GlyphShape kLeft{4, 7, [](double x, double y) { return x >= 0 && x < 4 && std::abs(y - 3.5) < x; }};
const GlyphShape kRight{4, 7, [](double x, double y) { return x >= 0 && x < 4 && std::abs(y - 3.5) < 4 - x; }};

// A glyph centred in r (logical surface coordinates), moved by shift logical pixels.
void Glyph(Canvas& c, const RECT& r, const GlyphShape& g, COLORREF color, int shift) {
  const DeviceScale scale = c.Dc().Scale();
  const int x0 = r.left + (r.right - r.left - g.w) / 2 + shift, y0 = r.top + (r.bottom - r.top - g.h) / 2 + shift;
  const RECT box = scale.ToDevice(RECT{x0, y0, x0 + g.w, y0 + g.h});
  const double k = 1.0 / scale.Value();
  for (int y = box.top; y < box.bottom; ++y) {
    const double gy = (y - box.top + 0.5) * k;
    int run = -1;  // start of the current span of ink
    for (int x = box.left; x <= box.right; ++x) {
      const bool ink = x < box.right && g.inside((x - box.left + 0.5) * k, gy);
      if (ink && run < 0) run = x;
      if (!ink && run >= 0) {
        Fill(c, RECT{run, y, x, y + 1}, color);
        run = -1;
      }
    }
  }
}

// Glyph drawn black, or embossed grey on white when inactive.
void StateGlyph(Canvas& c, const RECT& r, const GlyphShape& g, UINT state) {
  int shift = (state & DFCS_PUSHED) ? 1 : 0;
  if (state & DFCS_INACTIVE) {
    Glyph(c, r, g, SysColor(COLOR_3DHIGHLIGHT), shift + 1);
    Glyph(c, r, g, SysColor(COLOR_3DSHADOW), shift);
  } else {
    Glyph(c, r, g, SysColor(COLOR_BTNTEXT), shift);
  }
}

RECT ButtonFace(Canvas& c, RECT r, UINT state) {
  UINT flags = BF_RECT | BF_MIDDLE | BF_SOFT;
  if (state & DFCS_FLAT) flags |= BF_FLAT;
  if (state & DFCS_MONO) flags |= BF_MONO;
  UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
  if ((state & DFCS_PUSHED) && !(state & (DFCS_FLAT | DFCS_MONO))) {
    // A pressed push button: a dark outer line with a shadow inside it.
    const EdgeColors bands[2] = {{SysColor(COLOR_3DDKSHADOW), SysColor(COLOR_3DDKSHADOW)},
                                 {SysColor(COLOR_3DSHADOW), SysColor(COLOR_3DSHADOW)}};
    if (r.right > r.left && r.bottom > r.top) r = Bands(c, r, BF_RECT, bands, 2);
    if (r.right > r.left && r.bottom > r.top) Fill(c, c.Dc().Scale().ToDevice(r), SysColor(COLOR_3DFACE));
    return r;
  }
  return Edge(c, r, edge, flags);
}

void CheckBox(Canvas& c, RECT r, UINT state) {
  int size = std::min({r.right - r.left, r.bottom - r.top, 13});
  RECT box{r.left, r.top + (r.bottom - r.top - size) / 2, 0, 0};
  box.right = box.left + size;
  box.bottom = box.top + size;
  if (state & DFCS_MONO) {
    const EdgeColors frame{SysColor(COLOR_WINDOWFRAME), SysColor(COLOR_WINDOWFRAME)};
    box = Bands(c, box, BF_RECT, &frame, 1);
  } else {
    box = Edge(c, box, EDGE_SUNKEN, BF_RECT);
  }
  Fill(c, c.Dc().Scale().ToDevice(box), SysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_3DFACE : COLOR_WINDOW));
  if (state & DFCS_CHECKED)
    Glyph(c, box, kCheck, SysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT), 0);
}

void RadioButton(Canvas& c, RECT r, UINT state) {
  int size = std::min({r.right - r.left, r.bottom - r.top, 12});
  int x0 = r.left, y0 = r.top + (r.bottom - r.top - size) / 2;
  // Worked out at every device pixel, in logical units from the box's corner.
  const DeviceScale scale = c.Dc().Scale();
  const RECT box = scale.ToDevice(RECT{x0, y0, x0 + size, y0 + size});
  const double k = 1.0 / scale.Value();
  double centre = size / 2.0, radius = size / 2.0;
  // At 1x the rings are pulled in a little to fall on whole pixels; at a
  // device scale they are sampled finely enough to sit at their true radii.
  const double edge = scale.IsOne() ? 0.3 : 0.0;
  bool mono = state & DFCS_MONO;
  COLORREF inside = SysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_3DFACE : COLOR_WINDOW);
  for (int y = 0; y < box.bottom - box.top; ++y) {
    for (int x = 0; x < box.right - box.left; ++x) {
      const double lx = (x + 0.5) * k, ly = (y + 0.5) * k;
      double d = std::hypot(lx - centre, ly - centre);
      bool topLeft = lx + ly < size;
      COLORREF color;
      if (d > radius - edge) continue;
      if (d > radius - 1 - edge) color = mono ? SysColor(COLOR_WINDOWFRAME) : SysColor(topLeft ? COLOR_3DSHADOW : COLOR_3DHIGHLIGHT);
      else if (d > radius - 2 - edge && !mono) color = SysColor(topLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
      else if ((state & DFCS_CHECKED) && d < radius * 0.42) color = SysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
      else color = inside;
      Fill(c, RECT{box.left + x, box.top + y, box.left + x + 1, box.top + y + 1}, color);
    }
  }
}

}  // namespace
}  // namespace platform::gdi_internal

using namespace platform;
using namespace platform::gdi_internal;

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  DC* dc = FindDC(hdc);
  if (!dc || !rect) return FALSE;
  {
    Canvas c(dc);
    if (c.Ok()) Edge(c, ToLogicalSurface(*dc, *rect), edge, flags);
  }
  if (flags & BF_ADJUST) {
    int w = EdgeWidth(edge);
    for (int k = 0; k < w; ++k) Shrink(rect, flags);
  }
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  DC* dc = FindDC(hdc);
  if (!dc || !rect) return FALSE;
  Canvas c(dc);
  if (!c.Ok() || rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  // Every other device pixel of the outline is inverted, so drawing twice
  // restores it; the outline is as thick as a 1-pixel pen.
  RECT s = ToSurface(*dc, *rect);
  const int k = dc->Scale().Length(1);
  auto flip = [&](int x, int y) {
    if (k == 1 && (((x - s.left) + (y - s.top)) & 1)) return;
    POINT p{x, y};
    for (const RECT& r : c.Clip())
      if (PtInRect(&r, p)) {
        std::uint32_t& px = c.S().Row(y)[x];
        px = (~px) & 0xFFFFFF;
        return;
      }
  };
  for (int y = s.top; y < s.bottom; ++y) {
    const bool band = y < s.top + k || y >= s.bottom - k;
    for (int x = s.left; x < s.right; ++x) {
      if (!band && x == s.left + k && s.right - k > x) x = s.right - k;
      // Dots as long as the outline is thick, along the side they are on.
      if (k > 1 && (((band ? x - s.left : y - s.top) / k) & 1)) continue;
      flip(x, y);
    }
  }
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
  DC* dc = FindDC(hdc);
  if (!dc || !rect) return FALSE;
  Canvas c(dc);
  RECT r = ToLogicalSurface(*dc, *rect);
  if (!c.Ok()) return TRUE;
  switch (type) {
    case DFC_BUTTON:
      if (state & DFCS_BUTTONPUSH) {
        ButtonFace(c, r, state);
        if (state & DFCS_ADJUSTRECT) InflateRect(rect, -2, -2);
      } else if (state & DFCS_BUTTONRADIO) {
        RadioButton(c, r, state);
      } else {
        CheckBox(c, r, state);
      }
      return TRUE;
    case DFC_CAPTION: {
      RECT inner = ButtonFace(c, r, state & ~DFCS_CHECKED);
      switch (state & 0xFF) {
        case DFCS_CAPTIONCLOSE: StateGlyph(c, inner, kClose, state); break;
        case DFCS_CAPTIONMIN: StateGlyph(c, inner, kMin, state); break;
        case DFCS_CAPTIONMAX: StateGlyph(c, inner, kMax, state); break;
        case DFCS_CAPTIONRESTORE: StateGlyph(c, inner, kRestore, state); break;
        case DFCS_CAPTIONHELP: StateGlyph(c, inner, kHelp, state); break;
        default: return FALSE;
      }
      if (state & DFCS_ADJUSTRECT) InflateRect(rect, -2, -2);
      return TRUE;
    }
    case DFC_SCROLL: {
      RECT inner = ButtonFace(c, r, state & ~DFCS_CHECKED);
      switch (state & 0xFF) {
        case DFCS_SCROLLUP: StateGlyph(c, inner, kUp, state); break;
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX: StateGlyph(c, inner, kDown, state); break;
        case DFCS_SCROLLLEFT: StateGlyph(c, inner, kLeft, state); break;
        case DFCS_SCROLLRIGHT: StateGlyph(c, inner, kRight, state); break;
        default: return FALSE;
      }
      if (state & DFCS_ADJUSTRECT) InflateRect(rect, -2, -2);
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL platform::DrawArrowGlyph(HDC hdc, const RECT& rect, ArrowGlyph arrow, COLORREF color) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  Canvas c(dc);
  if (!c.Ok()) return TRUE;
  const GlyphShape* shapes[] = {&kUp, &kDown, &kLeft, &kRight};
  Glyph(c, ToLogicalSurface(*dc, rect), *shapes[static_cast<int>(arrow)], color, 0);
  return TRUE;
}
