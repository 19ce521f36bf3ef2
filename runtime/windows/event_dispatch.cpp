// Handler lookup and the two event request forms.
#include <algorithm>

#include "runtime/core/runtime_app.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/runtime_texts.h"
#include "runtime/windows/form_manager.h"

namespace ondra {

EventHandler FormManager::LookUpHandler(std::uint32_t windowId, std::uint32_t unitId, std::int32_t event,
                                        bool& menuItem) {
  menuItem = false;
  if (RuntimeApp::Instance().EventSuppression() >= 1) return nullptr;
  WindowForm* form = FindForm(windowId);
  if (!form) ReportError(texts::kEventWindowMissing, 0);
  UnitRecord* unit = form->FindUnit(unitId);
  if (!unit) ReportError(texts::kEventUnitMissing, 0);
  // A unit may use the bindings of another unit of its kind. The walk stops
  // after as many steps as there are records, so a ring of links ends.
  for (std::size_t steps = 0; unit->linkedUnit != 0 && steps < form->units.size(); ++steps) {
    UnitRecord* linked = form->FindUnit(unit->linkedUnit);
    if (!linked || linked == unit || linked->typeId != unit->typeId) break;
    unit = linked;
  }
  const UnitClass* kind = FindUnitClass(unit->typeId);
  if (!kind || !kind->RaisesEvents()) ReportError(texts::kEventUnitInvalid, 0);
  EventHandler handler = nullptr;
  if (unit->IsMenuItem()) {
    menuItem = true;
    handler = unit->menuHandler;
  } else {
    auto it = std::find_if(unit->bindings.begin(), unit->bindings.end(),
                           [event](const EventBinding& b) { return b.event == event; });
    if (it != unit->bindings.end()) handler = it->handler;
  }
  if (!handler || !*handler) return nullptr;
  sourceWindow_ = windowId;
  sourceUnit_ = unitId != 0 ? unitId : form->units[0].unitId;
  return handler;
}

HandlerResult FormManager::CallHandler(EventHandler handler, std::uint32_t, std::uint32_t,
                                       const std::vector<std::uintptr_t>& stack) {
  HandlerResult result = (*handler)(stack.data(), static_cast<std::int32_t>(stack.size()));
  // The source is not put back for an outer handler that is still running.
  sourceWindow_ = 0;
  return result;
}

bool FormManager::RaiseEvent(EventRequest& request) {
  bool menuItem = false;
  EventHandler handler = LookUpHandler(request.windowId, request.unitId, request.event, menuItem);
  if (!handler) return false;
  // Argument 0 lies nearest the top of the stack.
  std::int32_t count = std::clamp(request.argumentCount, 0, 5);
  std::vector<std::uintptr_t> stack;
  for (std::int32_t i = 0; i < count; ++i) stack.push_back(static_cast<std::uint32_t>(request.arguments[i]));
  HandlerResult result = CallHandler(handler, request.windowId, request.unitId, stack);
  if (result.present) {
    request.resultFlag = 1;
    request.result = static_cast<std::int32_t>(result.value);
  }
  return true;
}

namespace {

// Slots of one typed argument in stack order (the first slot nearest the top).
void PushTyped(const EventArgument& a, std::vector<std::uintptr_t>& stack) {
  const std::uint64_t whole = (std::uint64_t{a.high} << 32) | a.low;
  if (a.flags & 1) {
    // By reference: the value is an address and travels as one slot.
    stack.push_back(static_cast<std::uintptr_t>(whole));
    return;
  }
  bool both = (a.flags & 2) || a.type == 0x00010003;
  if (!both) {
    switch (a.type) {
      case type_code::kByte:
        stack.push_back(a.low & 0xFF);
        return;
      case type_code::kShort:
        stack.push_back(static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(a.low))));
        return;
      case type_code::kDateTime:
      case type_code::kEightBytes:
      case type_code::kLong:
      case type_code::kDouble:
        both = true;
        break;
      default:
        stack.push_back(a.low);
        return;
    }
  }
  // The high word is pushed first, so the low word lies above it.
  stack.push_back(a.low);
  stack.push_back(a.high);
}

}  // namespace

bool FormManager::RaiseTypedEvent(TypedEventRequest& request) {
  bool menuItem = false;
  EventHandler handler = LookUpHandler(request.windowId, request.unitId, request.event, menuItem);
  if (!handler) return false;
  std::int32_t count = std::clamp(request.argumentCount, 0, 12);
  std::vector<std::uintptr_t> stack;
  for (std::int32_t i = 0; i < count; ++i) PushTyped(request.arguments[i], stack);
  HandlerResult result = CallHandler(handler, request.windowId, request.unitId, stack);
  if (result.present) {
    request.resultFlag = 1;
    request.resultLow = static_cast<std::uint32_t>(result.value);
    request.resultHigh = static_cast<std::uint32_t>(result.value >> 32);
  }
  return true;
}

bool FormManager::Raise(std::uint32_t windowId, std::uint32_t unitId, std::int32_t event,
                        std::initializer_list<std::int32_t> args, std::int32_t* result, bool* resultSet) {
  EventRequest request;
  request.windowId = windowId;
  request.unitId = unitId;
  request.event = event;
  for (std::int32_t a : args) {
    if (request.argumentCount == 5) break;
    request.arguments[request.argumentCount++] = a;
  }
  bool called = RaiseEvent(request);
  if (result) *result = request.result;
  if (resultSet) *resultSet = request.resultFlag == 1;
  return called;
}

}  // namespace ondra
