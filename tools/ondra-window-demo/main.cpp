// A real window on the display backend (SDL on X11, or Wayland): a classic
// frame, 12-pixel Chinese text, a button that opens a message box, and a
// typing field that echoes what arrives. It prints what happens, one line per
// event, for the tests that drive it from outside:
//   ready             the window is shown
//   click             the button was clicked
//   char XX           a WM_CHAR byte (hex) reached the typing field
//   box TITLE | TEXT  a message box opened (GBK bytes as they are)
//   answered N        the button's message box was answered with N
//   focus             the typing field has the focus
//   wheel N           a wheel turn of N (120 a notch, up is positive)
//   minimized         the main window was minimised
//   restored          ... and shown again
//   active NAME       "main" or "other" became the active window
// F2 in the typing field opens a second top-level window ("other"); F3 there
// makes the main window active again, as a program brings its own window
// forward.
//
//   ondra-window-demo [--screenshot DIR] [--shape]
//     --screenshot DIR  write window.png and message_box.png there and exit
//     --shape           the left half of the button is cut out of the
//                       window's shape (what lies behind shows and is hit)
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/frame.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/msgbox.h"
#include "platform/sdl.h"
#include "platform/user.h"
#include "platform/wayland.h"

namespace {

// GBK texts.
const char kTitle[] = "Veldrin \xD1\xDD\xCA\xBE";  // Veldrin 演示
const char kLabel[] =
    "\xC4\xE3\xBA\xC3\xA3\xAC\xD5\xE2\xCA\xC7\xCA\xAE\xB6\xFE\xCF\xF1\xCB\xD8\xB5\xC4\xCB\xCE\xCC\xE5"
    "\xD6\xD0\xCE\xC4\xA1\xA3";                        // 你好，这是十二像素的宋体中文。
const char kButton[] = "\xB5\xAF\xB3\xF6\xCF\xFB\xCF\xA2\xBF\xF2";  // 弹出消息框
const char kBoxText[] = "\xD5\xE2\xCA\xC7\xD2\xBB\xB8\xF6\xCF\xFB\xCF\xA2\xBF\xF2\xA1\xA3\r\n"
                        "\xB5\xDA\xB6\xFE\xD0\xD0\xCE\xC4\xD7\xD6\xA1\xA3";  // 这是一个消息框。\r\n第二行文字。
const char kBoxTitle[] = "\xCC\xE1\xCA\xBE";  // 提示

std::string gShotDir;
HWND gMain = nullptr;
HWND gOther = nullptr;
HWND gField = nullptr;
std::string gTyped;
bool gWasMinimized = false;
bool gFieldHadFocus = false;

void Say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Shot(HWND top, const char* name) {
  if (const platform::Surface* s = platform::WindowSurface(top))
    platform::WriteSurfacePng(*s, (gShotDir + "/" + name).c_str());
}

void DrawText(HDC dc, const char* text, RECT r, UINT format) {
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextA(dc, text, -1, &r, format);
  SelectObject(dc, old);
}

LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  static bool down = false;
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
      if (down) OffsetRect(&r, 1, 1);
      DrawText(dc, kButton, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      down = true;
      SetCapture(h);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      if (!down) return 0;
      down = false;
      ReleaseCapture();
      InvalidateRect(h, nullptr, FALSE);
      RECT r;
      GetClientRect(h, &r);
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (PtInRect(&r, p)) {
        Say("click");
        Say("answered " + std::to_string(MessageBoxA(gMain, kBoxText, kBoxTitle, MB_OKCANCEL | MB_ICONINFORMATION)));
      }
      return 0;
    }
    default: return DefWindowProcA(h, m, wp, lp);
  }
}

// A one-line field: takes the focus on a click, shows a caret (which turns
// text input on) and echoes the characters it receives.
LRESULT CALLBACK FieldProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_LBUTTONDOWN: SetFocus(h); return 0;
    case WM_SETFOCUS:
      gFieldHadFocus = true;
      CreateCaret(h, nullptr, 1, 14);
      SetCaretPos(3 + static_cast<int>(gTyped.size()) * 6, 3);
      ShowCaret(h);
      Say("focus");
      return 0;
    case WM_KILLFOCUS: DestroyCaret(); return 0;
    case WM_KEYDOWN:
      if (wp == VK_F2 && !gOther) {
        gOther = CreateWindowExA(0, "OtherWindow", "Other", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 40, 40, 240, 120,
                                 nullptr, nullptr, nullptr, nullptr);
        ShowWindow(gOther, SW_SHOWNORMAL);
        return 0;
      }
      return DefWindowProcA(h, m, wp, lp);
    case WM_CHAR: {
      char hex[16];
      std::snprintf(hex, sizeof hex, "char %02X", static_cast<unsigned>(wp & 0xFF));
      Say(hex);
      if (wp >= 0x20) gTyped.push_back(static_cast<char>(wp));
      SetCaretPos(3 + static_cast<int>(gTyped.size()) * 6, 3);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
      r.left += 3;
      DrawText(dc, gTyped.c_str(), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      EndPaint(h, &ps);
      return 0;
    }
    default: return DefWindowProcA(h, m, wp, lp);
  }
}

