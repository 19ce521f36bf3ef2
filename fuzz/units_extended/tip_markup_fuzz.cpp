// Random bytes as tip markup. The first byte picks the mode and the screen
// (so that the line limits and the cut-off come into play); the rest is the
// text. The layout must finish with every run inside the widest edge and
// below the top margin.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "units/extended/tip_window_markup.h"

namespace {

using namespace ondra::tessary;

// Bold text is a pixel wider per byte, so the font changes show in the widths.
struct Measure : TipTextMeasure {
  SIZE Extent(const LOGFONTA& font, std::string_view text) override {
    const LONG perByte = font.lfWeight > 550 ? 7 : 6;
    return SIZE{static_cast<LONG>(text.size()) * perByte, 12 + (font.lfItalic ? 1 : 0)};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  TipLayoutSettings settings;
  settings.mode = (pick & 1) ? TipMarkupMode::Bang : TipMarkupMode::Angle;
  settings.screen = (pick & 2) ? SIZE{90, 60} : SIZE{1024, 768};
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  LOGFONTA font{};
  font.lfHeight = -12;
  font.lfWeight = 400;
  Measure measure;
  const std::string withBreaks = TipTextWithBreaks(text, settings.mode);
  for (int tip = 0; tip < 2; ++tip) {  // the second starts from what the first left
    const TipLayout layout = LayOutTipMarkup(withBreaks, font, settings, measure);
    if (layout.maxLines < 1 || layout.maxLines > 20 || layout.charsPerLine < 10) std::abort();
    for (const TipRun& run : layout.runs) {
      if (run.text.empty() || run.y < settings.margins.top || run.x < settings.margins.left) std::abort();
      if (run.x + measure.Extent(run.font, run.text).cx > layout.widest) std::abort();
      if (run.text != "..." && static_cast<int>(run.text.size()) > layout.charsPerLine) std::abort();
    }
  }
  return 0;
}
