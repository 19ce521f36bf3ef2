// The EDIT class's context menu: Undo, Cut, Copy, Paste, Delete and Select
// All, each enabled when it can act, as the standard edit control offers them.
//
// The menu is a small popup with the mouse capture and a message loop of its
// own while it is open, so that keys reach the menu and not the program's
// pre-translation (Esc closes the menu, not the window):
//
//   state  event                                     result
//   open   pointer over an item                      that item hot
//   open   button released on an enabled item        closed, its command sent to the box
//   open   button pressed outside the menu           closed, the press eaten
//   open   Up / Down                                 previous / next enabled item hot
//   open   Enter                                     closed, the hot item's command sent
//   open   an item's letter                          closed, its command sent (if enabled)
//   open   Esc, capture lost, box gone, WM_QUIT      closed, nothing sent (WM_QUIT posted again)
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "control_common.h"
#include "edit.h"
#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/user.h"

namespace platform::controls {
namespace {

constexpr char kMenuClass[] = "OndraEditMenu";
constexpr int kItemHeight = 18, kSeparatorHeight = 8, kTextLeft = 18, kTextRight = 24, kBorder = 2;

struct Item {
  UINT message;       // sent to the box; 0 for a separator
  WPARAM wParam;
  LPARAM lParam;
  const char* text;   // GBK, & before the letter
  char letter;
  bool enabled;
};

struct Menu {
  HWND hwnd = nullptr;
  std::vector<Item> items;
  int hot = -1;
  int chosen = -1;
  bool done = false;
};
Menu* g_open = nullptr;  // one at a time, on the window thread

RECT ItemRect(const Menu& m, int index) {
  RECT client;
  GetClientRect(m.hwnd, &client);
  int y = kBorder;
  for (int i = 0; i < index; ++i) y += m.items[static_cast<std::size_t>(i)].message ? kItemHeight : kSeparatorHeight;
  int h = m.items[static_cast<std::size_t>(index)].message ? kItemHeight : kSeparatorHeight;
  return RECT{kBorder, y, client.right - kBorder, y + h};
}

int ItemAt(const Menu& m, POINT p) {
  for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
    RECT r = ItemRect(m, i);
    if (m.items[static_cast<std::size_t>(i)].message && PtInRect(&r, p)) return i;
  }
  return -1;
}

void SetHot(Menu& m, int hot) {
  if (hot == m.hot) return;
  m.hot = hot;
  InvalidateRect(m.hwnd, nullptr, FALSE);
  a11y::Notify(m.hwnd, a11y::Event::StateChanged);
}

// Screen readers see a menu of items (separators left out); the marked item
// is the selected one.
void DescribeMenu(const Menu& m, a11y::AccessibleInfo* info) {
  info->role = a11y::Role::Menu;
  for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
    const Item& item = m.items[static_cast<std::size_t>(i)];
    if (!item.message) continue;
    a11y::AccessibleItem entry;
    entry.role = a11y::Role::MenuItem;
    entry.name = a11y::StripMnemonic(item.text);
    entry.rect = ItemRect(m, i);
    entry.actions = {"click"};
    entry.states = a11y::kVisible | a11y::kShowing | a11y::kSelectable;
    if (item.enabled) entry.states |= a11y::kEnabled;
    if (i == m.hot) entry.states |= a11y::kSelected;
    info->items.push_back(std::move(entry));
  }
}

// The n-th item (from 1, separators left out) chosen through its action.
bool ChooseAccessible(Menu& m, int n) {
  for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
    if (!m.items[static_cast<std::size_t>(i)].message || --n != 0) continue;
    if (!m.items[static_cast<std::size_t>(i)].enabled) return false;
    m.chosen = i;
    m.done = true;
    PostMessageA(m.hwnd, WM_NULL, 0, 0);  // the menu's loop looks again
    return true;
  }
  return false;
}

void Choose(Menu& m, int index) {
  if (index >= 0 && m.items[static_cast<std::size_t>(index)].enabled) m.chosen = index;
  m.done = true;
}

