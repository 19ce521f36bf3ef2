// MessageBoxA: a modal dialog built from the layer's own windows.
//
// The box is a top-level window (caption, system menu, modal frame) owned by
// the owner's top-level window, centred on the owner (or the screen), holding
// a 32 x 32 icon, the wrapped text and a row of push buttons. While it is open
// every other enabled top-level window of the thread is disabled; they are
// enabled again when it closes. Its own loop dispatches every message of the
// thread, so other windows keep painting and their timers keep firing.
//
// Keys inside the box: Enter chooses the focused button (the default button
// at first), Esc chooses Cancel, or OK when OK is alone, Tab and the arrow
// keys move between the buttons, and a button's mnemonic letter chooses it.
// Closing the box from its caption counts as Esc; where Esc means nothing the
// box stays open. A WM_QUIT arriving while the box is open ends it (as Esc,
// or with 0) and is posted again for the caller's loop.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <string>
#include <vector>

#include "msgbox_internal.h"
#include "platform/accessible.h"
#include "platform/frame.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/kernel.h"
#include "platform/msgbox.h"
#include "platform/user.h"

namespace platform::msgbox {
namespace {

constexpr char kBoxClass[] = "_Ondra_MsgBox";
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kTextWidth = 420;  // texts wrap here

// Button captions (GBK).
constexpr char kOk[] = "\xC8\xB7\xB6\xA8";            // 确定
constexpr char kCancel[] = "\xC8\xA1\xCF\xFB";        // 取消
constexpr char kYes[] = "\xCA\xC7(&Y)";               // 是(&Y)
constexpr char kNo[] = "\xB7\xF1(&N)";                // 否(&N)
constexpr char kRetry[] = "\xD6\xD8\xCA\xD4(&R)";     // 重试(&R)
constexpr char kAbort[] = "\xD6\xD0\xD6\xB9(&A)";     // 中止(&A)
constexpr char kIgnore[] = "\xBA\xF6\xC2\xD4(&I)";    // 忽略(&I)
constexpr char kDefaultTitle[] = "\xB4\xED\xCE\xF3";  // 错误

struct ButtonSpec {
  int id;
  const char* text;
  char mnemonic;  // 0: none
};

std::vector<ButtonSpec> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, kOk, 0}, {IDCANCEL, kCancel, 0}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, kAbort, 'A'}, {IDRETRY, kRetry, 'R'}, {IDIGNORE, kIgnore, 'I'}};
    case MB_YESNOCANCEL: return {{IDYES, kYes, 'Y'}, {IDNO, kNo, 'N'}, {IDCANCEL, kCancel, 0}};
    case MB_YESNO: return {{IDYES, kYes, 'Y'}, {IDNO, kNo, 'N'}};
    case MB_RETRYCANCEL: return {{IDRETRY, kRetry, 'R'}, {IDCANCEL, kCancel, 0}};
    default: return {{IDOK, kOk, 0}};
  }
}

struct Box {
  HWND hwnd = nullptr;
  DWORD thread = 0;
  std::string title;
  std::string text;
  Icon icon = Icon::None;
  std::vector<ButtonSpec> specs;
  std::vector<HWND> buttons;
  RECT textRect{};
  POINT iconAt{};
  int escapeId = 0;  // what Esc and the close box choose; 0: nothing
  std::atomic<bool> done{false};
  std::atomic<int> result{0};
};

// Open boxes of every thread, innermost last.
std::mutex& BoxesLock() {
  static std::mutex m;
  return m;
}
std::vector<Box*>& Boxes() {
  static std::vector<Box*> boxes;
  return boxes;
}

MessageBoxObserver& Observer() {
  static MessageBoxObserver observer;
  return observer;
}

Box* BoxOf(HWND hwnd) {
  std::lock_guard<std::mutex> lock(BoxesLock());
  for (Box* b : Boxes())
    if (b->hwnd == hwnd) return b;
  return nullptr;
}

