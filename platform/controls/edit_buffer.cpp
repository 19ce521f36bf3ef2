/*
 * The edit box's text model. It keeps a GBK byte string with an anchor and a caret held on
 * character starts. It moves by characters, treating CR LF as one step, and by words grouped by
 * character class, and it changes text only through Replace. Replace trims an insertion to the
 * limit on whole characters, then takes or skips an undo snapshot, and a run of typing at the
 * caret shares one snapshot. The single undo slot is swapped with the live state, so calling
 * UndoLast twice restores the change.
 */
#include "edit_buffer.h"

#include <algorithm>

#include "platform/gbk.h"

namespace platform::controls {
namespace {

// Character classes for word steps: blanks, ASCII word characters,
// double-byte characters, and other punctuation each form their own runs.
enum class CharClass { Blank, Word, Wide, Other };

CharClass ClassAt(const std::string& t, std::size_t pos) {
  unsigned char c = static_cast<unsigned char>(t[pos]);
  // This test comes before the ASCII tests because a lead byte is 0x80 or above and would
  // otherwise count as Word. A high byte that GBK does not pair still falls to Word.
  if (GbkCharLength(t.data() + pos, t.size() - pos) == 2) return CharClass::Wide;
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return CharClass::Blank;
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80)
    return CharClass::Word;
  return CharClass::Other;
}

}  // namespace

void EditBuffer::SetText(std::string_view text) {
  text_.assign(text);
  anchor_ = caret_ = 0;
  modified_ = false;
  EmptyUndo();
}

std::size_t EditBuffer::Snap(std::size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  // Inside the text, a position moves back to the start of the character containing it; anything
  // at or past the end becomes the end.
  return GbkCharStart(text_, pos);
}

void EditBuffer::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = Snap(anchor);
  caret_ = Snap(caret);
  typingRun_ = false;
}

void EditBuffer::MoveCaret(std::size_t pos, bool extend) {
  caret_ = Snap(pos);
  if (!extend) anchor_ = caret_;
  typingRun_ = false;
}

std::size_t EditBuffer::PrevChar(std::size_t pos) const {
  pos = Snap(pos);
  if (pos == 0) return 0;
  // Stepping back from pos - 1 finds the start of the character that ends at pos.
  std::size_t p = GbkCharStart(text_, pos - 1);
  // A line break is one step.
  if (p > 0 && text_[p] == '\n' && text_[p - 1] == '\r') --p;
  return p;
}

