// Loads one picture file into a picture box on a headless form and paints it
// once, for the peak memory and time of the units' paint path under
// /usr/bin/time -v (see measure_paint.sh):
//   paint_picture FILE [MODE [WIDTH HEIGHT]] [--animated]
// MODE is the box's picture mode: 0 the picture's own size, 1 stretched over
// the box, 2 fitted and centred. The box fills the form's client area
// (800 x 600 unless given). With --animated a GIF goes to the animation
// player, and the box is painted once its first frame is composed (the
// player's thread works in real time; this waits up to 10 s for it). Prints
// the colour of the box's centre pixel, so that runs can be compared.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ondra/contract/notify_codes.h"
#include "ondra/contract/unit_interface.h"
#include "pictures/picture.h"
#include "platform/controls.h"
#include "platform/frame.h"
#include "platform/framework.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/user.h"
#include "units/core/pic_box.h"
#include "units/core/unit_base.h"

namespace {

// The runtime's heap for KindData blocks; nothing else is answered.
std::intptr_t Notify(std::int32_t code, std::intptr_t p1, std::intptr_t) {
  if (code == ondra::notify_system::kAllocate)
    return reinterpret_cast<std::intptr_t>(std::malloc(static_cast<std::size_t>(p1)));
  if (code == ondra::notify_system::kFree) {
    std::free(reinterpret_cast<void*>(p1));
    return 1;
  }
  return 0;
}

void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// KindData version 2: back colour, mode, animation, then the picture and two
// empty blocks.
std::vector<std::uint8_t> PicBoxData(std::int32_t mode, bool animated, const std::vector<std::uint8_t>& picture) {
  std::vector<std::uint8_t> d;
  PutU32(d, 2);
  PutU32(d, 0);
  PutU32(d, 0x808080);
  PutU32(d, static_cast<std::uint32_t>(mode));
  PutU32(d, animated ? 1 : 0);
  PutU32(d, static_cast<std::uint32_t>(picture.size()));
  d.insert(d.end(), picture.begin(), picture.end());
  PutU32(d, 0);
  PutU32(d, 0);
  return d;
}

class Form : public platform::Wnd {};

}  // namespace

int main(int argc, char** argv) {
  const bool animated = argc > 2 && std::strcmp(argv[argc - 1], "--animated") == 0;
  if (animated) --argc;
  if (argc != 2 && argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: paint_picture FILE [MODE [WIDTH HEIGHT]] [--animated]\n");
    return 2;
  }
  std::vector<std::uint8_t> bytes;
  if (!pictures::ReadWholeFile(argv[1], bytes)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const int mode = argc >= 3 ? std::atoi(argv[2]) : 0;
  const int width = argc == 5 ? std::atoi(argv[3]) : 800, height = argc == 5 ? std::atoi(argv[4]) : 600;

  platform::HeadlessBackend& hl = platform::UseHeadlessBackend();
  platform::InstallClassicFrames();
  platform::RegisterStandardControls();
  platform::RegisterFrameworkClass("PaintPictureForm", 0);
  ondra::units::SetNotifySystem(&Notify);
  Form form;
  if (!form.CreateEx(0, "PaintPictureForm", "form", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr))
    return 1;
  hl.RunUntilIdle();

  const std::vector<std::uint8_t> data = PicBoxData(mode, animated, bytes);
  auto create = reinterpret_cast<ondra::CreateUnitFn>(ondra::units::PicBoxUnitInterface(ondra::unit_request::kCreateUnit));
  void* unit = create(data.data(), static_cast<std::int32_t>(data.size()), 0, form.Handle(), 100, nullptr, 0, 0,
                      width, height, 1, 1, 0, 0);
  if (!unit) {
    std::fprintf(stderr, "the picture box refused the picture\n");
    return 1;
  }
  HWND box = static_cast<platform::Wnd*>(unit)->Handle();
  ShowWindow(box, SW_SHOWNA);
  hl.RunUntilIdle();  // the one paint
  if (animated) {
    // The first frame arrives from the player's thread; the box paints it.
    HDC dc = GetDC(box);
    const COLORREF before = GetPixel(dc, width / 2, height / 2);
    for (int i = 0; i < 1000 && GetPixel(dc, width / 2, height / 2) == before; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      hl.RunUntilIdle();
    }
    ReleaseDC(box, dc);
  }

  HDC dc = GetDC(box);
  const COLORREF centre = GetPixel(dc, width / 2, height / 2);
  ReleaseDC(box, dc);
  std::printf("centre %06lX\n", static_cast<unsigned long>(centre));
  DestroyWindow(box);
  hl.RunUntilIdle();
  ondra::units::SetNotifySystem(nullptr);
  return 0;
}