bool HasButton(const Box& b, int id) {
  return std::any_of(b.specs.begin(), b.specs.end(), [&](const ButtonSpec& s) { return s.id == id; });
}

void Finish(Box& b, int id) {
  if (b.done.exchange(true)) return;
  b.result = id;
  PostThreadMessageA(b.thread, WM_NULL, 0, 0);  // wakes the box's loop
}

void PaintBox(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  if (Box* b = BoxOf(hwnd)) {
    if (b->icon != Icon::None) DrawBoxIcon(dc, b->iconAt.x, b->iconAt.y, b->icon);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT r = b->textRect;
    DrawTextA(dc, b->text.data(), static_cast<int>(b->text.size()), &r,
              DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, oldFont);
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: PaintBox(hwnd); return 0;
    case WM_GETACCESSIBLE: {
      // An alert named by its title, whose text is also a label inside it,
      // where screen readers look for a dialog's message.
      Box* b = BoxOf(hwnd);
      if (!b) return 0;
      auto* info = reinterpret_cast<a11y::AccessibleInfo*>(lParam);
      info->role = a11y::Role::Alert;
      info->name = b->title;
      info->description = b->text;
      info->states = a11y::kModal;
      a11y::AccessibleItem text;
      text.role = a11y::Role::Label;
      text.name = b->text;
      text.rect = b->textRect;
      text.states = a11y::kVisible | a11y::kEnabled;
      if (IsWindowVisible(hwnd)) text.states |= a11y::kShowing;
      info->items.push_back(std::move(text));
      return 1;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED)
        if (Box* b = BoxOf(hwnd)) Finish(*b, LOWORD(wParam));
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        if (Box* b = BoxOf(hwnd); b && b->escapeId) Finish(*b, b->escapeId);
        return 0;
      }
      if ((wParam & 0xFFF0) == SC_MINIMIZE || (wParam & 0xFFF0) == SC_MAXIMIZE) return 0;
      break;
    case WM_CLOSE:
      if (Box* b = BoxOf(hwnd); b && b->escapeId) Finish(*b, b->escapeId);
      return 0;
    case WM_DESTROY:
      // Destroyed from outside (with its owner): the box ends unanswered.
      if (Box* b = BoxOf(hwnd)) Finish(*b, b->escapeId);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        HWND want = DefaultLook(hwnd);
        if (want && IsWindow(want)) SetFocus(want);
        return 0;
      }
      break;
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterBoxClass() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &BoxProc;
  wc.lpszClassName = kBoxClass;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  RegisterClassIfMissing(wc);
}

SIZE MeasureText(const std::string& text, int maxWidth) {
  HDC dc = CreateCompatibleDC(nullptr);
  SIZE size{0, 0};
  if (!dc) return size;
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, maxWidth, 0};
  if (!text.empty())
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SIZE title{0, 0};
  size = SIZE{r.right - r.left, r.bottom - r.top};
  SelectObject(dc, old);
  DeleteDC(dc);
  (void)title;
  return size;
}

int TitleWidth(const std::string& title) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return 0;
  HFONT bold = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "SimSun");
  HGDIOBJ old = SelectObject(dc, bold);
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc, title.data(), static_cast<int>(title.size()), &s);
  SelectObject(dc, old);
  DeleteObject(bold);
  DeleteDC(dc);
  return s.cx;
}

struct DisabledWindows {
  DWORD thread = 0;
  HWND box = nullptr;
  std::vector<HWND> windows;
};

BOOL CALLBACK DisableOne(HWND hwnd, LPARAM param) {
  auto* d = reinterpret_cast<DisabledWindows*>(param);
  if (hwnd != d->box && GetWindowThreadProcessId(hwnd, nullptr) == d->thread && IsWindowEnabled(hwnd)) {
    d->windows.push_back(hwnd);
  }
  return TRUE;
}

