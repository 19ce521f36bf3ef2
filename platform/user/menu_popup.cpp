// Popup menus: layout, drawing and the modal loop of an open menu and its
// open sub-menus.
#include "menu_popup.h"

#include <algorithm>
#include <vector>

#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/menu.h"
#include "platform/user.h"

namespace platform::menu_popup {
namespace {

constexpr char kClassName[] = "OndraPopupMenu";
// Pixels between the popup's edge and its items on every side.
constexpr int kBorder = 3;
// The left strip where a checked item's tick is drawn.
constexpr int kCheckColumn = 20;
// The right strip where a sub-menu arrow is drawn.
constexpr int kArrowColumn = 18;
constexpr int kSeparatorHeight = 8;

// One open menu window: its menu, window, selected item (-1 for none) and item rectangles.
struct Level {
  HMENU menu = nullptr;
  HWND hwnd = nullptr;
  int selected = -1;
  std::vector<RECT> rects;  // client coordinates, one per item
};

// Lives on Track's stack; levels go from the top menu to the innermost open sub-menu, and done
// ends the loop.
struct Tracker {
  HWND owner = nullptr;
  Options options;
  std::vector<Level> levels;
  bool done = false;
  Result result;
};

// Points at Track's tracker only while Track runs; the window procedure finds levels through it,
// and a non-null value makes Track refuse to start.
Tracker* g_active = nullptr;

bool Separator(const MenuItem& item) { return (item.flags & MF_SEPARATOR) != 0; }
bool Greyed(const MenuItem& item) { return (item.flags & (MF_GRAYED | MF_DISABLED)) != 0; }
bool HasSubMenu(const MenuItem& item) { return (item.flags & MF_POPUP) != 0; }

const MenuItem* ItemOf(const Level& level, int index) {
  const auto* items = MenuItems(level.menu);
  if (!items || index < 0 || static_cast<std::size_t>(index) >= items->size()) return nullptr;
  return &(*items)[static_cast<std::size_t>(index)];
}

// Null when nothing is tracking or the window is none of the open levels.
Level* LevelOf(HWND hwnd) {
  if (!g_active) return nullptr;
  for (Level& level : g_active->levels) {
    if (level.hwnd == hwnd) return &level;
  }
  return nullptr;
}

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  RECT edge = client;
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  const Level* level = LevelOf(hwnd);
  const auto* items = level ? MenuItems(level->menu) : nullptr;
  // An unknown window gets only the background and raised edge.
  if (!items) {
    EndPaint(hwnd, &ps);
    return;
  }
  HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < items->size() && i < level->rects.size(); ++i) {
    const MenuItem& item = (*items)[i];
    RECT r = level->rects[i];
    if (Separator(item)) {
      RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    const bool selected = static_cast<int>(i) == level->selected;
    if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Greyed text wins over the selection colour.
    const COLORREF colour = GetSysColor(Greyed(item) ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, colour);
    // A brush in the text colour for the tick and arrow, created and deleted per item.
    HBRUSH ink = CreateSolidBrush(colour);
    if (item.flags & MF_CHECKED) {
      // A tick: a short stroke down to the right, then a long one up.
      const int cx = r.left + 6, cy = (r.top + r.bottom) / 2;
      for (int k = 0; k < 7; ++k) {
        // The first three dots step down from cy-1 to cy+1, the next four rise from cy to cy-3;
        // each dot is 3 pixels tall.
        const int y = k < 3 ? cy - 1 + k : cy + 1 - (k - 2);
        RECT dot{cx + k, y, cx + k + 1, y + 3};
        FillRect(dc, &dot, ink);
      }
    }
    // The label sits between the tick and arrow columns; the shortcut is right-aligned in the same
    // rectangle.
    RECT text{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
    const std::string label = Label(item.text);
    DrawTextA(dc, label.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    const std::string shortcut = Shortcut(item.text);
    // DT_NOPREFIX shows any "&" in the shortcut literally instead of underlining.
    if (!shortcut.empty()) DrawTextA(dc, shortcut.c_str(), -1, &text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (HasSubMenu(item)) {
      // A small triangle pointing right.
      const int ax = r.right - 12, cy = (r.top + r.bottom) / 2;
      for (int k = 0; k < 4; ++k) {
        // Columns of 7, 5, 3 and 1 pixels centred on cy form the triangle.
        RECT col{ax + k, cy - 3 + k, ax + k + 1, cy + 4 - k};
        FillRect(dc, &col, ink);
      }
    }
    DeleteObject(ink);
  }
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

LRESULT Accessible(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETACCESSIBLE:
    case WM_ACCESSIBLEACTION: return Accessible(hwnd, msg, wParam, lParam);
    // Clicks do not activate the popup, so the owner stays active; Track ends if the active window
    // changes.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Paint fills the whole client area itself, so erasing is skipped.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void RegisterPopupClass() {
  WNDCLASSA cls{};
  cls.lpfnWndProc = PopupProc;
  cls.lpszClassName = kClassName;
  cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // Called from every Open.
  RegisterClassIfMissing(cls);
}

// Lays the items out, sizes the window and places it at the point, kept on
// the screen; a sub-menu that does not fit to the right of its parent goes to
// its left (avoidLeft is the parent's left edge).
bool Open(Level& level, POINT at, HWND owner, int avoidLeft) {
  const auto* items = MenuItems(level.menu);
  if (!items) return false;
  HDC dc = GetDC(owner);
  HGDIOBJ oldFont = dc ? SelectObject(dc, MenuFont()) : nullptr;
  TEXTMETRICA tm{};
  if (dc) GetTextMetricsA(dc, &tm);
  // At least 18 pixels, otherwise the font height plus 4.
  const int itemHeight = std::max<int>(18, tm.tmHeight + 4);
  int labelWidth = 0, shortcutWidth = 0;
  for (const MenuItem& item : *items) {
    // Without a DC every width stays zero.
    if (Separator(item) || !dc) continue;
    const std::string label = Label(item.text), shortcut = Shortcut(item.text);
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, label.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    labelWidth = std::max<int>(labelWidth, r.right - r.left);
    if (!shortcut.empty()) {
      RECT s{0, 0, 0, 0};
      DrawTextA(dc, shortcut.c_str(), -1, &s, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      shortcutWidth = std::max<int>(shortcutWidth, s.right - s.left);
    }
  }
  if (dc) {
    SelectObject(dc, oldFont);
    ReleaseDC(owner, dc);
  }
  // E.g. labels up to 60 and shortcuts up to 40 give 6 + 20 + 60 + 56 + 18 = 160; with no
  // shortcuts the 16-pixel gap is dropped too.
  const int width = 2 * kBorder + kCheckColumn + labelWidth + (shortcutWidth ? 16 + shortcutWidth : 0) + kArrowColumn;
  int y = kBorder;
  level.rects.clear();
  for (const MenuItem& item : *items) {
    const int h = Separator(item) ? kSeparatorHeight : itemHeight;
    // Client coordinates, spanning the full width inside the border.
    level.rects.push_back(RECT{kBorder, y, width - kBorder, y + h});
    y += h;
  }
  const int height = y + kBorder;
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  // A sub-menu that overflows flips to end at its parent's left edge; e.g. screen 1024, at.x 950,
  // width 160, parent left 800 gives 640. A top menu is pushed back to end at the screen's right
  // edge.
  if (screenW > 0 && at.x + width > screenW) at.x = avoidLeft >= 0 ? avoidLeft - width : screenW - width;
  // A menu running off the bottom moves up to end at the screen's bottom, but never above 0.
  if (screenH > 0 && at.y + height > screenH) at.y = std::max(0, screenH - height);
  at.x = std::max<LONG>(0, at.x);
  RegisterPopupClass();
  // A topmost tool window owned by the owner, shown without activation so the owner stays active.
  level.hwnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP, at.x, at.y, width,
                               height, owner, nullptr, nullptr, nullptr);
  if (!level.hwnd) return false;
  ShowWindow(level.hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(level.hwnd);
  return true;
}

void Redraw(const Level& level) {
  if (level.hwnd) InvalidateRect(level.hwnd, nullptr, FALSE);
}

// Destroys every level deeper than depth, innermost first.
void CloseFrom(Tracker& t, std::size_t depth) {
  while (t.levels.size() > depth) {
    if (t.levels.back().hwnd) DestroyWindow(t.levels.back().hwnd);
    t.levels.pop_back();
  }
  // Keeps capture on the outermost popup, so mouse input keeps coming to the menu loop after
  // sub-menus close.
  if (!t.levels.empty() && GetCapture() != t.levels.front().hwnd) SetCapture(t.levels.front().hwnd);
}

int NextSelectable(const Level& level, int from, int step) {
  const auto* items = MenuItems(level.menu);
  if (!items || items->empty()) return -1;
  const int n = static_cast<int>(items->size());
  int i = from;
  for (int k = 0; k < n; ++k) {
    // Wraps around; -1 when every item is a separator.
    i = ((i + step) % n + n) % n;
    if (!Separator((*items)[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

// Opens the sub-menu of the selected item of the level at depth, once.
void OpenSubMenu(Tracker& t, std::size_t depth, bool selectFirst) {
  Level& level = t.levels[depth];
  const MenuItem* item = ItemOf(level, level.selected);
  // Only a selected, enabled item with a sub-menu opens one; any deeper levels are closed first.
  if (!item || !HasSubMenu(*item) || Greyed(*item)) return;
  CloseFrom(t, depth + 1);
  RECT wr;
  GetWindowRect(level.hwnd, &wr);
  const RECT& r = t.levels[depth].rects[static_cast<std::size_t>(level.selected)];
  Level sub;
  sub.menu = reinterpret_cast<HMENU>(item->id);
  // Placed at the parent's right edge, its first item level with the selected one; the parent's
  // left edge is where it goes if the right has no room.
  if (!Open(sub, POINT{wr.right - kBorder, wr.top + r.top - kBorder}, t.owner, wr.left)) return;
  if (selectFirst) sub.selected = NextSelectable(sub, -1, 1);
  // Pushed only after its window opened, so a failed Open leaves the levels unchanged.
  t.levels.push_back(sub);
}

void Select(Tracker& t, std::size_t depth, int index) {
  // Deeper levels close even when the index is unchanged; OnMouse reopens the sub-menu right
  // after.
  CloseFrom(t, depth + 1);
  Level& level = t.levels[depth];
  if (level.selected != index) {
    level.selected = index;
    Redraw(level);
    platform::a11y::Notify(level.hwnd, platform::a11y::Event::StateChanged);
  }
}

void Choose(Tracker& t, const MenuItem& item) {
  // Separators, greyed items and sub-menu items are never chosen, so done stays false for them.
  if (Separator(item) || Greyed(item) || HasSubMenu(item)) return;
  t.result.chosen = true;
  t.result.command = item.id;
  t.done = true;
}

// The innermost level whose window holds the screen point, and the item there.
bool HitTest(const Tracker& t, POINT screen, std::size_t* depth, int* index) {
  // Innermost first, so a sub-menu overlapping its parent takes the point.
  for (std::size_t d = t.levels.size(); d-- > 0;) {
    RECT wr;
    if (!GetWindowRect(t.levels[d].hwnd, &wr) || !PtInRect(&wr, screen)) continue;
    *depth = d;
    *index = -1;
    POINT c{screen.x - wr.left, screen.y - wr.top};
    const auto& rects = t.levels[d].rects;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      // Stays -1 on the border or another spot between items.
      if (PtInRect(&rects[i], c)) *index = static_cast<int>(i);
    }
    return true;
  }
  return false;
}

void OnMouse(Tracker& t, const MSG& msg) {
  POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  const bool client = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
  // Client messages carry coordinates relative to their window; frame messages and the wheel
  // already carry screen ones.
  if (client && msg.message != WM_MOUSEWHEEL) ClientToScreen(msg.hwnd, &screen);
  // Frame mouse messages sit at the same offsets from WM_NCMOUSEMOVE as client ones from
  // WM_MOUSEMOVE, so they share one switch.
  UINT kind = client ? msg.message : msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
  std::size_t depth = 0;
  int index = -1;
  const bool inside = HitTest(t, screen, &depth, &index);
  switch (kind) {
    case WM_MOUSEMOVE:
      if (inside) {
        if (index < 0) return;
        const MenuItem* item = ItemOf(t.levels[depth], index);
        if (!item || Separator(*item)) return;
        // Reselects when the item changes or nothing deeper is open, which reopens a sub-menu
        // Escape or Left had closed.
        if (t.levels[depth].selected != index || t.levels.size() <= depth + 1) {
          Select(t, depth, index);
          OpenSubMenu(t, depth, false);
        }
      } else if (t.options.barItemAt) {
        const int bar = t.options.barItemAt(screen);
        if (bar >= 0 && bar != t.options.barItem) {
          t.result.switchTo = bar;
          t.done = true;
        }
      }
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // A click inside does nothing yet; the choice is made on button up.
      if (!inside) t.done = true;  // a click outside dismisses the menu
      return;
    case WM_LBUTTONUP:
      if (inside && index >= 0) {
        // Choose ignores sub-menu items, so releasing on one leaves its sub-menu open.
        if (const MenuItem* item = ItemOf(t.levels[depth], index)) Choose(t, *item);
      }
      return;
    default:
      return;
  }
}

void OnKey(Tracker& t, UINT vk) {
  Level& level = t.levels.back();
  const std::size_t depth = t.levels.size() - 1;
  switch (vk) {
    case VK_ESCAPE:
      // Escape closes only the innermost sub-menu; on the top menu it ends tracking with nothing
      // chosen.
      if (depth > 0) CloseFrom(t, depth);
      else t.done = true;
      return;
    case VK_UP:
    case VK_DOWN: {
      // Up with nothing selected starts at 0 and wraps to the last item, e.g. 5 items give 4; Down
      // from -1 lands on the first.
      const int next = NextSelectable(level, level.selected < 0 && vk == VK_UP ? 0 : level.selected,
                                      vk == VK_UP ? -1 : 1);
      if (next >= 0) Select(t, depth, next);
      return;
    }
    case VK_RIGHT: {
      const MenuItem* item = ItemOf(level, level.selected);
      if (item && HasSubMenu(*item) && !Greyed(*item)) {
        OpenSubMenu(t, depth, true);
      } else if (t.options.barItemAt) {
        t.result.barMove = 1;
        t.done = true;
      }
      return;
    }
    case VK_LEFT:
      // Left closes the innermost sub-menu, or on the top menu moves to the previous bar item.
      if (depth > 0) {
        CloseFrom(t, depth);
      } else if (t.options.barItemAt) {
        t.result.barMove = -1;
        t.done = true;
      }
      return;
    case VK_RETURN: {
      const MenuItem* item = ItemOf(level, level.selected);
      if (!item) return;
      if (HasSubMenu(*item)) OpenSubMenu(t, depth, true);
      else Choose(t, *item);
      return;
    }
    default:
      return;
  }
}

// Client mouse messages plus the ten messages from WM_NCMOUSEMOVE on.
bool IsMouse(UINT m) { return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMOUSEMOVE + 9); }

// Screen readers see each open level as a menu of items (separators left
// out), a sub-menu's item as a menu, the selected item selected. An item's
// action chooses it, or opens its sub-menu, as a click does.
LRESULT Accessible(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace a11y;
  Level* level = LevelOf(hwnd);
  const auto* items = level ? MenuItems(level->menu) : nullptr;
  if (!items) return 0;
  if (msg == WM_GETACCESSIBLE) {
    auto* info = reinterpret_cast<AccessibleInfo*>(lParam);
    info->role = Role::Menu;
    for (std::size_t i = 0; i < items->size(); ++i) {
      const MenuItem& item = (*items)[i];
      if (Separator(item)) continue;
      AccessibleItem entry;
      entry.role = HasSubMenu(item) ? Role::Menu : Role::MenuItem;
      entry.name = StripMnemonic(Label(item.text));
      if (i < level->rects.size()) entry.rect = level->rects[i];
      entry.actions = {"click"};
      entry.states = kVisible | kShowing | kSelectable;
      if (!Greyed(item)) entry.states |= kEnabled;
      if (static_cast<int>(i) == level->selected) entry.states |= kSelected;
      if (item.flags & MF_CHECKED) entry.states |= kCheckable | kChecked;
      info->items.push_back(std::move(entry));
    }
    return 1;
  }
  // An action needs lParam 0 and a running Track; wParam numbers the non-separator items from 1.
  if (lParam != 0 || !g_active) return 0;
  int n = static_cast<int>(wParam);
  for (std::size_t i = 0; i < items->size(); ++i) {
    const MenuItem& item = (*items)[i];
    if (Separator(item) || --n != 0) continue;
    if (Greyed(item)) return 0;
    Tracker& t = *g_active;
    std::size_t depth = 0;
    while (depth < t.levels.size() && t.levels[depth].hwnd != hwnd) ++depth;
    if (depth == t.levels.size()) return 0;
    // Selected first, so readers and painting show the item before it opens or is chosen.
    Select(t, depth, static_cast<int>(i));
    if (HasSubMenu(item)) {
      OpenSubMenu(t, depth, true);
    } else {
      Choose(t, item);
      PostMessageA(hwnd, WM_NULL, 0, 0);  // the menu's loop looks again
    }
    return 1;
  }
  return 0;
}

}  // namespace

// Everything before the first tab, or the whole text when there is none.
std::string Label(const std::string& text) { return text.substr(0, text.find('\t')); }
std::string Shortcut(const std::string& text) {
  const auto tab = text.find('\t');
  // Empty when the text has no tab.
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

bool NextMenuMessage(MSG& msg) {
  const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
  // WM_QUIT is posted again so the outer loop sees it too; both quit and error return false.
  if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
  return got > 0;
}

// The innermost open window, or null when nothing is tracking.
HWND Current() { return g_active && !g_active->levels.empty() ? g_active->levels.back().hwnd : nullptr; }

Result Track(HMENU menu, POINT at, HWND owner, const Options& options) {
  Result none;
  // One menu at a time, on a live owner, for a menu that has items.
  if (g_active || !IsWindow(owner) || GetMenuItemCount(menu) <= 0) return none;
  Tracker t;
  t.owner = owner;
  t.options = options;
  Level top;
  top.menu = menu;
  if (!Open(top, at, owner, -1)) return none;
  // Keyboard-opened menus start with their first selectable item selected.
  if (options.selectFirst) top.selected = NextSelectable(top, -1, 1);
  t.levels.push_back(top);
  // Set only once the top level is open, so a failed Open leaves nothing tracking.
  g_active = &t;
  // A change of active window during tracking ends the menu.
  const HWND activeAtStart = GetActiveWindow();
  // Capture sends mouse input from anywhere on screen to the loop, which is how outside clicks and
  // bar hovering are seen.
  SetCapture(t.levels.front().hwnd);
  while (!t.done) {
    MSG msg;
    if (!NextMenuMessage(msg)) break;
    if (IsMouse(msg.message)) {
      OnMouse(t, msg);
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      OnKey(t, static_cast<UINT>(msg.wParam));
    } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR ||
               msg.message == WM_SYSCHAR) {
      // the open menu has the keyboard
    } else {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // A destroyed owner or a change of active window ends tracking with nothing chosen.
    if (!IsWindow(owner) || GetActiveWindow() != activeAtStart) break;
    // The top popup destroyed from outside also ends the loop.
    if (!t.done && t.levels.front().hwnd && !IsWindow(t.levels.front().hwnd)) break;
  }
  // Released only if the menu still holds capture.
  if (GetCapture() == t.levels.front().hwnd) ReleaseCapture();
  // Cleared before the windows are destroyed, so their window procedure no longer finds levels.
  g_active = nullptr;
  CloseFrom(t, 0);
  return t.result;
}

}  // namespace platform::menu_popup
