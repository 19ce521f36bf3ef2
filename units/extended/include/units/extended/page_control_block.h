// The tab control's property block (its KindData), current version 7.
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
// the defaults.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wintypes.h"

namespace ondra::tessary {

constexpr std::uint32_t kBlockVersion = 7;
constexpr std::uint32_t kButtonFace = 0xFF000000;

struct PageControlBlock {
  std::int32_t headerPosition = 0;  // 0 top, 1 bottom, 2 left, 3 right
  std::int32_t multiRow = 1;
  std::int32_t currentPage = 0;
  std::int32_t hideHeaders = 0;
  LOGFONTA font{};  // the stock DEFAULT_GUI_FONT's description until read
  std::vector<std::uint8_t> pages;
  std::int32_t headerHeight = 20;
  std::int32_t headerStyle = 1;
  std::int32_t headerShape = 0;
  std::int32_t headerTextAlign = 0;
  std::vector<std::uint8_t> headerIcons;
  std::vector<std::uint8_t> headerPictures;
  std::vector<std::uint8_t> scrollButtonImages;
  std::vector<std::uint8_t> headerBackPicture;
  std::int32_t gradientHeaders = 0;
  std::uint32_t headerColor = kButtonFace;
  std::uint32_t hotHeaderColor = kButtonFace;
  std::uint32_t selectedHeaderColor = kButtonFace;
  std::uint32_t textColor = 0x000000;
  std::uint32_t hotTextColor = 0x0000FF;
  std::uint32_t selectedTextColor = 0xFF0000;
  std::uint32_t pageColor = kButtonFace;
  std::uint32_t frameColor = 0xB4A791;
  std::uint32_t backColor = kButtonFace;
  std::int32_t showHiddenPages = 0;
  std::int32_t selectDisabledPages = 0;
  std::int32_t customGradient = 0;
  std::uint32_t gradientColor = 0xECECEC;
  std::uint32_t hotGradientColor = 0xECECEC;
  std::uint32_t selectedGradientColor = 0xECECEC;
  std::int32_t bareContainer = 0;
  std::int32_t verticalText = 0;
  std::int32_t fontIsDefault = 0;
  std::int32_t quietCurrentHover = 0;

  // Defaults, with the font taken from the stock DEFAULT_GUI_FONT.
  static PageControlBlock Defaults();
};

// False when the block cannot be read; out then holds no partial values
// beyond the defaults it was reset to.
bool ReadPageControlBlock(const void* data, std::size_t length, PageControlBlock& out);
std::vector<std::uint8_t> WritePageControlBlock(const PageControlBlock& block);

}  // namespace ondra::tessary
