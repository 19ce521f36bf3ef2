#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/kernel.h"

namespace {

// A virtual clock for the tests: time moves only when someone sleeps on it.
struct TestClock : platform::Clock {
  std::atomic<DWORD> now{1000};
  DWORD Now() override { return now.load(); }
  void SleepFor(DWORD ms) override {
    now += ms;
    platform::ClockMoved();
  }
};

struct ClockScope {
  explicit ClockScope(platform::Clock* c) { platform::SetClock(c); }
  ~ClockScope() { platform::SetClock(nullptr); }
};

TEST(Clock, TickCountAndSleepGoThroughTheInstalledClock) {
  TestClock clock;
  {
    ClockScope scope(&clock);
    EXPECT_EQ(platform::GetClock(), &clock);
    EXPECT_EQ(GetTickCount(), 1000u);
    Sleep(250);
    EXPECT_EQ(GetTickCount(), 1250u);
  }
  EXPECT_NE(platform::GetClock(), &clock);  // null restored the real clock
}

// A wait with a timeout on a virtual clock blocks until the clock moves past
// its deadline, however long that takes in real time, and no further.
TEST(Clock, WaitTimeoutsAreMeasuredOnTheInstalledClock) {
  TestClock clock;
  ClockScope scope(&clock);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);

  // 99 ms of virtual time is not enough: the event, set afterwards, ends the wait.
  std::thread setter([&] {
    Sleep(99);
    SetEvent(event);
  });
  EXPECT_EQ(WaitForSingleObject(event, 100), WAIT_OBJECT_0);
  setter.join();
  ResetEvent(event);

  std::atomic<bool> done{false};
  std::thread ticker([&] {
    while (!done.load()) {
      Sleep(25);
      std::this_thread::yield();
    }
  });
  const DWORD before = GetTickCount();
  EXPECT_EQ(WaitForSingleObject(event, 100), WAIT_TIMEOUT);
  EXPECT_GE(GetTickCount() - before, 100u);
  done = true;
  ticker.join();
  CloseHandle(event);
}

// A wait for a deadline on the clock: moves short of it keep the wait going
// (so the event set afterwards ends it), a move past it ends it, and a
// deadline already behind the clock, even across the tick count's wrap,
// ends it at once.
TEST(Clock, WaitsForAnAbsoluteDeadline) {
  TestClock clock;
  ClockScope scope(&clock);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD result = 0;
  std::thread waiter([&] { result = platform::WaitForSingleObjectUntil(event, 1100); });
  Sleep(60);
  Sleep(30);
  SetEvent(event);
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  ResetEvent(event);

  // However late the waiter starts, the deadline stays where it was set.
  const DWORD deadline = GetTickCount() + 50;
  std::thread late([&] { result = platform::WaitForSingleObjectUntil(event, deadline); });
  Sleep(20);
  Sleep(40);
  late.join();
  EXPECT_EQ(result, WAIT_TIMEOUT);

  EXPECT_EQ(platform::WaitForSingleObjectUntil(event, GetTickCount()), WAIT_TIMEOUT);
  clock.now = 5;
  EXPECT_EQ(platform::WaitForSingleObjectUntil(event, 0xFFFFFFF0u), WAIT_TIMEOUT);
  EXPECT_EQ(platform::WaitForSingleObjectUntil(nullptr, 0), WAIT_FAILED);
  CloseHandle(event);
}

// Installing another clock wakes waits, which go on measuring on the new one.
TEST(Clock, WaitsFollowANewlyInstalledClock) {
  TestClock first, second;
  ClockScope scope(&first);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> done{false};
  std::thread swapper([&] {
    platform::SetClock(&second);
    while (!done.load()) {
      Sleep(50);  // on the second clock
      std::this_thread::yield();
    }
  });
  EXPECT_EQ(WaitForSingleObject(event, 200), WAIT_TIMEOUT);
  done = true;
  swapper.join();
  EXPECT_EQ(first.Now(), 1000u);
  EXPECT_GE(second.Now(), 1200u);
  CloseHandle(event);
}

DWORD ReportId(LPVOID param) {
  *static_cast<DWORD*>(param) = GetCurrentThreadId();
  return 77;
}

TEST(Threads, IdsExitCodesAndWaits) {
  EXPECT_EQ(GetCurrentThreadId(), platform::MainThreadId());
  DWORD seen = 0, id = 0;
  HANDLE t = CreateThread(nullptr, 0, &ReportId, &seen, 0, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(seen, id);
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 77u);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_TRUE(CloseHandle(t));
  EXPECT_FALSE(CloseHandle(t));
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_FAILED);
}

TEST(Threads, SuspendedThreadStartsOnResume) {
  DWORD seen = 0;
  HANDLE t = CreateThread(nullptr, 0, &ReportId, &seen, CREATE_SUSPENDED, nullptr);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
  EXPECT_EQ(ResumeThread(t), 1u);
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  EXPECT_NE(seen, 0u);
  CloseHandle(t);
}

TEST(Events, AutoResetReleasesOneWaitManualResetStays) {
  HANDLE autoEv = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE manual = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_TIMEOUT);
  SetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

  // Any: the index of the signalled one. All: nothing until every one is set,
  // and an auto-reset event is only consumed when the whole wait succeeds.
  HANDLE both[2] = {manual, autoEv};
  SetEvent(autoEv);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  SetEvent(autoEv);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_OBJECT_0);
  SetEvent(autoEv);
  SetEvent(manual);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_TIMEOUT);

  HANDLE twice[2] = {manual, manual};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
  CloseHandle(autoEv);
  CloseHandle(manual);
  EXPECT_FALSE(SetEvent(manual));
}

DWORD SignalThenWait(LPVOID param) {
  auto* events = static_cast<HANDLE*>(param);
  SetEvent(events[0]);
  return WaitForSingleObject(events[1], INFINITE) == WAIT_OBJECT_0 ? 1 : 0;
}

TEST(Events, HandshakeBetweenThreads) {
  HANDLE events[2] = {CreateEventA(nullptr, FALSE, FALSE, nullptr), CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  HANDLE t = CreateThread(nullptr, 0, &SignalThenWait, events, 0, nullptr);
  EXPECT_EQ(WaitForSingleObject(events[0], INFINITE), WAIT_OBJECT_0);
  SetEvent(events[1]);
  HANDLE waitOn[2] = {t, events[0]};
  EXPECT_EQ(WaitForMultipleObjects(2, waitOn, FALSE, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 1u);
  for (HANDLE h : {t, events[0], events[1]}) CloseHandle(h);
}

}  // namespace
