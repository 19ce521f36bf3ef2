#include "units/extended/page_control_block.h"

#include <cstring>

#include "platform/gdi.h"
#include "units/core/unit_base.h"

namespace ondra::tessary {

PageControlBlock PageControlBlock::Defaults() {
  PageControlBlock b;
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof b.font, &b.font);
  return b;
}

bool ReadPageControlBlock(const void* data, std::size_t length, PageControlBlock& out) {
  out = PageControlBlock::Defaults();
  if (!data || length == 0) return true;
  units::KindReader r(data, length);
  PageControlBlock b = out;
  std::uint32_t version = 0, skip = 0;
  if (!r.U32(version) || version > kBlockVersion) return false;
  r.I32(b.headerPosition), r.I32(b.multiRow), r.I32(b.currentPage), r.I32(b.hideHeaders);
  // The font is a bare record, not a byte set.
  std::uint32_t fontWords[sizeof(LOGFONTA) / 4];
  for (std::uint32_t& w : fontWords) r.U32(w);
  if (r.Ok()) std::memcpy(&b.font, fontWords, sizeof b.font);
  r.Bytes(b.pages);
  r.I32(b.headerHeight), r.I32(b.headerStyle), r.I32(b.headerShape), r.I32(b.headerTextAlign);
  r.Bytes(b.headerIcons), r.Bytes(b.headerPictures), r.Bytes(b.scrollButtonImages), r.Bytes(b.headerBackPicture);
  r.I32(b.gradientHeaders);
  r.U32(b.headerColor), r.U32(b.hotHeaderColor), r.U32(b.selectedHeaderColor), r.U32(skip);
  r.U32(b.textColor), r.U32(b.hotTextColor), r.U32(b.selectedTextColor), r.U32(skip);
  r.U32(b.pageColor), r.U32(b.frameColor), r.U32(b.backColor), r.U32(skip);
  r.I32(b.showHiddenPages), r.I32(b.selectDisabledPages);
  r.U32(skip), r.U32(skip), r.U32(skip);
  if (version >= 2) {
    r.I32(b.customGradient);
    r.U32(b.gradientColor), r.U32(b.hotGradientColor), r.U32(b.selectedGradientColor);
  }
  if (version >= 3) r.I32(b.bareContainer);
  if (version >= 5) r.I32(b.verticalText);
  if (version >= 6) r.I32(b.fontIsDefault);
  if (version >= 7) r.I32(b.quietCurrentHover);
  if (!r.Ok()) return false;
  out = std::move(b);
  return true;
}

std::vector<std::uint8_t> WritePageControlBlock(const PageControlBlock& b) {
  units::KindWriter w;
  w.U32(kBlockVersion);
  w.I32(b.headerPosition).I32(b.multiRow).I32(b.currentPage).I32(b.hideHeaders);
  std::uint32_t fontWords[sizeof(LOGFONTA) / 4];
  std::memcpy(fontWords, &b.font, sizeof fontWords);
  for (std::uint32_t word : fontWords) w.U32(word);
  w.Bytes(b.pages);
  w.I32(b.headerHeight).I32(b.headerStyle).I32(b.headerShape).I32(b.headerTextAlign);
  w.Bytes(b.headerIcons).Bytes(b.headerPictures).Bytes(b.scrollButtonImages).Bytes(b.headerBackPicture);
  w.I32(b.gradientHeaders);
  w.U32(b.headerColor).U32(b.hotHeaderColor).U32(b.selectedHeaderColor).U32(0);
  w.U32(b.textColor).U32(b.hotTextColor).U32(b.selectedTextColor).U32(0);
  w.U32(b.pageColor).U32(b.frameColor).U32(b.backColor).U32(0);
  w.I32(b.showHiddenPages).I32(b.selectDisabledPages).U32(0).U32(0).U32(0);
  w.I32(b.customGradient).U32(b.gradientColor).U32(b.hotGradientColor).U32(b.selectedGradientColor);
  w.I32(b.bareContainer).I32(b.verticalText).I32(b.fontIsDefault).I32(b.quietCurrentHover);
  return std::move(w.Data());
}

}  // namespace ondra::tessary
