#include <gtest/gtest.h>

#include <vector>

#include "platform/framework.h"

namespace {

using platform::FrameworkApp;

TEST(FrameworkIdle, WhichMessagesStartAnIdlePeriod) {
  FrameworkApp app;
  struct Case {
    UINT msg;
    LONG x, y;
    BOOL starts;
  };
  // In order: the mouse test compares with the previous mouse message.
  const Case cases[] = {
      {WM_MOUSEMOVE, 10, 10, TRUE},    {WM_MOUSEMOVE, 10, 10, FALSE},  // same place again
      {WM_MOUSEMOVE, 11, 10, TRUE},    {WM_NCMOUSEMOVE, 11, 10, TRUE},  // other kind of move
      {WM_NCMOUSEMOVE, 11, 10, FALSE}, {WM_PAINT, 0, 0, FALSE},
      {0x0118, 0, 0, FALSE},           {WM_TIMER, 0, 0, TRUE},
      {WM_KEYDOWN, 0, 0, TRUE},        {WM_LBUTTONDOWN, 11, 10, TRUE},
      {WM_MOUSEMOVE, 11, 10, TRUE},  // after a non-client move, a client move is news
  };
  for (const Case& c : cases) {
    MSG msg{nullptr, c.msg, 0, 0, 0, POINT{c.x, c.y}};
    EXPECT_EQ(app.IsIdleMessage(&msg), c.starts) << std::hex << c.msg << " at " << c.x;
  }
}

// Drives the framework loop with thread messages only: each idle period posts
// the next message, and the second one quits.
class ScriptedApp : public FrameworkApp {
 public:
  BOOL InitInstance() override {
    log.push_back(-100);
    return initResult;
  }
  int ExitInstance() override {
    log.push_back(-200);
    return FrameworkApp::ExitInstance();
  }
  BOOL OnIdle(LONG count) override {
    log.push_back(count);
    BOOL more = FrameworkApp::OnIdle(count);
    if (!more) {
      if (++periods == 1)
        PostMessageA(nullptr, WM_USER + 5, 0, 0);
      else
        PostQuitMessage(3);
    }
    return more;
  }
  BOOL PreTranslateThreadMessage(MSG* msg) override {
    threadMessages.push_back(msg->message);
    return TRUE;  // handled here; never dispatched
  }

  BOOL initResult = TRUE;
  int periods = 0;
  std::vector<LONG> log;
  std::vector<UINT> threadMessages;
};

TEST(FrameworkRun, IdleProcessingPumpingAndExitCode) {
  ScriptedApp app;
  EXPECT_EQ(platform::GetApp(), &app);
  EXPECT_EQ(platform::RunFramework(0, nullptr), 3);
  EXPECT_EQ(app.log, (std::vector<LONG>{-100, 0, 1, 0, 1, -200}));
  EXPECT_EQ(app.threadMessages, std::vector<UINT>{WM_USER + 5});
}

TEST(FrameworkRun, ZeroFromInitInstanceSkipsTheLoop) {
  ScriptedApp app;
  app.initResult = FALSE;
  EXPECT_EQ(platform::RunFramework(0, nullptr), 0);
  EXPECT_EQ(app.log, (std::vector<LONG>{-100, -200}));
}

}  // namespace
