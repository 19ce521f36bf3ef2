/*
 * Routes each notification code to the NotifyRecord chosen by RecordNotificationsIn, held in one
 * file-local pointer that every call shares. Allocation and freeing are served with or without a
 * record, and the block count is kept only while a record is set. Every other code is answered 0
 * when no record is set. A raised event is copied into the record before the test's handler, if
 * any, decides the reply.
 */
#include "support/notify_recorder.h"

#include <cstdlib>

#include "ondra/contract/events.h"
#include "ondra/contract/notify_codes.h"

namespace testsupport {

namespace {

NotifyRecord* g_record = nullptr;

// The codes the units use.
using namespace ondra::notify_system;

}  // namespace

void RecordNotificationsIn(NotifyRecord* record) { g_record = record; }

std::intptr_t RecordingNotifySystem(std::int32_t code, std::intptr_t p1, std::intptr_t p2) {
  if (code == kAllocate) {
    if (g_record) ++g_record->blocks;
    // p1 is the block size in bytes, and the block's address is the reply.
    return reinterpret_cast<std::intptr_t>(std::malloc(static_cast<std::size_t>(p1)));
  }
  if (code == kFree) {
    if (g_record) --g_record->blocks;
    std::free(reinterpret_cast<void*>(p1));
    return 1;
  }
  // Past this point a record is required, so destruction notices, refreshes and events are
  // answered 0 without one.
  if (!g_record) return 0;
  NotifyRecord& r = *g_record;
  switch (code) {
    case kUnitDestroyed: r.destroyed.emplace_back(static_cast<std::uint32_t>(p1), static_cast<std::uint32_t>(p2)); return 1;
    case kRefreshPagedUnits: ++r.refreshes; return 1;
    case kRaiseEvent: {
      auto* request = reinterpret_cast<ondra::EventRequest*>(p1);
      RaisedEvent e;
      e.windowKey = request->windowId;
      e.unitKey = request->unitId;
      e.event = request->event;
      e.argumentCount = request->argumentCount;
      e.argument = request->arguments[0];
      e.args.assign(request->arguments, request->arguments + request->argumentCount);
      r.events.push_back(e);
      std::int32_t result = 0;
      // The handler sees the copy stored in the record. The request gets a result only when the
      // handler returns true: a handler that stores 5 and returns true leaves resultFlag 1 and
      // result 5, and the reply is 1.
      if (r.handler && r.handler(r.events.back(), result)) {
        request->resultFlag = 1;
        request->result = result;
        return 1;
      }
      // With no handler, or a handler that declined, resultFlag is left untouched and
      // deliveredWithoutHandler alone picks the reply.
      return r.deliveredWithoutHandler ? 1 : 0;
    }
    default: return 0;
  }
}

}  // namespace testsupport
