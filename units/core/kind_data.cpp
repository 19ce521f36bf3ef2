// The property tables of the Label, Button, CheckBox, RadioBox and Timer.
// Rows stand in KindData stream order (see property_schema.h).
#include "units/core/kind_data.h"

namespace ondra::units {
namespace {

namespace pt = property_type;
using pt::kDataColumnName;
using pt::kDataSourceName;
// Short names for the OnChange levels that end each row. kNone is used by the data-binding rows
// and the Timer's Interval, whose changes ask for no visible update.
constexpr OnChange kNone = OnChange::kNone;
constexpr OnChange kRepaint = OnChange::kRepaint;
constexpr OnChange kRelayout = OnChange::kRelayout;
constexpr OnChange kRecreate = OnChange::kRecreate;

}  // namespace

// ---------------------------------------------------------------- Label

const KindSchema<LabelProperties>& LabelSchema() {
  using L = LabelProperties;
  using namespace label_property;
  // Function-local static: the table is built once, on the first call. Every LabelProperties
  // constructor, Read and Write goes through it. Each row binds an own number and a stored name to
  // a member pointer, a value type, a default and the update a change asks for.
  static const PropertyRow<L> rows[] = {
      {kEffect, "Effect", pt::kChoice, &L::effect, DefaultNumber(0), Choice(3), kRepaint},
      // BorderWidth precedes Border in the block.
      {kBorderWidth, "BorderWidth", pt::kInteger, &L::borderWidth, DefaultNumber(8), AtLeast(L::kMinBorderWidth),
       kRepaint},
      {kBorder, "Border", pt::kChoice, &L::border, DefaultNumber(0), Choice(6), kRelayout},
      {kBorderColour1, "BorderColor1", pt::kOptionalColour, &L::borderColour1, DefaultNumber(0x808080), kKept,
       kRepaint},
      {kBorderColour2, "BorderColor2", pt::kOptionalColour, &L::borderColour2, DefaultNumber(0xFFFFFF), kKept,
       kRepaint},
      {kBorderColour3, "BorderColor3", pt::kOptionalColour, &L::borderColour3, DefaultNumber(0x808080), kKept,
       kRepaint},
      {kTextColour, "TextColor", pt::kColour, &L::textColour, DefaultNumber(0x000000), kKept, kRepaint},
      {kBackColour, "BackColor", pt::kBackgroundColour, &L::backColour, DefaultNumber(kDefaultColour), kKept, kRepaint},
      {kPictureMode, "PictureMode", pt::kChoice, &L::pictureMode, DefaultNumber(1), Choice(2), kRepaint},
      {kGradientMode, "GradientMode", pt::kChoice, &L::gradientMode, DefaultNumber(0), Choice(8), kRepaint},
      {kGradientColour1, "GradientColor1", pt::kOptionalColour, &L::gradientColour1, DefaultNumber(0x808080), kKept,
       kRepaint},
      {kGradientColour2, "GradientColor2", pt::kOptionalColour, &L::gradientColour2, DefaultNumber(0xFFFFFF), kKept,
       kRepaint},
      {kGradientColour3, "GradientColor3", pt::kOptionalColour, &L::gradientColour3, DefaultNumber(0x808080), kKept,
       kRepaint},
      // VAlign precedes WordWrap in the block.
      {kHAlign, "HAlign", pt::kChoice, &L::hAlign, DefaultNumber(0), Choice(2), kRepaint},
      {kVAlign, "VAlign", pt::kChoice, &L::vAlign, DefaultNumber(1), Choice(2), kRepaint},
      {kWordWrap, "WordWrap", pt::kLogical, &L::wordWrap, DefaultNumber(0), kKept, kRepaint},
      {kFont, "Font", pt::kFont, &L::font, {}, kKept, kRelayout},
      {kBackPicture, "BackPicture", pt::kPicture, &L::backPicture, {}, kKept, kRepaint},
      {kCaption, "Caption", pt::kText, &L::caption, DefaultText(default_caption::kLabel), kKept, kRepaint},
      {kDataSource, "DataSource", kDataSourceName, &L::dataSource, {}, kKept, kNone, 2},
      {kDataColumn, "DataColumn", kDataColumnName, &L::dataColumn, {}, kKept, kNone, 2},
  };
  // Built after rows and only once. The same object, tying the rows to the name, L::kVersion and
  // kCount, is returned on every call.
  static const KindSchema<L> schema{"Label", L::kVersion, kCount, rows};
  return schema;
}

// Every field starts from its row's default. A label made without KindData therefore has the Label
// default caption, a 0 border and a 0x000000 text colour.
LabelProperties::LabelProperties() { ApplyDefaults(LabelSchema(), *this); }

bool LabelProperties::Read(const void* data, std::size_t length) {
  *this = LabelProperties{};
  return ReadKindData(LabelSchema(), data, length, *this);
}

// Serialises through the same table that Read uses, so the written field order is the row order
// Read expects.
std::vector<std::uint8_t> LabelProperties::Write() const { return WriteKindData(LabelSchema(), *this); }

// ---------------------------------------------------------------- Button

const KindSchema<ButtonProperties>& ButtonSchema() {
  using B = ButtonProperties;
  using namespace button_property;
  // In the Button's rows all three layout choices ask for a relayout. The Label's HAlign and
  // VAlign only ask for a repaint.
  static const PropertyRow<B> rows[] = {
      {kButtonType, "Type", pt::kChoice, &B::buttonType, DefaultNumber(0), Choice(1), kRelayout},
      {kHAlign, "HAlign", pt::kChoice, &B::hAlign, DefaultNumber(1), Choice(2), kRelayout},
      {kVAlign, "VAlign", pt::kChoice, &B::vAlign, DefaultNumber(1), Choice(2), kRelayout},
      // Only a new control shows or removes a picture.
      {kPicture, "Picture", pt::kPicture, &B::picture, {}, kKept, kRecreate},
      {kFont, "Font", pt::kFont, &B::font, {}, kKept, kRelayout},
      {kCaption, "Caption", pt::kText, &B::caption, DefaultText(default_caption::kButton), kKept, kRepaint},
  };
  static const KindSchema<B> schema{"Button", B::kVersion, kCount, rows};
  return schema;
}

ButtonProperties::ButtonProperties() { ApplyDefaults(ButtonSchema(), *this); }

bool ButtonProperties::Read(const void* data, std::size_t length) {
  *this = ButtonProperties{};
  return ReadKindData(ButtonSchema(), data, length, *this);
}

std::vector<std::uint8_t> ButtonProperties::Write() const { return WriteKindData(ButtonSchema(), *this); }

// ---------------------------------------------------------------- CheckBox and RadioBox

namespace {

// The RadioBox's table is the CheckBox's without the two data-binding rows,
// and with its own caption.
std::vector<PropertyRow<CheckProperties>> CheckRows(CheckKind kind) {
  using C = CheckProperties;
  using namespace check_property;
  // This chooses both the default caption and whether the data-binding rows are added. Any kind
  // other than kCheckBox gets the RadioBox table.
  const bool checkBox = kind == CheckKind::kCheckBox;
  std::vector<PropertyRow<C>> rows = {
      {kPushLike, "PushLike", pt::kLogical, &C::pushLike, DefaultNumber(0), kKept, kRelayout},
      {kFlat, "Flat", pt::kLogical, &C::flat, DefaultNumber(0), kKept, kRelayout},
      {kLeftText, "LeftText", pt::kLogical, &C::leftText, DefaultNumber(0), kKept, kRelayout},
      {kHAlign, "HAlign", pt::kChoice, &C::hAlign, DefaultNumber(0), Choice(2), kRelayout},
      {kVAlign, "VAlign", pt::kChoice, &C::vAlign, DefaultNumber(1), Choice(2), kRelayout},
      {kTextColour, "TextColor", pt::kColour, &C::textColour, DefaultNumber(0x000000), kKept, kRepaint},
      {kBackColour, "BackColor", pt::kBackgroundColour, &C::backColour, DefaultNumber(kDefaultColour), kKept, kRepaint},
      {kChecked, "Checked", pt::kLogical, &C::checked, DefaultNumber(0), kKept, kRepaint},
      {kPicture, "Picture", pt::kPicture, &C::picture, {}, kKept, kRecreate},
      {kFont, "Font", pt::kFont, &C::font, {}, kKept, kRelayout},
      {kCaption, "Caption", pt::kText, &C::caption,
       DefaultText(checkBox ? default_caption::kCheckBox : default_caption::kRadioBox), kKept, kRepaint},
  };
  // Appended after Caption, so in a CheckBox table the data-binding rows come last, as in the
  // Label's table. A RadioBox table ends at Caption.
  if (checkBox) {
    rows.push_back({kDataSource, "DataSource", kDataSourceName, &C::dataSource, {}, kKept, kNone, 2});
    rows.push_back({kDataColumn, "DataColumn", kDataColumnName, &C::dataColumn, {}, kKept, kNone, 2});
  }
  return rows;
}

}  // namespace

const KindSchema<CheckProperties>& CheckSchema(CheckKind kind) {
  using C = CheckProperties;
  // On the first call all four statics are built in order, so both tables and both schemas exist
  // whichever kind was asked for. Each kind has its own version and count constant.
  static const std::vector<PropertyRow<C>> checkRows = CheckRows(CheckKind::kCheckBox);
  static const std::vector<PropertyRow<C>> radioRows = CheckRows(CheckKind::kRadioBox);
  static const KindSchema<C> checkBox{"CheckBox", C::kCheckBoxVersion, check_property::kCheckBoxCount, checkRows};
  static const KindSchema<C> radioBox{"RadioBox", C::kRadioBoxVersion, check_property::kRadioBoxCount, radioRows};
  return kind == CheckKind::kCheckBox ? checkBox : radioBox;
}

// kind is set in the initialiser list, before the defaults are applied. Read and Write look it up
// again later, which is how a CheckBox and a RadioBox share this one type.
CheckProperties::CheckProperties(CheckKind k) : kind(k) { ApplyDefaults(CheckSchema(k), *this); }

bool CheckProperties::Read(const void* data, std::size_t length) {
  *this = CheckProperties(kind);
  return ReadKindData(CheckSchema(kind), data, length, *this);
}

std::vector<std::uint8_t> CheckProperties::Write() const { return WriteKindData(CheckSchema(kind), *this); }

// ---------------------------------------------------------------- Timer

const KindSchema<TimerProperties>& TimerSchema() {
  using T = TimerProperties;
  // A single row. The field is period but the stored name is Interval; its default of 0 also meets
  // the AtLeast(0) bound.
  static const PropertyRow<T> rows[] = {
      {timer_property::kPeriod, "Interval", pt::kInteger, &T::period, DefaultNumber(0), AtLeast(0), kNone},
  };
  static const KindSchema<T> schema{"Timer", T::kVersion, timer_property::kCount, rows};
  return schema;
}

TimerProperties::TimerProperties() { ApplyDefaults(TimerSchema(), *this); }

bool TimerProperties::Read(const void* data, std::size_t length) {
  *this = TimerProperties{};
  return ReadKindData(TimerSchema(), data, length, *this);
}

std::vector<std::uint8_t> TimerProperties::Write() const { return WriteKindData(TimerSchema(), *this); }

}  // namespace ondra::units