// Where the focus goes on Tab (dir +1) or Shift+Tab (dir -1).
void MoveFocus(Box& b, int dir) {
  if (b.buttons.empty()) return;
  auto it = std::find(b.buttons.begin(), b.buttons.end(), GetFocus());
  int n = static_cast<int>(b.buttons.size());
  int i = it == b.buttons.end() ? 0 : static_cast<int>(it - b.buttons.begin());
  SetFocus(b.buttons[static_cast<std::size_t>((i + dir + n) % n)]);
}

// Dialog keys of the box. True when the message was used up.
bool DialogKey(Box& b, const MSG& m) {
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN && m.message != WM_CHAR) return false;
  if (m.hwnd != b.hwnd && !IsChild(b.hwnd, m.hwnd)) return false;
  if (m.message == WM_CHAR) {
    // Keys the box handles on key-down produce no characters for the buttons.
    return m.wParam == '\r' || m.wParam == 27 || m.wParam == '\t';
  }
  switch (m.wParam) {
    case VK_RETURN: {
      HWND target = GetFocus();
      if (std::find(b.buttons.begin(), b.buttons.end(), target) == b.buttons.end()) target = DefaultLook(b.hwnd);
      if (target) Finish(b, GetDlgCtrlID(target));
      return true;
    }
    case VK_ESCAPE:
      if (b.escapeId) Finish(b, b.escapeId);
      return true;
    case VK_TAB: MoveFocus(b, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1); return true;
    case VK_LEFT:
    case VK_UP: MoveFocus(b, -1); return true;
    case VK_RIGHT:
    case VK_DOWN: MoveFocus(b, 1); return true;
    default: break;
  }
  if (m.wParam >= 'A' && m.wParam <= 'Z' && !(GetKeyState(VK_CONTROL) & 0x8000)) {
    for (const ButtonSpec& s : b.specs)
      if (s.mnemonic == static_cast<char>(m.wParam)) {
        Finish(b, s.id);
        return true;
      }
  }
  return false;
}

