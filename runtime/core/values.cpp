/*
 * Builds and reads the runtime's heap values. Texts end in a NUL byte. A byte set has an 8-byte
 * header, the word 1 and then the byte count. An array's header is a dimension count followed by
 * one 32-bit size per dimension, with the elements packed right after it. Every block comes from
 * AllocMemory, whose 32-bit count caps a block at 0x7FFFFFFF bytes, and larger requests go to
 * ReportTooLarge. Indexes start at 1 and are checked against ElementCount. A null pointer stands
 * for an empty text, byte set or array.
 */
#include "runtime/core/values.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/core/memory.h"
#include "runtime/core/runtime_error.h"

namespace ondra {
namespace {

// The largest block the 32-bit byte count of AllocMemory can ask for.
constexpr std::uint64_t kMaxBlock = 0x7FFFFFFF;

// Sizes above the cap are passed as -1, so the allocation service itself reports the failure.
[[noreturn]] void ReportTooLarge(std::uint64_t bytes) {
  // The allocation service reports its own failure text for the count.
  AllocMemory(bytes > kMaxBlock ? -1 : static_cast<std::int32_t>(bytes));
  ReportError(nullptr, 0);  // not reached: AllocMemory(-1) ends the program
}

std::int32_t BlockSize(std::uint64_t bytes) {
  if (bytes > kMaxBlock) ReportTooLarge(bytes);
  return static_cast<std::int32_t>(bytes);
}

}  // namespace

// An empty text is null and takes no block. Otherwise one extra byte holds the terminator: n=3
// allocates 4 bytes.
char* MakeText(const char* p, std::size_t n) {
  if (n == 0) return nullptr;
  auto text = static_cast<char*>(AllocMemory(BlockSize(static_cast<std::uint64_t>(n) + 1)));
  std::memcpy(text, p, n);
  text[n] = '\0';
  return text;
}

char* MakeText(std::string_view s) { return MakeText(s.data(), s.size()); }

std::int32_t TextLength(const char* text) {
  return text ? static_cast<std::int32_t>(std::strlen(text)) : 0;
}

// Bytes are compared as unsigned values, and null counts as the empty text. For "ab" against
// "abc", the loop stops at the terminator, and 0 is less than 'c', so the result is -1.
std::int32_t CompareTexts(const char* a, const char* b) {
  auto pa = reinterpret_cast<const unsigned char*>(a ? a : "");
  auto pb = reinterpret_cast<const unsigned char*>(b ? b : "");
  while (*pa && *pa == *pb) {
    ++pa;
    ++pb;
  }
  if (*pa == *pb) return 0;
  return *pa < *pb ? -1 : 1;
}

// Makes two passes, first summing the lengths and then copying. The result is always allocated:
// with n=0 it is a single NUL byte.
char* ConcatTexts(std::int32_t n, const char* const* texts) {
  std::uint64_t total = 0;
  for (std::int32_t i = 0; i < n; ++i) total += static_cast<std::uint64_t>(TextLength(texts[i]));
  auto out = static_cast<char*>(AllocMemory(BlockSize(total + 1)));
  char* p = out;
  for (std::int32_t i = 0; i < n; ++i) {
    std::size_t len = static_cast<std::size_t>(TextLength(texts[i]));
    if (len == 0) continue;  // null is the empty text, and memcpy takes no null
    std::memcpy(p, texts[i], len);
    p += len;
  }
  *p = '\0';
  return out;
}

// Five bytes, for example, take a 13-byte block with header words 1 and 5.
void* MakeByteSet(const void* p, std::uint32_t n) {
  if (n == 0) return nullptr;
  auto block = static_cast<std::uint8_t*>(AllocMemory(BlockSize(static_cast<std::uint64_t>(n) + 8)));
  StoreWord<std::uint32_t>(block, 1);
  StoreWord<std::uint32_t>(block + 4, n);
  std::memcpy(block + 8, p, n);
  return block;
}

std::uint32_t ByteSetSize(const void* byteSet) {
  return byteSet ? LoadWord<std::uint32_t>(static_cast<const std::uint8_t*>(byteSet) + 4) : 0;
}

const std::uint8_t* ByteSetData(const void* byteSet) {
  return byteSet ? static_cast<const std::uint8_t*>(byteSet) + 8 : nullptr;
}

// *first is set even when d is 0. A size of 0 in any dimension makes the count 0, and sizes 2 and
// 3 give 6.
std::int64_t ElementCount(const void* array, std::uint8_t** first) {
  if (first) *first = nullptr;
  if (!array) return 0;
  auto block = static_cast<const std::uint8_t*>(array);
  std::uint32_t d = LoadWord<std::uint32_t>(block);
  if (first) *first = const_cast<std::uint8_t*>(block) + 4 + 4 * static_cast<std::size_t>(d);
  if (d == 0) return 0;
  // Saturates: no real block can hold that many elements, and the index test
  // only needs an upper bound.
  std::int64_t count = 1;
  for (std::uint32_t i = 0; i < d; ++i) {
    std::int64_t size = LoadWord<std::uint32_t>(block + 4 + 4 * static_cast<std::size_t>(i));
    if (size == 0) return 0;
    if (count > std::numeric_limits<std::int64_t>::max() / size) {
      count = std::numeric_limits<std::int64_t>::max();
    } else {
      count *= size;
    }
  }
  return count;
}

// Zero dimensions give a count of 0, so the block is just the header. Elements start zeroed. For
// example, sizes 3 and 4 with 8-byte elements need 12 + 96 = 108 bytes. An elementSize above 8 is
// sent to ReportTooLarge.
void* MakeArray(std::uint32_t dimensions, const std::uint32_t* sizes, std::size_t elementSize) {
  std::uint64_t count = dimensions ? 1 : 0;
  for (std::uint32_t i = 0; i < dimensions; ++i) {
    count *= sizes[i];
    if (count > kMaxBlock) break;
  }
  std::uint64_t bytes = 4 + 4 * static_cast<std::uint64_t>(dimensions);
  if (count > kMaxBlock || elementSize > 8) ReportTooLarge(count * elementSize + bytes);
  bytes += count * elementSize;
  auto block = static_cast<std::uint8_t*>(AllocMemory(BlockSize(bytes)));
  std::memset(block, 0, static_cast<std::size_t>(bytes));
  StoreWord<std::uint32_t>(block, dimensions);
  for (std::uint32_t i = 0; i < dimensions; ++i) StoreWord<std::uint32_t>(block + 4 + 4 * i, sizes[i]);
  return block;
}

// Index 1 is the first element. Index 0 or below reports runtime error 4, and an index past the
// count reports runtime error 1.
std::uint8_t* ElementAt(void* array, std::int64_t index, std::size_t elementSize) {
  std::uint8_t* first = nullptr;
  std::int64_t count = ElementCount(array, &first);
  std::int64_t i = index - 1;
  if (i < 0) ReportRuntimeError(4);
  if (i >= count) ReportRuntimeError(1);
  return first + static_cast<std::size_t>(i) * elementSize;
}

std::uint8_t* ElementAtConstantIndex(void* array, std::int64_t index, std::size_t elementSize) {
  std::uint8_t* first = nullptr;
  std::int64_t count = ElementCount(array, &first);
  // Compared unsigned, as the compiled test does: index 0 lands beyond the end.
  auto i = static_cast<std::uint64_t>(index - 1);
  // With index 0, i wraps to the largest unsigned value, so the call reports error 1 rather than
  // error 4.
  if (i >= static_cast<std::uint64_t>(count)) ReportRuntimeError(1);
  return first + static_cast<std::size_t>(i) * elementSize;
}

// Arrays of texts or byte sets hold pointers to their own blocks, and each one is freed before the
// array. Other arrays keep their elements inline.
void FreeValue(TypeCode type, void* value) {
  if (!value) return;
  if (IsArrayType(type)) {
    TypeCode element = ElementTypeOf(type);
    if (element == type_code::kText || element == type_code::kByteSet) {
      std::uint8_t* first = nullptr;
      std::int64_t count = ElementCount(value, &first);
      for (std::int64_t i = 0; i < count; ++i) {
        FreeMemory(LoadWord<void*>(first + static_cast<std::size_t>(i) * sizeof(void*)));
      }
    }
  }
  FreeMemory(value);
}

// Only the numeric kinds get a nonzero size; StoredSize builds on this for the others.
std::int32_t ElementSize(TypeCode type) {
  switch (type) {
    case type_code::kByte:
      return 1;
    case type_code::kShort:
      return 2;
    case type_code::kInteger:
    case type_code::kSingle:
      return 4;
    case type_code::kLong:
    case type_code::kDouble:
      return 8;
    default:
      return 0;
  }
}

std::size_t StoredSize(TypeCode type) {
  if (std::int32_t n = ElementSize(type)) return static_cast<std::size_t>(n);
  switch (type) {
    case type_code::kLogical:
      return 4;
    case type_code::kDateTime:
    case type_code::kEightBytes:
      return 8;
    case type_code::kText:
    case type_code::kByteSet:
    case type_code::kSubroutine:
      return sizeof(void*);
    default:
      if (IsArrayType(type)) return sizeof(void*);
      // Unit references: WindowId and UnitId.
      return ClassOfType(type) == TypeClass::kLibrary ? 8 : 0;
  }
}

// NaN and values outside the 64-bit range give the smallest 64-bit integer. Other values truncate
// toward zero, so -2.7 becomes -2.
std::int64_t TruncateReal(double value) {
  if (std::isnan(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(value);
}

}  // namespace ondra
