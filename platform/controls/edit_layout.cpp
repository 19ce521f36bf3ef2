/*
 * Lays out edit text into lines and records the x of every byte offset. Build walks the GBK
 * characters once with the supplied measure, splitting at line breaks and wrapping after blanks.
 * LineOf, XOf, PosAt and MaxWidth then answer caret, click and scroll questions from those stored
 * lines.
 */
#include "edit_layout.h"

#include <algorithm>

#include "platform/gbk.h"

namespace platform::controls {

void EditLayout::Build(const std::string& text, bool multiline, int wrapWidth, const MeasureChar& measure) {
  lines_.clear();
  std::size_t pos = 0;
  const std::size_t n = text.size();
  EditLine line;
  line.start = 0;
  line.xs.push_back(0);
  // Holds the offset of the last space or tab on the current line; a wrap goes just after it, so
  // the blank stays at the end of the upper line.
  std::size_t lastBlank = std::string::npos;  // break opportunity: after this blank

  auto finish = [&](std::size_t end, std::size_t next) {
    line.end = end;
    line.next = next;
    // After a wrap, offsets past the wrap point were already measured; the resize drops them so
    // that xs keeps exactly end - start + 1 entries.
    line.xs.resize(end - line.start + 1);
    lines_.push_back(std::move(line));
    line = EditLine{};
    line.start = next;
    line.xs.push_back(0);
    lastBlank = std::string::npos;
  };

  while (pos < n) {
    if (multiline && (text[pos] == '\n' || (text[pos] == '\r' && pos + 1 < n && text[pos + 1] == '\n'))) {
      std::size_t br = text[pos] == '\n' ? 1 : 2;
      finish(pos, pos + br);
      pos += br;
      continue;
    }
    std::size_t len = GbkCharLength(text.data() + pos, n - pos);
    int w = measure(text.data() + pos, len);
    int x = line.xs.back();
    // A space never starts a wrap, so blanks may run past wrapWidth, and pos > line.start keeps at
    // least one character on every line; the characters after the wrap point are measured again
    // from x 0.
    if (multiline && wrapWidth > 0 && x + w > wrapWidth && pos > line.start && text[pos] != ' ') {
      // Wrap after the last blank of the line, or here when a word is
      // longer than the line.
      std::size_t at = lastBlank != std::string::npos ? lastBlank + 1 : pos;
      finish(at, at);
      pos = at;
      continue;
    }
    for (std::size_t i = 1; i < len; ++i) line.xs.push_back(x);
    line.xs.push_back(x + w);
    if (text[pos] == ' ' || text[pos] == '\t') lastBlank = pos;
    pos += len;
  }
  finish(n, n);
  // A wrap leaves the last recorded line's next at n; keep it consistent.
  lines_.back().next = n;
}

std::size_t EditLayout::LineOf(std::size_t pos) const {
  for (std::size_t i = 0; i + 1 < lines_.size(); ++i)
    if (pos < lines_[i + 1].start) return i;
  return lines_.size() - 1;
}

int EditLayout::XOf(std::size_t pos) const {
  const EditLine& l = lines_[LineOf(pos)];
  if (pos <= l.start) return 0;
  if (pos >= l.end) return l.Width();
  return l.xs[pos - l.start];
}

std::size_t EditLayout::PosAt(std::size_t line, int x) const {
  if (lines_.empty()) return 0;
  if (line >= lines_.size()) line = lines_.size() - 1;
  const EditLine& l = lines_[line];
  std::size_t best = l.start;
  int bestDist = x < 0 ? -x : x;
  for (std::size_t i = 1; i < l.xs.size(); ++i) {
    // Only offsets whose x moved are character boundaries.
    if (l.xs[i] == l.xs[i - 1]) continue;
    int d = l.xs[i] - x;
    if (d < 0) d = -d;
    if (d < bestDist) {
      bestDist = d;
      best = l.start + i;
    }
  }
  return best;
}

int EditLayout::MaxWidth() const {
  int w = 0;
  for (const EditLine& l : lines_) w = std::max(w, l.Width());
  return w;
}

}  // namespace platform::controls
