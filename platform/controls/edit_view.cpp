// The EDIT class: geometry, layout, scrolling and the caret.
//
// Everything is laid out in the client rectangle the window ends up with, so
// a subclass that changes the non-client area (WM_NCCALCSIZE) moves the text
// with it. Scroll bars asked for by WS_VSCROLL/WS_HSCROLL are simple ones the
// box draws inside its client area.
#include <algorithm>

#include "control_common.h"
#include "edit.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/user.h"

namespace platform::controls {
namespace {

int BarSize() {
  int n = GetSystemMetrics(SM_CXVSCROLL);
  return n > 0 ? n : 16;
}

bool Multiline(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }

}  // namespace

// Returns the client area less room for each bar the style asks for, never inverted when the
// window is smaller than a bar.
RECT TextArea(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  const DWORD style = StyleOf(hwnd);
  if (style & WS_VSCROLL) r.right = std::max(r.left, r.right - BarSize());
  if (style & WS_HSCROLL) r.bottom = std::max(r.top, r.bottom - BarSize());
  return r;
}

// The right edge is clamped, so margins wider than the area give a width of 0 rather than a
// negative one.
RECT FormatRect(HWND hwnd, const EditState& s) {
  RECT r = TextArea(hwnd);
  r.left += s.leftMargin;
  r.right -= s.rightMargin;
  if (r.right < r.left) r.right = r.left;
  return r;
}

// Returns the whole lines that fit, at least 1, and a zero lineHeight counts as 1.
std::size_t VisibleLines(HWND hwnd, const EditState& s) {
  RECT r = FormatRect(hwnd, s);
  int n = Height(r) / std::max(1, s.lineHeight);
  return n > 0 ? static_cast<std::size_t>(n) : 1;
}

// Gives room - w for ES_RIGHT, half that for ES_CENTER and 0 otherwise; a line at least as wide as
// the box is never shifted, so it scrolls from its start.
int LineOffset(HWND hwnd, const EditState& s, std::size_t line) {
  const DWORD style = StyleOf(hwnd);
  const int room = Width(FormatRect(hwnd, s));
  const int w = s.layout.Lines()[line].Width();
  if (w >= room) return 0;
  if (style & ES_RIGHT) return room - w;
  if (style & ES_CENTER) return (room - w) / 2;
  return 0;
}

POINT PointOf(HWND hwnd, const EditState& s, std::size_t pos) {
  RECT f = FormatRect(hwnd, s);
  std::size_t line = s.layout.LineOf(pos);
  // The row is negative for a line scrolled above the view, giving a y above the format rectangle.
  LONG row = static_cast<LONG>(line) - static_cast<LONG>(s.firstLine);
  return POINT{f.left + LineOffset(hwnd, s, line) + s.layout.XOf(pos) - s.scrollX, f.top + row * s.lineHeight};
}

std::size_t PosFromPoint(HWND hwnd, const EditState& s, POINT p) {
  RECT f = FormatRect(hwnd, s);
  long row = (p.y - f.top) / std::max(1, s.lineHeight);
  // Integer division truncates toward zero, so a point a few pixels above the text would land on
  // row 0; forcing -1 picks the line above firstLine, and the clamp keeps it at 0 or more.
  if (p.y < f.top) row = -1;
  long line = static_cast<long>(s.firstLine) + row;
  line = std::clamp<long>(line, 0, static_cast<long>(s.layout.LineCount()) - 1);
  std::size_t l = static_cast<std::size_t>(line);
  // Undoes the margin, alignment and scroll that PointOf applies, giving an x within the line.
  return s.layout.PosAt(l, p.x - f.left - LineOffset(hwnd, s, l) + s.scrollX);
}

void Relayout(HWND hwnd, EditState& s) {
  const DWORD style = StyleOf(hwnd);
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, FontOrDefault(s.font));
  TEXTMETRICA tm{};
  s.lineHeight = GetTextMetricsA(dc, &tm) && tm.tmHeight > 0 ? tm.tmHeight : 12;
  const bool password = (style & ES_PASSWORD) && !(style & ES_MULTILINE) && s.passwordChar;
  // Widths are cached in charWidths by key: a single byte keys by itself and a double-byte
  // character by lead << 8 | trail. In password mode every character keys by the password
  // character and so shares its width. A tab measures as four spaces and other control bytes as 0,
  // matching what DrawRun draws.
  auto measure = [&](const char* text, std::size_t length) -> int {
    unsigned key;
    if (password) {
      key = static_cast<unsigned char>(s.passwordChar);
      text = &s.passwordChar;
      length = 1;
    } else {
      key = length == 2 ? (static_cast<unsigned char>(text[0]) << 8) | static_cast<unsigned char>(text[1])
                        : static_cast<unsigned char>(text[0]);
    }
    auto it = s.charWidths.find(key);
    if (it != s.charWidths.end()) return it->second;
    SIZE sz{};
    int w = 0;
    if (key == '\t') {
      GetTextExtentPoint32A(dc, "    ", 4, &sz);
      w = sz.cx;
    } else if (key >= 0x20) {
      GetTextExtentPoint32A(dc, text, static_cast<int>(length), &sz);
      w = sz.cx;
    }
    s.charWidths.emplace(key, w);
    return w;
  };
  const bool wrap = (style & ES_MULTILINE) && !(style & ES_AUTOHSCROLL);
  // The font stays selected into dc until Build returns, because measure uses it for each uncached
  // character.
  s.layout.Build(s.buffer.Text(), (style & ES_MULTILINE) != 0, wrap ? Width(FormatRect(hwnd, s)) : 0, measure);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  if (wrap) s.scrollX = 0;
  std::size_t lines = s.layout.LineCount();
  if (s.firstLine >= lines) s.firstLine = lines - 1;
}

