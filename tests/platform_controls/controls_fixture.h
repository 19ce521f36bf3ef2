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
#if __has_include("platform/frame.h")
#include "platform/frame.h"
#endif

namespace controlstest {

struct Command {
  int id;
  UINT code;
  HWND from;
};
struct Scroll {
  UINT msg;
  WORD request;
  int pos;
};

struct Record {
  std::vector<Command> commands;
  std::vector<NMUPDOWN> deltas;
  std::vector<Scroll> scrolls;
  LRESULT vetoDelta = 0;
  HBRUSH staticBrush = nullptr;  // answer to WM_CTLCOLORSTATIC when set
  COLORREF staticText = 0;

  int Count(UINT code, HWND from = nullptr) const {
    int n = 0;
    for (const Command& c : commands)
      if (c.code == code && (!from || c.from == from)) ++n;
    return n;
  }
};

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
        Rec().deltas.push_back(*reinterpret_cast<NMUPDOWN*>(lp));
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
      break;
    default: break;
  }
  return DefWindowProcA(h, m, wp, lp);
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl = &platform::UseHeadlessBackend();
#if __has_include("platform/frame.h")
    platform::InstallClassicFrames();
#endif
    platform::RegisterStandardControls();
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "ControlsTestParent";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    Rec() = Record{};
    top = CreateWindowExA(0, "ControlsTestParent", "controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 320,
                          nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    hl->RunUntilIdle();
  }
  void TearDown() override {
    if (IsWindow(top)) DestroyWindow(top);
    hl->RunUntilIdle();
    SetClipboardTextIfAny("");
  }
  static void SetClipboardTextIfAny(const std::string& s) { platform::SetClipboardText(s); }

  HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, HWND parent = nullptr,
             DWORD ex = 0) {
    HWND c = CreateWindowExA(ex, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent ? parent : top,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    hl->RunUntilIdle();
    return c;
  }

  POINT Screen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
  }
  // Mouse actions at client points of a control; each pumps the queue.
  void Click(HWND hwnd, int x, int y) {
    POINT p = Screen(hwnd, x, y);
    hl->Click(p.x, p.y);
    hl->RunUntilIdle();
  }
  void Press(HWND hwnd, int x, int y) {
    POINT p = Screen(hwnd, x, y);
    hl->MoveMouse(p.x, p.y);
    hl->Press(p.x, p.y);
    hl->RunUntilIdle();
  }
  void Move(HWND hwnd, int x, int y) {
    POINT p = Screen(hwnd, x, y);
    hl->MoveMouse(p.x, p.y);
    hl->RunUntilIdle();
  }
  void Release(HWND hwnd, int x, int y) {
    POINT p = Screen(hwnd, x, y);
    hl->Release(p.x, p.y);
    hl->RunUntilIdle();
  }
  void Key(UINT vk) {
    hl->KeyDown(vk);
    hl->KeyUp(vk);
    hl->RunUntilIdle();
  }
  // The modifier is held while the key's messages are handled, as a person
  // holding it would: the queue is pumped after each transition.
  void Chord(UINT modifier, UINT vk) {
    hl->KeyDown(modifier);
    hl->RunUntilIdle();
    hl->KeyDown(vk);
    hl->RunUntilIdle();
    hl->KeyUp(vk);
    hl->RunUntilIdle();
    hl->KeyUp(modifier);
    hl->RunUntilIdle();
  }
  void Type(const char* utf8) {
    hl->TypeText(utf8);
    hl->RunUntilIdle();
  }

  static std::string Text(HWND hwnd) {
    int n = GetWindowTextLengthA(hwnd);
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    int got = GetWindowTextA(hwnd, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(got));
    return s;
  }
  static std::string Gbk(const char* utf8) { return platform::GbkFromUtf8(utf8); }

  // The colour of a client pixel of a control, read from the top-level surface.
  COLORREF At(HWND hwnd, int x, int y) {
    POINT p = Screen(hwnd, x, y);
    RECT tr;
    GetWindowRect(top, &tr);
    const platform::Surface* s = hl->WindowSurfaceOf(top);
    int sx = p.x - tr.left, sy = p.y - tr.top;
    if (!s || sx < 0 || sy < 0 || sx >= s->width || sy >= s->height) return CLR_INVALID;
    return platform::ColorFromPixel(s->Row(sy)[sx]);
  }

  platform::HeadlessBackend* hl = nullptr;
  HWND top = nullptr;
};

}  // namespace controlstest
