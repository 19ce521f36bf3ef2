// The headless backend: a virtual clock, an in-memory screen and clipboard,
// and a driver that pumps the window thread's messages itself.
#include "platform/frame.h"
#include "platform/headless.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/gdi.h"
#include "platform/internal/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace platform {
namespace user {
// AdvanceTime uses this to learn when the earliest pending timer falls due, with INFINITE meaning
// that no timer is set.
DWORD NextTimerDue();
}

// The mutex m guards wake, handler, clipboard and primary, and cv wakes a Wait that blocks because
// no block handler is set.
struct HeadlessBackend::State {
  // Every move wakes the waits measuring on it: the kernel's (ClockMoved)
  // and a window thread blocked in Wait with a deadline.
  struct VirtualClock : Clock {
    explicit VirtualClock(State& s) : state(s) {}
    State& state;
    std::atomic<DWORD> now{0};
    DWORD Now() override { return now.load(); }
    void SleepFor(DWORD ms) override {
      now.fetch_add(ms);
      Moved();
    }
    void Set(DWORD t) {
      now.store(t);
      Moved();
    }
    // Taking and dropping the lock before notifying means a Wait that has just checked its
    // condition under the lock is already asleep on cv, so it cannot miss this move.
    void Moved() {
      ClockMoved();
      { std::lock_guard<std::mutex> g(state.m); }
      state.cv.notify_all();
    }
  };
  VirtualClock clock{*this};
  std::mutex m;
  std::condition_variable cv;
  // Set by Wake and cleared by the Wait that sees it, so several Wakes before one Wait count as a
  // single wake.
  bool wake = false;
  BlockHandler handler;
  std::string clipboard;
  std::string primary;
};

HeadlessBackend& UseHeadlessBackend(const HeadlessOptions& options) {
  auto backend = std::make_unique<HeadlessBackend>(options);
  HeadlessBackend& ref = *backend;
  SetBackend(std::move(backend));
  InstallClassicFrames();
  return ref;
}

// The clock starts at options.startTime and is installed as the global clock at once, so clock
// readers see virtual time from construction on.
HeadlessBackend::HeadlessBackend(const HeadlessOptions& options) : state_(new State), options_(options) {
  state_->clock.now.store(options.startTime);
  SetClock(&state_->clock);
}

// Clears the global clock only while it is still this one, so a clock installed since then is left
// in place.
HeadlessBackend::~HeadlessBackend() {
  if (GetClock() == &state_->clock) SetClock(nullptr);
  delete state_;
}

// ---------------------------------------------------------------- the driver

