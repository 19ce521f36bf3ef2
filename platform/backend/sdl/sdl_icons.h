// Icons and cursors of the drawing layer as SDL surfaces and cursors.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/device_scale.h"
#include "platform/wintypes.h"

namespace platform::sdl {

// 32-bit ARGB pixels of an icon or cursor (alpha from the image when it has
// one, else from its mask).
struct IconPixels {
  int width = 0, height = 0;
  POINT hotspot{};
  std::vector<std::uint32_t> argb;
};

bool ReadIcon(HICON icon, IconPixels* px);
// The image at device size: each device pixel takes the logical pixel the
// mapping's inverse gives it, and the hotspot moves with the mapping.
void ScaleIcon(IconPixels* px, const DeviceScale& scale);
// A surface over px's pixels (px must outlive it); null on failure.
SDL_Surface* SurfaceOf(IconPixels& px);

// The mouse cursor shown: standard cursors as SDL's system cursors, made once;
// the layer's own cursors from their pixels, the last one kept.
class Cursors {
 public:
  Cursors() = default;
  explicit Cursors(DeviceScale scale) : scale_(scale) {}
  Cursors(const Cursors&) = delete;
  Cursors& operator=(const Cursors&) = delete;
  ~Cursors();
  // standardId: the IDC_ number of a standard cursor, 0 for one of the
  // layer's; a null cursor hides it.
  void Show(HCURSOR cursor, int standardId);

 private:
  SDL_Cursor* System(int id);
  std::map<SDL_SystemCursor, SDL_Cursor*> system_;
  SDL_Cursor* custom_ = nullptr;
  DeviceScale scale_;  // the layer's own cursors are shown at device size
  HCURSOR customHandle_ = nullptr;
};

}  // namespace platform::sdl
