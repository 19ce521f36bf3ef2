// Plays the runtime's NotifySystem for unit tests: records raised events,
// destruction notices and page refreshes, lends heap blocks and counts the
// ones not yet given back, and lets a test "handle" an event with a result.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

struct RaisedEvent {
  std::uint32_t windowKey = 0;
  std::uint32_t unitKey = 0;
  std::int32_t event = 0;
  std::int32_t argumentCount = 0;
  std::int32_t argument = 0;  // the first argument slot, whatever the count
  std::vector<std::int32_t> args;
};

struct NotifyRecord {
  std::vector<RaisedEvent> events;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> destroyed;  // window key, unit key
  int refreshes = 0;
  int blocks = 0;  // heap blocks handed out and not yet freed
  // When set, a raised event is "handled" when it returns true, with the
  // result it stores.
  std::function<bool(const RaisedEvent&, std::int32_t&)> handler;
  // Whether a raised event that no handler took counts as delivered.
  bool deliveredWithoutHandler = true;
};

// Makes `record` the one RecordingNotifySystem writes to (null: none).
void RecordNotificationsIn(NotifyRecord* record);

std::intptr_t RecordingNotifySystem(std::int32_t code, std::intptr_t p1, std::intptr_t p2);

}  // namespace testsupport