int HeadlessBackend::RunUntilIdle() {
  // A program that keeps posting to itself would never be idle; the bound
  // turns that into a return instead of a hang.
  constexpr int kLimit = 1000000;
  // n counts each message removed, WM_QUIT included, and is the return value.
  int n = 0;
  MSG msg;
  while (n < kLimit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++n;
    // WM_QUIT is recorded in quit_ and never dispatched; pumping carries on so the messages behind
    // it still drain.
    if (msg.message == WM_QUIT) {
      quit_ = true;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return n;
}

void HeadlessBackend::AdvanceTime(DWORD ms) {
  // The target is fixed before pumping: with Now() at 1000 and ms at 50 it is 1050, even if
  // handlers sleep the clock on meanwhile.
  DWORD target = Now() + ms;
  RunUntilIdle();
  for (;;) {
    DWORD next = user::NextTimerDue();
    // Compared as a signed difference so that wrap-around orders correctly: a timer due at 1060
    // against target 1050 gives 10, which is above zero and ends the loop.
    if (next == INFINITE || static_cast<std::int32_t>(next - target) > 0) break;
    // The clock only moves forward; a timer already overdue runs at the current time.
    if (static_cast<std::int32_t>(next - Now()) > 0) state_->clock.Set(next);
    RunUntilIdle();
  }
  // The clock ends exactly on the target and is pumped once more, so work due at the target runs.
  state_->clock.Set(target);
  RunUntilIdle();
}

void HeadlessBackend::SetTime(DWORD now) {
  // Never moves the clock back; a value equal to or behind the current time is ignored.
  if (static_cast<std::int32_t>(now - Now()) > 0) state_->clock.Set(now);
}

void HeadlessBackend::SetBlockHandler(BlockHandler handler) {
  std::lock_guard<std::mutex> g(state_->m);
  state_->handler = std::move(handler);
}

// ---------------------------------------------------------------- input

void HeadlessBackend::MoveMouse(int x, int y) { InjectPointerMove(POINT{x, y}); }
void HeadlessBackend::Press(int x, int y, MouseButton b) { InjectButton(b, true, POINT{x, y}); }
void HeadlessBackend::Release(int x, int y, MouseButton b) { InjectButton(b, false, POINT{x, y}); }
void HeadlessBackend::Click(int x, int y, MouseButton b) {
  MoveMouse(x, y);
  Press(x, y, b);
  Release(x, y, b);
}
void HeadlessBackend::Wheel(int x, int y, int delta) { InjectWheel(delta, POINT{x, y}); }
void HeadlessBackend::KeyDown(UINT vk) { InjectKey(vk, true); }
void HeadlessBackend::KeyUp(UINT vk) { InjectKey(vk, false); }
void HeadlessBackend::TypeText(const char* utf8) { InjectText(utf8); }

// ---------------------------------------------------------------- inspection

bool HeadlessBackend::WritePng(HWND topLevel, const char* path) {
  const Surface* s = WindowSurface(topLevel);
  if (!s || !path) return false;
  return WriteSurfacePng(*s, path);
}

const Surface* HeadlessBackend::WindowSurfaceOf(HWND topLevel) { return WindowSurface(topLevel); }

// ---------------------------------------------------------------- Backend

DWORD HeadlessBackend::Now() { return state_->clock.Now(); }

void HeadlessBackend::Wait(DWORD deadline) {
  BlockHandler handler;
  {
    std::lock_guard<std::mutex> g(state_->m);
    if (state_->wake) {
      state_->wake = false;
      return;
    }
    // The handler is copied under the lock and called outside it, so it may call Wake or
    // SetBlockHandler, which take the same non-recursive mutex.
    handler = state_->handler;
  }
  if (handler) {
    handler(Now(), deadline);
    return;
  }
  // No driver in the loop: only another thread can bring work, or move the
  // clock on to the deadline by sleeping on it. A deadline already passed
  // (a timer that the caller's filter leaves in the queue) waits for either.
  const DWORD start = Now();
  std::unique_lock<std::mutex> g(state_->m);
  state_->cv.wait(g, [&] {
    const DWORD now = Now();
    // now != start requires the clock to move first: with start at 100 and deadline 90, the wait
    // ends only once the clock reaches 101 or later.
    return state_->wake ||
           (deadline != INFINITE && now != start && static_cast<std::int32_t>(now - deadline) >= 0);
  });
  // Cleared even when the deadline ended the wait, so a Wake that arrived at the same time does
  // not also end the next Wait.
  state_->wake = false;
}

void HeadlessBackend::Wake() {
  std::lock_guard<std::mutex> g(state_->m);
  state_->wake = true;
  state_->cv.notify_all();
}

void HeadlessBackend::WindowCreated(HWND, const RECT&, DWORD, DWORD) {}
void HeadlessBackend::WindowShown(HWND, ShowState) {}
void HeadlessBackend::WindowTitle(HWND, const std::string&) {}
void HeadlessBackend::WindowDestroyed(HWND) {}
// Only counts presents; the pixels stay in the window surface that WindowSurfaceOf and WritePng
// read.
void HeadlessBackend::Present(HWND, const Surface&, const RECT&) { ++presents_; }
void HeadlessBackend::SetCursorShape(HCURSOR cursor, int) { cursor_ = cursor; }
// Each press point is recorded only when windowManagerMoves is set; otherwise the move is reported
// as not started.
bool HeadlessBackend::StartWindowMove(HWND, POINT pressAt) {
  if (!options_.windowManagerMoves) return false;
  wmMoves_.push_back(pressAt);
  return true;
}
void HeadlessBackend::SetTextInput(bool on, const RECT& caret) {
  textInput_ = on;
  caret_ = caret;
}
// Both clipboards are strings under the state mutex, returned exactly as stored with no
// conversion.
std::string HeadlessBackend::ClipboardText() {
  std::lock_guard<std::mutex> g(state_->m);
  return state_->clipboard;
}
void HeadlessBackend::SetClipboardText(const std::string& gbk) {
  std::lock_guard<std::mutex> g(state_->m);
  state_->clipboard = gbk;
}
std::string HeadlessBackend::PrimarySelectionText() {
  std::lock_guard<std::mutex> g(state_->m);
  return state_->primary;
}
void HeadlessBackend::SetPrimarySelectionText(const std::string& gbk) {
  std::lock_guard<std::mutex> g(state_->m);
  state_->primary = gbk;
}
SIZE HeadlessBackend::ScreenSize() { return SIZE{options_.screenWidth, options_.screenHeight}; }

}  // namespace platform
