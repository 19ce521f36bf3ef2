/*
 * Lays tip text out into positioned runs, each with its own font description and colour, from a
 * small tag markup written either as <tag> or as <!tag!>. Layouter::Run splits the text at tags.
 * Tag changes the font, colour, background or border colour, or starts a new line. TextRun cuts
 * plain text into pieces at line breaks and at a per-line byte limit, and Draw records one run per
 * piece. Sizes come from the TipTextMeasure the caller passes, and the font description is changed
 * in place, so the caller's LOGFONTA ends in whatever state the tags left it. Layout stops with a
 * cut flag once the line limit is reached.
 */
#include "units/extended/tip_window_markup.h"

#include <algorithm>
#include <cstdint>

#include "platform/gbk.h"

namespace ondra::tessary {
namespace {

constexpr LONG kBoldBits = 700;
// Upper bound on maxLines, however tall the screen.
constexpr int kMostLines = 20;

bool IsBreakByte(char c) { return c == '\r' || c == '\n'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = s.find(from, pos);
    if (at == std::string::npos) break;
    out.append(s, pos, at - pos);
    out.append(to);
    pos = at + from.size();
  }
  if (pos == 0) return;
  out.append(s, pos, std::string::npos);
  s.swap(out);
}

// One piece of a text run. A blank piece stands for a run of CR/LF bytes and
// advances the next line by half a line only.
struct Piece {
  std::size_t start = 0;
  std::size_t length = 0;
  bool blank = false;
};

class Layouter {
 public:
  Layouter(LOGFONTA& font, const TipLayoutSettings& settings, TipTextMeasure& measure)
      : font_(font), settings_(settings), measure_(measure) {}

  TipLayout Run(std::string_view text) {
    const RECT& m = settings_.margins;
    x_ = m.left;
    y_ = m.top;
    out_.widest = m.left;
    out_.lines = 0;
    onLine_ = 0;
    out_.background = settings_.infoBackground;
    out_.border = 0;
    colour_ = 0;

    const SIZE w = measure_.Extent(font_, "W");
    out_.lineHeight = w.cy + 1;
    // The byte limit per line comes from how many W's fit across the screen: 1920 / 11 = 174, so
    // 169; fewer than 15 gives 10.
    const int perW = static_cast<int>(settings_.screen.cx / std::max<LONG>(w.cx, 1));
    out_.charsPerLine = perW < 15 ? 10 : perW - 5;
    // The line limit is the number of lines that fit at the W height plus 5, held between 1 and
    // kMostLines: 1080 / (15 + 5) = 54, held at 20.
    out_.maxLines =
        std::clamp(static_cast<int>(settings_.screen.cy / std::max<LONG>(w.cy + 5, 1)), 1, kMostLines);

    const bool angle = settings_.mode == TipMarkupMode::Angle;
    const std::string_view open = angle ? "<" : "<!";
    const std::string_view close = angle ? ">" : "!>";
    std::size_t pos = 0;
    // Text before each tag is laid out first; an unclosed tag takes the rest of the text as its
    // body.
    while (pos < text.size() && !out_.cut) {
      const std::size_t at = text.find(open, pos);
      if (at == std::string_view::npos) {
        TextRun(text.substr(pos));
        break;
      }
      if (at > pos) {
        TextRun(text.substr(pos, at - pos));
        if (out_.cut) break;
      }
      const std::size_t inner = at + open.size();
      const std::size_t end = text.find(close, inner);
      if (end == std::string_view::npos) {
        Tag(text.substr(inner));
        break;
      }
      Tag(text.substr(inner, end - inner));
      pos = end + close.size();
    }
    out_.lastY = y_;
    return std::move(out_);
  }

 private:
  void NewLine(int advance) {
    x_ = settings_.margins.left;
    y_ += advance;
    ++out_.lines;
    onLine_ = 0;
  }

  void Tag(std::string_view raw) {
    if (raw.empty()) return;
    std::string tag = Lower(raw);
    const bool closing = tag[0] == '/';
    if (closing) tag.erase(0, 1);
    if (tag == "b" || tag == "bold") {
      font_.lfWeight = closing ? (font_.lfWeight & ~kBoldBits) : (font_.lfWeight | kBoldBits);
    } else if (tag == "i" || tag == "italic") {
      font_.lfItalic = closing ? 0 : 1;
    } else if (tag == "u" || tag == "underline") {
      font_.lfUnderline = closing ? 0 : 1;
    } else if (tag == "s" || tag == "strikeout") {
      font_.lfStrikeOut = closing ? 0 : 1;
    } else if (!tag.empty() && tag[0] == 'c') {
      colour_ = closing ? 0 : TipColourValue(tag);
    } else if (tag == "br") {
      NewLine(out_.lineHeight);
    } else if (tag == "p") {
      NewLine(out_.lineHeight * 3 / 2);
    } else if (tag.starts_with("backcolor")) {
      out_.background = TipColourValue(tag);
    } else if (tag.starts_with("bordercolor")) {
      out_.border = TipColourValue(tag);
    }
  }

