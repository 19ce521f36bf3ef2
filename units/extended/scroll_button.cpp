/*
 * Draws and runs one 13-pixel scroll button of the tab control, and builds the image strip its
 * looks can come from. WindowProc keeps two flags, hot_ and pressed_, from mouse and capture
 * messages and repaints after each change. Paint turns those flags and the window's enabled state
 * into a look from 0 to 3. It then draws that look in the first way that applies: DrawBuiltinLook,
 * an image from the control's scroll image list, or the caption on a 3-D edge. A press followed by
 * a release inside the button sends kScrollClickMessage to the parent. LoadBuiltinScrollStrip
 * draws all eight built-in looks into one image list, in the same order Paint uses to index it.
 */
#include "scroll_button.h"

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "units/core/unit_base.h"
#include "units/extended/page_control.h"

namespace ondra::tessary {
namespace {

constexpr char kScrollButtonClass[] = "_Tessary_ScrollButton";

bool RegisterScrollButtonClass() { return platform::RegisterFrameworkClass(kScrollButtonClass, 0); }

// Side of every built-in image and of the image-list entries drawn at (0, 0); Create gives the
// window the same 13 by 13 size.
constexpr int kSize = 13;

// One look of the built-in buttons on a 13-pixel square at (x0, 0). Normal,
// hot, pressed, disabled: a dark arrow, a blue one, a blue one a pixel lower
// and to the right on a light square, a grey one. The arrow is a shape four
// pixels deep and seven high, centred, drawn at the device size.
void DrawBuiltinLook(HDC dc, int x0, ScrollButton::Side side, int look) {
  // Arrow colours indexed by look: 0 normal, 1 hot, 2 pressed, 3 disabled, so look must stay
  // within 0 to 3.
  const COLORREF arrow[4] = {0x404040, 0xC06010, 0x903000, 0xA0A0A0};
  const int shift = look == 2 ? 1 : 0;
  // Only hot and pressed get a filled, framed square; normal and disabled draw the arrow straight
  // onto whatever is beneath.
  if (look == 1 || look == 2) {
    RECT box{x0, 0, x0 + kSize, kSize};
    HBRUSH frame = CreateSolidBrush(look == 2 ? 0x903000 : 0xC06010);
    HBRUSH fill = CreateSolidBrush(look == 2 ? 0xF0D8C0 : 0xFCF0E4);
    FillRect(dc, &box, fill);
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    DeleteObject(fill);
  }
  const bool left = side == ScrollButton::Side::Left;
  // The square's odd column goes to the arrow's back: its tip is 4 pixels
  // from the left edge, or from the right one.
  const int x = x0 + shift + (left ? 0 : 1);
  const RECT square{x, shift, x + kSize, kSize + shift};
  platform::DrawArrowGlyph(dc, square, left ? platform::ArrowGlyph::Left : platform::ArrowGlyph::Right, arrow[look]);
}

}  // namespace

bool ScrollButton::Create(HWND parent, int id, const char* caption) {
  // A failed registration leaves no window and returns false.
  if (!RegisterScrollButtonClass()) return false;
  return CreateEx(0, kScrollButtonClass, caption, WS_CHILD | WS_VISIBLE, 0, 0, 13, 13, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

LRESULT ScrollButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    // Paint fills the whole client area itself, so skipping the erase avoids a flash of the class
    // background.
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE: {
      // Leave tracking is asked for only on the first move after entering; WM_MOUSELEAVE clears
      // hot_, so the next entry asks again.
      if (!hot_) {
        hot_ = true;
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE | TME_HOVER;
        tme.hwndTrack = hwnd_;
        _TrackMouseEvent(&tme);
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      hot_ = false;
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    // A double-click counts as a second press, so two quick clicks give two scroll messages.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pressed_ = true;
      SetCapture(hwnd_);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      // Remembers whether the press began on this button, so a release without one sends nothing.
      const bool was = pressed_;
      pressed_ = false;
      if (GetCapture() == hwnd_) ReleaseCapture();
      RECT r;
      GetClientRect(hwnd_, &r);
      const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Half-open test on the client rectangle; under capture the point can lie past the edges,
      // e.g. x = -3 counts as outside.
      const bool inside = pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
      if (!inside) hot_ = false;
      InvalidateRect(hwnd_, nullptr, FALSE);
      // Sent synchronously, with wParam 1 and the button's own handle in lParam.
      if (was && inside) ::SendMessageA(::GetParent(hwnd_), kScrollClickMessage, 1, reinterpret_cast<LPARAM>(hwnd_));
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (pressed_) {
        pressed_ = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return 0;
    default:
      break;
  }
  return platform::Wnd::WindowProc(msg, wParam, lParam);
}

void ScrollButton::Paint() {
  platform::PaintDC dc(hwnd_);
  RECT r;
  GetClientRect(hwnd_, &r);
  HBRUSH back = CreateSolidBrush(units::ResolveColour(control_.Colours().back));
  FillRect(dc, &r, back);
  DeleteObject(back);
  // Disabled outranks pressed, and pressed outranks hot: a disabled button held down still draws
  // look 3.
  const int look = !IsWindowEnabled(hwnd_) ? 3 : pressed_ ? 2 : hot_ ? 1 : 0;
  if (control_.BuiltinScrollImages()) {
    DrawBuiltinLook(dc, 0, side_, look);
    return;
  }
  // Left looks sit at 0 to 3 and right ones at 4 to 7, e.g. right and hot is 4 + 1 = 5; a list too
  // short for the index falls through to the caption.
  if (HIMAGELIST images = control_.ScrollImages()) {
    const int index = (side_ == Side::Left ? 0 : 4) + look;
    if (index < ImageList_GetImageCount(images)) {
      ImageList_Draw(images, index, dc, 0, 0, ILD_TRANSPARENT);
      return;
    }
  }
  // No images: the caption on a raised (or, pressed, sunken) edge.
  DrawEdge(dc, &r, pressed_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  // Four bytes with the terminator, so at most three caption characters are drawn.
  char caption[4] = {};
  GetWindowTextA(hwnd_, caption, sizeof caption);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look == 3 ? 0x808080 : 0x000000);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  DrawTextA(dc, caption, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
}

// ---------------------------------------------------------------- the built-in strip

HIMAGELIST LoadBuiltinScrollStrip() {
  // The strip starts filled with this key colour, which AddMasked turns transparent wherever no
  // look was drawn.
  constexpr COLORREF kKey = 0xFF00FF;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP strip = CreateBitmap(kSize * 8, kSize, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, strip);
  RECT all{0, 0, kSize * 8, kSize};
  HBRUSH key = CreateSolidBrush(kKey);
  FillRect(dc, &all, key);
  DeleteObject(key);
  // Image index is side * 4 + look, at that many 13-pixel steps, e.g. right pressed is 6 at x =
  // 78, matching Paint's index.
  for (int side = 0; side < 2; ++side)
    for (int look = 0; look < 4; ++look)
      DrawBuiltinLook(dc, (side * 4 + look) * kSize, side == 0 ? ScrollButton::Side::Left : ScrollButton::Side::Right,
                      look);
  SelectObject(dc, old);
  DeleteDC(dc);
  HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_MASK | ILC_COLOR24, 8, 0);
  // The list keeps its own copy, so the strip is deleted either way; a failed ImageList_Create
  // returns nullptr.
  if (list) ImageList_AddMasked(list, strip, kKey);
  DeleteObject(strip);
  return list;
}

HIMAGELIST ReadImageListBytes(const std::vector<std::uint8_t>& bytes) {
  // Needs more than 8 bytes and the four-byte mark at the start; everything after the first 8
  // bytes goes to ImageList_Read.
  if (bytes.size() <= 8 || bytes[0] != 'M' || bytes[1] != 'I' || bytes[2] != 'T' || bytes[3] != 'L') return nullptr;
  return ImageList_Read(bytes.data() + 8, bytes.size() - 8, nullptr);
}

}  // namespace ondra::tessary
