// Value conversions used by the commands: numbers, logicals and date-times to
// text, text to number, and trimming of spaces.
#pragma once

#include <cstdint>
#include <string>

#include "ondra/contract/arg_record.h"

namespace ondra {

// The formatted texts, as std::string (GBK bytes).
std::string FormatByte(std::uint8_t v);
std::string FormatInteger(std::int32_t v);
std::string FormatLong(std::int64_t v);
std::string FormatSingle(float v);   // rounded to 6 significant digits, then "%.6g"
std::string FormatDouble(double v);  // "%.13g"
std::string FormatLogical(bool v);   // 真 / 假
// An OLE Automation date, clamped to the years 100..9999: "Y年M月D日", then
// "h时m分s秒", "h时m分" or "h时" as far as the time is non-zero.
std::string FormatDateTime(double v);

// The text of a value cell, as a new runtime text (null for the empty text):
// numbers, logicals, date-times and texts; any other type gives the empty text.
char* ValueToText(const ArgRecord& value);

// Full-width characters with a half-width twin folded to it, a lead byte at
// the very end dropped.
std::string FoldFullWidth(const char* text);
// Folds, then reads a C-locale decimal number after leading white space,
// ignoring what follows; 0 when the text does not start with a number.
double TextToNumber(const char* text);

enum class TrimMode : std::int32_t { kStart = 0, kEnd = 1, kBoth = 2, kAll = 3 };
// Spaces are ASCII 0x20 and the full-width space A1A1; double-byte characters
// are stepped over whole. Returns a new runtime text (null when empty).
char* TrimSpaces(const char* text, TrimMode mode);

}  // namespace ondra
