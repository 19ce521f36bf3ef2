// Shared pieces of the drawing layer's implementation: handle tables, the
// object kinds it owns, regions as bands of rectangles, device contexts and
// the raster primitives every drawing call ends in.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/gdi.h"
#include "platform/internal/gdi_internal.h"

namespace platform::gdi_internal {

// ---------------------------------------------------------------- handle tables

// Handles are small opaque values: a table tag, a generation and a slot, so a
// stale handle is recognised and never dereferenced. The table owns its objects.
template <typename T>
class HandleTable {
 public:
  explicit HandleTable(std::uintptr_t tag) : tag_(tag) {}

  void* Add(std::unique_ptr<T> object) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = slots_.size();
      if (slot >= kMaxSlots) return nullptr;
      slots_.push_back(Slot{});
    }
    slots_[slot].object = std::move(object);
    return reinterpret_cast<void*>((tag_ << 44) | (static_cast<std::uintptr_t>(slots_[slot].generation) << 24) |
                                   (slot + 1));
  }
  T* Find(const void* handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot* s = SlotOf(handle);
    return s ? s->object.get() : nullptr;
  }
  std::unique_ptr<T> Remove(const void* handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot* s = SlotOf(handle);
    if (!s) return nullptr;
    std::unique_ptr<T> out = std::move(s->object);
    s->generation = (s->generation + 1) & 0xFFFFF;
    free_.push_back(static_cast<std::size_t>(s - slots_.data()));
    return out;
  }

 private:
  static constexpr std::size_t kMaxSlots = 0xFFFFFF - 1;
  struct Slot {
    std::unique_ptr<T> object;
    std::uint32_t generation = 1;
  };
  Slot* SlotOf(const void* handle) {
    auto v = reinterpret_cast<std::uintptr_t>(handle);
    if ((v >> 44) != tag_) return nullptr;
    std::size_t slot = (v & 0xFFFFFF);
    if (slot == 0 || slot > slots_.size()) return nullptr;
    Slot& s = slots_[slot - 1];
    if (!s.object || s.generation != ((v >> 24) & 0xFFFFF)) return nullptr;
    return &s;
  }
  std::uintptr_t tag_;
  std::mutex mutex_;
  std::vector<Slot> slots_;
  std::vector<std::size_t> free_;
};

// ---------------------------------------------------------------- regions

// A region as disjoint rectangles in bands: rectangles sorted by top, then
// left; rectangles of one band share top and bottom, never touch each other,
// and vertically adjacent bands with the same spans are merged.
struct Region {
  std::vector<RECT> rects;

  bool Empty() const { return rects.empty(); }
  RECT Box() const;
  int Type() const { return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION; }
  void SetRect(const RECT& r);
  void Offset(int dx, int dy);
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;

  static Region FromRect(const RECT& r);
  static Region Combine(const Region& a, const Region& b, int mode);
  static Region Ellipse(int left, int top, int right, int bottom);
  static Region RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
  static Region Polygons(const std::vector<std::vector<POINT>>& polygons, int fillMode);
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(OBJ_REGION) {}
  Region region;
};

// ---------------------------------------------------------------- brushes, pens, bitmaps

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(OBJ_BRUSH) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  Surface pattern;  // BS_PATTERN: a copy of the bitmap at creation
  bool patternMono = false;
  bool dcBrush = false;  // the stock DC_BRUSH: colour from the DC
  int Describe(int size, void* out) const override;
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(OBJ_PEN) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
  bool dcPen = false;
  int Describe(int size, void* out) const override;
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  // Pixels are kept as 32-bit whatever the format; a monochrome bitmap holds
  // only black and white (and reads any pixel by its brightness).
  Surface surface;
  bool mono = false;
  // DIB sections: the caller's view of the bits. When the layout is 32-bit
  // top-down the bits are the surface itself; otherwise they are converted
  // in before the bitmap is read and out after it is drawn on.
  bool dibSection = false;
  std::vector<std::uint8_t> dibHeader;  // BITMAPINFOHEADER (+ masks) + palette
  std::vector<std::uint8_t> dibBits;
  void* bits = nullptr;
  void PullFromDib();
  void PushToDib();
  int Describe(int size, void* out) const override;
};

inline bool MonoBit(std::uint32_t p) {
  return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 384;
}
inline std::uint32_t MonoPixel(std::uint32_t p) { return MonoBit(p) ? 0xFFFFFF : 0; }

std::unique_ptr<GdiObject> RemoveGdiObject(HGDIOBJ handle);
BrushObject* FindBrush(HGDIOBJ h);
PenObject* FindPen(HGDIOBJ h);
BitmapObject* FindBitmap(HGDIOBJ h);
RegionObject* FindRegion(HGDIOBJ h);
HBITMAP StockMonoBitmap();
// How many device contexts hold an object selected (such objects are not deleted).
void NoteSelected(HGDIOBJ object, int delta);
int SelectedCount(HGDIOBJ object);
// A colour of the classic scheme (through the windowing layer when present).
COLORREF SysColor(int index);
// A new region handle holding r (null when the table is full).
HRGN NewRegion(Region r);

// ---------------------------------------------------------------- device contexts

struct DCState {
  HBITMAP bitmap = nullptr;  // memory DCs
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;
  HFONT font = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  COLORREF dcBrushColor = 0xFFFFFF;
  COLORREF dcPenColor = 0;
  POINT windowOrg;
  POINT viewportOrg;
  POINT brushOrg;
  POINT position;
  std::optional<Region> clip;  // device coordinates
};

