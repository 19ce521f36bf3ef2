/*
 * Runs a tool-tip popup that shows marked-up text for registered tools when the pointer rests over
 * them. Every TipWindow adds itself to a process-wide list, and one GetMessage hook walks that
 * list and feeds each tip's OnHookMessage. OnHookMessage hides the tip on input and starts a timer
 * watch when the pointer moves over a window with tools. On each timer tick, Watch waits for the
 * pointer to rest, finds the tool under it, lets the tool's window edit the text through
 * kTipTextMessage, and calls Show. Show lays the text out once into fonted, coloured runs and
 * places the window on screen, and Paint only replays those runs. Create must come before Show,
 * and Destroy or WM_DESTROY takes the tip off the list.
 */
#include "units/extended/tip_window.h"

#include <algorithm>
#include <cstring>

#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace ondra::tessary {
namespace {

// Every tip window of the process, in creation order; the hook walks it.
std::vector<TipWindow*>& TipList() {
  static std::vector<TipWindow*> list;
  return list;
}
HHOOK g_tipHook = nullptr;

bool SameFont(const LOGFONTA& a, const LOGFONTA& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Creates fonts from descriptions as the layout or the drawing asks for them,
// keeping the last one selected, and puts the DC's own font back at the end.
class DcFonts : public TipTextMeasure {
 public:
  explicit DcFonts(HDC dc) : dc_(dc) {}
  ~DcFonts() override {
    if (old_) SelectObject(dc_, old_);
    if (font_) DeleteObject(font_);
  }
  DcFonts(const DcFonts&) = delete;
  DcFonts& operator=(const DcFonts&) = delete;

  void Use(const LOGFONTA& font) {
    // Reuses the selected font while the description is byte-for-byte the same, so consecutive
    // runs in one font create it once.
    if (font_ && SameFont(font, current_)) return;
    HFONT made = CreateFontIndirectA(&font);
    if (!made) return;
    HGDIOBJ previous = SelectObject(dc_, made);
    // Only the first selection returns the DC's own font; later ones return fonts this object
    // made, which are deleted here instead.
    if (!old_) old_ = previous;
    if (font_) DeleteObject(font_);
    font_ = made;
    current_ = font;
  }

  SIZE Extent(const LOGFONTA& font, std::string_view text) override {
    Use(font);
    SIZE size{};
    // On failure the extent is zero, so that text then adds nothing to x.
    if (!GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size)) size = SIZE{};
    return size;
  }

 private:
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
  LOGFONTA current_{};
};

bool RegisterTipClass() { return platform::RegisterFrameworkClass(kTipWindowClass, 0); }

LOGFONTA DefaultGuiFont() {
  LOGFONTA lf{};
  // Fallback when the stock font cannot be read whole: a 12-unit character height at normal
  // weight.
  if (GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf) != sizeof lf) {
    lf = LOGFONTA{};
    lf.lfHeight = -12;
    lf.lfWeight = 400;
  }
  return lf;
}

// Where a tip of size w x h goes for a wanted top-left, keeping it on screen.
POINT Place(POINT want, int w, int h, SIZE screen) {
  POINT at{};
  // Each axis on its own: keep the wanted spot if the tip fits; else pull it back to 25 pixels
  // from the edge if that fits; else use 0. E.g. screen 1024 wide, want.x 1000, w 100: 1100 > 1024
  // and 124 < 1024, so x = 1024 - 100 - 25 = 899.
  if (screen.cx >= want.x + w)
    at.x = want.x;
  else if (w + 24 < screen.cx)
    at.x = screen.cx - w - 25;
  else
    at.x = 0;
  if (screen.cy >= want.y + h)
    at.y = want.y;
  else if (h + 24 < screen.cy)
    at.y = screen.cy - h - 25;
  else
    at.y = 0;
  return at;
}

}  // namespace

struct TipHook {
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0 && lParam) {
      const MSG msg = *reinterpret_cast<const MSG*>(lParam);
      // A tip may go away while another one handles the message.
      const std::vector<TipWindow*> tips = TipList();
      // The copy stays stable while tips leave the list, and each tip is checked against the live
      // list before it is called.
      for (TipWindow* tip : tips)
        if (std::find(TipList().begin(), TipList().end(), tip) != TipList().end()) tip->OnHookMessage(msg);
    }
    // Always passes the message on; the hook only watches.
    return CallNextHookEx(g_tipHook, code, wParam, lParam);
  }
};

TipWindow::TipWindow() : font_(DefaultGuiFont()) {}

TipWindow::~TipWindow() { Destroy(); }

void TipWindow::Create(HWND owner) {
  // A second Create on a live window does nothing.
  if (hwnd_ && IsWindow(hwnd_)) return;
  if (!RegisterTipClass()) return;
  // Markup tags change font_ during layout; a fresh Create starts again from the default font.
  font_ = DefaultGuiFont();
  owner_ = owner;
  if (!CreateEx(WS_EX_TOOLWINDOW, kTipWindowClass, kTipWindowTitle, WS_POPUP, 0, 0, 0, 0, owner, nullptr)) return;
  GetCursorPos(&lastPos_);
  lastChange_ = 0;
  // The first tip created installs the hook, and every later tip shares it.
  if (!g_tipHook) g_tipHook = SetWindowsHookExA(WH_GETMESSAGE, &TipHook::Proc, nullptr, 0);
  if (!listed_) {
    TipList().push_back(this);
    listed_ = true;
  }
}

