// Regions: band construction, boolean combination and the region calls.
#include <algorithm>
#include <cmath>

#include "gdi_private.h"

namespace platform::gdi_internal {
namespace {

using Spans = std::vector<std::pair<int, int>>;  // [left, right) sorted, disjoint

// One horizontal slab of a region: every rectangle in it shares top and bottom, and its spans are
// in x order.
struct Band {
  int top, bottom;
  Spans spans;
};

// This relies on the region's rectangles being sorted by top, with each band's rectangles next to
// each other. The band's bottom is taken from its first rectangle.
std::vector<Band> BandsOf(const Region& r) {
  std::vector<Band> out;
  for (const RECT& rc : r.rects) {
    if (out.empty() || out.back().top != rc.top) out.push_back(Band{rc.top, rc.bottom, {}});
    out.back().spans.emplace_back(rc.left, rc.right);
  }
  return out;
}

// Appends a band, merging it into the previous one when they touch and match.
void AppendBand(std::vector<RECT>& rects, std::size_t& lastBandStart, int top, int bottom, const Spans& spans) {
  // Empty or zero-height bands add nothing.
  if (spans.empty() || bottom <= top) return;
  // The starting lastBandStart of SIZE_MAX fails this test, so the first band is always new. A
  // band directly below the last one with identical spans only grows the last band downward. For
  // example, rows [0,1) and [1,2) both holding (2,5) become one rectangle {2,0,5,2}, which keeps
  // the rectangle lists that EqualRgn compares in merged form.
  if (lastBandStart < rects.size() && rects[lastBandStart].bottom == top &&
      rects.size() - lastBandStart == spans.size()) {
    bool same = true;
    for (std::size_t i = 0; i < spans.size() && same; ++i) {
      const RECT& r = rects[lastBandStart + i];
      same = r.left == spans[i].first && r.right == spans[i].second;
    }
    if (same) {
      for (std::size_t i = lastBandStart; i < rects.size(); ++i) rects[i].bottom = bottom;
      return;
    }
  }
  lastBandStart = rects.size();
  for (auto& s : spans) rects.push_back(RECT{s.first, top, s.second, bottom});
}

bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    // Any other mode keeps only membership in a.
    default: return a;
  }
}

// Every span endpoint from both lists is sorted and de-duplicated, and each elementary interval
// [xs[i], xs[i+1]) is tested for membership in a and b. Inputs are sorted and disjoint, so both
// cursors only move forward, and neighbouring kept intervals are merged. Example: a = (0,4), b =
// (2,6) under XOR gives xs 0, 2, 4, 6 and the result (0,2), (4,6).
Spans CombineSpans(const Spans& a, const Spans& b, int mode) {
  std::vector<int> xs;
  xs.reserve((a.size() + b.size()) * 2);
  for (auto& s : a) xs.insert(xs.end(), {s.first, s.second});
  for (auto& s : b) xs.insert(xs.end(), {s.first, s.second});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  Spans out;
  std::size_t ia = 0, ib = 0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    int x = xs[i];
    while (ia < a.size() && a[ia].second <= x) ++ia;
    while (ib < b.size() && b[ib].second <= x) ++ib;
    bool inA = ia < a.size() && a[ia].first <= x;
    bool inB = ib < b.size() && b[ib].first <= x;
    if (!Apply(mode, inA, inB)) continue;
    if (!out.empty() && out.back().second == x) out.back().second = xs[i + 1];
    else out.emplace_back(x, xs[i + 1]);
  }
  return out;
}

// Builds a region from one list of spans per row, starting at row y0.
Region FromRows(int y0, const std::vector<Spans>& rows) {
  Region r;
  // SIZE_MAX marks that no band has been written yet. Equal neighbouring rows then merge into
  // taller rectangles.
  std::size_t last = static_cast<std::size_t>(-1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    int y = y0 + static_cast<int>(i);
    AppendBand(r.rects, last, y, y + 1, rows[i]);
  }
  return r;
}

// Pixels whose centres lie in [a, b] (inclusive of both ends).
std::pair<int, int> CentreSpan(double a, double b) {
  // Returns a half-open [l, r). Example: [1.2, 3.7] gives l = ceil(0.7) = 1 and r = floor(3.2) + 1
  // = 4, so pixels 1 to 3, whose centres 1.5, 2.5 and 3.5 all lie inside.
  int l = static_cast<int>(std::ceil(a - 0.5));
  int r = static_cast<int>(std::floor(b - 0.5)) + 1;
  return {l, r};
}

}  // namespace

RECT Region::Box() const {
  // An empty region gives an all-zero rectangle. Otherwise top and bottom come from the first and
  // last rectangles, which relies on the band order.
  if (rects.empty()) return RECT{};
  RECT b = rects.front();
  for (const RECT& r : rects) {
    b.left = std::min(b.left, r.left);
    b.right = std::max(b.right, r.right);
  }
  b.top = rects.front().top;
  b.bottom = rects.back().bottom;
  return b;
}

