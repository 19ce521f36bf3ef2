// Device contexts: the DC table, surface and memory DCs, selected objects,
// saved states, attributes, coordinate origins and clipping.
#include <algorithm>

#include "gdi_private.h"

#include "platform/user.h"

namespace platform::gdi_internal {
namespace {

// The table is created on first use and never destroyed, so lookups stay valid even from other
// static destructors at program exit.
HandleTable<DC>& DCs() {
  static auto* table = new HandleTable<DC>(0x6D2);
  return *table;
}

// A new state gets the stock white brush and black pen. Its font stays null, which SelectObject
// and GetDCView report as SYSTEM_FONT.
void SelectDefaults(DCState& s) {
  s.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  s.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
}

// Selection counts follow what a state holds; saved states do not count.
void CountState(const DCState& s, int delta) {
  NoteSelected(s.bitmap, delta);
  NoteSelected(s.brush, delta);
  NoteSelected(s.pen, delta);
  NoteSelected(s.font, delta);
}

// Counts the initial selections before the table takes ownership. DeleteDC and DeleteSurfaceDC
// undo this with a -1 on removal.
HDC AddDC(std::unique_ptr<DC> dc) {
  CountState(dc->state, +1);
  return static_cast<HDC>(DCs().Add(std::move(dc)));
}

// Zero rectangles give NULLREGION, one gives SIMPLEREGION, and more give COMPLEXREGION.
int TypeOfRects(const std::vector<RECT>& r) {
  return r.empty() ? NULLREGION : r.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Normalizes the corners, so (10,20,0,5) becomes (0,5,10,20), then shifts by DevX/DevY. No scaling
// is applied, to match the coordinates state.clip is kept in.
RECT ToDeviceRect(DC& dc, int l, int t, int r, int b) {
  RECT d{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
  OffsetRect(&d, dc.DevX(), dc.DevY());
  return d;
}

}  // namespace

DC* FindDC(HDC dc) { return dc ? DCs().Find(dc) : nullptr; }

// A memory DC draws into the surface of its selected bitmap, and gets null if that handle no
// longer resolves. A surface DC draws into the surface it was made with.
Surface* DC::Target() {
  if (!memory) return surface;
  BitmapObject* b = TargetBitmap();
  return b ? &b->surface : nullptr;
}

BitmapObject* DC::TargetBitmap() { return memory ? FindBitmap(state.bitmap) : nullptr; }

// Used as the starting region when a clip operation runs with no user clip. For a memory DC this
// is the bitmap in logical units, rounded outward. For a surface DC it is the box around baseClip,
// moved back by origin.
RECT DC::DeviceBounds() {
  if (memory) {
    Surface* s = Target();
    return s ? s->scale.ToLogicalOutward(RECT{0, 0, s->width, s->height}) : RECT{};
  }
  RECT box{};
  for (const RECT& r : baseClip) UnionRect(&box, &box, &r);
  OffsetRect(&box, -origin.x, -origin.y);
  return box;
}

// Returns the clip in device pixels, cached until clipStale is set or the target surface or its
// size changes. The reference stays good until the next recompute.
const std::vector<RECT>& DC::Clip() {
  Surface* s = Target();
  // A per-thread empty vector lets a reference be returned when there is no target.
  static thread_local std::vector<RECT> none;
  if (!s) {
    none.clear();
    return none;
  }
  // A surface may be resized under a live DC; the clip follows it.
  if (s != clipSurface || s->width != clipWidth || s->height != clipHeight) clipStale = true;
  if (!clipStale) return effectiveClip;
  clipSurface = s;
  clipWidth = s->width;
  clipHeight = s->height;
  // Worked out in logical surface coordinates, then mapped to device pixels.
  const DeviceScale scale = s->scale;
  RECT bounds = scale.ToLogicalOutward(RECT{0, 0, s->width, s->height});
  Region base;
  // A memory DC may draw anywhere on its bitmap. A surface DC may draw only on the parts of
  // baseClip that lie on the surface.
  if (memory) {
    base = Region::FromRect(bounds);
  } else {
    for (const RECT& r : baseClip) {
      RECT c;
      if (IntersectRect(&c, &r, &bounds)) base = Region::Combine(base, Region::FromRect(c), RGN_OR);
    }
  }
  // The user clip is moved by origin into the same coordinates as base and then intersected with
  // it. Without a user clip, base is used as it stands.
  if (state.clip) {
    Region user = *state.clip;
    user.Offset(origin.x, origin.y);
    base = Region::Combine(base, user, RGN_AND);
  }
  effectiveClip = std::move(base.rects);
  // Each mapped rectangle is cut back to the surface, so rounding while scaling cannot reach past
  // the pixel buffer.
  if (!scale.IsOne()) {
    const RECT device{0, 0, s->width, s->height};
    std::vector<RECT> mapped;
    mapped.reserve(effectiveClip.size());
    for (const RECT& r : effectiveClip) {
      RECT d = scale.ToDevice(r);
      if (IntersectRect(&d, &d, &device)) mapped.push_back(d);
    }
    effectiveClip = std::move(mapped);
  }
  clipStale = false;
  return effectiveClip;
}

// A target of zero size, or one whose pixel buffer is smaller than width*height, leaves surface_
// null, so nothing is pulled, clipped or pushed.
Canvas::Canvas(DC* dc) : dc_(dc) {
  if (!dc) return;
  surface_ = dc->Target();
  if (!surface_ || surface_->width == 0 || surface_->height == 0 ||
      surface_->pixels.size() < static_cast<std::size_t>(surface_->width) * surface_->height) {
    surface_ = nullptr;
    return;
  }
  // A bitmap target takes in any changes to its DIB before drawing; the destructor writes the
  // result back.
  bitmap_ = dc->TargetBitmap();
  if (bitmap_) bitmap_->PullFromDib();
  clip_ = &dc->Clip();
}

Canvas::~Canvas() {
  if (surface_ && bitmap_) bitmap_->PushToDib();
}

// Normalizes the rectangle, applies the DC offset and scales it to device pixels. ToLogicalSurface
// below does the same but stops before scaling.
RECT ToSurface(DC& dc, RECT r) {
  RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
         std::max(r.top, r.bottom)};
  OffsetRect(&n, dc.OffX(), dc.OffY());
  return dc.Scale().ToDevice(n);
}

RECT ToLogicalSurface(DC& dc, RECT r) {
  RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
         std::max(r.top, r.bottom)};
  OffsetRect(&n, dc.OffX(), dc.OffY());
  return n;
}

POINT SurfacePoint(DC& dc, POINT p) { return dc.Scale().ToDevice(POINT{p.x + dc.OffX(), p.y + dc.OffY()}); }

// Offsets the region, then scales each rectangle; at scale one the rectangles are left unscaled.
Region ToSurface(DC& dc, Region r) {
  r.Offset(dc.OffX(), dc.OffY());
  const DeviceScale scale = dc.Scale();
  if (!scale.IsOne())
    for (RECT& rect : r.rects) rect = scale.ToDevice(rect);
  return r;
}

DeviceScale DC::Scale() {
  Surface* s = Target();
  return s ? s->scale : DeviceScale();
}

bool ClipRect(RECT* r, const RECT& by) { return IntersectRect(r, r, &by); }

// The clip list is copied into baseClip. The surface pointer is kept but not owned, so the surface
// must outlive the DC.
HDC CreateSurfaceDC(Surface* surface, POINT origin, const std::vector<RECT>& clip) {
  auto dc = std::make_unique<DC>();
  dc->surface = surface;
  dc->origin = origin;
  dc->baseClip = clip;
  SelectDefaults(dc->state);
  return AddDC(std::move(dc));
}

void DeleteSurfaceDC(HDC hdc) {
  std::unique_ptr<DC> dc = DCs().Remove(hdc);
  if (dc) CountState(dc->state, -1);
}

// Pulls the bitmap's DIB so the caller sees current pixels. After drawing through the view, the
// caller must call CommitDCView to write the pixels back.
bool GetDCView(HDC hdc, DCView* view) {
  DC* dc = FindDC(hdc);
  if (!dc || !view) return false;
  view->surface = dc->Target();
  view->origin = POINT{dc->OffX(), dc->OffY()};
  view->scale = dc->Scale();
  view->clip = dc->Clip();
  view->font = dc->state.font ? dc->state.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  view->textColor = dc->state.textColor;
  view->bkColor = dc->state.bkColor;
  view->bkMode = dc->state.bkMode;
  if (BitmapObject* b = dc->TargetBitmap()) b->PullFromDib();
  return true;
}

void CommitDCView(HDC hdc) {
  DC* dc = FindDC(hdc);
  if (!dc) return;
  if (BitmapObject* b = dc->TargetBitmap()) b->PushToDib();
}

// False for surface DCs and for colour bitmaps.
bool IsMonochromeDC(HDC hdc) {
  DC* dc = FindDC(hdc);
  BitmapObject* b = dc ? dc->TargetBitmap() : nullptr;
  return b && b->mono;
}

}  // namespace platform::gdi_internal

