#include "platform/byte_reader.h"
#include "platform/byte_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::ByteReader;

constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();

// Eight bytes: a u16, a u32 and a zero-terminated "A".
const std::uint8_t kBytes[] = {
    0x34, 0x12,              // u16 0x1234
    0x78, 0x56, 0x34, 0x12,  // u32 0x12345678
    'A', 0,                  // z-text "A"
};

TEST(ByteReader, ReadsLittleEndianValuesInSequence) {
  ByteReader r(kBytes, sizeof kBytes);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.U32(), 0x12345678u);
  EXPECT_EQ(r.ZeroText(), "A");
  EXPECT_TRUE(r.Ok());
  EXPECT_TRUE(r.AtEnd());

  const std::uint8_t wide[] = {0xFF, 0xFE, 1, 2, 3, 4, 5, 6, 7, 0x80};
  ByteReader w(wide, sizeof wide);
  EXPECT_EQ(w.I16(), -257);
  EXPECT_EQ(w.U64(), 0x8007060504030201ull);
  EXPECT_TRUE(w.Ok());

  const std::uint8_t block[] = {3, 0, 0, 0, 'a', 'b', 'c', 9};
  ByteReader b(block, sizeof block);
  auto span = b.Block32();
  EXPECT_EQ(std::string(span.begin(), span.end()), "abc");
  ByteReader sub = b.Sub(1);
  EXPECT_EQ(sub.U8(), 9);
  EXPECT_TRUE(b.AtEnd() && b.Ok() && sub.AtEnd() && sub.Ok());
}

// Each case starts from a reader over kBytes that has already read `before`
// bytes and makes one read that cannot be satisfied: the reader fails, and
// moves only past a length prefix it could read.
// What the writer writes, the reader reads back: the same little-endian
// words and length-prefixed runs (an empty run is its length alone).
TEST(ByteWriter, WritesWhatTheReaderReads) {
  platform::ByteWriter w;
  w.U16(0x1234).U32(0x12345678u).I32(-2).Text("AB").Bytes(std::vector<std::uint8_t>{}).Raw("\x07", 1);
  const std::vector<std::uint8_t> expected = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF,
                                              2,    0,    0,    0,    'A',  'B',  0,    0,    0,    0,    7};
  EXPECT_EQ(w.Data(), expected);
  ByteReader r(w.Data().data(), w.Data().size());
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.U32(), 0x12345678u);
  EXPECT_EQ(r.I32(), -2);
  const auto text = r.Block32();
  EXPECT_EQ(std::string(text.begin(), text.end()), "AB");
  EXPECT_TRUE(r.Block32().empty());
  EXPECT_EQ(r.U8(), 7);
  EXPECT_TRUE(r.Ok());
  EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReader, AReadPastTheEndFails) {
  struct Case {
    const char* name;
    std::size_t before;
    std::function<bool(ByteReader&)> read;  // true when the read claimed success
    std::size_t moved = 0;
  } cases[] = {
      {"u8 at the end", 8, [](ByteReader& r) { return r.U8() != 0; }},
      {"u16 with one byte left", 7, [](ByteReader& r) { return r.U16() != 0; }},
      {"u32 with three bytes left", 5, [](ByteReader& r) { return r.U32() != 0; }},
      {"u64 with seven bytes left", 1, [](ByteReader& r) { return r.U64() != 0; }},
      {"bytes one past the end", 2, [](ByteReader& r) { return r.Bytes(7) != nullptr; }},
      {"bytes SIZE_MAX", 2, [](ByteReader& r) { return r.Bytes(kMax) != nullptr; }},
      {"bytes that wrap to 0 when added to the position", 2, [](ByteReader& r) { return r.Bytes(kMax - 1) != nullptr; }},
      {"read into a buffer one past the end", 4,
       [](ByteReader& r) {
         std::uint8_t out[5] = {0xAA, 0, 0, 0, 0};
         return r.Read(out, sizeof out) || out[0] != 0xAA;
       }},
      {"skip SIZE_MAX", 1, [](ByteReader& r) { return r.Skip(kMax); }},
      {"seek one past the end", 0, [](ByteReader& r) { return r.Seek(sizeof kBytes + 1); }},
      {"seek SIZE_MAX", 0, [](ByteReader& r) { return r.Seek(kMax); }},
      {"sub-reader longer than the rest", 6, [](ByteReader& r) { return r.Sub(3).Ok(); }},
      {"sub-reader of SIZE_MAX", 0, [](ByteReader& r) { return r.Sub(kMax).Ok(); }},
      {"block whose length runs past the end", 2, [](ByteReader& r) { return !r.Block32().empty(); }, 4},
      {"z-text without a zero", 8, [](ByteReader& r) { return !r.ZeroText().empty(); }},
  };
  for (const Case& c : cases) {
    ByteReader r(kBytes, sizeof kBytes);
    ASSERT_TRUE(r.Skip(c.before)) << c.name;
    EXPECT_FALSE(c.read(r)) << c.name;
    EXPECT_FALSE(r.Ok()) << c.name;
    EXPECT_EQ(r.Position(), c.before + c.moved) << c.name;
    EXPECT_FALSE(r.Has(0)) << c.name << ": the failure sticks";
  }
}

TEST(ByteReader, FailureSticksForEveryLaterRead) {
  ByteReader r(kBytes, sizeof kBytes);
  EXPECT_EQ(r.U32(), 0x56781234u);
  EXPECT_EQ(r.U64(), 0u);  // only four bytes left
  EXPECT_FALSE(r.Ok());
  // The four bytes still there are not handed out any more.
  EXPECT_EQ(r.Remaining(), 4u);
  EXPECT_FALSE(r.Has(0));
  EXPECT_EQ(r.U8(), 0);
  EXPECT_EQ(r.U16(), 0);
  EXPECT_EQ(r.Bytes(0), nullptr);
  EXPECT_FALSE(r.Skip(0));
  EXPECT_FALSE(r.Seek(0));
  EXPECT_TRUE(r.ZeroText().empty());
  EXPECT_FALSE(r.Sub(0).Ok());
  std::uint32_t kept = 7;
  EXPECT_FALSE(r.Read(&kept, sizeof kept));
  EXPECT_EQ(kept, 7u);
  EXPECT_EQ(r.Position(), 4u);
}

TEST(ByteReader, EmptyAndNullDataHaveNoBytes) {
  ByteReader none(nullptr, kMax);  // a size without data means nothing
  EXPECT_EQ(none.Size(), 0u);
  EXPECT_TRUE(none.Skip(0));
  EXPECT_TRUE(none.Sub(0).Ok());
  EXPECT_TRUE(none.Ok());
  EXPECT_EQ(none.U8(), 0);
  EXPECT_FALSE(none.Ok());

  ByteReader empty(kBytes, 0);
  EXPECT_TRUE(empty.Seek(0));
  EXPECT_TRUE(empty.ZeroText().empty());
  EXPECT_FALSE(empty.Ok());
}

}  // namespace