LRESULT CALLBACK MainProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      DrawText(dc, kLabel, RECT{16, 16, 400, 40}, DT_SINGLELINE | DT_NOPREFIX);
      DrawText(dc, "Crisp 12-pixel text: The quick brown fox.", RECT{16, 40, 400, 60}, DT_SINGLELINE);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_MOUSEWHEEL: Say("wheel " + std::to_string(GET_WHEEL_DELTA_WPARAM(wp))); return 0;
    case WM_SIZE:
      if (wp == SIZE_MINIMIZED) Say("minimized");
      if (wp == SIZE_RESTORED && gWasMinimized) Say("restored");
      gWasMinimized = wp == SIZE_MINIMIZED;
      return 0;
    case WM_ACTIVATE:
      // The main window gives the focus back to its field when it comes
      // back, as a dialog does.
      if (LOWORD(wp) == WA_INACTIVE) return 0;
      Say(h == gMain ? "active main" : "active other");
      if (h == gMain && gFieldHadFocus && GetFocus() != gField) {
        SetFocus(gField);
        return 0;
      }
      return DefWindowProcA(h, m, wp, lp);
    case WM_KEYDOWN:
      if (h == gOther && wp == VK_F3) SetForegroundWindow(gMain);
      return 0;
    case WM_DESTROY:
      if (h == gOther) gOther = nullptr;
      else PostQuitMessage(0);
      return 0;
    default: return DefWindowProcA(h, m, wp, lp);
  }
}

// The window's shape without the left half of the button.
void CutOutButton(HWND button) {
  RECT win, part;
  GetWindowRect(gMain, &win);
  GetWindowRect(button, &part);
  OffsetRect(&part, -win.left, -win.top);
  part.right = (part.left + part.right) / 2;
  HRGN shape = CreateRectRgn(0, 0, win.right - win.left, win.bottom - win.top);
  HRGN hole = CreateRectRgnIndirect(&part);
  CombineRgn(shape, shape, hole, RGN_DIFF);
  DeleteObject(hole);
  SetWindowRgn(gMain, shape, TRUE);
}

void Register(const char* name, WNDPROC proc, int brush) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  wc.hCursor = LoadCursorA(nullptr, name[0] == 'F' ? IDC_IBEAM : IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(brush + 1));
  RegisterClassA(&wc);
}

}  // namespace

int main(int argc, char** argv) {
  bool shape = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) gShotDir = argv[++i];
    else if (std::strcmp(argv[i], "--shape") == 0) shape = true;

  std::string error;
  if (!platform::UseDisplayBackend("org.veldrin.Demo", &error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
  }
  platform::SetMessageBoxObserver([](HWND box, const std::string& title, const std::string& text) {
    Say("box " + title + " | " + text);
    if (!gShotDir.empty()) {
      UpdateWindow(box);
      Shot(box, "message_box.png");
      platform::AnswerMessageBox(box, IDOK);
    }
  });

  Register("MainWindow", &MainProc, COLOR_BTNFACE);
  Register("PushButton", &ButtonProc, COLOR_BTNFACE);
  Register("Field", &FieldProc, COLOR_WINDOW);
  Register("OtherWindow", &MainProc, COLOR_BTNFACE);
  int w = 420, h = 220;
  gMain = CreateWindowExA(0, "MainWindow", kTitle, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                          (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h,
                          nullptr, nullptr, nullptr, nullptr);
  HWND button = CreateWindowExA(0, "PushButton", "", WS_CHILD | WS_VISIBLE, 16, 120, 100, 25, gMain,
                                reinterpret_cast<HMENU>(1), nullptr, nullptr);
  gField = CreateWindowExA(WS_EX_CLIENTEDGE, "Field", "", WS_CHILD | WS_VISIBLE, 16, 76, 250, 22, gMain,
                           reinterpret_cast<HMENU>(2), nullptr, nullptr);
  if (shape) CutOutButton(button);
  ShowWindow(gMain, SW_SHOWNORMAL);
  UpdateWindow(gMain);
  Say("ready");

  if (!gShotDir.empty()) {
    Shot(gMain, "window.png");
    PostMessageA(gMain, WM_LBUTTONUP, 0, 0);  // nothing; the box is opened directly below
    MessageBoxA(gMain, kBoxText, kBoxTitle, MB_OKCANCEL | MB_ICONINFORMATION);
    DestroyWindow(gMain);
    return 0;
  }
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
