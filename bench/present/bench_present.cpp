// The cost of presenting a 700 x 450 window through SDL: the copy of the
// window's surface into SDL's window surface and the update of the screen.
// Without DISPLAY an Xvfb server is started for the run; with no display at
// all the benchmark is skipped.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/internal/gdi_internal.h"
#include "platform/sdl.h"
#include "platform/user.h"

namespace {

pid_t gXvfb = -1;

void EnsureDisplay() {
  if (std::getenv("DISPLAY") || access("/usr/bin/Xvfb", X_OK) != 0) return;
  int n = 70;
  while (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) ++n;
  std::string display = ":" + std::to_string(n);
  gXvfb = fork();
  if (gXvfb == 0) {
    execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 100 && access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  setenv("DISPLAY", display.c_str(), 1);
}

HWND gWindow = nullptr;

void BM_PresentFullFrame(benchmark::State& state) {
  if (!gWindow) {
    state.SkipWithError("no display");
    return;
  }
  const platform::Surface* s = platform::WindowSurface(gWindow);
  RECT all{0, 0, s->width, s->height};
  for (auto _ : state) platform::CurrentBackend().Present(gWindow, *s, all);
}
BENCHMARK(BM_PresentFullFrame)->Unit(benchmark::kMicrosecond);

void BM_PresentButtonSizedRect(benchmark::State& state) {
  if (!gWindow) {
    state.SkipWithError("no display");
    return;
  }
  const platform::Surface* s = platform::WindowSurface(gWindow);
  RECT button{100, 100, 175, 123};
  for (auto _ : state) platform::CurrentBackend().Present(gWindow, *s, button);
}
BENCHMARK(BM_PresentButtonSizedRect)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  EnsureDisplay();
  std::string error;
  if (platform::UseSdlBackend(&error)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "BenchWindow";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    RegisterClassA(&wc);
    gWindow = CreateWindowExA(0, "BenchWindow", "bench", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 50, 50,
                              700, 450, nullptr, nullptr, nullptr, nullptr);
    UpdateWindow(gWindow);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gXvfb > 0) {
    kill(gXvfb, SIGKILL);
    _exit(0);  // the display is gone: skip the exit handlers that would talk to it
  }
  return 0;
}
