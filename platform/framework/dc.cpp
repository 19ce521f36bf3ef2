// The device-context wrappers.
#include "platform/framework.h"

namespace platform {

DC::DC(HDC dc, Ownership ownership, HWND window) : dc_(dc), ownership_(ownership), window_(window) {}

DC::~DC() { Release(); }

// The source is left with no DC and no saved objects, so its destructor neither restores nor frees
// anything.
DC::DC(DC&& other) noexcept
    : dc_(std::exchange(other.dc_, nullptr)),
      ownership_(other.ownership_),
      window_(other.window_),
      previous_(std::move(other.previous_)) {
  other.previous_.clear();
}

DC& DC::operator=(DC&& other) noexcept {
  if (this != &other) {
    // The current DC is released first, restoring its objects, before the other's state is taken
    // over.
    Release();
    dc_ = std::exchange(other.dc_, nullptr);
    ownership_ = other.ownership_;
    window_ = other.window_;
    previous_ = std::move(other.previous_);
    other.previous_.clear();
  }
  return *this;
}

HGDIOBJ DC::SelectObject(HGDIOBJ object) {
  if (!dc_ || !object) return nullptr;
  // Selecting a region sets the clipping and hands back no object to restore.
  bool region = GetObjectType(object) == OBJ_REGION;
  HGDIOBJ old = ::SelectObject(dc_, object);
  if (old && !region) previous_.push_back(old);
  return old;
}

// Objects are put back newest first, so the object saved earliest, the DC's original one, ends up
// selected.
void DC::RestoreObjects() {
  if (dc_)
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) ::SelectObject(dc_, *it);
  previous_.clear();
}

// Returns the handle without restoring or freeing anything. The caller then owns the DC and
// whatever is selected into it.
HDC DC::Detach() {
  previous_.clear();
  return std::exchange(dc_, nullptr);
}

void DC::Release() {
  if (!dc_) return;
  RestoreObjects();
  // Any other ownership leaves the handle alone and only forgets it.
  if (ownership_ == Ownership::Delete) DeleteDC(dc_);
  if (ownership_ == Ownership::Release) ReleaseDC(window_, dc_);
  dc_ = nullptr;
}

PaintDC::PaintDC(HWND hwnd) : hwnd_(hwnd) { dc_ = DC(BeginPaint(hwnd, &ps_)); }

// Saved objects are restored while the paint DC is still valid. EndPaint runs only when BeginPaint
// returned a DC.
PaintDC::~PaintDC() {
  dc_.RestoreObjects();
  if (dc_.Handle()) EndPaint(hwnd_, &ps_);
}

}  // namespace platform
