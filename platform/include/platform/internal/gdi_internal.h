// Contracts inside the platform layer between the windowing core, the drawing
// layer and text output. Nothing above platform/ includes this header.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device_scale.h"
#include "platform/gdi.h"
#include "platform/wintypes.h"

namespace platform {

// A 32-bit drawing surface. Pixels are 0x00RRGGBB (blue in the lowest byte, as a
// 32-bit DIB stores them); rows run top-down with no padding.
//
// A top-level window's surface is in device pixels: scale says how many
// device pixels one logical pixel covers (DeviceScale's rule, on window
// coordinates). Every other surface (bitmaps, DIBs, patterns) has scale 1.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  DeviceScale scale;

  void Resize(int w, int h, std::uint32_t fill = 0) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  }
  std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

// Surface pixels convert to and from COLORREF with PixelFromColor and
// ColorFromPixel (gdi.h): they are the pixels of a 32-bit DIB.

namespace gdi_internal {

// Every GDI handle (brush, pen, font, bitmap, region) names one of these in the
// drawing layer's handle table. Stock objects are never deleted.
struct GdiObject {
  explicit GdiObject(DWORD t) : type(t) {}
  virtual ~GdiObject() = default;
  // GetObjectA: copies the object's description; returns bytes written, or the
  // size needed when out is null.
  virtual int Describe(int size, void* out) const { return 0; }
  DWORD type;  // OBJ_BRUSH, OBJ_PEN, OBJ_FONT, OBJ_BITMAP, OBJ_REGION
  bool stock = false;
};

HGDIOBJ RegisterGdiObject(std::unique_ptr<GdiObject> object);
// Null when the handle is stale or of another type (type 0 accepts any type).
GdiObject* LookupGdiObject(HGDIOBJ handle, DWORD type = 0);

// A device context that draws on (part of) a surface. origin is the surface
// position of logical point (0, 0); clip is a set of disjoint surface
// rectangles outside which nothing is drawn. The surface must outlive the DC.
HDC CreateSurfaceDC(Surface* surface, POINT origin, const std::vector<RECT>& clip);
void DeleteSurfaceDC(HDC dc);

// What text output needs of a DC. clip holds surface rectangles, already
// intersected with the DC's own clip region.
struct DCView {
  Surface* surface = nullptr;
  POINT origin;  // logical surface position of logical (0, 0)
  DeviceScale scale;  // the surface's: origin + x lies at scale.ToDevice(origin + x)
  std::vector<RECT> clip;  // device pixels
  HFONT font = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = 2;  // OPAQUE
};
bool GetDCView(HDC dc, DCView* view);
// Call after drawing on view.surface directly, so that a DIB section selected
// into a memory DC sees the new pixels.
void CommitDCView(HDC dc);
// True when the DC draws on a monochrome bitmap (its pixels must stay black
// or white; anything else is read by brightness).
bool IsMonochromeDC(HDC dc);

// A colour bitmap of width x height logical pixels held at scale: selected
// into a memory DC it is drawn on at device resolution (with logical
// coordinates), and blits to a window surface of the same scale copy its
// pixels as they are. For back buffers the layer itself owns.
HBITMAP CreateScaledBitmap(int width, int height, const DeviceScale& scale);

// Region contents as disjoint rectangles (window shapes, update regions).
std::vector<RECT> RegionRects(HRGN region);

// Provided by text output: the font behind DEFAULT_GUI_FONT and the other
// stock fonts, created once.
HFONT CreateStockFont(int which);

}  // namespace gdi_internal
}  // namespace platform
