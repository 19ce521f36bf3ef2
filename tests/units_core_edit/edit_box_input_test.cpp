// The edit box's input modes on their own: which typed characters each mode
// lets through, and what each mode makes of the text when the focus leaves.
#include <gtest/gtest.h>

#include <string>

#include "units/core/edit_box_input.h"

namespace ondra::units {
namespace {

// GBK bytes of 年 月 日 时 分 秒.
const std::string Y = "\xC4\xEA", M = "\xD4\xC2", D = "\xC8\xD5", H = "\xCA\xB1", MI = "\xB7\xD6", S = "\xC3\xEB";

TEST(EditBoxInputTest, KeystrokeFilterPerMode) {
  struct Case {
    std::int32_t mode;
    const char* allowed;
    const char* refused;
  } cases[] = {
      {0, "aZ-.9 ", ""},
      {1, "a-", ""},
      {2, "a-", ""},
      {3, "-0123456789", "a.+ e"},
      {4, "-.09", "a+,e"},
      {5, "0123456789", "-.a+"},
      {6, "-09", ".a"},
      {7, "-09", ".a"},
      {8, "-09", ".a"},
      {9, "-.09", "ae+"},
      {10, "-.09", "ae+"},
      {11, "a-./:", ""},
  };
  for (const Case& c : cases) {
    for (const char* p = c.allowed; *p; ++p)
      EXPECT_TRUE(InputModeAllowsChar(c.mode, static_cast<unsigned char>(*p))) << "mode " << c.mode << " '" << *p << "'";
    for (const char* p = c.refused; *p; ++p)
      EXPECT_FALSE(InputModeAllowsChar(c.mode, static_cast<unsigned char>(*p))) << "mode " << c.mode << " '" << *p << "'";
    // Control characters always pass; a GBK lead byte is a typed character.
    for (std::uint32_t ctl : {8u, 9u, 13u, 27u, 1u}) EXPECT_TRUE(InputModeAllowsChar(c.mode, ctl));
    EXPECT_EQ(InputModeAllowsChar(c.mode, 0xD6), c.mode < 3 || c.mode == 11) << c.mode;
  }
}

TEST(EditBoxInputTest, NormalisationOnFocusLoss) {
  struct Case {
    std::int32_t mode;
    std::string in;
    std::string out;
  } cases[] = {
      {0, "12-3 x", "12-3 x"},
      {3, "12-3", "12-3"},  // text modes keep what was typed
      {4, "1.2.3", "1.2.3"},
      {5, "300", "255"},
      {5, "0", ""},  // a zero value shows as an empty box
      {5, "", ""},
      {5, "0042", "42"},
      {5, "-7", ""},  // clamped to 0, then emptied
      {6, "40000", "32767"},
      {6, "-40000", "-32768"},
      {6, "12abc", "12"},
      {7, "99999999999", "2147483647"},
      {7, "-99999999999", "-2147483648"},
      {7, "abc", ""},
      {8, "99999999999", "99999999999"},
      {8, "99999999999999999999999", "9223372036854775807"},
      {8, "-5", "-5"},
      {9, "3.14159265", "3.14159"},
      {9, "0.1", "0.1"},
      {9, "-0", ""},
      {9, "1e40", "inf"},  // beyond single precision
      {10, "3.14159265358979", "3.14159265359"},
      {10, "0.000", ""},
      {10, "2.50", "2.5"},
      {11, "2024" + Y + "2" + M + "29" + D, "2024" + Y + "2" + M + "29" + D},
      {11, "2024-2-29 13:05", "2024" + Y + "2" + M + "29" + D + "13" + H + "5" + MI},
      {11, "2024/02/03 00:00:07", "2024" + Y + "2" + M + "3" + D + "0" + H + "0" + MI + "7" + S},
      {11, "2023" + Y + "1" + M + "2" + D + "8" + H, "2023" + Y + "1" + M + "2" + D + "8" + H},
      {11, "2023-2-29", ""},  // no such day
      {11, "1899-12-30", ""},  // the zero date
      {11, "hello", ""},
      {11, "2023-1-2 25:00", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseForInputMode(c.mode, c.in), c.out) << "mode " << c.mode << " " << c.in;
}

TEST(EditBoxInputTest, DateTimeTextRoundTrip) {
  // 0.5 is noon of the zero day; dates before it keep a positive time of day.
  EXPECT_EQ(FormatDateTimeText(0.5), "1899" + Y + "12" + M + "30" + D + "12" + H);
  EXPECT_EQ(FormatDateTimeText(-1.25), "1899" + Y + "12" + M + "29" + D + "6" + H);
  auto v = ParseDateTimeText("1899-12-29 06:00");
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(*v, -1.25);
  v = ParseDateTimeText("2000-1-1");
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(*v, 36526.0);
  EXPECT_FALSE(ParseDateTimeText("99-1-1"));  // years start at 100
}

}  // namespace
}  // namespace ondra::units