void TipWindow::AddTool(HWND window, const char* text, const RECT* rect, LPARAM value) {
  TipTool tool;
  tool.window = window;
  if (rect) tool.rect = *rect;
  tool.text = text ? text : "";
  tool.value = value;
  tools_.push_back(std::move(tool));
}

void TipWindow::Destroy() {
  // Leaves the list before the window goes, so the hook cannot reach it; WM_DESTROY does the same
  // for windows destroyed another way, and listed_ makes the second pass do nothing.
  if (listed_) {
    auto& list = TipList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_ = false;
  }
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow();
}

bool TipWindow::Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void TipWindow::Hide() {
  if (Visible()) ShowWindow(hwnd_, SW_HIDE);
}

void TipWindow::Show(const std::string& text, const POINT* at) {
  if (text.empty() || !hwnd_ || !IsWindow(hwnd_)) return;
  // Line breaks become br tags of the current mode, so they lay out like written tags.
  text_ = TipTextWithBreaks(text, mode_);

  TipLayoutSettings settings;
  settings.mode = mode_;
  settings.margins = margins_;
  const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  settings.screen = screen;
  settings.infoBackground = GetSysColor(COLOR_INFOBK);
  HDC dc = GetDC(hwnd_);
  {
    DcFonts fonts(dc);
    // The inner scope makes DcFonts put the DC's font back before the DC is released.
    layout_ = LayOutTipMarkup(text_, font_, settings, fonts);
  }
  if (dc) ReleaseDC(hwnd_, dc);

  // widest already includes the left margin and lastY the top one, so only the right and bottom
  // margins are added.
  const int w = layout_.widest;
  const int h = layout_.lastY + layout_.lineHeight + margins_.bottom;
  POINT want{};
  if (at) {
    want = *at;
  } else {
    GetCursorPos(&want);
    want.y += kTipBelowPointer;
  }
  const POINT pos = Place(want, w, h, screen);
  // A text of many breaks could ask for a window taller than the screen; the
  // tip never shows more than one screen.
  const int width = std::min<int>(w + margins_.right, screen.cx);
  const int height = std::min<int>(h, screen.cy);
  SetWindowPos(hwnd_, HWND_TOPMOST, pos.x, pos.y, width, height, SWP_NOOWNERZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd_, nullptr, FALSE);
  // Only a tip that was already showing reports a name change, since its text changed in place.
  const bool wasShown = IsWindowVisible(hwnd_) != FALSE;
  ShowWindow(hwnd_, SW_SHOWNA);
  // A shown tip is watched until it hides (it hides after a while).
  StartWatch();
  if (wasShown) platform::a11y::Notify(hwnd_, platform::a11y::Event::NameChanged);
  shownAt_ = GetTickCount();
}

void TipWindow::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd_, &ps);
  if (!dc) return;
  RECT client{};
  GetClientRect(hwnd_, &client);
  // One Rectangle call fills with the layout's background colour and outlines with its border
  // colour.
  HBRUSH back = CreateSolidBrush(layout_.background);
  HPEN border = CreatePen(PS_SOLID, 1, layout_.border);
  HGDIOBJ oldBrush = SelectObject(dc, back);
  HGDIOBJ oldPen = SelectObject(dc, border);
  Rectangle(dc, client.left, client.top, client.right, client.bottom);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(border);
  DeleteObject(back);

  // The runs were laid out when the tip was shown, from the font description
  // as it stood then; painting again must not start from what the tags left.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = GetTextColor(dc);
  {
    DcFonts fonts(dc);
    for (const TipRun& run : layout_.runs) {
      fonts.Use(run.font);
      SetTextColor(dc, run.colour);
      TextOutA(dc, run.x, run.y, run.text.data(), static_cast<int>(run.text.size()));
    }
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  EndPaint(hwnd_, &ps);
}

