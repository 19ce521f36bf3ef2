// The window unit's window: class and creation styles, position modes, icons,
// the background painting, activation, closing with veto and destruction.
#include <algorithm>

#include "pictures/drawing.h"
#include "pictures/icon_directory.h"
#include "pictures/picture.h"
#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/user.h"
#include "runtime/core/commands.h"
#include "runtime/core/runtime_app.h"
#include "runtime/windows/form_manager.h"
#include "runtime/windows/win_form.h"

namespace ondra {
namespace {

// The class used when the properties name none.
constexpr char kDefaultWindowClass[] = "WTWindow";
constexpr UINT kQueryEndSession = 0x0011;
// ApplyFrameStyles clears these and the caption and box bits before FrameStyles adds them again,
// so no bit left by the old border stays set.
constexpr DWORD kFrameStyles = WS_DLGFRAME | WS_THICKFRAME;
constexpr DWORD kFrameExStyles = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE;

// The class brush paints nothing: Paint fills the whole client area and WM_ERASEBKGND is answered
// without erasing.
bool RegisterWindowClass(const char* name) {
  return platform::RegisterFrameworkClass(name, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                          static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
}

// The styles that the border, caption and boxes give.
void FrameStyles(const WindowProperties& p, bool child, DWORD& style, DWORD& exStyle) {
  // A caption needs a border and either caption text or a control box; the system menu comes only
  // with a caption.
  if (p.border != 0 && (!p.caption.empty() || p.controlBox)) {
    style |= WS_CAPTION;
    if (p.controlBox) style |= WS_SYSMENU;
  }
  // For example, border 3 on a top-level window with a caption gives WS_CAPTION, WS_DLGFRAME,
  // WS_THICKFRAME and WS_EX_TOOLWINDOW; border 0 gives no caption or frame, though the boxes are
  // still added.
  if (p.border != 0 && !child) style |= WS_DLGFRAME;
  switch (p.border) {
    case 1: style |= WS_THICKFRAME; break;
    case 3: style |= WS_THICKFRAME; exStyle |= WS_EX_TOOLWINDOW; break;
    case 4: exStyle |= WS_EX_TOOLWINDOW; break;
    case 5: style |= WS_THICKFRAME; exStyle |= WS_EX_CLIENTEDGE; break;
    case 6: exStyle |= WS_EX_CLIENTEDGE; break;
    default: break;
  }
  if (p.minimiseBox) style |= WS_MINIMIZEBOX;
  if (p.maximiseBox) style |= WS_MAXIMIZEBOX;
  // A child window never gets a sizing frame, whatever the border.
  if (child) style &= ~WS_THICKFRAME;
}

COLORREF ResolveColour(std::uint32_t colour) {
  return colour == 0xFF000000 ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(colour & 0xFFFFFF);
}

// The work area of the monitor nearest the window; if that fails, the system work area, and if
// that also fails, the whole primary screen.
RECT WorkArea(HWND hwnd) {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
  if (monitor && GetMonitorInfoA(monitor, &info)) return info.rcWork;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// Icon-file bytes to an icon of the given size (with the file's other sizes
// for device scales); null when they are not an icon.
HICON IconFromBytes(const std::vector<std::uint8_t>& bytes, int width, int height) {
  auto entry = pictures::ChooseIconEntry(bytes.data(), bytes.size());
  if (!entry || entry->type != 1) return nullptr;
  return pictures::IconFromFileBytes(bytes.data(), bytes.size(), width, height);
}

// The window layer's part of the Destroy command.
void DestroyByReference(std::uint32_t windowId, std::uint32_t unitId, bool atOnce) {
  FormManager& fm = FormManager::Instance();
  WindowForm* form = fm.FindForm(windowId);
  if (!form || !fm.IsOpen(*form)) return;
  WTWindow* window = form->Window();
  // A unit id of zero, one with its top four bits clear, or the id of record 0 names the window
  // itself, which is destroyed at once or through a posted message.
  if (unitId == 0 || (unitId >> 28) == 0 || unitId == form->units[0].unitId) {
    if (atOnce) {
      window->DestroyNow();
    } else {
      window->RequestDeferredDestroy();
    }
    return;
  }
  int at = form->IndexOf(unitId);
  // A unit not found, record 0 and menu items are left alone here.
  if (at <= 0 || form->units[static_cast<std::size_t>(at)].IsMenuItem()) return;
  HWND unitWindow = FormManager::UnitWindow(form->units[static_cast<std::size_t>(at)]);
  if (!unitWindow || !IsWindow(unitWindow)) return;
  const bool hadChildren = GetWindow(unitWindow, GW_CHILD) != nullptr;
  DestroyWindow(unitWindow);
  // A unit with child windows keeps its record; only a childless unit also loses its record below.
  if (hadChildren) return;
  // The record goes too, and with it the unit's place in its container.
  at = form->IndexOf(unitId);
  if (at <= 0) return;
  for (UnitRecord& other : form->units) {
    auto& list = other.children;
    list.erase(std::remove(list.begin(), list.end(), unitId), list.end());
  }
  form->units.erase(form->units.begin() + at);
  // Menu commands and accelerators are numbered by record index, so the
  // items after the removed record have moved: bind them afresh.
  const bool menuMoved = std::any_of(form->units.begin() + at, form->units.end(),
                                     [](const UnitRecord& u) { return u.IsMenuItem(); });
  if (menuMoved) window->RebuildMenu();
}

}  // namespace

// The small icon may be the same handle as the big one, so it is destroyed only when it differs.
WTWindow::~WTWindow() {
  if (bigIcon_) DestroyIcon(bigIcon_);
  if (smallIcon_ && smallIcon_ != bigIcon_) DestroyIcon(smallIcon_);
  if (trayIcon_) DestroyIcon(trayIcon_);
  if (menu_) DestroyMenu(menu_);
}

// Looked up by windowId_ on each call, so it is null once the form is no longer found.
WindowForm* WTWindow::Form() const { return FormManager::Instance().FindForm(windowId_); }

bool WTWindow::Create(DWORD style, HWND owner, HMENU menu, int left, int top, int width, int height) {
  SetDestroyUnitHook(&DestroyByReference);
  const char* className = props_.className.empty() ? kDefaultWindowClass : props_.className.c_str();
  if (!RegisterWindowClass(className)) return false;
  style |= WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  FrameStyles(props_, child_, style, exStyle);
  // Mode 1 centres on the primary screen: a screen 1920 wide and a window 800 wide give a left of
  // 560. Mode 3 maximises only a window with a sizing frame.
  if (props_.position == 1) {
    left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  } else if (props_.position == 2) {
    style |= WS_MINIMIZE;
  } else if (props_.position == 3 && (style & WS_THICKFRAME)) {
    style |= WS_MAXIMIZE;
  }
  if (child_) {
    style |= WS_CHILD;
  } else if (owner) {
    style |= WS_POPUP;
  } else if (!props_.showInTaskBar || FormManager::Instance().CreatingModal()) {
    owner = RuntimeApp::Instance().HiddenOwner();
  }
  if (!CreateEx(exStyle, className, props_.caption.c_str(), style, left, top, width, height, owner, menu)) {
    return false;
  }
  // The window owns the menu from here on; OnDestroy and the destructor destroy it.
  menu_ = menu;
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  // When the platform created the window at a different outer size than asked for, it is set to
  // the asked size, unless it starts minimised or maximised.
  if (!(style & (WS_MINIMIZE | WS_MAXIMIZE)) &&
      (rect.right - rect.left != width || rect.bottom - rect.top != height)) {
    SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The shape is built after the size is settled, because its region is made from the window's
  // outer size.
  ApplyIcon();
  ApplyShape();
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  if (props_.alwaysOnTop) ApplyAlwaysOnTop();
  StartSound();
  return true;
}

void WTWindow::ApplyFrameStyles() {
  if (!hwnd_) return;
  DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_EXSTYLE));
  style &= ~(kFrameStyles | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  exStyle &= ~kFrameExStyles;
  FrameStyles(props_, child_, style, exStyle);
  SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(style));
  SetWindowLongA(hwnd_, GWL_EXSTYLE, static_cast<LONG>(exStyle));
  // SWP_FRAMECHANGED makes the changed frame styles take effect and recomputes the client area.
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// Both icon sizes are built from the icon bytes; any size that fails falls back to the
// application's default. The old icons are destroyed only after the new ones are set, so the
// window never holds a destroyed icon.
void WTWindow::ApplyIcon() {
  if (!hwnd_) return;
  HICON big = nullptr, small = nullptr;
  if (!props_.icon.empty()) {
    big = IconFromBytes(props_.icon, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    small = IconFromBytes(props_.icon, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  }
  HICON oldBig = bigIcon_, oldSmall = smallIcon_;
  bigIcon_ = big;
  smallIcon_ = small;
  HICON defaultBig = nullptr, defaultSmall = nullptr;
  if (!big || !small) RuntimeApp::Instance().DefaultIcons(defaultBig, defaultSmall);
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big ? big : defaultBig));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small ? small : defaultSmall));
  // Only the icons made from the data are ours to destroy.
  if (oldBig) DestroyIcon(oldBig);
  if (oldSmall && oldSmall != oldBig) DestroyIcon(oldSmall);
}

void WTWindow::ApplyShape() {
  if (!hwnd_) return;
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  HRGN region = MakeShapeRegion(props_.shape, rect.right - rect.left, rect.bottom - rect.top);
  // A null region clears the shape only for shape 0; for any other shape a failed region leaves
  // the current one in place.
  if (region || props_.shape == 0) SetWindowRgn(hwnd_, region, TRUE);
}

void WTWindow::ApplyAlwaysOnTop() {
  if (!hwnd_) return;
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(hwnd_, props_.alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  if (props_.alwaysOnTop) return;
  // Windows without a task-bar button stay above the window that left the top.
  for (auto& form : FormManager::Instance().Forms()) {
    if (!FormManager::Instance().IsOpen(*form)) continue;
    WTWindow* other = form->Window();
    if (other == this || other->props_.showInTaskBar) continue;
    if (GetWindowLongA(other->hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) {
      SetWindowPos(other->hwnd_, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
    }
  }
}

// Mode 1 restores the window first so that it is centred at its normal size.
void WTWindow::ApplyPosition() {
  switch (props_.position) {
    case 0: ShowWindow(hwnd_, SW_SHOWNORMAL); break;
    case 1: {
      if (IsIconic(hwnd_) || IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
      RECT rect{};
      GetWindowRect(hwnd_, &rect);
      int width = rect.right - rect.left, height = rect.bottom - rect.top;
      SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case 2: ShowWindow(hwnd_, SW_MINIMIZE); break;
    case 3: Maximise(); break;
    default: break;
  }
}

// Shows the window maximised, then stretches it over the work area of its monitor so that it does
// not cover the task bar.
void WTWindow::Maximise() {
  if (IsIconic(hwnd_) || IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
  ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
  RECT area = WorkArea(hwnd_);
  SetWindowPos(hwnd_, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd_, SW_SHOW);
}

std::int32_t WTWindow::LivePosition() const {
  // Without a live window the stored mode is reported, except that centred reports as normal:
  // stored 1 gives 0, stored 3 gives 3.
  if (!hwnd_ || !IsWindow(hwnd_)) return props_.position == 1 ? 0 : props_.position;
  if (IsIconic(hwnd_)) return 2;
  if (IsZoomed(hwnd_)) return 3;
  return 0;
}

// ---------------------------------------------------------------- painting

void WTWindow::BackgroundChanged() {
  if (!hwnd_) return;
  InvalidateRect(hwnd_, nullptr, TRUE);
  // Transparent children show the background, so they are painted again too.
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child) && (GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) {
      InvalidateRect(child, nullptr, TRUE);
    }
  }
}

// The client area is filled with the background colour on every paint, since the erase step is
// skipped.
void WTWindow::Paint() {
  platform::PaintDC paint(hwnd_);
  HDC dc = paint;
  RECT client{};
  GetClientRect(hwnd_, &client);
  const COLORREF colour = ResolveColour(props_.backgroundColour);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  if (props_.picture.empty()) return;
  // Decoding is tried once per picture; pictureTried_ keeps bytes that fail to decode from being
  // decoded again on every paint.
  if (!picture_ && !pictureTried_) {
    pictureTried_ = true;
    picture_ = pictures::DecodeBytes(props_.picture.data(), props_.picture.size());
  }
  if (!picture_) return;
  // Drawn from the decoded pixels: a large picture is not held a second time
  // as a bitmap while it is painted.
  const pictures::DecodedPicture& picture = *picture_;
  if (picture.width <= 0 || picture.height <= 0) return;
  const int cw = client.right, ch = client.bottom, pw = picture.width, ph = picture.height;
  int oldMode = SetStretchBltMode(dc, pictures::PictureStretchMode());
  // Mode 0 draws at natural size from the top-left, 1 tiles, 2 centres and shrinks to fit, and any
  // other mode stretches over the client area.
  switch (props_.pictureMode) {
    case 0: pictures::DrawDecoded(dc, picture, 0, 0, pw, ph, colour); break;
    case 1:
      // Tiles are drawn from the top-left at natural size until they cover the client; a client of
      // zero size gets none.
      for (int y = 0; y < ch; y += ph) {
        for (int x = 0; x < cw; x += pw) pictures::DrawDecoded(dc, picture, x, y, pw, ph, colour);
      }
      break;
    case 2: {
      int w = pw, h = ph;
      if (w > cw || h > ch) {
        // Shrink to fit, keeping the proportions; never enlarge.
        if (static_cast<long long>(pw) * ch > static_cast<long long>(ph) * cw) {
          w = cw;
          h = std::max(1, MulDiv(ph, cw, pw));
        } else {
          h = ch;
          w = std::max(1, MulDiv(pw, ch, ph));
        }
      }
      pictures::DrawDecoded(dc, picture, (cw - w) / 2, (ch - h) / 2, w, h, colour);
      break;
    }
    default: pictures::DrawDecoded(dc, picture, 0, 0, cw, ch, colour); break;
  }
  SetStretchBltMode(dc, oldMode);
}

// ---------------------------------------------------------------- activation and focus

void WTWindow::OnActivate(bool active) {
  // On deactivation the focused child is remembered so that OnSetFocus can give focus back to it.
  FormManager& fm = FormManager::Instance();
  if (!active) {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
    fm.Raise(windowId_, 0, window_event::kDeactivated);
    return;
  }
  // The first-activation event is raised once; its handler may destroy the window, so the
  // activated event follows only while the window still exists.
  if (firstActivation_) {
    firstActivation_ = false;
    fm.Raise(windowId_, 0, window_event::kFirstActivation);
    if (!IsWindow(hwnd_)) return;
  }
  fm.Raise(windowId_, 0, window_event::kActivated);
}

void WTWindow::OnSetFocus() {
  // The handle is kept because the focus handler may destroy the window, and if the handler moved
  // focus elsewhere, that focus stays.
  HWND self = hwnd_;
  FormManager::Instance().Raise(windowId_, 0, common_event::kFocusGained);
  if (!IsWindow(self) || GetFocus() != self) return;
  // The remembered child is used only while it is still this window's child, visible and enabled;
  // otherwise focus goes to the first unit in focus order.
  if (lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd_, lastFocus_) && IsWindowVisible(lastFocus_) &&
      IsWindowEnabled(lastFocus_)) {
    SetFocus(lastFocus_);
    return;
  }
  std::vector<UnitRecord*> order = FocusOrder();
  if (!order.empty()) SetFocus(FormManager::UnitWindow(*order.front()));
}

// ---------------------------------------------------------------- closing

void WTWindow::RequestDeferredDestroy() {
  // The destroy happens when the posted message comes back, after the current handler has
  // returned; closing_ lets that message know it is still wanted.
  if (!hwnd_) return;
  closing_ = true;
  PostMessage(kWindowDeferredDestroyMessage);
}

void WTWindow::DestroyNow() {
  if (!hwnd_) return;
  closing_ = true;
  // The modal state ends before the window goes.
  FormManager::Instance().EndModalState(*this);
  DestroyWindow();
}

void WTWindow::Close() {
  FormManager& fm = FormManager::Instance();
  HWND self = hwnd_;
  // Only a top-level window that is not being reloaded can refuse to close.
  const bool vetoable = !child_ && !reload_;
  // Both events are raised in turn. A handler that sets the result to 0 stops the close, while an
  // unset result lets it go on; if a handler destroyed the window, nothing more is done.
  for (std::int32_t event : {window_event::kCloseRequest, window_event::kCloseQuery}) {
    std::int32_t result = 0;
    bool set = false;
    fm.Raise(windowId_, 0, event, {}, &result, &set);
    if (!IsWindow(self)) return;
    if (vetoable && set && result == 0) return;
  }
  fm.EndModalState(*this);
  DestroyWindow();
}

void WTWindow::OnDestroy() {
  if (helpOpened_) {
    WinHelpA(hwnd_, nullptr, HELP_QUIT, 0);
    helpOpened_ = false;
  }
  if (menu_) {
    // The menu is taken off the window before it is destroyed, so the window never refers to a
    // destroyed menu.
    SetMenu(hwnd_, nullptr);
    DestroyMenu(menu_);
    menu_ = nullptr;
  }
  if (trayIcon_) SetTrayIcon(nullptr, nullptr);
  StopSound();
}

// ---------------------------------------------------------------- the window procedure

LRESULT WTWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  FormManager& fm = FormManager::Instance();
  // The menu bar sees each message first; messages it handles go no further.
  if (LRESULT handled = 0; platform::MenuBarMessage(hwnd_, msg, wParam, lParam, &handled)) return handled;
  switch (msg) {
    case kWindowReadyMessage:
      // ready_ holds back the moved, resized, shown and hidden events until the window is ready.
      ready_ = true;
      RebuildMenu();
      return 0;
    case kWindowDeferredDestroyMessage:
      if (closing_) {
        // Clearing closing_ makes any further posted destroy message do nothing.
        closing_ = false;
        fm.EndModalState(*this);
        DestroyWindow();
      }
      return 0;
    case kTrayCallbackMessage:
      OnTrayMessage(lParam);
      return 0;
    case WM_GETACCESSIBLE: {
      // A loaded window is a frame named by its caption (a window inside
      // another one, a panel).
      auto* info = reinterpret_cast<platform::a11y::AccessibleInfo*>(lParam);
      const bool child = (GetWindowLongA(hwnd_, GWL_STYLE) & WS_CHILD) != 0;
      info->role = child ? platform::a11y::Role::Panel : platform::a11y::Role::Frame;
      char caption[512];
      const int n = GetWindowTextA(hwnd_, caption, sizeof caption);
      info->name.assign(caption, n > 0 ? static_cast<std::size_t>(n) : 0);
      platform::DescribeMenuBar(hwnd_, info);
      return 1;
    }
    case WM_ACCESSIBLEACTION:
      // Only actions with lParam 0 go to the menu bar.
      return lParam == 0 && platform::MenuBarAction(hwnd_, static_cast<int>(wParam));
    case WM_CLOSE:
      Close();
      return 0;
    case kQueryEndSession: {
      std::int32_t result = 0;
      bool set = false;
      fm.Raise(windowId_, 0, window_event::kCloseQuery, {}, &result, &set);
      // A handler that sets the result to 0 refuses the end of the session; any other outcome
      // allows it.
      return set && result == 0 ? FALSE : TRUE;
    }
    case WM_SETCURSOR:
      // Units ask their parent first, so the window decides for all of them:
      // a unit (or the window itself) with a mouse pointer of its own shows it.
      if (LOWORD(lParam) == HTCLIENT) {
        auto under = reinterpret_cast<HWND>(wParam);
        WindowForm* form = Form();
        UnitRecord* unit = under == hwnd_ ? (form && !form->units.empty() ? &form->units[0] : nullptr)
                                          : ComponentOf(under);
        if (unit && unit->cursor) {
          SetCursor(unit->cursor);
          return TRUE;
        }
      }
      break;
    case WM_ERASEBKGND:
      return 1;  // the whole client area is painted in WM_PAINT
    case WM_PAINT:
      Paint();
      return 0;
    case WM_MOVE:
      if (ready_) fm.Raise(windowId_, 0, window_event::kMoved);
      break;
    case WM_SIZE:
      // A shaped window builds its region again at each size, because the region follows the
      // window's outer size.
      if (props_.shape != 0) ApplyShape();
      if (ready_) fm.Raise(windowId_, 0, window_event::kResized);
      break;
    case WM_SHOWWINDOW:
      if (ready_) fm.Raise(windowId_, 0, wParam ? window_event::kShown : window_event::kHidden);
      break;
    case WM_ACTIVATE: {
      HWND self = hwnd_;
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      // The activation handlers may destroy the window, and a destroyed window's message is not
      // passed on.
      if (!IsWindow(self)) return 0;
      break;
    }
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_NCACTIVATE:
      // While titleStaysActive is set, an enabled window is told to keep drawing an active title
      // when it loses activation.
      if (!wParam && props_.titleStaysActive && IsWindowEnabled(hwnd_)) {
        return Wnd::WindowProc(msg, TRUE, lParam);
      }
      break;
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off before the test, so any move, by mouse or
      // by keyboard, is refused for a window that is not movable.
      if ((wParam & 0xFFF0) == SC_MOVE && !props_.movable) return 0;
      break;
    case WM_COMMAND:
      // Only command ids from 20000 to 57599 with no control handle go to OnCommand; others take
      // the default path.
      if (lParam == 0 && LOWORD(wParam) >= 20000 && LOWORD(wParam) < 57600) {
        OnCommand(wParam);
        return 0;
      }
      break;
    case WM_DESTROY:
      // destroyed_ is set and the form manager told before OnDestroy frees the menu, help, tray
      // icon and sound.
      destroyed_ = true;
      fm.OnWindowDestroying(*this);
      OnDestroy();
      break;
    case WM_NCDESTROY:
      // The form's records are put back now, while the platform finishes
      // destroying the window, and not when this object is deleted: that may
      // wait until a handler of this window returns, and by then the handler
      // may have loaded the form again.
      fm.OnWindowDestroyed(*this);
      break;
    default:
      break;
  }
  return Wnd::WindowProc(msg, wParam, lParam);
}

// The object deletes itself once the platform is done with the window; the application is told
// afterwards and nothing reads a member after the delete.
void WTWindow::PostNcDestroy() {
  delete this;
  RuntimeApp::Instance().OnWindowObjectDestroyed();
}

}  // namespace ondra
