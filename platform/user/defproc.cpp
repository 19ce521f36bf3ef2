// The default window procedure.
#include <algorithm>
#include <cstring>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/accessible.h"
#include "user_internal.h"

using namespace platform::user;

namespace {

// Classifies a screen point against the window's outer rectangle at its screen origin. Outside it
// gives HTNOWHERE and inside the client area gives HTCLIENT. For the frame, an installed painter's
// hitTest answers before the built-in rules below.
LRESULT DefaultHitTest(Window* w, POINT screen) {
  POINT o = ScreenOrigin(w);
  RECT wr{o.x, o.y, o.x + RectWidth(w->rect), o.y + RectHeight(w->rect)};
  if (!PtInRect(&wr, screen)) return HTNOWHERE;
  RECT cr{o.x + w->client.left, o.y + w->client.top, o.x + w->client.right, o.y + w->client.bottom};
  if (PtInRect(&cr, screen)) return HTCLIENT;
  const auto& painter = CurrentNonClientPainterRef();
  if (painter.hitTest) return painter.hitTest(w->handle, screen);
  RECT in = platform::FrameInsets(w->style, w->exStyle);
  bool caption = (w->style & WS_CAPTION) == WS_CAPTION;
  // Resize bands exist only on thick-framed windows that are not maximized, and each band is 4
  // pixels wide. Corners are tested before single edges. With wr.left 100 and wr.top 50, the point
  // (102, 51) is in both the left and top bands, so it gives HTTOPLEFT.
  if (w->style & WS_THICKFRAME && !w->maximized) {
    int f = 4;
    bool left = screen.x < wr.left + f, right = screen.x >= wr.right - f;
    bool top = screen.y < wr.top + f, bottom = screen.y >= wr.bottom - f;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  // The caption is the strip between the left and right insets, below the window's top and above
  // the top inset's lower edge, at most kCaptionHeight tall. Any other frame point gives HTBORDER.
  if (caption && screen.y < wr.top + in.top && screen.x >= wr.left + in.left && screen.x < wr.right - in.right &&
      screen.y >= wr.top + in.top - platform::kCaptionHeight - (in.left > 2 ? 0 : 0))
    return HTCAPTION;
  return HTBORDER;
}

// A class background of 1 to 31 is taken as a system colour index plus one, so 6 gives
// GetSysColorBrush(5). Other values are returned as the brush itself, and a window without a class
// gives null.
HBRUSH ClassBrush(Window* w) {
  HBRUSH b = w->cls ? w->cls->background : nullptr;
  auto v = reinterpret_cast<std::uintptr_t>(b);
  if (v > 0 && v <= 31) return GetSysColorBrush(static_cast<int>(v - 1));  // COLOR_xxx + 1
  return b;
}

}  // namespace

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hWnd);
  if (!w) return 0;
  switch (Msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // Integer-resource names are not copied as text. Only top-level windows push the title to
      // the backend.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        w->text = cs->lpszName;
        if (w->IsTop()) platform::CurrentBackend().WindowTitle(hWnd, w->text);
      }
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      // The proposed rectangle shrinks by the frame insets and is clamped so it never inverts. A
      // rect 6 wide with left and right insets of 4 ends with right equal to left.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      RECT in = platform::FrameInsets(w->style, w->exStyle);
      r->left += in.left;
      r->top += in.top;
      r->right -= in.right;
      r->bottom -= in.bottom;
      if (r->right < r->left) r->right = r->left;
      if (r->bottom < r->top) r->bottom = r->top;
      return 0;
    }
    case WM_NCHITTEST: return DefaultHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: {
      const auto& painter = CurrentNonClientPainterRef();
      if (!painter.paint) return 0;
      HDC dc = GetWindowDC(hWnd);
      if (!dc) return 0;
      // The painter is told whether this window's top-level root is the active window.
      painter.paint(hWnd, dc, GetActiveWindow() == RootOf(hWnd));
      ReleaseDC(hWnd, dc);
      return 0;
    }
    case WM_NCACTIVATE:
      if (w->IsTop()) {
        w->frameDirty = true;
      }
      return TRUE;
    case WM_ACTIVATE:
      // A nonzero high word means activation while minimized, and then focus is left alone.
      // Otherwise focus moves to the window unless it already lies on the window or one of its
      // descendants.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
        HWND focus = GetFocus();
        if (!focus || !IsDescendant(hWnd, focus)) SetFocus(hWnd);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    // The return value is 1 only when the class brush filled the client rect in the DC passed in
    // wParam. A return of 0 tells the caller nothing was erased.
    case WM_ERASEBKGND: {
      HBRUSH b = ClassBrush(w);
      if (!b) return 0;
      RECT r;
      GetClientRect(hWnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, b);
      return 1;
    }
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SETTEXT: {
      const char* s = reinterpret_cast<const char*>(lParam);
      w->text = s ? s : "";
      if (w->IsTop()) {
        platform::CurrentBackend().WindowTitle(hWnd, w->text);
        if ((w->style & WS_CAPTION) == WS_CAPTION) w->frameDirty = true;
      }
      // Accessibility is notified for every window, not only top-level ones.
      platform::a11y::Notify(hWnd, platform::a11y::Event::NameChanged);
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buf = reinterpret_cast<char*>(lParam);
      int n = static_cast<int>(wParam);
      if (!buf || n <= 0) return 0;
      // At most n - 1 characters are copied, always followed by a terminator, and the count
      // without the terminator is returned. For "Hello" with n = 4 the buffer gets "Hel" and the
      // result is 3.
      int len = std::min<int>(static_cast<int>(w->text.size()), n - 1);
      std::memcpy(buf, w->text.data(), len);
      buf[len] = 0;
      return len;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETCURSOR: {
      // The parent decides first; then the class cursor in the client area.
      if (w->parent && Send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      // The window is looked up again because the parent's handler may have destroyed it.
      w = Find(hWnd);
      if (!w) return FALSE;
      // The hit code is read as a signed SHORT, so negative codes stay negative and fall through
      // to the arrow.
      SHORT hit = static_cast<SHORT>(LOWORD(lParam));
      if (hit == HTCLIENT) {
        SetCursor(w->cls->cursor);
      } else if (hit == HTLEFT || hit == HTRIGHT) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
      } else if (hit == HTTOP || hit == HTBOTTOM) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZENS));
      } else if (hit == HTTOPLEFT || hit == HTBOTTOMRIGHT) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
      } else if (hit == HTTOPRIGHT || hit == HTBOTTOMLEFT) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZENESW));
      } else {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      }
      return FALSE;
    }
    case WM_MOUSEACTIVATE:
      if (w->parent) {
        // A nonzero answer from the parent wins. Otherwise the window is activated.
        LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_NCLBUTTONDOWN:
      // A press on the caption becomes SC_MOVE, which starts a move drag from the current cursor
      // position.
      if (wParam == static_cast<WPARAM>(HTCAPTION))
        Send(hWnd, WM_SYSCOMMAND, SC_MOVE | static_cast<WPARAM>(HTCAPTION), lParam);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off before matching.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: Send(hWnd, WM_CLOSE); return 0;
        case SC_MOVE: platform::user::BeginMoveDrag(hWnd, CursorPosition()); return 0;
        case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hWnd, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); return 0;
        default: return 0;
      }
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam is set when Alt is held. Alt+F4 posts SC_CLOSE to the top-level root
      // rather than sending it.
      if (wParam == VK_F4 && (lParam & (LPARAM{1} << 29))) PostMessageA(RootOf(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_SETICON: {
      HICON icon = reinterpret_cast<HICON>(lParam);
      HICON old;
      // The new icon replaces the chosen slot and the previous icon is returned. The backend
      // always receives both icons.
      if (wParam == ICON_BIG) old = w->iconBig, w->iconBig = icon;
      else old = w->iconSmall, w->iconSmall = icon;
      if (w->IsTop()) platform::CurrentBackend().WindowIcon(hWnd, w->iconBig, w->iconSmall);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_CONTEXTMENU:
      if (w->parent) return Send(w->parent, WM_CONTEXTMENU, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      // A child that does not scroll hands the wheel to its parent.
      if ((w->style & WS_CHILD) && w->parent) return Send(w->parent, WM_MOUSEWHEEL, wParam, lParam);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      // WM_SIZE reports the client size unless the window is minimized. Each size is cut to 16
      // bits.
      if (!(wp->flags & SWP_NOSIZE) && !w->minimized)
        Send(hWnd, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
             MAKELPARAM(static_cast<WORD>(RectWidth(w->client)), static_cast<WORD>(RectHeight(w->client))));
      // The window is looked up again because a WM_SIZE handler may have destroyed it. WM_MOVE
      // reports the client area's top-left in the parent's client coordinates.
      w = Find(hWnd);
      if (w && !(wp->flags & SWP_NOMOVE))
        Send(hWnd, WM_MOVE, 0,
             MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left), static_cast<WORD>(w->rect.top + w->client.top)));
      return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Edit controls and list boxes get the window colour, and every other control gets the 3D
      // face colour.
      bool edit = Msg == WM_CTLCOLOREDIT || Msg == WM_CTLCOLORLISTBOX;
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(edit ? COLOR_WINDOW : COLOR_3DFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(edit ? COLOR_WINDOW : COLOR_3DFACE));
    }
    case WM_PARENTNOTIFY:
    default: return 0;
  }
}
