#include "units/core/kind_data.h"

#include "units/core/unit_base.h"

namespace ondra::units {
namespace {

// Reads the version word; false for a missing word or a future version.
bool ReadVersion(KindReader& r, std::uint32_t current, std::uint32_t& version) {
  return r.U32(version) && version <= current;
}

std::int32_t Clamped(std::int32_t v, std::int32_t largest) { return ClampChoice(v, largest); }

}  // namespace

// ---------------------------------------------------------------- Label

bool ReadLabelKindData(const void* data, std::size_t length, LabelProperties& out) {
  out = LabelProperties{};
  if (!data || length == 0) return true;
  KindReader r(data, length);
  std::uint32_t version = 0;
  if (!ReadVersion(r, LabelProperties::kVersion, version)) return false;
  LabelProperties p;
  r.I32(p.effect);
  r.I32(p.borderWidth);
  r.I32(p.border);
  r.U32(p.borderColour1);
  r.U32(p.borderColour2);
  r.U32(p.borderColour3);
  r.U32(p.textColour);
  r.U32(p.backColour);
  r.I32(p.pictureMode);
  r.I32(p.gradientMode);
  r.U32(p.gradientColour1);
  r.U32(p.gradientColour2);
  r.U32(p.gradientColour3);
  r.I32(p.hAlign);
  r.I32(p.vAlign);
  r.I32(p.wordWrap);
  r.Bytes(p.font);
  r.Bytes(p.backPicture);
  r.Text(p.caption);
  if (version >= 2) {
    r.Text(p.dataSource);
    r.Text(p.dataColumn);
  }
  if (!r.Ok()) return false;
  p.effect = Clamped(p.effect, 3);
  p.border = Clamped(p.border, 6);
  if (p.borderWidth < LabelProperties::kMinBorderWidth) p.borderWidth = LabelProperties::kMinBorderWidth;
  p.pictureMode = Clamped(p.pictureMode, 2);
  p.gradientMode = Clamped(p.gradientMode, 8);
  p.hAlign = Clamped(p.hAlign, 2);
  p.vAlign = Clamped(p.vAlign, 2);
  out = std::move(p);
  return true;
}

std::vector<std::uint8_t> WriteLabelKindData(const LabelProperties& p) {
  KindWriter w;
  w.U32(LabelProperties::kVersion)
      .I32(p.effect)
      .I32(p.borderWidth)
      .I32(p.border)
      .U32(p.borderColour1)
      .U32(p.borderColour2)
      .U32(p.borderColour3)
      .U32(p.textColour)
      .U32(p.backColour)
      .I32(p.pictureMode)
      .I32(p.gradientMode)
      .U32(p.gradientColour1)
      .U32(p.gradientColour2)
      .U32(p.gradientColour3)
      .I32(p.hAlign)
      .I32(p.vAlign)
      .I32(p.wordWrap)
      .Bytes(p.font)
      .Bytes(p.backPicture)
      .Text(p.caption)
      .Text(p.dataSource)
      .Text(p.dataColumn);
  return std::move(w.Data());
}

// ---------------------------------------------------------------- Button

bool ReadButtonKindData(const void* data, std::size_t length, ButtonProperties& out) {
  out = ButtonProperties{};
  if (!data || length == 0) return true;
  KindReader r(data, length);
  std::uint32_t version = 0;
  if (!ReadVersion(r, ButtonProperties::kVersion, version)) return false;
  ButtonProperties p;
  r.I32(p.buttonType);
  r.I32(p.hAlign);
  r.I32(p.vAlign);
  r.Bytes(p.picture);
  r.Bytes(p.font);
  r.Text(p.caption);
  if (!r.Ok()) return false;
  p.buttonType = Clamped(p.buttonType, 1);
  p.hAlign = Clamped(p.hAlign, 2);
  p.vAlign = Clamped(p.vAlign, 2);
  out = std::move(p);
  return true;
}

std::vector<std::uint8_t> WriteButtonKindData(const ButtonProperties& p) {
  KindWriter w;
  w.U32(ButtonProperties::kVersion).I32(p.buttonType).I32(p.hAlign).I32(p.vAlign).Bytes(p.picture).Bytes(p.font).Text(
      p.caption);
  return std::move(w.Data());
}

// ---------------------------------------------------------------- CheckBox and RadioBox

bool ReadCheckKindData(const void* data, std::size_t length, CheckProperties& out) {
  const CheckKind kind = out.kind;
  out = CheckProperties(kind);
  if (!data || length == 0) return true;
  KindReader r(data, length);
  std::uint32_t version = 0;
  if (!ReadVersion(r, out.Version(), version)) return false;
  CheckProperties p(kind);
  r.I32(p.pushLike);
  r.I32(p.flat);
  r.I32(p.leftText);
  r.I32(p.hAlign);
  r.I32(p.vAlign);
  r.U32(p.textColour);
  r.U32(p.backColour);
  r.I32(p.checked);
  r.Bytes(p.picture);
  r.Bytes(p.font);
  r.Text(p.caption);
  if (kind == CheckKind::kCheckBox && version >= 2) {
    r.Text(p.dataSource);
    r.Text(p.dataColumn);
  }
  if (!r.Ok()) return false;
  p.hAlign = Clamped(p.hAlign, 2);
  p.vAlign = Clamped(p.vAlign, 2);
  out = std::move(p);
  return true;
}

std::vector<std::uint8_t> WriteCheckKindData(const CheckProperties& p) {
  KindWriter w;
  w.U32(p.Version())
      .I32(p.pushLike)
      .I32(p.flat)
      .I32(p.leftText)
      .I32(p.hAlign)
      .I32(p.vAlign)
      .U32(p.textColour)
      .U32(p.backColour)
      .I32(p.checked)
      .Bytes(p.picture)
      .Bytes(p.font)
      .Text(p.caption);
  if (p.kind == CheckKind::kCheckBox) w.Text(p.dataSource).Text(p.dataColumn);
  return std::move(w.Data());
}

// ---------------------------------------------------------------- Timer

bool ReadTimerKindData(const void* data, std::size_t length, TimerProperties& out) {
  out = TimerProperties{};
  if (!data || length == 0) return true;
  KindReader r(data, length);
  std::uint32_t version = 0;
  if (!ReadVersion(r, TimerProperties::kVersion, version)) return false;
  TimerProperties p;
  r.I32(p.period);
  if (!r.Ok()) return false;
  if (p.period < 0) p.period = 0;
  out = p;
  return true;
}

std::vector<std::uint8_t> WriteTimerKindData(const TimerProperties& p) {
  KindWriter w;
  w.U32(TimerProperties::kVersion).I32(p.period);
  return std::move(w.Data());
}

}  // namespace ondra::units
