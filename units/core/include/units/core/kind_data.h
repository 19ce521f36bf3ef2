// The property records (KindData) of the core library's Label, Button,
// CheckBox, RadioBox and Timer, each with its property table
// (property_schema.h). The table holds the own numbers, types, defaults,
// clamp rules, change effects and the block layout; Read, Write, the kinds'
// Put and Get, the descriptor table and the template writer all follow it.
//
// Read resets the record to the kind's defaults, reads every version up to
// the current one (fields a later version appended keep their defaults in
// older blocks) and fails on a version above the current one or on a block
// shorter than its fields; an empty block gives the defaults. Choices are
// clamped into their range as they are read. Write writes the current version
// with all fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "units/core/property_schema.h"

namespace ondra::units {

using ByteSet = std::vector<std::uint8_t>;

// Texts are GBK bytes.
namespace default_caption {
inline constexpr char kLabel[] = "\xB1\xEA\xC7\xA9";           // 标签
inline constexpr char kButton[] = "\xB0\xB4\xC5\xA5";          // 按钮
inline constexpr char kCheckBox[] = "\xD1\xA1\xD4\xF1\xBF\xF2";  // 选择框
inline constexpr char kRadioBox[] = "\xB5\xA5\xD1\xA1\xBF\xF2";  // 单选框
}  // namespace default_caption

// ---------------------------------------------------------------- Label

// The label's own property numbers (property number - 8).
namespace label_property {
enum : std::int32_t {
  kCaption, kEffect, kBorder, kBorderWidth, kBorderColour1, kBorderColour2, kBorderColour3, kFont, kTextColour,
  kBackColour, kBackPicture, kPictureMode, kGradientMode, kGradientColour1, kGradientColour2, kGradientColour3,
  kHAlign, kWordWrap, kVAlign, kDataSource, kDataColumn, kCount
};
}  // namespace label_property

struct LabelProperties {
  static constexpr std::uint32_t kVersion = 2;
  static constexpr std::int32_t kMinBorderWidth = 5;

  LabelProperties();  // the table's defaults

  std::string caption;
  std::int32_t effect = 0;        // 0..3
  std::int32_t border = 0;        // 0..6
  std::int32_t borderWidth = 0;   // at least 5
  std::uint32_t borderColour1 = 0;
  std::uint32_t borderColour2 = 0;
  std::uint32_t borderColour3 = 0;
  ByteSet font;
  std::uint32_t textColour = 0;
  std::uint32_t backColour = 0;
  ByteSet backPicture;
  std::int32_t pictureMode = 0;   // 0..2
  std::int32_t gradientMode = 0;  // 0..8
  std::uint32_t gradientColour1 = 0;
  std::uint32_t gradientColour2 = 0;
  std::uint32_t gradientColour3 = 0;
  std::int32_t hAlign = 0;        // 0..2
  std::int32_t wordWrap = 0;
  std::int32_t vAlign = 0;        // 0..2
  std::string dataSource;
  std::string dataColumn;

  bool Read(const void* data, std::size_t length);
  std::vector<std::uint8_t> Write() const;
};

const KindSchema<LabelProperties>& LabelSchema();

// ---------------------------------------------------------------- Button

namespace button_property {
enum : std::int32_t { kPicture, kButtonType, kCaption, kHAlign, kVAlign, kFont, kCount };
}  // namespace button_property

struct ButtonProperties {
  static constexpr std::uint32_t kVersion = 1;

  ButtonProperties();

  ByteSet picture;
  std::int32_t buttonType = 0;  // 0 normal, 1 default push button
  std::string caption;
  std::int32_t hAlign = 0;      // 0..2
  std::int32_t vAlign = 0;      // 0..2
  ByteSet font;

  bool Read(const void* data, std::size_t length);
  std::vector<std::uint8_t> Write() const;
};

const KindSchema<ButtonProperties>& ButtonSchema();

// ---------------------------------------------------------------- CheckBox and RadioBox

enum class CheckKind { kCheckBox, kRadioBox };

namespace check_property {
enum : std::int32_t {
  kPicture, kPushLike, kFlat, kCaption, kLeftText, kHAlign, kVAlign, kTextColour, kBackColour, kFont, kChecked,
  kDataSource, kDataColumn,  // CheckBox only
  kCheckBoxCount, kRadioBoxCount = kDataSource
};
}  // namespace check_property

struct CheckProperties {
  static constexpr std::uint32_t kCheckBoxVersion = 2;
  static constexpr std::uint32_t kRadioBoxVersion = 1;

  explicit CheckProperties(CheckKind k = CheckKind::kCheckBox);  // the kind's defaults

  CheckKind kind;
  ByteSet picture;
  std::int32_t pushLike = 0;  // logicals are kept as written; only 1 is true
  std::int32_t flat = 0;
  std::string caption;
  std::int32_t leftText = 0;
  std::int32_t hAlign = 0;    // 0..2
  std::int32_t vAlign = 0;    // 0..2
  std::uint32_t textColour = 0;
  std::uint32_t backColour = 0;
  ByteSet font;
  std::int32_t checked = 0;
  std::string dataSource;     // CheckBox only
  std::string dataColumn;     // CheckBox only

  std::uint32_t Version() const { return kind == CheckKind::kCheckBox ? kCheckBoxVersion : kRadioBoxVersion; }
  // kind decides the layout; the rest is reset to that kind's defaults first.
  bool Read(const void* data, std::size_t length);
  std::vector<std::uint8_t> Write() const;
};

const KindSchema<CheckProperties>& CheckSchema(CheckKind kind);

// ---------------------------------------------------------------- Timer

namespace timer_property {
enum : std::int32_t { kPeriod, kCount };
}  // namespace timer_property

struct TimerProperties {
  static constexpr std::uint32_t kVersion = 1;

  TimerProperties();

  std::int32_t period = 0;  // milliseconds, never negative

  bool Read(const void* data, std::size_t length);
  std::vector<std::uint8_t> Write() const;
};

const KindSchema<TimerProperties>& TimerSchema();

}  // namespace ondra::units
