// The message box's push button.
//
//   idle    --left press--> held (capture, focus, drawn pressed)
//   held    --pointer leaves / returns--> drawn raised / pressed
//   held    --release inside--> idle, clicked;  --release outside--> idle
//   held    --capture lost--> idle
//   idle    --Space down--> keyed (drawn pressed); --Space up--> idle, clicked
//   keyed   --focus lost--> idle
#include "msgbox_internal.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/user.h"

namespace platform::msgbox {

// The class name RegisterButtonClass registers; it is declared extern in the header so the box can
// create windows of this class.
const char kButtonClass[] = "_Ondra_MsgBoxButton";

namespace {

// A window property on the box, not on a button, holding the handle of the button drawn as the
// default; SetDefaultLook writes it and DefaultLook reads it.
constexpr char kDefaultProp[] = "_Ondra_DefaultButton";

// Bit flags kept in GWLP_USERDATA: kHeld means a left press holds the capture, kKeyed means Space
// is down, and kPressedLook only drives drawing, so a held button dragged outside keeps kHeld
// alone.
constexpr LONG_PTR kHeld = 1, kPressedLook = 2, kKeyed = 4;

LONG_PTR State(HWND h) { return GetWindowLongPtrA(h, GWLP_USERDATA); }
// Repaints only when the bits change, so mouse moves that keep the same inside or outside result
// cause no redraw.
void SetState(HWND h, LONG_PTR s) {
  if (State(h) == s) return;
  SetWindowLongPtrA(h, GWLP_USERDATA, s);
  InvalidateRect(h, nullptr, FALSE);
}

// Notifies the parent the way a standard button does, with the control id in the low word,
// BN_CLICKED in the high word and the button as lParam; with no parent nothing is sent.
void Click(HWND h) {
  HWND parent = GetParent(h);
  if (parent) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(h)), static_cast<WORD>(BN_CLICKED)), reinterpret_cast<LPARAM>(h));
}

void Paint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  if (!dc) return;
  RECT r;
  GetClientRect(h, &r);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &r, face);
  bool pressed = (State(h) & kPressedLook) != 0;
  bool isDefault = DefaultLook(GetParent(h)) == h;
  RECT edge = r;
  // The default button gets a one-pixel black frame, and its edge is drawn one pixel inside it.
  if (isDefault) {
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FrameRect(dc, &r, black);
    InflateRect(&edge, -1, -1);
  }
  if (pressed) {
    // A pressed classic button is flat: a shadow line inside the frame.
    FrameRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    DrawFrameControl(dc, &edge, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
  char text[64];
  // The 64-byte buffer holds at most 63 characters, so longer captions are cut.
  int n = GetWindowTextA(h, text, sizeof text);
  RECT tr = r;
  // The caption moves one pixel down and right so it looks pushed in.
  if (pressed) OffsetRect(&tr, 1, 1);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextA(dc, text, n, &tr, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  SelectObject(dc, oldFont);
  if (GetFocus() == h) {
    RECT fr = r;
    InflateRect(&fr, -4, -4);
    DrawFocusRect(dc, &fr);
  }
  EndPaint(h, &ps);
}

bool Inside(HWND h, LPARAM lParam) {
  RECT r;
  GetClientRect(h, &r);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return PtInRect(&r, p) != 0;
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: Paint(h); return 0;
    // Paint fills the whole client area itself, so claiming the erase avoids a flicker.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE:
      return DLGC_BUTTON | (DefaultLook(GetParent(h)) == h ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so quick repeated clicks each produce a click.
    case WM_LBUTTONDBLCLK:
      SetFocus(h);
      SetCapture(h);
      SetState(h, kHeld | kPressedLook);
      return 0;
    case WM_MOUSEMOVE:
      if (State(h) & kHeld) SetState(h, kHeld | (Inside(h, lParam) ? kPressedLook : 0));
      return 0;
    case WM_LBUTTONUP:
      if (State(h) & kHeld) {
        // The position is read before ReleaseCapture, whose WM_CAPTURECHANGED then finds kHeld
        // already cleared.
        bool inside = Inside(h, lParam);
        SetState(h, 0);
        ReleaseCapture();
        if (inside) Click(h);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (State(h) & kHeld) SetState(h, 0);
      return 0;
    case WM_KEYDOWN:
      // Space is ignored while the mouse holds the button; auto-repeated key downs set the same
      // state and cause no repaint.
      if (wParam == VK_SPACE && !(State(h) & kHeld)) SetState(h, kKeyed | kPressedLook);
      return 0;
    case WM_KEYUP:
      // Clicks only if the Space press began here and focus was not lost in between.
      if (wParam == VK_SPACE && (State(h) & kKeyed)) {
        SetState(h, 0);
        Click(h);
      }
      return 0;
    case WM_SETFOCUS:
      // Focus makes this button the box's default look, which repaints all its siblings.
      SetDefaultLook(GetParent(h), h);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      if (State(h) & kKeyed) SetState(h, 0);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    default: return DefWindowProcA(h, msg, wParam, lParam);
  }
}

BOOL CALLBACK InvalidateButton(HWND child, LPARAM) {
  InvalidateRect(child, nullptr, FALSE);
  return TRUE;
}

}  // namespace

void RegisterButtonClass() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &ButtonProc;
  wc.lpszClassName = kButtonClass;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  RegisterClassIfMissing(wc);
}

void SetDefaultLook(HWND box, HWND button) {
  // Does nothing for a null box or an unchanged button, sparing a repaint of every child.
  if (!box || GetPropA(box, kDefaultProp) == button) return;
  SetPropA(box, kDefaultProp, button);
  EnumChildWindows(box, &InvalidateButton, 0);
}

HWND DefaultLook(HWND box) { return box ? static_cast<HWND>(GetPropA(box, kDefaultProp)) : nullptr; }

}  // namespace platform::msgbox
