/*
 * Implements the timer unit, a child window whose work is a platform timer; each WM_TIMER raises
 * event 0. Create reads the KindData properties, registers the class and makes the window.
 * WM_CREATE starts the timer when the period is positive, Apply restarts it on change, and
 * WM_DESTROY kills it. running_ records whether SetTimer succeeded, so KillTimer is called only
 * for a timer that was set.
 */
#include "units/core/timer.h"

#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace ondra::units {
namespace {

constexpr char kClassName[] = "_Ondra_Timer";

bool RegisterTimerClass() {
  return platform::RegisterFrameworkClass(kClassName, CS_DBLCLKS, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
}

// Unlike the picture box, keys are set only after the window exists; a failed creation gives null.
void* CreateEntry(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT id, HMENU, int left,
                  int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey, std::intptr_t,
                  std::int32_t designFlag) {
  Timer* timer = Timer::Create(kindData, length, style, parent, id, left, top, width, height);
  if (!timer) return nullptr;
  timer->SetKeys(windowKey, unitKey, designFlag);
  return timer->AsObject();
}

}  // namespace

std::vector<std::uint8_t> Timer::Save() const { return props_.Write(); }

void* TimerUnitInterface(std::int32_t request) {
  switch (request) {
    case unit_request::kCreateUnit: return reinterpret_cast<void*>(&CreateEntry);
    case unit_request::kPutProperty: return reinterpret_cast<void*>(&UnitEntries<Timer>::Put);
    case unit_request::kSaveKindData: return reinterpret_cast<void*>(&UnitEntries<Timer>::Save);
    case unit_request::kGetProperty: return reinterpret_cast<void*>(&UnitEntries<Timer>::Get);
    default: return nullptr;
  }
}

Timer* Timer::Create(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT id, int left, int top,
                     int width, int height) {
  auto* timer = new Timer();
  // Short-circuit order: the class is registered only after the read succeeds, and the window made
  // only after registration. A negative length reads as 0, and any failure deletes the timer.
  if (!timer->props_.Read(kindData, length > 0 ? static_cast<std::size_t>(length) : 0) ||
      !RegisterTimerClass() ||
      !timer->CreateEx(0, kClassName, "", style | WS_CHILD | WS_CLIPSIBLINGS, left, top, width, height, parent,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
    delete timer;
    return nullptr;
  }
  return timer;
}

// A null value writes nothing and answers 0.
std::int32_t Timer::Put(std::int32_t own, const PropertyPair* value) {
  return value ? WriteProperty(TimerSchema(), props_, own, value, *this) : 0;
}

// Any changed row restarts the timer, not only the period. A period of 250 gives a 250 ms timer,
// while 0 or less leaves it stopped.
void Timer::Apply(const PropertyRow<TimerProperties>&, bool changed) {
  if (!changed) return;
  if (running_) KillTimer(Handle(), kTimerUnitTimerId);
  running_ = props_.period > 0 &&
             SetTimer(Handle(), kTimerUnitTimerId, static_cast<UINT>(props_.period), nullptr) != 0;
}

bool Timer::Get(std::int32_t own, PropertyPair* out) {
  const PropertyRow<TimerProperties>* row = TimerSchema().Find(own);
  return row && LoadValue(*row, props_, out);
}

LRESULT Timer::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      // Default creation runs first; an answer of -1 means the window is not made, so no timer is
      // set.
      const LRESULT r = DefWindowProc(msg, wParam, lParam);
      if (r != -1 && props_.period > 0)
        running_ = SetTimer(Handle(), kTimerUnitTimerId, static_cast<UINT>(props_.period), nullptr) != 0;
      return r;
    }
    case WM_GETACCESSIBLE:
      // Nothing to see: the timer's window only keeps its clock.
      reinterpret_cast<platform::a11y::AccessibleInfo*>(lParam)->ignored = true;
      return 1;
    case WM_TIMER: {
      const LRESULT r = DefWindowProc(msg, wParam, lParam);
      // The event is raised after default handling of the tick.
      RaiseEvent(0);
      return r;
    }
    case WM_DESTROY:
      if (running_) KillTimer(Handle(), kTimerUnitTimerId);
      running_ = false;
      return DefWindowProc(msg, wParam, lParam);
    default: return DefWindowProc(msg, wParam, lParam);
  }
}

}  // namespace ondra::units