void Region::SetRect(const RECT& r) {
  rects.clear();
  // Corners are normalised so reversed coordinates still work. A rectangle with zero width or
  // height leaves the region empty.
  RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
         std::max(r.top, r.bottom)};
  if (n.right > n.left && n.bottom > n.top) rects.push_back(n);
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects) OffsetRect(&r, dx, dy);
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : rects) {
    // Rectangles are sorted by top, so once one starts below y no later one can hold the point.
    if (r.top > y) break;
    if (y < r.bottom && x >= r.left && x < r.right) return true;
  }
  return false;
}

bool Region::Intersects(const RECT& q) const {
  for (const RECT& r : rects) {
    if (r.top >= q.bottom) break;
    if (r.bottom > q.top && r.right > q.left && r.left < q.right) return true;
  }
  return false;
}

Region Region::FromRect(const RECT& r) {
  Region g;
  g.SetRect(r);
  return g;
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
  // RGN_COPY ignores b entirely.
  if (mode == RGN_COPY) return a;
  std::vector<Band> ba = BandsOf(a), bb = BandsOf(b);
  // Every band edge of both regions splits the plane into slabs. In each slab the spans of the
  // band covering it, or none, are combined, and slabs outside both regions are skipped.
  std::vector<int> ys;
  for (auto& x : ba) ys.insert(ys.end(), {x.top, x.bottom});
  for (auto& x : bb) ys.insert(ys.end(), {x.top, x.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region out;
  std::size_t last = static_cast<std::size_t>(-1);
  std::size_t ia = 0, ib = 0;
  static const Spans kNone;
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    int y = ys[i];
    while (ia < ba.size() && ba[ia].bottom <= y) ++ia;
    while (ib < bb.size() && bb[ib].bottom <= y) ++ib;
    const Spans& sa = ia < ba.size() && ba[ia].top <= y ? ba[ia].spans : kNone;
    const Spans& sb = ib < bb.size() && bb[ib].top <= y ? bb[ib].spans : kNone;
    if (sa.empty() && sb.empty()) continue;
    AppendBand(out.rects, last, y, ys[i + 1], CombineSpans(sa, sb, mode));
  }
  return out;
}

Region Region::Ellipse(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return Region{};
  // Each row is sampled at its pixel centre. Example: Ellipse(0,0,4,4) has centre 2,2 and radii 2.
  // Row 0 has dy = -0.75 and half = 1.32, so it covers span (1,3); row 1 has dy = -0.25 and half =
  // 1.94, so it covers (0,4). The rows (1,3), (0,4), (0,4), (1,3) merge into three rectangles.
  double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
  std::vector<Spans> rows(bottom - top);
  for (int y = top; y < bottom; ++y) {
    double dy = (y + 0.5 - cy) / b;
    if (std::fabs(dy) >= 1) continue;
    double half = a * std::sqrt(1 - dy * dy);
    auto s = CentreSpan(cx - half, cx + half);
    if (s.second > s.first) rows[y - top].push_back(s);
  }
  return FromRows(top, rows);
}

Region Region::RoundRect(int left, int top, int right, int bottom, int ew, int eh) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return Region{};
  // Corner sizes are clamped to the box. Corners under 2 pixels give a plain rectangle.
  ew = std::clamp(std::abs(ew), 0, right - left);
  eh = std::clamp(std::abs(eh), 0, bottom - top);
  if (ew < 2 || eh < 2) return FromRect(RECT{left, top, right, bottom});
  double a = ew / 2.0, b = eh / 2.0;
  double cxl = left + a, cxr = right - a, cyt = top + b, cyb = bottom - b;
  std::vector<Spans> rows(bottom - top);
  for (int y = top; y < bottom; ++y) {
    double yc = y + 0.5;
    // Rows between the two corner centres have dy = 0, so half equals a and the span runs the full
    // width from left to right.
    double dy = yc < cyt ? (yc - cyt) / b : yc > cyb ? (yc - cyb) / b : 0;
    if (std::fabs(dy) >= 1) continue;
    double half = a * std::sqrt(1 - dy * dy);
    auto s = CentreSpan(cxl - half, cxr + half);
    if (s.second > s.first) rows[y - top].push_back(s);
  }
  return FromRows(top, rows);
}

