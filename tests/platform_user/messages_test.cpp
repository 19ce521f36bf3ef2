// The message queue: send versus post, re-entrancy, timers in virtual time,
// sends across threads and the get-message hook.
#include <atomic>
#include <stdexcept>
#include <thread>

#include "fixture.h"
#include "platform/kernel.h"

using namespace usertest;

namespace {
using Log = std::vector<std::string>;

class Messages : public UserTest {};

// USER1 is already queued when USER is sent; the nested send answers 41, the outer handler adds 1
// to reach 42, and only the pump delivers the queued USER1 and then USER2.
TEST_F(Messages, SentMessagesRunAtOnceAndNestPostedOnesWaitForThePump) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  g_logged = {WM_USER, WM_USER + 1, WM_USER + 2};
  // USER: posts USER2, then sends USER1 to itself (re-entrant), then logs.
  g_handlers[a] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m == WM_USER) {
      PostMessageA(h, WM_USER + 2, 0, 0);
      *r = SendMessageA(h, WM_USER + 1, 0, 0) + 1;
      g_log.push_back("after-send");
      return true;
    }
    if (m == WM_USER + 1) {
      *r = 41;
      return true;
    }
    return false;
  };
  PostMessageA(a, WM_USER + 1, 0, 0);
  EXPECT_EQ(SendMessageA(a, WM_USER, 0, 0), 42);
  EXPECT_EQ(g_log, (Log{"a:USER", "a:USER1", "after-send"}));
  g_log.clear();
  hl->RunUntilIdle();
  EXPECT_EQ(g_log, (Log{"a:USER1", "a:USER2"}));  // posted in order
}

TEST_F(Messages, PeekFiltersAndNoRemove) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  HWND b = Make("b", WS_POPUP, 0, 0, 10, 10);
  PostMessageA(a, WM_USER, 1, 0);
  PostMessageA(b, WM_USER + 1, 2, 0);
  PostMessageA(nullptr, WM_USER + 2, 3, 0);
  MSG m;
  // The window filter skips a's message, and PM_NOREMOVE leaves b's in the queue.
  ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 2u);
  // A window of -1 matches only messages posted with a null window.
  ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
  // A range filter finds b's WM_USER + 1 even though a's message was queued ahead of it.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(m.hwnd, b);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, QuitComesAfterPostedMessages) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  // WM_QUIT is posted first but is handed out only once no posted message remains.
  PostQuitMessage(7);
  PostMessageA(a, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_USER);
  // GetMessageA returns FALSE on WM_QUIT, with the exit code in wParam.
  EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
}

TEST_F(Messages, TimersFireInDueOrderInVirtualTime) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  std::vector<std::pair<UINT_PTR, DWORD>> fired;
  // A static pointer lets the capture-free handler write into the vector on the stack.
  static std::vector<std::pair<UINT_PTR, DWORD>>* out;
  out = &fired;
  g_handlers[a] = [](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_TIMER) out->push_back({wp, GetTickCount()});
    return false;
  };
  DWORD t0 = GetTickCount();
  SetTimer(a, 1, 300, nullptr);
  SetTimer(a, 2, 100, nullptr);
  SetTimer(a, 3, 250, nullptr);
  hl->AdvanceTime(99);
  EXPECT_TRUE(fired.empty());
  // By t0 + 300, timer 2 has fired at 100, 200 and 300, timer 3 at 250 and timer 1 at 300.
  hl->AdvanceTime(201);  // to t0 + 300: the last one due exactly at the end fires
  using P = std::vector<std::pair<UINT_PTR, DWORD>>;
  // At t0 + 300 both are due: the one set earlier goes first.
  EXPECT_EQ(fired, (P{{2, t0 + 100}, {2, t0 + 200}, {3, t0 + 250}, {1, t0 + 300}, {2, t0 + 300}}));
  EXPECT_EQ(GetTickCount(), t0 + 300);
}

TEST_F(Messages, ADueTimerIsNeverQueuedTwiceAndYieldsToPostedMessages) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  SetTimer(a, 5, 100, nullptr);
  // The clock jumps a whole second without pumping, so timer 5 is due ten times over.
  hl->SetTime(GetTickCount() + 1000);  // ten periods pass without a pump
  PostMessageA(a, WM_USER, 0, 0);
  MSG m;
  // The posted message comes out first, ahead of the timer that is due.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_TIMER);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));  // one WM_TIMER, not ten
}

