// The application's table of subroutines: every event subroutine has a fixed
// slot, and a binding in the window template names it by its byte distance
// from the start of the table (the CodeBase). The form catalogue and the table
// itself both take the slots from here, so the two cannot disagree.
#pragma once

#include <cstdint>

namespace veldrin {

enum Subroutine : std::uint32_t {
  kOnWindowCreated,
  kOnPagesEvent,
  kOnPagesMouseMove,
  // The eleven quit buttons each have a subroutine of their own.
  kQuit2,
  kQuit3,
  kQuit5,
  kQuit6,
  kQuit8,
  kQuit9,
  kQuit11,
  kQuit12,
  kQuit14,
  kQuit15,
  kQuit21,
  kOnStep1Next,
  kOnScore11,
  kOnScore12,
  kOnScore13,
  kOnScore21,
  kOnScore22,
  kOnScore23,
  kOnScore31,
  kOnScore32,
  kOnScore33,
  kOnStep2Next,
  kOnViewKey1,
  kOnViewKey2,
  kOnViewKey3,
  kOnStep3Next,
  kStartTry1,
  kStartTry2,
  kStartTry3,
  kChooseTry1,
  kChooseTry2,
  kChooseTry3,
  kOnTimerTick,
  kOnStep4Skip,
  kOnDoubt51,
  kOnDoubt52,
  kOnDoubt53,
  kOnDoubt54,
  kOnNoDoubt,
  kOnStep5Next,
  kOnShowDecoy,
  kOnRevealAnswer,
  kSubroutineCount
};

// A table slot holds one code address.
constexpr std::uint32_t SubroutineOffset(Subroutine s) { return s * static_cast<std::uint32_t>(sizeof(void*)); }

}  // namespace veldrin
