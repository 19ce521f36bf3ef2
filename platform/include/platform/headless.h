// The headless backend: windows in memory, a virtual clock, scripted input.
//
// Time moves only when the driver moves it. The driver runs on the window
// thread and takes one of two roles:
//
//  - outside the message loop (tests): inject input, then RunUntilIdle() or
//    AdvanceTime(ms), which pump the thread's messages themselves;
//  - inside a program's own loop (a script player): install a block handler.
//    Whenever GetMessageA or WaitMessage would block, the handler is called
//    with the current time and the next deadline (the next due timer, or
//    INFINITE); it injects input, moves the clock with SetTime, or ends the
//    program, and returns. Without a handler a blocked wait sleeps until
//    another thread posts or sends to this thread; the clock stays put.
//
// Installing the backend also installs its clock behind GetTickCount and
// Sleep (Sleep moves the virtual clock by the time slept).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

struct HeadlessOptions {
  int screenWidth = 1024;
  int screenHeight = 768;
  DWORD startTime = 1000;  // GetTickCount at start
  // Act as if a window manager took caption drags over once they start (the
  // drag is recorded, the window does not move); otherwise the layer moves it.
  bool windowManagerMoves = false;
  // Device pixels per logical pixel of every window (1 to 4, in eighths):
  // input and everything a program sees stay logical, screenshots are in
  // device pixels.
  double scale = 1.0;
};

class HeadlessBackend;
// Installs a fresh headless backend and returns it (owned by the core).
HeadlessBackend& UseHeadlessBackend(const HeadlessOptions& options = {});

class HeadlessBackend : public Backend {
 public:
  using BlockHandler = std::function<void(DWORD now, DWORD deadline)>;

  explicit HeadlessBackend(const HeadlessOptions& options);
  ~HeadlessBackend() override;

  // ---- the driver
  // Handles everything queued for this thread, paints included, without
  // moving the clock. Returns the number of messages dispatched.
  int RunUntilIdle();
  // Moves the clock forward by ms in steps: to each due timer in turn (its
  // WM_TIMER handled before the next step), ending exactly at now + ms; a
  // timer due exactly then fires.
  void AdvanceTime(DWORD ms);
  void SetTime(DWORD now);  // moves the clock without pumping (never backwards)
  void SetBlockHandler(BlockHandler handler);

  // ---- input at screen points
  void MoveMouse(int x, int y);
  void Press(int x, int y, MouseButton button = MouseButton::Left);
  void Release(int x, int y, MouseButton button = MouseButton::Left);
  void Click(int x, int y, MouseButton button = MouseButton::Left);  // move, press, release
  void Wheel(int x, int y, int delta);
  void KeyDown(UINT vk);
  void KeyUp(UINT vk);
  void TypeText(const char* utf8);

  // ---- inspection
  // Writes a top-level window's surface (frame included) as PNG.
  bool WritePng(HWND topLevel, const char* path);
  const Surface* WindowSurfaceOf(HWND topLevel);
  HCURSOR Cursor() const { return cursor_; }  // null while hidden
  // Where the button went down, each time a caption drag was handed to the window
  // manager (with windowManagerMoves).
  const std::vector<POINT>& WindowManagerMoves() const { return wmMoves_; }
  bool TextInputOn() const { return textInput_; }
  RECT TextInputCaret() const { return caret_; }
  int PresentCount() const { return presents_; }
  // RunUntilIdle keeps WM_QUIT out of the pump and records it here.
  bool QuitSeen() const { return quit_; }

  // ---- Backend
  DWORD Now() override;
  void Wait(DWORD deadline) override;
  void Wake() override;
  void WindowCreated(HWND hwnd, const RECT& rect, DWORD style, DWORD exStyle) override;
  void WindowShown(HWND hwnd, ShowState state) override;
  void WindowTitle(HWND hwnd, const std::string& gbk) override;
  void WindowDestroyed(HWND hwnd) override;
  void Present(HWND hwnd, const Surface& surface, const RECT& dirty) override;
  void SetCursorShape(HCURSOR cursor, int standardId) override;
  bool StartWindowMove(HWND hwnd, POINT pressAt) override;
  void SetTextInput(bool on, const RECT& caret) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& gbk) override;
  std::string PrimarySelectionText() override;
  void SetPrimarySelectionText(const std::string& gbk) override;
  SIZE ScreenSize() override;
  double DefaultScale() override { return options_.scale; }

 private:
  struct State;
  State* state_;
  HeadlessOptions options_;
  HCURSOR cursor_ = nullptr;
  std::vector<POINT> wmMoves_;
  bool textInput_ = false;
  RECT caret_{};
  int presents_ = 0;
  bool quit_ = false;
};

}  // namespace platform
