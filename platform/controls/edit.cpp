// The EDIT class: its messages.
//
// The text lives in the box (WM_GETTEXT and WM_SETTEXT are answered here).
// Non-client messages go to the default handling, so a subclass that
// overrides WM_NCCALCSIZE, WM_NCPAINT, WM_NCHITTEST or WM_ERASEBKGND and
// calls on to this procedure for the rest sees its client rectangle honoured.
#include <algorithm>
#include <cstring>
#include <memory>

#include "control_common.h"
#include "platform/accessible.h"
#include "edit.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace platform::controls {
namespace {

constexpr char kProp[] = "Ondra.Edit";
// These are the limits used when EM_LIMITTEXT is given zero; ES_MULTILINE decides which one
// applies.
constexpr std::size_t kNoLimitSingle = 0x7FFFFFFE;
constexpr std::size_t kNoLimitMulti = 0xFFFFFFFF;

bool Multiline(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }

// ScrollCaretIntoView may change the state, so it runs before UpdateCaret, which only reads the
// state.
void Refresh(HWND hwnd, EditState& s) {
  ScrollCaretIntoView(hwnd, s);
  UpdateCaret(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
  platform::a11y::Notify(hwnd, platform::a11y::Event::CaretMoved);
}

void SetStyleBit(HWND hwnd, DWORD bit, bool on) {
  LONG_PTR st = GetWindowLongPtrA(hwnd, GWL_STYLE);
  st = on ? (st | static_cast<LONG_PTR>(bit)) : (st & ~static_cast<LONG_PTR>(bit));
  SetWindowLongPtrA(hwnd, GWL_STYLE, st);
}

// Line number for EM_LINEINDEX and friends: -1 means the caret's line.
std::size_t LineArg(const EditState& s, WPARAM w) {
  // wParam is read as a signed int so that -1 can select the caret's line; any other value is used
  // as a line number.
  if (static_cast<int>(w) == -1) return s.layout.LineOf(s.buffer.Caret());
  return static_cast<std::size_t>(w);
}

// Both ends are read as signed ints. A start of -1 drops the selection. Any other negative value
// means the end of the text, and values past the end are clamped. For example, (2, -1) on a
// 10-byte text selects 2 to 10, and Select then snaps both ends to character starts.
LRESULT SetSelection(HWND hwnd, EditState& s, WPARAM w, LPARAM l) {
  const long start = static_cast<long>(static_cast<int>(w));
  const long end = static_cast<long>(static_cast<int>(l));
  const std::size_t size = s.buffer.Size();
  if (start == -1) {
    // Deselect, keeping the caret where it is.
    s.buffer.MoveCaret(s.buffer.Caret(), false);
  } else {
    std::size_t a = start < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(start), size);
    std::size_t b = end < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(end), size);
    s.buffer.Select(a, b);
  }
  // This clears the column kept by Up and Down. Unlike Refresh, it does not scroll the caret into
  // view; EM_SCROLLCARET does that.
  s.preferredX = -1;
  UpdateCaret(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
  platform::a11y::Notify(hwnd, platform::a11y::Event::CaretMoved);
  return 0;
}

// This follows the EM_GETLINE convention: the first WORD of the caller's buffer holds its size in
// bytes, and the line text is copied over that WORD.
LRESULT GetLine(const EditState& s, WPARAM w, LPARAM l, bool multiline) {
  char* buf = reinterpret_cast<char*>(l);
  if (!buf) return 0;
  WORD room;
  std::memcpy(&room, buf, sizeof room);
  std::size_t line = multiline ? static_cast<std::size_t>(w) : 0;
  if (line >= s.layout.LineCount()) return 0;
  const EditLine& ln = s.layout.Lines()[line];
  std::size_t n = std::min<std::size_t>(ln.end - ln.start, room);
  std::memcpy(buf, s.buffer.Text().data() + ln.start, n);
  // The text is zero-terminated only when room is left over. A line that fills the buffer comes
  // back unterminated, and the returned count never includes a terminator.
  if (n < room) buf[n] = 0;
  return static_cast<LRESULT>(n);
}

// Cached character widths belong to the old font, so they are dropped before the relayout. A
// focused box gets a new caret sized to the new line height.
void SetFont(HWND hwnd, EditState& s, HFONT font, bool redraw) {
  s.font = font;
  s.charWidths.clear();
  Relayout(hwnd, s);
  if (s.focused) {
    DestroyCaret();
    CreateCaret(hwnd, nullptr, 1, s.lineHeight);
    ShowCaret(hwnd);
  }
  ScrollCaretIntoView(hwnd, s);
  UpdateCaret(hwnd, s);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void Paint(HWND hwnd, EditState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) PaintEdit(hwnd, dc, s);
  EndPaint(hwnd, &ps);
}

// Handles the EM_ messages that EditProc routes here by range. A code in that range with no case
// here goes to DefWindowProcA.
LRESULT EditMessage(HWND hwnd, EditState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_GETSEL: {
      DWORD a = static_cast<DWORD>(s.buffer.SelMin());
      DWORD b = static_cast<DWORD>(s.buffer.SelMax());
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
      // The packed result caps each end at 0xFFFF, so a caret at 70000 reads back as 0xFFFF there.
      // Only the DWORD pointers carry the full values.
      return MAKELRESULT(static_cast<WORD>(std::min<DWORD>(a, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(b, 0xFFFF)));
    }
    case EM_SETSEL: return SetSelection(hwnd, s, wParam, lParam);
    case EM_REPLACESEL: {
      const char* text = reinterpret_cast<const char*>(lParam);
      // The replacement is shaped by the style first, so a single-line box keeps only the text
      // before the first line break.
      std::string shaped = ShapeInput(hwnd, text ? text : "");
      // Unlike typing, a program's replacement ignores read-only.
      EditBuffer before = s.buffer;
      // A nonzero wParam makes the change undoable; zero drops the undo state entirely.
      EditBuffer::Result r = s.buffer.Replace(shaped, wParam ? EditBuffer::Undo::Snapshot : EditBuffer::Undo::None);
      // When nothing was selected and the limit cut the insertion to nothing, EN_MAXTEXT is still
      // sent.
      if (!r.changed) {
        if (r.truncated) NotifyParent(hwnd, EN_MAXTEXT);
        return 0;
      }
      s.buffer.SetModified(true);
      Relayout(hwnd, s);
      Refresh(hwnd, s);
      platform::a11y::Notify(hwnd, platform::a11y::Event::TextChanged);
      // Any notification may destroy the box, so each one is sent only if the previous one
      // returned true. After a false, s must not be used.
      if (r.truncated && !NotifyParent(hwnd, EN_MAXTEXT)) return 0;
      if (!NotifyParent(hwnd, EN_UPDATE)) return 0;
      NotifyParent(hwnd, EN_CHANGE);
      return 0;
    }
    case EM_SCROLLCARET: Refresh(hwnd, s); return TRUE;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(s.layout.LineCount());
    case EM_LINEINDEX: {
      std::size_t line = LineArg(s, wParam);
      // A line past the end returns -1.
      if (line >= s.layout.LineCount()) return -1;
      return static_cast<LRESULT>(s.layout.Lines()[line].start);
    }
    case EM_LINELENGTH: {
      if (static_cast<int>(wParam) == -1) {
        // The characters on the selection's lines that are not selected.
        const EditLine& first = s.layout.Lines()[s.layout.LineOf(s.buffer.SelMin())];
        const EditLine& last = s.layout.Lines()[s.layout.LineOf(s.buffer.SelMax())];
        // Example: lines "abcd" at 0 and "efgh" at 6, separated by CR LF, with a selection of
        // 2..7. The result is (2 - 0) + (10 - 7) = 5.
        return static_cast<LRESULT>((s.buffer.SelMin() - first.start) + (last.end - std::min(last.end, s.buffer.SelMax())));
      }
      // Here wParam is a character index, not a line number. The result is the length of the line
      // containing that index.
      std::size_t pos = std::min<std::size_t>(static_cast<std::size_t>(wParam), s.buffer.Size());
      const EditLine& l = s.layout.Lines()[s.layout.LineOf(pos)];
      return static_cast<LRESULT>(l.end - l.start);
    }
    case EM_GETLINE: return GetLine(s, wParam, lParam, Multiline(hwnd));
    case EM_LINEFROMCHAR: {
      if (static_cast<int>(wParam) == -1) return static_cast<LRESULT>(s.layout.LineOf(s.buffer.SelMin()));
      return static_cast<LRESULT>(s.layout.LineOf(std::min<std::size_t>(wParam, s.buffer.Size())));
    }
    // A single-line box always reports 0 as its first visible line.
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(Multiline(hwnd) ? s.firstLine : 0);
    case EM_LINESCROLL:
      if (Multiline(hwnd)) {
        ScrollLines(hwnd, s, static_cast<long>(static_cast<int>(lParam)));
        // The horizontal count in wParam is scaled by half a line height, at least one pixel,
        // because horizontal scrolling works in pixels.
        ScrollColumns(hwnd, s, static_cast<int>(wParam) * std::max(1, s.lineHeight / 2));
      }
      return TRUE;
    case EM_LIMITTEXT: {
      std::size_t limit = static_cast<std::size_t>(static_cast<DWORD>(wParam));
      // Zero means no limit, and ES_MULTILINE picks the ceiling. The new limit does not cut text
      // already in the buffer.
      if (limit == 0) limit = Multiline(hwnd) ? kNoLimitMulti : kNoLimitSingle;
      s.buffer.SetLimit(limit);
      return 0;
    }
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s.buffer.Limit());
    case EM_SETPASSWORDCHAR: {
      const char c = static_cast<char>(wParam & 0xFF);
      // A zero character turns ES_PASSWORD off but keeps the old character, so EM_GETPASSWORDCHAR
      // returns 0 while the style is off.
      if (c) s.passwordChar = c;
      SetStyleBit(hwnd, ES_PASSWORD, c != 0);
      // Cached widths and the layout are rebuilt because what is drawn follows the password style
      // bit.
      s.charWidths.clear();
      Relayout(hwnd, s);
      Refresh(hwnd, s);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      return (StyleOf(hwnd) & ES_PASSWORD) ? static_cast<LRESULT>(static_cast<unsigned char>(s.passwordChar)) : 0;
    case EM_SETREADONLY:
      SetStyleBit(hwnd, ES_READONLY, wParam != 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_SETMARGINS: {
      const int left = LOWORD(static_cast<DWORD_PTR>(lParam));
      const int right = HIWORD(static_cast<DWORD_PTR>(lParam));
      // EC_USEFONTINFO chooses a quarter of the line height, at least one pixel. For example,
      // lineHeight 16 gives a margin of 4.
      if (wParam & EC_LEFTMARGIN) s.leftMargin = left == EC_USEFONTINFO ? std::max(1, s.lineHeight / 4) : left;
      if (wParam & EC_RIGHTMARGIN) s.rightMargin = right == EC_USEFONTINFO ? std::max(1, s.lineHeight / 4) : right;
      Relayout(hwnd, s);
      Refresh(hwnd, s);
      return 0;
    }
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect(hwnd, s);
      return 0;
    case EM_GETMODIFY: return s.buffer.Modified() ? TRUE : FALSE;
    case EM_SETMODIFY: s.buffer.SetModified(wParam != 0); return 0;
    case EM_CANUNDO: return s.buffer.CanUndo() ? TRUE : FALSE;
    case EM_UNDO: {
      bool could = s.buffer.CanUndo();
      // The return value reports CanUndo from before the call, not whether Undo changed anything.
      Undo(hwnd);
      return could ? TRUE : FALSE;
    }
    case EM_EMPTYUNDOBUFFER: s.buffer.EmptyUndo(); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

EditState* EditStateOf(HWND hwnd) { return StateOf<EditState>(hwnd, kProp); }

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The state is created before DefWindowProcA so that the creation text in lpszName becomes the
  // buffer. A name given as an integer resource is ignored.
  if (msg == WM_NCCREATE) {
    auto state = std::make_unique<EditState>();
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) state->buffer.SetText(cs->lpszName);
    // Returning FALSE from WM_NCCREATE makes window creation fail when the property cannot be set.
    if (!AttachState(hwnd, kProp, std::move(state))) return FALSE;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  EditState* s = EditStateOf(hwnd);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state and get default
  // handling.
  if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);

  switch (msg) {
    case WM_CREATE:
      Relayout(hwnd, *s);
      return 0;
    case WM_NCDESTROY:
      // The caret exists only while the box is focused. The state is deleted here, so any later
      // message finds no state.
      if (s->focused) DestroyCaret();
      DetachState<EditState>(hwnd, kProp);
      return DefWindowProcA(hwnd, msg, wParam, lParam);

    case WM_PAINT: Paint(hwnd, *s); return 0;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      const DWORD style = StyleOf(hwnd);
      // Read-only and disabled boxes ask for WM_CTLCOLORSTATIC colours, so they paint like static
      // text. Returning 1 reports that the background was erased.
      const bool plain = (style & ES_READONLY) || !IsWindowEnabled(hwnd);
      HBRUSH brush = ControlColors(hwnd, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, brush);
      return 1;
    }
    // A size or style change can alter how the text lays out, so cached widths and the layout are
    // rebuilt from scratch.
    case WM_SIZE:
    case WM_STYLECHANGED:
      s->charWidths.clear();
      Relayout(hwnd, *s);
      Refresh(hwnd, *s);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;

    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      s->buffer.SetText(text ? text : "");
      // Scroll offsets and the kept column are reset to match SetText, which puts the caret at 0
      // and drops undo and the modified flag.
      s->scrollX = 0;
      s->firstLine = 0;
      s->preferredX = -1;
      Relayout(hwnd, *s);
      Refresh(hwnd, *s);
      // A program setting the text is announced like a change by the user.
      platform::a11y::Notify(hwnd, platform::a11y::Event::TextChanged);
      // If the EN_UPDATE handler destroyed the box, EN_CHANGE is skipped. TRUE is still returned
      // because the text was set.
      if (!NotifyParent(hwnd, EN_UPDATE)) return TRUE;
      NotifyParent(hwnd, EN_CHANGE);
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buf = reinterpret_cast<char*>(lParam);
      const int room = static_cast<int>(wParam);
      if (!buf || room <= 0) return 0;
      // At most wParam - 1 bytes are copied and the result is always terminated. For example, room
      // 4 with "hello" gives "hel" and returns 3.
      const int n = std::min<int>(static_cast<int>(s->buffer.Size()), room - 1);
      std::memcpy(buf, s->buffer.Text().data(), static_cast<std::size_t>(n));
      buf[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s->buffer.Size());
    case WM_SETFONT: SetFont(hwnd, *s, reinterpret_cast<HFONT>(wParam), lParam != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // A multi-line box takes every key, including Enter and Tab, instead of leaving them to the
      // dialog.
      if (Multiline(hwnd)) code |= DLGC_WANTALLKEYS;
      return code;
    }

    case WM_SETFOCUS:
      s->focused = true;
      // The caret is one pixel wide and one line tall. It lives only between WM_SETFOCUS and
      // WM_KILLFOCUS, which is why destruction and font changes check focused.
      CreateCaret(hwnd, nullptr, 1, s->lineHeight);
      UpdateCaret(hwnd, *s);
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      // A lead byte still waiting for its trail byte is dropped, so a later byte cannot pair with
      // it after focus returns.
      s->pendingLead = -1;
      DestroyCaret();
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;

    case WM_KEYDOWN:
      // The menu key goes through WM_CONTEXTMENU with lParam -1, the keyboard form that
      // WM_CONTEXTMENU places at the caret.
      if (wParam == VK_APPS) return SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
      OnKeyDown(hwnd, *s, static_cast<UINT>(wParam));
      // The selection is offered after every key, so Shift+arrows update the primary selection as
      // they go.
      OfferSelection(hwnd);
      return 0;
    case WM_CHAR: OnChar(hwnd, *s, static_cast<unsigned char>(wParam & 0xFF)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnMouseDown(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, msg == WM_LBUTTONDBLCLK);
      // A single click offers nothing yet; the selection is offered when the drag ends at
      // WM_LBUTTONUP.
      if (msg == WM_LBUTTONDBLCLK) OfferSelection(hwnd);
      return 0;
    case WM_MBUTTONDOWN: PastePrimary(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_RBUTTONUP: {
      // Focus comes first so the menu acts on a focused box. A focus handler may destroy the box,
      // so the state is looked up again.
      if (!s->focused) {
        SetFocus(hwnd);
        if (!EditStateOf(hwnd)) return 0;
      }
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &at);
      return SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                          MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    }
    case WM_CONTEXTMENU: {
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // When the menu is opened from the keyboard, it appears just below the caret's line,
      // converted to screen coordinates.
      if (lParam == -1) {  // from the keyboard: at the caret
        at = PointOf(hwnd, *s, s->buffer.Caret());
        at.y += s->lineHeight;
        ClientToScreen(hwnd, &at);
      }
      ShowEditMenu(hwnd, at);
      return 0;
    }
    case WM_MOUSEMOVE: OnMouseMove(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONUP:
      if (s->dragging) {
        s->dragging = false;
        ReleaseCapture();
        OfferSelection(hwnd);
      }
      return 0;
    // Losing capture to another window ends the drag without offering the selection.
    case WM_CAPTURECHANGED: s->dragging = false; return 0;
    case WM_MOUSEWHEEL:
      // Each WHEEL_DELTA scrolls three lines, and a positive delta moves up. For example, a delta
      // of 240 scrolls by -6 lines.
      if (Multiline(hwnd)) ScrollLines(hwnd, *s, -3L * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      const bool vertical = msg == WM_VSCROLL;
      // Vertical steps count lines and horizontal steps count pixels. A horizontal line step is
      // one line height, and a horizontal page is the format width less 8.
      const int page = vertical ? static_cast<int>(VisibleLines(hwnd, *s)) : std::max(1, Width(FormatRect(hwnd, *s)) - 8);
      const int line = vertical ? 1 : std::max(1, s->lineHeight);
      int delta = 0;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: delta = -line; break;
        case SB_LINEDOWN: delta = line; break;
        case SB_PAGEUP: delta = -page; break;
        case SB_PAGEDOWN: delta = page; break;
        case SB_TOP: delta = -0x7FFFFFF; break;
        case SB_BOTTOM: delta = 0x7FFFFFF; break;
        // Thumb tracking and any other codes leave the delta at 0.
        default: break;
      }
      if (vertical) ScrollLines(hwnd, *s, delta);
      else ScrollColumns(hwnd, *s, delta);
      return 0;
    }

    case WM_COPY: Copy(hwnd); return 0;
    case WM_CUT: Cut(hwnd); return 0;
    case WM_PASTE: Paste(hwnd); return 0;
    case WM_CLEAR:
      if (s->buffer.HasSelection()) UserDelete(hwnd, true);
      return 0;
    case WM_UNDO: {
      bool could = s->buffer.CanUndo();
      Undo(hwnd);
      return could ? TRUE : FALSE;
    }
    default:
      // EM_ messages are dispatched by range, so every code from EM_GETSEL to EM_GETLIMITTEXT
      // reaches EditMessage.
      if (msg >= EM_GETSEL && msg <= EM_GETLIMITTEXT) return EditMessage(hwnd, *s, msg, wParam, lParam);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace platform::controls
