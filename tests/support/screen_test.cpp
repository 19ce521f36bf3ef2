/*
 * Carries test input and pixel reads from a window's client coordinates to the headless backend's
 * screen. Each action converts its point with Screen, feeds the backend, then pumps with
 * RunUntilIdle, so the window's handlers have run before the test checks anything. At reads from
 * the surface of `top`, so the fixture must set hl and top before these helpers are used. The free
 * functions start the backend and register the test's window classes.
 */
#include "support/screen_test.h"

#include "platform/backend.h"
#include "platform/frame.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/internal/gdi_internal.h"

namespace testsupport {

platform::HeadlessBackend& StartHeadlessScreen(double scale) {
  platform::HeadlessOptions options;
  options.scale = scale;
  platform::HeadlessBackend& hl = platform::UseHeadlessBackend(options);
  // Frames are installed after the backend is chosen, so they belong to the fresh backend.
  platform::InstallClassicFrames();
  return hl;
}

void RegisterTopClass(const char* name, WNDPROC proc, UINT style) {
  WNDCLASSA wc{};
  // If the name is already registered this returns early, so a later call with another proc or
  // style changes nothing.
  if (GetClassInfoA(nullptr, name, &wc)) return;
  wc = WNDCLASSA{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  // A system colour index plus one, cast to a brush, is the Win32 way to ask for that colour's
  // brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  RegisterClassA(&wc);
}

std::string WindowText(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  // One more byte is allocated for the terminator, and the string is then cut to the count
  // actually copied; empty text gives "".
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  int got = GetWindowTextA(hwnd, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(got));
  return s;
}

POINT ScreenTest::Screen(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

void ScreenTest::Click(HWND hwnd, int x, int y) {
  POINT p = Screen(hwnd, x, y);
  hl->Click(p.x, p.y);
  hl->RunUntilIdle();
}

void ScreenTest::Press(HWND hwnd, int x, int y) {
  POINT p = Screen(hwnd, x, y);
  hl->MoveMouse(p.x, p.y);
  hl->Press(p.x, p.y);
  hl->RunUntilIdle();
}

void ScreenTest::Move(HWND hwnd, int x, int y) {
  POINT p = Screen(hwnd, x, y);
  hl->MoveMouse(p.x, p.y);
  hl->RunUntilIdle();
}

void ScreenTest::Release(HWND hwnd, int x, int y) {
  POINT p = Screen(hwnd, x, y);
  hl->Release(p.x, p.y);
  hl->RunUntilIdle();
}

void ScreenTest::Key(UINT vk) {
  hl->KeyDown(vk);
  hl->KeyUp(vk);
  hl->RunUntilIdle();
}

void ScreenTest::Chord(UINT modifier, UINT vk) {
  hl->KeyDown(modifier);
  hl->RunUntilIdle();
  hl->KeyDown(vk);
  hl->RunUntilIdle();
  hl->KeyUp(vk);
  hl->RunUntilIdle();
  hl->KeyUp(modifier);
  hl->RunUntilIdle();
}

void ScreenTest::Type(const char* utf8) {
  hl->TypeText(utf8);
  hl->RunUntilIdle();
}

std::string ScreenTest::Gbk(const char* utf8) { return platform::GbkFromUtf8(utf8); }

COLORREF ScreenTest::At(HWND hwnd, int x, int y) {
  POINT p = Screen(hwnd, x, y);
  RECT tr;
  GetWindowRect(top, &tr);
  const platform::Surface* s = hl->WindowSurfaceOf(top);
  // The device pixel at the top-left of the logical one.
  const platform::DeviceScale scale(platform::WindowScale(top));
  // Offsets are taken from the window rectangle of `top`, frame included, and scaled; the point
  // must lie inside `top` for the read to mean anything.
  int sx = scale.ToDevice(p.x - tr.left), sy = scale.ToDevice(p.y - tr.top);
  // With no surface, or a point off the surface, the result is CLR_INVALID.
  if (!s || sx < 0 || sy < 0 || sx >= s->width || sy >= s->height) return CLR_INVALID;
  return platform::ColorFromPixel(s->Row(sy)[sx]);
}

}  // namespace testsupport
