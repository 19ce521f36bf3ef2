// Back buffers that our own controls own: drawn on at the device resolution
// of the window they are copied to, on that window's own device grid.
//
// A window at a device scale draws a logical coordinate x of its surface at
// device pixel floor(x * scale + 0.5). A buffer that is later copied to the
// window at logical position p must put its logical x where the window puts
// p + x, or its 1-pixel lines come out 1 or 2 device pixels wide in another
// pattern than the window's and its copy grows or loses a device column.
// DeviceGrid says where that is; BackBuffer holds the pixels on that grid, so
// the copy is a plain copy of pixels and everything drawn into it goes through
// the device path (fills snap, pens are whole device pixels, text is made at
// the device size). At scale 1 a back buffer is an ordinary 32-bit bitmap.
//
// Bitmaps, DIB sections and memory DCs that programs create stay logical;
// this is for the layer's and the units' own double buffering.
#pragma once

#include <cstdint>

#include "platform/device_scale.h"
#include "platform/wintypes.h"

namespace platform {

// A device scale and the logical surface position of a grid's (0, 0): logical
// x of the grid lies at device X(x) from the device pixel of its (0, 0).
struct DeviceGrid {
  DeviceScale scale;
  POINT origin{};

  int X(int x) const { return scale.ToDevice(origin.x + x) - scale.ToDevice(origin.x); }
  int Y(int y) const { return scale.ToDevice(origin.y + y) - scale.ToDevice(origin.y); }
  RECT ToDevice(const RECT& r) const { return RECT{X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; }
  // Where the origin falls in the mapping's period: the mapping repeats every
  // 8 logical pixels, so two grids of one scale and one phase put every
  // logical pixel on the same device pixels (0, 0 at a whole scale).
  POINT Phase() const {
    if (scale.IsWhole()) return POINT{0, 0};
    return POINT{((origin.x % 8) + 8) % 8, ((origin.y % 8) + 8) % 8};
  }
  // The grid of the part that starts at logical (x, y) of this one.
  DeviceGrid At(int x, int y) const { return DeviceGrid{scale, POINT{origin.x + x, origin.y + y}}; }
  // The same grid with x and y exchanged, for a drawing that is turned a
  // quarter onto this grid afterwards.
  DeviceGrid Transposed() const { return DeviceGrid{scale, POINT{origin.y, origin.x}}; }
  // The grid of a DC at its logical point (x, y): a window DC's is the
  // window's, a memory DC's that of its bitmap (scale 1 for a program's).
  static DeviceGrid Of(HDC dc, int x = 0, int y = 0);
};

class BackBuffer {
 public:
  // width x height logical pixels (at least 1 x 1) on the given grid.
  BackBuffer(const DeviceGrid& grid, int width, int height);
  // For width x height logical pixels that will be copied to target at (x, y).
  BackBuffer(HDC target, int x, int y, int width, int height)
      : BackBuffer(DeviceGrid::Of(target, x, y), width, height) {}
  ~BackBuffer();
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  bool Ok() const { return dc_ && first_; }
  // Draws on the buffer in logical coordinates from its top-left.
  HDC dc() const { return dc_; }
  const DeviceGrid& Grid() const { return grid_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The buffer's device pixels (0x00RRGGBB), for code that works on pixels:
  // DeviceWidth() x DeviceHeight(), row y at DeviceRow(y).
  int DeviceWidth() const { return grid_.X(width_); }
  int DeviceHeight() const { return grid_.Y(height_); }
  std::uint32_t* DeviceRow(int y) const { return first_ + static_cast<std::size_t>(y) * stride_; }
  std::uint32_t& DeviceAt(int x, int y) const { return DeviceRow(y)[x]; }

 private:
  DeviceGrid grid_;
  int width_ = 1, height_ = 1;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* first_ = nullptr;  // device pixel of logical (0, 0)
  std::size_t stride_ = 0;
};

}  // namespace platform
