// The template writer's view of the kinds built here: a property map (own
// number to value) becomes the kind's KindData through the same writer that
// SaveKindData uses.
#include <stdexcept>
#include <string>

#include "runtime/windows/template_writer.h"
#include "units/core/kind_data.h"
#include "units/core/korvel.h"

namespace ondra::units {
namespace {

// Reads one value of the map into a field of the right sort.
struct Fields {
  const KindProperties& props;
  const char* kind;

  [[noreturn]] void Fail(std::int32_t own, const char* why) const {
    throw std::invalid_argument(std::string(kind) + " property " + std::to_string(own) + ": " + why);
  }
  template <class T>
  void Number(std::int32_t own, T& field) const {
    if (auto it = props.find(own); it != props.end()) {
      const auto* v = std::get_if<std::int64_t>(&it->second);
      if (!v) Fail(own, "needs a number");
      field = static_cast<T>(*v);
    }
  }
  void Text(std::int32_t own, std::string& field) const {
    if (auto it = props.find(own); it != props.end()) {
      const auto* v = std::get_if<std::string>(&it->second);
      if (!v) Fail(own, "needs a text");
      field = *v;
    }
  }
  void Bytes(std::int32_t own, ByteSet& field) const {
    if (auto it = props.find(own); it != props.end()) {
      const auto* v = std::get_if<ByteSet>(&it->second);
      if (!v) Fail(own, "needs bytes");
      field = *v;
    }
  }
  void Known(std::int32_t count) const {
    for (const auto& [own, value] : props)
      if (own < 0 || own >= count) Fail(own, "does not exist");
  }
};

std::vector<std::uint8_t> LabelWriter(const KindProperties& props) {
  Fields f{props, "Label"};
  f.Known(21);
  LabelProperties p;
  f.Text(0, p.caption);
  f.Number(1, p.effect);
  f.Number(2, p.border);
  f.Number(3, p.borderWidth);
  f.Number(4, p.borderColour1);
  f.Number(5, p.borderColour2);
  f.Number(6, p.borderColour3);
  f.Bytes(7, p.font);
  f.Number(8, p.textColour);
  f.Number(9, p.backColour);
  f.Bytes(10, p.backPicture);
  f.Number(11, p.pictureMode);
  f.Number(12, p.gradientMode);
  f.Number(13, p.gradientColour1);
  f.Number(14, p.gradientColour2);
  f.Number(15, p.gradientColour3);
  f.Number(16, p.hAlign);
  f.Number(17, p.wordWrap);
  f.Number(18, p.vAlign);
  f.Text(19, p.dataSource);
  f.Text(20, p.dataColumn);
  return WriteLabelKindData(p);
}

std::vector<std::uint8_t> ButtonWriter(const KindProperties& props) {
  Fields f{props, "Button"};
  f.Known(6);
  ButtonProperties p;
  f.Bytes(0, p.picture);
  f.Number(1, p.buttonType);
  f.Text(2, p.caption);
  f.Number(3, p.hAlign);
  f.Number(4, p.vAlign);
  f.Bytes(5, p.font);
  return WriteButtonKindData(p);
}

std::vector<std::uint8_t> CheckWriter(CheckKind kind, const KindProperties& props) {
  Fields f{props, kind == CheckKind::kCheckBox ? "CheckBox" : "RadioBox"};
  f.Known(kind == CheckKind::kCheckBox ? 13 : 11);
  CheckProperties p(kind);
  f.Bytes(0, p.picture);
  f.Number(1, p.pushLike);
  f.Number(2, p.flat);
  f.Text(3, p.caption);
  f.Number(4, p.leftText);
  f.Number(5, p.hAlign);
  f.Number(6, p.vAlign);
  f.Number(7, p.textColour);
  f.Number(8, p.backColour);
  f.Bytes(9, p.font);
  f.Number(10, p.checked);
  f.Text(11, p.dataSource);
  f.Text(12, p.dataColumn);
  return WriteCheckKindData(p);
}

std::vector<std::uint8_t> CheckBoxWriter(const KindProperties& props) { return CheckWriter(CheckKind::kCheckBox, props); }
std::vector<std::uint8_t> RadioBoxWriter(const KindProperties& props) { return CheckWriter(CheckKind::kRadioBox, props); }

std::vector<std::uint8_t> TimerWriter(const KindProperties& props) {
  Fields f{props, "Timer"};
  f.Known(1);
  TimerProperties p;
  f.Number(0, p.period);
  return WriteTimerKindData(p);
}

}  // namespace

void RegisterKorvelKindWriters() {
  constexpr std::uint32_t kLibrary = 1u << 16;
  RegisterKindDataWriter(kLibrary | korvel_kind::kLabel, &LabelWriter);
  RegisterKindDataWriter(kLibrary | korvel_kind::kButton, &ButtonWriter);
  RegisterKindDataWriter(kLibrary | korvel_kind::kCheckBox, &CheckBoxWriter);
  RegisterKindDataWriter(kLibrary | korvel_kind::kRadioBox, &RadioBoxWriter);
  RegisterKindDataWriter(kLibrary | korvel_kind::kTimer, &TimerWriter);
}

}  // namespace ondra::units
