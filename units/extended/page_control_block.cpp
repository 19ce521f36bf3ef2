// The tab control's property table. Rows stand in KindData stream order.
#include "units/extended/page_control_block.h"

#include "platform/gdi.h"
#include "units/extended/tessary.h"

namespace ondra::tessary {

// Builds the property table and the schema once, in function-local statics, and returns the same
// reference on every call; the constructor, Read and Write all go through it, so this table alone
// decides the defaults and the stream layout for a block.
const units::KindSchema<PageControlBlock>& PageControlSchema() {
  using B = PageControlBlock;
  using namespace page_property;
  namespace pt = property_type;
  using units::DefaultNumber;
  using units::kAsLogical;
  using units::kKept;
  // Local names for the three OnChange values, so that each row still fits on one or two lines.
  constexpr units::OnChange kNone = units::OnChange::kNone, kRepaint = units::OnChange::kRepaint,
                            kRelayout = units::OnChange::kRelayout;
  // The shared default for the five face-coloured rows: HeaderColor, HotHeaderColor,
  // SelectedHeaderColor, PageColor and BackColor.
  constexpr units::DefaultValue kFace = DefaultNumber(kButtonFace);
  // Each row's position in this array is its stream slot, so adding or removing a row anywhere but
  // at the end moves every later row to another slot. The kReserved entries hold slots that carry
  // no property. FontIsDefault has no property id and type 0. The four page-rectangle rows have no
  // member and are marked kNotStored.
  static const units::PropertyRow<B> rows[] = {
      {kHeaderPosition, "HeaderPosition", pt::kChoice, &B::headerPosition, DefaultNumber(0), units::IgnoreOutside(3),
       kRelayout},
      {kMultiRow, "MultiRow", pt::kLogical, &B::multiRow, DefaultNumber(1), kAsLogical, kRelayout},
      {kCurrentPage, "CurrentPage", pt::kInteger, &B::currentPage, DefaultNumber(0), kKept, kRelayout},
      {kHideHeaders, "HideHeaders", pt::kLogical, &B::hideHeaders, DefaultNumber(0), kAsLogical, kRelayout},
      {kHeaderFont, "HeaderFont", pt::kFont, &B::font, {}, kKept, kRelayout},
      {kPages, "Pages", pt::kCustomData, &B::pages, {}, kKept, kRelayout},
      {kHeaderHeight, "HeaderHeight", pt::kInteger, &B::headerHeight, DefaultNumber(20), kKept, kRelayout},
      {kHeaderStyle, "HeaderStyle", pt::kChoice, &B::headerStyle, DefaultNumber(1), units::Choice(3), kRelayout},
      {kHeaderShape, "HeaderShape", pt::kChoice, &B::headerShape, DefaultNumber(0), units::Choice(1), kRelayout},
      {kHeaderTextAlign, "HeaderTextAlign", pt::kChoice, &B::headerTextAlign, DefaultNumber(0), kKept, kRepaint},
      {kHeaderIcons, "HeaderIcons", pt::kImageList, &B::headerIcons, {}, kKept, kRelayout},
      {kHeaderPictures, "HeaderPictures", pt::kImageList, &B::headerPictures, {}, kKept, kRelayout},
      {kScrollButtonImages, "ScrollButtonImages", pt::kImageList, &B::scrollButtonImages, {}, kKept, kRepaint},
      {kHeaderBackPicture, "HeaderBackPicture", pt::kPicture, &B::headerBackPicture, {}, kKept, kNone},
      {kGradientHeaders, "GradientHeaders", pt::kLogical, &B::gradientHeaders, DefaultNumber(0), kAsLogical, kRepaint},
      {kHeaderColor, "HeaderColor", pt::kBackgroundColour, &B::headerColor, kFace, kKept, kRepaint},
      {kHotHeaderColor, "HotHeaderColor", pt::kBackgroundColour, &B::hotHeaderColor, kFace, kKept, kRepaint},
      {kSelectedHeaderColor, "SelectedHeaderColor", pt::kBackgroundColour, &B::selectedHeaderColor, kFace, kKept,
       kRepaint},
      {units::kReserved},
      {kTextColor, "TextColor", pt::kBackgroundColour, &B::textColor, DefaultNumber(0x000000), kKept, kRepaint},
      {kHotTextColor, "HotTextColor", pt::kBackgroundColour, &B::hotTextColor, DefaultNumber(0x0000FF), kKept,
       kRepaint},
      {kSelectedTextColor, "SelectedTextColor", pt::kBackgroundColour, &B::selectedTextColor, DefaultNumber(0xFF0000),
       kKept, kRepaint},
      {units::kReserved},
      {kPageColor, "PageColor", pt::kBackgroundColour, &B::pageColor, kFace, kKept, kRepaint},
      {kFrameColor, "FrameColor", pt::kBackgroundColour, &B::frameColor, DefaultNumber(0xB4A791), kKept, kRepaint},
      {kBackColor, "BackColor", pt::kBackgroundColour, &B::backColor, kFace, kKept, kRepaint},
      {units::kReserved},
      {kShowHiddenPages, "ShowHiddenPages", pt::kLogical, &B::showHiddenPages, DefaultNumber(0), kAsLogical, kRelayout},
      // The current page is selected again under the new rule.
      {kSelectDisabledPages, "SelectDisabledPages", pt::kLogical, &B::selectDisabledPages, DefaultNumber(0), kAsLogical,
       kRelayout},
      {units::kReserved},
      {units::kReserved},
      {units::kReserved},
      {kCustomGradient, "CustomGradient", pt::kLogical, &B::customGradient, DefaultNumber(0), kAsLogical, kRepaint, 2},
      {kGradientColor, "GradientColor", pt::kBackgroundColour, &B::gradientColor, DefaultNumber(0xECECEC), kKept,
       kRepaint, 2},
      {kHotGradientColor, "HotGradientColor", pt::kBackgroundColour, &B::hotGradientColor, DefaultNumber(0xECECEC),
       kKept, kRepaint, 2},
      {kSelectedGradientColor, "SelectedGradientColor", pt::kBackgroundColour, &B::selectedGradientColor,
       DefaultNumber(0xECECEC), kKept, kRepaint, 2},
      {kBareContainer, "BareContainer", pt::kLogical, &B::bareContainer, DefaultNumber(0), kAsLogical, kRelayout, 3},
      {kVerticalText, "VerticalText", pt::kLogical, &B::verticalText, DefaultNumber(0), kAsLogical, kRelayout, 5},
      // Set when HeaderFont was written empty: the stock font stands in.
      {units::kNoProperty, "FontIsDefault", 0, &B::fontIsDefault, DefaultNumber(0), kKept, kRelayout, 6},
      {kQuietCurrentHover, "QuietCurrentHover", pt::kLogical, &B::quietCurrentHover, DefaultNumber(0), kAsLogical,
       kRepaint, 7},
      // Not stored: the page rectangle, read from the live control.
      {kPageLeft, "PageLeft", pt::kInteger, {}, {}, kKept, kNone, units::kNotStored},
      {kPageTop, "PageTop", pt::kInteger, {}, {}, kKept, kNone, units::kNotStored},
      {kPageWidth, "PageWidth", pt::kInteger, {}, {}, kKept, kNone, units::kNotStored},
      {kPageHeight, "PageHeight", pt::kInteger, {}, {}, kKept, kNone, units::kNotStored},
  };
  // A lambda builds the schema so the two flags below can be set after construction while the
  // static itself stays const. C++ initialises a function-local static exactly once, even when the
  // first calls come from several threads at the same time.
  static const units::KindSchema<B> schema = [] {
    units::KindSchema<B> s{"PageControl", kBlockVersion, kOwnCount, rows};
    s.clampOnRead = false;
    s.bytesTakeTexts = true;
    return s;
  }();
  return schema;
}

// Every new block starts from the table's defaults. HeaderFont has an empty default in the table,
// which is why Defaults fills the font separately.
PageControlBlock::PageControlBlock() { units::ApplyDefaults(PageControlSchema(), *this); }

// Adds to the table defaults the one value a row cannot supply: the header font, described from
// the stock GUI font.
PageControlBlock PageControlBlock::Defaults() {
  PageControlBlock b;
  // GetObjectA copies the stock font's description into b.font, writing at most sizeof b.font
  // bytes.
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof b.font, &b.font);
  return b;
}

// Starts from Defaults, so any row that a shorter stream does not carry keeps its table default
// and the stock font. The result is whatever ReadKindData reports for the stream.
bool PageControlBlock::Read(const void* data, std::size_t length) {
  *this = Defaults();
  return units::ReadKindData(PageControlSchema(), data, length, *this);
}

// Writes through the same schema that Read uses, so the row order governs both directions and a
// block written here reads back slot for slot.
std::vector<std::uint8_t> PageControlBlock::Write() const { return units::WriteKindData(PageControlSchema(), *this); }

}  // namespace ondra::tessary
