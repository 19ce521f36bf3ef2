// The menu bar a top-level window draws in its frame: its room, painting,
// opening its popups by mouse and keyboard, and what screen readers see of it.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "menu_internal.h"
#include "menu_popup.h"
#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/menu.h"
#include "platform/user.h"

namespace platform {

int MenuBarHeight() {
  const int h = GetSystemMetrics(SM_CYMENU);
  // A SM_CYMENU value of zero or less falls back to 19 pixels, so every bar rectangle computed
  // from this height is non-empty.
  return h > 0 ? h : 19;
}

namespace {

// Pixels on each side of an item's label, so a labelled item is its text width plus 12; a
// separator takes a single padding (6) and draws nothing.
constexpr int kBarItemPadding = 6;

// The bar's state per window: the item under the pointer and the item whose
// popup is open.
struct BarStates {
  // A window with no entry reads as -1 through StateOf; SetState erases entries rather than
  // storing negatives, and menu_bar::Forget drops both entries for a window.
  std::map<HWND, int> hot;
  std::map<HWND, int> open;
};
// A function-local static, built on first use and shared by painting, hit testing, keyboard mode
// and the accessibility description.
BarStates& States() {
  static BarStates states;
  return states;
}

// The bar in window coordinates: the strip just above the client area.
RECT BarRect(HWND window) {
  RECT wr{}, cr{};
  GetWindowRect(window, &wr);
  GetClientRect(window, &cr);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // The client origin minus the window origin is the client area's offset inside the frame; e.g. a
  // window at screen (100,50) with its client origin at (104,92) and a 19-pixel bar gives a bar
  // from (4,23) to (4+client width,42).
  const int left = origin.x - wr.left, top = origin.y - wr.top;
  return RECT{left, top - MenuBarHeight(), left + cr.right, top};
}

// The items' rectangles in window coordinates, one per item of the bar.
std::vector<RECT> BarItemRects(HWND window, HDC dc) {
  std::vector<RECT> rects;
  // A window without a menu, or a menu without an item list, gives no rectangles, so callers
  // looping over them do nothing.
  const auto* items = MenuItems(GetMenu(window));
  if (!items) return rects;
  const RECT bar = BarRect(window);
  int x = bar.left;
  for (const MenuItem& item : *items) {
    // Without a DC labels are not measured, and each item is only 12 pixels wide.
    int width = 2 * kBarItemPadding;
    if (item.flags & MF_SEPARATOR) {
      width = kBarItemPadding;
    } else if (dc) {
      const std::string label = menu_popup::Label(item.text);
      RECT r{0, 0, 0, 0};
      DrawTextA(dc, label.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
      width += r.right - r.left;
    }
    // Inset by one pixel top and bottom for the edges PaintBar draws; BarItemAt stretches them
    // back to the full bar height for hit testing.
    rects.push_back(RECT{x, bar.top + 1, x + width, bar.bottom - 1});
    // Items run left to right with no wrapping, so later ones can lie past the bar's right end;
    // PaintBar stops at the first one starting beyond it.
    x += width;
  }
  return rects;
}

std::vector<RECT> MeasureBar(HWND window) {
  HDC dc = GetWindowDC(window);
  // The same stock font PaintBar selects, so hit rectangles match the drawn labels; if no DC is
  // obtained the rectangles fall back to padding-only widths.
  HGDIOBJ old = dc ? SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)) : nullptr;
  std::vector<RECT> rects = BarItemRects(window, dc);
  if (dc) {
    SelectObject(dc, old);
    ReleaseDC(window, dc);
  }
  return rects;
}

// -1 means no hot or open item for the window.
int StateOf(const std::map<HWND, int>& states, HWND window) {
  auto it = states.find(window);
  return it == states.end() ? -1 : it->second;
}

void PaintBar(HWND window) {
  const auto* items = MenuItems(GetMenu(window));
  // With no items nothing is painted, not even the bar's background.
  HDC dc = items ? GetWindowDC(window) : nullptr;
  if (!dc) return;
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT bar = BarRect(window);
  FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
  SetBkMode(dc, TRANSPARENT);
  const std::vector<RECT> rects = BarItemRects(window, dc);
  const int hot = StateOf(States().hot, window), open = StateOf(States().open, window);
  // Bounded by both sizes in case the rectangles and items differ in count.
  for (std::size_t i = 0; i < items->size() && i < rects.size(); ++i) {
    const MenuItem& item = (*items)[i];
    if (item.flags & MF_SEPARATOR) continue;
    RECT r = rects[i];
    if (r.left >= bar.right) break;
    const bool greyed = item.flags & (MF_GRAYED | MF_DISABLED);
    // The open item is drawn sunken and wins over hot; a hot item is drawn raised only when it is
    // not greyed.
    if (static_cast<int>(i) == open) {
      DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    } else if (static_cast<int>(i) == hot && !greyed) {
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    }
    SetTextColor(dc, GetSysColor(greyed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    RECT text = r;
    // The open item's label shifts one pixel right and down, matching the sunken edge.
    if (static_cast<int>(i) == open) OffsetRect(&text, 1, 1);
    const std::string label = menu_popup::Label(item.text);
    DrawTextA(dc, label.c_str(), -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(window, dc);
}

// The bar item under a screen point, or -1.
int BarItemAt(HWND window, POINT screen) {
  RECT wr{};
  GetWindowRect(window, &wr);
  // Converts the screen point to window coordinates, the space BarRect and the item rectangles
  // use.
  POINT p{screen.x - wr.left, screen.y - wr.top};
  const RECT bar = BarRect(window);
  if (!PtInRect(&bar, p)) return -1;
  // Measured with its own window DC, so this works from any message without a caller-supplied DC.
  const std::vector<RECT> rects = MeasureBar(window);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    RECT r = rects[i];
    // Covers the pixel rows the inset leaves, so a point on the bar's top or bottom row still hits
    // an item.
    r.top = bar.top;
    r.bottom = bar.bottom;
    if (PtInRect(&r, p)) return static_cast<int>(i);
  }
  return -1;
}

void SetState(std::map<HWND, int>& states, HWND window, int index) {
  // An unchanged index returns before repainting or notifying, so repeated moves over one item
  // cause no redraw.
  if (StateOf(states, window) == index) return;
  if (index < 0) states.erase(window);
  else states[window] = index;
  // Repaints immediately and tells screen readers, since both hot and open items are reported as
  // selected.
  PaintBar(window);
  a11y::Notify(window, a11y::Event::StateChanged);
}

// Separators and greyed or disabled items can be neither opened nor sent as commands.
bool Openable(const MenuItem& item) {
  return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// Opens the bar item's popup, following Left, Right and the pointer to the
// neighbouring items; an item without a popup sends its command at once.
void RunBarItem(HWND window, int index, bool fromKeyboard) {
  // Each pass runs one item; switching to a neighbour continues the loop instead of recursing, and
  // a destroyed window ends it.
  while (IsWindow(window)) {
    HMENU bar = GetMenu(window);
    const auto* items = MenuItems(bar);
    // The menu is read again on every pass because the window's menu may have changed while a
    // popup ran.
    if (!items || index < 0 || static_cast<std::size_t>(index) >= items->size()) return;
    // Held by value, so the loop does not depend on the item list staying put while Track runs.
    const MenuItem item = (*items)[static_cast<std::size_t>(index)];
    if (!Openable(item)) return;
    if (!(item.flags & MF_POPUP)) {
      // An item without a popup sends its id at once and ends the loop.
      SendMessageA(window, WM_COMMAND, item.id, 0);
      return;
    }
    const std::vector<RECT> rects = MeasureBar(window);
    RECT wr{};
    GetWindowRect(window, &wr);
    const RECT& r = rects[static_cast<std::size_t>(index)];
    // Marked open before tracking so the bar shows the item sunken while its popup is up.
    SetState(States().open, window, index);
    menu_popup::Options options;
    // Keyboard opening selects the first selectable item; mouse opening selects nothing.
    options.selectFirst = fromKeyboard;
    options.barItem = index;
    // Lets the popup loop see the pointer over another bar item and report it as switchTo.
    options.barItemAt = [window](POINT p) { return BarItemAt(window, p); };
    // A popup item's id holds its sub-menu handle; the popup opens under the bar at the item's
    // left, in screen coordinates.
    const menu_popup::Result result = menu_popup::Track(reinterpret_cast<HMENU>(item.id),
                                                        POINT{wr.left + r.left, wr.top + BarRect(window).bottom},
                                                        window, options);
    // The owner may be destroyed while the popup's loop runs.
    if (!IsWindow(window)) return;
    SetState(States().open, window, -1);
    if (result.chosen) {
      // Posted, so the command is handled from the message loop rather than inside this call.
      PostMessageA(window, WM_COMMAND, result.command, 0);
      return;
    }
    if (result.switchTo >= 0) {
      index = result.switchTo;
      // A pointer-driven switch opens the next popup without selecting its first item.
      fromKeyboard = false;
      continue;
    }
    // barMove 0 with nothing chosen means the menu was dismissed.
    if (result.barMove == 0) return;
    // The next item along that has a popup to open.
    const auto* now = MenuItems(GetMenu(window));
    if (!now || now->empty()) return;
    const int n = static_cast<int>(now->size());
    int next = index;
    for (int k = 0; k < n; ++k) {
      // Wraps in both directions; e.g. 4 items, index 0, barMove -1 gives ((-1 % 4) + 4) % 4 = 3.
      next = ((next + result.barMove) % n + n) % n;
      const MenuItem& candidate = (*now)[static_cast<std::size_t>(next)];
      if (Openable(candidate) && (candidate.flags & MF_POPUP)) break;
    }
    // With a step of 1 or -1, n steps return to index, so ending there means no other item has a
    // popup to open.
    if (next == index) return;
    index = next;
    // Arrow-key moves open the neighbour with its first item selected.
    fromKeyboard = true;
  }
}

// The position of the bar item whose caption marks `key` with "&", or -1.
int BarItemWithMnemonic(HWND window, UINT key) {
  const auto* items = MenuItems(GetMenu(window));
  if (!items) return -1;
  // Letter and digit virtual-key codes match their uppercase characters, so lowering the low byte
  // gives the character to compare with.
  const char lower = static_cast<char>(std::tolower(static_cast<int>(key & 0xFF)));
  for (std::size_t i = 0; i < items->size(); ++i) {
    const std::string label = menu_popup::Label((*items)[i].text);
    // Stops one short of the end, so a trailing "&" marks nothing.
    for (std::size_t k = 0; k + 1 < label.size(); ++k) {
      const auto c = static_cast<unsigned char>(label[k]);
      if (c >= 0x81) {  // a double-byte character: its trail byte is no '&'
        ++k;
        continue;
      }
      if (c != '&') continue;
      if (label[k + 1] == '&') {  // "&&" is a literal ampersand
        ++k;
        continue;
      }
      if (std::tolower(static_cast<unsigned char>(label[k + 1])) == lower) return static_cast<int>(i);
      // Only the first single "&" in a label counts; a mismatch there moves on to the next item.
      break;
    }
  }
  return -1;
}

// The next bar item from `from` in direction `step` that is not a separator,
// wrapping; `from` itself when there is none.
int NextBarItem(HWND window, int from, int step) {
  const auto* items = MenuItems(GetMenu(window));
  // -1 only for a missing or empty menu; when every item is a separator, `from` comes back
  // unchanged.
  if (!items || items->empty()) return -1;
  const int n = static_cast<int>(items->size());
  int at = from;
  for (int k = 0; k < n; ++k) {
    at = ((at + step) % n + n) % n;
    if (!((*items)[static_cast<std::size_t>(at)].flags & MF_SEPARATOR)) return at;
  }
  return from;
}

bool IsLetterOrDigit(UINT vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }
bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
         m == WM_RBUTTONDBLCLK || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN;
}

// The window whose Alt key went down with no other key since.
HWND g_altArmed = nullptr;

// The bar's keyboard mode: the marked item is drawn hot until an item opens
// or the mode is left. Runs its own loop, as an open popup does.
void RunBarKeyboard(HWND window) {
  // Starting from -1 with step 1 gives the first non-separator item, e.g. 1 for [separator, File].
  int marked = NextBarItem(window, -1, 1);
  if (marked < 0) return;
  SetState(States().hot, window, marked);
  // Set only by Down, Up, Enter or a matching mnemonic; every other way out leaves it -1 and opens
  // nothing.
  int open = -1;
  for (;;) {
    MSG msg;
    // A WM_QUIT or a failed GetMessage ends the mode.
    if (!menu_popup::NextMenuMessage(msg)) break;
    const UINT m = msg.message;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
      const auto vk = static_cast<UINT>(msg.wParam);
      if (vk == VK_LEFT || vk == VK_RIGHT) {
        marked = NextBarItem(window, marked, vk == VK_LEFT ? -1 : 1);
        SetState(States().hot, window, marked);
      } else if (vk == VK_DOWN || vk == VK_UP || vk == VK_RETURN) {
        // Down, Up and Enter all open the marked item.
        open = marked;
        break;
      } else if (vk == VK_ESCAPE || vk == VK_MENU || vk == VK_F10) {
        break;
      } else if (IsLetterOrDigit(vk)) {
        // A letter or digit that matches no mnemonic keeps the mode.
        if ((open = BarItemWithMnemonic(window, vk)) >= 0) break;
      }
    } else if (m == WM_KEYUP || m == WM_SYSKEYUP || m == WM_CHAR || m == WM_SYSCHAR) {
      // the bar has the keyboard
    } else if (IsButtonDown(m)) {
      // A click leaves the mode and then does what it does.
      PostMessageA(msg.hwnd, m, msg.wParam, msg.lParam);
      // Reposted so the click is handled normally after the mode is left.
      break;
    } else {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // Destroying or deactivating the window leaves the mode.
    if (!IsWindow(window) || GetActiveWindow() != window) break;
  }
  if (!IsWindow(window)) return;
  // The hot mark is cleared first so an opened item is drawn only as open.
  SetState(States().hot, window, -1);
  // Opened after this loop has ended, so the popup's loop does not run nested inside this one.
  if (open >= 0) RunBarItem(window, open, true);
}

}  // namespace

void NoteMenuBarInput(HWND window, const MSG& msg) {
  const UINT m = msg.message;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    // Any other key disarms, so Alt used in a chord does not enter the bar's mode when it is
    // released.
    if (msg.wParam != VK_MENU) {
      g_altArmed = nullptr;
    } else if (!(msg.lParam & (LPARAM{1} << 30))) {
      // Bit 30 of lParam is set when the key was already down.
      g_altArmed = window;  // a fresh press; a repeat keeps the state
    }
  } else if (IsButtonDown(m)) {
    // A click between Alt's press and release also disarms.
    g_altArmed = nullptr;
  }
}

bool MenuBarKeyboard(HWND window, const MSG& msg) {
  const UINT m = msg.message;
  // Only top-level windows with a menu have a bar to drive.
  if (!IsWindow(window) || !GetMenu(window) || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return false;
  const auto vk = static_cast<UINT>(msg.wParam);
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    // F10 alone, without Ctrl, Shift or Alt held, enters the bar's keyboard mode.
    if (vk == VK_F10 && !ctrl && !shift && GetKeyState(VK_MENU) >= 0) {
      RunBarKeyboard(window);
      return true;
    }
    // Alt with a letter or digit arrives as WM_SYSKEYDOWN; a key that matches no mnemonic returns
    // false so the caller handles it.
    if (m == WM_SYSKEYDOWN && !ctrl && !shift && IsLetterOrDigit(vk)) {
      const int item = BarItemWithMnemonic(window, vk);
      if (item < 0) return false;
      RunBarItem(window, item, true);
      return true;
    }
    return false;
  }
  // Alt released with nothing pressed since its fresh press enters the mode; the arm is cleared in
  // every case.
  if ((m == WM_KEYUP || m == WM_SYSKEYUP) && vk == VK_MENU) {
    const bool armed = g_altArmed == window;
    g_altArmed = nullptr;
    if (!armed) return false;
    RunBarKeyboard(window);
    return true;
  }
  return false;
}

void DescribeMenuBar(HWND window, a11y::AccessibleInfo* info) {
  using namespace a11y;
  const auto* items = MenuItems(GetMenu(window));
  if (!items || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return;
  // The bar's rectangles are in window coordinates; items are in client ones.
  RECT wr{};
  GetWindowRect(window, &wr);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // The client origin's offset inside the frame converts the bar's window coordinates into the
  // client ones readers expect.
  const int dx = origin.x - wr.left, dy = origin.y - wr.top;
  AccessibleItem bar;
  bar.role = Role::MenuBar;
  bar.rect = BarRect(window);
  // The bar lies above the client area, so its client top is negative; e.g. with dy 42 a bar top
  // of 23 becomes -19.
  OffsetRect(&bar.rect, -dx, -dy);
  bar.states = kVisible | kShowing | kEnabled;
  info->items.push_back(bar);
  // The count after pushing, which is the bar's 1-based position in the list, used as each item's
  // parent.
  const int barNumber = static_cast<int>(info->items.size());
  const std::vector<RECT> rects = MeasureBar(window);
  const int hot = StateOf(States().hot, window), open = StateOf(States().open, window);
  for (std::size_t i = 0; i < items->size() && i < rects.size(); ++i) {
    const MenuItem& item = (*items)[i];
    if (item.flags & MF_SEPARATOR) continue;
    AccessibleItem entry;
    entry.parent = barNumber;
    entry.role = (item.flags & MF_POPUP) ? Role::Menu : Role::MenuItem;
    entry.name = StripMnemonic(menu_popup::Label(item.text));
    entry.rect = rects[i];
    OffsetRect(&entry.rect, -dx, -dy);
    entry.actions = {"click"};
    entry.states = kVisible | kShowing | kSelectable;
    if (Openable(item)) entry.states |= kEnabled;
    // Both the hot and the open item are reported as selected.
    if (static_cast<int>(i) == open || static_cast<int>(i) == hot) entry.states |= kSelected;
    info->items.push_back(std::move(entry));
  }
}

bool MenuBarAction(HWND window, int item) {
  const auto* items = MenuItems(GetMenu(window));
  // Numbers are 1-based with the bar as 1, so anything below 2 is no item.
  if (!items || item < 2 || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return false;
  const std::vector<RECT> rects = MeasureBar(window);
  // Counts only non-separator items; e.g. item 3 with [File, separator, Edit] lands on Edit.
  int n = item - 1;  // the bar is the first item
  for (std::size_t i = 0; i < items->size() && i < rects.size(); ++i) {
    if (((*items)[i].flags & MF_SEPARATOR) || --n != 0) continue;
    if (!Openable((*items)[i])) return false;
    RECT wr{};
    GetWindowRect(window, &wr);
    // The item's centre in screen coordinates, posted as a frame click on the menu so
    // MenuBarMessage opens it from the message loop.
    const LPARAM at = MAKELPARAM(static_cast<WORD>(wr.left + (rects[i].left + rects[i].right) / 2),
                                 static_cast<WORD>(wr.top + (rects[i].top + rects[i].bottom) / 2));
    PostMessageA(window, WM_NCLBUTTONDOWN, HTMENU, at);
    return true;
  }
  return false;
}

bool MenuBarMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!GetMenu(window) || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return false;
  *result = 0;
  switch (msg) {
    case WM_NCCALCSIZE: {
      *result = DefWindowProcA(window, msg, wParam, lParam);
      // The default size comes first; the client top then drops by the bar height, clamped to the
      // bottom so the client height never goes negative.
      if (auto* r = reinterpret_cast<RECT*>(lParam)) r->top = std::min<LONG>(r->top + MenuBarHeight(), r->bottom);
      return true;
    }
    case WM_NCPAINT:
      *result = DefWindowProcA(window, msg, wParam, lParam);
      // Painted after the default frame painting so the bar is drawn over it.
      PaintBar(window);
      return true;
    case WM_NCHITTEST: {
      RECT wr{};
      GetWindowRect(window, &wr);
      POINT p{GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top};
      const RECT bar = BarRect(window);
      // Outside the bar the default hit test applies.
      if (!PtInRect(&bar, p)) return false;
      *result = HTMENU;
      return true;
    }
    case WM_NCLBUTTONDOWN:
      if (wParam != HTMENU) return false;
      // A point past the last item gives -1, which RunBarItem ignores.
      RunBarItem(window, BarItemAt(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), false);
      return true;
    case WM_NCMOUSEMOVE:
      // Returns false so default handling still follows.
      SetState(States().hot, window,
               wParam == HTMENU ? BarItemAt(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) : -1);
      return false;
    case WM_MOUSEMOVE:
      // Any move inside the client area clears the hot item.
      SetState(States().hot, window, -1);
      return false;
    default:
      return false;
  }
}

namespace menu_bar {

void Forget(HWND window) {
  // Erases both maps' entries without repainting.
  States().hot.erase(window);
  States().open.erase(window);
}

}  // namespace menu_bar
}  // namespace platform

BOOL DrawMenuBar(HWND hWnd) {
  // FALSE for a dead window or one without a menu; otherwise the bar is repainted at once.
  if (!IsWindow(hWnd) || !GetMenu(hWnd)) return FALSE;
  platform::PaintBar(hWnd);
  return TRUE;
}