  // Cuts a run into pieces at CR/LF and at the characters-per-line limit,
  // counting bytes, never inside a double-byte character.
  std::vector<Piece> Cut(const std::string& s) const {
    std::vector<Piece> pieces;
    const std::size_t n = s.size();
    const std::size_t limit = static_cast<std::size_t>(out_.charsPerLine);
    std::size_t onLine = static_cast<std::size_t>(onLine_);
    std::size_t pos = 0;
    while (pos < n) {
      if (IsBreakByte(s[pos])) {
        while (pos < n && IsBreakByte(s[pos])) ++pos;
        pieces.push_back(Piece{pos, 0, true});
        onLine = 0;
        continue;
      }
      const std::size_t start = pos;
      while (pos < n && !IsBreakByte(s[pos])) {
        const std::size_t len = platform::GbkCharLength(s.data() + pos, n - pos);
        // Stops before a character would push the line past the limit; onLine_ carries bytes
        // already on the line from earlier runs, and only into the first piece.
        if (onLine + (pos - start) + len > limit) break;
        pos += len;
      }
      pieces.push_back(Piece{start, pos - start, false});
      onLine = 0;
      // After a text piece, one break byte and any LFs after it are eaten with no blank piece, so
      // "a\r\n\r\nb" gives "a", a blank, then "b": a full line, then half a line, before b.
      if (pos < n && IsBreakByte(s[pos])) {
        ++pos;
        while (pos < n && s[pos] == '\n') ++pos;
      }
    }
    return pieces;
  }

  void Draw(std::string_view text) {
    // An empty piece makes no run but is still measured and advances x by the extent of empty
    // text.
    if (!text.empty()) {
      TipRun run;
      run.x = x_;
      run.y = y_;
      run.text.assign(text);
      run.font = font_;
      run.colour = colour_;
      out_.runs.push_back(std::move(run));
    }
    x_ += measure_.Extent(font_, text).cx;
    out_.widest = std::max(out_.widest, x_);
  }

  void TextRun(std::string_view raw) {
    // A run that starts on a full page only marks the layout cut.
    if (out_.lines >= out_.maxLines) {
      out_.cut = true;
      return;
    }
    std::string s(raw);
    if (settings_.mode == TipMarkupMode::Angle) {
      // &lt; and &gt; are replaced first, so &-lt; survives to become a literal &lt;.
      ReplaceAll(s, "&lt;", "<");
      ReplaceAll(s, "&gt;", ">");
      ReplaceAll(s, "&-lt;", "&lt;");
      ReplaceAll(s, "&-gt;", "&gt;");
    }
    const std::vector<Piece> pieces = Cut(s);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) {
        const Piece& before = pieces[i - 1];
        // After a blank piece the next line is half a line down, otherwise a full line.
        NewLine(before.blank ? out_.lineHeight / 2 : out_.lineHeight);
      }
      // On the last allowed line with pieces still to come, the rest becomes "..." and layout
      // stops.
      if (out_.lines >= out_.maxLines - 1 && i + 1 < pieces.size()) {
        Draw("...");
        out_.cut = true;
        return;
      }
      Draw(std::string_view(s).substr(pieces[i].start, pieces[i].length));
    }
    // Only the last piece stays on the current line, so its length is what the next run's first
    // piece counts from.
    if (!pieces.empty()) onLine_ += static_cast<int>(pieces.back().length);
  }

  LOGFONTA& font_;
  const TipLayoutSettings& settings_;
  TipTextMeasure& measure_;
  TipLayout out_;
  int x_ = 0;
  int y_ = 0;
  int onLine_ = 0;
  COLORREF colour_ = 0;
};

}  // namespace

TipLayout LayOutTipMarkup(std::string_view text, LOGFONTA& font, const TipLayoutSettings& settings,
                          TipTextMeasure& measure) {
  return Layouter(font, settings, measure).Run(text);
}

std::string TipTextWithBreaks(std::string_view text, TipMarkupMode mode) {
  std::string s(text);
  const std::string_view br = mode == TipMarkupMode::Angle ? "<br>" : "<!br!>";
  // CRLF is replaced first, so it makes one break, not two.
  ReplaceAll(s, "\r\n", br);
  ReplaceAll(s, "\n", br);
  return s;
}

COLORREF TipColourValue(std::string_view tag) {
  const std::size_t eq = tag.find('=');
  if (eq == std::string_view::npos) return 0;
  const std::string value = Lower(tag.substr(eq + 1));
  // COLORREF keeps red in the low byte.
  if (value == "red") return 0x0000FF;
  if (value == "green") return 0x00FF00;
  if (value == "blue") return 0xFF0000;
  if (value == "gray") return 0x808080;
  if (value == "-1") return 0xFFFFFFFF;
  // Anything else is read as decimal up to the first non-digit and capped at 0xFFFFFFFF: "c=255"
  // gives 255, "c=x" gives 0.
  std::uint64_t v = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    v = std::min<std::uint64_t>(v * 10 + static_cast<std::uint64_t>(c - '0'), 0xFFFFFFFFu);
  }
  return static_cast<COLORREF>(v);
}

}  // namespace ondra::tessary
