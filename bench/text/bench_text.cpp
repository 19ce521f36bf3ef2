// Text drawing speed: a 10-character Chinese label at 12 pixels with the glyph
// cache warm and cold, and a single cached glyph.
#include <benchmark/benchmark.h>

#include <cstring>
#include <mutex>
#include <string>

#include "font_cache.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/internal/gdi_internal.h"
#include "text_render.h"

namespace {

namespace gi = platform::gdi_internal;
namespace ti = platform::text_internal;

// 进行下一步请输入选择 (ten ideographs)
const char kLabel[] = "\xBD\xF8\xD0\xD0\xCF\xC2\xD2\xBB\xB2\xBD\xC7\xEB\xCA\xE4\xC8\xEB\xD1\xA1\xD4\xF1";

// A 200 by 40 white surface with a device context drawing into it, set up with the default GUI
// font and a transparent background; the destructor deletes the context.
struct Canvas {
  Canvas() {
    surface.Resize(200, 40, 0xFFFFFF);
    dc = gi::CreateSurfaceDC(&surface, POINT{0, 0}, {RECT{0, 0, 200, 40}});
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
  }
  ~Canvas() { gi::DeleteSurfaceDC(dc); }
  platform::Surface surface;
  HDC dc = nullptr;
};

void BM_DrawTextLabelWarm(benchmark::State& state) {
  Canvas canvas;
  RECT r{0, 0, 200, 40};
  // This untimed first draw fills the glyph cache, so the timed draws below find every glyph
  // already cached.
  DrawTextA(canvas.dc, kLabel, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOCLIP);
  for (auto _ : state) {
    // Each draw gets a fresh copy of r, so every iteration starts from the same rectangle.
    RECT rr = r;
    benchmark::DoNotOptimize(DrawTextA(canvas.dc, kLabel, -1, &rr, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOCLIP));
  }
}
BENCHMARK(BM_DrawTextLabelWarm);

void BM_DrawTextLabelCold(benchmark::State& state) {
  Canvas canvas;
  RECT r{0, 0, 200, 40};
  for (auto _ : state) {
    // Emptying the cache under TextLock stays outside the timing, so each timed draw pays for
    // building the label's glyphs again.
    state.PauseTiming();
    {
      std::lock_guard<std::mutex> guard(ti::TextLock());
      ti::DropAllGlyphs();
    }
    state.ResumeTiming();
    RECT rr = r;
    benchmark::DoNotOptimize(DrawTextA(canvas.dc, kLabel, -1, &rr, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOCLIP));
  }
}
BENCHMARK(BM_DrawTextLabelCold);

void BM_CachedGlyphBlit(benchmark::State& state) {
  platform::Surface surface;
  surface.Resize(40, 20, 0xFFFFFF);
  ti::Target target{&surface, {RECT{0, 0, 40, 20}}, false, platform::DeviceScale()};
  // The lock is held across the whole loop because InstanceFor, GetGlyph and BlitGlyph all run
  // under it.
  std::lock_guard<std::mutex> guard(ti::TextLock());
  LOGFONTA lf{};
  // In GDI, a negative lfHeight asks for a character height of 12 pixels.
  lf.lfHeight = -12;
  auto font = ti::InstanceFor(lf);
  for (auto _ : state) {
    // Only the first call builds the glyph; later calls time just the lookup and the blit.
    const ti::Glyph& g = font->GetGlyph(U'步');
    ti::BlitGlyph(target, g, 2, 14, 0);
    benchmark::DoNotOptimize(surface.pixels.data());
  }
}
BENCHMARK(BM_CachedGlyphBlit);

}  // namespace

BENCHMARK_MAIN();
