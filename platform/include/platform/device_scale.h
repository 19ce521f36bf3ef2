// Device scale: how many device (screen) pixels one logical pixel covers, and
// the one rounding rule between the two.
//
// Everything above the platform works in logical pixels. Each top-level window
// is drawn at its screen's own resolution: a scale of 1 to 4 in eighths. A
// logical coordinate x, measured from the top-level window's top-left, lies at
// device coordinate floor(x * scale + 0.5). Both edges of a rectangle go
// through that rule, so neighbouring rectangles share their device edge: no
// gap, no overlap. A device point maps back to the logical pixel whose device
// span holds it (the exact inverse); a device rectangle maps back to the
// smallest logical rectangle that covers it (outward).
#pragma once

#include <string>

#include "platform/wintypes.h"

namespace platform {

class DeviceScale {
 public:
  static constexpr double kMin = 1.0;
  static constexpr double kMax = 4.0;

  DeviceScale() = default;
  // Snapped to eighths and held to 1 .. 4.
  explicit DeviceScale(double scale);
  static DeviceScale FromEighths(int eighths);

  double Value() const { return eighths_ / 8.0; }
  int Eighths() const { return eighths_; }
  bool IsOne() const { return eighths_ == 8; }
  bool IsWhole() const { return eighths_ % 8 == 0; }
  bool operator==(const DeviceScale& o) const { return eighths_ == o.eighths_; }
  bool operator!=(const DeviceScale& o) const { return eighths_ != o.eighths_; }

  // floor(logical * scale + 0.5).
  int ToDevice(int logical) const { return FloorDiv(static_cast<long long>(logical) * eighths_ + 4); }
  RECT ToDevice(const RECT& r) const {
    return RECT{ToDevice(r.left), ToDevice(r.top), ToDevice(r.right), ToDevice(r.bottom)};
  }
  POINT ToDevice(POINT p) const { return POINT{ToDevice(p.x), ToDevice(p.y)}; }
  // The logical pixel whose device span [ToDevice(x), ToDevice(x + 1)) holds device.
  int ToLogical(int device) const;
  POINT ToLogical(POINT p) const { return POINT{ToLogical(p.x), ToLogical(p.y)}; }
  // The smallest logical rectangle whose device rectangle covers r.
  RECT ToLogicalOutward(const RECT& r) const;
  // A length (a pen's width, a band of an edge): whole device pixels, at least 1
  // for a length of at least 1.
  int Length(int logical) const;

 private:
  static int FloorDiv(long long v) { return static_cast<int>(v >= 0 ? v / 8 : -((-v + 7) / 8)); }
  int eighths_ = 8;
};

// Where a scale comes from on the desktop, read by the backend.
struct DesktopScaleSources {
  std::string ondraScale;       // ONDRA_SCALE: decimal, 1 to 4
  std::string gdkScale;         // GDK_SCALE: whole number (a decimal is taken as written)
  std::string resourceManager;  // the root window's RESOURCE_MANAGER (Xft.dpi)
  int xsettingsWindowScale = 0; // XSETTINGS Gdk/WindowScalingFactor, 0 when not published
  double compositorScale = 0;   // a Wayland compositor's preferred scale, 0 when none
};
struct DesktopScale {
  DeviceScale scale;
  std::string source;  // what decided it, for --help and diagnostics: "ONDRA_SCALE=1.5", "Xft.dpi 192", "default"
};
// The first source that gives a scale, in order: ONDRA_SCALE, GDK_SCALE, the
// compositor, Xft.dpi / 96 (or the XSETTINGS window scaling factor when that
// is larger), else 1. A value that is not a number is passed over.
DesktopScale ChooseDesktopScale(const DesktopScaleSources& sources);
// The Xft.dpi value of a resource database text, 0 when there is none.
double XftDpiOf(const std::string& resourceManager);
// ONDRA_SCALE and GDK_SCALE from the environment (resource manager and
// XSETTINGS are read by the backend that speaks X).
DesktopScaleSources ScaleSourcesFromEnvironment();

}  // namespace platform
