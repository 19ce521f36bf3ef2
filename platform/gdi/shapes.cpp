// Fills, outlines, lines with pens, shapes, region painting, gradients and paths.
#include <algorithm>
#include <cmath>
#include <map>

#include "gdi_private.h"

namespace platform::gdi_internal {
namespace {

// Collects the pixels of a stroke as row spans, so that a stroke through an
// inverting raster operation touches each pixel once.
class SpanCollector {
 public:
  // Rows are keyed by y in a std::map, so Fill visits them top to bottom, and a row exists only
  // once a span has been added to it.
  void Add(int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) rows_[y].emplace_back(left, right);
  }
  void Point(int x, int y) { rows_[y].emplace_back(x, x + 1); }
  bool Empty() const { return rows_.empty(); }
  // Spans in each row are sorted, and overlapping or touching runs are merged before a single fill
  // each. For example, (0,3), (2,5), (7,8) fill [0,5) and [7,8), so overlapping pen squares are
  // not painted twice.
  void Fill(Canvas& c, const Paint& paint, std::uint8_t rop) {
    for (auto& [y, spans] : rows_) {
      std::sort(spans.begin(), spans.end());
      int l = spans[0].first, r = spans[0].second;
      for (std::size_t i = 1; i <= spans.size(); ++i) {
        if (i < spans.size() && spans[i].first <= r) {
          r = std::max(r, spans[i].second);
          continue;
        }
        FillSurfaceRect(c, RECT{l, y, r, y + 1}, paint, rop);
        if (i < spans.size()) l = spans[i].first, r = spans[i].second;
      }
    }
  }

 private:
  std::map<int, std::vector<std::pair<int, int>>> rows_;
};

struct Pen {
  int style = PS_SOLID;
  int width = 1;      // surface pixels
  int offset = 0;     // how far a wide pen reaches up and left of the line, surface pixels
  DeviceScale scale;  // of the surface: dashes keep their logical length
  Paint paint;   // pen colour
  Paint gap;     // styled pens in opaque mode: background colour in the gaps
  std::uint8_t rop = 0xF0;
  bool Null() const { return style == PS_NULL; }
};

Pen PenOf(DC& dc, bool mono) {
  Pen pen;
  PenObject* p = FindPen(dc.state.pen);
  // With no valid pen selected the style becomes PS_NULL, and callers skip the outline.
  if (!p) {
    pen.style = PS_NULL;
    return pen;
  }
  pen.style = p->style;
  pen.scale = dc.Scale();
  // A pen is whole surface pixels wide; a 1-pixel pen covers the device span
  // of the logical pixel it starts in.
  const int logicalWidth = std::max(1, p->width);
  pen.width = pen.scale.Length(logicalWidth);
  // Example at scale 1: a logical width of 3 gives width 3 and offset 1, so each square runs from
  // x - 1 to x + 2, centred on the line.
  pen.offset = logicalWidth > 1 ? pen.scale.Length(logicalWidth / 2) : 0;
  pen.paint.kind = Paint::kSolid;
  pen.paint.color = TargetColor(p->dcPen ? dc.state.dcPenColor : p->color, mono);
  // Outside OPAQUE mode gap keeps its default kind, and Finish then leaves the dash gaps
  // unpainted.
  if (dc.state.bkMode == OPAQUE) {
    pen.gap.kind = Paint::kSolid;
    pen.gap.color = TargetColor(dc.state.bkColor, mono);
  }
  pen.rop = Rop3FromRop2(dc.state.rop2);
  return pen;
}

// Dash patterns as alternating on and off lengths.
const std::vector<int>& DashesOf(int style) {
  // Lengths are in logical pixels. Stroke scales them to the surface.
  static const std::vector<int> kSolid{}, kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6},
      kDashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return kSolid;
  }
}

class Stroke {
 public:
  explicit Stroke(const Pen& pen) : pen_(pen) {
    // The dash state lives in the Stroke, so a dash pattern carries on across the segments of one
    // polyline. pen_ is a reference, so the Pen must outlive the Stroke.
    for (int d : DashesOf(pen.style)) dashes_.push_back(pen.scale.Length(d));
  }

  // A line from (x0, y0) towards (x1, y1) in surface coordinates; the end
  // point itself is left out, as LineTo does.
  void Line(int x0, int y0, int x1, int y1) {
    // This is integer Bresenham with err = dx + dy (dy negative). A line whose ends coincide plots
    // nothing.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (!(x == x1 && y == y1)) {
      Plot(x, y);
      int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
  }
  void Finish(Canvas& c) {
    // Gaps are filled before the dashes, so the dashes are drawn last where the two overlap.
    if (!gaps_.Empty() && pen_.gap.kind != Paint::kNone) gaps_.Fill(c, pen_.gap, pen_.rop);
    on_.Fill(c, pen_.paint, pen_.rop);
  }

