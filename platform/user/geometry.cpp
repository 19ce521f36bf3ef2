// Window rectangles, z-order, positioning, coordinate mapping, the frame
// insets and hit testing.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/accessible.h"
#include "user_internal.h"

namespace platform {
namespace {
// A single function-local static, created on first use, is shared by SetNonClientPainter and every
// reader. Each of its hooks (paint, hitTest, frameInsets) may be empty, and callers check before
// using one.
NonClientPainter& Painter() {
  static NonClientPainter painter;
  return painter;
}
}  // namespace

void SetNonClientPainter(const NonClientPainter& painter) { Painter() = painter; }

// The first matching rule sets the frame width: a thick frame gives 4, a caption or dialog frame
// gives 3, a plain border gives 1, and anything else gives 0. A client edge adds 2 and a static
// edge adds 1. Only the top inset grows by kCaptionHeight, and only when both caption bits are
// set. WS_CAPTION with WS_EX_CLIENTEDGE gives 5 on three sides and 5 + kCaptionHeight on top.
RECT DefaultFrameInsets(DWORD style, DWORD exStyle) {
  int frame = 0;
  bool caption = (style & WS_CAPTION) == WS_CAPTION;
  if (style & WS_THICKFRAME) frame = 4;
  else if (caption || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) frame = 3;
  else if (style & WS_BORDER) frame = 1;
  int edge = ((exStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((exStyle & WS_EX_STATICEDGE) ? 1 : 0);
  RECT r{frame + edge, frame + edge + (caption ? kCaptionHeight : 0), frame + edge, frame + edge};
  return r;
}

RECT FrameInsets(DWORD style, DWORD exStyle) {
  // When a painter supplies frameInsets, it replaces the defaults for WM_NCCALCSIZE, the default
  // hit test and AdjustWindowRectEx alike.
  if (Painter().frameInsets) return Painter().frameInsets(style, exStyle);
  return DefaultFrameInsets(style, exStyle);
}

}  // namespace platform

namespace platform::user {

const NonClientPainter& CurrentNonClientPainterRef() { return Painter(); }

int RectWidth(const RECT& r) { return r.right - r.left; }
int RectHeight(const RECT& r) { return r.bottom - r.top; }

// A window's rect is relative to its parent's client area, so each ancestor adds its own rect
// offset plus its client offset. If a parent handle no longer resolves, the walk stops with the
// partial sum.
POINT ScreenOrigin(const Window* w) {
  POINT p{w->rect.left, w->rect.top};
  const Window* cur = w;
  while (cur->parent) {
    const Window* p2 = Find(cur->parent);
    if (!p2) break;
    p.x += p2->rect.left + p2->client.left;
    p.y += p2->rect.top + p2->client.top;
    cur = p2;
  }
  return p;
}

POINT ClientScreenOrigin(const Window* w) {
  POINT p = ScreenOrigin(w);
  return POINT{p.x + w->client.left, p.y + w->client.top};
}

Window* TopOf(Window* w) {
  while (w && w->parent) w = Find(w->parent);
  return w;
}

HWND RootOf(HWND hwnd) {
  Window* w = TopOf(Find(hwnd));
  return w ? w->handle : nullptr;
}

POINT OriginInTop(const Window* w) {
  // One walk up: the offsets of the ancestors' client areas, less the
  // top-level window's own place. A chain broken by a vanished parent keeps
  // the screen-relative sum, as ScreenOrigin gives it.
  POINT p{w->rect.left, w->rect.top};
  const Window* cur = w;
  while (cur->parent) {
    const Window* up = Find(cur->parent);
    if (!up) return p;
    p.x += up->rect.left + up->client.left;
    p.y += up->rect.top + up->client.top;
    cur = up;
  }
  // Example: a top-level window at (100, 50) with client offset (4, 30) and a child rect at (10,
  // 20). The walk gives (114, 100), and subtracting (100, 50) leaves (14, 50).
  return POINT{p.x - cur->rect.left, p.y - cur->rect.top};
}

// The result is true only if every window up to a parentless one has WS_VISIBLE. A chain broken by
// a missing parent gives false.
bool IsVisibleChain(const Window* w) {
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!w->parent) return true;
    w = Find(w->parent);
  }
  return false;
}

// The window counts as its own descendant.
bool IsDescendant(HWND ancestor, HWND hwnd) {
  if (!ancestor) return false;
  Window* w = Find(hwnd);
  while (w) {
    if (w->handle == ancestor) return true;
    w = w->parent ? Find(w->parent) : nullptr;
  }
  return false;
}

bool PointInWindowShape(const Window* w, POINT screen) {
  POINT o = ScreenOrigin(w);
  RECT r{o.x, o.y, o.x + RectWidth(w->rect), o.y + RectHeight(w->rect)};
  if (!PtInRect(&r, screen)) return false;
  if (!w->region) return true;
  // Region rectangles are in window-local coordinates, so the point is shifted by the window's
  // screen origin before testing.
  POINT local{screen.x - o.x, screen.y - o.y};
  for (const RECT& rr : gdi_internal::RegionRects(w->region))
    if (PtInRect(&rr, local)) return true;
  return false;
}

// ---------------------------------------------------------------- rectangle lists

std::vector<RECT> SubtractRect(const std::vector<RECT>& from, const RECT& s) {
  // A rect that misses s passes through unchanged. A rect that is hit splits into up to four
  // non-overlapping pieces: full-width bands above and below the intersection, then left and right
  // pieces only as tall as the intersection. For {0,0,10,10} minus {3,3,6,6} the pieces are
  // {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}.
  std::vector<RECT> out;
  for (const RECT& r : from) {
    RECT i;
    if (!IntersectRect(&i, &r, &s)) {
      out.push_back(r);
      continue;
    }
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
  }
  return out;
}

std::vector<RECT> IntersectRects(const std::vector<RECT>& from, const RECT& s) {
  std::vector<RECT> out;
  for (const RECT& r : from) {
    RECT i;
    // Empty intersections are dropped, so the list can become empty.
    if (IntersectRect(&i, &r, &s)) out.push_back(i);
  }
  return out;
}

namespace {
// Keeps only the part of rects inside the window's shape; origin is the
// window's top-left in the top-level surface.
std::vector<RECT> ApplyShape(std::vector<RECT> rects, const Window* w, POINT origin) {
  if (!w->region) return rects;
  std::vector<RECT> out;
  // Each region rectangle is moved into surface coordinates and intersected with the whole list.
  // The pieces are gathered into one list.
  for (RECT rr : gdi_internal::RegionRects(w->region)) {
    OffsetRect(&rr, origin.x, origin.y);
    auto part = IntersectRects(rects, rr);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

RECT WholeAt(const Window* w, POINT origin) {
  return RECT{origin.x, origin.y, origin.x + RectWidth(w->rect), origin.y + RectHeight(w->rect)};
}

// Takes s away from rects in place. Most windows above another one do not
// touch it, so the list is only rebuilt when something is cut.
void SubtractInPlace(std::vector<RECT>& rects, const RECT& s) {
  auto overlaps = [&](const RECT& r) {
    // This test holds exactly when the intersection is non-empty. When no rect overlaps, the
    // vector is left as it is.
    return std::max(r.left, s.left) < std::min(r.right, s.right) && std::max(r.top, s.top) < std::min(r.bottom, s.bottom);
  };
  auto hit = std::find_if(rects.begin(), rects.end(), overlaps);
  if (hit == rects.end()) return;
  rects = SubtractRect(rects, s);
}

RECT ClientAt(const Window* w, POINT origin) {
  return RECT{origin.x + w->client.left, origin.y + w->client.top, origin.x + w->client.right,
              origin.y + w->client.bottom};
}
}  // namespace

namespace {
std::vector<RECT> WorkOutVisibleRects(Window* w, bool clientArea) {
  // The chain from the window up to its top-level window, resolved in one go;
  // chain.back() is the top-level window (or the last window whose parent is
  // gone). Each one's top-left in the top-level surface follows from its
  // parent's, so no position is looked up twice.
  std::vector<Window*> chain{w};
  {
    // The lock is held only while the parent links are followed.
    std::lock_guard<std::recursive_mutex> g(Lock());
    for (Window* cur = w; cur->parent;) {
      Window* parent = FindAnyThread(cur->parent);
      if (!parent) break;
      chain.push_back(parent);
      cur = parent;
    }
  }
  std::vector<POINT> origin(chain.size());
  if (chain.back()->parent) {
    // The chain stops below a top-level window; place it as the screen does.
    origin.back() = ScreenOrigin(chain.back());
  } else {
    origin.back() = POINT{0, 0};
  }
  // Origins are filled from the top down, each from its parent's origin, client offset and own
  // rect. With a single-element chain, `i-- > 0` runs no iterations.
  for (std::size_t i = chain.size() - 1; i-- > 0;) {
    const Window* p = chain[i + 1];
    origin[i] = POINT{origin[i + 1].x + p->client.left + chain[i]->rect.left,
                      origin[i + 1].y + p->client.top + chain[i]->rect.top};
  }

  // The start is the client or whole rectangle, clipped to the window's own shape.
  std::vector<RECT> rects{clientArea ? ClientAt(w, origin[0]) : WholeAt(w, origin[0])};
  rects = ApplyShape(std::move(rects), w, origin[0]);
  // Clip to every ancestor's client area, and take away the siblings above
  // each window on the way up.
  for (std::size_t i = 1; i < chain.size(); ++i) {
    Window* parent = chain[i];
    rects = IntersectRects(rects, ClientAt(parent, origin[i]));
    rects = ApplyShape(std::move(rects), parent, origin[i]);
    POINT inside{origin[i].x + parent->client.left, origin[i].y + parent->client.top};
    // Children lists run front to back, so the siblings before this window are the ones above it.
    // The loop stops at the window itself.
    HWND self = chain[i - 1]->handle;
    std::lock_guard<std::recursive_mutex> g(Lock());
    for (HWND sib : parent->children) {
      if (sib == self) break;
      Window* s = FindAnyThread(sib);
      if (!s || !(s->style & WS_VISIBLE)) continue;
      // A sibling's rect is relative to the parent's client area, so it is shifted by that area's
      // surface origin.
      RECT r = s->rect;
      OffsetRect(&r, inside.x, inside.y);
      SubtractInPlace(rects, r);
    }
  }
  // A real top-level window with a surface is also clipped to the surface's own size.
  if (Window* top = chain.back(); !top->parent && top->surface)
    rects = IntersectRects(rects, RECT{0, 0, RectWidth(top->rect), RectHeight(top->rect)});
  // With WS_CLIPCHILDREN, each visible child's rectangle is cut away from the window's own list.
  if (w->style & WS_CLIPCHILDREN) {
    POINT inside{origin[0].x + w->client.left, origin[0].y + w->client.top};
    std::lock_guard<std::recursive_mutex> g(Lock());
    for (HWND c : w->children) {
      Window* cw = FindAnyThread(c);
      if (!cw || !(cw->style & WS_VISIBLE)) continue;
      RECT r = cw->rect;
      OffsetRect(&r, inside.x, inside.y);
      SubtractInPlace(rects, r);
    }
  }
  return rects;
}
}  // namespace

std::vector<RECT> VisibleRects(Window* w, bool clientArea) {
  // The generation is read first, so a change made while the list is worked
  // out leaves it marked as already stale. The cache is shared by every
  // thread that opens a DC on the window: it is read and filled under the
  // lock, but worked out outside it.
  Window::VisibleCache& cache = w->visible[clientArea ? 1 : 0];
  std::uint64_t layout = LayoutGeneration();
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (cache.layout == layout) return cache.rects;
  }
  std::vector<RECT> rects = WorkOutVisibleRects(w, clientArea);
  std::lock_guard<std::recursive_mutex> g(Lock());
  cache.rects = rects;
  cache.layout = layout;
  return rects;
}

// ---------------------------------------------------------------- z-order

void ZOrderInsert(HWND hwnd, HWND after) {
  Window* w = Find(hwnd);
  if (!w) return;
  std::lock_guard<std::recursive_mutex> g(Lock());
  std::vector<HWND>* list;
  if (w->parent) {
    Window* p = FindAnyThread(w->parent);
    if (!p) return;
    list = &p->children;
  } else {
    list = &TopLevels();
  }
  // The handle is removed first so that reinserting it never leaves a duplicate.
  list->erase(std::remove(list->begin(), list->end(), hwnd), list->end());
  // Only top-level windows take part in the topmost band.
  auto isTopmost = [&](HWND h) {
    Window* x = FindAnyThread(h);
    return x && !x->parent && (x->exStyle & WS_EX_TOPMOST);
  };
  if (!w->parent) {
    if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    else if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
  }
  auto firstNonTopmost = [&] {
    return std::find_if(list->begin(), list->end(), [&](HWND h) { return !isTopmost(h); });
  };
  // Among top-level windows, topmost ones stay in a band at the front. A non-topmost window sent
  // to the top goes just after that band. A topmost window sent to the bottom goes to the end of
  // the band. An unknown `after` handle puts the window at the front.
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    if (!w->parent && !(w->exStyle & WS_EX_TOPMOST)) list->insert(firstNonTopmost(), hwnd);
    else list->insert(list->begin(), hwnd);
  } else if (after == HWND_BOTTOM) {
    if (!w->parent && (w->exStyle & WS_EX_TOPMOST)) list->insert(firstNonTopmost(), hwnd);
    else list->push_back(hwnd);
  } else {
    auto it = std::find(list->begin(), list->end(), after);
    if (it == list->end()) list->insert(list->begin(), hwnd);
    else list->insert(std::next(it), hwnd);
  }
  LayoutChanged();
}

// The window rect goes in as rgrc[0] and WM_NCCALCSIZE's answer is made window-relative and
// clamped inside the window. For rect {10,10,110,60} and an answer of {14,40,106,56}, client
// becomes {4,30,96,46}. An answer whose right edge is 200 would be clamped to 100.
void ApplyClientArea(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  NCCALCSIZE_PARAMS p;
  p.rgrc[0] = w->rect;
  p.rgrc[1] = w->rect;
  p.rgrc[2] = w->rect;
  Send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
  // The window is looked up again because the WM_NCCALCSIZE handler may have destroyed it.
  w = Find(hwnd);
  if (!w) return;
  RECT c = p.rgrc[0];
  // Client area relative to the window, kept inside it.
  RECT rel{c.left - w->rect.left, c.top - w->rect.top, c.right - w->rect.left, c.bottom - w->rect.top};
  int wd = RectWidth(w->rect), ht = RectHeight(w->rect);
  rel.left = std::clamp<LONG>(rel.left, 0, wd);
  rel.top = std::clamp<LONG>(rel.top, 0, ht);
  rel.right = std::clamp<LONG>(rel.right, rel.left, wd);
  rel.bottom = std::clamp<LONG>(rel.bottom, rel.top, ht);
  w->client = rel;
  LayoutChanged();
}

// ---------------------------------------------------------------- hit testing

namespace {
// The deepest visible window under the point among list (z-order), skipping
// hidden windows, disabled children (their parent takes the point) and
// windows that answer HTTRANSPARENT.
HWND SearchList(const std::vector<HWND>& list, POINT screen, LRESULT* hit, bool sendHitTest) {
  // The loop runs over a copy because the messages sent inside it may change the list. Front-first
  // order makes the first match the topmost one.
  for (HWND h : std::vector<HWND>(list)) {
    Window* w = Find(h);
    if (!w || !(w->style & WS_VISIBLE) || !PointInWindowShape(w, screen)) continue;
    // A disabled child is passed over. If no sibling takes the point, the parent's own test claims
    // it.
    if (w->parent && (w->style & WS_DISABLED)) continue;
    if (w->style & WS_DISABLED) {  // a disabled top-level window: found, takes nothing
      *hit = HTERROR;
      return h;
    }
    POINT co = ClientScreenOrigin(w);
    RECT cr{co.x, co.y, co.x + RectWidth(w->client), co.y + RectHeight(w->client)};
    if (PtInRect(&cr, screen)) {
      // A point in the client area is searched among the children first. The window itself is
      // tested only when no child takes the point.
      HWND inner = SearchList(w->children, screen, hit, sendHitTest);
      if (inner) return inner;
      w = Find(h);
      if (!w) continue;
    }
    // The screen coordinates are packed as 16-bit words.
    LRESULT ht = sendHitTest ? Send(h, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)))
                             : (PtInRect(&cr, screen) ? HTCLIENT : HTBORDER);
    // A window answering HTTRANSPARENT lets the point fall to windows below it.
    if (ht == HTTRANSPARENT) continue;
    *hit = ht;
    return h;
  }
  return nullptr;
}
}  // namespace

