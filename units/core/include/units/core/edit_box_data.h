// The edit box's own properties and their KindData form.
//
// Layout (version 2; versions 0 and 1 stop after Content): version;
// Border, TextColor, BackColor, HideSelection, MaxLength, Multiline,
// ScrollBars, HAlign, InputMode (32-bit); PasswordChar (16-bit, the character
// in the low byte); CaseConversion, SpinType, SpinMin, SpinMax, SelStart,
// SelLength (32-bit); Font (byte set); Content, DataSource, DataColumn (texts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ondra::units {

struct EditBoxProps {
  static constexpr std::uint32_t kVersion = 2;

  std::string content;
  std::int32_t border = 1;
  std::uint32_t textColor = 0x000000;
  std::uint32_t backColor = 0xFFFFFF;
  std::vector<std::uint8_t> font;
  std::int32_t hideSelection = 1;
  std::int32_t maxLength = 0;
  std::int32_t multiline = 0;
  std::int32_t scrollBars = 0;
  std::int32_t hAlign = 0;
  std::int32_t inputMode = 0;
  char passwordChar = '*';
  std::int32_t caseConversion = 0;
  std::int32_t spinType = 0;
  std::int32_t spinMin = 0;
  std::int32_t spinMax = 100;
  std::int32_t selStart = 0;
  std::int32_t selLength = 0;
  std::string dataSource;
  std::string dataColumn;

  // Resets every field to its default, then reads the block. False for a
  // block that is short or of a later version; the fields are then
  // unspecified. Out-of-range choices are clamped as a write would clamp
  // them, and negative lengths and selections become 0.
  bool Read(const void* data, std::size_t length);
  std::vector<std::uint8_t> Write() const;
};

}  // namespace ondra::units