 private:
  void Plot(int x, int y) {
    bool on = true;
    if (!dashes_.empty()) {
      // Even entries in dashes_ are on and odd ones are off. Each plotted pixel advances the
      // counter, so kDot at scale 1 gives 3 on and 3 off.
      on = (dashIndex_ % 2) == 0;
      if (++dashCount_ >= dashes_[dashIndex_]) dashCount_ = 0, dashIndex_ = (dashIndex_ + 1) % dashes_.size();
    }
    int w = pen_.width;
    int l = x - pen_.offset, t = y - pen_.offset;
    (on ? on_ : gaps_).Add(l, t, l + w, t + w);
  }

  const Pen& pen_;
  std::vector<int> dashes_;
  std::size_t dashIndex_ = 0;
  int dashCount_ = 0;
  SpanCollector on_, gaps_;
};

void AddFigure(DC& dc, std::vector<POINT> pts, bool closed, std::optional<Region> shape = std::nullopt) {
  // Points and shapes are stored in device coordinates, so later origin changes do not move the
  // path.
  for (POINT& p : pts) p = POINT{p.x + dc.DevX(), p.y + dc.DevY()};
  if (shape) shape->Offset(dc.DevX(), dc.DevY());
  dc.path.push_back(DC::Figure{std::move(pts), closed, std::move(shape)});
}

// Outline and interior of a closed shape given as regions in surface pixels.
BOOL DrawShape(DC& dc, const Region& outer, const Region& inner, bool penFrame) {
  Canvas c(&dc);
  if (!c.Ok()) return TRUE;
  Pen pen = PenOf(dc, c.Mono());
  Paint brush = PaintFromBrush(dc, dc.state.brush, c.Mono());
  std::uint8_t rop = Rop3FromRop2(dc.state.rop2);
  // The interior is filled first, then the ring outer minus inner with the pen colour. Both use
  // the DC's raster operation.
  FillSurfaceRegion(c, inner, brush, rop);
  if (penFrame) FillSurfaceRegion(c, Region::Combine(outer, inner, RGN_DIFF), pen.paint, rop);
  return TRUE;
}

Region PathRegion(DC& dc) {
  std::vector<std::vector<POINT>> polys;
  Region shapes;
  for (const auto& f : dc.path) {
    // Shape figures are ORed in as they are. Point figures with fewer than 3 points enclose
    // nothing and are dropped.
    if (f.shape) shapes = Region::Combine(shapes, *f.shape, RGN_OR);
    else if (f.points.size() >= 3) polys.push_back(f.points);
  }
  return Region::Combine(Region::Polygons(polys, dc.state.polyFillMode), shapes, RGN_OR);
}

void StrokePolyline(DC& dc, const std::vector<POINT>& pts, bool closed) {
  Canvas c(&dc);
  if (!c.Ok() || pts.empty()) return;
  Pen pen = PenOf(dc, c.Mono());
  if (pen.Null()) return;
  Stroke s(pen);
  std::vector<POINT> at(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) at[i] = SurfacePoint(dc, pts[i]);
  for (std::size_t i = 0; i + 1 < at.size(); ++i) s.Line(at[i].x, at[i].y, at[i + 1].x, at[i + 1].y);
  // The closing segment is added only with more than two points; for two points it would retrace
  // the single segment.
  if (closed && at.size() > 2) s.Line(at.back().x, at.back().y, at[0].x, at[0].y);
  s.Finish(c);
}

// Pen frame geometry: where the outline of a shape with bounds r lies.
void PenBounds(const PenObject* p, RECT r, RECT* outer, int* width) {
  // Example: w = 3 moves left and top out by 1 and right and bottom by 1; w = 4 moves left and top
  // by 2, right and bottom by 1. PS_INSIDEFRAME keeps the frame within r.
  int w = p ? std::max(1, p->width) : 1;
  *width = w;
  *outer = r;
  if (p && p->style != PS_INSIDEFRAME && w > 1) {
    // A wide pen is centred on the shape's outline.
    outer->left -= w / 2;
    outer->top -= w / 2;
    outer->right += (w - 1) / 2;
    outer->bottom += (w - 1) / 2;
  }
}

RECT Normal(int l, int t, int r, int b) { return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }

