// Event handlers of the application and the two forms of event request that
// units pass to NotifySystem (kRaiseEvent with integer arguments,
// kRaiseTypedEvent with typed ones).
#pragma once

#include <cstdint>

namespace ondra {

// What an application subroutine hands back: a value (32-bit in the low half,
// or 64-bit) and whether it returned one at all.
struct HandlerResult {
  std::uint64_t value = 0;
  std::int32_t present = 0;
};

// An application subroutine bound to an event. Its arguments are stack slots,
// slot 0 being the one nearest the top of the stack. Argument 0 comes first;
// an argument that takes two words has its high word pushed first, so its low
// word lies nearer the top and takes the lower slot (slot 0 for argument 0,
// its high word slot 1). count is the number of slots.
using HandlerFn = HandlerResult (*)(const std::uintptr_t* stack, std::int32_t count);

// The application's CodeBase is the start of its subroutine table, an array of
// HandlerFn; a binding's offset is a byte distance into that table. A resolved
// binding (an EventHandler) is therefore the address of a table entry, and the
// dispatcher calls the subroutine stored there. Null means none is bound.
using EventHandler = const HandlerFn*;

// The common events, the same for every unit (a kind's own events count from
// 0 upward). The window raises the mouse and key events for all its units;
// the focus events are raised by each unit that takes the focus.
namespace common_event {
constexpr std::int32_t kLeftDown = -1, kLeftUp = -2, kLeftDoubleClick = -3, kRightDown = -4, kRightUp = -5,
                       kMouseMove = -6, kFocusGained = -7, kFocusLost = -8, kKeyDown = -9, kKeyUp = -10,
                       kCharacter = -11, kWheel = -12;
}  // namespace common_event

#pragma pack(push, 4)
// notify_system::kRaiseEvent.
struct EventRequest {
  std::uint32_t windowId = 0;
  std::uint32_t unitId = 0;  // 0: the window unit itself
  std::int32_t event = 0;
  std::int32_t argumentCount = 0;  // 0..5
  std::int32_t arguments[5] = {};
  std::int32_t resultFlag = 0;
  std::int32_t result = 0;
};
static_assert(sizeof(EventRequest) == 0x2C, "the integer request keeps its layout");

// One argument of the typed form.
struct EventArgument {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  std::uint32_t type = 0;
  std::uint32_t flags = 0;  // bit 0: by reference (the whole value is an address); bit 1: both words
};

// notify_system::kRaiseTypedEvent.
struct TypedEventRequest {
  std::uint32_t windowId = 0;
  std::uint32_t unitId = 0;
  std::int32_t event = 0;
  std::int32_t argumentCount = 0;  // 0..12
  EventArgument arguments[12] = {};
  std::int32_t resultFlag = 0;
  std::uint32_t resultLow = 0;
  std::uint32_t resultHigh = 0;
};
#pragma pack(pop)
static_assert(sizeof(TypedEventRequest) == 0xDC, "the typed request keeps its layout");

}  // namespace ondra
