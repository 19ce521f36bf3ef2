// The edit box's property table. Rows stand in KindData stream order.
#include "units/core/edit_box_data.h"

#include "units/core/edit_box_input.h"

namespace ondra::units {

// Builds the table once, on the first call, and hands the same schema to the constructor, Read and
// Write, so all three agree on names, defaults and stream layout.
const KindSchema<EditBoxProperties>& EditBoxSchema() {
  using E = EditBoxProperties;
  using namespace edit_box_property;
  namespace pt = property_type;
  // Properties a live control cannot take: a different value re-creates the box.
  constexpr OnChange kNone = OnChange::kNone, kRepaint = OnChange::kRepaint, kRelayout = OnChange::kRelayout,
                     kRecreate = OnChange::kRecreateIfChanged;
  // Each row pairs an id and name with a property type, the member that stores it, its default, a
  // rule for accepted values and how a change shows. ReadKindData and WriteKindData both walk this
  // array, so moving or inserting a row changes the byte layout of every stream.
  static const PropertyRow<E> rows[] = {
      {kBorder, "Border", pt::kChoice, &E::border, DefaultNumber(1), Choice(5), kRelayout},
      {kTextColor, "TextColor", pt::kColour, &E::textColor, DefaultNumber(0x000000), kKept, kRepaint},
      {kBackColor, "BackColor", pt::kBackgroundColour, &E::backColor, DefaultNumber(0xFFFFFF), kKept, kRepaint},
      {kHideSelection, "HideSelection", pt::kLogical, &E::hideSelection, DefaultNumber(1), kAsLogical, kRecreate},
      {kMaxLength, "MaxLength", pt::kInteger, &E::maxLength, DefaultNumber(0), AtLeast(0), kNone},
      {kMultiline, "Multiline", pt::kLogical, &E::multiline, DefaultNumber(0), kAsLogical, kRecreate},
      {kScrollBars, "ScrollBars", pt::kChoice, &E::scrollBars, DefaultNumber(0), Choice(3), kRecreate},
      {kHAlign, "HAlign", pt::kChoice, &E::hAlign, DefaultNumber(0), Choice(2), kRecreate},
      {kInputMode, "InputMode", pt::kChoice, &E::inputMode, DefaultNumber(0), Choice(kLastInputMode), kRepaint},
      {kPasswordChar, "PasswordChar", pt::kText, &E::passwordChar, DefaultNumber('*'), kKept, kRepaint},
      {kCaseConversion, "CaseConversion", pt::kChoice, &E::caseConversion, DefaultNumber(0), Choice(2), kRecreate},
      {kSpinType, "SpinType", pt::kChoice, &E::spinType, DefaultNumber(0), Choice(2), kRecreate},
      {kSpinMin, "SpinMin", pt::kInteger, &E::spinMin, DefaultNumber(0), kKept, kNone},
      {kSpinMax, "SpinMax", pt::kInteger, &E::spinMax, DefaultNumber(100), kKept, kNone},
      {kSelStart, "SelStart", pt::kInteger, &E::selStart, DefaultNumber(0), AtLeast(0), kNone},
      {kSelLength, "SelLength", pt::kInteger, &E::selLength, DefaultNumber(0), AtLeast(0), kNone},
      {kFont, "Font", pt::kFont, &E::font, {}, kKept, kRelayout},
      {kContent, "Content", pt::kText, &E::content, {}, kKept, kRepaint},
      {kDataSource, "DataSource", pt::kDataSourceName, &E::dataSource, {}, kKept, kNone, 2},
      {kDataColumn, "DataColumn", pt::kDataColumnName, &E::dataColumn, {}, kKept, kNone, 2},
      // Not stored: the selected text of the live box.
      {kSelText, "SelText", pt::kText, {}, {}, kKept, kRepaint, kNotStored},
  };
  // A local static is initialised once, on first use, as C++ guarantees, and the reference
  // returned stays valid until the program ends.
  static const KindSchema<E> schema{"EditBox", E::kVersion, kCount, rows};
  return schema;
}

// Every field starts at its row's default, e.g. MaxLength 0, SpinMax 100 and PasswordChar '*'.
EditBoxProperties::EditBoxProperties() { ApplyDefaults(EditBoxSchema(), *this); }

bool EditBoxProperties::Read(const void* data, std::size_t length) {
  *this = EditBoxProperties{};
  return ReadKindData(EditBoxSchema(), data, length, *this);
}

// Serialises through the same schema that Read parses with, so a written stream reads back field
// for field.
std::vector<std::uint8_t> EditBoxProperties::Write() const { return WriteKindData(EditBoxSchema(), *this); }

}  // namespace ondra::units
