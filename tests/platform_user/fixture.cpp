/*
 * Supports the window tests with one window class whose procedure records chosen messages to a
 * shared log as "name:MSG". Per-window handlers may answer a message before DefWindowProcA. A
 * handler queued in g_nextHandler is attached at WM_NCCREATE to the window being created and
 * removed at WM_NCDESTROY. SetUp selects the headless backend, registers the class once and
 * empties the shared state. TearDown destroys the top-level windows left over, drains the message
 * queue and releases capture.
 */
#include "fixture.h"

#include <algorithm>

namespace usertest {

std::vector<std::string> g_log;
std::vector<UINT> g_logged;
std::map<HWND, Handler> g_handlers;
Handler g_nextHandler;

std::string MsgName(UINT msg) {
  static const std::map<UINT, std::string> names = {
      {WM_CREATE, "CREATE"},         {WM_DESTROY, "DESTROY"},         {WM_NCDESTROY, "NCDESTROY"},
      {WM_NCCREATE, "NCCREATE"},     {WM_NCCALCSIZE, "NCCALCSIZE"},   {WM_SETFOCUS, "SETFOCUS"},
      {WM_KILLFOCUS, "KILLFOCUS"},   {WM_ACTIVATE, "ACTIVATE"},       {WM_NCACTIVATE, "NCACTIVATE"},
      {WM_PAINT, "PAINT"},           {WM_TIMER, "TIMER"},             {WM_LBUTTONDOWN, "LBUTTONDOWN"},
      {WM_LBUTTONUP, "LBUTTONUP"},   {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"}, {WM_MOUSEMOVE, "MOUSEMOVE"},
      {WM_MOUSELEAVE, "MOUSELEAVE"}, {WM_CAPTURECHANGED, "CAPTURECHANGED"}, {WM_KEYDOWN, "KEYDOWN"},
      {WM_CHAR, "CHAR"},             {WM_KEYUP, "KEYUP"},             {WM_USER, "USER"},
      {WM_USER + 1, "USER1"},        {WM_USER + 2, "USER2"},          {WM_NCLBUTTONDOWN, "NCLBUTTONDOWN"},
      {WM_SHOWWINDOW, "SHOWWINDOW"}, {WM_ERASEBKGND, "ERASEBKGND"},   {WM_NCPAINT, "NCPAINT"},
      {WM_MOUSEHOVER, "MOUSEHOVER"}, {WM_SYSKEYDOWN, "SYSKEYDOWN"},   {WM_MOUSEWHEEL, "MOUSEWHEEL"}};
  auto it = names.find(msg);
  // Messages without a name are logged as their decimal number.
  return it == names.end() ? std::to_string(msg) : it->second;
}

std::string NameOf(HWND hwnd) {
  char buf[64] = {};
  // Read the stored text directly: WM_GETTEXT would be logged and may be overridden.
  if (!IsWindow(hwnd)) return "?";
  DefWindowProcA(hwnd, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return buf;
}

namespace {
LRESULT LogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // WM_NCCREATE is where the new HWND first appears, so the queued handler is keyed by it here.
  // Clearing the queue keeps the handler from reaching a second window.
  if (msg == WM_NCCREATE && g_nextHandler) {
    g_handlers[hwnd] = std::move(g_nextHandler);
    g_nextHandler = nullptr;
  }
  if (std::find(g_logged.begin(), g_logged.end(), msg) != g_logged.end()) {
    // At WM_NCCREATE the name is taken from the creation parameters rather than read back from the
    // window.
    std::string name = msg == WM_NCCREATE ? reinterpret_cast<CREATESTRUCTA*>(lp)->lpszName : NameOf(hwnd);
    g_log.push_back(name + ":" + MsgName(msg));
  }
  auto it = g_handlers.find(hwnd);
  if (it != g_handlers.end()) {
    Handler h = it->second;  // the handler may remove itself
    LRESULT r = 0;
    if (h(hwnd, msg, wp, lp, &r)) return r;
  }
  // Erased only after the handler has seen WM_NCDESTROY, the last message a window receives.
  if (msg == WM_NCDESTROY) g_handlers.erase(hwnd);
  return DefWindowProcA(hwnd, msg, wp, lp);
}
}  // namespace

HWND Make(const char* name, DWORD style, int x, int y, int w, int h, HWND parent, DWORD ex, UINT_PTR id) {
  return CreateWindowExA(ex, "UserTestLog", name, style, x, y, w, h, parent, reinterpret_cast<HMENU>(id), nullptr,
                         nullptr);
}

void UserTest::SetUp() {
  hl = &platform::UseHeadlessBackend();
  // The static outlives each test, so the class is registered only once per process.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LogProc;
    wc.lpszClassName = "UserTestLog";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(RegisterClassA(&wc), 0);
    registered = true;
  }
  g_log.clear();
  g_logged.clear();
  g_handlers.clear();
  g_nextHandler = nullptr;
}

void UserTest::TearDown() {
  g_logged.clear();
  std::vector<HWND> tops;
  // All top-level windows are gathered first and destroyed afterwards, so destruction never
  // changes the list being enumerated.
  EnumWindows([](HWND h, LPARAM lp) { reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h); return TRUE; },
              reinterpret_cast<LPARAM>(&tops));
  for (HWND t : tops) DestroyWindow(t);
  MSG m;
  // Pending messages are removed so that none reach the next test's log or handlers.
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  ReleaseCapture();
  // Handlers are cleared last, because the destruction above may still call them.
  g_handlers.clear();
}

}  // namespace usertest
