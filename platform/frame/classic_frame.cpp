// The classic-look non-client frame.
//
// Outside in: the outer frame (a thick frame is a raised edge and two lines of
// the border colour, a dialog frame a raised edge and one line of button face,
// WS_BORDER a single black line), then the caption (a gradient bar with the
// small icon, the bold title and the caption buttons, and one line of button
// face under it), then WS_EX_STATICEDGE (one sunken line) and
// WS_EX_CLIENTEDGE (a sunken two-line edge) around the client area. The
// thicknesses are those of DefaultFrameInsets, so the core's client areas and
// this drawing always agree.
#include <algorithm>

#include "frame_layout.h"
#include "platform/frame.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/user.h"

namespace platform::frame {
namespace {

// Both WS_BORDER and WS_DLGFRAME bits must be set. WS_BORDER alone gives a one-line frame with no
// caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The font is created on the first call and kept for the life of the process. Every caption shares
// it, and it is never deleted.
HFONT CaptionFont() {
  static HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "SimSun");
  return font;
}

// Empty or inverted rectangles are skipped, so callers may pass the zero-size rectangles of absent
// parts. A brush is created and deleted on each call.
void Fill(HDC dc, const RECT& r, COLORREF color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// A one-pixel ring just inside r.
void Ring(HDC dc, const RECT& r, COLORREF color) {
  // The top and bottom rows span the full width and the side columns the full height, so each
  // corner pixel is painted twice in the same colour.
  Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, color);
  Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
  Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, color);
  Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, color);
}

// Moves every side inward by the same amount. A negative amount grows the rectangle instead.
void Shrink(RECT* r, int by) {
  r->left += by;
  r->top += by;
  r->right -= by;
  r->bottom -= by;
}

// Red, green and blue are interpolated separately as x + (y - x) * num / den, with truncating
// integer division. For a channel going from 0 to 200 with num 1 and den 2 the result is 100. When
// num equals den the result is b exactly.
COLORREF Mix(COLORREF a, COLORREF b, int num, int den) {
  auto ch = [&](int shift) {
    int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    return static_cast<COLORREF>(x + (y - x) * num / den) << shift;
  };
  return ch(0) | ch(8) | ch(16);
}

void Gradient(HDC dc, const RECT& r, COLORREF from, COLORREF to) {
  // Column x gets Mix(from, to, x, w - 1), so the first column is exactly from and the last
  // exactly to. span is held at 1 so that a one-column bar does not divide by zero.
  int w = r.right - r.left;
  if (w <= 0 || r.bottom <= r.top) return;
  // Neighbouring columns often share a colour; each run is filled once.
  const int span = std::max(1, w - 1);
  int start = 0;
  COLORREF colour = Mix(from, to, 0, span);
  for (int x = 1; x <= w; ++x) {
    // Past the last column the condition below is false, so the final run is always filled. For
    // example, with from equal to to and w of 4, the whole bar is one FillRect four pixels wide.
    COLORREF next = x < w ? Mix(from, to, x, span) : colour + 1;
    if (x < w && next == colour) continue;
    Fill(dc, RECT{r.left + start, r.top, r.left + x, r.bottom}, colour);
    start = x;
    colour = next;
  }
}

// Falls back from the window's small icon to its big icon, then to the class's small and big
// icons. The result is nullptr when none of the four is set.
HICON SmallIconOf(HWND hwnd) {
  auto icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICONSM));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICON));
  return icon;
}

// The pushed look comes from the tracker's shared state. Only the button the tracker holds for
// this window is drawn pushed, and only while the pointer is over it. Absent buttons have empty
// rectangles and are skipped.
void DrawButton(HDC dc, HWND hwnd, const RECT& r, CaptionButton which, UINT glyph, bool enabled) {
  if (r.right <= r.left) return;
  const PressedButton& p = Pressed();
  UINT state = glyph;
  if (!enabled) state |= DFCS_INACTIVE;
  if (p.hwnd == hwnd && p.button == which && p.down) state |= DFCS_PUSHED;
  // DrawFrameControl takes a modifiable rectangle, so it gets a copy of the const layout
  // rectangle.
  RECT box = r;
  DrawFrameControl(dc, &box, DFC_CAPTION, state);
}

