// Texts, byte sets and arrays in their heap block layouts, and the support
// routines that compiled code uses on them.
//
//   text      zero-terminated GBK bytes; null is the empty text
//   byte set  u32 1, u32 n, n bytes (a one-dimensional byte array); null when empty
//   array     u32 d, d u32 sizes (first dimension first), the elements packed;
//             texts, byte sets and arrays are stored as one pointer each
//
// Words are read and written with memcpy: element addresses follow the header
// and need not be aligned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ondra/contract/arg_record.h"

namespace ondra {

// ---- texts

// A new text of the n bytes at p (n + 1 bytes, terminated); null for n = 0.
char* MakeText(const char* p, std::size_t n);
char* MakeText(std::string_view s);
std::int32_t TextLength(const char* text);  // null gives 0
// Byte-wise unsigned comparison; null compares as the empty text. -1, 0 or 1.
std::int32_t CompareTexts(const char* a, const char* b);
// A new text holding the n texts in order (null counts as empty). Always a
// block, even when every text is empty.
char* ConcatTexts(std::int32_t n, const char* const* texts);

// ---- byte sets

// A new byte set of the n bytes at p; null for n = 0.
void* MakeByteSet(const void* p, std::uint32_t n);
std::uint32_t ByteSetSize(const void* byteSet);            // null gives 0
const std::uint8_t* ByteSetData(const void* byteSet);      // null for null

// ---- arrays

// Element count (product of the sizes; 0 for null or a dimension count of 0)
// and, when first is given, the address of the first element.
std::int64_t ElementCount(const void* array, std::uint8_t** first = nullptr);
// A new array of the given shape with every element zero.
void* MakeArray(std::uint32_t dimensions, const std::uint32_t* sizes, std::size_t elementSize);
// Checked element access with a 1-based index: below 1 reports runtime error 4,
// beyond the element count runtime error 1.
std::uint8_t* ElementAt(void* array, std::int64_t index, std::size_t elementSize);
// As compiled code does for a constant index: only the upper bound is tested.
std::uint8_t* ElementAtConstantIndex(void* array, std::int64_t index, std::size_t elementSize);

// Frees a value of the given type: texts and byte sets directly, an array of
// texts or byte sets element by element first, then its block.
void FreeValue(TypeCode type, void* value);

// ---- numbers

// 1, 2, 4 or 8 for a number type, 0 for any other code.
std::int32_t ElementSize(TypeCode type);
// The size of one array element of any system type (pointers for texts, byte
// sets, subroutines and arrays).
std::size_t StoredSize(TypeCode type);
// Rounds toward zero. NaN and values beyond the 64-bit range give the integer
// indefinite value (INT64_MIN), as the processor's own conversion does.
std::int64_t TruncateReal(double value);

template <typename T>
T LoadWord(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename T>
void StoreWord(void* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace ondra
