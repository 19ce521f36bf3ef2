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

void Dot(Canvas& c, int x, int y, COLORREF color) { Fill(c, RECT{x, y, x + 1, y + 1}, color); }

struct EdgeColors {
  COLORREF topLeft, bottomRight;
};

// One 1-pixel border around r on the sides in flags; the top-left sides stop
// short of the corners that the bottom-right sides take.
void Border(Canvas& c, const RECT& r, UINT flags, EdgeColors e) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (flags & BF_TOP) Fill(c, RECT{r.left, r.top, (flags & BF_RIGHT) ? r.right - 1 : r.right, r.top + 1}, e.topLeft);
  if (flags & BF_LEFT) Fill(c, RECT{r.left, r.top, r.left + 1, (flags & BF_BOTTOM) ? r.bottom - 1 : r.bottom}, e.topLeft);
  if (flags & BF_RIGHT) Fill(c, RECT{r.right - 1, r.top, r.right, r.bottom}, e.bottomRight);
  if (flags & BF_BOTTOM) Fill(c, RECT{r.left, r.bottom - 1, r.right, r.bottom}, e.bottomRight);
}

void Shrink(RECT* r, UINT flags) {
  if (flags & BF_LEFT) ++r->left;
  if (flags & BF_TOP) ++r->top;
  if (flags & BF_RIGHT) --r->right;
  if (flags & BF_BOTTOM) --r->bottom;
}

// Draws an edge on surface rectangle r; returns the interior.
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
  if (haveOuter) {
    Border(c, r, flags, o);
    Shrink(&r, flags);
  }
  if (haveInner) {
    Border(c, r, flags, i);
    Shrink(&r, flags);
  }
  if (flags & BF_MIDDLE) {
    RECT m = r;
    if (m.right > m.left && m.bottom > m.top) Fill(c, m, SysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE));
  }
  return r;
}

int EdgeWidth(UINT edge) { return ((edge & BDR_OUTER) ? 1 : 0) + ((edge & BDR_INNER) ? 1 : 0); }

// A glyph as rows of '#' (drawn) and '.' (left), centred in r.
void Glyph(Canvas& c, const RECT& r, const char* const* rows, int n, COLORREF color, int shift) {
  int w = static_cast<int>(std::char_traits<char>::length(rows[0]));
  int x0 = r.left + (r.right - r.left - w) / 2 + shift, y0 = r.top + (r.bottom - r.top - n) / 2 + shift;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < w; ++x)
      if (rows[y][x] == '#') Dot(c, x0 + x, y0 + y, color);
}

// Glyph drawn black, or embossed grey on white when inactive.
void StateGlyph(Canvas& c, const RECT& r, const char* const* rows, int n, UINT state) {
  int shift = (state & DFCS_PUSHED) ? 1 : 0;
  if (state & DFCS_INACTIVE) {
    Glyph(c, r, rows, n, SysColor(COLOR_3DHIGHLIGHT), shift + 1);
    Glyph(c, r, rows, n, SysColor(COLOR_3DSHADOW), shift);
  } else {
    Glyph(c, r, rows, n, SysColor(COLOR_BTNTEXT), shift);
  }
}

RECT ButtonFace(Canvas& c, RECT r, UINT state) {
  UINT flags = BF_RECT | BF_MIDDLE | BF_SOFT;
  if (state & DFCS_FLAT) flags |= BF_FLAT;
  if (state & DFCS_MONO) flags |= BF_MONO;
  UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
  if ((state & DFCS_PUSHED) && !(state & (DFCS_FLAT | DFCS_MONO))) {
    // A pressed push button: a dark outer line with a shadow inside it.
    Border(c, r, BF_RECT, {SysColor(COLOR_3DDKSHADOW), SysColor(COLOR_3DDKSHADOW)});
    Shrink(&r, BF_RECT);
    Border(c, r, BF_RECT, {SysColor(COLOR_3DSHADOW), SysColor(COLOR_3DSHADOW)});
    Shrink(&r, BF_RECT);
    if (r.right > r.left && r.bottom > r.top) Fill(c, r, SysColor(COLOR_3DFACE));
    return r;
  }
  return Edge(c, r, edge, flags);
}

