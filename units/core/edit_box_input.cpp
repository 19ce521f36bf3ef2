// Keystroke filter and focus-loss normalisation of the edit box's input modes.
//
// Numbers are read the forgiving way the box always has: leading white space
// is skipped, the longest numeric prefix is taken and the rest ignored, and a
// text without a number reads as 0. Integer modes read 64 bits (an overflowing
// prefix saturates) and then clamp to the mode's range.
#include "units/core/edit_box_input.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ondra::units {
namespace {

// Only ASCII digits count, so digits of other scripts are refused by the keystroke filter.
bool IsDigit(std::uint32_t ch) { return ch >= '0' && ch <= '9'; }

std::int64_t ReadInt64(const std::string& text) {
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, 10);  // saturates at the 64-bit limits
  return static_cast<std::int64_t>(v);
}

std::string Decimal(std::int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  return buf;
}

// In byte mode "300" reads 300 and becomes "255", and "-7" becomes "0", which
// NormaliseForInputMode then turns into an empty text.
std::string Clamped(const std::string& text, std::int64_t lo, std::int64_t hi) {
  std::int64_t v = ReadInt64(text);
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return Decimal(v);
}

// Single mode rounds through float before printing six significant digits, so "3.14159265" becomes
// "3.14159"; double mode keeps thirteen digits.
std::string Real(const std::string& text, const char* format, bool single) {
  double v = std::strtod(text.c_str(), nullptr);
  if (single) v = static_cast<float>(v);
  // Adding +0.0 turns -0.0 into +0.0, so "-0" prints as "0" and is then cleared like any other
  // zero rather than left as "-0".
  v += 0.0;  // a negative zero is a zero value too
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// ---- date-time

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March so February's leap day falls last; tracing 1970-01-01 gives y
  // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 × 146097 + 135080 − 719468 = 0.
  y -= m <= 2;
  // Subtracting 399 first makes the division round down for negative years, so every era is a
  // whole 400-year span of 146097 days.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years: day 0 gives 1970-01-01 and day -1
// gives 1969-12-31.
void CivilFromDays(std::int64_t z, int* y, unsigned* m, unsigned* d) {
  z += 719468;
  // The same rounding-down step as DaysFromCivil, here for negative day counts.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (*m <= 2));
}

constexpr std::int64_t kOleEpochFromUnix = 25569;  // 1899-12-30 is 25569 days before 1970-01-01
constexpr double kOleMin = -657434.0;               // 0100-01-01
constexpr double kOleMax = 2958465.0;               // 9999-12-31

// m must be 1 to 12, which Compose checks before calling; 1900 gives February 28 days and 2000
// gives 29.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

// GBK bytes of the unit characters.
constexpr char kYear[] = "\xC4\xEA";
constexpr char kMonth[] = "\xD4\xC2";
constexpr char kDay[] = "\xC8\xD5";
constexpr char kHour[] = "\xCA\xB1";
constexpr char kMinute[] = "\xB7\xD6";
constexpr char kSecond[] = "\xC3\xEB";

// Holds only a reference to the text, so it must not outlive the string it reads; every reader
// skips spaces and tabs first, so blanks may stand between any two parts.
struct Cursor {
  const std::string& s;
  std::size_t pos = 0;

  void SkipSpaces() {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  }
  bool AtEnd() {
    SkipSpaces();
    return pos >= s.size();
  }
  // Up to five digits.
  bool Number(int* out) {
    SkipSpaces();
    std::size_t start = pos;
    int v = 0;
    // A sixth digit is left in place, so "123456" reads 12345 and the parse then fails on the
    // leftover "6"; five digits cannot overflow an int.
    while (pos < s.size() && IsDigit(static_cast<unsigned char>(s[pos])) && pos - start < 5)
      v = v * 10 + (s[pos++] - '0');
    if (pos == start) return false;
    *out = v;
    return true;
  }
  bool Literal(const char* lit) {
    SkipSpaces();
    std::size_t n = std::strlen(lit);
    // On a mismatch pos stays where it was, so the caller can try another literal, as the
    // separator test in ParseDateTimeText does.
    if (s.compare(pos, n, lit) != 0) return false;
    pos += n;
    return true;
  }
};

// Returns days counted from 1899-12-30, with the time as a fraction: 2000-01-01 12:00:00 gives
// 10957 + 25569 = 36526 plus 0.5. A day past the month's end, such as 2001-02-29, gives nullopt.
std::optional<double> Compose(int y, int mo, int d, int h, int mi, int sec) {
  if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return std::nullopt;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59) return std::nullopt;
  double days = static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) +
                                    kOleEpochFromUnix);
  // 1899-12-29 06:00 gives days -1 and frac 0.25, so -1.25, which FormatDateTimeText turns back
  // into the same day and hour.
  double frac = (h * 3600 + mi * 60 + sec) / 86400.0;
  // Before the epoch the fraction counts forward from the day, as the date
  // format has it.
  return days < 0 ? days - frac : days + frac;
}

}  // namespace

