// Back buffers on a window's device grid (see back_buffer.h).
#include "platform/back_buffer.h"

#include <algorithm>

#include "gdi_private.h"

namespace platform {

DeviceGrid DeviceGrid::Of(HDC hdc, int x, int y) {
  gdi_internal::DC* dc = gdi_internal::FindDC(hdc);
  if (!dc) return DeviceGrid{};
  return DeviceGrid{dc->Scale(), POINT{x + dc->OffX(), y + dc->OffY()}};
}

BackBuffer::BackBuffer(const DeviceGrid& grid, int width, int height)
    : grid_(grid), width_(std::max(width, 1)), height_(std::max(height, 1)) {
  // The bitmap starts a few logical pixels before the buffer, at the start of
  // the mapping's period, so the buffer falls on the grid's device pixels.
  const POINT phase = grid.Phase();
  bitmap_ = gdi_internal::CreateScaledBitmap(phase.x + width_, phase.y + height_, grid.scale);
  gdi_internal::BitmapObject* b = gdi_internal::FindBitmap(bitmap_);
  if (!b) return;
  dc_ = CreateCompatibleDC(nullptr);
  old_ = SelectObject(dc_, bitmap_);
  gdi_internal::DC* dc = gdi_internal::FindDC(dc_);
  if (!dc || !old_) return;
  dc->origin = phase;
  dc->clipStale = true;
  Surface& s = b->surface;
  stride_ = static_cast<std::size_t>(s.width);
  first_ = s.Row(grid.scale.ToDevice(phase.y)) + grid.scale.ToDevice(phase.x);
}

BackBuffer::~BackBuffer() {
  if (dc_) {
    if (old_) SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
}

}  // namespace platform
