// System metrics and colours of the classic scheme, the screen and its work
// area, the clipboard, and access to window surfaces.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "user_internal.h"

using namespace platform::user;

namespace {
SIZE Screen() { return platform::CurrentBackend().ScreenSize(); }

const COLORREF kClassic[] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};
constexpr int kColorCount = sizeof(kClassic) / sizeof(kClassic[0]);

const HMONITOR kMonitor = reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(0x7FFC0001u));
}  // namespace

int GetSystemMetrics(int i) {
  SIZE s = Screen();
  switch (i) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return s.cx;
    case SM_CYSCREEN: return s.cy;
    case SM_CYFULLSCREEN: return s.cy - platform::kCaptionHeight;
    // A top-level window is never larger than this, so its surface stays
    // bounded (256 MB at most) whatever size a program asks for; a window may
    // still be larger than a small or magnified screen.
    case SM_CXMAXTRACK: return std::max<int>(8192, s.cx + 12);
    case SM_CYMAXTRACK: return std::max<int>(8192, s.cy + 12);
    case SM_CXMAXIMIZED: return s.cx + 8;
    case SM_CYMAXIMIZED: return s.cy + 8;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return platform::kCaptionHeight;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSMSIZE: case SM_CYSMSIZE: return 12;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    default: return 0;
  }
}

DWORD GetSysColor(int i) { return i >= 0 && i < kColorCount ? kClassic[i] : 0; }

HBRUSH GetSysColorBrush(int i) {
  static HBRUSH brushes[kColorCount] = {};
  static std::mutex m;
  if (i < 0 || i >= kColorCount) return nullptr;
  std::lock_guard<std::mutex> g(m);
  if (!brushes[i]) brushes[i] = CreateSolidBrush(kClassic[i]);
  return brushes[i];
}

BOOL SystemParametersInfoA(UINT action, UINT, PVOID pv, UINT) {
  if (action == SPI_GETWORKAREA && pv) {
    SIZE s = Screen();
    *static_cast<RECT*>(pv) = RECT{0, 0, s.cx, s.cy};
    return TRUE;
  }
  return FALSE;
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  if (!Find(hwnd) && flags == MONITOR_DEFAULTTONULL) return nullptr;
  return kMonitor;
}

BOOL GetMonitorInfoA(HMONITOR m, MONITORINFO* mi) {
  if (m != kMonitor || !mi || mi->cbSize < sizeof(MONITORINFO)) return FALSE;
  SIZE s = Screen();
  mi->rcMonitor = RECT{0, 0, s.cx, s.cy};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &mi->rcWork, 0);
  mi->dwFlags = 1;  // the primary monitor
  return TRUE;
}

namespace platform {

std::string GetClipboardText() { return CurrentBackend().ClipboardText(); }

bool SetClipboardText(const std::string& gbk) {
  CurrentBackend().SetClipboardText(gbk);
  return true;
}

std::string GetPrimarySelectionText() { return CurrentBackend().PrimarySelectionText(); }
void SetPrimarySelectionText(const std::string& gbk) { CurrentBackend().SetPrimarySelectionText(gbk); }

Surface* WindowSurface(HWND topLevel) {
  Window* w = Find(topLevel);
  return w && w->surface ? w->surface.get() : nullptr;
}

}  // namespace platform
