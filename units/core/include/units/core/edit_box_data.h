// The edit box's own properties, their table and their KindData form.
//
// Layout (version 2; versions 0 and 1 stop after Content): version;
// Border, TextColor, BackColor, HideSelection, MaxLength, Multiline,
// ScrollBars, HAlign, InputMode (32-bit); PasswordChar (16-bit, the character
// in the low byte); CaseConversion, SpinType, SpinMin, SpinMax, SelStart,
// SelLength (32-bit); Font (byte set); Content, DataSource, DataColumn (texts).
// SelText is not stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "units/core/property_schema.h"

namespace ondra::units {

// Own property numbers (property number - 8).
namespace edit_box_property {
enum : std::int32_t {
  kContent, kBorder, kTextColor, kBackColor, kFont, kHideSelection, kMaxLength, kMultiline, kScrollBars, kHAlign,
  kInputMode, kPasswordChar, kCaseConversion, kSpinType, kSpinMin, kSpinMax, kSelStart, kSelLength, kSelText,
  kDataSource, kDataColumn, kCount
};
}  // namespace edit_box_property

struct EditBoxProperties {
  static constexpr std::uint32_t kVersion = 2;

  EditBoxProperties();  // the table's defaults

  std::string content;
  std::int32_t border = 0;
  std::uint32_t textColor = 0;
  std::uint32_t backColor = 0;
  std::vector<std::uint8_t> font;
  std::int32_t hideSelection = 0;
  std::int32_t maxLength = 0;
  std::int32_t multiline = 0;
  std::int32_t scrollBars = 0;
  std::int32_t hAlign = 0;
  std::int32_t inputMode = 0;
  char passwordChar = 0;
  std::int32_t caseConversion = 0;
  std::int32_t spinType = 0;
  std::int32_t spinMin = 0;
  std::int32_t spinMax = 0;
  std::int32_t selStart = 0;
  std::int32_t selLength = 0;
  std::string dataSource;
  std::string dataColumn;

  // Resets every field to its default, then reads the block. False for a
  // block that is short or of a later version; the fields then keep the
  // defaults. Out-of-range choices are clamped as a write would clamp them,
  // and negative lengths and selections become 0.
  bool Read(const void* data, std::size_t length);
  std::vector<std::uint8_t> Write() const;
};

const KindSchema<EditBoxProperties>& EditBoxSchema();

}  // namespace ondra::units
