/*
 * Reads the desktop's scale hints from X11 over a short-lived connection of its own, separate from
 * SDL's. ReadXScaleSources opens the display named by DISPLAY, copies the root window's
 * RESOURCE_MANAGER text, finds the XSETTINGS manager that owns this screen's selection and passes
 * its settings property to XSettingsWindowScale. That function walks the binary settings list for
 * Gdk/WindowScalingFactor. Xlib is reached through dlopen and dlsym, and nothing is read unless
 * all eight entry points were found.
 */
#include "x11_scale.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform::sdl {
namespace {

// Xlib's entry points, looked up at run time as everywhere in this backend.
struct XScaleLib {
  using OpenDisplay = Display* (*)(const char*);
  using CloseDisplay = int (*)(Display*);
  using RootOf = Window (*)(Display*);
  using DefaultScreen = int (*)(Display*);
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetSelectionOwner = Window (*)(Display*, Atom);
  using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                              unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  OpenDisplay open = nullptr;
  CloseDisplay close = nullptr;
  RootOf root = nullptr;
  DefaultScreen screen = nullptr;
  InternAtom intern = nullptr;
  GetSelectionOwner owner = nullptr;
  GetProperty property = nullptr;
  Free free = nullptr;
  bool Ok() const { return open && close && root && screen && intern && owner && property && free; }
  XScaleLib() {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11) return;
    open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
    close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
    root = reinterpret_cast<RootOf>(dlsym(x11, "XDefaultRootWindow"));
    screen = reinterpret_cast<DefaultScreen>(dlsym(x11, "XDefaultScreen"));
    intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
    owner = reinterpret_cast<GetSelectionOwner>(dlsym(x11, "XGetSelectionOwner"));
    property = reinterpret_cast<GetProperty>(dlsym(x11, "XGetWindowProperty"));
    free = reinterpret_cast<Free>(dlsym(x11, "XFree"));
  }
};

// The whole of a property as bytes; empty when it is not there.
std::string ReadProperty(const XScaleLib& x, Display* d, Window w, Atom name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // At most 1 MB (the length is in 32-bit units).
  if (x.property(d, w, name, 0, 1 << 18, False, type, &actual, &format, &count, &after, &data) != Success || !data)
    return {};
  std::string out;
  if (format == 8) out.assign(reinterpret_cast<const char*>(data), count);
  else if (format == 32) out.assign(reinterpret_cast<const char*>(data), count * sizeof(long));
  x.free(data);
  return out;
}

}  // namespace

int XSettingsWindowScale(const std::string& s) {
  // Byte order, 3 unused, serial, count; then each setting: type, unused,
  // name length (16 bits), name padded to 4, last-change serial, value
  // (integer: 4 bytes; string: length and bytes padded to 4; colour: 8 bytes).
  auto pad4 = [](std::size_t n) { return (n + 3) & ~static_cast<std::size_t>(3); };
  // Twelve bytes cover the header: order byte, padding, serial at 4 and setting count at 8.
  if (s.size() < 12) return 0;
  // A first byte of 1 means most significant byte first; any other value is read least significant
  // first.
  const bool msb = s[0] == 1;
  auto u16 = [&](std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return msb ? (b(0) << 8 | b(1)) : (b(1) << 8 | b(0));
  };
  auto u32 = [&](std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return msb ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)) : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
  };
  std::uint32_t n = u32(8);
  std::size_t at = 12;
  // The header's count is followed only while at least 4 bytes remain for the next setting's
  // header.
  for (std::uint32_t i = 0; i < n && at + 4 <= s.size(); ++i) {
    const int type = static_cast<unsigned char>(s[at]);
    const std::size_t nameLen = u16(at + 2);
    const std::size_t nameAt = at + 4;
    // Example: Gdk/WindowScalingFactor has 23 name bytes, padded to 24, so its value starts 4 + 24
    // + 4 = 32 bytes after the setting's start.
    at = nameAt + pad4(nameLen) + 4;  // past the name and the last-change serial
    if (at > s.size()) return 0;
    const std::string name = s.substr(nameAt, nameLen);
    if (type == 0) {
      if (at + 4 > s.size()) return 0;
      const auto v = static_cast<std::int32_t>(u32(at));
      // The first setting with this name decides: an integer from 1 to 8 is returned, anything
      // else gives 0.
      if (name == "Gdk/WindowScalingFactor") return v >= 1 && v <= 8 ? v : 0;
      at += 4;
    } else if (type == 1) {
      if (at + 4 > s.size()) return 0;
      // A string skips its 4-byte length and its bytes padded to 4; a colour below is four 16-bit
      // components, 8 bytes.
      at += 4 + pad4(u32(at));
    } else if (type == 2) {
      at += 8;
    } else {
      // An unknown type leaves the rest unreadable, so the search ends with 0.
      return 0;
    }
  }
  return 0;
}

void ReadXScaleSources(DesktopScaleSources* out) {
  // Loaded once per process; the library handle stays open.
  static const XScaleLib x;
  if (!x.Ok()) return;
  Display* d = x.open(nullptr);
  if (!d) return;
  const Window root = x.root(d);
  // Assigned even when the property is missing, which leaves an empty string.
  out->resourceManager = ReadProperty(x, d, root, x.intern(d, "RESOURCE_MANAGER", False), XA_STRING);
  char selection[32];
  // XSETTINGS has one selection per screen, such as _XSETTINGS_S0 for screen 0.
  std::snprintf(selection, sizeof selection, "_XSETTINGS_S%d", x.screen(d));
  if (Window manager = x.owner(d, x.intern(d, selection, False))) {
    Atom settings = x.intern(d, "_XSETTINGS_SETTINGS", False);
    // The settings property's type is the _XSETTINGS_SETTINGS atom itself; with no selection owner
    // xsettingsWindowScale keeps its earlier value.
    out->xsettingsWindowScale = XSettingsWindowScale(ReadProperty(x, d, manager, settings, settings));
  }
  x.close(d);
}

}  // namespace platform::sdl
