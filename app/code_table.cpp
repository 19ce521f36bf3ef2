// The table of subroutines that the program header records as its CodeBase.
// Each slot adapts one event subroutine to the calling form of event
// handlers: its arguments arrive as stack slots (slot 0 is argument 0) and
// it ends without a value, so it never cancels an event's default action.
#include "code_table.h"

#include <iterator>

#include "subroutines.h"
#include "unit_ids.h"
#include "wizard.h"

namespace veldrin {
namespace {

using ondra::HandlerFn;
using ondra::HandlerResult;

template <void (*F)()>
HandlerResult NoArguments(const std::uintptr_t*, std::int32_t) {
  F();
  return {};
}

template <std::int32_t Choice, std::uint32_t Radio>
HandlerResult ScoreClicked(const std::uintptr_t*, std::int32_t) {
  OnScoreClicked(Choice, Radio);
  return {};
}

// Key events: key code, then key state.
template <std::int32_t Choice>
HandlerResult ViewKey(const std::uintptr_t* stack, std::int32_t count) {
  OnViewKey(Choice, count > 0 ? static_cast<std::int32_t>(stack[0]) : 0);
  return {};
}

// Mouse events: x, y and key state, none of which the wizard uses.
template <std::int32_t Choice>
HandlerResult TryMoved(const std::uintptr_t*, std::int32_t) {
  StartTry(Choice);
  return {};
}

template <std::int32_t Choice>
HandlerResult TryClicked(const std::uintptr_t*, std::int32_t) {
  ChooseTry(Choice);
  return {};
}

constexpr HandlerFn kTable[] = {
    &NoArguments<&OnWindowCreated>,
    &NoArguments<&OnPagesEvent>,
    &NoArguments<&OnPagesMouseMove>,
    &NoArguments<&Quit>, &NoArguments<&Quit>, &NoArguments<&Quit>, &NoArguments<&Quit>,
    &NoArguments<&Quit>, &NoArguments<&Quit>, &NoArguments<&Quit>, &NoArguments<&Quit>,
    &NoArguments<&Quit>, &NoArguments<&Quit>, &NoArguments<&Quit>,
    &NoArguments<&OnStep1Next>,
    &ScoreClicked<1, ids::kRadio11>, &ScoreClicked<1, ids::kRadio12>, &ScoreClicked<1, ids::kRadio13>,
    &ScoreClicked<2, ids::kRadio21>, &ScoreClicked<2, ids::kRadio22>, &ScoreClicked<2, ids::kRadio23>,
    &ScoreClicked<3, ids::kRadio31>, &ScoreClicked<3, ids::kRadio32>, &ScoreClicked<3, ids::kRadio33>,
    &NoArguments<&OnStep2Next>,
    &ViewKey<1>, &ViewKey<2>, &ViewKey<3>,
    &NoArguments<&OnStep3Next>,
    &TryMoved<1>, &TryMoved<2>, &TryMoved<3>,
    &TryClicked<1>, &TryClicked<2>, &TryClicked<3>,
    &NoArguments<&OnTimerTick>,
    &NoArguments<&OnStep4Skip>,
    &NoArguments<&OnDoubtClicked>, &NoArguments<&OnDoubtClicked>, &NoArguments<&OnDoubtClicked>,
    &NoArguments<&OnDoubtClicked>,
    &NoArguments<&OnNoDoubtClicked>,
    &NoArguments<&OnStep5Next>,
    &NoArguments<&OnShowDecoy>,
    &NoArguments<&OnRevealAnswer>,
};
static_assert(std::size(kTable) == kSubroutineCount, "one slot for every subroutine");
static_assert(sizeof(HandlerFn) == sizeof(void*), "a slot holds one code address");

}  // namespace

const ondra::HandlerFn* CodeBase() { return kTable; }

}  // namespace veldrin
