// What the kernel sources share: the table of kernel handles and the lock that
// every waitable object is signalled under.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "platform/kernel.h"

namespace platform::kernel {

// Anything a kernel HANDLE may name: threads, events, file searches.
struct KernelObject {
  virtual ~KernelObject() = default;
};

// An object that WaitForSingleObject/WaitForMultipleObjects can wait on. Its
// state is read and changed only while WaitMutex() is held; whoever signals
// notifies WaitCondition().
struct Waitable : KernelObject {
  virtual bool Signalled() const = 0;
  // Called once a wait has been satisfied by this object (auto-reset events
  // fall back to non-signalled here).
  virtual void Acquire() {}
};

std::mutex& WaitMutex();
std::condition_variable& WaitCondition();

// Handles are never reused, so a closed handle stays invalid.
HANDLE AddHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

// True for the real clock, on which waits may sleep until a deadline; on any
// other clock they wait for ClockMoved().
bool IsRealClock(const Clock* clock);

// Reads backslashes as slashes.
std::string NormalisePath(const char* path);

}  // namespace platform::kernel
