// Invalidation, WM_PAINT production, device contexts on window surfaces, and
// presenting top-level surfaces to the backend.
//
// Each top-level window owns a surface of its whole window rectangle; its
// children draw into the same surface through DCs whose clip is the child's
// visible area. A window's update area is a bounding rectangle in client
// coordinates. When a thread has nothing left to paint, the surfaces that
// changed are handed to the backend.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "user_internal.h"

namespace platform::user {

namespace {
// The window a DC was made for, and the top-level window whose surface it draws on.
struct DcInfo {
  HWND hwnd = nullptr;
  HWND top = nullptr;
};
// Every DC made by MakeDC until ReleaseDC or CloseWindowDCs removes it. It is built on first use.
std::map<HDC, DcInfo>& Dcs() {
  static std::map<HDC, DcInfo> dcs;
  return dcs;
}

enum class ChildMode { Default, All, None };

// Clips the rectangle to the client area, so a null clientRect means the whole client. If nothing
// is left, no update area or erase is added, but the frame flag can still be set. Children receive
// the area moved into their own client coordinates. For example, the parent invalidates
// (0,0,50,50) and a child has rect (20,20,120,70) with client (2,2,98,48). The hit is
// (20,20,50,50), which starts left of the child's client at 22, so the child's frame is dirtied.
// Offset by (-22,-22) it becomes (-2,-2,28,28), which the child clips to (0,0,28,28).
void Invalidate(HWND hwnd, const RECT* clientRect, bool erase, ChildMode mode, bool frame) {
  Window* w = Find(hwnd);
  if (!w || !IsVisibleChain(w)) return;
  RECT bounds{0, 0, RectWidth(w->client), RectHeight(w->client)};
  RECT r = bounds;
  if (clientRect && !IntersectRect(&r, clientRect, &bounds)) r = RECT{};
  if (!IsRectEmpty(&r)) {
    UnionRect(&w->update, &w->update, &r);
    if (erase) w->erase = true;
  }
  if (frame) w->frameDirty = true;
  // All descends even through WS_CLIPCHILDREN and None never does. Children are always passed
  // Default unless the mode is All, so None stops at the first window.
  bool kids = mode == ChildMode::All || (mode == ChildMode::Default && !(w->style & WS_CLIPCHILDREN));
  if (!kids) return;
  // The area in the parent's client coordinates, frame included when the
  // whole window was meant.
  RECT area = clientRect ? *clientRect : RECT{-w->client.left, -w->client.top, RectWidth(w->rect), RectHeight(w->rect)};
  for (HWND c : std::vector<HWND>(w->children)) {
    Window* cw = Find(c);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    RECT hit;
    if (!IntersectRect(&hit, &area, &cw->rect)) continue;
    // A hit that reaches outside the child's client rectangle, which is placed by its window
    // rectangle, touches the child's frame.
    bool childFrame = !(hit.left >= cw->rect.left + cw->client.left && hit.top >= cw->rect.top + cw->client.top &&
                        hit.right <= cw->rect.left + cw->client.right && hit.bottom <= cw->rect.top + cw->client.bottom);
    OffsetRect(&hit, -(cw->rect.left + cw->client.left), -(cw->rect.top + cw->client.top));
    Invalidate(c, &hit, erase, mode == ChildMode::All ? ChildMode::All : ChildMode::Default, childFrame);
  }
}

// A null rectangle clears everything, internal paint included. Because the update area is one
// bounding rectangle, a given rectangle clears it only when it covers all of it. Update
// (0,0,100,100) validated with (0,0,50,100) stays as it was. frameDirty is left alone either way.
void Validate(HWND hwnd, const RECT* clientRect, bool children) {
  Window* w = Find(hwnd);
  if (!w) return;
  if (!clientRect) {
    w->update = RECT{};
    w->erase = false;
    w->internalPaint = false;
  } else {
    RECT i;
    if (IntersectRect(&i, &w->update, clientRect) && EqualRect(&i, &w->update)) {
      w->update = RECT{};
      w->erase = false;
    }
  }
  if (children)
    for (HWND c : std::vector<HWND>(w->children)) Validate(c, nullptr, true);
}

// Paints synchronously, each parent before its children. Each window is looked up again after
// WM_PAINT, because the handler may destroy it. A window still needing paint after its handler is
// validated so it is not asked again. The child list is copied because handlers may add or remove
// children.
void PaintTree(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  if (NeedsPaint(w) && IsVisibleChain(w)) {
    Send(hwnd, WM_PAINT);
    w = Find(hwnd);
    if (!w) return;
    if (NeedsPaint(w)) Validate(hwnd, nullptr, false), w->frameDirty = false;
  }
  for (HWND c : std::vector<HWND>(w->children)) PaintTree(c);
}

// Windows of other threads are passed over without a look at their state.
HWND FindPaintIn(HWND hwnd, Queue& q, HWND filter) {
  Window* w = FindAnyThread(hwnd);
  if (!w || w->queue.get() != &q || !(w->style & WS_VISIBLE)) return nullptr;
  // Depth-first, parents before children. A hidden window cuts off its whole subtree. With a
  // filter, only the filter window or its descendants are returned, though the search still walks
  // other subtrees.
  if (NeedsPaint(w) && (!filter || hwnd == filter || IsDescendant(filter, hwnd))) return hwnd;
  for (HWND c : w->children)
    if (HWND f = FindPaintIn(c, q, filter)) return f;
  return nullptr;
}
}  // namespace

void InvalidateWindow(HWND hwnd, Erase erase) {
  Invalidate(hwnd, nullptr, erase == Erase::kYes, ChildMode::All, true);
}

void InvalidateBehind(Window* w) {
  if (!w || !w->parent) return;
  Invalidate(w->parent, &w->rect, true, ChildMode::All, false);
}

// Any one of a non-empty update area, a pending internal paint or a dirty frame is enough.
bool NeedsPaint(const Window* w) { return !IsRectEmpty(&w->update) || w->internalPaint || w->frameDirty; }

// The first window in TopLevels order that qualifies, searched subtree by subtree.
HWND FindPaintWindow(Queue& q, HWND filter) {
  for (HWND t : std::vector<HWND>(TopLevels()))
    if (HWND f = FindPaintIn(t, q, filter)) return f;
  return nullptr;
}

// Adds the whole window rectangle, in the top-level's surface coordinates, to the area
// PresentDirty will hand to the backend.
void MarkDirty(Window* w) {
  Window* top = TopOf(w);
  if (!top) return;
  POINT o = OriginInTop(w);
  RECT r{o.x, o.y, o.x + RectWidth(w->rect), o.y + RectHeight(w->rect)};
  UnionRect(&top->dirty, &top->dirty, &r);
}

void PresentDirty(Queue& q) {
  for (HWND t : std::vector<HWND>(TopLevels())) {
    Window* w = FindAnyThread(t);
    // Only this thread's top-level windows are presented, and only those with a surface and
    // something changed.
    if (!w || w->queue.get() != &q || !w->surface || IsRectEmpty(&w->dirty)) continue;
    if (!(w->style & WS_VISIBLE)) continue;
    RECT dirty = w->surface->scale.ToDevice(w->dirty);
    // The dirty area is cleared before Present, so it is not presented twice.
    w->dirty = RECT{};
    CurrentBackend().Present(t, *w->surface, dirty);
  }
}

void ResizeSurface(Window* w) {
  if (!w->surface) return;
  int wd = RectWidth(w->rect), ht = RectHeight(w->rect);
  const DeviceScale& scale = w->surface->scale;
  // A window's logical size is bounded (SM_CXMAXTRACK); so is its surface,
  // whatever the scale: drawing beyond it is clipped.
  constexpr int kMaxDevice = 8192;
  int dw = std::min(kMaxDevice, scale.ToDevice(wd)), dh = std::min(kMaxDevice, scale.ToDevice(ht));
  // An unchanged device size keeps the surface and its contents, and nothing is marked dirty.
  if (w->surface->width == dw && w->surface->height == dh) return;
  w->surface->Resize(dw, dh, PixelFromColor(GetSysColor(COLOR_3DFACE)));
  LayoutChanged();
  // The whole surface is new: everything is presented again once painted.
  w->dirty = RECT{0, 0, wd, ht};
}

void SetSurfaceScale(Window* w, DeviceScale scale) {
  if (!w->surface || w->surface->scale == scale) return;
  w->surface->scale = scale;
  // -1 cannot equal any computed size, so ResizeSurface rebuilds the surface even when the device
  // size comes out the same.
  w->surface->width = w->surface->height = -1;  // made again below
  ResizeSurface(w);
}

// A client DC has its origin at the client's top-left corner and a window DC at the window's. The
// clip is the visible area, which is empty if any ancestor is hidden, so such a DC draws nothing.
// The extra clip, given in client coordinates, is moved into surface coordinates and intersected.
// Every DC made here is recorded in Dcs.
HDC MakeDC(HWND hwnd, bool windowDC, const RECT* extraClipClient) {
  Window* w = FindOrFail(hwnd);
  if (!w) return nullptr;
  Window* top = TopOf(w);
  if (!top || !top->surface) return nullptr;
  std::vector<RECT> rects;
  if (IsVisibleChain(w)) rects = VisibleRects(w, !windowDC);
  POINT o = OriginInTop(w);
  POINT origin = windowDC ? o : POINT{o.x + w->client.left, o.y + w->client.top};
  if (extraClipClient) {
    RECT r = *extraClipClient;
    OffsetRect(&r, o.x + w->client.left, o.y + w->client.top);
    rects = IntersectRects(rects, r);
  }
  HDC dc = gdi_internal::CreateSurfaceDC(top->surface.get(), origin, rects);
  if (dc) Dcs()[dc] = DcInfo{hwnd, top->handle};
  return dc;
}

// DCs still open on a window that goes away are closed with it, so none is
// left pointing at a freed surface.
void CloseWindowDCs(HWND hwnd) {
  auto& dcs = Dcs();
  for (auto it = dcs.begin(); it != dcs.end();) {
    // Matches DCs made for this window, and, when it is a top-level window, DCs drawing on its
    // surface.
    if (it->second.hwnd == hwnd || it->second.top == hwnd) {
      gdi_internal::DeleteSurfaceDC(it->first);
      it = dcs.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::user

namespace platform {

void SetWindowScale(HWND topLevel, double scale) {
  user::Window* w = user::Find(topLevel);
  // Only top-level windows with a surface take a scale. Setting the current scale again does
  // nothing.
  if (!w || !w->IsTop() || !w->surface || w->surface->scale == DeviceScale(scale)) return;
  user::SetSurfaceScale(w, DeviceScale(scale));
  // The rebuilt surface is blank, so the whole window, frames and children, is invalidated.
  user::InvalidateWindow(topLevel, user::Erase::kYes);
}

double WindowScale(HWND topLevel) {
  user::Window* w = user::Find(topLevel);
  // 1.0 for an unknown window or one without a surface.
  return w && w->surface ? w->surface->scale.Value() : 1.0;
}

}  // namespace platform

using namespace platform::user;

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  if (!hWnd) {
    // With no window, every top-level window is invalidated whole: frame and all children,
    // whatever WS_CLIPCHILDREN says.
    for (HWND t : std::vector<HWND>(TopLevels())) InvalidateWindow(t, bErase ? Erase::kYes : Erase::kNo);
    return TRUE;
  }
  if (!FindOrFail(hWnd)) return FALSE;
  // Only a null rectangle, meaning the whole window, also dirties the frame.
  Invalidate(hWnd, lpRect, bErase != 0, ChildMode::Default, lpRect == nullptr);
  return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
  std::vector<HWND> targets;
  // A null handle or the desktop applies the call to every top-level window.
  if (!hWnd || hWnd == GetDesktopWindow()) targets = TopLevels();
  else if (FindOrFail(hWnd)) targets.push_back(hWnd);
  else return FALSE;
  RECT box;
  const RECT* r = lprcUpdate;
  // A region is reduced to its bounding box. An explicit rectangle takes precedence over the
  // region.
  if (!r && hrgnUpdate && GetRgnBox(hrgnUpdate, &box) != ERROR) r = &box;
  ChildMode mode = (flags & RDW_ALLCHILDREN) ? ChildMode::All : (flags & RDW_NOCHILDREN) ? ChildMode::None
                                                                                          : ChildMode::Default;
  // The flags are applied in a fixed order for each target: invalidate, internal paint, validate,
  // no-erase, then painting now. So RDW_NOERASE can cancel an erase that RDW_INVALIDATE just asked
  // for.
  for (HWND h : targets) {
    if (flags & RDW_INVALIDATE) Invalidate(h, r, (flags & RDW_ERASE) != 0, mode, (flags & RDW_FRAME) != 0);
    if (flags & RDW_INTERNALPAINT)
      if (Window* w = Find(h)) w->internalPaint = true;
    if (flags & RDW_VALIDATE) {
      // Validation reaches children only with RDW_ALLCHILDREN.
      Validate(h, r, mode == ChildMode::All);
      if (Window* w = Find(h)) {
        if (flags & RDW_NOFRAME) w->frameDirty = false;
        if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
      }
    }
    if (flags & RDW_NOERASE)
      if (Window* w = Find(h)) w->erase = false;
    // RDW_UPDATENOW and RDW_ERASENOW both paint the whole subtree at once.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintTree(h);
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
  if (!FindOrFail(hWnd)) return FALSE;
  PaintTree(hWnd);
  return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
  Window* w = FindOrFail(hWnd);
  if (!w) return FALSE;
  // The area given is the bounding rectangle in client coordinates. The erase argument is not
  // used.
  if (lpRect) *lpRect = w->update;
  return !IsRectEmpty(&w->update);
}

HDC GetDC(HWND hWnd) {
  if (!hWnd) return nullptr;  // drawing on the screen itself is not offered
  return MakeDC(hWnd, false, nullptr);
}

HDC GetWindowDC(HWND hWnd) {
  if (!hWnd) return nullptr;
  return MakeDC(hWnd, true, nullptr);
}

int ReleaseDC(HWND, HDC hDC) {
  auto& dcs = Dcs();
  auto it = dcs.find(hDC);
  if (it == dcs.end()) return 0;
  // Releasing marks the whole window for presenting, since what was drawn is unknown. The handle
  // argument is ignored: the DC's own record names the window.
  if (Window* w = Find(it->second.hwnd)) MarkDirty(w);
  dcs.erase(it);
  platform::gdi_internal::DeleteSurfaceDC(hDC);
  return 1;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* ps) {
  Window* w = FindOrFail(hWnd);
  if (!w || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  // The frame is painted first, through WM_NCPAINT, and the window may be gone afterwards.
  if (w->frameDirty) {
    w->frameDirty = false;
    Send(hWnd, WM_NCPAINT, 1);
    w = Find(hWnd);
    if (!w) return nullptr;
  }
  RECT update = w->update;
  bool erase = w->erase;
  // The state is captured and cleared before drawing starts, so anything invalidated during the
  // paint produces a later WM_PAINT.
  w->update = RECT{};
  w->erase = false;
  w->internalPaint = false;
  HDC dc = MakeDC(hWnd, false, &update);
  if (!dc) return nullptr;
  ps->hdc = dc;
  ps->rcPaint = update;
  ps->fErase = FALSE;
  // fErase tells the caller the background still needs erasing, which is true when WM_ERASEBKGND
  // returned zero.
  if (erase) ps->fErase = Send(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  // Goes through ReleaseDC, so the painted window is marked for presenting.
  ReleaseDC(hWnd, ps->hdc);
  return TRUE;
}