int RunBox(HWND owner, const char* text, const char* caption, UINT type) {
  RegisterBoxClass();
  RegisterButtonClass();
  InstallClassicFrames();

  Box b;
  b.thread = GetCurrentThreadId();
  b.title = caption ? caption : kDefaultTitle;
  b.text = text ? text : "";
  b.icon = IconOf(type);
  b.specs = ButtonsFor(type);
  if (HasButton(b, IDCANCEL)) b.escapeId = IDCANCEL;
  else if ((type & MB_TYPEMASK) == MB_OK) b.escapeId = IDOK;

  // Layout in client coordinates.
  SIZE textSize = MeasureText(b.text, kTextWidth);
  int textLeft = kMargin + (b.icon != Icon::None ? kIconSize + kMargin : 0);
  int contentHeight = std::max<int>(textSize.cy, b.icon != Icon::None ? kIconSize : 0);
  int textTop = kMargin + (contentHeight - textSize.cy) / 2;
  int n = static_cast<int>(b.specs.size());
  int rowWidth = n * kButtonWidth + (n - 1) * kButtonGap;
  int clientWidth = std::max({textLeft + static_cast<int>(textSize.cx) + kMargin, rowWidth + 2 * kMargin,
                              TitleWidth(b.title) + 40});
  int buttonsTop = kMargin + contentHeight + kMargin + 2;
  int clientHeight = buttonsTop + kButtonHeight + kMargin;
  b.iconAt = POINT{kMargin, kMargin};
  b.textRect = RECT{textLeft, textTop, textLeft + textSize.cx + 1, textTop + textSize.cy};

  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  DWORD exStyle = WS_EX_DLGMODALFRAME;
  if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) exStyle |= WS_EX_TOPMOST;
  RECT wr{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&wr, style, FALSE, exStyle);
  int width = wr.right - wr.left, height = wr.bottom - wr.top;

  HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  if (root && !IsWindow(root)) root = nullptr;
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT centreOf = area;
  if (root && IsWindowVisible(root) && !IsIconic(root)) GetWindowRect(root, &centreOf);
  int x = (centreOf.left + centreOf.right - width) / 2;
  int y = (centreOf.top + centreOf.bottom - height) / 2;
  x = std::max<int>(area.left, std::min<int>(x, area.right - width));
  y = std::max<int>(area.top, std::min<int>(y, area.bottom - height));

  b.hwnd = CreateWindowExA(exStyle, kBoxClass, b.title.c_str(), style, x, y, width, height, root, nullptr,
                           nullptr, nullptr);
  if (!b.hwnd) return 0;
  {
    std::lock_guard<std::mutex> lock(BoxesLock());
    Boxes().push_back(&b);
  }

  int left = (clientWidth - rowWidth) / 2;
  for (int i = 0; i < n; ++i) {
    const ButtonSpec& s = b.specs[static_cast<std::size_t>(i)];
    HWND h = CreateWindowExA(0, kButtonClass, s.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                             left + i * (kButtonWidth + kButtonGap), buttonsTop, kButtonWidth, kButtonHeight, b.hwnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(s.id)), nullptr, nullptr);
    b.buttons.push_back(h);
  }
  std::size_t def = static_cast<std::size_t>((type & MB_DEFMASK) >> 8);
  if (def >= b.buttons.size()) def = 0;
  SetDefaultLook(b.hwnd, b.buttons[def]);

  if (type & MB_ICONMASK) MessageBeep(type & MB_ICONMASK);
  ShowWindow(b.hwnd, SW_SHOWNORMAL);
  SetForegroundWindow(b.hwnd);
  SetActiveWindow(b.hwnd);
  // Task modality: the thread's other top-level windows are disabled, once
  // the box is active (the owner has seen its focus go, and noted where).
  DisabledWindows disabled{b.thread, b.hwnd, {}};
  EnumWindows(&DisableOne, reinterpret_cast<LPARAM>(&disabled));
  for (HWND h : disabled.windows) EnableWindow(h, FALSE);
  SetFocus(b.buttons[def]);
  a11y::Notify(b.hwnd, a11y::Event::Alert);

  if (Observer()) Observer()(b.hwnd, b.title, b.text);

  bool quit = false;
  int quitCode = 0;
  while (!b.done) {
    if (!IsWindow(b.hwnd)) {
      // Destroyed from outside (its owner went away): it ends unanswered.
      Finish(b, b.escapeId);
      break;
    }
    MSG m;
    BOOL got = GetMessageA(&m, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      quit = true;
      quitCode = static_cast<int>(m.wParam);
      Finish(b, b.escapeId);
      break;
    }
    if (DialogKey(b, m)) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }

  // Re-enable before the box goes, so that activation can return to the owner.
  for (HWND h : disabled.windows)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  {
    std::lock_guard<std::mutex> lock(BoxesLock());
    auto& boxes = Boxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), &b), boxes.end());
  }
  if (IsWindow(b.hwnd)) DestroyWindow(b.hwnd);
  if (root && IsWindow(root) && IsWindowVisible(root) && !GetActiveWindow()) SetActiveWindow(root);
  if (quit) PostQuitMessage(quitCode);
  return b.result;
}

}  // namespace
}  // namespace platform::msgbox

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  if (hWnd && !IsWindow(hWnd)) hWnd = nullptr;
  return platform::msgbox::RunBox(hWnd, lpText, lpCaption, uType);
}

namespace platform {

void SetMessageBoxObserver(MessageBoxObserver observer) { msgbox::Observer() = std::move(observer); }

HWND CurrentMessageBox() {
  DWORD thread = GetCurrentThreadId();
  std::lock_guard<std::mutex> lock(msgbox::BoxesLock());
  auto& boxes = msgbox::Boxes();
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
    if ((*it)->thread == thread && !(*it)->done) return (*it)->hwnd;
  return nullptr;
}

bool AnswerMessageBox(HWND box, int id) {
  std::lock_guard<std::mutex> lock(msgbox::BoxesLock());
  for (msgbox::Box* b : msgbox::Boxes()) {
    if (b->hwnd != box || b->done || !msgbox::HasButton(*b, id)) continue;
    msgbox::Finish(*b, id);
    return true;
  }
  return false;
}

}  // namespace platform