HWND TipWindow::WindowUnderPointer(POINT screen) const {
  HWND found = WindowFromPoint(screen);
  if (!found) return nullptr;
  // A disabled control gets no input, so WindowFromPoint passes it over; its
  // tip still shows.
  for (HWND child = GetWindow(found, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // Hidden children and those with control ID 0xFFFF are skipped; the first visible, disabled
    // child under the point is returned, and an enabled one never is.
    if (!IsWindowVisible(child) || GetDlgCtrlID(child) == 0xFFFF) continue;
    RECT r{};
    if (!GetWindowRect(child, &r) || !PtInRect(&r, screen)) continue;
    if (!IsWindowEnabled(child)) return child;
  }
  return found;
}

const TipTool* TipWindow::ToolAt(HWND window, POINT screen) const {
  for (const TipTool& tool : tools_) {
    if (tool.window != window) continue;
    // An empty rectangle covers the whole window; tools are tried in the order added, and the
    // first match wins.
    if (IsRectEmpty(&tool.rect)) return &tool;
    POINT corners[2] = {{tool.rect.left, tool.rect.top}, {tool.rect.right, tool.rect.bottom}};
    ClientToScreen(window, &corners[0]);
    ClientToScreen(window, &corners[1]);
    const RECT r{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    if (PtInRect(&r, screen)) return &tool;
  }
  return nullptr;
}

bool TipWindow::HasTools(HWND window) const {
  return window && std::any_of(tools_.begin(), tools_.end(), [&](const TipTool& t) { return t.window == window; });
}

void TipWindow::StartWatch() {
  // watching_ keeps SetTimer and KillTimer paired, and no timer starts without a live window.
  if (watching_ || !hwnd_ || !IsWindow(hwnd_)) return;
  watching_ = true;
  SetTimer(hwnd_, kTipWatchTimer, kTipWatchPeriod, nullptr);
}

void TipWindow::StopWatch() {
  if (!watching_) return;
  watching_ = false;
  KillTimer(hwnd_, kTipWatchTimer);
}

void TipWindow::Watch() {
  POINT pt{};
  GetCursorPos(&pt);
  const DWORD now = GetTickCount();
  // Any movement restarts the rest time and allows a new answer; nothing else happens on that
  // tick.
  if (pt.x != lastPos_.x || pt.y != lastPos_.y) {
    lastPos_ = pt;
    lastChange_ = now;
    restAnswered_ = false;
    return;
  }
  if (!Visible()) {
    HWND window = WindowUnderPointer(pt);
    // Nothing can show until the pointer moves again (the hook starts the
    // watch then): the program sleeps meanwhile.
    if (!HasTools(window) || suppressed_ || restAnswered_) {
      StopWatch();
      return;
    }
    // Unsigned tick arithmetic keeps the difference right across a GetTickCount wrap.
    if (now - lastChange_ >= kTipRestTime) {
      lastChange_ = now;
      restAnswered_ = true;
      if (const TipTool* tool = ToolAt(window, pt)) {
        std::string text = tool->text;
        POINT client = pt;
        ScreenToClient(window, &client);
        const LPARAM where = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
        // The window gets a pointer to the text, which it may change, and the pointer's client
        // position packed into lParam; an answer of -1 cancels the tip.
        const LRESULT answer = SendMessageA(window, kTipTextMessage, reinterpret_cast<WPARAM>(&text), where);
        // The tool's window may have destroyed this tip while answering.
        if (answer != -1 && hwnd_ && IsWindow(hwnd_)) Show(text);
      }
      if (!Visible()) StopWatch();
    }
  }
  // A tip left up past kTipShowLimit hides and stays suppressed until the pointer moves with no
  // button held.
  if (Visible() && now - shownAt_ > kTipShowLimit) {
    Hide();
    suppressed_ = true;
    StopWatch();
  }
}

void TipWindow::OnHookMessage(const MSG& msg) {
  switch (msg.message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
      // Any click, key or wheel hides the tip and blocks new ones until the pointer moves again
      // with no mouse button held.
      suppressed_ = true;
      lastChange_ = GetTickCount();
      Hide();
      break;
    case WM_MOUSEMOVE: {
      const bool moved = msg.pt.x != lastPos_.x || msg.pt.y != lastPos_.y;
      if (moved) {
        if (!(msg.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) suppressed_ = false;
        lastChange_ = GetTickCount();
        restAnswered_ = false;
        Hide();
      }
      // Restarts the timer Watch stopped, but only over a window with tools and only if this rest
      // was not already answered.
      if (!watching_ && !restAnswered_ && HasTools(WindowUnderPointer(msg.pt))) StartWatch();
      break;
    }
    default:
      break;
  }
}

LRESULT TipWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER:
      if (wParam == kTipWatchTimer) {
        Watch();
        return 0;
      }
      break;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETACCESSIBLE: {
      // A tool tip reads as the text it shows, one line after another.
      auto* info = reinterpret_cast<platform::a11y::AccessibleInfo*>(lParam);
      info->role = platform::a11y::Role::ToolTip;
      int y = 0;
      for (const TipRun& run : layout_.runs) {
        // A new line starts whenever a run's y differs from the one before; the empty check keeps
        // out a leading break.
        if (!info->name.empty() && run.y != y) info->name += '\n';
        y = run.y;
        info->name += run.text;
      }
      return 1;
    }
    case WM_DESTROY:
      // Stops the timer and unlists the tip however its window is destroyed.
      StopWatch();
      if (listed_) {
        auto& list = TipList();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        listed_ = false;
      }
      break;
    default:
      break;
  }
  return platform::Wnd::WindowProc(msg, wParam, lParam);
}

std::unique_ptr<PageTips> MakePageTips() { return std::make_unique<TipWindow>(); }

}  // namespace ondra::tessary
