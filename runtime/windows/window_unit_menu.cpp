// The window unit's menu bar, commands, tray icon, help and background sound,
// and the menu objects they are built from.
#include "runtime/windows/window_unit_menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/user.h"
#include "runtime/core/runtime_app.h"
#include "runtime/windows/form_manager.h"
#include "runtime/windows/win_form.h"
#include "window_unit_menu_popup.h"

namespace ondra {
namespace {

// ---------------------------------------------------------------- menu objects

struct MenuObject {
  bool popup = false;
  std::vector<MenuItem> items;
};

// Menus live on the user-interface thread only, like the windows they belong to.
struct MenuTable {
  std::map<std::uintptr_t, std::unique_ptr<MenuObject>> menus;
  std::map<HWND, HMENU> bars;
  std::map<HWND, int> hot;   // the bar item under the pointer
  std::map<HWND, int> open;  // the bar item whose popup is open
  std::uintptr_t next = 0x10;
};
MenuTable& Menus() {
  static MenuTable table;
  return table;
}

MenuObject* Find(HMENU menu) {
  auto it = Menus().menus.find(reinterpret_cast<std::uintptr_t>(menu));
  return it == Menus().menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu(bool popup) {
  MenuTable& t = Menus();
  auto object = std::make_unique<MenuObject>();
  object->popup = popup;
  std::uintptr_t id = t.next++;
  t.menus[id] = std::move(object);
  return reinterpret_cast<HMENU>(id);
}

std::vector<HelpCall>& Calls() {
  static std::vector<HelpCall> calls;
  return calls;
}

// The shell's tray-icon record, kept by the window: there is no tray on this
// platform, so the record is what the window's events and clean-up need.
struct NotifyIconRecord {
  DWORD size = 88;
  HWND window = nullptr;
  UINT id = kTrayIconId;
  UINT flags = 7;  // message, icon, tip
  UINT callbackMessage = kTrayCallbackMessage;
  HICON icon = nullptr;
  char tip[64] = {};
};

bool IsWav(const std::vector<std::uint8_t>& d) {
  return d.size() >= 12 && std::memcmp(d.data(), "RIFF", 4) == 0 && std::memcmp(d.data() + 8, "WAVE", 4) == 0;
}
bool IsMidi(const std::vector<std::uint8_t>& d) { return d.size() >= 4 && std::memcmp(d.data(), "MThd", 4) == 0; }

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  MenuObject* object = Find(menu);
  if (!object) return FALSE;
  std::vector<HMENU> subMenus;
  for (const MenuItem& item : object->items) {
    if (item.flags & menu_flag::kPopup) subMenus.push_back(reinterpret_cast<HMENU>(item.id));
  }
  Menus().menus.erase(reinterpret_cast<std::uintptr_t>(menu));
  for (auto it = Menus().bars.begin(); it != Menus().bars.end();) {
    it = it->second == menu ? Menus().bars.erase(it) : std::next(it);
  }
  for (HMENU sub : subMenus) DestroyMenu(sub);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return Find(menu) != nullptr; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCSTR text) {
  MenuObject* object = Find(menu);
  if (!object) return FALSE;
  if ((flags & menu_flag::kPopup) && !Find(reinterpret_cast<HMENU>(idOrSubMenu))) return FALSE;
  MenuItem item;
  item.flags = flags;
  item.id = idOrSubMenu;
  if (!(flags & menu_flag::kSeparator) && text) item.text = text;
  object->items.push_back(std::move(item));
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  MenuObject* object = Find(menu);
  return object ? static_cast<int>(object->items.size()) : -1;
}

const std::vector<MenuItem>* MenuItems(HMENU menu) {
  MenuObject* object = Find(menu);
  return object ? &object->items : nullptr;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuObject* object = Find(menu);
  if (!object) return 0xFFFFFFFF;
  if (flags & menu_flag::kByPosition) {
    return item < object->items.size() ? object->items[item].flags : 0xFFFFFFFF;
  }
  for (const MenuItem& entry : object->items) {
    if (entry.flags & menu_flag::kPopup) {
      UINT inner = GetMenuState(reinterpret_cast<HMENU>(entry.id), item, flags);
      if (inner != 0xFFFFFFFF) return inner;
    } else if (entry.id == item) {
      return entry.flags;
    }
  }
  return 0xFFFFFFFF;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuObject* object = Find(menu);
  if (!object || position < 0 || static_cast<std::size_t>(position) >= object->items.size()) return nullptr;
  const MenuItem& item = object->items[static_cast<std::size_t>(position)];
  return (item.flags & menu_flag::kPopup) ? reinterpret_cast<HMENU>(item.id) : nullptr;
}

BOOL SetMenu(HWND window, HMENU menu) {
  if (!IsWindow(window) || (menu && !Find(menu))) return FALSE;
  if (menu && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return FALSE;
  const HMENU before = GetMenu(window);
  if (menu) {
    Menus().bars[window] = menu;
  } else {
    Menus().bars.erase(window);
    Menus().hot.erase(window);
    Menus().open.erase(window);
  }
  // The bar takes its place from the client area, or gives it back.
  if ((before != nullptr) != (menu != nullptr)) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  } else if (menu) {
    DrawMenuBar(window);
  }
  return TRUE;
}

HMENU GetMenu(HWND window) {
  auto it = Menus().bars.find(window);
  return it == Menus().bars.end() ? nullptr : it->second;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND window, const RECT*) {
  if (!Find(menu) || !IsWindow(window)) return FALSE;
  const menu_popup::Result r = menu_popup::Track(menu, POINT{x, y}, window, {});
  if (flags & TPM_RETURNCMD) return r.chosen ? static_cast<BOOL>(r.command) : 0;
  if (r.chosen && !(flags & TPM_NONOTIFY)) PostMessageA(window, WM_COMMAND, r.command, 0);
  return TRUE;
}

HWND OpenPopupMenu() { return menu_popup::Current(); }

// ---------------------------------------------------------------- the menu bar

int MenuBarHeight() {
  const int h = GetSystemMetrics(SM_CYMENU);
  return h > 0 ? h : 19;
}

namespace {

constexpr int kBarItemPadding = 6;

// The bar in window coordinates: the strip just above the client area.
RECT BarRect(HWND window) {
  RECT wr{}, cr{};
  GetWindowRect(window, &wr);
  GetClientRect(window, &cr);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const int left = origin.x - wr.left, top = origin.y - wr.top;
  return RECT{left, top - MenuBarHeight(), left + cr.right, top};
}

// The items' rectangles in window coordinates, one per item of the bar.
std::vector<RECT> BarItemRects(HWND window, HDC dc) {
  std::vector<RECT> rects;
  const auto* items = MenuItems(GetMenu(window));
  if (!items) return rects;
  const RECT bar = BarRect(window);
  int x = bar.left;
  for (const MenuItem& item : *items) {
    int width = 2 * kBarItemPadding;
    if (item.flags & menu_flag::kSeparator) {
      width = kBarItemPadding;
    } else if (dc) {
      const std::string label = menu_popup::Label(item.text);
      RECT r{0, 0, 0, 0};
      DrawTextA(dc, label.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
      width += r.right - r.left;
    }
    rects.push_back(RECT{x, bar.top + 1, x + width, bar.bottom - 1});
    x += width;
  }
  return rects;
}

std::vector<RECT> MeasureBar(HWND window) {
  HDC dc = GetWindowDC(window);
  HGDIOBJ old = dc ? SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)) : nullptr;
  std::vector<RECT> rects = BarItemRects(window, dc);
  if (dc) {
    SelectObject(dc, old);
    ReleaseDC(window, dc);
  }
  return rects;
}

int StateOf(const std::map<HWND, int>& states, HWND window) {
  auto it = states.find(window);
  return it == states.end() ? -1 : it->second;
}

void PaintBar(HWND window) {
  const auto* items = MenuItems(GetMenu(window));
  HDC dc = items ? GetWindowDC(window) : nullptr;
  if (!dc) return;
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT bar = BarRect(window);
  FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
  SetBkMode(dc, TRANSPARENT);
  const std::vector<RECT> rects = BarItemRects(window, dc);
  const int hot = StateOf(Menus().hot, window), open = StateOf(Menus().open, window);
  for (std::size_t i = 0; i < items->size() && i < rects.size(); ++i) {
    const MenuItem& item = (*items)[i];
    if (item.flags & menu_flag::kSeparator) continue;
    RECT r = rects[i];
    if (r.left >= bar.right) break;
    const bool greyed = item.flags & (menu_flag::kGrayed | menu_flag::kDisabled);
    if (static_cast<int>(i) == open) {
      DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    } else if (static_cast<int>(i) == hot && !greyed) {
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    }
    SetTextColor(dc, GetSysColor(greyed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    RECT text = r;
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
  POINT p{screen.x - wr.left, screen.y - wr.top};
  const RECT bar = BarRect(window);
  if (!PtInRect(&bar, p)) return -1;
  const std::vector<RECT> rects = MeasureBar(window);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    RECT r = rects[i];
    r.top = bar.top;
    r.bottom = bar.bottom;
    if (PtInRect(&r, p)) return static_cast<int>(i);
  }
  return -1;
}

void SetState(std::map<HWND, int>& states, HWND window, int index) {
  if (StateOf(states, window) == index) return;
  if (index < 0) states.erase(window);
  else states[window] = index;
  PaintBar(window);
  platform::a11y::Notify(window, platform::a11y::Event::StateChanged);
}

bool Openable(const MenuItem& item) {
  return !(item.flags & (menu_flag::kSeparator | menu_flag::kGrayed | menu_flag::kDisabled));
}

// Opens the bar item's popup, following Left, Right and the pointer to the
// neighbouring items; an item without a popup sends its command at once.
void RunBarItem(HWND window, int index, bool fromKeyboard) {
  while (IsWindow(window)) {
    HMENU bar = GetMenu(window);
    const auto* items = MenuItems(bar);
    if (!items || index < 0 || static_cast<std::size_t>(index) >= items->size()) return;
    const MenuItem item = (*items)[static_cast<std::size_t>(index)];
    if (!Openable(item)) return;
    if (!(item.flags & menu_flag::kPopup)) {
      SendMessageA(window, WM_COMMAND, item.id, 0);
      return;
    }
    const std::vector<RECT> rects = MeasureBar(window);
    RECT wr{};
    GetWindowRect(window, &wr);
    const RECT& r = rects[static_cast<std::size_t>(index)];
    SetState(Menus().open, window, index);
    menu_popup::Options options;
    options.selectFirst = fromKeyboard;
    options.barItem = index;
    options.barItemAt = [window](POINT p) { return BarItemAt(window, p); };
    const menu_popup::Result result = menu_popup::Track(reinterpret_cast<HMENU>(item.id),
                                                        POINT{wr.left + r.left, wr.top + BarRect(window).bottom},
                                                        window, options);
    if (!IsWindow(window)) return;
    SetState(Menus().open, window, -1);
    if (result.chosen) {
      PostMessageA(window, WM_COMMAND, result.command, 0);
      return;
    }
    if (result.switchTo >= 0) {
      index = result.switchTo;
      fromKeyboard = false;
      continue;
    }
    if (result.barMove == 0) return;
    // The next item along that has a popup to open.
    const auto* now = MenuItems(GetMenu(window));
    if (!now || now->empty()) return;
    const int n = static_cast<int>(now->size());
    int next = index;
    for (int k = 0; k < n; ++k) {
      next = ((next + result.barMove) % n + n) % n;
      const MenuItem& candidate = (*now)[static_cast<std::size_t>(next)];
      if (Openable(candidate) && (candidate.flags & menu_flag::kPopup)) break;
    }
    if (next == index) return;
    index = next;
    fromKeyboard = true;
  }
}

// The position of the bar item whose caption marks `key` with "&", or -1.
int BarItemWithMnemonic(HWND window, UINT key) {
  const auto* items = MenuItems(GetMenu(window));
  if (!items) return -1;
  const char lower = static_cast<char>(std::tolower(static_cast<int>(key & 0xFF)));
  for (std::size_t i = 0; i < items->size(); ++i) {
    const std::string label = menu_popup::Label((*items)[i].text);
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
      break;
    }
  }
  return -1;
}

// The next bar item from `from` in direction `step` that is not a separator,
// wrapping; `from` itself when there is none.
int NextBarItem(HWND window, int from, int step) {
  const auto* items = MenuItems(GetMenu(window));
  if (!items || items->empty()) return -1;
  const int n = static_cast<int>(items->size());
  int at = from;
  for (int k = 0; k < n; ++k) {
    at = ((at + step) % n + n) % n;
    if (!((*items)[static_cast<std::size_t>(at)].flags & menu_flag::kSeparator)) return at;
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
  int marked = NextBarItem(window, -1, 1);
  if (marked < 0) return;
  SetState(Menus().hot, window, marked);
  int open = -1;
  for (;;) {
    MSG msg;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // the application's loop ends too
      break;
    }
    if (got < 0) break;
    const UINT m = msg.message;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
      const auto vk = static_cast<UINT>(msg.wParam);
      if (vk == VK_LEFT || vk == VK_RIGHT) {
        marked = NextBarItem(window, marked, vk == VK_LEFT ? -1 : 1);
        SetState(Menus().hot, window, marked);
      } else if (vk == VK_DOWN || vk == VK_UP || vk == VK_RETURN) {
        open = marked;
        break;
      } else if (vk == VK_ESCAPE || vk == VK_MENU || vk == VK_F10) {
        break;
      } else if (IsLetterOrDigit(vk)) {
        if ((open = BarItemWithMnemonic(window, vk)) >= 0) break;
      }
    } else if (m == WM_KEYUP || m == WM_SYSKEYUP || m == WM_CHAR || m == WM_SYSCHAR) {
      // the bar has the keyboard
    } else if (IsButtonDown(m)) {
      // A click leaves the mode and then does what it does.
      PostMessageA(msg.hwnd, m, msg.wParam, msg.lParam);
      break;
    } else {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (!IsWindow(window) || GetActiveWindow() != window) break;
  }
  if (!IsWindow(window)) return;
  SetState(Menus().hot, window, -1);
  if (open >= 0) RunBarItem(window, open, true);
}

}  // namespace

void NoteMenuBarInput(HWND window, const MSG& msg) {
  const UINT m = msg.message;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    if (msg.wParam != VK_MENU) {
      g_altArmed = nullptr;
    } else if (!(msg.lParam & (LPARAM{1} << 30))) {
      g_altArmed = window;  // a fresh press; a repeat keeps the state
    }
  } else if (IsButtonDown(m)) {
    g_altArmed = nullptr;
  }
}

bool MenuBarKeyboard(HWND window, const MSG& msg) {
  const UINT m = msg.message;
  if (!IsWindow(window) || !GetMenu(window) || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return false;
  const auto vk = static_cast<UINT>(msg.wParam);
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    if (vk == VK_F10 && !ctrl && !shift && GetKeyState(VK_MENU) >= 0) {
      RunBarKeyboard(window);
      return true;
    }
    if (m == WM_SYSKEYDOWN && !ctrl && !shift && IsLetterOrDigit(vk)) {
      const int item = BarItemWithMnemonic(window, vk);
      if (item < 0) return false;
      RunBarItem(window, item, true);
      return true;
    }
    return false;
  }
  if ((m == WM_KEYUP || m == WM_SYSKEYUP) && vk == VK_MENU) {
    const bool armed = g_altArmed == window;
    g_altArmed = nullptr;
    if (!armed) return false;
    RunBarKeyboard(window);
    return true;
  }
  return false;
}

BOOL DrawMenuBar(HWND window) {
  if (!IsWindow(window) || !GetMenu(window)) return FALSE;
  PaintBar(window);
  return TRUE;
}

void DescribeMenuBar(HWND window, platform::a11y::AccessibleInfo* info) {
  using namespace platform::a11y;
  const auto* items = MenuItems(GetMenu(window));
  if (!items || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return;
  // The bar's rectangles are in window coordinates; items are in client ones.
  RECT wr{};
  GetWindowRect(window, &wr);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const int dx = origin.x - wr.left, dy = origin.y - wr.top;
  AccessibleItem bar;
  bar.role = Role::MenuBar;
  bar.rect = BarRect(window);
  OffsetRect(&bar.rect, -dx, -dy);
  bar.states = kVisible | kShowing | kEnabled;
  info->items.push_back(bar);
  const int barNumber = static_cast<int>(info->items.size());
  const std::vector<RECT> rects = MeasureBar(window);
  const int hot = StateOf(Menus().hot, window), open = StateOf(Menus().open, window);
  for (std::size_t i = 0; i < items->size() && i < rects.size(); ++i) {
    const MenuItem& item = (*items)[i];
    if (item.flags & menu_flag::kSeparator) continue;
    AccessibleItem entry;
    entry.parent = barNumber;
    entry.role = (item.flags & menu_flag::kPopup) ? Role::Menu : Role::MenuItem;
    entry.name = StripMnemonic(menu_popup::Label(item.text));
    entry.rect = rects[i];
    OffsetRect(&entry.rect, -dx, -dy);
    entry.actions = {"click"};
    entry.states = kVisible | kShowing | kSelectable;
    if (Openable(item)) entry.states |= kEnabled;
    if (static_cast<int>(i) == open || static_cast<int>(i) == hot) entry.states |= kSelected;
    info->items.push_back(std::move(entry));
  }
}

bool MenuBarAction(HWND window, int item) {
  const auto* items = MenuItems(GetMenu(window));
  if (!items || item < 2 || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return false;
  const std::vector<RECT> rects = MeasureBar(window);
  int n = item - 1;  // the bar is the first item
  for (std::size_t i = 0; i < items->size() && i < rects.size(); ++i) {
    if (((*items)[i].flags & menu_flag::kSeparator) || --n != 0) continue;
    if (!Openable((*items)[i])) return false;
    RECT wr{};
    GetWindowRect(window, &wr);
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
      if (auto* r = reinterpret_cast<RECT*>(lParam)) r->top = std::min<LONG>(r->top + MenuBarHeight(), r->bottom);
      return true;
    }
    case WM_NCPAINT:
      *result = DefWindowProcA(window, msg, wParam, lParam);
      PaintBar(window);
      return true;
    case WM_NCHITTEST: {
      RECT wr{};
      GetWindowRect(window, &wr);
      POINT p{GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top};
      const RECT bar = BarRect(window);
      if (!PtInRect(&bar, p)) return false;
      *result = HTMENU;
      return true;
    }
    case WM_NCLBUTTONDOWN:
      if (wParam != HTMENU) return false;
      RunBarItem(window, BarItemAt(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), false);
      return true;
    case WM_NCMOUSEMOVE:
      SetState(Menus().hot, window,
               wParam == HTMENU ? BarItemAt(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) : -1);
      return false;
    case WM_MOUSEMOVE:
      SetState(Menus().hot, window, -1);
      return false;
    default:
      return false;
  }
}

std::string ShortcutName(std::uint32_t shortcut) {
  std::string name;
  const std::uint32_t modifiers = shortcut >> 16;
  if (modifiers & FCONTROL) name += "Ctrl+";
  if (modifiers & FSHIFT) name += "Shift+";
  if (modifiers & FALT) name += "Alt+";
  const UINT vk = shortcut & 0xFFFF;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    name += static_cast<char>(vk);
  } else if (vk >= VK_F1 && vk < VK_F1 + 24) {
    name += "F" + std::to_string(vk - VK_F1 + 1);
  } else {
    switch (vk) {
      case VK_RETURN: name += "Enter"; break;
      case VK_ESCAPE: name += "Esc"; break;
      case VK_TAB: name += "Tab"; break;
      case VK_SPACE: name += "Space"; break;
      case VK_BACK: name += "Backspace"; break;
      case VK_DELETE: name += "Del"; break;
      case VK_INSERT: name += "Ins"; break;
      case VK_HOME: name += "Home"; break;
      case VK_END: name += "End"; break;
      case VK_PRIOR: name += "PgUp"; break;
      case VK_NEXT: name += "PgDn"; break;
      case VK_LEFT: name += "Left"; break;
      case VK_RIGHT: name += "Right"; break;
      case VK_UP: name += "Up"; break;
      case VK_DOWN: name += "Down"; break;
      default: name += "#" + std::to_string(vk); break;
    }
  }
  return name;
}

BOOL WinHelpA(HWND window, LPCSTR file, UINT command, ULONG_PTR data) {
  Calls().push_back(HelpCall{window, file ? file : "", command, data});
  return FALSE;
}
const std::vector<HelpCall>& HelpCalls() { return Calls(); }
void ClearHelpCalls() { Calls().clear(); }

// ---------------------------------------------------------------- the window's menu bar

void WTWindow::RebuildMenu() {
  WindowForm* form = Form();
  if (!form || !hwnd_) return;
  bool any = std::any_of(form->units.begin(), form->units.end(), [](const UnitRecord& u) { return u.IsMenuItem(); });
  HMENU old = menu_;
  menu_ = nullptr;
  if (any) {
    // Items nest by their level: a level deeper than the item before opens
    // that item's sub-menu. An item's command is 20000 plus its record index,
    // the number that its shortcut's accelerator sends too.
    HMENU bar = CreateMenu();
    struct Open {
      HMENU menu;
      std::uint32_t level;
    };
    std::vector<Open> stack{{bar, 0}};
    std::vector<std::pair<HMENU, std::size_t>> pendingPopups;  // (menu, item position) awaiting children
    for (std::size_t k = 0; k < form->units.size(); ++k) {
      const UnitRecord& item = form->units[k];
      if (!item.IsMenuItem()) continue;
      const std::uint32_t level = item.menuLevel;
      while (stack.size() > 1 && stack.back().level > level) stack.pop_back();
      if (level > stack.back().level) {
        // The previous item of the enclosing menu becomes a popup.
        HMENU parent = stack.back().menu;
        auto* items = const_cast<std::vector<MenuItem>*>(MenuItems(parent));
        if (items && !items->empty() && !(items->back().flags & (menu_flag::kPopup | menu_flag::kSeparator))) {
          HMENU sub = CreatePopupMenu();
          items->back().flags |= menu_flag::kPopup;
          items->back().id = reinterpret_cast<UINT_PTR>(sub);
          stack.push_back({sub, level});
        }
      }
      if (item.menuState & menu_state::kHidden) continue;
      HMENU target = stack.back().menu;
      if (item.menuCaption == "-") {
        AppendMenuA(target, menu_flag::kSeparator, 0, nullptr);
        continue;
      }
      UINT flags = menu_flag::kString;
      if (item.menuState & menu_state::kChecked) flags |= menu_flag::kChecked;
      if (item.menuState & menu_state::kDisabled) flags |= menu_flag::kGrayed;
      std::string text = item.menuCaption;
      if (item.menuShortcut) text += "\t" + ShortcutName(item.menuShortcut);
      AppendMenuA(target, flags, 20000 + k, text.c_str());
    }
    menu_ = bar;
  }
  SetMenu(hwnd_, menu_);
  if (old) DestroyMenu(old);
  std::vector<Accelerator> table;
  for (std::size_t k = 0; k < form->units.size(); ++k) {
    const UnitRecord& u = form->units[k];
    if (u.IsMenuItem() && u.menuShortcut) table.push_back({u.menuShortcut, static_cast<std::uint32_t>(20000 + k)});
  }
  accelerators_ = std::move(table);
}

void WTWindow::OnCommand(WPARAM wParam) {
  WindowForm* form = Form();
  std::size_t k = LOWORD(wParam) - 20000u;
  if (!form || k >= form->units.size() || !form->units[k].IsMenuItem()) return;
  const UnitRecord& item = form->units[k];
  // Hidden and greyed items cannot be chosen, by their shortcut either.
  if (item.menuState & (menu_state::kHidden | menu_state::kDisabled)) return;
  FormManager::Instance().Raise(windowId_, item.unitId, 0);
}

// ---------------------------------------------------------------- the tray icon

void WTWindow::SetTrayIcon(HICON icon, const char* tip) {
  NotifyIconRecord record;
  record.window = hwnd_;
  record.icon = icon;
  if (tip) std::strncpy(record.tip, tip, 62);
  HICON old = trayIcon_;
  if (!icon) {
    trayIcon_ = nullptr;
    trayTip_.clear();
  } else {
    trayIcon_ = record.icon;
    trayTip_ = record.tip;
  }
  if (old && old != icon) DestroyIcon(old);
}

void WTWindow::OnTrayMessage(LPARAM lParam) {
  std::int32_t action = 0;
  switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONUP: action = 1; break;
    case WM_LBUTTONDBLCLK: action = 2; break;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: action = 3; break;
    default: return;
  }
  FormManager::Instance().Raise(windowId_, 0, window_event::kTrayAction, {action});
}

// ---------------------------------------------------------------- the background sound

void WTWindow::StartSound() {
  // Child windows never play; play mode 2 keeps the sound silent.
  if (child_ || props_.sound.empty() || props_.soundPlayMode == 2) return;
  if (!IsWav(props_.sound) && !IsMidi(props_.sound)) return;
  soundPlaying_ = true;
  if (SoundService* sound = RuntimeApp::Instance().GetSoundService()) {
    sound_ = sound->Play(props_.sound.data(), static_cast<std::uint32_t>(props_.sound.size()),
                         props_.soundPlayMode == 1);
  }
}

void WTWindow::StopSound() {
  if (!soundPlaying_) return;
  soundPlaying_ = false;
  // Only this window's own sound: other windows keep playing theirs.
  const std::uint32_t handle = sound_;
  sound_ = 0;
  if (SoundService* sound = RuntimeApp::Instance().GetSoundService(); sound && handle) sound->Stop(handle);
}

}  // namespace ondra