// The third parameter is ignored, so WM_NCHITTEST is always sent. A null hit pointer is allowed.
HWND HitTestScreen(POINT screen, LRESULT* hit, bool) {
  LRESULT dummy = HTNOWHERE;
  if (!hit) hit = &dummy;
  *hit = HTNOWHERE;
  return SearchList(TopLevels(), screen, hit, true);
}

}  // namespace platform::user

using namespace platform::user;
using platform::CurrentBackend;

// ---------------------------------------------------------------- positions

BOOL SetWindowPos(HWND hWnd, HWND after, int X, int Y, int cx, int cy, UINT flags) {
  Window* w = FindOrFail(hWnd);
  if (!w) return FALSE;
  WINDOWPOS wp;
  wp.hwnd = hWnd;
  wp.hwndInsertAfter = after;
  wp.x = X;
  wp.y = Y;
  // Negative sizes become 0.
  wp.cx = cx < 0 ? 0 : cx;
  wp.cy = cy < 0 ? 0 : cy;
  wp.flags = flags;
  // With SWP_NOMOVE or SWP_NOSIZE the current values are filled in, so the WM_WINDOWPOSCHANGING
  // handler sees a full rectangle that it may change.
  if (flags & SWP_NOMOVE) wp.x = w->rect.left, wp.y = w->rect.top;
  if (flags & SWP_NOSIZE) wp.cx = RectWidth(w->rect), wp.cy = RectHeight(w->rect);
  if (!(flags & SWP_NOSENDCHANGING)) {
    Send(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    w = Find(hWnd);
    if (!w) return FALSE;
  }
  // Top-level windows are limited to the maximum tracking size.
  if (w->IsTop()) {
    wp.cx = std::min(wp.cx, GetSystemMetrics(SM_CXMAXTRACK));
    wp.cy = std::min(wp.cy, GetSystemMetrics(SM_CYMAXTRACK));
  }
  RECT old = w->rect;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  RECT nr{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
  bool moved = nr.left != old.left || nr.top != old.top;
  bool sized = RectWidth(nr) != RectWidth(old) || RectHeight(nr) != RectHeight(old);
  bool redraw = !(flags & SWP_NOREDRAW);
  // The area a visible child is leaving is invalidated before its rect changes.
  if ((moved || sized) && wasVisible && redraw && !w->IsTop()) InvalidateBehind(w);
  w->rect = nr;
  LayoutChanged();
  // The client area is recomputed only on a size or frame change. A plain move keeps the client
  // offsets.
  if (sized || (flags & SWP_FRAMECHANGED)) {
    ApplyClientArea(hWnd);
    w = Find(hWnd);
    if (!w) return FALSE;
    if (w->IsTop()) ResizeSurface(w);
  }
  if (!(flags & SWP_NOZORDER)) ZOrderInsert(hWnd, after);
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) {
    if (wasVisible && !w->IsTop()) InvalidateBehind(w);
    w->style &= ~WS_VISIBLE;
  }
  if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) LayoutChanged();
  bool visibleNow = (w->style & WS_VISIBLE) != 0;
  if (w->IsTop()) {
    if (moved || sized) CurrentBackend().WindowMoved(hWnd, w->rect);
    if (visibleNow != wasVisible) NotifyBackendShow(w);
  }
  // A visible window is repainted when redraw is allowed and any of these hold: a child moved or
  // resized, the size changed, the frame changed, or visibility flipped.
  if (visibleNow && redraw &&
      ((!w->IsTop() && (moved || sized)) || sized || (flags & SWP_FRAMECHANGED) || (visibleNow != wasVisible)))
    InvalidateWindow(hWnd, Erase::kYes);
  if (!(flags & SWP_NOZORDER) && visibleNow && !w->IsTop()) InvalidateWindow(hWnd, Erase::kYes);
  if (w->IsTop() && !(flags & SWP_NOACTIVATE) && visibleNow &&
      (!(flags & SWP_NOZORDER) || (flags & SWP_SHOWWINDOW)))
    SetActiveInternal(hWnd, WA_ACTIVE);
  // The window is looked up again because activation and the sends above may have destroyed it.
  w = Find(hWnd);
  if (!w) return TRUE;
  if (visibleNow != wasVisible) platform::a11y::Notify(hWnd, visibleNow ? platform::a11y::Event::Shown : platform::a11y::Event::Hidden);
  wp.x = w->rect.left;
  wp.y = w->rect.top;
  wp.cx = RectWidth(w->rect);
  wp.cy = RectHeight(w->rect);
  // The flags are widened to what actually changed. DefWindowProcA relies on them to decide
  // whether to send WM_SIZE and WM_MOVE.
  if (!moved) wp.flags |= SWP_NOMOVE;
  if (!sized) wp.flags |= SWP_NOSIZE;
  Send(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hWnd, LPRECT r) {
  Window* w = FindOrFail(hWnd);
  if (!w || !r) return FALSE;
  POINT o = ScreenOrigin(w);
  *r = RECT{o.x, o.y, o.x + RectWidth(w->rect), o.y + RectHeight(w->rect)};
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT r) {
  Window* w = FindOrFail(hWnd);
  if (!w || !r) return FALSE;
  *r = RECT{0, 0, RectWidth(w->client), RectHeight(w->client)};
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT p) {
  Window* w = FindOrFail(hWnd);
  if (!w || !p) return FALSE;
  POINT o = ClientScreenOrigin(w);
  p->x += o.x;
  p->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT p) {
  Window* w = FindOrFail(hWnd);
  if (!w || !p) return FALSE;
  POINT o = ClientScreenOrigin(w);
  p->x -= o.x;
  p->y -= o.y;
  return TRUE;
}

// A null or desktop handle stands for screen coordinates. The return packs each offset into 16
// bits. A from-client at (100, 50) and a to-client at (30, 20) give dx 70 and dy 30.
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT n) {
  POINT a{0, 0}, b{0, 0};
  if (from && from != GetDesktopWindow()) {
    Window* w = FindOrFail(from);
    if (!w) return 0;
    a = ClientScreenOrigin(w);
  }
  if (to && to != GetDesktopWindow()) {
    Window* w = FindOrFail(to);
    if (!w) return 0;
    b = ClientScreenOrigin(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; pts && i < n; ++i) pts[i].x += dx, pts[i].y += dy;
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// This grows a client rectangle by the same insets WM_NCCALCSIZE removes. The menu flag is
// ignored.
BOOL AdjustWindowRectEx(LPRECT r, DWORD style, BOOL, DWORD exStyle) {
  if (!r) return FALSE;
  RECT in = platform::FrameInsets(style, exStyle);
  r->left -= in.left;
  r->top -= in.top;
  r->right += in.right;
  r->bottom += in.bottom;
  return TRUE;
}

HWND WindowFromPoint(POINT pt) { return HitTestScreen(pt, nullptr, false); }

// pt is in hwnd's client coordinates. The result is null outside the client area, otherwise the
// first child in z-order whose shape holds the point, or hwnd itself when none does. Grandchildren
// are not searched.
HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
  Window* w = FindOrFail(hwnd);
  if (!w) return nullptr;
  RECT cr{0, 0, RectWidth(w->client), RectHeight(w->client)};
  if (!PtInRect(&cr, pt)) return nullptr;
  POINT screen = pt;
  ClientToScreen(hwnd, &screen);
  for (HWND c : std::vector<HWND>(w->children)) {
    Window* cw = Find(c);
    if (!cw) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(cw->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (cw->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (cw->exStyle & WS_EX_TRANSPARENT)) continue;
    if (PointInWindowShape(cw, screen)) return c;
  }
  return hwnd;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT pt) { return ChildWindowFromPointEx(hWndParent, pt, CWP_ALL); }

int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw) {
  Window* w = FindOrFail(hWnd);
  if (!w) return 0;
  // An invisible top-level window is not redrawn.
  if (w->IsTop() && (w->style & WS_VISIBLE) == 0) bRedraw = FALSE;
  if (!w->IsTop() && (w->style & WS_VISIBLE)) InvalidateBehind(w);
  // The window takes ownership of hRgn, and the previous region is deleted unless it is the same
  // handle.
  HRGN old = w->region;
  w->region = hRgn;
  LayoutChanged();
  if (old && old != hRgn) DeleteObject(old);
  if (w->IsTop()) {
    std::vector<RECT> shape;
    if (hRgn) shape = platform::gdi_internal::RegionRects(hRgn);
    // The backend receives the shape as rectangles, or an empty list when the region is cleared.
    CurrentBackend().WindowRegion(hWnd, shape);
  }
  if (bRedraw) InvalidateWindow(hWnd, Erase::kYes);
  return 1;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn) {
  Window* w = FindOrFail(hWnd);
  // The window's region is copied into the caller's region. Without a region the result is ERROR.
  if (!w || !hRgn || !w->region) return ERROR;
  return CombineRgn(hRgn, w->region, nullptr, RGN_COPY);
}
