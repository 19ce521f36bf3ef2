// The picture box's property table. Rows stand in KindData stream order.
#include "units/core/pic_box_data.h"

namespace ondra::units {

// Built once, on first call, as function-local statics. Each row gives id, name, type, member,
// default, value rule and change effect; the two data-binding rows carry one more value.
const KindSchema<PicBoxProperties>& PicBoxSchema() {
  using B = PicBoxProperties;
  using namespace pic_box_property;
  namespace pt = property_type;
  constexpr OnChange kNone = OnChange::kNone, kRepaint = OnChange::kRepaint, kRelayout = OnChange::kRelayout;
  static const PropertyRow<B> rows[] = {
      {kBorder, "Border", pt::kChoice, &B::border, DefaultNumber(0), Choice(5), kRelayout},
      {kBackColor, "BackColor", pt::kBackgroundColour, &B::backColor, DefaultNumber(kDefaultColour), kKept, kRepaint},
      {kPictureMode, "PictureMode", pt::kChoice, &B::pictureMode, DefaultNumber(0), Choice(2), kRepaint},
      {kAnimate, "Animate", pt::kLogical, &B::animate, DefaultNumber(1), kAsLogical, kRepaint},
      {kPicture, "Picture", pt::kPicture, &B::picture, {}, kKept, kRepaint},
      {kDataSource, "DataSource", pt::kDataSourceName, &B::dataSource, {}, kKept, kNone, 2},
      {kDataColumn, "DataColumn", pt::kDataColumnName, &B::dataColumn, {}, kKept, kNone, 2},
  };
  static const KindSchema<B> schema{"PicBox", B::kVersion, kCount, rows};
  return schema;
}

// Every field starts at the default its row names.
PicBoxProperties::PicBoxProperties() { ApplyDefaults(PicBoxSchema(), *this); }

// Resets to defaults before reading, so a property absent from the stream keeps its default
// instead of an earlier value.
bool PicBoxProperties::Read(const void* data, std::size_t length) {
  *this = PicBoxProperties{};
  return ReadKindData(PicBoxSchema(), data, length, *this);
}

std::vector<std::uint8_t> PicBoxProperties::Write() const { return WriteKindData(PicBoxSchema(), *this); }

}  // namespace ondra::units