const char* const kCheck[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
const char* const kClose[] = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
const char* const kMin[] = {"......", "......", "......", "......", "......", "######", "######"};
const char* const kMax[] = {"#########", "#########", "#.......#", "#.......#", "#.......#",
                            "#.......#", "#.......#", "#########"};
const char* const kRestore[] = {"..######", "..######", "..#....#", "######.#", "######.#",
                                "#....###", "#....#..", "#....#..", "######.."};
const char* const kHelp[] = {".####.", "##..##", "....##", "...##.", "..##..", "......", "..##..", "..##.."};
const char* const kUp[] = {"...#...", "..###..", ".#####.", "#######"};
const char* const kDown[] = {"#######", ".#####.", "..###..", "...#..."};
const char* const kLeft[] = {"...#", "..##", ".###", "####", ".###", "..##", "...#"};
const char* const kRight[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};

void CheckBox(Canvas& c, RECT r, UINT state) {
  int size = std::min({r.right - r.left, r.bottom - r.top, 13});
  RECT box{r.left, r.top + (r.bottom - r.top - size) / 2, 0, 0};
  box.right = box.left + size;
  box.bottom = box.top + size;
  if (state & DFCS_MONO) {
    Border(c, box, BF_RECT, {SysColor(COLOR_WINDOWFRAME), SysColor(COLOR_WINDOWFRAME)});
    Shrink(&box, BF_RECT);
  } else {
    box = Edge(c, box, EDGE_SUNKEN, BF_RECT);
  }
  Fill(c, box, SysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_3DFACE : COLOR_WINDOW));
  if (state & DFCS_CHECKED)
    Glyph(c, box, kCheck, 7, SysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT), 0);
}

void RadioButton(Canvas& c, RECT r, UINT state) {
  int size = std::min({r.right - r.left, r.bottom - r.top, 12});
  int x0 = r.left, y0 = r.top + (r.bottom - r.top - size) / 2;
  double centre = (size - 1) / 2.0, radius = size / 2.0;
  bool mono = state & DFCS_MONO;
  COLORREF inside = SysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_3DFACE : COLOR_WINDOW);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double d = std::hypot(x - centre, y - centre);
      bool topLeft = x + y < size - 1;
      COLORREF color;
      if (d > radius - 0.3) continue;
      if (d > radius - 1.3) color = mono ? SysColor(COLOR_WINDOWFRAME) : SysColor(topLeft ? COLOR_3DSHADOW : COLOR_3DHIGHLIGHT);
      else if (d > radius - 2.3 && !mono) color = SysColor(topLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
      else if ((state & DFCS_CHECKED) && d < radius * 0.42) color = SysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
      else color = inside;
      Dot(c, x0 + x, y0 + y, color);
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
    if (c.Ok()) Edge(c, ToSurface(*dc, *rect), edge, flags);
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
  RECT s = ToSurface(*dc, *rect);
  // Every other pixel of the outline is inverted, so drawing twice restores it.
  auto flip = [&](int x, int y) {
    if (((x - s.left) + (y - s.top)) & 1) return;
    POINT p{x, y};
    for (const RECT& r : c.Clip())
      if (PtInRect(&r, p)) {
        std::uint32_t& px = c.S().Row(y)[x];
        px = (~px) & 0xFFFFFF;
        return;
      }
  };
  for (int x = s.left; x < s.right; ++x) {
    flip(x, s.top);
    if (s.bottom - 1 > s.top) flip(x, s.bottom - 1);
  }
  for (int y = s.top + 1; y < s.bottom - 1; ++y) {
    flip(s.left, y);
    if (s.right - 1 > s.left) flip(s.right - 1, y);
  }
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
  DC* dc = FindDC(hdc);
  if (!dc || !rect) return FALSE;
  Canvas c(dc);
  RECT r = ToSurface(*dc, *rect);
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
        case DFCS_CAPTIONCLOSE: StateGlyph(c, inner, kClose, 7, state); break;
        case DFCS_CAPTIONMIN: StateGlyph(c, inner, kMin, 7, state); break;
        case DFCS_CAPTIONMAX: StateGlyph(c, inner, kMax, 8, state); break;
        case DFCS_CAPTIONRESTORE: StateGlyph(c, inner, kRestore, 9, state); break;
        case DFCS_CAPTIONHELP: StateGlyph(c, inner, kHelp, 8, state); break;
        default: return FALSE;
      }
      if (state & DFCS_ADJUSTRECT) InflateRect(rect, -2, -2);
      return TRUE;
    }
    case DFC_SCROLL: {
      RECT inner = ButtonFace(c, r, state & ~DFCS_CHECKED);
      switch (state & 0xFF) {
        case DFCS_SCROLLUP: StateGlyph(c, inner, kUp, 4, state); break;
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX: StateGlyph(c, inner, kDown, 4, state); break;
        case DFCS_SCROLLLEFT: StateGlyph(c, inner, kLeft, 7, state); break;
        case DFCS_SCROLLRIGHT: StateGlyph(c, inner, kRight, 7, state); break;
        default: return FALSE;
      }
      if (state & DFCS_ADJUSTRECT) InflateRect(rect, -2, -2);
      return TRUE;
    }
    default: return FALSE;
  }
}
