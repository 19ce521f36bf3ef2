// The tab control's property record and its table (units/core/
// property_schema.h); the table gives the property block (its KindData),
// current version 7.
//
// Fields in stream order: version; HeaderPosition; MultiRow; CurrentPage;
// HideHeaders; HeaderFont as a bare 60-byte LOGFONTA; Pages (byte set);
// HeaderHeight; HeaderStyle; HeaderShape; HeaderTextAlign; HeaderIcons,
// HeaderPictures, ScrollButtonImages, HeaderBackPicture (byte sets);
// GradientHeaders; HeaderColor; HotHeaderColor; SelectedHeaderColor; a
// reserved word; TextColor; HotTextColor; SelectedTextColor; reserved;
// PageColor; FrameColor; BackColor; reserved; ShowHiddenPages;
// SelectDisabledPages; three reserved words; then CustomGradient and the
// three gradient colours (version 2 on), BareContainer (3 on), VerticalText
// (5 on), the font-is-default flag (6 on) and QuietCurrentHover (7).
// Reserved words are written 0 and skipped on read.
//
// Malformed input: a version above 7 or a block shorter than its version's
// fields fails the read (CreateUnit then answers null). An empty block gives
// the defaults. Values are taken as stored; only writes clamp.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wintypes.h"
#include "units/core/property_schema.h"

namespace ondra::tessary {

constexpr std::uint32_t kBlockVersion = 7;
constexpr std::uint32_t kButtonFace = 0xFF000000;

// Own property numbers (property number - 8). The numbers between them are
// not used by this kind.
namespace page_property {
constexpr std::int32_t kHeaderPosition = 0, kMultiRow = 1, kHeaderFont = 2, kPages = 3, kCurrentPage = 4,
                       kHideHeaders = 5, kBareContainer = 6, kHeaderHeight = 10, kHeaderStyle = 11,
                       kHeaderShape = 12, kHeaderTextAlign = 13, kHeaderIcons = 14, kHeaderPictures = 15,
                       kScrollButtonImages = 16, kHeaderBackPicture = 17, kGradientHeaders = 20, kHeaderColor = 21,
                       kHotHeaderColor = 22, kSelectedHeaderColor = 23, kPageColor = 26, kFrameColor = 27,
                       kTextColor = 30, kHotTextColor = 31, kSelectedTextColor = 32, kBackColor = 36,
                       kVerticalText = 39, kShowHiddenPages = 40, kSelectDisabledPages = 41, kCustomGradient = 45,
                       kGradientColor = 46, kHotGradientColor = 47, kSelectedGradientColor = 48, kPageLeft = 50,
                       kPageTop = 51, kPageWidth = 52, kPageHeight = 53, kQuietCurrentHover = 54;
constexpr std::int32_t kOwnCount = 55;
}  // namespace page_property

struct PageControlBlock {
  static constexpr bool kHoldsFontRecord = true;

  PageControlBlock();  // the table's defaults, with an all-zero font

  std::int32_t headerPosition = 0;  // 0 top, 1 bottom, 2 left, 3 right
  std::int32_t multiRow = 0;
  std::int32_t currentPage = 0;
  std::int32_t hideHeaders = 0;
  LOGFONTA font{};
  std::vector<std::uint8_t> pages;
  std::int32_t headerHeight = 0;
  std::int32_t headerStyle = 0;
  std::int32_t headerShape = 0;
  std::int32_t headerTextAlign = 0;
  std::vector<std::uint8_t> headerIcons;
  std::vector<std::uint8_t> headerPictures;
  std::vector<std::uint8_t> scrollButtonImages;
  std::vector<std::uint8_t> headerBackPicture;
  std::int32_t gradientHeaders = 0;
  std::uint32_t headerColor = 0;
  std::uint32_t hotHeaderColor = 0;
  std::uint32_t selectedHeaderColor = 0;
  std::uint32_t textColor = 0;
  std::uint32_t hotTextColor = 0;
  std::uint32_t selectedTextColor = 0;
  std::uint32_t pageColor = 0;
  std::uint32_t frameColor = 0;
  std::uint32_t backColor = 0;
  std::int32_t showHiddenPages = 0;
  std::int32_t selectDisabledPages = 0;
  std::int32_t customGradient = 0;
  std::uint32_t gradientColor = 0;
  std::uint32_t hotGradientColor = 0;
  std::uint32_t selectedGradientColor = 0;
  std::int32_t bareContainer = 0;
  std::int32_t verticalText = 0;
  std::int32_t fontIsDefault = 0;
  std::int32_t quietCurrentHover = 0;

  // Defaults, with the font taken from the stock DEFAULT_GUI_FONT.
  static PageControlBlock Defaults();

  // Resets to Defaults(), then reads the block. False when the block cannot
  // be read; the record then holds the defaults.
  bool Read(const void* data, std::size_t length);
  std::vector<std::uint8_t> Write() const;
};

const units::KindSchema<PageControlBlock>& PageControlSchema();

}  // namespace ondra::tessary