using namespace platform::gdi_internal;

// The argument is ignored. The DC starts with the stock monochrome bitmap, so Target always has a
// surface to draw on.
HDC CreateCompatibleDC(HDC) {
  auto dc = std::make_unique<DC>();
  dc->memory = true;
  SelectDefaults(dc->state);
  dc->state.bitmap = StockMonoBitmap();
  return AddDC(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
  std::unique_ptr<DC> dc = DCs().Remove(hdc);
  if (!dc) return FALSE;
  CountState(dc->state, -1);
  return TRUE;
}

// A region is handed to SelectClipRgn, and its region type comes back cast to a handle. Other
// objects replace their slot and return the previous handle; selecting the same object again is -1
// then +1, so the count is unchanged.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DC* dc = FindDC(hdc);
  GdiObject* o = LookupGdiObject(object);
  if (!dc || !o) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->type) {
    case OBJ_REGION:
      return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(SelectClipRgn(hdc, static_cast<HRGN>(object))));
    case OBJ_BITMAP:
      if (!dc->memory) return nullptr;
      // A bitmap draws through one device context at a time.
      if (object != dc->state.bitmap && !o->stock && SelectedCount(object) > 0) return nullptr;
      slot = reinterpret_cast<HGDIOBJ*>(&dc->state.bitmap);
      // A new bitmap can change the target size, so the clip must be worked out again.
      dc->clipStale = true;
      break;
    case OBJ_BRUSH: slot = reinterpret_cast<HGDIOBJ*>(&dc->state.brush); break;
    case OBJ_PEN: slot = reinterpret_cast<HGDIOBJ*>(&dc->state.pen); break;
    case OBJ_FONT: slot = reinterpret_cast<HGDIOBJ*>(&dc->state.font); break;
    default: return nullptr;
  }
  HGDIOBJ previous = *slot;
  // A DC that has never had a font selected reports SYSTEM_FONT as the previous font.
  if (!previous && o->type == OBJ_FONT) previous = GetStockObject(SYSTEM_FONT);
  NoteSelected(*slot, -1);
  *slot = object;
  NoteSelected(object, +1);
  return previous;
}

