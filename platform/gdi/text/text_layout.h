// Line layout of DrawTextA: prefixes, tabs, explicit line breaks, word
// breaking that works for Chinese, and the end ellipsis.
#pragma once

#include <string_view>
#include <vector>

#include "font_cache.h"
#include "text_render.h"

namespace platform::text_internal {

struct LayoutLine {
  std::vector<RunChar> chars;
  int width = 0;  // pixels, trailing spaces left out
};

struct TextLayout {
  std::vector<LayoutLine> lines;
  int width = 0;       // widest line
  int lineHeight = 0;  // ascent + descent
  int height() const { return static_cast<int>(lines.size()) * lineHeight; }
};

// maxWidth matters only for DT_WORDBREAK and DT_END_ELLIPSIS.
TextLayout LayoutText(FontInstance& font, std::string_view gbk, int maxWidth, UINT format);

// Advances of the characters of a GBK text, one RunChar per character.
std::vector<RunChar> MeasureRun(FontInstance& font, std::string_view gbk);

}  // namespace platform::text_internal
