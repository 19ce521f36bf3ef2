#include "text_layout.h"

#include <algorithm>

#include "gbk_internal.h"

namespace platform::text_internal {
namespace {

struct Item {
  char32_t code;
  bool underline;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Characters that take a line break on either side: ideographs, kana, Hangul,
// full-width forms and CJK punctuation.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line, and openers that must not end one.
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kChars =
      U",.;:!?)]}%\u3001\u3002\uFF0C\uFF0E\uFF1B\uFF1A\uFF01\uFF1F\uFF09\u300D\u300F\u3011\u300B\u3009"
      U"\u201D\u2019\u2026\u2014\uFF05\u00B7";
  return kChars.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
  static constexpr std::u32string_view kChars = U"([{\uFF08\u300C\u300E\u3010\u300A\u3008\u201C\u2018";
  return kChars.find(c) != std::u32string_view::npos;
}

// May a line end between a and b?
bool CanBreakBetween(char32_t a, char32_t b) {
  if (IsSpace(b)) return false;  // spaces stay on the line they follow
  if (NoLineStart(b) || NoLineEnd(a)) return false;
  return IsSpace(a) || IsCjk(a) || IsCjk(b);
}

class LineBuilder {
 public:
  LineBuilder(FontInstance& font, UINT format)
      : font_(font), expandTabs_((format & DT_EXPANDTABS) != 0) {
    tabStop_ = std::max(1, 8 * font.metrics().aveCharWidth);
  }

  int Advance(const Item& item, int x) {
    if (item.code == U'\t') {
      if (expandTabs_) return tabStop_ - (x % tabStop_);
      return font_.AdvancePixels(U' ');
    }
    return font_.AdvancePixels(item.code);
  }

  LayoutLine Make(const std::vector<Item>& items, std::size_t from, std::size_t to) {
    LayoutLine line;
    int x = 0;
    int visible = 0;
    for (std::size_t i = from; i < to; ++i) {
      int advance = Advance(items[i], x);
      char32_t code = items[i].code == U'\t' ? U' ' : items[i].code;
      line.chars.push_back({code, advance, items[i].underline});
      x += advance;
      if (!IsSpace(items[i].code)) visible = x;
    }
    line.width = visible;
    return line;
  }

  // Greedy filling: as much as fits, ending at the last break opportunity;
  // a word longer than the line is cut between characters.
  void Wrap(const std::vector<Item>& items, std::size_t from, std::size_t to, int maxWidth,
            std::vector<LayoutLine>* lines) {
    std::size_t start = from;
    while (true) {
      std::size_t breakAt = start;  // last opportunity after start
      int x = 0;
      std::size_t i = start;
      bool overflow = false;
      for (; i < to; ++i) {
        if (i > start && CanBreakBetween(items[i - 1].code, items[i].code)) breakAt = i;
        int advance = Advance(items[i], x);
        if (!IsSpace(items[i].code) && x + advance > maxWidth && i > start) {
          overflow = true;
          break;
        }
        x += advance;
      }
      if (!overflow) {
        lines->push_back(Make(items, start, to));
        return;
      }
      std::size_t end = breakAt > start ? breakAt : i;
      std::size_t visibleEnd = end;  // spaces at a break belong to neither line
      while (visibleEnd > start && IsSpace(items[visibleEnd - 1].code)) --visibleEnd;
      lines->push_back(Make(items, start, visibleEnd));
      start = end;
      while (start < to && IsSpace(items[start].code)) ++start;
      if (start >= to) return;
    }
  }

 private:
  FontInstance& font_;
  bool expandTabs_;
  int tabStop_;
};

void AddEllipsis(FontInstance& font, LayoutLine* line, int maxWidth) {
  if (line->width <= maxWidth) return;
  int dot = font.AdvancePixels(U'.');
  int total = line->width;
  while (!line->chars.empty() && total + 3 * dot > maxWidth) {
    total -= line->chars.back().advance;
    line->chars.pop_back();
  }
  total = 0;
  for (const RunChar& c : line->chars) total += c.advance;
  for (int k = 0; k < 3; ++k) line->chars.push_back({U'.', dot, false});
  line->width = total + 3 * dot;
}

}  // namespace

std::vector<RunChar> MeasureRun(FontInstance& font, std::string_view gbk) {
  std::vector<RunChar> run;
  for (const GbkChar& c : SplitGbk(gbk)) run.push_back({c.code, font.AdvancePixels(c.code), false});
  return run;
}

TextLayout LayoutText(FontInstance& font, std::string_view gbk, int maxWidth, UINT format) {
  const bool singleLine = (format & DT_SINGLELINE) != 0;
  const bool prefixes = (format & DT_NOPREFIX) == 0;
  const bool showPrefix = (format & DT_HIDEPREFIX) == 0;

  // Characters, with '&' prefixes resolved: "&x" underlines x, "&&" is one '&'.
  std::vector<GbkChar> chars = SplitGbk(gbk);
  std::vector<Item> items;
  items.reserve(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i].code;
    if (prefixes && c == U'&') {
      if (i + 1 >= chars.size()) break;  // a lone '&' at the end prefixes nothing
      ++i;
      items.push_back({chars[i].code, chars[i].code != U'&' && showPrefix});
      continue;
    }
    items.push_back({c, false});
  }

  TextLayout layout;
  layout.lineHeight = font.metrics().height;
  if (gbk.empty()) return layout;  // no text has no lines and no height
  LineBuilder builder(font, format);
  const bool wrap = !singleLine && (format & DT_WORDBREAK) != 0;

  if (singleLine) {
    std::vector<Item> kept;
    for (const Item& item : items)
      if (item.code != U'\r' && item.code != U'\n') kept.push_back(item);
    items.swap(kept);
    layout.lines.push_back(builder.Make(items, 0, items.size()));
  } else {
    // Paragraphs end at CR, LF or CR LF; a break at the very end opens no line.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= items.size(); ++i) {
      bool end = i == items.size();
      if (!end && items[i].code != U'\r' && items[i].code != U'\n') continue;
      if (end && start == items.size() && start > 0) break;
      if (wrap && i > start)
        builder.Wrap(items, start, i, maxWidth, &layout.lines);
      else
        layout.lines.push_back(builder.Make(items, start, i));
      if (end) break;
      if (items[i].code == U'\r' && i + 1 < items.size() && items[i + 1].code == U'\n') ++i;
      start = i + 1;
    }
  }
  if ((format & DT_END_ELLIPSIS) != 0 && !wrap)
    for (LayoutLine& line : layout.lines) AddEllipsis(font, &line, maxWidth);
  for (const LayoutLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
  return layout;
}

}  // namespace platform::text_internal