// Saves a copy of the state and returns the new depth, 1 for the first save. Saved copies add no
// selection counts.
int SaveDC(HDC hdc) {
  DC* dc = FindDC(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

// A negative level counts back from the latest save: with 3 saved, -1 gives k = 3. Level 2
// restores saved[1] and keeps only saved[0]. Counts move from the old state to the restored one.
BOOL RestoreDC(HDC hdc, int level) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  int k = level < 0 ? count + 1 + level : level;
  if (k < 1 || k > count) return FALSE;
  CountState(dc->state, -1);
  dc->state = dc->saved[k - 1];
  dc->saved.resize(k - 1);
  CountState(dc->state, +1);
  dc->clipStale = true;
  dc->pathOpen = false;
  return TRUE;
}

// Each setter stores the value only when the DC exists and check holds, and otherwise returns
// fail. Each getter returns fail for an unknown DC.
#define ONDRA_DC_ATTRIBUTE(Type, Set, Get, field, fail, check)    \
  Type Set(HDC hdc, Type value) {                                 \
    DC* dc = FindDC(hdc);                                         \
    if (!dc || !(check)) return fail;                             \
    Type previous = dc->state.field;                              \
    dc->state.field = value;                                      \
    return previous;                                              \
  }                                                               \
  Type Get(HDC hdc) {                                             \
    DC* dc = FindDC(hdc);                                         \
    return dc ? dc->state.field : fail;                           \
  }

ONDRA_DC_ATTRIBUTE(COLORREF, SetTextColor, GetTextColor, textColor, CLR_INVALID, true)
ONDRA_DC_ATTRIBUTE(COLORREF, SetBkColor, GetBkColor, bkColor, CLR_INVALID, true)
ONDRA_DC_ATTRIBUTE(int, SetBkMode, GetBkMode, bkMode, 0, value == TRANSPARENT || value == OPAQUE)
ONDRA_DC_ATTRIBUTE(int, SetStretchBltMode, GetStretchBltMode, stretchMode, 0, value >= BLACKONWHITE && value <= HALFTONE)
ONDRA_DC_ATTRIBUTE(int, SetROP2, GetROP2, rop2, 0, value >= R2_BLACK && value <= R2_WHITE)
ONDRA_DC_ATTRIBUTE(int, SetPolyFillMode, GetPolyFillMode, polyFillMode, 0, value == ALTERNATE || value == WINDING)
ONDRA_DC_ATTRIBUTE(COLORREF, SetDCBrushColor, GetDCBrushColor, dcBrushColor, CLR_INVALID, true)
ONDRA_DC_ATTRIBUTE(COLORREF, SetDCPenColor, GetDCPenColor, dcPenColor, CLR_INVALID, true)
#undef ONDRA_DC_ATTRIBUTE

namespace {
// Copies the POINT member named by field from the DC's current state.
BOOL GetPointField(HDC hdc, POINT DCState::*field, LPPOINT out) {
  DC* dc = FindDC(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->state.*field;
  return TRUE;
}
}  // namespace

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) { return GetPointField(hdc, &DCState::position, position); }

// BITSPIXEL is 1 only for a DC with a monochrome bitmap selected. The size indices use the bitmap
// size, or the screen metrics when there is no bitmap.
int GetDeviceCaps(HDC hdc, int index) {
  DC* dc = FindDC(hdc);
  if (!dc) return 0;
  BitmapObject* b = dc->TargetBitmap();
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return b && b->mono ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case SIZEPALETTE: return 0;
    case COLORRES: return 24;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_STRETCHDIB;
    case HORZRES:
    case VERTRES:
    case HORZSIZE:
    case VERTSIZE: {
      // For example, a width of 1920 gives HORZSIZE 1920*254/960 = 508.
      int w = 0, h = 0;
      if (b) {
        w = b->surface.width;
        h = b->surface.height;
      } else {
        w = GetSystemMetrics(SM_CXSCREEN);
        h = GetSystemMetrics(SM_CYSCREEN);
      }
      if (index == HORZRES) return w;
      if (index == VERTRES) return h;
      // Millimetres at 96 pixels per inch.
      return (index == HORZSIZE ? w : h) * 254 / 960;
    }
    default: return 0;
  }
}

