// The tip window's markup: a small tag language for bold, italic, underline,
// strike-out, text colour, line and paragraph breaks, and the window's own
// background and border colours.
//
// Laying out is a pure function: text in, positioned runs out. The only thing
// it asks of the outside is the extent of a text in a font (TipTextMeasure),
// so tests and the fuzz target lay out without any window or DC.
//
// Malformed input, all tolerated:
//  - a tag opener without its closer takes the rest of the text as the tag;
//  - empty tags, tags outside the table and a lone "/" are ignored;
//  - colour values that are neither a name nor a number give 0; a number too
//    large for 32 bits stops growing at 0xFFFFFFFF;
//  - a GBK lead byte with no valid trail byte (also at the very end) counts as
//    a single-byte character; breaks never split a valid double-byte one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace ondra::tessary {

// 1: tags written <tag>; 2: tags written <!tag!>.
enum class TipMarkupMode { Angle = 1, Bang = 2 };

class TipTextMeasure {
 public:
  virtual ~TipTextMeasure() = default;
  // Width and height of text drawn in font.
  virtual SIZE Extent(const LOGFONTA& font, std::string_view text) = 0;
};

// One piece of text at its place, in its font and colour.
struct TipRun {
  int x = 0;
  int y = 0;
  std::string text;
  LOGFONTA font{};
  COLORREF colour = 0;
};

struct TipLayoutSettings {
  TipMarkupMode mode = TipMarkupMode::Angle;
  RECT margins{5, 5, 5, 5};        // left, top, right, bottom
  SIZE screen{1024, 768};
  COLORREF infoBackground = 0xE1FFFF;  // the COLOR_INFOBK system colour
};

struct TipLayout {
  std::vector<TipRun> runs;
  COLORREF background = 0;
  COLORREF border = 0;
  int lineHeight = 0;
  int charsPerLine = 0;
  int maxLines = 0;
  int lines = 0;       // line count at the end
  int lastY = 0;       // pen y at the end: the top of the last line
  int widest = 0;      // widest right edge, left margin included
  bool cut = false;    // stopped early ("..." drawn or too many lines)

  // The window that holds the layout: widest + right margin wide, last line's
  // bottom + bottom margin high.
  SIZE WindowSize(const RECT& margins) const {
    return SIZE{widest + margins.right, lastY + lineHeight + margins.bottom};
  }
};

// Lays out text. font is the tip's font description: the style tags change
// it in place, and what they leave carries into the next tip.
TipLayout LayOutTipMarkup(std::string_view text, LOGFONTA& font, const TipLayoutSettings& settings,
                          TipTextMeasure& measure);

// Every CR LF, then every remaining LF, becomes a break tag of the mode.
std::string TipTextWithBreaks(std::string_view text, TipMarkupMode mode);

// The value of a colour tag (already lower-cased): the part after the first
// '=': a colour name, "-1", or a leading decimal number; 0 otherwise.
COLORREF TipColourValue(std::string_view tag);

}  // namespace ondra::tessary