void PaintCaption(HWND hwnd, HDC dc, const FrameLayout& l, BOOL active, DWORD exStyle) {
  COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  COLORREF to = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
  Gradient(dc, l.captionBar, from, to);
  // The line just under the bar is painted in button face. It is the one extra line the layout
  // keeps between caption and client.
  Fill(dc, RECT{l.captionBar.left, l.captionBar.bottom, l.captionBar.right, l.captionBar.bottom + 1},
       GetSysColor(COLOR_BTNFACE));

  RECT title = l.title;
  // The icon place exists only for non-tool windows with a system menu. When none of the four
  // icons is set, the title starts two pixels right of where the icon would have been.
  if (l.icon.right > l.icon.left) {
    if (HICON icon = SmallIconOf(hwnd)) {
      DrawIconEx(dc, l.icon.left, l.icon.top, icon, kSmallIcon, kSmallIcon, 0, nullptr, DI_NORMAL);
    } else {
      title.left = l.icon.left + 2;  // no icon: the title takes its place
    }
  }
  // GetWindowTextA cuts titles longer than the buffer. DT_END_ELLIPSIS then shortens whatever
  // still does not fit the title rectangle.
  char text[512];
  int n = GetWindowTextA(hwnd, text, sizeof text);
  if (n > 0 && title.right > title.left) {
    // Font, background mode and text colour are put back in reverse order, so the DC leaves as it
    // came.
    HGDIOBJ oldFont = SelectObject(dc, CaptionFont());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextA(dc, text, n, &title, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
  }
  // The close button is always drawn enabled. Maximize shows the restore glyph while the window is
  // zoomed, matching the SC_RESTORE the tracker sends in that state.
  DrawButton(dc, hwnd, l.close, CaptionButton::Close, DFCS_CAPTIONCLOSE, true);
  UINT maxGlyph = IsZoomed(hwnd) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX;
  DrawButton(dc, hwnd, l.maximize, CaptionButton::Maximize, maxGlyph, l.maximizeEnabled);
  DrawButton(dc, hwnd, l.minimize, CaptionButton::Minimize, DFCS_CAPTIONMIN, l.minimizeEnabled);
  (void)exStyle;
}

void PaintFrame(HWND hwnd, HDC dc, BOOL active) {
  // Coordinates are relative to the window's top-left corner, the same space LayoutFor and HitTest
  // use.
  DWORD style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE));
  RECT wr;
  if (!GetWindowRect(hwnd, &wr)) return;
  RECT r{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  FrameLayout l = LayoutFor(style, exStyle, r.right, r.bottom);

  // Each branch covers exactly l.border pixels: a thick frame is the two-pixel raised edge plus
  // two rings (4), a dialog frame the edge plus one ring (3), and WS_BORDER a single ring (1).
  if (l.thick) {
    RECT e = r;
    DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
    Shrink(&e, 2);
    COLORREF border = GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    Ring(dc, e, border);
    Shrink(&e, 1);
    Ring(dc, e, GetSysColor(COLOR_BTNFACE));
  } else if (l.border == 3) {
    RECT e = r;
    DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
    Shrink(&e, 2);
    Ring(dc, e, GetSysColor(COLOR_BTNFACE));
  } else if (l.border == 1) {
    Ring(dc, r, GetSysColor(COLOR_WINDOWFRAME));
  }
  // r becomes the area inside the outer frame. A caption then takes kCaptionHeight rows off its
  // top.
  Shrink(&r, l.border);
  if (l.caption) {
    // Arms the caption-button tracker for the painting thread, so the buttons drawn here can be
    // pressed.
    EnsureTracker();
    PaintCaption(hwnd, dc, l, active, exStyle);
    r.top += kCaptionHeight;
  }
  // The static edge takes one line and narrows r. The client edge, drawn last, needs no further
  // shrink.
  if (exStyle & WS_EX_STATICEDGE) {
    RECT e = r;
    DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
    Shrink(&r, 1);
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    RECT e = r;
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  }
}

RECT Insets(DWORD style, DWORD exStyle) { return DefaultFrameInsets(style, exStyle); }

LRESULT HitTest(HWND hwnd, POINT screen) {
  RECT wr;
  if (!GetWindowRect(hwnd, &wr)) return HTNOWHERE;
  FrameLayout l = LayoutOf(hwnd);
  POINT p{screen.x - wr.left, screen.y - wr.top};
  int w = wr.right - wr.left, h = wr.bottom - wr.top;
  // A maximized window offers no resize edges. Its frame pixels then fall through to caption or
  // border.
  if (l.thick && !IsZoomed(hwnd)) {
    bool left = p.x < l.border, right = p.x >= w - l.border;
    bool top = p.y < l.border, bottom = p.y >= h - l.border;
    // Corners reach along the edges as far as a caption is high, so that they
    // can be grabbed without pixel hunting.
    int reach = kCaptionHeight + l.border;
    if (left || right || top || bottom) {
      bool nearLeft = p.x < reach, nearRight = p.x >= w - reach;
      bool nearTop = p.y < reach, nearBottom = p.y >= h - reach;
      // Corners are tested before plain edges. A point on the top edge within reach of the left
      // side, or on the left edge within reach of the top, is the top-left corner.
      if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
      if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
      if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
      if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
      if (left) return HTLEFT;
      if (right) return HTRIGHT;
      if (top) return HTTOP;
      return HTBOTTOM;
    }
  }
  // The caption range includes the separator line under the bar, so that line still drags the
  // window.
  if (l.caption && p.y >= l.captionBar.top && p.y < l.captionBar.bottom + 1 && p.x >= l.captionBar.left &&
      p.x < l.captionBar.right) {
    // Buttons are tested before the icon and the rest of the bar. The HTCLOSE, HTMAXBUTTON or
    // HTMINBUTTON returned here is what the tracker maps back with ButtonOfHit.
    CaptionButton b = ButtonAt(l, p);
    if (b != CaptionButton::None) return HitOfButton(b);
    if (l.icon.right > l.icon.left && PtInRect(&l.icon, p)) return HTSYSMENU;
    return HTCAPTION;
  }
  // Every other point, including the frame of a maximized thick window, is reported as border.
  return HTBORDER;
}

}  // namespace