std::size_t EditBuffer::NextChar(std::size_t pos) const {
  pos = Snap(pos);
  if (pos >= text_.size()) return text_.size();
  if (text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') return pos + 2;
  return pos + GbkCharLength(text_.data() + pos, text_.size() - pos);
}

std::size_t EditBuffer::PrevWord(std::size_t pos) const {
  pos = Snap(pos);
  while (pos > 0 && ClassAt(text_, PrevChar(pos)) == CharClass::Blank) pos = PrevChar(pos);
  if (pos == 0) return 0;
  // The run's class comes from the character before pos once blanks are skipped. From 6 in "ab
  // cd", no blanks are skipped, the class is Word, and the step stops at 4.
  CharClass c = ClassAt(text_, PrevChar(pos));
  while (pos > 0 && ClassAt(text_, PrevChar(pos)) == c) pos = PrevChar(pos);
  return pos;
}

std::size_t EditBuffer::NextWord(std::size_t pos) const {
  pos = Snap(pos);
  if (pos >= text_.size()) return text_.size();
  // The step skips the rest of the current run and then the blanks after it, so from 0 in "ab  cd"
  // the result is 4.
  CharClass c = ClassAt(text_, pos);
  if (c != CharClass::Blank)
    while (pos < text_.size() && ClassAt(text_, pos) == c) pos = NextChar(pos);
  while (pos < text_.size() && ClassAt(text_, pos) == CharClass::Blank) pos = NextChar(pos);
  return pos;
}

void EditBuffer::WordAt(std::size_t pos, std::size_t* start, std::size_t* end) const {
  pos = Snap(pos);
  if (text_.empty()) {
    *start = *end = 0;
    return;
  }
  // At the end of the text, the run before the end is used, so a double-click past the last
  // character selects the last word.
  if (pos >= text_.size()) pos = PrevChar(text_.size());
  CharClass c = ClassAt(text_, pos);
  std::size_t s = pos;
  while (s > 0 && ClassAt(text_, PrevChar(s)) == c) s = PrevChar(s);
  std::size_t e = pos;
  while (e < text_.size() && ClassAt(text_, e) == c) e = NextChar(e);
  *start = s;
  *end = e;
}

void EditBuffer::SaveUndo() {
  undoText_ = text_;
  undoAnchor_ = anchor_;
  undoCaret_ = caret_;
  canUndo_ = true;
}

EditBuffer::Result EditBuffer::Replace(std::string_view insert, Undo undo) {
  Result r;
  const std::size_t from = SelMin();
  const std::size_t to = SelMax();
  const std::size_t kept = text_.size() - (to - from);
  // room is the number of bytes that may go in once the selection is removed. For example, limit
  // 10, text 8 and selection 2 give kept 6 and room 4.
  const std::size_t room = limit_ > kept ? limit_ - kept : 0;
  if (insert.size() > room) {
    // Cut on a character boundary: never keep half of a double-byte character.
    std::size_t fit = 0;
    while (fit < insert.size()) {
      std::size_t n = GbkCharLength(insert.data() + fit, insert.size() - fit);
      // A double-byte character that would cross room is left out whole. With room 3 and an
      // insertion of "ab" plus one double-byte character, only "ab" goes in.
      if (fit + n > room) break;
      fit += n;
    }
    insert = insert.substr(0, fit);
    r.truncated = true;
  }
  // With nothing to remove and nothing left to insert, the text is unchanged, though truncated may
  // still be set.
  if (from == to && insert.empty()) return r;

  // A typed insertion joins the previous snapshot only when nothing is selected, the caret is
  // still where the last typing ended, and a snapshot exists. Typing "abc" is therefore undone in
  // one step.
  const bool joinsRun = undo == Undo::Typing && typingRun_ && from == to && caret_ == runEnd_ && canUndo_;
  if (undo == Undo::None) {
    EmptyUndo();
  } else if (!joinsRun) {
    SaveUndo();
  }
  text_.replace(from, to - from, insert);
  // The selection collapses to just after the inserted text.
  anchor_ = caret_ = from + insert.size();
  typingRun_ = undo == Undo::Typing;
  runEnd_ = caret_;
  r.changed = true;
  return r;
}

EditBuffer::Result EditBuffer::DeleteBackward() {
  if (!HasSelection()) {
    if (caret_ == 0) return {};
    // The selection is widened over one character, so Replace removes it under the same limit and
    // undo handling.
    anchor_ = PrevChar(caret_);
  }
  return Replace({}, Undo::Snapshot);
}

EditBuffer::Result EditBuffer::DeleteForward() {
  if (!HasSelection()) {
    if (caret_ >= text_.size()) return {};
    anchor_ = NextChar(caret_);
  }
  return Replace({}, Undo::Snapshot);
}

bool EditBuffer::UndoLast() {
  if (!canUndo_) return false;
  std::swap(text_, undoText_);
  std::swap(anchor_, undoAnchor_);
  std::swap(caret_, undoCaret_);
  // The restored positions are snapped against the text that was swapped in.
  anchor_ = Snap(anchor_);
  caret_ = Snap(caret_);
  typingRun_ = false;
  return true;
}

void EditBuffer::EmptyUndo() {
  canUndo_ = false;
  undoText_.clear();
  undoAnchor_ = undoCaret_ = 0;
  typingRun_ = false;
}

}  // namespace platform::controls
