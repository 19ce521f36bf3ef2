// A headless screen with one top-level parent window that records what its
// controls tell it: WM_COMMAND notifications, UDN_DELTAPOS and scroll reports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"
#include "support/screen_test.h"

namespace controlstest {

// One WM_COMMAND: id from LOWORD(wParam), notification code from HIWORD(wParam), sender from
// lParam.
struct Command {
  int id;
  UINT code;
  HWND from;
};
// One scroll report. The position comes from HIWORD and is cast to SHORT, so negative positions
// keep their sign.
struct Scroll {
  UINT msg;
  WORD request;
  int pos;
};

// Everything the parent window hears during a test, plus two settings the test controls: vetoDelta
// and the static colours.
struct Record {
  std::vector<Command> commands;
  std::vector<NMUPDOWN> deltas;
  std::vector<Scroll> scrolls;
  LRESULT vetoDelta = 0;
  HBRUSH staticBrush = nullptr;  // answer to WM_CTLCOLORSTATIC when set
  COLORREF staticText = 0;

  // A null from counts notifications with this code from any sender.
  int Count(UINT code, HWND from = nullptr) const {
    int n = 0;
    for (const Command& c : commands)
      if (c.code == code && (!from || c.from == from)) ++n;
    return n;
  }
};

// A single function-local Record shared by every test. SetUp resets it, so each test starts empty.
inline Record& Rec() {
  static Record r;
  return r;
}

inline LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_COMMAND:
      Rec().commands.push_back({LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)});
      return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr->code == UDN_DELTAPOS) {
        // The NMUPDOWN is copied by value because lParam points at data that is only valid during
        // the message.
        Rec().deltas.push_back(*reinterpret_cast<NMUPDOWN*>(lp));
        // Returning a nonzero vetoDelta tells the up-down control to refuse the change.
        return Rec().vetoDelta;
      }
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      Rec().scrolls.push_back({m, LOWORD(wp), static_cast<SHORT>(HIWORD(wp))});
      return 0;
    case WM_CTLCOLORSTATIC:
      if (Rec().staticBrush) {
        SetTextColor(reinterpret_cast<HDC>(wp), Rec().staticText);
        return reinterpret_cast<LRESULT>(Rec().staticBrush);
      }
      // With no brush set, the message falls through to DefWindowProcA.
      break;
    default: break;
  }
  return DefWindowProcA(h, m, wp, lp);
}

class ControlsTest : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    hl = &testsupport::StartHeadlessScreen();
    platform::RegisterStandardControls();
    testsupport::RegisterTopClass("ControlsTestParent", ParentProc);
    // The record is reset before the top window is created, so messages from the creation are
    // kept.
    Rec() = Record{};
    top = CreateWindowExA(0, "ControlsTestParent", "controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 320,
                          nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    hl->RunUntilIdle();
  }
  void TearDown() override {
    if (IsWindow(top)) DestroyWindow(top);
    hl->RunUntilIdle();
    // The clipboard is emptied so text from one test is not seen by the next.
    SetClipboardTextIfAny("");
  }
  static void SetClipboardTextIfAny(const std::string& s) { platform::SetClipboardText(s); }

  HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, HWND parent = nullptr,
             DWORD ex = 0) {
    // The parent defaults to the top window, and the id travels in the HMENU argument.
    // RunUntilIdle lets creation and painting finish before the test continues.
    HWND c = CreateWindowExA(ex, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent ? parent : top,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    hl->RunUntilIdle();
    return c;
  }
};

}  // namespace controlstest
