// The property blocks (KindData) of the core library's Label, Button,
// CheckBox, RadioBox and Timer: each kind's properties as a record, with the
// reader that CreateUnit uses and the writer that SaveKindData, VisitTexts and
// the template writer use, so the two cannot drift apart.
//
// Every reader starts from the kind's defaults, reads every version up to the
// current one (fields a later version appended keep their defaults in older
// blocks) and fails on a version above the current one or on a block shorter
// than its fields. Choices are clamped into their range as they are read.
// Every writer writes the current version with all fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ondra::units {

using ByteSet = std::vector<std::uint8_t>;

// Texts are GBK bytes.
namespace default_caption {
inline const std::string kLabel = "\xB1\xEA\xC7\xA9";           // 标签
inline const std::string kButton = "\xB0\xB4\xC5\xA5";          // 按钮
inline const std::string kCheckBox = "\xD1\xA1\xD4\xF1\xBF\xF2";  // 选择框
inline const std::string kRadioBox = "\xB5\xA5\xD1\xA1\xBF\xF2";  // 单选框
}  // namespace default_caption

// ---------------------------------------------------------------- Label

struct LabelProperties {
  static constexpr std::uint32_t kVersion = 2;
  static constexpr std::int32_t kMinBorderWidth = 5;

  std::string caption = default_caption::kLabel;
  std::int32_t effect = 0;        // 0..3
  std::int32_t border = 0;        // 0..6
  std::int32_t borderWidth = 8;   // at least 5
  std::uint32_t borderColour1 = 0x808080;
  std::uint32_t borderColour2 = 0xFFFFFF;
  std::uint32_t borderColour3 = 0x808080;
  ByteSet font;
  std::uint32_t textColour = 0x000000;
  std::uint32_t backColour = 0xFF000000;
  ByteSet backPicture;
  std::int32_t pictureMode = 1;   // 0..2
  std::int32_t gradientMode = 0;  // 0..8
  std::uint32_t gradientColour1 = 0x808080;
  std::uint32_t gradientColour2 = 0xFFFFFF;
  std::uint32_t gradientColour3 = 0x808080;
  std::int32_t hAlign = 0;        // 0..2
  std::int32_t wordWrap = 0;
  std::int32_t vAlign = 1;        // 0..2
  std::string dataSource;
  std::string dataColumn;
};

bool ReadLabelKindData(const void* data, std::size_t length, LabelProperties& out);
std::vector<std::uint8_t> WriteLabelKindData(const LabelProperties& p);

// ---------------------------------------------------------------- Button

struct ButtonProperties {
  static constexpr std::uint32_t kVersion = 1;

  ByteSet picture;
  std::int32_t buttonType = 0;  // 0 normal, 1 default push button
  std::string caption = default_caption::kButton;
  std::int32_t hAlign = 1;      // 0..2
  std::int32_t vAlign = 1;      // 0..2
  ByteSet font;
};

bool ReadButtonKindData(const void* data, std::size_t length, ButtonProperties& out);
std::vector<std::uint8_t> WriteButtonKindData(const ButtonProperties& p);

// ---------------------------------------------------------------- CheckBox and RadioBox

enum class CheckKind { kCheckBox, kRadioBox };

struct CheckProperties {
  static constexpr std::uint32_t kCheckBoxVersion = 2;
  static constexpr std::uint32_t kRadioBoxVersion = 1;

  explicit CheckProperties(CheckKind k = CheckKind::kCheckBox)
      : kind(k), caption(k == CheckKind::kCheckBox ? default_caption::kCheckBox : default_caption::kRadioBox) {}

  CheckKind kind;
  ByteSet picture;
  std::int32_t pushLike = 0;  // logicals are kept as written; only 1 is true
  std::int32_t flat = 0;
  std::string caption;
  std::int32_t leftText = 0;
  std::int32_t hAlign = 0;    // 0..2
  std::int32_t vAlign = 1;    // 0..2
  std::uint32_t textColour = 0x000000;
  std::uint32_t backColour = 0xFF000000;
  ByteSet font;
  std::int32_t checked = 0;
  std::string dataSource;     // CheckBox only
  std::string dataColumn;     // CheckBox only

  std::uint32_t Version() const { return kind == CheckKind::kCheckBox ? kCheckBoxVersion : kRadioBoxVersion; }
};

// out.kind decides the layout; the rest of out is reset to that kind's defaults.
bool ReadCheckKindData(const void* data, std::size_t length, CheckProperties& out);
std::vector<std::uint8_t> WriteCheckKindData(const CheckProperties& p);

// ---------------------------------------------------------------- Timer

struct TimerProperties {
  static constexpr std::uint32_t kVersion = 1;
  std::int32_t period = 0;  // milliseconds, never negative
};

bool ReadTimerKindData(const void* data, std::size_t length, TimerProperties& out);
std::vector<std::uint8_t> WriteTimerKindData(const TimerProperties& p);

}  // namespace ondra::units