struct DC {
  bool memory = false;
  Surface* surface = nullptr;  // surface DCs
  POINT origin;                // surface position of device (0, 0)
  std::vector<RECT> baseClip;  // surface rectangles
  DCState state;
  std::vector<DCState> saved;
  // Path recording (device coordinates).
  struct Figure {
    std::vector<POINT> points;
    bool closed = false;
    std::optional<Region> shape;  // ellipses and rounded rectangles, exactly
  };
  bool pathOpen = false;
  bool pathDone = false;
  std::vector<Figure> path;
  // Effective clip in surface coordinates, rebuilt when stale.
  bool clipStale = true;
  std::vector<RECT> effectiveClip;
  const Surface* clipSurface = nullptr;
  int clipWidth = -1, clipHeight = -1;

  Surface* Target();
  BitmapObject* TargetBitmap();
  // Device-space rectangle of the whole drawing area.
  RECT DeviceBounds();
  // How many surface pixels a logical pixel covers (window surfaces and our
  // own back buffers; 1 for everything a program draws on).
  DeviceScale Scale();
  const std::vector<RECT>& Clip();
  int OffX() const { return origin.x + state.viewportOrg.x - state.windowOrg.x; }
  int OffY() const { return origin.y + state.viewportOrg.y - state.windowOrg.y; }
  int DevX() const { return state.viewportOrg.x - state.windowOrg.x; }
  int DevY() const { return state.viewportOrg.y - state.windowOrg.y; }
};

DC* FindDC(HDC dc);

// Where a drawing call draws: the target surface and the clip, with DIB
// sections kept in step for the call's duration.
class Canvas {
 public:
  explicit Canvas(DC* dc);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  bool Ok() const { return surface_ != nullptr; }
  Surface& S() { return *surface_; }
  bool Mono() const { return bitmap_ && bitmap_->mono; }
  const std::vector<RECT>& Clip() const { return *clip_; }
  DC& Dc() { return *dc_; }

 private:
  DC* dc_;
  Surface* surface_ = nullptr;
  BitmapObject* bitmap_ = nullptr;
  const std::vector<RECT>* clip_ = nullptr;
};

// ---------------------------------------------------------------- raster primitives

// Three-operand raster operation on 24-bit colours: bit i of code is the
// result for pattern bit (i & 4), source bit (i & 2) and destination bit (i & 1).
inline std::uint32_t Rop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (code) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0xAA: return d;
    case 0x55: return ~d & 0xFFFFFF;
    case 0x33: return ~s & 0xFFFFFF;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x5A: return p ^ d;
    case 0x44: return s & ~d & 0xFFFFFF;
    case 0xC0: return p & s;
    case 0xBB: return (~s | d) & 0xFFFFFF;
    default: break;
  }
  std::uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & 0xFFFFFF;
}
// Sets n pixels to v, sixteen bytes per store. Solid fills are the bulk of a
// repaint, and the plain loop the compiler makes of std::fill_n at -O2 writes
// one pixel at a time.
inline void FillPixels(std::uint32_t* p, int n, std::uint32_t v) {
  typedef std::uint32_t Quad __attribute__((vector_size(16)));
  const Quad q = {v, v, v, v};
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    std::memcpy(p + i, &q, 16);
    std::memcpy(p + i + 4, &q, 16);
    std::memcpy(p + i + 8, &q, 16);
    std::memcpy(p + i + 12, &q, 16);
  }
  for (; i + 4 <= n; i += 4) std::memcpy(p + i, &q, 16);
  for (; i < n; ++i) p[i] = v;
}

inline bool RopUsesSource(std::uint8_t c) { return ((c >> 2) ^ c) & 0x33; }
inline bool RopUsesPattern(std::uint8_t c) { return ((c >> 4) ^ c) & 0x0F; }
inline bool RopUsesDest(std::uint8_t c) { return ((c >> 1) ^ c) & 0x55; }
// A binary (pen) raster operation as the equivalent ternary code.
std::uint8_t Rop3FromRop2(int rop2);

// What a fill paints at each pixel: a solid colour, a pattern or a hatch.
struct Paint {
  enum Kind { kNone, kSolid, kPattern, kHatch } kind = kNone;
  std::uint32_t color = 0;  // surface pixel
  std::uint32_t back = 0;   // hatch gaps (when opaque), mono pattern 1 bits
  std::uint32_t fore = 0;   // mono pattern 0 bits
  bool opaqueGaps = true;
  const Surface* pattern = nullptr;
  bool patternMono = false;
  std::uint8_t hatch[8] = {};
  int orgX = 0, orgY = 0;  // logical surface position of the pattern origin
  DeviceScale scale;       // of the surface painted on
  // False where nothing is painted (hatch gaps in transparent mode).
  bool At(int x, int y, std::uint32_t* out) const;
};
// The paint of a brush on a DC (null brush gives kNone).
Paint PaintFromBrush(DC& dc, HBRUSH brush, bool monoTarget);
std::uint32_t TargetColor(COLORREF c, bool monoTarget);

// Fill surface rectangle r (clipped to the canvas) with paint through rop.
void FillSurfaceRect(Canvas& c, RECT r, const Paint& paint, std::uint8_t rop);
void FillSurfaceRegion(Canvas& c, const Region& surfaceRegion, const Paint& paint, std::uint8_t rop);
// Logical rectangle to surface rectangle (device pixels), normalised.
RECT ToSurface(DC& dc, RECT logical);
// Logical rectangle to logical surface coordinates (the DC's offset applied, not the scale).
RECT ToLogicalSurface(DC& dc, RECT logical);
// A logical point to the top-left of its surface pixels.
POINT SurfacePoint(DC& dc, POINT logical);
// A logical region to surface pixels (its bands stay bands: the mapping keeps order).
Region ToSurface(DC& dc, Region logical);
bool ClipRect(RECT* r, const RECT& by);

}  // namespace platform::gdi_internal
