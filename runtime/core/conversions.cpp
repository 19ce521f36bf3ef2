/*
 * Converts value cells to runtime texts and texts to numbers, working on double-byte text in which
 * a byte from 0x81 to 0xFE starts a two-byte character. ValueToText picks a Format function by the
 * cell's type and hands the string to MakeText. TextToNumber first folds full-width characters to
 * ASCII, then parses with a fixed C locale so the decimal point does not depend on the process
 * setting. TrimSpaces walks the same character boundaries to drop ASCII and full-width spaces.
 */
#include "runtime/core/conversions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <vector>

#include "runtime/core/runtime_texts.h"
#include "runtime/core/values.h"

namespace ondra {
namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

std::string Printf(const char* format, double v) {
  // Numbers are formatted into a 100-byte buffer, as the commands always have.
  char buf[100];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// The C locale, so that the decimal point is '.' whatever the process chose.
locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Days since 1899-12-30 to a civil date (proleptic Gregorian).
void CivilFromOleDay(std::int64_t oleDay, int& year, int& month, int& day) {
  // 1899-12-30 is day -25569 from 1970-01-01.
  std::int64_t z = oleDay - 25569 + 719468;
  // Counting from a March 1 origin in 400-year eras of 146097 days puts each leap day at the end
  // of its year, and the adjusted division keeps negative days correct. Day 0 traces to z =
  // 693899, era 4, day of era 109511, year of era 299, day of year 304 and mp 9, giving 30
  // December 1899.
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Months are counted from March, so mp 10 and 11 are January and February, which belong to the
  // next calendar year.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

}  // namespace

std::string FormatByte(std::uint8_t v) { return std::to_string(static_cast<unsigned>(v)); }
std::string FormatInteger(std::int32_t v) { return std::to_string(v); }
std::string FormatLong(std::int64_t v) { return std::to_string(v); }

std::string FormatSingle(float v) {
  // Round the binary value to 6 significant decimal digits first, so that 0.1f
  // shows as 0.1 rather than as its float expansion.
  double d = v;
  if (std::isfinite(d)) {
    char buf[100];
    std::snprintf(buf, sizeof buf, "%.5e", d);
    d = strtod_l(buf, nullptr, CLocale());
  }
  return Printf("%.6g", d);
}

std::string FormatDouble(double v) { return Printf("%.13g", v); }

std::string FormatLogical(bool v) { return v ? texts::kTrue : texts::kFalse; }

std::string FormatDateTime(double v) {
  // NaN is treated as day 0, and the clamp keeps out-of-range values away from the date
  // arithmetic.
  if (std::isnan(v)) v = 0;
  v = std::clamp(v, -657434.0, 2958465.0);
  // The day is the integer part; the time of day is the fraction's magnitude,
  // also for dates before 1899-12-30.
  double whole = std::trunc(v);
  auto day = static_cast<std::int64_t>(whole);
  // For -1.25 the day is -1, 29 December 1899, and the fraction 0.25 gives 21600 seconds, that is
  // 6 hours.
  auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(v - whole) * 86400.0));
  // A fraction that rounds to a full day, such as 0.9999999, moves on to the next day at 0
  // seconds.
  if (seconds >= 86400) {
    seconds -= 86400;
    day += 1;
  }
  int year = 0, month = 0, dayOfMonth = 0;
  CivilFromOleDay(day, year, month, dayOfMonth);
  int hour = static_cast<int>(seconds / 3600);
  int minute = static_cast<int>(seconds / 60 % 60);
  int second = static_cast<int>(seconds % 60);

  std::string out = std::to_string(year) + texts::kYear + std::to_string(month) + texts::kMonth +
                    std::to_string(dayOfMonth) + texts::kDay;
  // The time is shown only down to its last non-zero unit, and not at all at midnight.
  if (second != 0) {
    out += std::to_string(hour) + texts::kHour + std::to_string(minute) + texts::kMinute + std::to_string(second) +
           texts::kSecond;
  } else if (minute != 0) {
    out += std::to_string(hour) + texts::kHour + std::to_string(minute) + texts::kMinute;
  } else if (hour != 0) {
    out += std::to_string(hour) + texts::kHour;
  }
  return out;
}

