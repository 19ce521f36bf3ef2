// The tab control's property table. Rows stand in KindData stream order.
#include "units/extended/page_control_block.h"

#include "platform/gdi.h"
#include "units/extended/tessary.h"

namespace ondra::tessary {

const units::KindSchema<PageControlBlock>& PageControlSchema() {
  using B = PageControlBlock;
  using namespace page_property;
  using namespace property_type;
  using units::DefaultNumber;
  using units::kAsLogical;
  using units::kKept;
  constexpr units::OnChange kNone = units::OnChange::kNone, kRepaint = units::OnChange::kRepaint,
                            kRelayout = units::OnChange::kRelayout;
  constexpr units::DefaultValue kFace = DefaultNumber(kButtonFace);
  static const units::PropertyRow<B> rows[] = {
      {kHeaderPosition, "HeaderPosition", kChoice, &B::headerPosition, DefaultNumber(0), units::IgnoreOutside(3),
       kRelayout},
      {kMultiRow, "MultiRow", kLogical, &B::multiRow, DefaultNumber(1), kAsLogical, kRelayout},
      {kCurrentPage, "CurrentPage", kInteger, &B::currentPage, DefaultNumber(0), kKept, kRelayout},
      {kHideHeaders, "HideHeaders", kLogical, &B::hideHeaders, DefaultNumber(0), kAsLogical, kRelayout},
      {kHeaderFont, "HeaderFont", kFont, &B::font, {}, kKept, kRelayout},
      {kPages, "Pages", kCustomDataProperty, &B::pages, {}, kKept, kRelayout},
      {kHeaderHeight, "HeaderHeight", kInteger, &B::headerHeight, DefaultNumber(20), kKept, kRelayout},
      {kHeaderStyle, "HeaderStyle", kChoice, &B::headerStyle, DefaultNumber(1), units::Choice(3), kRelayout},
      {kHeaderShape, "HeaderShape", kChoice, &B::headerShape, DefaultNumber(0), units::Choice(1), kRelayout},
      {kHeaderTextAlign, "HeaderTextAlign", kChoice, &B::headerTextAlign, DefaultNumber(0), kKept, kRepaint},
      {kHeaderIcons, "HeaderIcons", kImageListProperty, &B::headerIcons, {}, kKept, kRelayout},
      {kHeaderPictures, "HeaderPictures", kImageListProperty, &B::headerPictures, {}, kKept, kRelayout},
      {kScrollButtonImages, "ScrollButtonImages", kImageListProperty, &B::scrollButtonImages, {}, kKept, kRepaint},
      {kHeaderBackPicture, "HeaderBackPicture", kPicture, &B::headerBackPicture, {}, kKept, kNone},
      {kGradientHeaders, "GradientHeaders", kLogical, &B::gradientHeaders, DefaultNumber(0), kAsLogical, kRepaint},
      {kHeaderColor, "HeaderColor", kBackgroundColour, &B::headerColor, kFace, kKept, kRepaint},
      {kHotHeaderColor, "HotHeaderColor", kBackgroundColour, &B::hotHeaderColor, kFace, kKept, kRepaint},
      {kSelectedHeaderColor, "SelectedHeaderColor", kBackgroundColour, &B::selectedHeaderColor, kFace, kKept,
       kRepaint},
      {units::kReserved},
      {kTextColor, "TextColor", kBackgroundColour, &B::textColor, DefaultNumber(0x000000), kKept, kRepaint},
      {kHotTextColor, "HotTextColor", kBackgroundColour, &B::hotTextColor, DefaultNumber(0x0000FF), kKept, kRepaint},
      {kSelectedTextColor, "SelectedTextColor", kBackgroundColour, &B::selectedTextColor, DefaultNumber(0xFF0000),
       kKept, kRepaint},
      {units::kReserved},
      {kPageColor, "PageColor", kBackgroundColour, &B::pageColor, kFace, kKept, kRepaint},
      {kFrameColor, "FrameColor", kBackgroundColour, &B::frameColor, DefaultNumber(0xB4A791), kKept, kRepaint},
      {kBackColor, "BackColor", kBackgroundColour, &B::backColor, kFace, kKept, kRepaint},
      {units::kReserved},
      {kShowHiddenPages, "ShowHiddenPages", kLogical, &B::showHiddenPages, DefaultNumber(0), kAsLogical, kRelayout},
      {kSelectDisabledPages, "SelectDisabledPages", kLogical, &B::selectDisabledPages, DefaultNumber(0), kAsLogical,
       kNone},
      {units::kReserved},
      {units::kReserved},
      {units::kReserved},
      {kCustomGradient, "CustomGradient", kLogical, &B::customGradient, DefaultNumber(0), kAsLogical, kRepaint, 2},
      {kGradientColor, "GradientColor", kBackgroundColour, &B::gradientColor, DefaultNumber(0xECECEC), kKept,
       kRepaint, 2},
      {kHotGradientColor, "HotGradientColor", kBackgroundColour, &B::hotGradientColor, DefaultNumber(0xECECEC), kKept,
       kRepaint, 2},
      {kSelectedGradientColor, "SelectedGradientColor", kBackgroundColour, &B::selectedGradientColor,
       DefaultNumber(0xECECEC), kKept, kRepaint, 2},
      {kBareContainer, "BareContainer", kLogical, &B::bareContainer, DefaultNumber(0), kAsLogical, kRelayout, 3},
      {kVerticalText, "VerticalText", kLogical, &B::verticalText, DefaultNumber(0), kAsLogical, kRelayout, 5},
      // Set when HeaderFont was written empty: the stock font stands in.
      {units::kNoProperty, "FontIsDefault", 0, &B::fontIsDefault, DefaultNumber(0), kKept, kRelayout, 6},
      {kQuietCurrentHover, "QuietCurrentHover", kLogical, &B::quietCurrentHover, DefaultNumber(0), kAsLogical,
       kRepaint, 7},
      // Not stored: the page rectangle, read from the live control.
      {kPageLeft, "PageLeft", kInteger, {}, {}, kKept, kNone, units::kNotStored},
      {kPageTop, "PageTop", kInteger, {}, {}, kKept, kNone, units::kNotStored},
      {kPageWidth, "PageWidth", kInteger, {}, {}, kKept, kNone, units::kNotStored},
      {kPageHeight, "PageHeight", kInteger, {}, {}, kKept, kNone, units::kNotStored},
  };
  static const units::KindSchema<B> schema = [] {
    units::KindSchema<B> s{"PageControl", kBlockVersion, kOwnCount, rows};
    s.clampOnRead = false;
    s.bytesTakeTexts = true;
    return s;
  }();
  return schema;
}

PageControlBlock::PageControlBlock() { units::ApplyDefaults(PageControlSchema(), *this); }

PageControlBlock PageControlBlock::Defaults() {
  PageControlBlock b;
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof b.font, &b.font);
  return b;
}

bool PageControlBlock::Read(const void* data, std::size_t length) {
  *this = Defaults();
  return units::ReadKindData(PageControlSchema(), data, length, *this);
}

std::vector<std::uint8_t> PageControlBlock::Write() const { return units::WriteKindData(PageControlSchema(), *this); }

}  // namespace ondra::tessary
