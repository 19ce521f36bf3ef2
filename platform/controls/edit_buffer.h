// The text of an edit box and the commands that change it: selection,
// character and word steps over GBK text, replacement under the length
// limit, and one level of undo. No window here; the EDIT class drives it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::controls {

class EditBuffer {
 public:
  static constexpr std::size_t kDefaultLimit = 30000;

  enum class Undo {
    None,      // not undoable: the undo state is dropped
    Snapshot,  // the state before this change can be restored
    Typing,    // as Snapshot, but joins a run of typing at the caret
  };
  struct Result {
    bool changed = false;    // the text differs from before
    bool truncated = false;  // part of the insertion fell past the limit
  };

  const std::string& Text() const { return text_; }
  std::size_t Size() const { return text_.size(); }
  std::size_t Anchor() const { return anchor_; }
  std::size_t Caret() const { return caret_; }
  std::size_t SelMin() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t SelMax() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }
  std::string Selected() const { return text_.substr(SelMin(), SelMax() - SelMin()); }

  // Replaces the whole text: caret at the start, undo dropped, not modified.
  void SetText(std::string_view text);

  // Both ends are clamped to the text and moved off the middle of a
  // double-byte character (to its start).
  void Select(std::size_t anchor, std::size_t caret);
  void MoveCaret(std::size_t pos, bool extend);
  void SelectAll() { Select(0, text_.size()); }

  std::size_t Snap(std::size_t pos) const;
  std::size_t PrevChar(std::size_t pos) const;
  std::size_t NextChar(std::size_t pos) const;
  // Word steps for Ctrl+arrows, and the word around a point for double-click.
  std::size_t PrevWord(std::size_t pos) const;
  std::size_t NextWord(std::size_t pos) const;
  void WordAt(std::size_t pos, std::size_t* start, std::size_t* end) const;

  // Replaces the selection with insert, cut at the limit on a character
  // boundary; the caret ends after the inserted text.
  Result Replace(std::string_view insert, Undo undo);
  // Backspace and Delete: the selection, or the character before/after the caret.
  Result DeleteBackward();
  Result DeleteForward();

  bool CanUndo() const { return canUndo_; }
  // Swaps the text with the saved state, so undoing again redoes.
  bool UndoLast();
  void EmptyUndo();

  std::size_t Limit() const { return limit_; }
  void SetLimit(std::size_t limit) { limit_ = limit; }
  bool Modified() const { return modified_; }
  void SetModified(bool m) { modified_ = m; }

 private:
  void SaveUndo();

  std::string text_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  std::size_t limit_ = kDefaultLimit;
  bool modified_ = false;

  bool canUndo_ = false;
  std::string undoText_;
  std::size_t undoAnchor_ = 0;
  std::size_t undoCaret_ = 0;
  bool typingRun_ = false;  // the last change was typing ending at runEnd_
  std::size_t runEnd_ = 0;
};

}  // namespace platform::controls
