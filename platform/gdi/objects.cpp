// The GDI object table, brushes, pens, stock objects and the generic object calls.
#include <cstring>
#include <unordered_map>

#include "gdi_private.h"

#include "platform/user.h"

namespace platform::gdi_internal {
namespace {

// The table is created on first use and never freed, so handle lookups made while other statics
// are being destroyed still reach a live table.
HandleTable<GdiObject>& Objects() {
  static auto* table = new HandleTable<GdiObject>(0x6D1);
  return *table;
}

std::mutex& SelectionMutex() {
  static std::mutex m;
  return m;
}
// The map holds a selection count per handle and is only touched under SelectionMutex(). It is
// heap-allocated and never freed, for the same teardown reason as the object table.
std::unordered_map<HGDIOBJ, int>& Selections() {
  static auto* m = new std::unordered_map<HGDIOBJ, int>();
  return *m;
}

// The static_cast is sound only because LookupGdiObject has already checked the type tag, so a
// handle of another kind comes back as null instead of a wrong pointer.
template <typename T>
T* FindAs(HGDIOBJ h, DWORD type) {
  return static_cast<T*>(LookupGdiObject(h, type));
}

HGDIOBJ MakeStock(std::unique_ptr<GdiObject> obj) {
  // The stock flag is set before registering. From then on DeleteObject reports success for this
  // handle but never removes it.
  obj->stock = true;
  return RegisterGdiObject(std::move(obj));
}

}  // namespace

HGDIOBJ RegisterGdiObject(std::unique_ptr<GdiObject> object) {
  // A null object never reaches the table, so callers can pass a failed construction straight
  // through and get a null handle.
  if (!object) return nullptr;
  return Objects().Add(std::move(object));
}

GdiObject* LookupGdiObject(HGDIOBJ handle, DWORD type) {
  if (!handle) return nullptr;
  GdiObject* o = Objects().Find(handle);
  // A type of 0 accepts any object kind. A non-zero type must match exactly, so for example
  // FindPen on a brush handle gives null.
  if (!o || (type != 0 && o->type != type)) return nullptr;
  return o;
}

BrushObject* FindBrush(HGDIOBJ h) { return FindAs<BrushObject>(h, OBJ_BRUSH); }
PenObject* FindPen(HGDIOBJ h) { return FindAs<PenObject>(h, OBJ_PEN); }
BitmapObject* FindBitmap(HGDIOBJ h) { return FindAs<BitmapObject>(h, OBJ_BITMAP); }
RegionObject* FindRegion(HGDIOBJ h) { return FindAs<RegionObject>(h, OBJ_REGION); }

// The delta is +1 or -1 per select and deselect. The entry is erased once its count falls to zero
// or below, so +1 then -1 leaves no entry and SelectedCount reports 0 again.
void NoteSelected(HGDIOBJ object, int delta) {
  if (!object) return;
  std::lock_guard<std::mutex> lock(SelectionMutex());
  int& n = Selections()[object];
  n += delta;
  if (n <= 0) Selections().erase(object);
}

int SelectedCount(HGDIOBJ object) {
  std::lock_guard<std::mutex> lock(SelectionMutex());
  auto it = Selections().find(object);
  return it == Selections().end() ? 0 : it->second;
}

// Ownership moves to the caller, and the object is destroyed when the returned pointer goes out of
// scope.
std::unique_ptr<GdiObject> RemoveGdiObject(HGDIOBJ handle) { return Objects().Remove(handle); }

HBITMAP StockMonoBitmap() {
  // The object is built once, on the first call; a function-local static is initialised
  // thread-safely. The result is a 1 x 1 monochrome bitmap that is marked stock, so it cannot be
  // deleted.
  static HBITMAP stock = [] {
    auto b = std::make_unique<BitmapObject>();
    b->mono = true;
    b->surface.Resize(1, 1, 0);
    return static_cast<HBITMAP>(MakeStock(std::move(b)));
  }();
  return stock;
}

COLORREF SysColor(int index) { return GetSysColor(index); }

int BrushObject::Describe(int size, void* out) const {
  // With a null buffer the call only reports the size needed. A buffer that is too small gets 0
  // and is left untouched.
  if (!out) return sizeof(LOGBRUSH);
  if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
  LOGBRUSH lb;
  lb.lbStyle = style;
  lb.lbColor = color;
  lb.lbHatch = static_cast<ULONG_PTR>(hatch);
  std::memcpy(out, &lb, sizeof lb);
  return sizeof(LOGBRUSH);
}

int PenObject::Describe(int size, void* out) const {
  if (!out) return sizeof(LOGPEN);
  if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
  LOGPEN lp;
  lp.lopnStyle = static_cast<UINT>(style);
  // The width goes into lopnWidth.x; y is always 0.
  lp.lopnWidth = POINT{width, 0};
  lp.lopnColor = color;
  std::memcpy(out, &lp, sizeof lp);
  return sizeof(LOGPEN);
}

}  // namespace platform::gdi_internal

