// The BUTTON class: drawing, in the classic look.
//
// A push button (and a box with BS_PUSHLIKE) draws a raised face, sunken
// while pressed or checked, with a black frame when it is the default button;
// a flat one draws a single frame. A check box or radio button fills its
// rectangle with the brush its parent answers to WM_CTLCOLORSTATIC and draws
// a 13-pixel box beside its caption (on the right with BS_LEFTTEXT). The
// caption or picture is placed by the alignment bits; disabled text is
// embossed; the focus shows as a dotted rectangle.
#include <string>

#include "button.h"
#include "control_common.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/user.h"

namespace platform::controls {
namespace {

// Side of the check or radio box in pixels, and the gap between box and caption.
constexpr int kBoxSize = 13;
constexpr int kBoxGap = 4;

// Reads the length first, then fetches into a buffer one longer to leave room for the terminator.
// It then trims to the count actually copied, so a caption "OK" gives a 3-byte buffer resized to
// 2. A failed read gives an empty string.
std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  if (n <= 0) return {};
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  int got = GetWindowTextA(hwnd, s.data(), n + 1);
  s.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return s;
}

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// BS_CENTER is BS_LEFT and BS_RIGHT together, so the mask leaves one bit, both or neither. Neither
// uses the caller's fallback: Center for push buttons, Left for boxes.
HAlign HorizontalOf(DWORD style, HAlign fallback) {
  switch (style & BS_CENTER) {
    case BS_LEFT: return HAlign::Left;
    case BS_RIGHT: return HAlign::Right;
    case BS_CENTER: return HAlign::Center;
    default: return fallback;
  }
}

// BS_VCENTER is likewise BS_TOP and BS_BOTTOM together. Both bits set, or neither, means centered.
VAlign VerticalOf(DWORD style) {
  switch (style & BS_VCENTER) {
    case BS_TOP: return VAlign::Top;
    case BS_BOTTOM: return VAlign::Bottom;
    default: return VAlign::Center;
  }
}

// Height of the font selected into dc. It is 12 when the metrics fail or are not positive.
int LineHeight(HDC dc) {
  TEXTMETRICA tm{};
  if (GetTextMetricsA(dc, &tm) && tm.tmHeight > 0) return tm.tmHeight;
  return 12;
}

// Places a w x h block in r by the alignment.
RECT Place(const RECT& r, int w, int h, HAlign ha, VAlign va) {
  // Centered is the default for both axes. With r 100 wide and w 40, Center puts x at left + 30
  // and Right at left + 60. A block larger than r gets a negative offset and overhangs.
  int x = r.left;
  if (ha == HAlign::Center) x = r.left + (Width(r) - w) / 2;
  if (ha == HAlign::Right) x = r.right - w;
  int y = r.top + (Height(r) - h) / 2;
  if (va == VAlign::Top) y = r.top;
  if (va == VAlign::Bottom) y = r.bottom - h;
  return RECT{x, y, x + w, y + h};
}

// A negative height marks a top-down bitmap, so its absolute value is used. A null handle or a
// failing GetObjectA gives 0 by 0.
SIZE BitmapSize(HBITMAP bmp) {
  BITMAP bm{};
  if (!bmp || GetObjectA(bmp, sizeof bm, &bm) == 0) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight};
}

SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return SIZE{0, 0};
  SIZE s = BitmapSize(info.hbmColor ? info.hbmColor : info.hbmMask);
  if (!info.hbmColor) s.cy /= 2;  // a monochrome icon stacks its two masks
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return s;
}

