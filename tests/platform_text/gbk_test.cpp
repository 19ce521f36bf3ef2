/*
 * Checks the GBK conversion layer table by table. Decoding to UTF-32 gives U+FFFD for bytes that
 * form no character, and encoding back gives '?' for anything it cannot hold. It also covers the
 * UTF-8 bridges, per-character byte lengths and start positions. Round trips confirm that decode
 * and encode undo each other on valid text, and the internal splitter must agree with whole-text
 * decoding.
 */
#include <gtest/gtest.h>

#include <string>

#include "gbk_internal.h"
#include "platform/gbk.h"

namespace {

using platform::DecodeGbk;
using platform::EncodeGbk;
using platform::GbkCharLength;
using platform::GbkFromUtf8;
using platform::Utf8FromGbk;

TEST(Gbk, DecodeTable) {
  struct Case {
    const char* name;
    std::string gbk;
    std::u32string expected;
  };
  // A lead byte followed by a byte that cannot trail yields one U+FFFD, and the next byte is then
  // decoded on its own, as the digit and 0x7F cases show. A letter can trail, so that pair becomes
  // one character.
  const Case cases[] = {
      {"ascii", "abc", U"abc"},
      {"two ideographs", "\xD6\xD0\xCE\xC4", U"中文"},
      {"mixed", "a\xD6\xD0" "b", U"a中b"},
      {"euro single byte", "\x80", U"\u20AC"},
      {"0xFF is never a character", "a\xFF" "b", U"a\uFFFDb"},
      {"lone lead byte at the end", "ab\xD6", U"ab\uFFFD"},
      {"lead byte before a digit keeps the digit", "\xD6" "1", U"\uFFFD" "1"},
      {"lead byte then a letter is one character", "\xD6" "A", U"\u8AE5"},
      {"lead byte before 0x7F", "\xD6\x7F", U"\uFFFD\x7F"},
      {"empty", "", U""},
      {"embedded zero", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeGbk(c.gbk), c.expected) << c.name;
}

TEST(Gbk, EncodeAndUtf8Table) {
  EXPECT_EQ(EncodeGbk(U"中文abc"), "\xD6\xD0\xCE\xC4" "abc");
  // Characters GBK cannot hold become '?', one each, and the rest survives.
  EXPECT_EQ(EncodeGbk(U"a\U0001F600b"), "a?b");
  // 0x110000 lies past the last Unicode code point, so it costs one '?' and the following 'x' is
  // still encoded.
  EXPECT_EQ(EncodeGbk(std::u32string(1, char32_t(0x110000)) + U"x"), "?x");
  EXPECT_EQ(GbkFromUtf8("中文abc"), "\xD6\xD0\xCE\xC4" "abc");
  EXPECT_EQ(GbkFromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b");        // emoji
  EXPECT_EQ(GbkFromUtf8("a\xC3" "b"), "a?b");                     // truncated sequence
  EXPECT_EQ(GbkFromUtf8("a\xE4\xB8"), "a?");                      // truncated at the end
  EXPECT_EQ(Utf8FromGbk("\xD6\xD0\xCE\xC4!"), "中文!");
  // Utf8FromGbk writes '?' rather than U+FFFD for each undecodable byte, here 0xFF and the lone
  // lead byte at the end.
  EXPECT_EQ(Utf8FromGbk("x\xFFy\xD6"), "x?y?");
}

TEST(Gbk, RoundTripsThroughUnicode) {
  const std::string texts[] = {"\xBD\xF8\xD0\xD0\xCF\xC2\xD2\xBB\xB2\xBD",  // 进行下一步
                               "Hello, \xCA\xC0\xBD\xE7", ""};
  for (const std::string& t : texts) {
    // Both the direct path and the detour through UTF-8 must reproduce the bytes exactly; the
    // empty text checks that nothing is added.
    EXPECT_EQ(EncodeGbk(DecodeGbk(t)), t);
    EXPECT_EQ(GbkFromUtf8(Utf8FromGbk(t)), t);
  }
}

// GbkCharLength judges only the first character: 2 when a valid lead has a valid trail within
// remaining, otherwise 1, and 0 when nothing remains.
TEST(Gbk, CharLength) {
  struct Case {
    std::string bytes;
    std::size_t remaining;
    std::size_t expected;
  };
  const Case cases[] = {
      {"a", 1, 1},          {"\xD6\xD0", 2, 2},  {"\xD6\xD0", 1, 1},  // pair cut by the end
      {"\x81\x40", 2, 2},   {"\xFE\xFE", 2, 2},  {"\x81\x7F", 2, 1},  // 0x7F never trails
      {"\x81\x3F", 2, 1},   {"\xFF\x40", 2, 1},  {"\x80\x40", 2, 1},  // 0x80, 0xFF never lead
      {"", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GbkCharLength(c.bytes.data(), c.remaining), c.expected) << testing::PrintToString(c.bytes);
  const std::string text = "a\xD6\xD0" "b";
  // GbkCharStart moves an offset back to the start of its character: offset 2 is the trail of the
  // pair at 1, and offsets past the end clamp to size().
  EXPECT_EQ(platform::GbkCharStart(text, 2), 1u);  // inside the double-byte character
  EXPECT_EQ(platform::GbkCharStart(text, 3), 3u);
  EXPECT_EQ(platform::GbkCharStart(text, 9), text.size());
}

TEST(Gbk, CharacterSplitAgreesWithWholeTextDecoding) {
  // Packs the edge cases into one text: a pair, a 0xFF byte, a lead byte with a letter trail, the
  // single byte 0x80 and a lead byte cut off by the end.
  const std::string text = "a\xD6\xD0\xFF\xD6" "A\x80\xCE";
  std::u32string joined;
  for (const auto& c : platform::text_internal::SplitGbk(text)) joined.push_back(c.code);
  EXPECT_EQ(joined, DecodeGbk(text));
}

}  // namespace
