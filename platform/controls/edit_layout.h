// Lines and horizontal positions of an edit box's text. The box supplies a
// measure of single characters (in its font, or the password character), so
// what is drawn, where the caret stands and what a click hits all agree.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::controls {

struct EditLine {
  std::size_t start = 0;
  std::size_t end = 0;   // end of the visible characters (before a line break)
  std::size_t next = 0;  // start of the following line
  std::vector<int> xs;   // x of each byte offset start..end; the inside of a
                         // double-byte character shares its start's x
  int Width() const { return xs.empty() ? 0 : xs.back(); }
};

class EditLayout {
 public:
  // Width in pixels of the character text[0, length).
  using MeasureChar = std::function<int(const char* text, std::size_t length)>;

  // Splits text into lines at CR LF or LF (multi-line only) and, with
  // wrapWidth > 0, wraps words that pass that width.
  void Build(const std::string& text, bool multiline, int wrapWidth, const MeasureChar& measure);

  const std::vector<EditLine>& Lines() const { return lines_; }
  std::size_t LineCount() const { return lines_.size(); }
  // The line holding pos; a position at a wrap point belongs to the later line.
  std::size_t LineOf(std::size_t pos) const;
  int XOf(std::size_t pos) const;  // within its line
  // The character boundary of line nearest to x.
  std::size_t PosAt(std::size_t line, int x) const;
  int MaxWidth() const;

 private:
  std::vector<EditLine> lines_{EditLine{0, 0, 0, {0}}};
};

}  // namespace platform::controls