bool InputModeAllowsChar(std::int32_t mode, std::uint32_t ch) {
  // Control characters below 32, such as backspace, pass in every mode so editing keys keep
  // working.
  if (ch < 32) return true;
  switch (static_cast<InputMode>(mode)) {
    case InputMode::kByte:
      return IsDigit(ch);
    case InputMode::kIntegerText:
    case InputMode::kShort:
    case InputMode::kInteger:
    case InputMode::kLong:
      // The position of '-' is not checked, so "1-2" can be typed; on focus loss only the numeric
      // prefix is read, giving "1".
      return IsDigit(ch) || ch == '-';
    case InputMode::kDecimalText:
    case InputMode::kSingle:
    case InputMode::kDouble:
      return IsDigit(ch) || ch == '-' || ch == '.';
    default:
      // Modes not listed, date-time among them, accept every character; a date text is checked
      // only when focus is lost.
      return true;
  }
}

std::string NormaliseForInputMode(std::int32_t mode, const std::string& text) {
  std::string out;
  switch (static_cast<InputMode>(mode)) {
    case InputMode::kByte: out = Clamped(text, 0, 255); break;
    case InputMode::kShort: out = Clamped(text, -32768, 32767); break;
    case InputMode::kInteger: out = Clamped(text, INT32_MIN, INT32_MAX); break;
    // Long mode has no clamp beyond strtoll's saturation at the 64-bit limits.
    case InputMode::kLong: out = Decimal(ReadInt64(text)); break;
    case InputMode::kSingle: out = Real(text, "%.6g", true); break;
    case InputMode::kDouble: out = Real(text, "%.13g", false); break;
    // A text that does not parse, or that gives exactly 0.0 (midnight on 1899-12-30), becomes
    // empty; any other is rewritten in the unit-character form that FormatDateTimeText writes.
    case InputMode::kDateTime: {
      std::optional<double> v = ParseDateTimeText(text);
      return v && *v != 0.0 ? FormatDateTimeText(*v) : std::string();
    }
    // Integer-text, decimal-text and the remaining modes keep the typed text as it is.
    default: return text;
  }
  // A result of exactly "0" leaves the box empty, so typing "0", "-0" or "abc" in a numeric mode
  // clears it.
  return out == "0" ? std::string() : out;
}

std::optional<double> ParseDateTimeText(const std::string& text) {
  Cursor c{text};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  // Two forms may follow the year: the unit-character form, or "y-m-d" and "y/m/d", whose second
  // separator must match the first, so "2001-2-3 4:05" parses and "2001-2/3" does not.
  if (!c.Number(&y)) return std::nullopt;
  if (c.Literal(kYear)) {
    if (!c.Number(&mo) || !c.Literal(kMonth) || !c.Number(&d) || !c.Literal(kDay)) return std::nullopt;
    // The time parts follow in order; each may end the text.
    int* parts[] = {&h, &mi, &sec};
    const char* units[] = {kHour, kMinute, kSecond};
    // Time parts may stop early but cannot be skipped: hour alone, or hour and minute, may end the
    // text, each number followed by its unit.
    for (int i = 0; i < 3 && !c.AtEnd(); ++i)
      if (!c.Number(parts[i]) || !c.Literal(units[i])) return std::nullopt;
  } else {
    const char* sep = c.Literal("-") ? "-" : (c.Literal("/") ? "/" : nullptr);
    if (!sep || !c.Number(&mo) || !c.Literal(sep) || !c.Number(&d)) return std::nullopt;
    if (!c.AtEnd()) {
      if (!c.Number(&h) || !c.Literal(":") || !c.Number(&mi)) return std::nullopt;
      // Seconds are optional after "h:m", but a second colon must be followed by a number.
      if (c.Literal(":") && !c.Number(&sec)) return std::nullopt;
    }
  }
  // Anything left over, such as a trailing word, rejects the whole text.
  if (!c.AtEnd()) return std::nullopt;
  return Compose(y, mo, d, h, mi, sec);
}

std::string FormatDateTimeText(double value) {
  if (!(value >= kOleMin)) value = kOleMin;  // NaN too
  if (value > kOleMax) value = kOleMax;
  double whole = std::trunc(value);
  // Seconds come from the size of the fraction, matching Compose's sign rule: -1.25 gives whole -1
  // and 21600 seconds, i.e. 06:00 on day -1.
  std::int64_t secs = std::llround(std::fabs(value - whole) * 86400.0);
  std::int64_t day = static_cast<std::int64_t>(whole);
  // 36526.999999 rounds to 86400 seconds and becomes midnight of day 36527; for a negative value
  // the day steps down instead, so -1.999999 becomes day -2.
  if (secs >= 86400) {  // rounding reached the next day
    secs -= 86400;
    day += value < 0 ? -1 : 1;
  }
  int y;
  unsigned m, d;
  CivilFromDays(day - kOleEpochFromUnix, &y, &m, &d);
  int h = static_cast<int>(secs / 3600), mi = static_cast<int>(secs / 60 % 60), s = static_cast<int>(secs % 60);
  char buf[96];
  int n = std::snprintf(buf, sizeof buf, "%d%s%u%s%u%s", y, kYear, m, kMonth, d, kDay);
  // Trailing zero time parts are dropped: 6:00:00 prints only the hour and midnight prints no time
  // at all, and ParseDateTimeText accepts each of these shapes back.
  if (s != 0)
    std::snprintf(buf + n, sizeof buf - n, "%d%s%d%s%d%s", h, kHour, mi, kMinute, s, kSecond);
  else if (mi != 0)
    std::snprintf(buf + n, sizeof buf - n, "%d%s%d%s", h, kHour, mi, kMinute);
  else if (h != 0)
    std::snprintf(buf + n, sizeof buf - n, "%d%s", h, kHour);
  return buf;
}

}  // namespace ondra::units