TEST_F(Messages, KilledOrReplacedTimersStopAndTimerProcsAreCalled) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  static int procCalls;
  procCalls = 0;
  SetTimer(a, 1, 100, nullptr);
  SetTimer(a, 2, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++procCalls; });
  hl->SetTime(GetTickCount() + 100);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));  // timer 1 pending
  // Killing a timer also drops its WM_TIMER that is already due; a second kill of the same id
  // fails.
  EXPECT_TRUE(KillTimer(a, 1));
  EXPECT_FALSE(KillTimer(a, 1));
  g_logged = {WM_TIMER};
  hl->RunUntilIdle();
  EXPECT_TRUE(g_log.empty());  // the proc took timer 2's WM_TIMER, timer 1 is gone
  EXPECT_EQ(procCalls, 1);
  // Setting id 2 again replaces the timer: the period becomes 500 and, with no procedure, it now
  // posts WM_TIMER to the window.
  SetTimer(a, 2, 500, nullptr);  // same id replaces: new period, no proc
  hl->AdvanceTime(499);
  EXPECT_TRUE(g_log.empty());
  hl->AdvanceTime(1);
  EXPECT_EQ(g_log, (Log{"a:TIMER"}));
  EXPECT_EQ(procCalls, 1);
}

TEST_F(Messages, TimersOfADestroyedWindowDie) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  SetTimer(a, 1, 100, nullptr);
  DestroyWindow(a);
  hl->SetTime(GetTickCount() + 200);
  MSG m;
  // The timer went with its window, so nothing is queued even after two periods.
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

// With no driver in the loop, a thread blocked in GetMessageA wakes when
// another thread sleeps the virtual clock on to its timer.
TEST_F(Messages, BlockedGetMessageWakesWhenAnotherThreadMovesTheClockToATimer) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  SetTimer(a, 7, 100, nullptr);
  hl->RunUntilIdle();
  // Sleep on another thread moves the virtual clock by 100 ms, which makes timer 7 due and wakes
  // the GetMessageA that is blocked.
  std::thread sleeper([] { Sleep(100); });
  MSG m;
  do {
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    DispatchMessageA(&m);
  } while (m.message != WM_TIMER);
  sleeper.join();
  EXPECT_EQ(m.hwnd, a);
  EXPECT_EQ(m.wParam, 7u);
}

TEST_F(Messages, SendFromAnotherThreadIsHandledOnTheWindowsThread) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  static DWORD handledOn;
  handledOn = 0;
  g_handlers[a] = [](HWND, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    if (m != WM_USER) return false;
    handledOn = GetCurrentThreadId();
    *r = static_cast<LRESULT>(wp * 2);
    return true;
  };
  DWORD main = GetCurrentThreadId();
  LRESULT answer = 0;
  std::thread worker([&] {
    // The worker blocks here until the main thread's pump runs the handler, and gets back 21 * 2 =
    // 42.
    answer = SendMessageA(a, WM_USER, 21, 0);
    // WM_QUIT, sent only after the answer, ends the pump loop with exit code 3.
    PostThreadMessageA(main, WM_QUIT, 3, 0);
  });
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);  // blocks until the worker is done
  worker.join();
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(handledOn, main);
  EXPECT_EQ(m.wParam, 3u);
}

// PostMessageA may be called from any thread; the pointer position it stamps
// on the message is the window thread's, read whole while that thread moves it.
TEST_F(Messages, PostFromAnotherThreadWhileThePointerMoves) {
  HWND a = Make("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  hl->MoveMouse(10, 20);
  constexpr int kPosts = 300;
  std::atomic<bool> done{false};
  std::thread poster([&] {
    for (int i = 0; i < kPosts; ++i) PostMessageA(a, WM_USER, 0, 0);
    done = true;
  });
  std::vector<POINT> stamped;
  for (int i = 0;; ++i) {
    bool last = done.load();
    // The pointer alternates between (10, 20) and (70000, -70000), so a stamp that mixed the two
    // would show up as an x from one and a y from the other.
    hl->MoveMouse(i % 2 ? 10 : 70000, i % 2 ? 20 : -70000);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_USER) stamped.push_back(m.pt);
      else DispatchMessageA(&m);
    }
    // done is read before the drain, so once the poster has finished, one full pass still collects
    // its last messages.
    if (last) break;
  }
  poster.join();
  EXPECT_EQ(stamped.size(), static_cast<std::size_t>(kPosts));
  for (POINT p : stamped)
    EXPECT_TRUE((p.x == 10 && p.y == 20) || (p.x == 70000 && p.y == -70000)) << p.x << "," << p.y;
}

// Window state belongs to the window's thread: checked builds stop a program
// that touches it from another one, naming the function that did.
TEST_F(Messages, WindowStateFromAnotherThreadStopsACheckedBuild) {
#if !defined(NDEBUG) || defined(ONDRA_THREAD_CHECKS)
  // The threadsafe style re-runs the test binary for the death test, because the statement starts
  // a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
        std::thread([a] { ShowWindow(a, SW_SHOW); }).join();
      },
      "used by ShowWindow on thread");
#else
  GTEST_SKIP() << "the window-thread check is compiled into debug and sanitizer builds only";
#endif
}