RECT Inset(RECT r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// The outline of a shape with logical bounds r in surface pixels: the bounds
// and the pen's width there (0 without a pen).
RECT SurfaceOutline(DC& dc, const PenObject* p, RECT r, int* width) {
  if (!p || p->style == PS_NULL) {
    *width = 0;
    return ToSurface(dc, r);
  }
  RECT outer;
  int w;
  PenBounds(p, r, &outer, &w);
  *width = dc.Scale().Length(w);
  return ToSurface(dc, outer);
}

}  // namespace
}  // namespace platform::gdi_internal

using namespace platform;
using namespace platform::gdi_internal;

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DC* dc = FindDC(hdc);
  if (!dc || !rect) return 0;
  Canvas c(dc);
  if (!c.Ok()) return 1;
  Paint paint = PaintFromBrush(*dc, brush, c.Mono());
  // An unknown brush handle fails with 0. A BS_NULL brush succeeds but paints nothing. The fill
  // always copies the pattern, whatever the DC's rop2.
  if (paint.kind == Paint::kNone && !FindBrush(brush)) return 0;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  FillSurfaceRect(c, ToSurface(*dc, *rect), paint, 0xF0);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DC* dc = FindDC(hdc);
  if (!dc || !rect) return 0;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  Canvas c(dc);
  if (!c.Ok()) return 1;
  Paint paint = PaintFromBrush(*dc, brush, c.Mono());
  RECT s = ToSurface(*dc, *rect);
  // k is one logical pixel in surface units. Top and bottom span the full width, and the sides run
  // between them so corners are painted once.
  const int k = dc->Scale().Length(1);
  FillSurfaceRect(c, RECT{s.left, s.top, s.right, s.top + k}, paint, 0xF0);
  FillSurfaceRect(c, RECT{s.left, s.bottom - k, s.right, s.bottom}, paint, 0xF0);
  FillSurfaceRect(c, RECT{s.left, s.top + k, s.left + k, s.bottom - k}, paint, 0xF0);
  FillSurfaceRect(c, RECT{s.right - k, s.top + k, s.right, s.bottom - k}, paint, 0xF0);
  return 1;
}