char* ValueToText(const ArgRecord& value) {
  std::string s;
  switch (value.type) {
    case type_code::kByte:
      s = FormatByte(value.As<std::uint8_t>());
      break;
    case type_code::kShort:
      s = FormatInteger(value.As<std::int16_t>());
      break;
    case type_code::kInteger:
      s = FormatInteger(value.As<std::int32_t>());
      break;
    case type_code::kLong:
      s = FormatLong(value.As<std::int64_t>());
      break;
    case type_code::kSingle:
      s = FormatSingle(value.As<float>());
      break;
    case type_code::kDouble:
      s = FormatDouble(value.As<double>());
      break;
    case type_code::kLogical:
      s = FormatLogical(value.As<std::int32_t>() != 0);
      break;
    case type_code::kDateTime:
      s = FormatDateTime(value.As<double>());
      break;
    case type_code::kText:
      if (const char* t = value.Text()) s = t;
      break;
    default:
      break;
  }
  // Unhandled types and a null text leave the string empty, which MakeText turns into the null
  // text.
  return MakeText(s);
}

std::string FoldFullWidth(const char* text) {
  std::string out;
  if (!text) return out;
  auto p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    if (!IsLeadByte(p[0])) {
      out += static_cast<char>(*p++);
      continue;
    }
    if (p[1] == 0) break;  // a lead byte at the very end
    unsigned code = (p[0] << 8) | p[1];
    // The A3 row maps back to ASCII by dropping the high bit of the trail byte: A3 B1 becomes
    // 0x31, the digit 1.
    if (code >= 0xA3A1 && code <= 0xA3FE) {
      out += static_cast<char>(p[1] - 0x80);
    } else if (code == 0xA1A1) {
      out += ' ';
    } else if (code == 0xA1AB) {
      out += '~';
    } else if (code == 0xA1EE || code == 0xA1EF) {
      out += '*';
    } else {
      out += static_cast<char>(p[0]);
      out += static_cast<char>(p[1]);
    }
    p += 2;
  }
  return out;
}

double TextToNumber(const char* text) {
  std::string s = FoldFullWidth(text);
  const char* p = s.c_str();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  // Decimal only: no "inf", "nan" or hexadecimal forms.
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  // A number must start with a digit, or a point followed by a digit, after an optional sign, so
  // "-.5abc" gives -0.5 while "e5" or "." give 0.
  bool digits = std::isdigit(static_cast<unsigned char>(q[0])) ||
                (q[0] == '.' && std::isdigit(static_cast<unsigned char>(q[1])));
  if (!digits) return 0;
  if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) return 0;  // "0x.." reads as 0
  // Parsing restarts at p so the sign is kept, and strtod_l stops at the first character that
  // cannot belong to the number.
  return strtod_l(p, nullptr, CLocale());
}

char* TrimSpaces(const char* text, TrimMode mode) {
  if (!text) return nullptr;
  // Split into characters, marking which are spaces.
  struct Char {
    std::size_t at;
    std::size_t len;
    bool space;
  };
  std::vector<Char> chars;
  std::size_t n = std::strlen(text);
  auto u = reinterpret_cast<const unsigned char*>(text);
  for (std::size_t i = 0; i < n;) {
    // A lead byte with nothing after it counts as a single-byte character.
    std::size_t len = (IsLeadByte(u[i]) && i + 1 < n) ? 2 : 1;
    bool space = (len == 1 && u[i] == 0x20) || (len == 2 && u[i] == 0xA1 && u[i + 1] == 0xA1);
    chars.push_back({i, len, space});
    i += len;
  }
  std::size_t begin = 0, end = chars.size();
  // kAll sets neither bound, so the whole text stays in range and the loop below drops every
  // space: "  a b " gives "ab", while kBoth gives "a b".
  if (mode == TrimMode::kStart || mode == TrimMode::kBoth) {
    while (begin < end && chars[begin].space) ++begin;
  }
  if (mode == TrimMode::kEnd || mode == TrimMode::kBoth) {
    while (end > begin && chars[end - 1].space) --end;
  }
  std::string out;
  for (std::size_t i = begin; i < end; ++i) {
    if (mode == TrimMode::kAll && chars[i].space) continue;
    out.append(text + chars[i].at, chars[i].len);
  }
  return MakeText(out);
}

}  // namespace ondra
