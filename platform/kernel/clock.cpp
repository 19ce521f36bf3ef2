// GetTickCount and Sleep, through a replaceable clock.
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kernel_internal.h"

namespace platform {

Clock::~Clock() = default;

namespace {

// Milliseconds of the monotonic clock, wrapping at 2^32 like a tick count.
struct RealClock final : Clock {
  DWORD Now() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds and nanoseconds are combined into a 64-bit millisecond count, and the cast keeps
    // only its low 32 bits, so 4294967296 ms reads as 0.
    auto ms = static_cast<unsigned long long>(ts.tv_sec) * 1000ULL + static_cast<unsigned long long>(ts.tv_nsec) / 1000000ULL;
    return static_cast<DWORD>(ms);
  }
  void SleepFor(DWORD ms) override {
    // A zero-length sleep yields the processor to other threads instead of sleeping.
    if (ms == 0)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

// The real clock is the default, and it is the fallback whenever SetClock is given null.
RealClock g_realClock;
// The atomic pointer lets GetTickCount and Sleep read the current clock without taking a lock.
std::atomic<Clock*> g_clock{&g_realClock};

}  // namespace

// Waits measuring on the old clock go over to the new one.
void SetClock(Clock* clock) {
  g_clock.store(clock ? clock : &g_realClock);
  ClockMoved();
}
Clock* GetClock() { return g_clock.load(); }

bool kernel::IsRealClock(const Clock* clock) { return clock == &g_realClock; }

}  // namespace platform

DWORD GetTickCount() { return platform::GetClock()->Now(); }

void Sleep(DWORD dwMilliseconds) { platform::GetClock()->SleepFor(dwMilliseconds); }

static void FillSystemTime(SYSTEMTIME* st, bool local) {
  // A null output is ignored and no error is set.
  if (!st) return;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm parts{};
  if (local)
    localtime_r(&ts.tv_sec, &parts);
  else
    gmtime_r(&ts.tv_sec, &parts);
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  st->wYear = static_cast<WORD>(parts.tm_year + 1900);
  st->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  st->wDay = static_cast<WORD>(parts.tm_mday);
  st->wHour = static_cast<WORD>(parts.tm_hour);
  st->wMinute = static_cast<WORD>(parts.tm_min);
  st->wSecond = static_cast<WORD>(parts.tm_sec);
  // Milliseconds come from the same timespec as the seconds, so the two fields agree.
  st->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

void GetLocalTime(SYSTEMTIME* lpSystemTime) { FillSystemTime(lpSystemTime, true); }
void GetSystemTime(SYSTEMTIME* lpSystemTime) { FillSystemTime(lpSystemTime, false); }
