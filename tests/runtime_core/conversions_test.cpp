#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/core/conversions.h"
#include "runtime/core/memory.h"

namespace ondra {
namespace {

std::string Take(char* text) {
  std::string s = text ? text : "";
  FreeMemory(text);
  return s;
}

template <typename T>
ArgRecord Cell(TypeCode type, T v) {
  ArgRecord r;
  r.Set(type, v);
  return r;
}

TEST(ToText, Numbers) {
  struct Case {
    ArgRecord value;
    const char* text;
  };
  const Case cases[] = {
      {Cell<std::uint8_t>(type_code::kByte, 200), "200"},
      {Cell<std::int16_t>(type_code::kShort, -5), "-5"},
      {Cell<std::int32_t>(type_code::kInteger, -2147483647 - 1), "-2147483648"},
      {Cell<std::int64_t>(type_code::kLong, -9000000000LL), "-9000000000"},
      {Cell<float>(type_code::kSingle, 0.1f), "0.1"},  // no float noise
      {Cell<float>(type_code::kSingle, 1234567.0f), "1.23457e+06"},
      {Cell<float>(type_code::kSingle, 2.5f), "2.5"},
      {Cell<double>(type_code::kDouble, 2.0), "2"},
      {Cell<double>(type_code::kDouble, 1234567.890123), "1234567.890123"},  // 13 digits, no exponent
      {Cell<double>(type_code::kDouble, 0.1 + 0.2), "0.3"},
      {Cell<double>(type_code::kDouble, 1e20), "1e+20"},
      {Cell<std::int32_t>(type_code::kLogical, 7), "\xD5\xE6"},  // 真
      {Cell<std::int32_t>(type_code::kLogical, 0), "\xBC\xD9"},  // 假
      {Cell<const char*>(type_code::kText, "abc"), "abc"},
      {Cell<const char*>(type_code::kText, nullptr), ""},
      {Cell<std::int32_t>(type_code::kSubroutine, 1), ""},  // not convertible: the empty text
      {ArgRecord{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Take(ValueToText(c.value)), c.text) << std::hex << c.value.type;
}

TEST(ToText, DateTimes) {
  // 年 C4EA, 月 D4C2, 日 C8D5, 时 CAB1, 分 B7D6, 秒 C3EB
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "1899\xC4\xEA" "12\xD4\xC2" "30\xC8\xD5"},
      {0.5, "1899\xC4\xEA" "12\xD4\xC2" "30\xC8\xD5" "12\xCA\xB1"},
      {1.0 + 1.0 / 24 / 60 * 61, "1899\xC4\xEA" "12\xD4\xC2" "31\xC8\xD5" "1\xCA\xB1" "1\xB7\xD6"},
      {45000.0 + 5.0 / 86400, "2023\xC4\xEA" "3\xD4\xC2" "15\xC8\xD5" "0\xCA\xB1" "0\xB7\xD6" "5\xC3\xEB"},
      {-1.25, "1899\xC4\xEA" "12\xD4\xC2" "29\xC8\xD5" "6\xCA\xB1"},  // the time is the fraction's size
      {-1e9, "100\xC4\xEA" "1\xD4\xC2" "1\xC8\xD5"},                   // clamped to the first day of year 100
      {1e9, "9999\xC4\xEA" "12\xD4\xC2" "31\xC8\xD5"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.value), c.text) << c.value;
}

TEST(ToNumber, FullWidthFoldingAndParsing) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5", 12.5},  // １２．５
      {"  7abc", 7},
      {"", 0},
      {nullptr, 0},
      {"\xA1\xA1-3.5e2x", -350},  // full-width space, then a number
      {"\xA3\xAB\xA3\xB4", 4},     // ＋４
      {"abc", 0},
      {"inf", 0},
      {"0x1A", 0},
      {".5", 0.5},
      {"\xB0\xA1" "5", 0},  // a Chinese character first
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.value) << (c.text ? c.text : "null");
}

TEST(ToNumber, FoldingKeepsOtherCharactersAndDropsATrailingLeadByte) {
  EXPECT_EQ(FoldFullWidth("\xA1\xAB\xA1\xEE\xA1\xEF\xB0\xA1z\xB0"), "~**\xB0\xA1z");
}

TEST(Trim, FourModesWithFullWidthSpaces) {
  // "　a b　" with full-width spaces at both ends and an ASCII space inside.
  const char* text = "\xA1\xA1" "a b" "\xA1\xA1 ";
  struct Case {
    TrimMode mode;
    const char* expected;
  };
  for (Case c : {Case{TrimMode::kStart, "a b\xA1\xA1 "}, Case{TrimMode::kEnd, "\xA1\xA1" "a b"},
                 Case{TrimMode::kBoth, "a b"}, Case{TrimMode::kAll, "ab"}}) {
    EXPECT_EQ(Take(TrimSpaces(text, c.mode)), c.expected) << static_cast<int>(c.mode);
  }
  // The trail byte 0xA1 of 啊 (B0A1) followed by A1 is no full-width space.
  EXPECT_EQ(Take(TrimSpaces("\xB0\xA1\xA1\xA1", TrimMode::kEnd)), "\xB0\xA1");
  EXPECT_EQ(TrimSpaces("  ", TrimMode::kBoth), nullptr);
  EXPECT_EQ(TrimSpaces(nullptr, TrimMode::kBoth), nullptr);
}

}  // namespace
}  // namespace ondra