// Draws the caption or picture inside r; returns the rectangle it covers.
RECT DrawContent(HWND hwnd, HDC dc, const RECT& r, DWORD style, const ButtonState& s, HAlign fallback) {
  const HAlign ha = HorizontalOf(style, fallback);
  const VAlign va = VerticalOf(style);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;

  // A bitmap wins over an icon, and an icon wins over text. A style bit without a stored image
  // falls through to the caption. Images are drawn at their own size, unscaled.
  if ((style & BS_BITMAP) && s.bitmap) {
    SIZE sz = BitmapSize(s.bitmap);
    RECT at = Place(r, sz.cx, sz.cy, ha, va);
    // The old object is selected back before DeleteDC so the bitmap is not left in the deleted DC.
    // The bitmap itself belongs to the caller and is not freed here.
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s.bitmap);
    BitBlt(dc, at.left, at.top, sz.cx, sz.cy, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    return at;
  }
  if ((style & BS_ICON) && s.icon) {
    SIZE sz = IconSize(s.icon);
    RECT at = Place(r, sz.cx, sz.cy, ha, va);
    DrawIconEx(dc, at.left, at.top, s.icon, sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
    return at;
  }

  std::string text = TextOf(hwnd);
  // An empty caption returns a zero-width rectangle, which PaintBox takes as nothing to frame with
  // focus.
  if (text.empty()) return RECT{r.left, r.top, r.left, r.top};
  UINT format = ha == HAlign::Center ? DT_CENTER : ha == HAlign::Right ? DT_RIGHT : DT_LEFT;
  RECT at;
  // DT_CALCRECT with word breaks keeps r's width and grows the bottom. The measured height places
  // the block vertically, then the width is widened back to r so DT_CENTER or DT_RIGHT aligns each
  // line.
  if (style & BS_MULTILINE) {
    RECT measure{r.left, r.top, r.right, r.top};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measure, format | DT_WORDBREAK | DT_CALCRECT);
    int w = Width(measure) < Width(r) ? Width(measure) : Width(r);
    at = Place(r, w, Height(measure), ha, va);
    at.left = r.left;
    at.right = r.right;
    format |= DT_WORDBREAK;
  } else {
    SIZE ext{};
    RECT measure{0, 0, 0, 0};
    // Measuring from an empty rectangle yields the single line's extent.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measure, DT_SINGLELINE | DT_CALCRECT);
    ext.cx = Width(measure);
    ext.cy = Height(measure);
    at = Place(r, ext.cx, ext.cy, ha, va);
    // Let the text use the whole width; the alignment flags place it.
    at.left = r.left;
    at.right = r.right;
    format |= DT_SINGLELINE;
  }
  // Transparent mode lets the face or background already painted show between glyphs.
  SetBkMode(dc, TRANSPARENT);
  if (enabled) {
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &at, format);
  } else {
    // Embossing draws a highlight copy offset by (1,1) first, then gray text on top, leaving a
    // light edge at the lower right. The DC's text colour is restored afterwards.
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT shadow = at;
    OffsetRect(&shadow, 1, 1);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &at, format);
    SetTextColor(dc, old);
  }
  // The part actually covered, for the focus rectangle of a box.
  RECT cover{at.left, at.top, at.right, at.top};
  // Measures left-aligned from at.left with the same wrapping, then shifts by the alignment. With
  // at 100 wide and text 40 wide, centered, x becomes at.left + 30.
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &cover, (format & ~(DT_CENTER | DT_RIGHT)) | DT_CALCRECT);
  int w = Width(cover);
  int x = ha == HAlign::Center ? at.left + (Width(at) - w) / 2 : ha == HAlign::Right ? at.right - w : at.left;
  return RECT{x, at.top, x + w, at.top + Height(cover)};
}

// Monochrome bitmap rows are WORD-aligned, hence one WORD per 8-pixel row. The two colours come
// from the DC's text and background colours, which are set here and restored before the brush and
// bitmap are deleted.
void FillChecker(HDC dc, const RECT& r) {
  // The classic "checked" face: a fine checkerboard of face and highlight.
  WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, pattern);
  HBRUSH brush = CreatePatternBrush(bits);
  COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
  COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillRect(dc, &r, brush);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  DeleteObject(brush);
  DeleteObject(bits);
}