void Paint(Menu& m) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m.hwnd, &ps);
  RECT client;
  GetClientRect(m.hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
    const Item& item = m.items[static_cast<std::size_t>(i)];
    RECT r = ItemRect(m, i);
    if (!item.message) {
      RECT line{r.left + 1, r.top + 3, r.right - 1, r.top + 5};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    bool hot = i == m.hot;
    if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(!item.enabled ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RECT text{r.left + kTextLeft, r.top, r.right, r.bottom};
    DrawTextA(dc, item.text, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  }
  SelectObject(dc, oldFont);
  EndPaint(m.hwnd, &ps);
}

LRESULT CALLBACK MenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Menu* m = g_open && g_open->hwnd == hwnd ? g_open : nullptr;
  if (!m) return DefWindowProcA(hwnd, msg, wParam, lParam);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT client;
  GetClientRect(hwnd, &client);
  switch (msg) {
    case WM_PAINT: Paint(*m); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETACCESSIBLE: DescribeMenu(*m, reinterpret_cast<a11y::AccessibleInfo*>(lParam)); return 1;
    case WM_ACCESSIBLEACTION: return lParam == 0 && ChooseAccessible(*m, static_cast<int>(wParam));
    case WM_MOUSEMOVE: SetHot(*m, ItemAt(*m, p)); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (!PtInRect(&client, p)) m->done = true;
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (int at = ItemAt(*m, p); at >= 0 && m->items[static_cast<std::size_t>(at)].enabled) Choose(*m, at);
      return 0;
    case WM_CAPTURECHANGED: m->done = true; return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void Key(Menu& m, UINT vk) {
  const int n = static_cast<int>(m.items.size());
  switch (vk) {
    case VK_ESCAPE: m.done = true; return;
    case VK_RETURN: Choose(m, m.hot); return;
    case VK_UP:
    case VK_DOWN: {
      int step = vk == VK_DOWN ? 1 : n - 1;
      int at = m.hot < 0 ? (vk == VK_DOWN ? n - 1 : 0) : m.hot;
      for (int k = 0; k < n; ++k) {
        at = (at + step) % n;
        const Item& item = m.items[static_cast<std::size_t>(at)];
        if (item.message && item.enabled) break;
      }
      SetHot(m, at);
      return;
    }
    default:
      for (int i = 0; i < n; ++i)
        if (m.items[static_cast<std::size_t>(i)].letter == static_cast<char>(std::toupper(static_cast<int>(vk)))) {
          if (m.items[static_cast<std::size_t>(i)].enabled) Choose(m, i);
          return;
        }
  }
}

void RegisterMenuClass() {
  WNDCLASSA wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = MenuProc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kMenuClass;
  RegisterClassIfMissing(wc);
}

int TextWidth(const char* text) {
  std::string shown;
  for (const char* c = text; *c; ++c)
    if (*c != '&') shown += *c;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, shown.data(), static_cast<int>(shown.size()), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return size.cx;
}

}  // namespace

void ShowEditMenu(HWND hwnd, POINT screen) {
  EditState* s = EditStateOf(hwnd);
  if (!s || g_open) return;
  const bool readOnly = (StyleOf(hwnd) & ES_READONLY) != 0;
  const bool secret = (StyleOf(hwnd) & ES_PASSWORD) && !(StyleOf(hwnd) & ES_MULTILINE) && s->passwordChar;
  const bool selection = s->buffer.HasSelection();
  const bool all = s->buffer.SelMin() == 0 && s->buffer.SelMax() == s->buffer.Size();
  Menu m;
  m.items = {
      {WM_UNDO, 0, 0, "\xB3\xB7\xCF\xFB(&U)", 'U', s->buffer.CanUndo() && !readOnly},  // 撤消
      {0, 0, 0, "", 0, false},
      {WM_CUT, 0, 0, "\xBC\xF4\xC7\xD0(&T)", 'T', selection && !readOnly && !secret},  // 剪切
      {WM_COPY, 0, 0, "\xB8\xB4\xD6\xC6(&C)", 'C', selection && !secret},              // 复制
      {WM_PASTE, 0, 0, "\xD5\xB3\xCC\xF9(&P)", 'P', !readOnly && !GetClipboardText().empty()},  // 粘贴
      {WM_CLEAR, 0, 0, "\xC9\xBE\xB3\xFD(&D)", 'D', selection && !readOnly},  // 删除
      {0, 0, 0, "", 0, false},
      {EM_SETSEL, 0, -1, "\xC8\xAB\xD1\xA1(&A)", 'A', s->buffer.Size() > 0 && !all},  // 全选
  };
  int width = 0, height = 2 * kBorder;
  for (const Item& item : m.items) {
    if (item.message) width = std::max(width, TextWidth(item.text));
    height += item.message ? kItemHeight : kSeparatorHeight;
  }
  width += kTextLeft + kTextRight + 2 * kBorder;
  // On the screen, flipped to the other side of the pointer when it would not fit.
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  int x = screen.x + width > cx ? screen.x - width : screen.x;
  int y = screen.y + height > cy ? screen.y - height : screen.y;
  x = std::max(0, std::min(x, cx - width));
  y = std::max(0, std::min(y, cy - height));

  RegisterMenuClass();
  HWND owner = GetAncestor(hwnd, GA_ROOT);
  m.hwnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMenuClass, "", WS_POPUP, x, y, width, height, owner,
                           nullptr, nullptr, nullptr);
  if (!m.hwnd) return;
  g_open = &m;
  ShowWindow(m.hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(m.hwnd);
  SetCapture(m.hwnd);
  bool quit = false;
  int quitCode = 0;
  while (!m.done && IsWindow(hwnd) && IsWindow(m.hwnd)) {
    MSG msg;
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      quit = got == 0;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      Key(m, static_cast<UINT>(msg.wParam));
      continue;
    }
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
    DispatchMessageA(&msg);
  }
  g_open = nullptr;
  if (GetCapture() == m.hwnd) ReleaseCapture();
  DestroyWindow(m.hwnd);
  if (quit) PostQuitMessage(quitCode);
  if (m.chosen >= 0 && IsWindow(hwnd)) {
    const Item& item = m.items[static_cast<std::size_t>(m.chosen)];
    SendMessageA(hwnd, item.message, item.wParam, item.lParam);
  }
}

}  // namespace platform::controls
