// The value cell that compiled code and commands exchange, and the type codes
// that tag it.
#pragma once

#include <cstdint>
#include <cstring>

namespace ondra {

using TypeCode = std::uint32_t;

// System type codes. Bit 0x20000000 on one of them denotes an array of it.
namespace type_code {
constexpr TypeCode kNone = 0x00000000;
constexpr TypeCode kByte = 0x80000101;
constexpr TypeCode kShort = 0x80000201;
constexpr TypeCode kInteger = 0x80000301;
constexpr TypeCode kLong = 0x80000401;
constexpr TypeCode kSingle = 0x80000501;
constexpr TypeCode kDouble = 0x80000601;
constexpr TypeCode kLogical = 0x80000002;
constexpr TypeCode kDateTime = 0x80000003;
constexpr TypeCode kText = 0x80000004;
constexpr TypeCode kByteSet = 0x80000005;
constexpr TypeCode kSubroutine = 0x80000006;
constexpr TypeCode kEightBytes = 0x80000008;
constexpr TypeCode kArrayBit = 0x20000000;
}  // namespace type_code

enum class TypeClass : int {
  kNone = 0,
  kSystem = 1,       // 0x80000000 .. 0xBFFFFFFF
  kApplication = 2,  // 0x40000000 .. 0x7FFFFFFF (window forms)
  kLibrary = 3,      // everything else: (library << 16) | type, unit references
};

constexpr TypeClass ClassOfType(TypeCode code) {
  if (code == 0) return TypeClass::kNone;
  if (code >= 0x80000000u && code <= 0xBFFFFFFFu) return TypeClass::kSystem;
  if (code >= 0x40000000u && code <= 0x7FFFFFFFu) return TypeClass::kApplication;
  return TypeClass::kLibrary;
}

constexpr bool IsArrayType(TypeCode code) {
  return ClassOfType(code) == TypeClass::kSystem && (code & type_code::kArrayBit) != 0;
}
constexpr TypeCode ElementTypeOf(TypeCode arrayCode) { return arrayCode & ~type_code::kArrayBit; }
// The six number types are exactly the system types whose low byte is 0x01.
constexpr bool IsNumberType(TypeCode code) {
  switch (code) {
    case type_code::kByte:
    case type_code::kShort:
    case type_code::kInteger:
    case type_code::kLong:
    case type_code::kSingle:
    case type_code::kDouble:
      return true;
    default:
      return false;
  }
}

// The 12-byte cell: an 8-byte value and its TypeCode, packed. Numbers sit in
// the value as themselves; texts, byte sets, arrays and subroutines as a whole
// pointer; a unit reference as WindowId (low word) and UnitId (high word).
#pragma pack(push, 1)
struct ArgRecord {
  std::uint64_t value = 0;
  TypeCode type = 0;

  template <typename T>
  T As() const {
    static_assert(sizeof(T) <= 8);
    T out{};
    std::memcpy(&out, &value, sizeof(T));
    return out;
  }
  template <typename T>
  void Set(TypeCode t, T v) {
    static_assert(sizeof(T) <= 8);
    value = 0;
    std::memcpy(&value, &v, sizeof(T));
    type = t;
  }
  void* Pointer() const { return As<void*>(); }
  const char* Text() const { return As<const char*>(); }
};
#pragma pack(pop)
static_assert(sizeof(ArgRecord) == 12, "an ArgRecord is a 12-byte cell");
static_assert(sizeof(void*) <= 8, "a pointer fits the value of an ArgRecord");

}  // namespace ondra
