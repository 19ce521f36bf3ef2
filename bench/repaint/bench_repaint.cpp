// A full repaint of a 700 x 450 window: the classic frame, 60 labels of 4 to
// 20 Chinese characters drawn with DrawTextA in the default GUI font, and 20
// push buttons with Chinese captions, on the headless backend. One iteration
// is RedrawWindow(invalidate, erase, frame, all children) and the pump that
// paints everything; "warm" keeps the glyph cache, "cold" empties it first.
// Each runs at the device scales 1, 1.5 and 2 (the argument: eighths); the
// glyph cache's size after the warm repaints at each scale is reported too.
//
//   bench_repaint [--png=PATH] [--scale=S] [benchmark flags]
//
// --png writes the window after one repaint (at --scale, default 1), to
// check what is measured.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "font_cache.h"
#include "platform/controls.h"
#include "platform/device_scale.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/headless.h"
#include "platform/user.h"

namespace {

constexpr int kWidth = 700, kHeight = 450;
constexpr int kLabels = 60, kButtons = 20;

platform::HeadlessBackend* gScreen = nullptr;
HWND gTop = nullptr;

// A static-like label: white background, left-aligned single line of text.
LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the whole client area
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      char text[128];
      int n = GetWindowTextA(hwnd, text, sizeof text);
      HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(0, 0, 0));
      DrawTextA(dc, text, n, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
      SelectObject(dc, old);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

// n Chinese characters taken in turn from a pool of common ones.
std::string ChineseText(int n, int start) {
  static const std::u32string pool =
      U"请输入三个选择并为每个选择打分写下你的看法试着做出决定哪一步让你犹豫了最后的答案是什么"
      U"窗口按钮标签文字图片计时器确定取消下一步上一步帮助退出重新开始分数结果";
  std::u32string s;
  for (int i = 0; i < n; ++i) s += pool[static_cast<std::size_t>(start + i) % pool.size()];
  return platform::EncodeGbk(s);
}

int gEighths = 0;

void BuildWindow(int eighths) {
  if (gEighths == eighths) return;
  if (gTop) DestroyWindow(gTop);
  gEighths = eighths;
  platform::HeadlessOptions options;
  options.scale = eighths / 8.0;
  gScreen = &platform::UseHeadlessBackend(options);
  platform::RegisterStandardControls();

  WNDCLASSA top{};
  top.lpfnWndProc = &DefWindowProcA;
  top.lpszClassName = "BenchRepaintTop";
  top.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  RegisterClassA(&top);
  WNDCLASSA label{};
  label.lpfnWndProc = &LabelProc;
  label.lpszClassName = "BenchRepaintLabel";
  RegisterClassA(&label);

  gTop = CreateWindowExA(0, "BenchRepaintTop", ChineseText(6, 40).c_str(),
                         WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 40, 40, kWidth,
                         kHeight, nullptr, nullptr, nullptr, nullptr);

  // Labels flow left to right in rows 17 pixels apart; lengths cycle through
  // 4 to 20 characters (about 12 on average).
  int x = 8, y = 6;
  for (int i = 0; i < kLabels; ++i) {
    int chars = 4 + (i * 7) % 17;
    int w = chars * 12 + 4;
    if (x + w > kWidth - 16) {
      x = 8;
      y += 17;
    }
    CreateWindowExA(0, "BenchRepaintLabel", ChineseText(chars, i * 3).c_str(), WS_CHILD | WS_VISIBLE, x, y, w, 16,
                    gTop, nullptr, nullptr, nullptr);
    x += w + 6;
  }
  // Buttons: two rows of ten below the labels.
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (int i = 0; i < kButtons; ++i) {
    int bx = 8 + (i % 10) * 68, by = y + 24 + (i / 10) * 27;
    HWND b = CreateWindowExA(0, WC_BUTTONA, ChineseText(2 + i % 3, 60 + i).c_str(),
                             WS_CHILD | WS_VISIBLE | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), bx, by, 64, 24,
                             gTop, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), nullptr, nullptr);
    SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  gScreen->RunUntilIdle();
}

void Repaint() {
  RedrawWindow(gTop, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  gScreen->RunUntilIdle();
}

void BM_FullRepaintWarm(benchmark::State& state) {
  BuildWindow(static_cast<int>(state.range(0)));
  Repaint();
  for (auto _ : state) Repaint();
  std::lock_guard<std::mutex> guard(platform::text_internal::TextLock());
  state.counters["glyph_cache_KB"] = static_cast<double>(platform::text_internal::GlyphCacheBytes()) / 1024;
}
BENCHMARK(BM_FullRepaintWarm)
    ->Arg(8)->Arg(12)->Arg(16)
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FullRepaintCold(benchmark::State& state) {
  BuildWindow(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    {
      std::lock_guard<std::mutex> guard(platform::text_internal::TextLock());
      platform::text_internal::DropAllGlyphs();
    }
    state.ResumeTiming();
    Repaint();
  }
}
BENCHMARK(BM_FullRepaintCold)
    ->Arg(8)->Arg(12)->Arg(16)
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  std::string png;
  double scale = 1;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--png=", 6) == 0)
      png = argv[i] + 6;
    else if (std::strncmp(argv[i], "--scale=", 8) == 0)
      scale = std::atof(argv[i] + 8);
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  BuildWindow(platform::DeviceScale(scale).Eighths());
  if (!png.empty()) {
    Repaint();
    if (!gScreen->WritePng(gTop, png.c_str())) return 1;
  }
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