using namespace platform::gdi_internal;

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  // The mask drops the top byte, so only the 24 RGB bits are kept.
  b->color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(RegisterGdiObject(std::move(b)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  BitmapObject* bm = FindBitmap(bitmap);
  if (!bm || bm->surface.width == 0 || bm->surface.height == 0) return nullptr;
  // Pixels are pulled from the DIB first, so the pattern reflects the bitmap's current contents.
  // Bitmaps with zero width or height were already refused above.
  bm->PullFromDib();
  auto b = std::make_unique<BrushObject>();
  b->style = BS_PATTERN;
  b->pattern = bm->surface;
  b->patternMono = bm->mono;
  return static_cast<HBRUSH>(RegisterGdiObject(std::move(b)));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  auto p = std::make_unique<PenObject>();
  p->style = style;
  // A width of 0 or below becomes 1. For example, CreatePen(PS_DASH, 3, c) gives a solid pen 3
  // wide.
  p->width = width < 1 ? 1 : width;
  // Styled pens are always one pixel wide; wide ones draw solid.
  if (p->width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) p->style = PS_SOLID;
  p->color = color & 0xFFFFFF;
  return static_cast<HPEN>(RegisterGdiObject(std::move(p)));
}

HGDIOBJ GetStockObject(int which) {
  static std::mutex m;
  static HGDIOBJ stock[DC_PEN + 1] = {};
  if (which < 0 || which > DC_PEN) return nullptr;
  std::lock_guard<std::mutex> lock(m);
  // Each index is built at most once under the mutex and then cached, so repeated calls return the
  // same handle.
  if (stock[which]) return stock[which];
  auto brush = [](COLORREF c, UINT style = BS_SOLID) {
    auto b = std::make_unique<BrushObject>();
    b->color = c;
    b->style = style;
    return b;
  };
  auto pen = [](COLORREF c, int style = PS_SOLID) {
    auto p = std::make_unique<PenObject>();
    p->color = c;
    p->style = style;
    return p;
  };
  HGDIOBJ h = nullptr;
  switch (which) {
    case WHITE_BRUSH: h = MakeStock(brush(0xFFFFFF)); break;
    case LTGRAY_BRUSH: h = MakeStock(brush(RGB(0xC0, 0xC0, 0xC0))); break;
    case GRAY_BRUSH: h = MakeStock(brush(RGB(0x80, 0x80, 0x80))); break;
    case DKGRAY_BRUSH: h = MakeStock(brush(RGB(0x40, 0x40, 0x40))); break;
    case BLACK_BRUSH: h = MakeStock(brush(0)); break;
    case NULL_BRUSH: h = MakeStock(brush(0, BS_NULL)); break;
    case WHITE_PEN: h = MakeStock(pen(0xFFFFFF)); break;
    case BLACK_PEN: h = MakeStock(pen(0)); break;
    case NULL_PEN: h = MakeStock(pen(0, PS_NULL)); break;
    case DC_BRUSH: {
      auto b = brush(0xFFFFFF);
      b->dcBrush = true;
      h = MakeStock(std::move(b));
      break;
    }
    case DC_PEN: {
      auto p = pen(0);
      p->dcPen = true;
      h = MakeStock(std::move(p));
      break;
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
      h = CreateStockFont(which);
      if (GdiObject* o = LookupGdiObject(h)) o->stock = true;
      break;
    // This return skips the cache, so unsupported indices keep returning null.
    default: return nullptr;  // DEFAULT_PALETTE and gaps
  }
  stock[which] = h;
  return h;
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = LookupGdiObject(object);
  if (!o) return FALSE;
  // Stock objects report success without being removed. A handle still selected into a DC is
  // refused with FALSE.
  if (o->stock) return TRUE;
  if (SelectedCount(object) > 0) return FALSE;
  // Out of the table first, so the handle is stale before the destructor runs.
  return RemoveGdiObject(object) ? TRUE : FALSE;
}

int GetObjectA(HANDLE object, int size, LPVOID out) {
  GdiObject* o = LookupGdiObject(object);
  // A negative size fails before the object is asked. A null out pointer still gets back the
  // required size from Describe.
  if (!o || size < 0) return 0;
  return o->Describe(size, out);
}

DWORD GetObjectType(HGDIOBJ object) {
  if (GdiObject* o = LookupGdiObject(object)) return o->type;
  // Handles not in the object table are tried as device contexts, and memory DCs are told apart by
  // their memory flag.
  if (DC* dc = FindDC(static_cast<HDC>(object))) return dc->memory ? OBJ_MEMDC : OBJ_DC;
  return 0;
}
