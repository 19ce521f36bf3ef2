// A headless backend per test, a logging window class, and helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/user.h"

namespace usertest {

// One entry per message the logging class sees: "name:MSG".
extern std::vector<std::string> g_log;
// Messages to record (others are ignored by the log).
extern std::vector<UINT> g_logged;
// Per-window overrides: return true to answer with *result instead of DefWindowProc.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)>;
extern std::map<HWND, Handler> g_handlers;
// Handler for the next window created (installed before WM_NCCREATE).
extern Handler g_nextHandler;

std::string MsgName(UINT msg);
std::string NameOf(HWND hwnd);
HWND Make(const char* name, DWORD style, int x, int y, int w, int h, HWND parent = nullptr, DWORD ex = 0,
          UINT_PTR id = 0);

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  platform::HeadlessBackend* hl = nullptr;
};

}  // namespace usertest
