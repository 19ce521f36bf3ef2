// A headless screen with the classic frames installed, and a plain window class.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/frame.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"

// Each test gets the headless backend with classic frames and the FrameTestWindow class. Every
// window made by Top is destroyed in TearDown.
class FrameFixture : public ::testing::Test {
 public:
  void SetUp() override {
    hl_ = &platform::UseHeadlessBackend();
    platform::InstallClassicFrames();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &FrameFixture::Proc;
    wc.lpszClassName = "FrameTestWindow";
    // The background brush is given as a system colour index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    // The recorders are statics that outlive each fixture instance, so they are cleared for every
    // test.
    sysCommands().clear();
    timerTicks() = 0;
  }
  void TearDown() override {
    // The IsWindow check skips windows a test has already destroyed itself.
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    // Flushes the messages that the destructions queued.
    hl_->RunUntilIdle();
  }

  HWND Top(DWORD style, DWORD exStyle, int x, int y, int w, int h, const char* title = "T") {
    HWND hwnd = CreateWindowExA(exStyle, "FrameTestWindow", title, style | WS_VISIBLE, x, y, w, h, nullptr,
                                nullptr, nullptr, nullptr);
    made_.push_back(hwnd);
    return hwnd;
  }

  // The colour of a window pixel (window coordinates) on its top-level surface.
  COLORREF At(HWND top, int x, int y) {
    const platform::Surface* s = hl_->WindowSurfaceOf(top);
    // Returns CLR_INVALID when the window has no surface or the point lies outside it. Coordinates
    // are relative to the top-level surface.
    if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return CLR_INVALID;
    return platform::ColorFromPixel(s->Row(y)[x]);
  }

  // Function-local statics let the static Proc reach them without an instance.
  static std::vector<WPARAM>& sysCommands() {
    static std::vector<WPARAM> v;
    return v;
  }
  static int& timerTicks() {
    static int n = 0;
    return n;
  }

  // Records system commands instead of acting on them; counts timer ticks.
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    // Masking off the low four bits leaves the command. SC_MOVE goes to DefWindowProcA so that
    // dragging the caption still moves the window. Every other command is only recorded, so
    // SC_CLOSE, for example, does not destroy the window.
    if (m == WM_SYSCOMMAND && (wp & 0xFFF0) != SC_MOVE) {
      sysCommands().push_back(wp & 0xFFF0);
      return 0;
    }
    if (m == WM_TIMER) {
      // The message box tests use this count to measure how much virtual time passed while a box
      // was open.
      ++timerTicks();
      return 0;
    }
    return DefWindowProcA(h, m, wp, lp);
  }

  platform::HeadlessBackend* hl_ = nullptr;
  std::vector<HWND> made_;
};
