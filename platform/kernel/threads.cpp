// Threads, events, waits, critical sections and interlocked operations.
//
// All waitable state lives under one process-wide mutex with one condition
// variable. That keeps WaitForMultipleObjects (any or all) simple and exact,
// and the layer has only a handful of threads.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "kernel_internal.h"

namespace platform::kernel {

// Both live as long as the process: a thread that has just signalled its end
// may still be notifying while the main thread returns from main, and must not
// find them destroyed.
std::mutex& WaitMutex() {
  static auto* m = new std::mutex;
  return *m;
}

std::condition_variable& WaitCondition() {
  static auto* cv = new std::condition_variable;
  return *cv;
}

namespace {

// Moves of a virtual clock so far; WaitMutex() held.
std::uint64_t g_clockMoves = 0;

// The step both timed waits take when nothing is signalled yet and `left`
// milliseconds remain on `clock`: the real clock is waited out with a timeout;
// a virtual clock is waited for, unless it moved after `moves` was read.
void WaitForSignalOrClock(std::unique_lock<std::mutex>& lk, platform::Clock* clock, std::uint64_t moves, DWORD left) {
  if (IsRealClock(clock))
    WaitCondition().wait_for(lk, std::chrono::milliseconds(left));
  else if (g_clockMoves == moves)
    WaitCondition().wait(lk);
}

constexpr DWORD kMainThreadId = 1;
std::atomic<DWORD> g_nextThreadId{kMainThreadId + 1};
thread_local DWORD t_threadId = 0;

struct ThreadObject : Waitable {
  DWORD id = 0;
  bool finished = false;
  bool suspended = false;
  DWORD exitCode = STILL_ACTIVE;
  bool Signalled() const override { return finished; }
};

struct EventObject : Waitable {
  bool manualReset = false;
  bool signalled = false;
  bool Signalled() const override { return signalled; }
  void Acquire() override {
    if (!manualReset) signalled = false;
  }
};

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

DWORD GetCurrentThreadId() {
  if (t_threadId == 0) {
    // The process's main thread is the one whose kernel id equals the pid.
    bool isMain = static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
    t_threadId = isMain ? kMainThreadId : g_nextThreadId.fetch_add(1);
  }
  return t_threadId;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD platform::MainThreadId() { return kMainThreadId; }

void platform::ClockMoved() {
  {
    std::lock_guard<std::mutex> g(WaitMutex());
    ++g_clockMoves;
  }
  WaitCondition().notify_all();
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, DWORD* lpThreadId) {
  if (!lpStartAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<ThreadObject>();
  thread->id = g_nextThreadId.fetch_add(1);
  thread->suspended = (dwCreationFlags & CREATE_SUSPENDED) != 0;
  HANDLE handle = AddHandle(thread);
  try {
    std::thread([thread, lpStartAddress, lpParameter] {
      t_threadId = thread->id;
      {
        std::unique_lock<std::mutex> lk(WaitMutex());
        WaitCondition().wait(lk, [&] { return !thread->suspended; });
      }
      DWORD code = lpStartAddress(lpParameter);
      {
        std::lock_guard<std::mutex> g(WaitMutex());
        thread->exitCode = code;
        thread->finished = true;
      }
      WaitCondition().notify_all();
    }).detach();
  } catch (const std::system_error&) {
    RemoveHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (lpThreadId) *lpThreadId = thread->id;
  return handle;
}

DWORD ResumeThread(HANDLE hThread) {
  auto thread = LookupAs<ThreadObject>(hThread);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  DWORD previous;
  {
    std::lock_guard<std::mutex> g(WaitMutex());
    previous = thread->suspended ? 1 : 0;
    thread->suspended = false;
  }
  WaitCondition().notify_all();
  return previous;
}

BOOL GetExitCodeThread(HANDLE hThread, DWORD* lpExitCode) {
  auto thread = LookupAs<ThreadObject>(hThread);
  if (!thread || !lpExitCode) {
    SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(WaitMutex());
  *lpExitCode = thread->exitCode;
  return TRUE;
}

// ---------------------------------------------------------------- events

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR) {
  auto event = std::make_shared<EventObject>();
  event->manualReset = bManualReset != FALSE;
  event->signalled = bInitialState != FALSE;
  return AddHandle(event);
}

static BOOL SetEventState(HANDLE hEvent, bool state) {
  auto event = LookupAs<EventObject>(hEvent);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> g(WaitMutex());
    event->signalled = state;
  }
  if (state) WaitCondition().notify_all();
  return TRUE;
}

BOOL SetEvent(HANDLE hEvent) { return SetEventState(hEvent, true); }
BOOL ResetEvent(HANDLE hEvent) { return SetEventState(hEvent, false); }

// ---------------------------------------------------------------- waits

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
  if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<Waitable>> objects;
  for (DWORD i = 0; i < nCount; ++i) {
    auto w = LookupAs<Waitable>(lpHandles[i]);
    if (!w) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    if (std::find(objects.begin(), objects.end(), w) != objects.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(w));
  }

  // Returns the index that satisfies the wait, or -1; must hold WaitMutex().
  auto satisfied = [&]() -> int {
    if (bWaitAll) {
      for (auto& w : objects)
        if (!w->Signalled()) return -1;
      for (auto& w : objects) w->Acquire();
      return 0;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
      if (objects[i]->Signalled()) {
        objects[i]->Acquire();
        return static_cast<int>(i);
      }
    }
    return -1;
  };

  // A timeout is measured on the installed clock. The clock may take locks of
  // its own, so it is never read under ours; a virtual clock is not polled but
  // waited for: ClockMoved() counts its moves under our lock and wakes us.
  platform::Clock* clock = nullptr;
  DWORD start = 0;
  std::unique_lock<std::mutex> lk(WaitMutex());
  for (;;) {
    int index = satisfied();
    if (index >= 0) return WAIT_OBJECT_0 + static_cast<DWORD>(index);
    if (dwMilliseconds == 0) return WAIT_TIMEOUT;
    if (dwMilliseconds == INFINITE) {
      WaitCondition().wait(lk);
      continue;
    }
    const std::uint64_t moves = g_clockMoves;
    lk.unlock();
    platform::Clock* current = platform::GetClock();
    const DWORD now = current->Now();
    lk.lock();
    // Signals that came while the lock was let go have notified no one.
    index = satisfied();
    if (index >= 0) return WAIT_OBJECT_0 + static_cast<DWORD>(index);
    if (current != clock) {  // first pass, or a new clock was installed meanwhile
      clock = current;
      start = now;
    }
    const DWORD elapsed = now - start;
    if (elapsed >= dwMilliseconds) return WAIT_TIMEOUT;
    WaitForSignalOrClock(lk, clock, moves, dwMilliseconds - elapsed);
  }
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

// As the timed waits above, but against a deadline on the clock rather than
// a span from the wait's first reading of it.
DWORD platform::WaitForSingleObjectUntil(HANDLE handle, DWORD deadline) {
  auto object = LookupAs<Waitable>(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  std::unique_lock<std::mutex> lk(WaitMutex());
  for (;;) {
    if (object->Signalled()) {
      object->Acquire();
      return WAIT_OBJECT_0;
    }
    const std::uint64_t moves = g_clockMoves;
    lk.unlock();
    platform::Clock* clock = platform::GetClock();
    const DWORD now = clock->Now();
    lk.lock();
    if (object->Signalled()) continue;
    const auto left = static_cast<std::int32_t>(deadline - now);
    if (left <= 0) return WAIT_TIMEOUT;
    WaitForSignalOrClock(lk, clock, moves, static_cast<DWORD>(left));
  }
}
