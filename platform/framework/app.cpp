// The application object: start, the message pump with idle processing, exit.
#include "platform/framework.h"

namespace platform {
namespace {

// The window manager's internal timer tick; like WM_PAINT it says nothing
// about the user, so it does not restart idle processing.
constexpr UINT kSystemTimerTick = 0x0118;

// The single application object. Each FrameworkApp constructed replaces it.
FrameworkApp* g_app = nullptr;

}  // namespace

FrameworkApp::FrameworkApp() { g_app = this; }

// Clears the pointer only while it still names this object, so destroying an older app does not
// drop a newer one.
FrameworkApp::~FrameworkApp() {
  if (g_app == this) g_app = nullptr;
}

FrameworkApp* GetApp() { return g_app; }

HWND FrameworkApp::MainHwnd() const { return mainWnd_ ? mainWnd_->Handle() : nullptr; }

BOOL FrameworkApp::InitInstance() { return TRUE; }

// After WM_QUIT the code is that message's wParam, the value given to PostQuitMessage. Otherwise
// it is 0.
int FrameworkApp::ExitInstance() { return sawQuit_ ? static_cast<int>(msgCur_.wParam) : 0; }

// Idle pass 0 only asks for another pass. Pass 1 frees the temporary window map and ends idle work
// until activity rearms it.
BOOL FrameworkApp::OnIdle(LONG count) {
  if (count <= 0) return TRUE;
  Wnd::DeleteTempMap();
  return FALSE;
}

BOOL FrameworkApp::PreTranslateThreadMessage(MSG*) { return FALSE; }

BOOL FrameworkApp::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  // Messages without a window are thread messages. All others walk the window tree from the main
  // window.
  if (!msg->hwnd) return PreTranslateThreadMessage(msg);
  return Wnd::WalkPreTranslateTree(MainHwnd(), msg);
}

BOOL FrameworkApp::PumpMessage() {
  if (!GetMessageA(&msgCur_, nullptr, 0, 0)) {
    sawQuit_ = true;
    return FALSE;
  }
  if (!PreTranslateMessage(&msgCur_)) {
    TranslateMessage(&msgCur_);
    DispatchMessageA(&msgCur_);
  }
  return TRUE;
}

BOOL FrameworkApp::IsIdleMessage(MSG* msg) {
  if (!msg) return FALSE;
  // A mouse move that repeats the previous mouse message at the same screen position does not
  // restart idle work. A move to a new spot does, and is remembered.
  if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
    if (msg->message == lastMouseMsg_ && msg->pt.x == lastMousePos_.x && msg->pt.y == lastMousePos_.y) return FALSE;
    lastMousePos_ = msg->pt;
    lastMouseMsg_ = msg->message;
    return TRUE;
  }
  return msg->message != WM_PAINT && msg->message != kSystemTimerTick;
}

int FrameworkApp::Run() {
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    // While the queue is empty, OnIdle runs with counts 0, 1, 2 and so on until it returns FALSE.
    // Then PumpMessage blocks in GetMessageA.
    while (idle && !PeekMessageA(&msgCur_, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      // Any message that counts as activity rearms idle processing from count 0, which resumes
      // once the queue drains.
      if (IsIdleMessage(&msgCur_)) {
        idle = true;
        idleCount = 0;
      }
    } while (PeekMessageA(&msgCur_, nullptr, 0, 0, PM_NOREMOVE));
  }
}

int RunFramework(int argc, char** argv) {
  FrameworkApp* app = GetApp();
  // -1 means no FrameworkApp was constructed. If InitInstance fails, Run is skipped and
  // ExitInstance supplies the code.
  if (!app) return -1;
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}

}  // namespace platform
