// The drawing layer's two hot paths: a solid fill and a SRCCOPY blit of a
// 700 x 450 surface (the size of the wizard's window).
#include <benchmark/benchmark.h>

#include "platform/gdi.h"
#include "platform/internal/gdi_internal.h"

namespace {

// The 700 x 450 size is shared by the fill and the blit; the halftone case shrinks it to half on
// each axis.
constexpr int kWidth = 700, kHeight = 450;

void BM_SolidFill(benchmark::State& state) {
  platform::Surface s;
  s.Resize(kWidth, kHeight);
  // The DC draws straight into s.pixels, clipped to one rectangle covering the whole surface; it
  // is released with DeleteSurfaceDC, not DeleteDC.
  HDC dc = platform::gdi_internal::CreateSurfaceDC(&s, POINT{0, 0}, {RECT{0, 0, kWidth, kHeight}});
  HBRUSH brush = CreateSolidBrush(RGB(0xD4, 0xD0, 0xC8));
  RECT r{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    FillRect(dc, &r, brush);
    // Keeps the pixel buffer observable, so the repeated fill is not treated as dead work.
    benchmark::DoNotOptimize(s.pixels.data());
  }
  DeleteObject(brush);
  platform::gdi_internal::DeleteSurfaceDC(dc);
}
BENCHMARK(BM_SolidFill)->Unit(benchmark::kMicrosecond);

void BM_SrcCopyBlit(benchmark::State& state) {
  platform::Surface s;
  s.Resize(kWidth, kHeight);
  HDC dc = platform::gdi_internal::CreateSurfaceDC(&s, POINT{0, 0}, {RECT{0, 0, kWidth, kHeight}});
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bm = CreateCompatibleBitmap(dc, kWidth, kHeight);
  // The previous object is kept so it can be selected back before the bitmap is deleted, because a
  // bitmap still selected into a DC should not be deleted.
  HGDIOBJ old = SelectObject(mem, bm);
  for (auto _ : state) {
    BitBlt(dc, 0, 0, kWidth, kHeight, mem, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  platform::gdi_internal::DeleteSurfaceDC(dc);
}
BENCHMARK(BM_SrcCopyBlit)->Unit(benchmark::kMicrosecond);

void BM_HalftoneShrink(benchmark::State& state) {
  platform::Surface s;
  s.Resize(kWidth / 2, kHeight / 2);
  HDC dc = platform::gdi_internal::CreateSurfaceDC(&s, POINT{0, 0}, {RECT{0, 0, kWidth / 2, kHeight / 2}});
  // The mode is set on the destination before StretchBlt, so the 700 x 450 to 350 x 225 shrink
  // (2:1 on each axis) is timed with halftone averaging rather than the default mode.
  SetStretchBltMode(dc, HALFTONE);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bm = CreateCompatibleBitmap(dc, kWidth, kHeight);
  HGDIOBJ old = SelectObject(mem, bm);
  for (auto _ : state) {
    StretchBlt(dc, 0, 0, kWidth / 2, kHeight / 2, mem, 0, 0, kWidth, kHeight, SRCCOPY);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  platform::gdi_internal::DeleteSurfaceDC(dc);
}
BENCHMARK(BM_HalftoneShrink)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