int OuterFrame(DWORD style, DWORD exStyle) {
  // A thick frame outranks everything else. A full caption, a dialog frame or WS_EX_DLGMODALFRAME
  // gives 3, WS_BORDER alone gives 1, and otherwise there is no frame.
  if (style & WS_THICKFRAME) return 4;
  if (HasCaption(style) || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return 3;
  if (style & WS_BORDER) return 1;
  return 0;
}

FrameLayout LayoutFor(DWORD style, DWORD exStyle, int width, int height) {
  FrameLayout l;
  l.border = OuterFrame(style, exStyle);
  l.thick = (style & WS_THICKFRAME) != 0;
  l.caption = HasCaption(style);
  if (!l.caption) return l;
  // With border 4 and width 200, the captionBar is {4,4,196,21}. Buttons sit at top 4 + (17 - 14)
  // / 2 = 5: close {178,5,194,19}, maximize {160,5,176,19} and minimize {144,5,160,19}. The icon
  // is {5,4,21,20} and the title {24,4,142,21}.
  int f = l.border;
  l.captionBar = RECT{f, f, width - f, f + kCaptionBar};
  int right = l.captionBar.right - 2;
  int top = f + (kCaptionBar - kButtonHeight) / 2;
  bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
  // Without WS_SYSMENU there are no buttons and no icon. Tool windows keep only the close button
  // and get no icon.
  if (style & WS_SYSMENU) {
    l.close = RECT{right - kButtonWidth, top, right, top + kButtonHeight};
    right = l.close.left - 2;
    // Maximize and minimize are laid out together when either box style is set. The one whose
    // style is missing is drawn disabled.
    if (!tool && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
      l.maximizeEnabled = (style & WS_MAXIMIZEBOX) != 0;
      l.minimizeEnabled = (style & WS_MINIMIZEBOX) != 0;
      l.maximize = RECT{right - kButtonWidth, top, right, top + kButtonHeight};
      l.minimize = RECT{l.maximize.left - kButtonWidth, top, l.maximize.left, top + kButtonHeight};
      right = l.minimize.left - 2;
    }
    if (!tool) l.icon = RECT{f + 1, f, f + 1 + kSmallIcon, f + kSmallIcon};
  }
  int left = l.icon.right > l.icon.left ? l.icon.right + 3 : f + 3;
  // std::max keeps the title rectangle from inverting when the buttons leave no room. It is then
  // empty, and no text is drawn.
  l.title = RECT{left, l.captionBar.top, std::max(left, right), l.captionBar.bottom};
  return l;
}

// The layout is rebuilt from the window's current styles and size on every call. Nothing is
// cached, so a style change shows at the next call.
FrameLayout LayoutOf(HWND hwnd) {
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  return LayoutFor(static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)),
                   static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)), wr.right - wr.left, wr.bottom - wr.top);
}

// Absent buttons have empty rectangles, which PtInRect never matches. The point must be in window
// coordinates.
CaptionButton ButtonAt(const FrameLayout& l, POINT p) {
  if (PtInRect(&l.close, p)) return CaptionButton::Close;
  if (PtInRect(&l.maximize, p)) return CaptionButton::Maximize;
  if (PtInRect(&l.minimize, p)) return CaptionButton::Minimize;
  return CaptionButton::None;
}

// HitOfButton and ButtonOfHit are inverse mappings. Any other button gives HTNOWHERE, and any
// other hit code gives None.
LRESULT HitOfButton(CaptionButton b) {
  switch (b) {
    case CaptionButton::Close: return HTCLOSE;
    case CaptionButton::Maximize: return HTMAXBUTTON;
    case CaptionButton::Minimize: return HTMINBUTTON;
    default: return HTNOWHERE;
  }
}

CaptionButton ButtonOfHit(LRESULT hit) {
  if (hit == HTCLOSE) return CaptionButton::Close;
  if (hit == HTMAXBUTTON) return CaptionButton::Maximize;
  if (hit == HTMINBUTTON) return CaptionButton::Minimize;
  return CaptionButton::None;
}

}  // namespace platform::frame

namespace platform {

// Routes the core's non-client sizing, painting and hit testing to this frame, and arms the
// caption-button tracker for the calling thread.
void InstallClassicFrames() {
  NonClientPainter painter;
  painter.frameInsets = &frame::Insets;
  painter.paint = &frame::PaintFrame;
  painter.hitTest = &frame::HitTest;
  SetNonClientPainter(painter);
  frame::EnsureTracker();
}

}  // namespace platform
