/*
 * Shared helpers for the standard controls: reading the style, sending WM_COMMAND notifications to
 * the parent and checking that the sender survived them, choosing colours and a font with system
 * fallbacks, and filling rectangles.
 */
#include "control_common.h"

#include "platform/gdi.h"

namespace platform::controls {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

bool NotifyParent(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return true;
  WORD id = static_cast<WORD>(GetDlgCtrlID(hwnd));
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
  // The parent's handler may destroy the control, so callers stop touching the control's state
  // when this returns false.
  return IsWindow(hwnd) != FALSE;
}

HBRUSH ControlColors(HWND hwnd, UINT msg, HDC dc) {
  const bool edit = msg == WM_CTLCOLOREDIT;
  const int back = edit ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(dc, GetSysColor(edit ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(back));
  HWND parent = GetParent(hwnd);
  LRESULT r = SendMessageA(parent ? parent : hwnd, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
  HBRUSH brush = reinterpret_cast<HBRUSH>(r);
  // A reply that is not a live brush gets the default colours applied again, because the parent
  // may have changed the DC before returning nothing useful.
  if (!brush || GetObjectType(brush) != OBJ_BRUSH) {
    SetTextColor(dc, GetSysColor(edit ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(back));
    brush = GetSysColorBrush(back);
  }
  return brush;
}

HFONT FontOrDefault(HFONT font) {
  if (font && GetObjectType(font) == OBJ_FONT) return font;
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void FillSys(HDC dc, const RECT& r, int colorIndex) { FillRect(dc, &r, GetSysColorBrush(colorIndex)); }

void FillColor(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  // The brush is created on each call and deleted after the fill, so nothing is held between
  // calls.
  DeleteObject(b);
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace platform::controls