// Picks one of three frames: flat, or for a normal button pressed, checked or raised. Shift moves
// the content one pixel down and right while pressed or checked; the focus rectangle does not
// move.
void PaintPushLike(HWND hwnd, HDC dc, DWORD style, const ButtonState& s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  HBRUSH face = ControlColors(hwnd, WM_CTLCOLORBTN, dc);
  const bool checkable = KindOf(style) != ButtonKind::Push;
  // Only a checkable style sinks when checked; a plain push button ignores its check value.
  const bool checked = checkable && s.check != BST_UNCHECKED;
  const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  RECT r = rc;
  int shift = 0;
  if (style & BS_FLAT) {
    FillRect(dc, &r, face);
    FrameRect(dc, &r, GetSysColorBrush(isDefault ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
    InflateRect(&r, -1, -1);
    if (s.pushed || checked) {
      // The checker pattern shows only while checked and not pressed. Pressing just shifts the
      // content.
      if (checked && !s.pushed) FillChecker(dc, r);
      shift = 1;
    } else if (s.hot) {
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    }
  } else {
    // The default button's outer black frame takes one pixel, so everything else draws inside it.
    if (isDefault) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&r, -1, -1);
    }
    // Pressed draws a frame: black for a normal button, shadow for a default one. A normal button
    // gets a second, shadow frame inside it before the fill.
    if (s.pushed) {
      FrameRect(dc, &r, GetSysColorBrush(isDefault ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME));
      RECT inner = r;
      InflateRect(&inner, -1, -1);
      if (!isDefault) {
        FrameRect(dc, &inner, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&inner, -1, -1);
      }
      FillRect(dc, &inner, face);
      shift = 1;
    } else if (checked) {
      DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
      RECT inner = r;
      InflateRect(&inner, -2, -2);
      FillChecker(dc, inner);
      shift = 1;
    } else {
      RECT inner = r;
      InflateRect(&inner, -2, -2);
      FillRect(dc, &inner, face);
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
  }
  // Content sits 4 pixels in from the client edge, the same inset as the focus rectangle.
  RECT content = rc;
  InflateRect(&content, -4, -4);
  OffsetRect(&content, shift, shift);
  DrawContent(hwnd, dc, content, style, s, HAlign::Center);
  if (s.focused) {
    RECT focus = rc;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}

void PaintBox(HWND hwnd, HDC dc, DWORD style, const ButtonState& s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  HBRUSH back = ControlColors(hwnd, WM_CTLCOLORSTATIC, dc);
  FillRect(dc, &rc, back);
  const bool leftText = (style & BS_LEFTTEXT) != 0;
  const int line = LineHeight(dc);
  const VAlign va = VerticalOf(style);
  int top = rc.top + (Height(rc) - kBoxSize) / 2;
  if (va == VAlign::Top) top = rc.top + (line - kBoxSize) / 2;
  if (va == VAlign::Bottom) top = rc.bottom - line + (line - kBoxSize) / 2;
  if (top < rc.top) top = rc.top;
  // BS_LEFTTEXT moves the box to the right edge and the caption before it.
  RECT box{leftText ? rc.right - kBoxSize : rc.left, top, 0, top + kBoxSize};
  box.right = box.left + kBoxSize;

  UINT state = KindOf(style) == ButtonKind::Radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (s.check == BST_CHECKED) state |= DFCS_CHECKED;
  // Indeterminate combines DFCS_CHECKED with DFCS_BUTTON3STATE.
  if (s.check == BST_INDETERMINATE) state |= DFCS_CHECKED | DFCS_BUTTON3STATE;
  if (s.pushed) state |= DFCS_PUSHED;
  if (!IsWindowEnabled(hwnd)) state |= DFCS_INACTIVE;
  if (style & BS_FLAT) state |= DFCS_FLAT;
  DrawFrameControl(dc, &box, DFC_BUTTON, state);

  RECT text = rc;
  if (leftText) {
    // The caption area excludes the box and a 4-pixel gap.
    text.right = box.left - kBoxGap;
  } else {
    text.left = box.right + kBoxGap;
  }
  RECT covered = DrawContent(hwnd, dc, text, style, s, HAlign::Left);
  // The focus frame hugs the drawn content, grown by 1 and clipped to the client area, and is
  // skipped when nothing was drawn.
  if (s.focused && Width(covered) > 0) {
    InflateRect(&covered, 1, 1);
    IntersectRect(&covered, &covered, &rc);
    DrawFocusRect(dc, &covered);
  }
}

void PaintGroupBox(HWND hwnd, HDC dc, DWORD style, const ButtonState& s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  HBRUSH back = ControlColors(hwnd, WM_CTLCOLORSTATIC, dc);
  FillRect(dc, &rc, back);
  const int line = LineHeight(dc);
  RECT frame = rc;
  // The etched frame starts half a line down so its top edge runs through the middle of the label.
  frame.top += line / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  std::string text = TextOf(hwnd);
  if (text.empty()) return;
  RECT measure{0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measure, DT_SINGLELINE | DT_CALCRECT);
  // The label starts 8 pixels in, with 2 pixels of padding on each side, and is clipped 2 pixels
  // short of the right edge. Filling it with the background erases the frame behind the text: text
  // 50 wide covers 8 to 62, drawn from 10 to 60.
  RECT label{rc.left + 8, rc.top, rc.left + 8 + Width(measure) + 4, rc.top + line};
  if (label.right > rc.right - 2) label.right = rc.right - 2;
  FillRect(dc, &label, back);
  InflateRect(&label, -2, 0);
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_LEFT | DT_TOP);
}

}  // namespace

// Any type value not listed, including push and default push, counts as Push.
ButtonKind KindOf(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return ButtonKind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ButtonKind::Radio;
    case BS_GROUPBOX: return ButtonKind::GroupBox;
    default: return ButtonKind::Push;
  }
}

bool IsPushLike(DWORD style) {
  ButtonKind k = KindOf(style);
  // BS_PUSHLIKE turns a check box or radio button into a push-like one, but never a group box.
  return k == ButtonKind::Push || ((style & BS_PUSHLIKE) && k != ButtonKind::GroupBox);
}

void PaintButton(HWND hwnd, HDC dc, const ButtonState& s) {
  const DWORD style = StyleOf(hwnd);
  // SaveDC and RestoreDC undo the font, colours and background mode the painters change, so the
  // caller gets its DC back unchanged.
  const int saved = SaveDC(dc);
  SelectObject(dc, FontOrDefault(s.font));
  if (IsPushLike(style)) {
    PaintPushLike(hwnd, dc, style, s);
  } else if (KindOf(style) == ButtonKind::GroupBox) {
    PaintGroupBox(hwnd, dc, style, s);
  } else {
    PaintBox(hwnd, dc, style, s);
  }
  RestoreDC(dc, saved);
}

}  // namespace platform::controls
