// A small demonstration of the platform layer on the headless backend: a
// window with nested children, a scripted click routed to a child, a timer
// firing in virtual time, and the window written as a PNG.
#include <cstdio>

#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

LRESULT DemoProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  char name[32] = {};
  DefWindowProcA(hwnd, WM_GETTEXT, sizeof name, reinterpret_cast<LPARAM>(name));
  switch (msg) {
    case WM_LBUTTONDOWN:
      std::printf("%s: left button down at client (%d, %d)\n", name, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_LBUTTONUP:
      std::printf("%s: left button up\n", name);
      return 0;
    case WM_TIMER:
      std::printf("%s: timer %u at %u ms\n", name, static_cast<unsigned>(wp), static_cast<unsigned>(GetTickCount()));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      auto colour = static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
      HBRUSH b = CreateSolidBrush(colour);
      FillRect(dc, &r, b);
      DeleteObject(b);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      if (!GetParent(hwnd)) PostQuitMessage(0);
      return 0;
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

HWND Make(const char* name, DWORD style, int x, int y, int w, int h, HWND parent, COLORREF colour) {
  HWND hwnd = CreateWindowExA(0, "OndraDemo", name, style, x, y, w, h, parent, nullptr, nullptr, nullptr);
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
  return hwnd;
}

}  // namespace

int main(int argc, char** argv) {
  platform::HeadlessBackend& driver = platform::UseHeadlessBackend();
  WNDCLASSA wc;
  wc.lpfnWndProc = DemoProc;
  wc.lpszClassName = "OndraDemo";
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  RegisterClassA(&wc);

  HWND top = Make("main", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 100, 100, 320, 240, nullptr, RGB(212, 208, 200));
  HWND panel = Make("panel", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 200, 120, top, RGB(255, 255, 255));
  Make("button", WS_CHILD | WS_VISIBLE, 30, 40, 80, 24, panel, RGB(10, 36, 106));
  ShowWindow(top, SW_SHOW);
  driver.RunUntilIdle();

  // Click the middle of the nested child.
  HWND button = GetWindow(panel, GW_CHILD);
  POINT p{40, 12};
  ClientToScreen(button, &p);
  std::printf("click at screen (%d, %d)\n", static_cast<int>(p.x), static_cast<int>(p.y));
  driver.Click(p.x, p.y);
  driver.RunUntilIdle();

  SetTimer(top, 1, 250, nullptr);
  driver.AdvanceTime(600);
  KillTimer(top, 1);

  const char* png = argc > 1 ? argv[1] : "ondra-demo.png";
  std::printf(driver.WritePng(top, png) ? "wrote %s\n" : "could not write %s\n", png);
  DestroyWindow(top);
  driver.RunUntilIdle();
  return driver.QuitSeen() ? 0 : 1;
}
