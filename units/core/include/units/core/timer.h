// The Timer: a hidden window of class "_Ondra_Timer" that raises Tick
// (event 0) every Period milliseconds through platform timer 1000.
//
// States and transitions:
//
//   state     event                         next      effect
//   stopped   created with Period > 0       running   SetTimer(1000, Period)
//   any       Period written, same value    same      nothing (the countdown goes on)
//   running   Period written, n > 0, new    running   KillTimer, SetTimer(1000, n): restarts now
//   stopped   Period written, n > 0, new    running   SetTimer(1000, n)
//   running   Period written, n <= 0        stopped   KillTimer; stored as 0
//   running   WM_TIMER                      running   Tick
//   running   WM_DESTROY                    stopped   KillTimer
#pragma once

#include <cstdint>

#include "units/core/kind_data.h"
#include "units/core/unit_base.h"

namespace ondra::units {

void* TimerUnitInterface(std::int32_t request);


constexpr UINT_PTR kTimerUnitTimerId = 1000;

class Timer : public UnitBase {
 public:
  static Timer* Create(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT id, int left,
                       int top, int width, int height);

  const TimerProperties& Properties() const { return props_; }
  bool Running() const { return running_; }
  std::int32_t Put(std::int32_t own, const PropertyPair* value);
  // The write path's step for Period (schema::WriteProperty): a new period
  // restarts the clock. The timer shows nothing.
  void Apply(const PropertyRow<TimerProperties>& row, bool changed);
  void Show(OnChange) {}
  bool Get(std::int32_t own, PropertyPair* out);
  // The unit's KindData as it stands.
  std::vector<std::uint8_t> Save() const;

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  Timer() = default;

  TimerProperties props_;
  bool running_ = false;
};

}  // namespace ondra::units
