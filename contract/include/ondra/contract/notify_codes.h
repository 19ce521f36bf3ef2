// The codes of the two notification entries between the runtime and the
// support libraries, and the records that some of them carry.
//
// NotifySystem (library to runtime) takes a code and two pointer-sized
// parameters; a code the runtime does not serve answers 0. NotifyLibrary
// (runtime to library) has the same shape.
#pragma once

#include <cstdint>

#include "ondra/contract/arg_record.h"
#include "platform/wintypes.h"

namespace platform {
class Wnd;
}

namespace ondra {

namespace notify_system {
// ---- program and framework objects (served by the runtime core unless noted)
constexpr std::int32_t kDefaultIcons = 1000;       // two-word buffer: large and small icon
constexpr std::int32_t kFormList = 1001;           // window manager: the window-form list
constexpr std::int32_t kUnitClass = 1002;          // window manager: UnitTypeId -> UnitClass*
constexpr std::int32_t kPictureToBitmap = 1003;    // window manager: picture bytes, length -> HBITMAP
constexpr std::int32_t kRuntimePresent = 1004;     // answers 1
constexpr std::int32_t kRuntimeVersion = 1005;     // answers kRuntimeVersionWord
constexpr std::int32_t kCopyPath = 1006;           // selector (path_selector), MAX_PATH buffer
constexpr std::int32_t kDeleteObject = 1008;       // RuntimeObject*: deleted
constexpr std::int32_t kDetachWindow = 1009;       // window manager: Wnd* -> its detached HWND
constexpr std::int32_t kWindowHandle = 1010;       // window manager: Wnd* -> its HWND
constexpr std::int32_t kAttachWindow = 1011;       // window manager: HWND, Wnd* -> 1 when attached
constexpr std::int32_t kAddIdleCallback = 1012;    // IdleCallback*
constexpr std::int32_t kRemoveIdleCallback = 1013;  // HWND

// ---- forms, units and events (the window manager's, unless noted)
constexpr std::int32_t kUnitDestroyed = 2000;        // WindowId, UnitId
constexpr std::int32_t kCoerceToInteger = 2001;      // ArgRecord* -> 32-bit integer
constexpr std::int32_t kExecutableDirectory = 2003;  // core: text address
constexpr std::int32_t kExecutableFileName = 2004;   // core: text address
constexpr std::int32_t kLoadForm = 2005;             // LoadFormRequest* -> 0, or -1 on failure
constexpr std::int32_t kFindUnit = 2006;             // WindowId, UnitId -> live unit object or 0
constexpr std::int32_t kRequireUnit = 2007;          // as kFindUnit; a missing unit is a runtime error
constexpr std::int32_t kRaiseEvent = 2008;           // EventRequest*
constexpr std::int32_t kSuppressEvents = 2009;       // core: pump, then raise the suppression count
constexpr std::int32_t kResumeEvents = 2010;         // core: pump, then lower it
constexpr std::int32_t kObjectAttribute = 2011;      // core: RuntimeObject* -> attribute byte or -1
constexpr std::int32_t kRegisterObject = 2012;       // core: RuntimeObject*, attribute byte
constexpr std::int32_t kUnregisterObject = 2013;     // core: RuntimeObject* -> 1 when it was registered
constexpr std::int32_t kCloseRegisteredObjects = 2014;  // core
constexpr std::int32_t kPlaySound = 2015;            // core: SoundRequest* -> 1 when recognised
constexpr std::int32_t kStopSounds = 2016;           // core
constexpr std::int32_t kEventSource = 2017;          // two-word buffer -> 1 while a handler runs
constexpr std::int32_t kPumpMessages = 2018;         // core
constexpr std::int32_t kAddCursorRecord = 2019;      // core: CursorRecord*
constexpr std::int32_t kFreeCursorRecord = 2020;     // core: CursorRecord*
constexpr std::int32_t kHasCursorRecord = 2021;      // core: CursorRecord* -> 1 when listed
constexpr std::int32_t kUnitTypeId = 2022;           // WindowId, UnitId -> UnitTypeId or 0
constexpr std::int32_t kFreeValue = 2023;            // core: TypeCode, value
constexpr std::int32_t kAllocate = 2024;             // core: byte count, no-report flag -> block
constexpr std::int32_t kFree = 2025;                 // core: block
constexpr std::int32_t kReallocate = 2026;           // core: block, byte count -> block
constexpr std::int32_t kReportError = 2027;          // core: message text; does not return
constexpr std::int32_t kEndProgram = 2028;           // core: exit code
constexpr std::int32_t kEventStyle = 2029;           // UnitTypeId -> 2 (class flag 0x04), 1 (0x40), 0
constexpr std::int32_t kRunMode = 2030;              // core
constexpr std::int32_t kRaiseTypedEvent = 2031;      // TypedEventRequest*
constexpr std::int32_t kFormCount = 2032;
constexpr std::int32_t kFormWindow = 2033;           // form index -> HWND of its open window or 0
constexpr std::int32_t kDescribeType = 2036;         // core: TypeCode, buffer
constexpr std::int32_t kMarkMenu = 2037;             // WindowId
constexpr std::int32_t kMenuItem = 2038;             // MenuItemQuery* -> 1 when filled
constexpr std::int32_t kRefreshPagedUnits = 2039;    // WindowId, UnitId of a paged container
constexpr std::int32_t kRebuildMenu = 2040;          // WindowId
}  // namespace notify_system

// What kRuntimeVersion answers.
constexpr std::intptr_t kRuntimeVersionWord = 0x30005;

// The selectors of kCopyPath.
namespace path_selector {
constexpr std::intptr_t kDirectory = 1;
constexpr std::intptr_t kDirectoryAlso = 2001;
constexpr std::intptr_t kFileName = 2002;
}  // namespace path_selector

// The library type that kDescribeType answers itself: the interface
// identifier {00000000-0000-0000-C000-000000000046}.
constexpr TypeCode kUnknownInterfaceType = 0x00010030;

// Menu item command ids: the k-th record of a form is command kMenuCommandBase + k.
constexpr std::uint32_t kMenuCommandBase = 20000;

namespace notify_library {
constexpr std::int32_t kStart = 1;         // NotifySystem entry, 0: the library keeps the entry
constexpr std::int32_t kEnding = 6;        // the library's word, 0: the program is ending
constexpr std::int32_t kDescribeType = 8;  // type index from 0, buffer
}  // namespace notify_library

// ---- records

// kLoadForm.
struct LoadFormRequest {
  std::uint32_t windowId;
  platform::Wnd* owner;  // null: no owner
  std::int32_t modal;
};

// kMenuItem: the caller fills windowId and command; the runtime the rest.
struct MenuItemQuery {
  std::uint32_t windowId;
  std::uint32_t command;
  std::uint32_t unitId;
  std::uint32_t state;
  char caption[251];  // at most 250 bytes and a zero
};

// kPlaySound.
struct SoundRequest {
  const void* data;
  std::uint32_t length;
  std::int32_t playOnce;
};

// kAddIdleCallback: the routine is called with the argument in the idle phase
// for as long as the window exists.
using IdleRoutine = void (*)(std::intptr_t argument);
struct IdleCallback {
  HWND window = nullptr;
  IdleRoutine routine = nullptr;
  std::intptr_t argument = 0;
};

// Objects that libraries hand to the runtime (kDeleteObject and the object
// registry, kObjectAttribute to kCloseRegisteredObjects).
class RuntimeObject {
 public:
  virtual ~RuntimeObject() = default;
  virtual void Close() {}
};

// A unit's cursor, kept in the runtime's list (kAddCursorRecord to
// kHasCursorRecord). The record is allocated with new, its buffer with the
// runtime heap.
struct CursorRecord {
  HICON icon = nullptr;
  void* buffer = nullptr;
};

}  // namespace ondra
