// The EDIT class: editing as the user does it, from the keyboard, the mouse
// and the clipboard.
//
// Typed characters arrive as WM_CHAR bytes; a double-byte character comes as
// two, lead byte first, and the lead byte waits here until its trail byte
// arrives, so the text never holds half a character.
#include <algorithm>
#include <string>

#include "control_common.h"
#include "platform/accessible.h"
#include "edit.h"
#include "platform/gbk.h"
#include "platform/user.h"

namespace platform::controls {
namespace {

// The high bit of GetKeyState shows whether the key was down when the message being handled was
// posted.
bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

bool ReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

// A password never leaves the box, whatever the box shows.
bool KeepsTextInside(HWND hwnd) { return (StyleOf(hwnd) & ES_PASSWORD) != 0; }

// Does the text still fit a box that does not scroll that way?
bool Fits(HWND hwnd, const EditState& s) {
  const DWORD style = StyleOf(hwnd);
  // A single-line box that scrolls horizontally always fits; otherwise its widest line must fit
  // the format rectangle. Multi-line boxes are judged by line count instead.
  if (!(style & ES_MULTILINE)) {
    if (style & ES_AUTOHSCROLL) return true;
    return s.layout.MaxWidth() <= Width(FormatRect(hwnd, s));
  }
  if (style & ES_AUTOVSCROLL) return true;
  return s.layout.LineCount() <= VisibleLines(hwnd, s);
}

void Refresh(HWND hwnd, EditState& s) {
  ScrollCaretIntoView(hwnd, s);
  UpdateCaret(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
  platform::a11y::Notify(hwnd, platform::a11y::Event::CaretMoved);
}

// After a change made by the user: EN_UPDATE before the new text is shown,
// EN_CHANGE after.
bool AnnounceChange(HWND hwnd) {
  platform::a11y::Notify(hwnd, platform::a11y::Event::TextChanged);
  if (!NotifyParent(hwnd, EN_UPDATE)) return false;
  // The new text is painted between EN_UPDATE and EN_CHANGE. If the EN_UPDATE handler destroyed
  // the box, nothing more runs.
  UpdateWindow(hwnd);
  return NotifyParent(hwnd, EN_CHANGE);
}

void MoveTo(HWND hwnd, EditState& s, std::size_t pos, bool extend) {
  s.buffer.MoveCaret(pos, extend);
  Refresh(hwnd, s);
}

std::size_t LineStartOf(const EditState& s, std::size_t pos) {
  return s.layout.Lines()[s.layout.LineOf(pos)].start;
}
std::size_t LineEndOf(const EditState& s, std::size_t pos) {
  return s.layout.Lines()[s.layout.LineOf(pos)].end;
}

void MoveLines(HWND hwnd, EditState& s, long delta, bool extend) {
  const std::size_t caret = s.buffer.Caret();
  const long line = static_cast<long>(s.layout.LineOf(caret));
  // The first Up or Down records the caret's x position, and later steps reuse it. Moving through
  // a short line and on to a longer one keeps the original column.
  if (s.preferredX < 0) s.preferredX = s.layout.XOf(caret);
  const long target = std::clamp<long>(line + delta, 0, static_cast<long>(s.layout.LineCount()) - 1);
  const int keep = s.preferredX;
  MoveTo(hwnd, s, s.layout.PosAt(static_cast<std::size_t>(target), keep), extend);
  // The column recorded before the move is written back, so the next vertical step uses it.
  s.preferredX = keep;
}

}  // namespace

std::string ShapeInput(HWND hwnd, std::string_view in) {
  const DWORD style = StyleOf(hwnd);
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    // Whole double-byte characters pass through untouched, so the case and line-break rules below
    // see only single bytes.
    std::size_t n = GbkCharLength(in.data() + i, in.size() - i);
    if (n == 2) {
      out.append(in.substr(i, 2));
      i += 2;
      continue;
    }
    char c = in[i++];
    if (c == '\r' || c == '\n') {
      // In a single-line box, everything from the first CR or LF onward is dropped.
      if (!(style & ES_MULTILINE)) break;  // one line only: stop at its end
      // CR LF, a lone CR and a lone LF each become one CR LF. For example, "a\nb\r\nc" becomes
      // "a\r\nb\r\nc".
      if (c == '\r' && i < in.size() && in[i] == '\n') ++i;
      out += "\r\n";
      continue;
    }
    if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out += c;
  }
  return out;
}

bool UserReplace(HWND hwnd, std::string_view insert, EditBuffer::Undo undo) {
  EditState* s = EditStateOf(hwnd);
  if (!s) return false;
  // Read-only input beeps but returns true, because the box still exists.
  if (ReadOnly(hwnd)) {
    MessageBeep(0);
    return true;
  }
  // This copies the whole buffer, including its undo slot, so a change that does not fit can be
  // taken back as if it never happened.
  EditBuffer before = s->buffer;
  EditBuffer::Result r = s->buffer.Replace(insert, undo);
  // When nothing changed, such as an empty insert over no selection or an insert cut entirely by
  // the limit, the caret is still refreshed and EN_MAXTEXT reports any cut.
  if (!r.changed) {
    Refresh(hwnd, *s);
    if (r.truncated) return NotifyParent(hwnd, EN_MAXTEXT);
    return true;
  }
  Relayout(hwnd, *s);
  // If the change overflows a box that does not scroll, the earlier buffer and layout are
  // restored, a beep sounds, and EN_MAXTEXT is sent instead of EN_CHANGE.
  if (!Fits(hwnd, *s)) {
    s->buffer = before;
    Relayout(hwnd, *s);
    MessageBeep(0);
    return NotifyParent(hwnd, EN_MAXTEXT);
  }
  s->buffer.SetModified(true);
  s->preferredX = -1;
  Refresh(hwnd, *s);
  // When the limit cut part of the insertion, EN_MAXTEXT comes before the change notifications,
  // and the chain stops if it destroyed the box.
  if (r.truncated && !NotifyParent(hwnd, EN_MAXTEXT)) return false;
  return AnnounceChange(hwnd);
}

bool UserDelete(HWND hwnd, bool forward) {
  EditState* s = EditStateOf(hwnd);
  if (!s) return false;
  if (ReadOnly(hwnd)) {
    MessageBeep(0);
    return true;
  }
  EditBuffer::Result r = forward ? s->buffer.DeleteForward() : s->buffer.DeleteBackward();
  // Backspace at the start or Delete at the end changes nothing and sends no notification.
  if (!r.changed) return true;
  Relayout(hwnd, *s);
  s->buffer.SetModified(true);
  s->preferredX = -1;
  Refresh(hwnd, *s);
  return AnnounceChange(hwnd);
}

void Copy(HWND hwnd) {
  EditState* s = EditStateOf(hwnd);
  // Password boxes never copy, cut or offer their text, whatever character they display.
  if (!s || !s->buffer.HasSelection() || KeepsTextInside(hwnd)) return;
  SetClipboardText(s->buffer.Selected());
}

void Cut(HWND hwnd) {
  EditState* s = EditStateOf(hwnd);
  if (!s || !s->buffer.HasSelection() || KeepsTextInside(hwnd) || ReadOnly(hwnd)) return;
  // Cut is a copy followed by a forward delete, which removes the selection under one undo
  // snapshot.
  Copy(hwnd);
  UserDelete(hwnd, true);
}

void Paste(HWND hwnd) {
  // Clipboard text is shaped by the style first, so a single-line box gets only the first line. An
  // empty result does nothing.
  std::string text = ShapeInput(hwnd, GetClipboardText());
  if (text.empty()) return;
  UserReplace(hwnd, text, EditBuffer::Undo::Snapshot);
}

void Undo(HWND hwnd) {
  EditState* s = EditStateOf(hwnd);
  if (!s || ReadOnly(hwnd) || !s->buffer.UndoLast()) return;
  Relayout(hwnd, *s);
  // The box is marked modified after any undo, even one that returns the text to its earlier
  // state.
  s->buffer.SetModified(true);
  Refresh(hwnd, *s);
  AnnounceChange(hwnd);
}

void OnKeyDown(HWND hwnd, EditState& s, UINT vk) {
  const bool shift = KeyDown(VK_SHIFT);
  const bool ctrl = KeyDown(VK_CONTROL);
  const bool multiline = (StyleOf(hwnd) & ES_MULTILINE) != 0;
  const std::size_t caret = s.buffer.Caret();
  // Any key except Up, Down, Page Up and Page Down forgets the kept column.
  if (vk != VK_UP && vk != VK_DOWN && vk != VK_PRIOR && vk != VK_NEXT) s.preferredX = -1;
  switch (vk) {
    case VK_LEFT:
      // With a selection and no Shift, Left and Right collapse the selection to its near or far
      // end instead of stepping.
      if (s.buffer.HasSelection() && !shift) return MoveTo(hwnd, s, s.buffer.SelMin(), false);
      return MoveTo(hwnd, s, ctrl ? s.buffer.PrevWord(caret) : s.buffer.PrevChar(caret), shift);
    case VK_RIGHT:
      if (s.buffer.HasSelection() && !shift) return MoveTo(hwnd, s, s.buffer.SelMax(), false);
      return MoveTo(hwnd, s, ctrl ? s.buffer.NextWord(caret) : s.buffer.NextChar(caret), shift);
    case VK_UP:
      // A single-line box treats Up and Down like Left and Right.
      if (!multiline) return MoveTo(hwnd, s, s.buffer.PrevChar(caret), shift);
      return MoveLines(hwnd, s, -1, shift);
    case VK_DOWN:
      if (!multiline) return MoveTo(hwnd, s, s.buffer.NextChar(caret), shift);
      return MoveLines(hwnd, s, 1, shift);
    case VK_PRIOR:
      if (multiline) MoveLines(hwnd, s, -static_cast<long>(VisibleLines(hwnd, s)), shift);
      return;
    case VK_NEXT:
      if (multiline) MoveLines(hwnd, s, static_cast<long>(VisibleLines(hwnd, s)), shift);
      return;
    case VK_HOME: return MoveTo(hwnd, s, ctrl ? 0 : LineStartOf(s, caret), shift);
    case VK_END: return MoveTo(hwnd, s, ctrl ? s.buffer.Size() : LineEndOf(s, caret), shift);
    case VK_DELETE:
      // Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes, in addition to the
      // Ctrl+letter commands below.
      if (shift) return Cut(hwnd);
      UserDelete(hwnd, true);
      return;
    case VK_INSERT:
      if (ctrl) return Copy(hwnd);
      if (shift) return Paste(hwnd);
      return;
    default: break;
  }
  // The letter commands need Ctrl; plain letters arrive as WM_CHAR instead.
  if (!ctrl) return;
  switch (vk) {
    case 'A':
      s.buffer.SelectAll();
      Refresh(hwnd, s);
      return;
    case 'C': return Copy(hwnd);
    case 'X': return Cut(hwnd);
    case 'V': return Paste(hwnd);
    case 'Z': return Undo(hwnd);
    default: return;
  }
}

void OnChar(HWND hwnd, EditState& s, unsigned char c) {
  const DWORD style = StyleOf(hwnd);
  // The lead byte held from the previous WM_CHAR is inserted with this byte only if GBK reads the
  // pair as one character.
  if (s.pendingLead >= 0) {
    char pair[2] = {static_cast<char>(s.pendingLead), static_cast<char>(c)};
    s.pendingLead = -1;
    if (GbkCharLength(pair, 2) == 2) {
      // ES_NUMBER refuses every double-byte character.
      if (style & ES_NUMBER) {
        MessageBeep(0);
        return;
      }
      UserReplace(hwnd, std::string_view(pair, 2), EditBuffer::Undo::Typing);
      return;
    }
    // Not a trail byte: the lead byte is dropped and this byte stands alone.
  }
  // A byte in the lead range waits for the next WM_CHAR instead of being inserted alone.
  if (c >= 0x81 && c <= 0xFE) {
    s.pendingLead = c;
    return;
  }
  switch (c) {
    case '\b': UserDelete(hwnd, false); return;
    case '\r':
      if (style & ES_MULTILINE) UserReplace(hwnd, "\r\n", EditBuffer::Undo::Typing);
      return;
    case '\t':
      if (style & ES_MULTILINE) UserReplace(hwnd, "\t", EditBuffer::Undo::Typing);
      return;
    default: break;
  }
  // Other control characters (Ctrl+letters among them) are commands, taken
  // from the keys themselves.
  if (c < 0x20 || c == 0x7F) return;
  // ES_NUMBER accepts only ASCII digits; any other byte beeps and is dropped.
  if ((style & ES_NUMBER) && (c < '0' || c > '9')) {
    MessageBeep(0);
    return;
  }
  char one = static_cast<char>(c);
  // Each typed byte uses Typing undo, so consecutive characters at the caret are undone together.
  UserReplace(hwnd, ShapeInput(hwnd, std::string_view(&one, 1)), EditBuffer::Undo::Typing);
}

void OnMouseDown(HWND hwnd, EditState& s, POINT p, bool doubleClick) {
  if (!s.focused) {
    SetFocus(hwnd);
    if (!EditStateOf(hwnd)) return;  // destroyed by a focus handler
  }
  // A press on a drawn scroll bar is handled there and does not move the caret.
  if (PressScrollBar(hwnd, s, p)) return;
  s.preferredX = -1;
  const std::size_t pos = PosFromPoint(hwnd, s, p);
  if (doubleClick) {
    std::size_t from, to;
    s.buffer.WordAt(pos, &from, &to);
    s.buffer.Select(from, to);
    Refresh(hwnd, s);
    return;
  }
  // Shift extends the selection from the existing anchor. Capture keeps mouse moves arriving while
  // the drag leaves the box.
  s.buffer.MoveCaret(pos, KeyDown(VK_SHIFT));
  Refresh(hwnd, s);
  SetCapture(hwnd);
  s.dragging = true;
}

void OfferSelection(HWND hwnd) {
  EditState* s = EditStateOf(hwnd);
  if (!s || !s->buffer.HasSelection() || KeepsTextInside(hwnd)) return;
  SetPrimarySelectionText(s->buffer.Selected());
}

void PastePrimary(HWND hwnd, EditState& s, POINT p) {
  if (!s.focused) {
    SetFocus(hwnd);
    if (!EditStateOf(hwnd)) return;  // destroyed by a focus handler
  }
  std::string text = ShapeInput(hwnd, GetPrimarySelectionText());
  // A read-only box pastes nothing, although focus still moves. The caret jumps to the pointer
  // without extending, so any selection is dropped before the insert.
  if (text.empty() || ReadOnly(hwnd)) return;
  s.buffer.MoveCaret(PosFromPoint(hwnd, s, p), false);
  UserReplace(hwnd, text, EditBuffer::Undo::Snapshot);
}

void OnMouseMove(HWND hwnd, EditState& s, POINT p) {
  if (!s.dragging) return;
  const std::size_t pos = PosFromPoint(hwnd, s, p);
  // A move that lands on the caret's current position changes nothing and skips the redraw.
  if (pos == s.buffer.Caret()) return;
  s.buffer.MoveCaret(pos, true);
  Refresh(hwnd, s);
}

}  // namespace platform::controls
