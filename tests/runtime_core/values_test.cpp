/*
 * Checks the runtime's value helpers: the constants segment and how FreeMemory and ReallocMemory
 * treat addresses inside it, allocation and its failure box, text blocks, byte sets, array headers
 * with checked element access, element sizes, real truncation and type code classes. An array is a
 * word holding the dimension count, then one size word per dimension, then the elements. A byte
 * set uses the same layout with one dimension. Tests that install a constants segment clear it
 * before they end, either through the Segment guard or directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "runtime/core/memory.h"
#include "runtime/core/runtime_texts.h"
#include "runtime/core/values.h"
#include "test_support.h"

namespace ondra {
namespace {

// A small constants segment: the empty text, a literal and an array header.
struct Segment {
  // Byte 0 is an empty text, bytes 1 to 5 hold hello, bytes 7 to 11 hold world, and the remaining
  // bytes are zero, 16 in all.
  char bytes[16] = {'\0', 'h', 'e', 'l', 'l', 'o', '\0', 'w', 'o', 'r', 'l', 'd', '\0', 0, 0, 0};
  // The guard installs the bytes as the constants segment for its lifetime and clears the segment
  // on destruction.
  Segment() { SetConstantsSegment(bytes, sizeof bytes); }
  ~Segment() { SetConstantsSegment(nullptr, 0); }
};

TEST(ConstantsSegment, FreeIgnoresConstantsAndReallocCopiesOutOfThem) {
  Segment seg;
  char* hello = seg.bytes + 1;
  // Freeing an address inside the segment does nothing, even at its last byte, so the text still
  // reads hello afterwards.
  FreeMemory(hello);
  FreeMemory(seg.bytes + 15);  // last byte of the segment
  EXPECT_STREQ(hello, "hello");

  struct Case {
    int offset;
    int newSize;
    std::size_t copied;  // min(new size, bytes to the segment's end)
  };
  // From offset 7, asking for 100 bytes copies only the 9 bytes up to the segment end (16 - 7).
  // From offset 15 just 1 byte remains. Each result is a fresh block outside the segment.
  for (Case c : {Case{1, 3, 3}, Case{7, 100, 9}, Case{15, 4, 1}}) {
    char* p = seg.bytes + c.offset;
    auto copy = static_cast<char*>(ReallocMemory(p, c.newSize));
    EXPECT_NE(copy, p);
    EXPECT_FALSE(IsConstantAddress(copy));
    EXPECT_EQ(std::memcmp(copy, p, c.copied), 0) << c.offset;
    FreeMemory(copy);
  }
  // Copying out of the segment leaves the original bytes untouched.
  EXPECT_STREQ(seg.bytes + 7, "world");
}

TEST(ConstantsSegment, EmptySegmentMakesNothingConstantAndEndIsExclusive) {
  char data[8] = {};
  // A zero-length segment contains no address, not even its start. With length 4, data+3 is inside
  // and data+4 is not.
  SetConstantsSegment(data, 0);
  EXPECT_FALSE(IsConstantAddress(data));
  SetConstantsSegment(data, 4);
  EXPECT_TRUE(IsConstantAddress(data + 3));
  EXPECT_FALSE(IsConstantAddress(data + 4));
  SetConstantsSegment(nullptr, 0);
}

TEST(Memory, ReallocOfNullAllocatesAndFreeOfNullIsHarmless) {
  // ReallocMemory of null acts as an allocation, and growing the block to 4000 keeps its first
  // bytes.
  auto p = static_cast<char*>(ReallocMemory(nullptr, 4));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "abc", 4);
  p = static_cast<char*>(ReallocMemory(p, 4000));
  EXPECT_STREQ(p, "abc");
  FreeMemory(p);
  FreeMemory(nullptr);
}

TEST(Memory, AllocationFailureReportsTheByteCount) {
  // A negative size fails. AllocMemory shows the allocation-failed text with the size written as
  // -5, while the quiet variant returns null without a box.
  test::BoxShown box = test::ExpectBox([] { AllocMemory(-5); });
  EXPECT_EQ(box.text, BuildErrorBoxText(FormatRuntimeText(texts::kAllocationFailed, {"-5"}).c_str(), 0));
  EXPECT_EQ(AllocMemoryEx(-5, OnAllocFailure::kQuiet), nullptr);
}

TEST(Texts, MakeLengthCompareConcat) {
  // An empty text is represented by null, so length 0 gives null and TextLength of null is 0.
  // Length counts bytes, so the two-byte pair adds 2.
  EXPECT_EQ(MakeText("", 0), nullptr);
  char* t = MakeText("ab\xB0\xA1", 4);
  EXPECT_EQ(TextLength(t), 4);
  EXPECT_EQ(TextLength(nullptr), 0);

  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // CompareTexts treats null like the empty text and returns -1, 0 or 1. A prefix sorts first, and
  // bytes compare as unsigned, so 0xB0 is above z.
  for (Case c : {Case{nullptr, "", 0}, Case{nullptr, "a", -1}, Case{"a", nullptr, 1}, Case{"ab", "abc", -1},
                 Case{"\xB0\xA1", "z", 1},  // unsigned bytes: GBK sorts above ASCII
                 Case{"abc", "abc", 0}}) {
    EXPECT_EQ(CompareTexts(c.a, c.b), c.expected) << (c.a ? c.a : "null") << " vs " << (c.b ? c.b : "null");
  }

  const char* parts[] = {"x", nullptr, t, ""};
  // Null and empty parts add nothing. Even when every part is empty the result is a block, so all
  // three blocks are freed.
  char* joined = ConcatTexts(4, parts);
  EXPECT_STREQ(joined, "xab\xB0\xA1");
  const char* empties[] = {nullptr, ""};
  char* empty = ConcatTexts(2, empties);
  ASSERT_NE(empty, nullptr);  // always a block
  EXPECT_STREQ(empty, "");
  FreeMemory(t);
  FreeMemory(joined);
  FreeMemory(empty);
}

TEST(ByteSets, LayoutIsCountOneThenLengthThenBytes) {
  // Zero length gives null. Otherwise the block holds word 1 (one dimension), then word 3 (the
  // length), then the bytes, which is why ElementCount can read it as an array.
  EXPECT_EQ(MakeByteSet("x", 0), nullptr);
  void* set = MakeByteSet("\x01\x02\x03", 3);
  auto words = static_cast<std::uint8_t*>(set);
  EXPECT_EQ(LoadWord<std::uint32_t>(words), 1u);
  EXPECT_EQ(LoadWord<std::uint32_t>(words + 4), 3u);
  EXPECT_EQ(ByteSetSize(set), 3u);
  EXPECT_EQ(ByteSetData(set)[2], 3);
  // A byte set is a one-dimensional byte array.
  EXPECT_EQ(ElementCount(set), 3);
  // A null byte set has size 0.
  EXPECT_EQ(ByteSetSize(nullptr), 0u);
  FreeMemory(set);
}

TEST(Arrays, ElementCountAndFirstElement) {
  // zeroDims has a count of 0 followed by a junk word. The other two have count 2 and sizes 3 and
  // 2, or 3 and 0.
  std::uint32_t zeroDims[] = {0, 0xAAAAAAAA};
  std::uint32_t threeByTwo[] = {2, 3, 2, 0};
  std::uint32_t withZero[] = {2, 3, 0, 0};
  std::uint8_t* first = nullptr;

  // Null gives 0 and leaves first null. Zero dimensions give 0, with first just after the count
  // and the junk ignored. 3 by 2 gives 6, with first after the three header words. Any zero size
  // makes the count 0.
  EXPECT_EQ(ElementCount(nullptr, &first), 0);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(ElementCount(zeroDims, &first), 0);
  EXPECT_EQ(first, reinterpret_cast<std::uint8_t*>(zeroDims + 1));  // the word after the count
  EXPECT_EQ(ElementCount(threeByTwo, &first), 6);
  EXPECT_EQ(first, reinterpret_cast<std::uint8_t*>(threeByTwo + 3));
  EXPECT_EQ(ElementCount(withZero), 0);
}

TEST(Arrays, CheckedAccessReportsErrorsFourAndOne) {
  std::uint32_t sizes[] = {3};
  // The header is two words, followed by three 4-byte elements. Indices are one-based, so index 1
  // is at byte 8 and index 3 at byte 16.
  void* array = MakeArray(1, sizes, 4);
  EXPECT_EQ(ElementAt(array, 1, 4), static_cast<std::uint8_t*>(array) + 8);
  EXPECT_EQ(ElementAt(array, 3, 4), static_cast<std::uint8_t*>(array) + 16);

  struct Case {
    void* array;
    std::int64_t index;
    int code;
  };
  std::uint32_t empty[] = {0};
  // Index 0 or a negative index reports error 4, and an index past the end reports error 1. A null
  // or empty array gives error 1 for any index.
  for (Case c : {Case{array, 0, 4}, Case{array, -7, 4}, Case{array, 4, 1}, Case{nullptr, 1, 1}, Case{empty, 1, 1}}) {
    test::BoxShown box = test::ExpectBox([&] { ElementAt(c.array, c.index, 4); });
    EXPECT_EQ(box.text, BuildErrorBoxText(RuntimeErrorMessage(c.code), c.code)) << c.index;
  }
  // A constant index is only tested against the upper end, so 0 is error 1.
  test::BoxShown box = test::ExpectBox([&] { ElementAtConstantIndex(array, 0, 4); });
  EXPECT_EQ(box.text, BuildErrorBoxText(RuntimeErrorMessage(1), 1));
  FreeMemory(array);
}

TEST(Arrays, TextArrayFreesItsTexts) {
  std::uint32_t sizes[] = {3};
  // The elements are pointers to text blocks. FreeValue with the text array type frees each text
  // and then the array, and it must accept a null element.
  void* array = MakeArray(1, sizes, sizeof(char*));
  std::uint8_t* first = nullptr;
  ASSERT_EQ(ElementCount(array, &first), 3);
  StoreWord(first, MakeText("one"));
  StoreWord(first + 2 * sizeof(char*), MakeText("three"));  // the middle one stays null
  FreeValue(type_code::kText | type_code::kArrayBit, array);  // leak-free under the sanitizers
}

TEST(Numbers, ElementSizeAndTruncation) {
  struct Case {
    TypeCode type;
    int size;
  };
  // Numeric types give 1, 2, 4 or 8 bytes; logical, text and the library type 0x00010001 give 0.
  for (Case c : {Case{type_code::kByte, 1}, Case{type_code::kShort, 2}, Case{type_code::kInteger, 4},
                 Case{type_code::kLong, 8}, Case{type_code::kSingle, 4}, Case{type_code::kDouble, 8},
                 Case{type_code::kLogical, 0}, Case{type_code::kText, 0}, Case{0x00010001, 0}}) {
    EXPECT_EQ(ElementSize(c.type), c.size) << std::hex << c.type;
  }
  // TruncateReal cuts toward zero. Out-of-range values and NaN both give INT64_MIN.
  EXPECT_EQ(TruncateReal(2.9), 2);
  EXPECT_EQ(TruncateReal(-2.9), -2);
  EXPECT_EQ(TruncateReal(1e300), INT64_MIN);
  EXPECT_EQ(TruncateReal(std::nan("")), INT64_MIN);
}

TEST(TypeCodes, ClassesAndArrays) {
  // 0 has no class. Text and 0xBFFFFFFF are system, 0x52010001 is application, and 0x00010001 and
  // 0xC0000000 are library.
  EXPECT_EQ(ClassOfType(0), TypeClass::kNone);
  EXPECT_EQ(ClassOfType(type_code::kText), TypeClass::kSystem);
  EXPECT_EQ(ClassOfType(0xBFFFFFFF), TypeClass::kSystem);
  EXPECT_EQ(ClassOfType(0x52010001), TypeClass::kApplication);
  EXPECT_EQ(ClassOfType(0x00010001), TypeClass::kLibrary);
  EXPECT_EQ(ClassOfType(0xC0000000), TypeClass::kLibrary);
  // ElementTypeOf strips the array bit back to the element type. A library code never counts as an
  // array.
  EXPECT_TRUE(IsArrayType(type_code::kInteger | type_code::kArrayBit));
  EXPECT_EQ(ElementTypeOf(type_code::kInteger | type_code::kArrayBit), type_code::kInteger);
  EXPECT_FALSE(IsArrayType(0x20010001));  // a library type is never an array
}

}  // namespace
}  // namespace ondra
