// The core library Korvel as the runtime sees it: its LibraryRecord with the
// 51-slot unit-kind table (only the kinds this program uses are filled), its
// NotifyLibrary entry and its command table.
#pragma once

#include <cstdint>

#include "ondra/contract/program_image.h"
#include "ondra/contract/unit_interface.h"

namespace ondra::units {

constexpr std::uint32_t kKorvelKindCount = 51;

// Kind numbers (the low word of a UnitTypeId of library 1).
namespace korvel_kind {
constexpr std::uint32_t kWindow = 1;
constexpr std::uint32_t kEditBox = 5;
constexpr std::uint32_t kPicBox = 6;
constexpr std::uint32_t kLabel = 10;
constexpr std::uint32_t kButton = 11;
constexpr std::uint32_t kCheckBox = 12;
constexpr std::uint32_t kRadioBox = 13;
constexpr std::uint32_t kTimer = 32;
}  // namespace korvel_kind

// The library record. Its kind table holds the records of the used kinds with
// their names, flags and property descriptors; the interfaces of the kinds
// built in this library are filled in; the window kind's lives in the window
// manager, and the program image links it (SetKorvelUnitInterface with
// korvel_kind::kWindow).
LibraryRecord& KorvelLibrary();

// The record of kind n (1-based), or null outside 1..51.
UnitClass* KorvelUnitKind(std::uint32_t kindNumber);

// Sets the UnitInterface of a used kind; false for a slot that is not used.
bool SetKorvelUnitInterface(std::uint32_t kindNumber, UnitInterfaceFn unitInterface);

// The commands that compiled code calls, in command-number order (their
// entries live with the runtime's commands).
void SetKorvelCommands(const CommandFn* commands, std::uint32_t count);

// Registers the KindData writers of the Label, Button, CheckBox, RadioBox and
// Timer (runtime/schema/kind_writers.h), which the template writer uses: own
// property number to value, the same bytes SaveKindData writes.
void RegisterKorvelKindWriters();

// notify_library::kStart stores the runtime's NotifySystem for every later
// call of the library; kEnding (the program ends) and kDescribeType (the
// library has no data types) do nothing. Other codes answer 0.
std::intptr_t KorvelNotifyLibrary(std::int32_t code, std::intptr_t param1, std::intptr_t param2);

}  // namespace ondra::units