Region Region::Polygons(const std::vector<std::vector<POINT>>& polygons, int fillMode) {
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  // minY and maxY start from the first point seen. Each polygon is closed implicitly through (i +
  // 1) % n.
  long long minY = 0, maxY = 0;
  bool first = true;
  for (const auto& poly : polygons) {
    std::size_t n = poly.size();
    if (n < 2) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const POINT& p = poly[i];
      const POINT& q = poly[(i + 1) % n];
      if (first) minY = maxY = p.y, first = false;
      minY = std::min<long long>(minY, std::min(p.y, q.y));
      maxY = std::max<long long>(maxY, std::max(p.y, q.y));
      if (p.y == q.y) continue;
      // Horizontal edges are dropped. dir is +1 for edges going down and -1 for edges going up,
      // for the winding count.
      edges.push_back(Edge{double(p.x), double(p.y), double(q.x), double(q.y), q.y > p.y ? 1 : -1});
    }
  }
  // Shapes more than 2^20 rows tall give an empty region, which bounds the per-row storage.
  if (edges.empty() || maxY - minY > (1 << 20)) return Region{};
  std::vector<Spans> rows(static_cast<std::size_t>(maxY - minY));
  std::vector<std::pair<double, int>> xs;
  for (long long y = minY; y < maxY; ++y) {
    double yc = y + 0.5;
    xs.clear();
    for (const Edge& e : edges) {
      double lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
      // The half-open [lo, hi) test counts a vertex shared by two edges only once on a scanline
      // through it.
      if (yc < lo || yc >= hi) continue;
      double x = e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
      xs.emplace_back(x, e.dir);
    }
    std::sort(xs.begin(), xs.end());
    Spans& row = rows[y - minY];
    int winding = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      winding += xs[i].second;
      // ALTERNATE fills between even-indexed crossings and the next. WINDING fills wherever the
      // running sum of directions is non-zero.
      bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
      if (!inside) continue;
      // The right end is pulled in slightly, so a pixel centre exactly on the right edge stays
      // outside.
      auto s = CentreSpan(xs[i].first, xs[i + 1].first - 1e-9);
      if (s.second <= s.first) continue;
      if (!row.empty() && row.back().second >= s.first) row.back().second = std::max(row.back().second, s.second);
      else row.push_back(s);
    }
  }
  return FromRows(static_cast<int>(minY), rows);
}

HRGN NewRegion(Region r) {
  auto obj = std::make_unique<RegionObject>();
  obj->region = std::move(r);
  return static_cast<HRGN>(RegisterGdiObject(std::move(obj)));
}

std::vector<RECT> RegionRects(HRGN region) {
  RegionObject* r = FindRegion(region);
  // An invalid handle gives an empty list, not an error.
  return r ? r->region.rects : std::vector<RECT>{};
}

}  // namespace platform::gdi_internal

using platform::gdi_internal::FindRegion;
using platform::gdi_internal::NewRegion;
using platform::gdi_internal::Region;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return NewRegion(Region::FromRect(RECT{left, top, right, bottom}));
}
HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }
HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return NewRegion(Region::Ellipse(left, top, right, bottom));
}
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh) {
  return NewRegion(Region::RoundRect(left, top, right, bottom, ew, eh));
}
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 0) return nullptr;
  // The fill mode and point data are checked in CreatePolyPolygonRgn.
  return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode) {
  // Points are used one after another, counts[i] per polygon. A negative count fails the whole
  // call.
  if (!points || !counts || polygons < 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
  std::vector<std::vector<POINT>> polys;
  const POINT* p = points;
  for (int i = 0; i < polygons; ++i) {
    if (counts[i] < 0) return nullptr;
    polys.emplace_back(p, p + counts[i]);
    p += counts[i];
  }
  return NewRegion(Region::Polygons(polys, fillMode));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  auto* d = FindRegion(dest);
  auto* a = FindRegion(src1);
  // src2 is looked up only for modes that need it. The combined region is built before it is
  // assigned, so dest may also be a source.
  if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY) {
    d->region = a->region;
  } else {
    auto* b = FindRegion(src2);
    if (!b) return ERROR;
    d->region = Region::Combine(a->region, b->region, mode);
  }
  return d->region.Type();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto* ra = FindRegion(a);
  auto* rb = FindRegion(b);
  if (!ra || !rb) return FALSE;
  // Two regions with the same pixels compare equal only when their rectangle lists match one for
  // one.
  if (ra->region.rects.size() != rb->region.rects.size()) return FALSE;
  for (std::size_t i = 0; i < ra->region.rects.size(); ++i)
    if (!EqualRect(&ra->region.rects[i], &rb->region.rects[i])) return FALSE;
  return TRUE;
}

BOOL PtInRegion(HRGN region, int x, int y) {
  auto* r = FindRegion(region);
  return r && r->region.Contains(x, y);
}

int GetRgnBox(HRGN region, LPRECT rect) {
  auto* r = FindRegion(region);
  if (!r || !rect) return ERROR;
  *rect = r->region.Box();
  return r->region.Type();
}
