// The typed input modes of the edit box: which typed characters each mode
// lets through, and how each mode rewrites the text when the box loses the
// focus. Pure functions over GBK texts, so they can be checked without a
// window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ondra::units {

enum class InputMode : std::int32_t {
  kNormal = 0,
  kReadOnly = 1,
  kPassword = 2,
  kIntegerText = 3,
  kDecimalText = 4,
  kByte = 5,
  kShort = 6,
  kInteger = 7,
  kLong = 8,
  kSingle = 9,
  kDouble = 10,
  kDateTime = 11,
};
inline constexpr std::int32_t kLastInputMode = 11;

// True when a WM_CHAR character may reach the control in this mode. Control
// characters (below 32) always pass.
bool InputModeAllowsChar(std::int32_t mode, std::uint32_t ch);

// The text the box shows after the focus leaves, for modes 5 to 11; other
// modes return the text unchanged. A normalised "0" becomes the empty text.
std::string NormaliseForInputMode(std::int32_t mode, const std::string& text);

// A date-time read from text, as an OLE Automation date (days since
// 1899-12-30, the fraction the time of day). Accepted forms: "Y年M月D日"
// optionally followed by "h时", "m分", "s秒" (each part optional from the
// end), and "Y-M-D" or "Y/M/D" optionally followed by "h:m[:s]". Years run
// from 100 to 9999. Nothing else parses.
std::optional<double> ParseDateTimeText(const std::string& text);
// The runtime's date-time text form ("Y年M月D日" and as much of the time as is
// non-zero).
std::string FormatDateTimeText(double value);

}  // namespace ondra::units