void ScrollCaretIntoView(HWND hwnd, EditState& s) {
  const DWORD style = StyleOf(hwnd);
  const std::size_t caret = s.buffer.Caret();
  const std::size_t line = s.layout.LineOf(caret);
  // Only a multi-line box scrolls vertically; the caret's line becomes the first or the last
  // visible line, whichever move is smaller.
  if (Multiline(hwnd)) {
    const std::size_t visible = VisibleLines(hwnd, s);
    if (line < s.firstLine) s.firstLine = line;
    if (line >= s.firstLine + visible) s.firstLine = line - visible + 1;
  }
  const bool scrolls = (style & ES_AUTOHSCROLL) != 0;
  if (!scrolls) {
    s.scrollX = 0;
    return;
  }
  const int room = Width(FormatRect(hwnd, s));
  const int x = LineOffset(hwnd, s, line) + s.layout.XOf(caret);
  // With room 300, a caret at x 50 and scrollX 200 steps back to max(0, 50 - 100) = 0. A caret at
  // x 400 with scrollX 0 moves forward to 400 - 300 + 1 = 101, which puts the caret on the last
  // visible pixel.
  if (x < s.scrollX) {
    // Step back by a third of the box, as typing backwards would want.
    s.scrollX = std::max(0, x - room / 3);
  } else if (x >= s.scrollX + room) {
    s.scrollX = x - room + 1;
  }
  // Never leave blank space on the right when the text would fill it.
  const int widest = Multiline(hwnd) ? s.layout.MaxWidth() : s.layout.Lines()[0].Width();
  // For a widest line of 350 and room 300, most is 51; a larger scrollX is pulled back to 51 only
  // if the caret still shows there.
  const int most = std::max(0, widest + 1 - room);
  if (s.scrollX > most && x <= most + room) s.scrollX = most;
  if (s.scrollX < 0) s.scrollX = 0;
}

void UpdateCaret(HWND hwnd, const EditState& s) {
  if (!s.focused) return;
  POINT p = PointOf(hwnd, s, s.buffer.Caret());
  SetCaretPos(p.x, p.y);
}

void ScrollLines(HWND hwnd, EditState& s, long delta) {
  const long lines = static_cast<long>(s.layout.LineCount());
  const long visible = static_cast<long>(VisibleLines(hwnd, s));
  long first = static_cast<long>(s.firstLine) + delta;
  // The clamp keeps the last page full: with 50 lines and 10 visible, firstLine stays within
  // 0..40, and no repaint happens when it does not change.
  first = std::clamp<long>(first, 0, std::max<long>(0, lines - visible));
  if (first == static_cast<long>(s.firstLine)) return;
  s.firstLine = static_cast<std::size_t>(first);
  UpdateCaret(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void ScrollColumns(HWND hwnd, EditState& s, int deltaPixels) {
  const int room = Width(FormatRect(hwnd, s));
  const int most = std::max(0, s.layout.MaxWidth() + 1 - room);
  int x = std::clamp(s.scrollX + deltaPixels, 0, most);
  if (x == s.scrollX) return;
  s.scrollX = x;
  UpdateCaret(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
}

RECT BarRect(HWND hwnd, EditBar bar) {
  RECT c;
  GetClientRect(hwnd, &c);
  RECT t = TextArea(hwnd);
  // The vertical bar runs from the client top down to the text area's bottom, and the horizontal
  // bar from the left edge to the text area's right edge, so the corner belongs to neither.
  if (bar == EditBar::Vertical && (StyleOf(hwnd) & WS_VSCROLL)) return RECT{t.right, c.top, c.right, t.bottom};
  if (bar == EditBar::Horizontal && (StyleOf(hwnd) & WS_HSCROLL)) return RECT{c.left, t.bottom, t.right, c.bottom};
  return RECT{};
}

bool PressScrollBar(HWND hwnd, EditState& s, POINT p) {
  const int size = BarSize();
  RECT v = BarRect(hwnd, EditBar::Vertical);
  if (PtInRect(&v, p)) {
    const long page = static_cast<long>(VisibleLines(hwnd, s));
    if (p.y < v.top + size) ScrollLines(hwnd, s, -1);
    else if (p.y >= v.bottom - size) ScrollLines(hwnd, s, 1);
    else if (p.y < (v.top + v.bottom) / 2) ScrollLines(hwnd, s, -page);
    else ScrollLines(hwnd, s, page);
    return true;
  }
  RECT h = BarRect(hwnd, EditBar::Horizontal);
  if (PtInRect(&h, p)) {
    // A horizontal page is the format width less 8 pixels, and an arrow step is one line height.
    const int page = std::max(1, Width(FormatRect(hwnd, s)) - 8);
    const int step = std::max(1, s.lineHeight);
    if (p.x < h.left + size) ScrollColumns(hwnd, s, -step);
    else if (p.x >= h.right - size) ScrollColumns(hwnd, s, step);
    else if (p.x < (h.left + h.right) / 2) ScrollColumns(hwnd, s, -page);
    else ScrollColumns(hwnd, s, page);
    return true;
  }
  RECT c;
  GetClientRect(hwnd, &c);
  RECT t = TextArea(hwnd);
  return PtInRect(&c, p) && !PtInRect(&t, p);  // the corner between two bars
}

}  // namespace platform::controls
