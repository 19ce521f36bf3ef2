// Header measuring, layout along the four edges, the selected-header
// rectangle, hit testing and the scroll buttons.
//
// Layout works in edge coordinates: x runs along the edge from 1 to the
// available length L, y across it from the outer edge (row 0) towards the
// page area (the last row). MapToEdge turns them into client rectangles.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/user.h"
#include "scroll_button.h"
#include "units/extended/page_control.h"

namespace ondra::tessary {

// Caches the icon-plus-caption width in page.measured, where a negative value means the page still
// has to be measured. For example, a 16-pixel icon, a 40-pixel caption and a gap of 4 give 60, and
// an icon with no caption gives 16. The caption is measured in the header font on a window DC.
int CPageControl::MeasureContent(Page& page) {
  if (page.measured >= 0) return page.measured;
  int icon = 0;
  if (icons_ && page.fields.icons[0] >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(icons_, &cx, &cy);
    icon = cx;
  }
  int text = 0;
  if (!page.fields.caption.empty()) {
    HDC dc = GetDC(hwnd_);
    // Without a DC the result is -1 and nothing is cached, so the next call tries again, and
    // HeaderWidth keeps its default width.
    if (!dc) return -1;
    HGDIOBJ old = SelectObject(dc, Font());
    SIZE size{};
    GetTextExtentPoint32A(dc, page.fields.caption.data(), static_cast<int>(page.fields.caption.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    text = size.cx;
  }
  page.measured = icon + text + (icon && text ? page.gap : 0);
  return page.measured;
}

// Header length along the edge, clamped to 1..available. A slanted header (shape 1) adds three
// quarters of the depth plus 5, with a floor of 25; any other adds 11, with a floor of 50. So
// content 60 at depth 20 gives 80 slanted or 71 otherwise. Without a window, or if measuring
// fails, the width is 50.
int CPageControl::HeaderWidth(Page& page, int available) {
  int width = 50;
  if (hwnd_) {
    const int content = MeasureContent(page);
    if (content >= 0) {
      width = shape_ == 1 ? std::max(25, content + depth_ * 3 / 4 + 5) : std::max(50, content + 11);
    }
  }
  return std::max(1, std::min(width, available));
}

// Turns an edge rectangle (x along the edge, y from the outer edge, w long, d deep) into client
// coordinates. On the bottom edge with H = 200, y = 2 and d = 20, it spans rows 178 to 198. Left
// and Right swap the axes; Top and None take the default branch.
RECT CPageControl::MapToEdge(int x, int y, int w, int d) const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int W = client.right, H = client.bottom;
  switch (mode_) {
    case HeaderEdge::Bottom: return RECT{x, H - y - d, x + w, H - y};
    case HeaderEdge::Left: return RECT{y, x, y + d, x + w};
    case HeaderEdge::Right: return RECT{W - y - d, x, W - y, x + w};
    default: return RECT{x, y, x + w, y + d};
  }
}

// Only a change of size marks a page dirty, which makes the next paint draw its header again
// instead of reusing the kept pixels. A header that only moves keeps its cache.
void CPageControl::PlaceRow(int row) {
  for (int i : rows_[static_cast<std::size_t>(row)]) {
    Page& p = *pages_[static_cast<std::size_t>(i)];
    p.row = row;
    const RECT r = MapToEdge(p.along, RowOffset(row), p.length, depth_);
    if (r.right - r.left != p.header.right - p.header.left || r.bottom - r.top != p.header.bottom - p.header.top)
      p.dirty = true;
    p.header = r;
  }
}

// How far row `row` lies from the outer edge. Rows past the control's far
// side all sit just beyond it, out of sight.
int CPageControl::RowOffset(int row) const {
  // Depth 20 and row 3 give 62. The product is taken in long long and capped at one past the
  // across extent, so a large row count or depth cannot overflow int.
  const long long y = static_cast<long long>(row) * depth_ + 2;
  return static_cast<int>(std::min<long long>(y, AcrossExtent() + 1));
}

// The control's size across its header edge.
int CPageControl::AcrossExtent() const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const bool horizontal = mode_ == HeaderEdge::Top || mode_ == HeaderEdge::Bottom;
  return std::max(0, static_cast<int>(horizontal ? client.bottom : client.right));
}

// While layoutHeld_ is set, this only records layoutPending_, and Paint runs the pending layout
// before it draws. Otherwise it rebuilds the rows, the header rectangles, both areas, the selected
// rectangle and the scroll buttons.
void CPageControl::Layout() {
  if (!hwnd_) return;
  if (layoutHeld_) {
    layoutPending_ = true;
    return;
  }
  layoutPending_ = false;
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int W = client.right, H = client.bottom;
  rows_.clear();
  for (auto& p : pages_) {
    // Row -1 marks a page with no header on screen. HitTest, ComputeSelectedRect and
    // NeedsScrollButtons each test for it.
    p->row = -1;
    p->header = RECT{};
  }
  headerArea_ = RECT{};
  if (mode_ == HeaderEdge::None) {
    pageArea_ = client;
    selected_ = RECT{};
    PlaceScrollButtons();
    return;
  }
  const bool horizontal = mode_ == HeaderEdge::Top || mode_ == HeaderEdge::Bottom;
  const int L = (horizontal ? W : H) - 3;
  // A header is never deeper than the control, whatever height was asked for.
  depth_ = std::max(1, std::min(headerHeight_, AcrossExtent()));
  const int n = PageCount();

  // Headers are packed along the row, and a new row starts when the next header's last pixel, x +
  // w - 1, would pass L. A row that is still empty takes the header anyway, so an over-long header
  // still gets a row. With L = 197 and three widths of 80, the third header starts row 1.
  if (multiRow_) {
    int x = 1;
    rows_.emplace_back();
    for (int i = 0; i < n; ++i) {
      if (!HeaderShown(i)) continue;
      Page& p = *pages_[static_cast<std::size_t>(i)];
      const int w = HeaderWidth(p, std::max(1, L));
      if (x + w - 1 > L && !rows_.back().empty()) {
        rows_.emplace_back();
        x = 1;
      }
      p.along = x;
      p.length = w;
      rows_.back().push_back(i);
      x += w;
    }
    if (rows_.back().empty()) rows_.pop_back();
    if (rows_.size() >= 2) {
      // Every row is stretched to the full length.
      for (auto& row : rows_) {
        int used = 0;
        for (int i : row) used += pages_[static_cast<std::size_t>(i)]->length;
        if (used >= L) continue;
        // Spare length is shared equally, and the last header takes the integer remainder. With L
        // = 197 and two headers of 80, each grows by 18: the first is 98 long starting at 1, and
        // the second is 99 long starting at 99, so the row ends exactly at L.
        const int grow = (L - used) / static_cast<int>(row.size());
        int at = 1;
        for (std::size_t k = 0; k < row.size(); ++k) {
          Page& p = *pages_[static_cast<std::size_t>(row[k])];
          p.along = at;
          p.length = k + 1 == row.size() ? L - at + 1 : p.length + grow;
          at += p.length;
        }
      }
    }
  } else {
    // Headers are taken from firstInRow_ onwards until one ends past L. That header is kept,
    // partly out of view. Pages before firstInRow_ and after it keep row -1, which is what makes
    // NeedsScrollButtons ask for the buttons.
    rows_.emplace_back();
    int x = 1;
    if (firstInRow_ >= n) firstInRow_ = 0;
    for (int i = std::max(0, firstInRow_); i < n; ++i) {
      if (!HeaderShown(i)) continue;
      Page& p = *pages_[static_cast<std::size_t>(i)];
      const int w = HeaderWidth(p, std::max(1, L));
      p.along = x;
      p.length = w;
      rows_.back().push_back(i);
      x += w;
      if (x - 1 > L) break;
    }
    if (rows_.back().empty()) rows_.pop_back();
  }
  for (int r = 0; r < RowCount(); ++r) PlaceRow(r);
  // The current page's row always lies next to the page, whatever changed.
  if (multiRow_) {
    const Page* current = PageAt(current_);
    // The last row index has the largest RowOffset, so swapping the current page's row there puts
    // it next to the page area.
    if (current && current->row >= 0 && current->row != RowCount() - 1) SwapRowToPageSide(current->row);
  }

  // Two rows at depth 20 give a band of 42, so on the top edge the headers cover 2..42 and the
  // page area starts at 42.
  const int band = static_cast<int>(
      std::min<long long>(static_cast<long long>(std::max(1, RowCount())) * depth_ + 2, AcrossExtent()));
  switch (mode_) {
    case HeaderEdge::Top:
      headerArea_ = RECT{0, 2, W, band};
      pageArea_ = RECT{0, band, W, H};
      break;
    case HeaderEdge::Bottom:
      pageArea_ = RECT{0, 0, W, H - band};
      headerArea_ = RECT{0, H - band, W, H - 2};
      break;
    case HeaderEdge::Left:
      headerArea_ = RECT{2, 0, band, H};
      pageArea_ = RECT{band, 0, W, H};
      break;
    case HeaderEdge::Right:
      pageArea_ = RECT{0, 0, W - band, H};
      headerArea_ = RECT{W - band, 0, W - 2, H};
      break;
    default: break;
  }
  ComputeSelectedRect();
  PlaceScrollButtons();
}

// Swaps the row contents rather than the offsets, then re-places both rows so each page's row
// index and rectangle follow the swap.
void CPageControl::SwapRowToPageSide(int row) {
  const int last = RowCount() - 1;
  std::swap(rows_[static_cast<std::size_t>(row)], rows_[static_cast<std::size_t>(last)]);
  PlaceRow(row);
  PlaceRow(last);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// On a plain header, the selected rectangle grows outwards and along both ends by 3 or 4 pixels,
// depending on the edge, and is then clipped to the client area. A slanted header keeps its own
// rectangle. The result is empty when there is no current page or that page has no header.
void CPageControl::ComputeSelectedRect() {
  selected_ = RECT{};
  const Page* p = PageAt(current_);
  if (!p || p->row < 0 || mode_ == HeaderEdge::None) return;
  RECT r = p->header;
  if (shape_ != 1) {
    switch (mode_) {
      case HeaderEdge::Top: r = RECT{r.left - 3, r.top - 3, r.right + 4, r.bottom}; break;
      case HeaderEdge::Bottom: r = RECT{r.left - 3, r.top, r.right + 4, r.bottom + 3}; break;
      case HeaderEdge::Left: r = RECT{r.left - 3, r.top - 4, r.right, r.bottom + 4}; break;
      case HeaderEdge::Right: r = RECT{r.left, r.top - 3, r.right + 3, r.bottom + 4}; break;
      default: break;
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    r.left = std::max(r.left, client.left);
    r.top = std::max(r.top, client.top);
    r.right = std::min(r.right, client.right);
    r.bottom = std::min(r.bottom, client.bottom);
  }
  selected_ = r;
}

// Returns the first page, in index order, whose shown header contains the point, or -1. Rectangles
// are half-open, so a point on a shared border belongs to the header that starts there.
int CPageControl::HitTest(POINT pt) const {
  if (mode_ == HeaderEdge::None) return -1;
  auto inside = [&](const RECT& r) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; };
  if (!inside(headerArea_)) return -1;
  for (int i = 0; i < PageCount(); ++i) {
    const Page& p = *pages_[static_cast<std::size_t>(i)];
    if (p.row >= 0 && HeaderShown(i) && inside(p.header)) return i;
  }
  return -1;
}

// The page area less the one-pixel frame that DrawFrame draws around pageArea_.
RECT CPageControl::PageClientRect() const {
  RECT r = pageArea_;
  r.left += 1;
  r.top += 1;
  r.right -= 1;
  r.bottom -= 1;
  // Headers that take the whole client leave an empty page, never a negative one.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

// ---------------------------------------------------------------- scroll buttons

int CPageControl::ShownNeighbour(int from, int step) const {
  // Finds the nearest page with a shown header beyond from, in the direction of step; from itself
  // is never returned, and the result is -1 at either end.
  for (int i = from + step; i >= 0 && i < PageCount(); i += step)
    if (HeaderShown(i)) return i;
  return -1;
}

// Buttons only serve a single row on the top or bottom edge. They are needed when a shown header
// has no row, whether before or after the visible run, or when the last placed header ends past
// client.right - 3.
bool CPageControl::NeedsScrollButtons() const {
  if (multiRow_ || bare_ || pages_.empty()) return false;
  if (mode_ != HeaderEdge::Top && mode_ != HeaderEdge::Bottom) return false;
  int lastShown = -1;
  for (int i = 0; i < PageCount(); ++i) {
    if (!HeaderShown(i)) continue;
    if (pages_[static_cast<std::size_t>(i)]->row < 0) return true;
    lastShown = i;
  }
  if (lastShown < 0) return false;
  const Page& last = *pages_[static_cast<std::size_t>(lastShown)];
  RECT client{};
  GetClientRect(hwnd_, &client);
  return last.along + last.length - 1 > client.right - 3;
}

// Only the left button is checked, because PlaceScrollButtons shows or hides both buttons
// together.
bool CPageControl::ScrollButtonsShown() const {
  return scrollLeft_ && IsWindowVisible(scrollLeft_->Handle()) != FALSE;
}

HWND CPageControl::ScrollButtonWindow(bool right) const {
  const auto& b = right ? scrollRight_ : scrollLeft_;
  return b ? b->Handle() : nullptr;
}

// Both buttons sit at the far end of the edge, at the scroll images' icon size or 13 by 13 without
// images. With client.right = 300 and cx = 13, the left button is at 274 and the right one at 287.
void CPageControl::PlaceScrollButtons() {
  if (!scrollLeft_ || !scrollRight_) return;
  if (!NeedsScrollButtons()) {
    ShowWindow(scrollLeft_->Handle(), SW_HIDE);
    ShowWindow(scrollRight_->Handle(), SW_HIDE);
    return;
  }
  int cx = 13, cy = 13;
  if (HIMAGELIST images = ScrollImages()) ImageList_GetIconSize(images, &cx, &cy);
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int y = mode_ == HeaderEdge::Top ? 0 : client.bottom - cy;
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
  SetWindowPos(scrollLeft_->Handle(), nullptr, client.right - 2 * cx, y, cx, cy, flags);
  SetWindowPos(scrollRight_->Handle(), nullptr, client.right - cx, y, cx, cy, flags);
}

// Moves the first visible header by n shown pages, forwards when n is positive, and stops early at
// either end. When the start changes, the row is laid out again and the control redrawn.
void CPageControl::ScrollPages(int n) {
  if (multiRow_) return;
  int first = firstInRow_;
  if (!HeaderShown(first)) first = ShownNeighbour(first, 1);
  for (; n != 0; n += n > 0 ? -1 : 1) {
    const int next = ShownNeighbour(first, n > 0 ? 1 : -1);
    if (next < 0) break;
    first = next;
  }
  if (first < 0 || first == firstInRow_) return;
  firstInRow_ = first;
  Layout();
  RedrawAll();
}

}  // namespace ondra::tessary