// ---------------------------------------------------------------- clipping

namespace {
// Forces a recompute after state.clip changes, then reports the type of the resulting device clip.
int EffectiveType(DC* dc) {
  dc->clipStale = true;
  return TypeOfRects(dc->Clip());
}
}  // namespace

// An unknown or null region is allowed only with RGN_COPY, and then removes the user clip. The
// other modes combine with the current user clip, or with DeviceBounds when there is none. The
// stored region is a copy.
int ExtSelectClipRgn(HDC hdc, HRGN region, int mode) {
  DC* dc = FindDC(hdc);
  if (!dc) return ERROR;
  RegionObject* r = FindRegion(region);
  if (!r) {
    if (mode != RGN_COPY) return ERROR;
    dc->state.clip.reset();
    return EffectiveType(dc);
  }
  if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY) {
    dc->state.clip = r->region;
  } else {
    Region current = dc->state.clip ? *dc->state.clip : Region::FromRect(dc->DeviceBounds());
    dc->state.clip = Region::Combine(current, r->region, mode);
  }
  return EffectiveType(dc);
}

int SelectClipRgn(HDC hdc, HRGN region) { return ExtSelectClipRgn(hdc, region, RGN_COPY); }

// The logical rectangle is normalized and offset before it is intersected; ExcludeClipRect does
// the same and subtracts it.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DC* dc = FindDC(hdc);
  if (!dc) return ERROR;
  Region current = dc->state.clip ? *dc->state.clip : Region::FromRect(dc->DeviceBounds());
  dc->state.clip = Region::Combine(current, Region::FromRect(ToDeviceRect(*dc, left, top, right, bottom)), RGN_AND);
  return EffectiveType(dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DC* dc = FindDC(hdc);
  if (!dc) return ERROR;
  Region current = dc->state.clip ? *dc->state.clip : Region::FromRect(dc->DeviceBounds());
  dc->state.clip = Region::Combine(current, Region::FromRect(ToDeviceRect(*dc, left, top, right, bottom)), RGN_DIFF);
  return EffectiveType(dc);
}

// Boxes the device clip, maps it outward to logical units, then removes the DC offset. An empty
// clip yields an all-zero box and NULLREGION.
int GetClipBox(HDC hdc, LPRECT rect) {
  DC* dc = FindDC(hdc);
  if (!dc || !rect) return ERROR;
  const std::vector<RECT>& clip = dc->Clip();
  RECT box{};
  for (const RECT& r : clip) UnionRect(&box, &box, &r);
  box = dc->Scale().ToLogicalOutward(box);
  if (!clip.empty()) OffsetRect(&box, -dc->OffX(), -dc->OffY());
  *rect = box;
  return TypeOfRects(clip);
}

// Returns -1 for a bad DC or region, 0 when there is no user clip, and 1 after copying the clip
// into the region.
int GetClipRgn(HDC hdc, HRGN region) {
  DC* dc = FindDC(hdc);
  RegionObject* r = FindRegion(region);
  if (!dc || !r) return -1;
  if (!dc->state.clip) return 0;
  r->region = *dc->state.clip;
  return 1;
}