namespace {
BOOL PaintRegionWith(HDC hdc, HRGN rgn, HBRUSH brush, std::uint8_t rop, bool useBrush) {
  DC* dc = FindDC(hdc);
  RegionObject* r = FindRegion(rgn);
  if (!dc || !r) return FALSE;
  Canvas c(dc);
  if (!c.Ok()) return TRUE;
  // When useBrush is false an empty Paint is passed, so only raster operations that ignore the
  // pattern change pixels.
  FillSurfaceRegion(c, ToSurface(*dc, r->region), useBrush ? PaintFromBrush(*dc, brush, c.Mono()) : Paint{}, rop);
  return TRUE;
}
}  // namespace

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) { return PaintRegionWith(hdc, rgn, brush, 0xF0, true); }

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  // Inside a path each move starts a new open one-point figure.
  if (dc->pathOpen) AddFigure(*dc, {POINT{x, y}}, false);
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  POINT from = dc->state.position;
  dc->state.position = POINT{x, y};
  if (dc->pathOpen) {
    // A closed or shape figure cannot be extended, so the line starts a new figure at the previous
    // position.
    if (dc->path.empty() || dc->path.back().closed || dc->path.back().shape)
      AddFigure(*dc, {from}, false);
    dc->path.back().points.push_back(POINT{x + dc->DevX(), y + dc->DevY()});
    return TRUE;
  }
  // The end point is left out, so chained LineTo calls do not draw shared points twice.
  StrokePolyline(*dc, {from, POINT{x, y}}, false);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  RECT r = Normal(left, top, right, bottom);
  if (dc->pathOpen) {
    // Path figures are stored as closed polygons; the pen and brush are not used until the path is
    // turned into a region.
    AddFigure(*dc, {POINT{r.left, r.top}, POINT{r.right, r.top}, POINT{r.right, r.bottom}, POINT{r.left, r.bottom}},
              true);
    return TRUE;
  }
  PenObject* p = FindPen(dc->state.pen);
  if (!p || p->style == PS_NULL) {
    // Without an outline the rectangle is one pixel smaller on the right and at the bottom.
    return DrawShape(*dc, Region{}, Region::FromRect(ToSurface(*dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1})),
                     false);
  }
  int w;
  RECT outer = SurfaceOutline(*dc, p, r, &w);
  RECT inner = Inset(outer, w);
  // Styled frames are drawn as dashed lines along the last pixel inside r's right and bottom edges
  // instead of as a region ring.
  if (p->style >= PS_DASH && p->style <= PS_DASHDOTDOT) {
    DrawShape(*dc, Region{}, Region::FromRect(inner), false);
    StrokePolyline(*dc,
                   {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.right - 1, r.bottom - 1},
                    POINT{r.left, r.bottom - 1}},
                   true);
    return TRUE;
  }
  // Example: r {0,0,10,10} with a 1-pixel pen at scale 1 gives outer {0,0,10,10} and inner
  // {1,1,9,9}, a one-pixel ring.
  return DrawShape(*dc, Region::FromRect(outer), Region::FromRect(inner), true);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  RECT r = Normal(left, top, right, bottom);
  if (dc->pathOpen) {
    AddFigure(*dc, {}, true, Region::Ellipse(r.left, r.top, r.right, r.bottom));
    return TRUE;
  }
  // Made at the surface's resolution, so a scaled ellipse stays round.
  PenObject* p = FindPen(dc->state.pen);
  int w;
  RECT outer = SurfaceOutline(*dc, p, r, &w);
  RECT inner = Inset(outer, w);
  Region in = Region::Ellipse(inner.left, inner.top, inner.right, inner.bottom);
  // w is 0 when there is no pen or a PS_NULL pen, so only the interior is filled.
  if (w == 0) return DrawShape(*dc, Region{}, in, false);
  return DrawShape(*dc, Region::Ellipse(outer.left, outer.top, outer.right, outer.bottom), in, true);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ew, int eh) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  RECT r = Normal(left, top, right, bottom);
  if (dc->pathOpen) {
    AddFigure(*dc, {}, true, Region::RoundRect(r.left, r.top, r.right, r.bottom, ew, eh));
    return TRUE;
  }
  PenObject* p = FindPen(dc->state.pen);
  int w;
  RECT outer = SurfaceOutline(*dc, p, r, &w);
  const DeviceScale scale = dc->Scale();
  ew = scale.Length(ew);
  eh = scale.Length(eh);
  RECT inner = Inset(outer, w);
  // The inner corners shrink by twice the pen width, as the inner box does on each axis.
  Region in = Region::RoundRect(inner.left, inner.top, inner.right, inner.bottom, ew - 2 * w, eh - 2 * w);
  if (w == 0) return DrawShape(*dc, Region{}, in, false);
  return DrawShape(*dc, Region::RoundRect(outer.left, outer.top, outer.right, outer.bottom, ew, eh), in, true);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
  DC* dc = FindDC(hdc);
  if (!dc || !points || !counts || polygons <= 0) return FALSE;
  std::vector<std::vector<POINT>> polys;
  const POINT* p = points;
  for (int i = 0; i < polygons; ++i) {
    // Every count is checked before anything is drawn or added to the path, so a bad polygon fails
    // the whole call.
    if (counts[i] < 2) return FALSE;
    polys.emplace_back(p, p + counts[i]);
    p += counts[i];
  }
  if (dc->pathOpen) {
    for (auto& poly : polys) AddFigure(*dc, poly, true);
    return TRUE;
  }
  {
    Canvas c(dc);
    if (!c.Ok()) return TRUE;
    // Filled at the surface's resolution.
    std::vector<std::vector<POINT>> at = polys;
    for (auto& poly : at)
      for (POINT& pt : poly) pt = SurfacePoint(*dc, pt);
    Region fill = Region::Polygons(at, dc->state.polyFillMode);
    FillSurfaceRegion(c, fill, PaintFromBrush(*dc, dc->state.brush, c.Mono()), Rop3FromRop2(dc->state.rop2));
  }
  // Outlines take logical points; StrokePolyline converts them itself.
  for (auto& poly : polys) StrokePolyline(*dc, poly, true);
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  if (count < 2) return FALSE;
  return PolyPolygon(hdc, points, &count, 1);
}

// ---------------------------------------------------------------- paths

BOOL BeginPath(HDC hdc) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  // Starting a path throws away any earlier one, finished or not.
  dc->path.clear();
  dc->pathOpen = true;
  dc->pathDone = false;
  return TRUE;
}

BOOL EndPath(HDC hdc) {
  DC* dc = FindDC(hdc);
  // Only an open path can be ended. PathToRegion then needs pathDone.
  if (!dc || !dc->pathOpen) return FALSE;
  dc->pathOpen = false;
  dc->pathDone = true;
  return TRUE;
}

HRGN PathToRegion(HDC hdc) {
  DC* dc = FindDC(hdc);
  if (!dc || !dc->pathDone) return nullptr;
  Region r = PathRegion(*dc);
  // The path is used up, so a second PathToRegion without a new path returns null.
  dc->path.clear();
  dc->pathDone = false;
  return NewRegion(std::move(r));
}
