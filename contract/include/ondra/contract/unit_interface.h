// The description of a kind of unit (UnitClass with its property descriptors)
// and the entries that a kind hands out through its UnitInterface.
//
// A unit object is the framework window object of the unit (a platform::Wnd or
// a class derived from it): the window manager reaches the unit's window
// through it and nothing else.
#pragma once

#include <cstdint>

#include "ondra/contract/messages.h"
#include "platform/wintypes.h"

namespace ondra {

// ---- identifiers

// The top four bits of a UnitId give the record's category, the next four are 6.
constexpr std::uint32_t kWindowUnitCategory = 0;
constexpr std::uint32_t kComponentCategory = 1;
constexpr std::uint32_t kMenuItemCategory = 2;
constexpr bool IsMenuItemId(std::uint32_t unitId) { return (unitId >> 24) == 0x26; }
constexpr std::uint32_t kWindowUnitId = 0x06010000;
constexpr std::uint32_t kWindowTypeId = 0x00010001;
constexpr std::uint32_t kMenuItemTypeId = 0x00010003;

// ---- property descriptors

namespace property_type {
// Each code names how a value crosses between the application and a unit
// (ReadProperty and WriteProperty convert by it); several codes share a form.
constexpr std::uint16_t kPlainInteger = 1000;  // read and written as kInteger
constexpr std::uint16_t kInteger = 1001;
constexpr std::uint16_t kLongValue = 1002;  // 64 bits: (low, high)
constexpr std::uint16_t kLogical = 1003;
constexpr std::uint16_t kLongValueToo = 1004;  // as kLongValue
constexpr std::uint16_t kText = 1005;
constexpr std::uint16_t kChoice = 1006;
constexpr std::uint16_t kPicture = 1009;
constexpr std::uint16_t kIcon = 1010;
constexpr std::uint16_t kMousePointer = 1011;
constexpr std::uint16_t kSound = 1012;
constexpr std::uint16_t kFont = 1013;
constexpr std::uint16_t kColour = 1014;
constexpr std::uint16_t kOptionalColour = 1015;
constexpr std::uint16_t kFileName = 1016;
constexpr std::uint16_t kBackgroundColour = 1017;
constexpr std::uint16_t kDataSourceName = 1018;
constexpr std::uint16_t kDataColumnName = 1020;
constexpr std::uint16_t kImageList = 1023;   // an image-list stream
constexpr std::uint16_t kCustomData = 1024;  // bytes only the kind reads (the tab control's pages)

// Values that are byte data: (address, length) on the unit's side.
constexpr bool IsByteData(std::uint16_t type) {
  return type == kPicture || type == kIcon || type == kSound || type == kImageList || type == kCustomData;
}
// Values that are one 32-bit word.
constexpr bool IsWord(std::uint16_t type) {
  return type == kPlainInteger || type == kInteger || type == kChoice || type == kColour ||
         type == kOptionalColour || type == kBackgroundColour;
}
// Values of 64 bits.
constexpr bool IsLongValue(std::uint16_t type) { return type == kLongValue || type == kLongValueToo; }
// Every other type is a text.
}  // namespace property_type

struct PropertyDescriptor {
  const char* name = nullptr;
  const char* englishName = nullptr;
  const char* description = nullptr;
  std::uint16_t type = 0;
  std::uint16_t state = 0;
  const void* choices = nullptr;
};

// ---- class flags

namespace class_flag {
// The unit raises events with typed arguments (notify_system::kRaiseTypedEvent).
constexpr std::uint32_t kRaisesTypedEvents = 0x00000004;
// Marks the window kind; the runtime gives it no behaviour.
constexpr std::uint32_t kWindowKindMark = 0x00000010;
constexpr std::uint32_t kPreFilter = 0x00000020;
// The unit raises events with integer arguments (notify_system::kRaiseEvent).
constexpr std::uint32_t kRaisesEvents = 0x00000040;
// Marks the kinds that hold other units (the window, the picture box and the
// tab control); the runtime gives it no behaviour.
constexpr std::uint32_t kContainerMark = 0x00000080;
constexpr std::uint32_t kPaged = 0x00000100;
// Either of the two: the unit's window holds windows of its own, and a
// message for one of them counts as the unit's.
constexpr std::uint32_t kHoldsInnerWindows = 0x00000200;
constexpr std::uint32_t kHoldsInnerWindowsToo = 0x00200000;
constexpr std::uint32_t kRadioBox = 0x00000400;
constexpr std::uint32_t kPushButton = 0x00000800;
constexpr std::uint32_t kCheckBox = 0x00001000;
constexpr std::uint32_t kLabel = 0x00002000;
// A label-like kind other than the label; keyboard mnemonics treat it as one.
constexpr std::uint32_t kLabelLike = 0x00004000;
constexpr std::uint32_t kWindowless = 0x00008000;
constexpr std::uint32_t kNoFocus = 0x00010000;
constexpr std::uint32_t kStopOnDestroy = 0x00080000;
constexpr std::uint32_t kDragsWindow = 0x04000000;
constexpr std::uint32_t kLinked = 0x80000000;
}  // namespace class_flag

// ---- the interface

// Requests of a UnitInterface.
namespace unit_request {
constexpr std::int32_t kCreateUnit = 1;
constexpr std::int32_t kPropertyApplies = 2;  // whether an own property applies in the unit's present state
constexpr std::int32_t kPutProperty = 4;
constexpr std::int32_t kSaveKindData = 5;
constexpr std::int32_t kGetProperty = 6;
constexpr std::int32_t kReadEmbeddedBytes = 7;
constexpr std::int32_t kWantsKey = 8;
constexpr std::int32_t kVisitTexts = 9;
constexpr std::int32_t kIsDefaultButton = 10;
constexpr std::int32_t kPreFilter = 11;
}  // namespace unit_request

// The value a unit's property entries exchange: two pointer-sized words.
// Numbers use first; byte data is (address, length); a 64-bit value is (low, high).
struct PropertyPair {
  std::uintptr_t first = 0;
  std::uintptr_t second = 0;
};

using UnitInterfaceFn = void* (*)(std::int32_t request);

// Request 1. Returns the new unit object (a platform::Wnd*) or null.
using CreateUnitFn = void* (*)(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT controlId,
                               HMENU menu, int left, int top, int width, int height, std::uint32_t windowKey,
                               std::uint32_t unitKey, std::intptr_t reserved, std::int32_t designFlag);
// Request 4. Returns 1 when the unit must be re-created for the change to show.
using PutPropertyFn = std::int32_t (*)(void* unit, std::int32_t ownIndex, const PropertyPair* value,
                                       std::int32_t* outWord);
// Request 5. The unit's KindData in a block from the runtime heap (NotifySystem
// kAllocate; the caller frees it with kFree), and its length; null on failure.
using SaveKindDataFn = void* (*)(void* unit, std::int32_t* outLength);
// Request 6. Returns 1 when the index is served; byte data comes back as
// (address, length), the address 0 when empty. The bytes stay the unit's.
using GetPropertyFn = std::int32_t (*)(void* unit, std::int32_t ownIndex, PropertyPair* out);
// Request 7 (the window kind only): one byte field of a KindData block (own
// number 3 picture, 5 sound or 12 icon) copied into a block from the runtime
// heap, and its length; null for another number, an empty field or a damaged
// block.
using ReadEmbeddedBytesFn = void* (*)(const void* kindData, std::int32_t length, std::int32_t ownIndex,
                                      std::int32_t* outLength);
// Request 8.
using WantsKeyFn = std::int32_t (*)(void* unit, std::int32_t keyWithModifiers);
// Request 9. The visitor gets (text, flag, context).
using TextVisitorFn = void (*)(const char* text, std::int32_t flag, void* context);
using VisitTextsFn = void* (*)(const void* kindData, std::int32_t* inOutLength, TextVisitorFn visitor, void* context);
// Request 10.
using IsDefaultButtonFn = std::int32_t (*)(void* unit);
// Request 11 (classes with the pre-filter flag): true when the message is taken.
using PreFilterFn = std::int32_t (*)(void* unit, MSG* msg);

// The description of a kind in a library's unit-kind table: a native record
// with the fields of the 32-bit layout in their order (56 bytes there, 80 with
// 64-bit pointers).
struct UnitClass {
  const char* name = nullptr;
  const char* englishName = nullptr;
  const char* description = nullptr;
  std::uint32_t reserved12[2] = {};
  std::uint32_t flags = 0;
  std::uint32_t reserved24[3] = {};
  std::uint32_t propertyCount = 0;
  const PropertyDescriptor* properties = nullptr;
  UnitInterfaceFn unitInterface = nullptr;
  std::uint32_t reserved48[2] = {};

  template <typename Fn>
  Fn Entry(std::int32_t request) const {
    return unitInterface ? reinterpret_cast<Fn>(unitInterface(request)) : nullptr;
  }
  bool RaisesEvents() const { return (flags & (class_flag::kRaisesTypedEvents | class_flag::kRaisesEvents)) != 0; }
};
static_assert(sizeof(void*) != 8 || sizeof(UnitClass) == 80, "a native record with 64-bit pointers");

}  // namespace ondra