TEST_F(Messages, SendToAWindowDestroyedBeforeItIsHandledAnswersZero) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  DestroyWindow(a);
  // A send to a window that is gone answers 0, and a post to it fails, with
  // ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_EQ(SendMessageA(a, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageA(a, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(Messages, GetMessageHookSeesAndMayChangeEachRemovedMessage) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  static std::vector<UINT> seen;
  static HHOOK first, second;
  seen.clear();
  first = SetWindowsHookExA(WH_GETMESSAGE, [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
    auto* m = reinterpret_cast<MSG*>(lp);
    seen.push_back(m->message);
    // The first hook rewrites WM_USER to WM_USER + 1, and that change reaches the caller of
    // PeekMessageA.
    if (m->message == WM_USER) m->message = WM_USER + 1;
    return CallNextHookEx(first, code, wp, lp);
  }, nullptr, 0);
  second = SetWindowsHookExA(WH_GETMESSAGE, [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
    seen.push_back(1000 + reinterpret_cast<MSG*>(lp)->message);
    return CallNextHookEx(second, code, wp, lp);
  }, nullptr, 0);
  ASSERT_TRUE(first && second);
  PostMessageA(a, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  // Peeking without removing does not run the hooks.
  EXPECT_TRUE(seen.empty());
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1);
  // The hook installed later runs first and sees the message as it was posted; it then passes it
  // on to the first hook, which changes it.
  EXPECT_EQ(seen, (std::vector<UINT>{1000 + WM_USER, WM_USER}));  // newest hook first
  EXPECT_TRUE(UnhookWindowsHookEx(first));
  EXPECT_TRUE(UnhookWindowsHookEx(second));
  // A hook that has already been removed cannot be removed again.
  EXPECT_FALSE(UnhookWindowsHookEx(second));
  PostMessageA(a, WM_USER, 0, 0);
  seen.clear();
  PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
  EXPECT_TRUE(seen.empty());
}

TEST_F(Messages, TranslateMessageMakesCharactersFromKeysAndKeyState) {
  HWND a = Make("a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  SetFocus(a);
  static std::string typed;
  typed.clear();
  g_handlers[a] = [](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_CHAR) typed.push_back(static_cast<char>(wp));
    return false;
  };
  hl->KeyDown('A');
  hl->KeyUp('A');
  hl->KeyDown(VK_SHIFT);
  hl->KeyDown('1');
  hl->KeyUp('1');
  hl->KeyUp(VK_SHIFT);
  hl->KeyDown(VK_RETURN);
  hl->KeyDown(VK_LEFT);  // no character
  hl->TypeText("\xE4\xB8\xAD");  // U+4E2D arrives as its two GBK bytes
  hl->RunUntilIdle();
  // 'A' without Shift gives 'a', Shift with '1' gives '!', Return gives '\r', the left arrow gives
  // nothing, and the typed text comes through as two bytes.
  EXPECT_EQ(typed, std::string("a!\r\xD6\xD0"));
}
}  // namespace

namespace {
// Each failure reported to the callback failure handler, as its kind together with the text it
// came with.
std::vector<std::pair<platform::CallbackFailure, std::string>> g_failures;
void RecordFailure(platform::CallbackFailure kind, const char* what) { g_failures.emplace_back(kind, what); }
}  // namespace

// An exception never unwinds through the message loop: a send, a dispatched
// post and a timer procedure each answer 0 and tell the failure handler.
TEST_F(Messages, ExceptionsStopAtTheWindowProcedure) {
  g_failures.clear();
  // The recorder is installed for this test only, and cleared again before the checks.
  platform::SetCallbackFailureHandler(&RecordFailure);
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  g_handlers[a] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) -> bool {
    // std::bad_alloc is reported as kOutOfMemory; any other exception is reported as kOther, with
    // its what() text.
    if (m == WM_USER) throw std::bad_alloc();
    if (m == WM_USER + 1) throw std::runtime_error("broken");
    return false;
  };
  EXPECT_EQ(SendMessageA(a, WM_USER, 0, 0), 0);
  PostMessageA(a, WM_USER + 1, 0, 0);
  hl->RunUntilIdle();
  // A timer procedure that throws is caught in the same way as a window procedure.
  SetTimer(a, 5, 10, [](HWND, UINT, UINT_PTR, DWORD) { throw std::bad_alloc(); });
  hl->AdvanceTime(10);
  KillTimer(a, 5);
  platform::SetCallbackFailureHandler(nullptr);
  // The three failures arrive in order: the send, then the dispatched post, then the timer
  // procedure.
  ASSERT_EQ(g_failures.size(), 3u);
  EXPECT_EQ(g_failures[0].first, platform::CallbackFailure::kOutOfMemory);
  EXPECT_EQ(g_failures[1].first, platform::CallbackFailure::kOther);
  EXPECT_EQ(g_failures[1].second, "broken");
  EXPECT_EQ(g_failures[2].first, platform::CallbackFailure::kOutOfMemory);
}
