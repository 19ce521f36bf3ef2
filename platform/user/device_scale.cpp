// The device scale's rounding rule, its inverse, and the choice of a scale
// from what the desktop publishes.
#include "platform/device_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {

DeviceScale::DeviceScale(double scale) {
  if (!(scale >= kMin)) scale = kMin;  // NaN too
  if (scale > kMax) scale = kMax;
  eighths_ = static_cast<int>(std::lround(scale * 8));
}

DeviceScale DeviceScale::FromEighths(int eighths) { return DeviceScale(eighths / 8.0); }

int DeviceScale::ToLogical(int device) const {
  // A first guess from the plain quotient, then the exact inverse of ToDevice:
  // ToDevice is strictly increasing (a scale of at least 1), so one step
  // either way settles it.
  long long q = static_cast<long long>(device) * 8;
  int l = static_cast<int>(q >= 0 ? q / eighths_ : -((-q + eighths_ - 1) / eighths_));
  while (ToDevice(l) > device) --l;
  while (ToDevice(l + 1) <= device) ++l;
  return l;
}

RECT DeviceScale::ToLogicalOutward(const RECT& r) const {
  RECT out{ToLogical(r.left), ToLogical(r.top), ToLogical(r.right), ToLogical(r.bottom)};
  // The right and bottom edges are exclusive: a device edge inside a logical
  // pixel takes that whole pixel.
  if (ToDevice(out.right) < r.right) ++out.right;
  if (ToDevice(out.bottom) < r.bottom) ++out.bottom;
  return out;
}

int DeviceScale::Length(int logical) const {
  if (logical <= 0) return logical;
  return std::max(1, static_cast<int>((static_cast<long long>(logical) * eighths_ + 4) / 8));
}

namespace {

// A decimal number that is the whole text (blanks around it allowed).
bool ParseNumber(const std::string& text, double* out) {
  if (text.empty()) return false;
  const char* s = text.c_str();
  char* end = nullptr;
  double v = std::strtod(s, &end);
  if (end == s) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end || !std::isfinite(v) || v <= 0) return false;
  *out = v;
  return true;
}

std::string Trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

double XftDpiOf(const std::string& db) {
  // One resource a line: "name:\tvalue". The last Xft.dpi wins, as in Xlib.
  double dpi = 0;
  std::size_t at = 0;
  while (at < db.size()) {
    std::size_t end = db.find('\n', at);
    if (end == std::string::npos) end = db.size();
    std::string line = db.substr(at, end - at);
    at = end + 1;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    double v;
    if (ParseNumber(Trimmed(line.substr(colon + 1)), &v)) dpi = v;
  }
  return dpi;
}

DesktopScale ChooseDesktopScale(const DesktopScaleSources& src) {
  double v;
  if (ParseNumber(src.ondraScale, &v)) return {DeviceScale(v), "ONDRA_SCALE=" + src.ondraScale};
  if (ParseNumber(src.gdkScale, &v)) return {DeviceScale(v), "GDK_SCALE=" + src.gdkScale};
  if (src.compositorScale > 0) return {DeviceScale(src.compositorScale), "the compositor's preferred scale"};
  const double dpi = XftDpiOf(src.resourceManager);
  if (src.xsettingsWindowScale > 0 && src.xsettingsWindowScale > dpi / 96)
    return {DeviceScale(src.xsettingsWindowScale),
            "XSETTINGS Gdk/WindowScalingFactor " + std::to_string(src.xsettingsWindowScale)};
  if (dpi > 0) {
    char text[32];
    std::snprintf(text, sizeof text, "Xft.dpi %g", dpi);
    return {DeviceScale(dpi / 96), text};
  }
  return {DeviceScale(), "default"};
}

DesktopScaleSources ScaleSourcesFromEnvironment() {
  DesktopScaleSources s;
  if (const char* v = std::getenv("ONDRA_SCALE")) s.ondraScale = v;
  if (const char* v = std::getenv("GDK_SCALE")) s.gdkScale = v;
  return s;
}

}  // namespace platform
