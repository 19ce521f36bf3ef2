// The EDIT class: drawing the text, the selection, the caret and the simple
// scroll bars.
//
// Colours come from the parent: WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC for a
// read-only or disabled box. The text of a disabled box is grey. The
// selection shows only while the box has the focus, unless ES_NOHIDESEL.
#include <algorithm>
#include <string>

#include "control_common.h"
#include "edit.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/user.h"

namespace platform::controls {
namespace {

// Holds the text colour and background set by the parent's colour message, and the brush that
// fills the text area.
struct Colors {
  COLORREF text;
  COLORREF back;
  HBRUSH brush;
};

// Draws the bytes [from, to) of one line, which must lie within line.start..line.end, at the
// layout's recorded x offsets plus x0; a selected run gets its highlight fill before the text.
void DrawRun(HDC dc, const std::string& text, const EditLine& line, std::size_t from, std::size_t to, int x0,
             int y, int height, char password, bool selected, const Colors& c) {
  if (from >= to) return;
  const int left = x0 + line.xs[from - line.start];
  const int right = x0 + line.xs[to - line.start];
  if (selected) {
    RECT r{left, y, right, y + height};
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    SetTextColor(dc, c.text);
  }
  // Draw character by character where the layout put them, so the text, the
  // caret and hit testing agree exactly; tabs and control bytes draw nothing.
  std::size_t i = from;
  while (i < to) {
    std::size_t n = GbkCharLength(text.data() + i, text.size() - i);
    // A zero length would never advance i, so the run stops there.
    if (n == 0) break;
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (n == 2 || b >= 0x20) {
      // In password mode each character, single or double byte, draws as one password character,
      // matching how Relayout measures it.
      std::string glyph = password ? std::string(1, password) : text.substr(i, n);
      TextOutA(dc, x0 + line.xs[i - line.start], y, glyph.data(), static_cast<int>(glyph.size()));
    }
    i += n;
  }
}

// Draws square arrow buttons at both ends and, when total exceeds page, a thumb sized page/total
// of the track, at least 8 pixels; for a 100-pixel track, page 10 and total 40 the thumb is 25,
// and at pos 30 it sits 75 pixels in, flush with the far end.
void DrawBar(HDC dc, const RECT& bar, bool vertical, long pos, long page, long total) {
  // BarRect returns an empty rectangle for a bar the style does not ask for.
  if (IsRectEmpty(&bar)) return;
  const int size = vertical ? Width(bar) : Height(bar);
  FillColor(dc, bar, RGB(0xE0, 0xE0, 0xE0));
  RECT a = bar, b = bar;
  if (vertical) {
    a.bottom = a.top + size;
    b.top = b.bottom - size;
  } else {
    a.right = a.left + size;
    b.left = b.right - size;
  }
  const bool active = total > page;
  UINT inactive = active ? 0 : DFCS_INACTIVE;
  DrawFrameControl(dc, &a, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  DrawFrameControl(dc, &b, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  if (!active) return;
  const long track = (vertical ? Height(bar) : Width(bar)) - 2L * size;
  if (track <= 0) return;
  long thumb = std::max<long>(8, track * page / total);
  if (thumb > track) thumb = track;
  const long at = (total - page) > 0 ? (track - thumb) * pos / (total - page) : 0;
  RECT t = bar;
  if (vertical) {
    t.top = bar.top + size + at;
    t.bottom = t.top + thumb;
  } else {
    t.left = bar.left + size + at;
    t.right = t.left + thumb;
  }
  FillSys(dc, t, COLOR_BTNFACE);
  DrawEdge(dc, &t, EDGE_RAISED, BF_RECT);
}

}  // namespace

void PaintEdit(HWND hwnd, HDC dc, EditState& s) {
  const DWORD style = StyleOf(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const int saved = SaveDC(dc);
  SelectObject(dc, FontOrDefault(s.font));

  const bool plain = (style & ES_READONLY) || !enabled;
  Colors c;
  c.brush = ControlColors(hwnd, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc);
  c.text = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  c.back = GetBkColor(dc);
  SetBkMode(dc, TRANSPARENT);

  RECT area = TextArea(hwnd);
  FillRect(dc, &area, c.brush);

  const RECT f = FormatRect(hwnd, s);
  const int clipSave = SaveDC(dc);
  // The clip keeps text within the margins horizontally but reaches down to the text area's
  // bottom, so a partly visible last line is drawn cut off.
  IntersectClipRect(dc, f.left, f.top, f.right, area.bottom);

  const std::string& text = s.buffer.Text();
  const char password = (style & ES_PASSWORD) && !(style & ES_MULTILINE) ? s.passwordChar : 0;
  const bool showSel = s.buffer.HasSelection() && (s.focused || (style & ES_NOHIDESEL));
  const std::size_t selMin = s.buffer.SelMin();
  const std::size_t selMax = s.buffer.SelMax();
  const auto& lines = s.layout.Lines();
  // Lines above firstLine are scrolled out, and drawing stops at the first line that starts below
  // the text area.
  for (std::size_t i = s.firstLine; i < lines.size(); ++i) {
    const int y = f.top + static_cast<int>(i - s.firstLine) * s.lineHeight;
    if (y >= area.bottom) break;
    const EditLine& line = lines[i];
    // x0 is where the line's offset 0 lands: the format left plus the alignment shift, minus the
    // horizontal scroll.
    const int x0 = f.left + LineOffset(hwnd, s, i) - s.scrollX;
    if (!showSel) {
      DrawRun(dc, text, line, line.start, line.end, x0, y, s.lineHeight, password, false, c);
      continue;
    }
    const std::size_t a = std::clamp(selMin, line.start, line.end);
    const std::size_t b = std::clamp(selMax, line.start, line.end);
    DrawRun(dc, text, line, line.start, a, x0, y, s.lineHeight, password, false, c);
    DrawRun(dc, text, line, a, b, x0, y, s.lineHeight, password, true, c);
    DrawRun(dc, text, line, b, line.end, x0, y, s.lineHeight, password, false, c);
    // A selected line break shows as a small highlighted block.
    if (selMin <= line.end && selMax > line.end && line.next > line.end) {
      const int x = x0 + line.Width();
      RECT r{x, y, x + std::max(2, s.lineHeight / 3), y + s.lineHeight};
      FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
  }

  if (s.focused) {
    // The caret is painted as a 1-pixel bar in the text colour, at the same point UpdateCaret
    // gives the system caret.
    POINT p = PointOf(hwnd, s, s.buffer.Caret());
    RECT bar{p.x, p.y, p.x + 1, p.y + s.lineHeight};
    FillColor(dc, bar, c.text);
  }
  // The clip is restored before the bars are drawn, since they lie outside the format rectangle.
  RestoreDC(dc, clipSave);

  if (style & (WS_VSCROLL | WS_HSCROLL)) {
    const long lines = static_cast<long>(s.layout.LineCount());
    DrawBar(dc, BarRect(hwnd, EditBar::Vertical), true, static_cast<long>(s.firstLine),
            static_cast<long>(VisibleLines(hwnd, s)), lines);
    // The horizontal total is the widest line plus one, the same bound ScrollColumns clamps
    // scrollX to.
    DrawBar(dc, BarRect(hwnd, EditBar::Horizontal), false, s.scrollX, Width(f), s.layout.MaxWidth() + 1);
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
      RECT v = BarRect(hwnd, EditBar::Vertical);
      RECT h = BarRect(hwnd, EditBar::Horizontal);
      RECT corner{h.right, v.bottom, v.right, h.bottom};
      FillSys(dc, corner, COLOR_BTNFACE);
    }
  }
  RestoreDC(dc, saved);
}

}  // namespace platform::controls
