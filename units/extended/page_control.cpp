// CPageControl: pages, selection, settings and messages. Layout, scroll
// buttons and painting live in page_control_layout.cpp and
// page_control_paint.cpp.
#include "units/extended/page_control.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "scroll_button.h"
#include "units/core/unit_base.h"

namespace ondra::tessary {
namespace {

// Stays null until SetPageTipsFactory is called; Create reads it, so a control made while it is
// null gets no tip window at all.
PageTipsFactory g_tipsFactory = nullptr;

// CS_DBLCLKS makes a quick second click arrive as WM_LBUTTONDBLCLK, which HandleMessage treats
// exactly like a button down.
bool RegisterPageControlClass() { return platform::RegisterFrameworkClass(kPageControlClass, CS_DBLCLKS); }

// Any negative index, including the -1 used for "no page", is out of range.
bool Valid(const std::vector<std::unique_ptr<Page>>& pages, int i) {
  return i >= 0 && i < static_cast<int>(pages.size());
}

}  // namespace

// Only controls created after this call are affected, since the factory is consulted once, in
// Create.
void SetPageTipsFactory(PageTipsFactory factory) { g_tipsFactory = factory; }

CPageControl::CPageControl() = default;

// The tip window goes first because its tools name this window and the scroll buttons. Then this
// window is destroyed while the buttons and pages still exist. Last come the font and image lists,
// which the control owns.
CPageControl::~CPageControl() {
  if (tips_) tips_->Destroy();
  tips_.reset();
  if (hwnd_ && IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
  scrollLeft_.reset();
  scrollRight_.reset();
  pages_.clear();
  if (font_) DeleteObject(font_);
  ReleaseImageList(icons_);
  ReleaseImageList(pictures_);
  ReleaseImageList(scrollImages_);
  ReleaseImageList(builtinStrip_);
}

// The handle is nulled after the release, so a second release, or the destructor after a Set call,
// finds nothing left to destroy.
void CPageControl::ReleaseImageList(HIMAGELIST& list) {
  if (list) ImageList_Destroy(list);
  list = nullptr;
}

// The false return covers only class registration and window creation. The scroll buttons and the
// tip window are made afterwards and their outcome is not checked.
bool CPageControl::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
  if (!RegisterPageControlClass()) return false;
  // WS_CLIPCHILDREN keeps the control's own painting off its child windows, such as the scroll
  // buttons.
  style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (!CreateEx(0, kPageControlClass, "", style, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
    return false;
  // The buttons are children of hwnd_, so they can only be made after CreateEx has succeeded.
  scrollLeft_ = std::make_unique<ScrollButton>(*this, ScrollButton::Side::Left);
  scrollRight_ = std::make_unique<ScrollButton>(*this, ScrollButton::Side::Right);
  scrollLeft_->Create(hwnd_, kScrollLeftId, "<");
  scrollRight_->Create(hwnd_, kScrollRightId, ">");
  // A factory that returns null leaves tips_ empty. The control then works without tooltips.
  if (g_tipsFactory) {
    tips_ = g_tipsFactory();
    if (tips_) {
      tips_->Create(hwnd_);
      // Page tooltips come through the text request; the control's own tool
      // has no text of its own.
      tips_->AddTool(hwnd_, "");
      // Each scroll button gets its own fixed tip text, stored as raw GBK bytes.
      tips_->AddTool(scrollLeft_->Handle(), "\xCF\xF2\xD7\xF3\xB9\xF6\xB6\xAF\xD7\xD3\xBC\xD0\xCD\xB7");
      tips_->AddTool(scrollRight_->Handle(), "\xCF\xF2\xD3\xD2\xB9\xF6\xB6\xAF\xD7\xD3\xBC\xD0\xCD\xB7");
    }
  }
  return true;
}

// Returns null for any index outside the page list.
const Page* CPageControl::PageAt(int index) const {
  return Valid(pages_, index) ? pages_[static_cast<std::size_t>(index)].get() : nullptr;
}

// ---------------------------------------------------------------- pages

bool CPageControl::HeaderShown(int i) const {
  // Design mode shows every header. Otherwise a header shows when its page is visible or
  // ShowHiddenPages is on.
  if (!Valid(pages_, i)) return false;
  return design_ || pages_[static_cast<std::size_t>(i)]->fields.visible || showHidden_;
}

// Outside design mode a page must be enabled, or SelectDisabledPages must be on. A hidden page
// also needs ShowHiddenPages. For example, a hidden, enabled page with ShowHiddenPages off cannot
// be selected.
bool CPageControl::Selectable(int i) const {
  if (!Valid(pages_, i)) return false;
  if (design_) return true;
  const PageFields& f = pages_[static_cast<std::size_t>(i)]->fields;
  if (f.visible) return f.enabled || selectDisabled_;
  return showHidden_ && (f.enabled || selectDisabled_);
}

// Returns -1 when no page can be selected, for example when the list is empty.
int CPageControl::FirstSelectable() const {
  for (int i = 0; i < PageCount(); ++i)
    if (Selectable(i)) return i;
  return -1;
}

// An index outside the list appends the page. The icons are copied into the new page's fields.
int CPageControl::InsertPage(int index, const std::string& caption, const std::int32_t (&icons)[3], bool detached) {
  auto page = std::make_unique<Page>();
  page->fields.caption = caption;
  std::copy(icons, icons + 3, page->fields.icons);
  page->fields.detached = detached ? 1 : 0;
  int at = Valid(pages_, index) ? index : PageCount();
  pages_.insert(pages_.begin() + at, std::move(page));
  // current_ and hot_ move up when the insert lands at or before them, so they keep naming the
  // same page. For example, current_ 2 with an insert at 1 becomes 3. firstInRow_ moves only when
  // it is strictly after the insert, so a page inserted at the first shown position becomes the
  // first shown.
  if (current_ >= at) ++current_;
  if (hot_ >= at) ++hot_;
  if (firstInRow_ > at) ++firstInRow_;
  Layout();
  // Reselecting the unchanged current page scrolls it back into view without any change
  // notification, since t equals old.
  if (current_ >= 0) SelectPage(current_, Validity::Unchecked);
  return at;
}

bool CPageControl::DeletePage(int index) {
  // An index of -1 clears every page, but only when some page is selectable. It leaves no current
  // page.
  if (index == -1) {
    if (FirstSelectable() < 0) return false;
    pages_.clear();
    current_ = -1;
    hot_ = -1;
    firstInRow_ = 0;
    Layout();
    RedrawAll();
    return true;
  }
  if (!Valid(pages_, index)) return false;
  // The last selectable page cannot be deleted. With two pages, where the other one is hidden and
  // ShowHiddenPages is off, this returns false.
  bool otherSelectable = false;
  for (int i = 0; i < PageCount(); ++i)
    if (i != index && Selectable(i)) otherSelectable = true;
  if (!otherSelectable) return false;
  pages_.erase(pages_.begin() + index);
  // A current page after the deleted one moves down by one. When the current page itself was
  // deleted, current_ keeps its index, and it is pulled back to the last page when it was the last
  // one.
  if (index < current_) --current_;
  if (current_ >= PageCount()) current_ = PageCount() - 1;
  hot_ = -1;
  if (firstInRow_ >= PageCount()) firstInRow_ = std::max(0, PageCount() - 1);
  int target = current_;
  // An unselectable target falls back to the first selectable page. Such a page always exists
  // here, because the check above found one.
  if (!Selectable(target)) target = FirstSelectable();
  // The deleted page may have been current; the page now at its place is
  // selected as it stands, so no stale index survives the layout.
  if (current_ >= 0 && current_ != target) current_ = -1;
  Layout();
  SelectPage(target, Validity::Unchecked);
  RedrawAll();
  return true;
}

// Unreadable bytes return false and leave the pages, selection and scroll position untouched.
bool CPageControl::ReplacePages(const std::uint8_t* data, std::size_t length) {
  auto list = ReadPageList(data, length);
  if (!list) return false;
  pages_.clear();
  current_ = -1;
  hot_ = -1;
  firstInRow_ = 0;
  for (PageFields& f : *list) {
    auto page = std::make_unique<Page>();
    page->fields = std::move(f);
    pages_.push_back(std::move(page));
  }
  // An empty list still gets one default page, so a successful replace never leaves the control
  // without pages.
  if (pages_.empty()) {
    pages_.push_back(std::make_unique<Page>());
    Layout();
    SelectPage(0, Validity::Unchecked);
  } else {
    Layout();
    // When no page is selectable, FirstSelectable gives -1. The unchecked SelectPage then fails
    // its range check and current_ stays -1.
    SelectPage(FirstSelectable(), Validity::Unchecked);
  }
  RedrawAll();
  return true;
}

// Writes the pages' stored fields in list order, in the format ReplacePages reads.
std::vector<std::uint8_t> CPageControl::SerializePages() const {
  std::vector<PageFields> fields;
  fields.reserve(pages_.size());
  for (const auto& p : pages_) fields.push_back(p->fields);
  return WritePageList(fields);
}

namespace {
// -1 applies fn to every page. Any other index outside the list does nothing, yet the callers
// still lay out and redraw.
template <class Fn>
void ForPages(std::vector<std::unique_ptr<Page>>& pages, int index, Fn fn) {
  if (index == -1) {
    for (auto& p : pages) fn(*p);
  } else if (Valid(pages, index)) {
    fn(*pages[static_cast<std::size_t>(index)]);
  }
}
}  // namespace

void CPageControl::SetCaption(int index, const std::string& caption) {
  ForPages(pages_, index, [&](Page& p) {
    // measured = -1 makes the next Layout measure this header's width again, because a caption
    // changes it. dirty asks for the header to be repainted.
    p.fields.caption = caption;
    p.measured = -1;
    p.dirty = true;
  });
  Layout();
  RedrawAll();
}

void CPageControl::SetTooltip(int index, const std::string& tooltip) {
  // The tooltip is read only when kTipTextMessage asks for it, so nothing is laid out or redrawn.
  ForPages(pages_, index, [&](Page& p) { p.fields.tooltip = tooltip; });
}

void CPageControl::SetIcons(int index, const std::int32_t (&icons)[3]) {
  ForPages(pages_, index, [&](Page& p) {
    std::copy(icons, icons + 3, p.fields.icons);
    p.measured = -1;
    p.dirty = true;
  });
  Layout();
  RedrawAll();
}

// Pictures and colours do not change header widths, unlike icons. They only mark the headers dirty
// and redraw.
void CPageControl::SetPictures(int index, const std::int32_t (&pictures)[3]) {
  ForPages(pages_, index, [&](Page& p) {
    std::copy(pictures, pictures + 3, p.fields.pictures);
    p.dirty = true;
  });
  RedrawAll();
}

void CPageControl::SetPageColours(int index, const std::int32_t (&colours)[3]) {
  ForPages(pages_, index, [&](Page& p) {
    std::copy(colours, colours + 3, p.fields.colours);
    p.dirty = true;
  });
  RedrawAll();
}

// Visibility changes which headers are laid out. The checked reselect makes a now-hidden current
// page give way to the first selectable one.
void CPageControl::SetPageVisible(int index, bool visible) {
  ForPages(pages_, index, [&](Page& p) { p.fields.visible = visible ? 1 : 0; });
  Layout();
  if (current_ >= 0) SelectPage(current_, Validity::Checked);
  RedrawAll();
}

// Nothing is reselected here, so a current page that is disabled stays current.
void CPageControl::SetPageEnabled(int index, bool enabled) {
  ForPages(pages_, index, [&](Page& p) {
    p.fields.enabled = enabled ? 1 : 0;
    p.dirty = true;
  });
  RedrawAll();
}

// ---------------------------------------------------------------- selection

bool CPageControl::SelectPage(int t, Validity validity) {
  // The Checked path replaces an unselectable page. The Unchecked path accepts any page in range,
  // even a hidden or disabled one.
  if (validity == Validity::Checked) {
    if (!Selectable(t)) {
      // A page that cannot be current gives way to the first selectable one;
      // when that is already current only the look is refreshed.
      t = FirstSelectable();
      if (t < 0) return false;
      if (t == current_) {
        RedrawAll();
        return true;
      }
    }
  } else if (!Valid(pages_, t)) {
    return false;
  }
  const int old = current_;
  // Only a real change asks the target. An answer of 1 to kChanging vetoes the change before
  // anything moves.
  if (t != old && Notify(page_notify::kChanging, t) == 1) return false;

  if (mode_ != HeaderEdge::None) {
    if (layoutPending_) Layout();
    if (multiRow_) {
      int row = pages_[static_cast<std::size_t>(t)]->row;
      // A row below 0 means the page's header was not placed by the layout. The selection then
      // fails and current_ is left as it was.
      if (row < 0) return false;
      if (row != RowCount() - 1) SwapRowToPageSide(row);
    } else {
      const Page& p = *pages_[static_cast<std::size_t>(t)];
      RECT client{};
      GetClientRect(hwnd_, &client);
      // Top and bottom headers run along the client width, left and right headers along its
      // height. For example, a width of 200 gives 197; a header at along 150 with length 60 ends
      // at 209, beyond 197, so it becomes the first in the row.
      const int length = ((mode_ == HeaderEdge::Top || mode_ == HeaderEdge::Bottom) ? client.right : client.bottom) - 3;
      if (p.row < 0 || p.along + p.length - 1 > length) {
        firstInRow_ = t;
        Layout();
      }
    }
  }

  current_ = t;
  // selected_ is computed only after current_ changes. InvalidateHeader uses it for the current
  // page.
  ComputeSelectedRect();
  if (hot_ >= 0) InvalidateHeader(hot_);
  hot_ = -1;
  // With shape 1 the headers beside both the old and the new current page are also marked dirty,
  // so their drawing follows the new selection.
  if (shape_ == 1) {
    for (int i : {old - 1, old + 1, t - 1, t + 1})
      if (Valid(pages_, i)) pages_[static_cast<std::size_t>(i)]->dirty = true;
  }
  RedrawAll();
  // The accessibility event and kChanged are sent only when the current page really changed.
  if (t != old) {
    platform::a11y::Notify(hwnd_, platform::a11y::Event::PageChanged);
    Notify(page_notify::kChanged, 0);
  }
  return true;
}

// Screen readers see a page tab list with its tabs, or, when the headers are
// hidden (a wizard's pages), the current page as the one panel showing.
void CPageControl::DescribeAccessible(platform::a11y::AccessibleInfo* info) const {
  using platform::a11y::Role;
  // Without headers there is one panel, named after the current page's caption.
  if (bare_ || mode_ == HeaderEdge::None) {
    info->role = Role::Panel;
    if (Valid(pages_, current_)) info->name = platform::a11y::StripMnemonic(Fields(current_).caption);
    return;
  }
  info->role = Role::PageTabList;
  const bool enabled = IsWindowEnabled(hwnd_) != FALSE, showing = IsWindowVisible(hwnd_) != FALSE;
  for (int i = 0; i < PageCount(); ++i) {
    if (!HeaderShown(i)) continue;
    const Page& p = *pages_[static_cast<std::size_t>(i)];
    platform::a11y::AccessibleItem tab;
    tab.role = Role::PageTab;
    tab.name = platform::a11y::StripMnemonic(p.fields.caption);
    tab.rect = p.header;
    tab.actions = {"switch"};
    tab.states = platform::a11y::kVisible | platform::a11y::kSelectable;
    // kShowing requires the header to have been placed (row >= 0) and the window to be visible.
    if (showing && p.row >= 0) tab.states |= platform::a11y::kShowing;
    if (enabled && Selectable(i)) tab.states |= platform::a11y::kEnabled;
    if (i == current_) tab.states |= platform::a11y::kSelected;
    info->items.push_back(std::move(tab));
  }
}

// The action of the n-th tab (from 1, as the description lists them) is a
// click on its header.
bool CPageControl::AccessibleAction(int item) {
  // Only shown headers are counted, so item numbers match the list DescribeAccessible builds. A
  // disabled window or an unselectable page refuses the action.
  int n = 0;
  for (int i = 0; i < PageCount(); ++i) {
    if (!HeaderShown(i) || ++n != item) continue;
    if (!Selectable(i) || !IsWindowEnabled(hwnd_)) return false;
    Notify(page_notify::kHeaderClicked, i);
    SelectPage(i, Validity::Unchecked);
    return true;
  }
  return false;
}

// Without a live target this answers 0, which kChanging treats as no veto.
LRESULT CPageControl::Notify(WPARAM code, int index) {
  if (!target_ || !IsWindow(target_)) return 0;
  return SendMessageA(target_, targetMessage_, code, static_cast<LPARAM>(index));
}

void CPageControl::RedrawAll() {
  // The whole client area is invalidated without erasing. WM_ERASEBKGND returns 1, so Paint draws
  // the background itself.
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void CPageControl::MarkAllDirty() {
  for (auto& p : pages_) p->dirty = true;
}

void CPageControl::InvalidateHeader(int page) {
  if (!Valid(pages_, page) || !hwnd_) return;
  Page& p = *pages_[static_cast<std::size_t>(page)];
  p.dirty = true;
  // The current page is drawn in selected_, which can differ from its layout rectangle, so that is
  // the area invalidated.
  RECT r = page == current_ ? selected_ : p.header;
  InvalidateRect(hwnd_, &r, FALSE);
}

// ---------------------------------------------------------------- settings

void CPageControl::SetLayoutMode(HeaderEdge edge) {
  mode_ = edge;
  // Left and right edges always use multiple rows. multiRowWanted_ remembers the MultiRow setting,
  // so going back to top or bottom restores it.
  multiRow_ = multiRowWanted_ || edge == HeaderEdge::Left || edge == HeaderEdge::Right;
  MarkAllDirty();
  Layout();
  if (current_ >= 0) SelectPage(current_, Validity::Unchecked);
  RedrawAll();
}

void CPageControl::SetMultiRow(bool on) {
  multiRowWanted_ = on;
  const bool now = on || mode_ == HeaderEdge::Left || mode_ == HeaderEdge::Right;
  if (now == multiRow_) return;
  multiRow_ = now;
  // When leaving multiple rows, the current page becomes the first in the single row, so it stays
  // visible.
  if (!multiRow_ && current_ >= 0) firstInRow_ = current_;
  MarkAllDirty();
  Layout();
  if (current_ >= 0) SelectPage(current_, Validity::Unchecked);
  RedrawAll();
}

// With no font set, the stock GUI font is used. font_ stays null, so the stock object is never
// deleted.
HFONT CPageControl::Font() const { return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

void CPageControl::SetHeaderFont(const LOGFONTA* font) {
  if (font_) DeleteObject(font_);
  font_ = font ? CreateFontIndirectA(font) : nullptr;
  LOGFONTA lf{};
  GetObjectA(Font(), sizeof lf, &lf);
  fontHeight_ = FontHeight(lf);
  // This recomputes the header height from the font and replaces any earlier SetHeaderHeight
  // value. Shape 1 rounds the font height plus 5 up to a multiple of 4; other shapes add 6. For a
  // height of 13, shape 1 gives 20 and other shapes give 19.
  headerHeight_ = shape_ == 1 ? (fontHeight_ + 5 + 3) / 4 * 4 : fontHeight_ + 6;
  for (auto& p : pages_) {
    p->measured = -1;
    p->dirty = true;
  }
  Layout();
  RedrawAll();
}

// |lfHeight|, or for the default size (0) the font's real cell height. A
// height no header could show is cut to a bound that keeps the header
// arithmetic in range; the layout bounds it by the control's size again.
int CPageControl::FontHeight(const LOGFONTA& lf) const {
  // A negative lfHeight (a character height) and a positive one (a cell height) are both taken by
  // magnitude. Zero asks a DC for the font's tmHeight; when that fails the result stays 0.
  long long h = lf.lfHeight;
  if (h < 0) h = -h;
  if (h == 0) {
    HDC dc = GetDC(hwnd_);
    if (dc) {
      HGDIOBJ old = SelectObject(dc, Font());
      TEXTMETRICA tm{};
      if (GetTextMetricsA(dc, &tm)) h = tm.tmHeight;
      SelectObject(dc, old);
      ReleaseDC(hwnd_, dc);
    }
  }
  return static_cast<int>(std::min<long long>(h, kMaxHeaderHeight));
}

void CPageControl::SetHeaderHeight(int height) {
  // A non-positive height is ignored only while the font height is unknown. Otherwise the height
  // is raised to at least the font height and capped at kMaxHeaderHeight. With a font height of
  // 14, both 0 and 10 give 14.
  if (height <= 0 && fontHeight_ <= 0) return;
  headerHeight_ = std::min(std::max(height, fontHeight_), kMaxHeaderHeight);
  MarkAllDirty();
  Layout();
  RedrawAll();
}

void CPageControl::SetHeaderStyle(int style) {
  style_ = style;
  // A non-zero style resets the shape to 0, and shape 1 resets the style to 0 below, so the two
  // never combine.
  if (style != 0) shape_ = 0;
  MarkAllDirty();
  Layout();
  RedrawAll();
}

void CPageControl::SetHeaderShape(int shape) {
  shape_ = shape;
  if (shape == 1) style_ = 0;
  MarkAllDirty();
  Layout();
  RedrawAll();
}

// Alignment, gradients and vertical text change only the drawing, so they repaint without a new
// layout.
void CPageControl::SetTextAlign(int align) {
  textAlign_ = align;
  MarkAllDirty();
  RedrawAll();
}

void CPageControl::SetGradient(bool on) {
  gradient_ = on;
  MarkAllDirty();
  RedrawAll();
}

void CPageControl::SetCustomGradient(bool on) {
  customGradient_ = on;
  MarkAllDirty();
  RedrawAll();
}

void CPageControl::SetColours(const PageColours& colours) {
  colours_ = colours;
  MarkAllDirty();
  RedrawAll();
  // The scroll buttons are separate windows that RedrawAll does not reach, so they are invalidated
  // explicitly.
  if (scrollLeft_) InvalidateRect(scrollLeft_->Handle(), nullptr, FALSE);
  if (scrollRight_) InvalidateRect(scrollRight_->Handle(), nullptr, FALSE);
}

// The control takes ownership of list and releases the previous one. Icons change header widths,
// so every header is measured again.
void CPageControl::SetHeaderIcons(HIMAGELIST list) {
  ReleaseImageList(icons_);
  icons_ = list;
  for (auto& p : pages_) {
    p->measured = -1;
    p->dirty = true;
  }
  Layout();
  RedrawAll();
}

void CPageControl::SetHeaderPictures(HIMAGELIST list) {
  ReleaseImageList(pictures_);
  pictures_ = list;
  MarkAllDirty();
  RedrawAll();
}

void CPageControl::SetScrollImages(HIMAGELIST list) {
  ReleaseImageList(scrollImages_);
  scrollImages_ = list;
  // The built-in strip is loaded on the first call only and kept until destruction.
  if (!builtinStrip_) builtinStrip_ = LoadBuiltinScrollStrip();
  Layout();
  RedrawAll();
}

void CPageControl::SetVerticalText(bool on) {
  verticalText_ = on;
  MarkAllDirty();
  RedrawAll();
}

void CPageControl::SetShowHiddenPages(bool on) {
  showHidden_ = on;
  Layout();
  // Showing hidden pages changes both which headers are shown and which pages are selectable, so
  // the layout is redone and the current page rechecked.
  if (current_ >= 0) SelectPage(current_, Validity::Checked);
  RedrawAll();
}

void CPageControl::SetSelectDisabledPages(bool on) {
  selectDisabled_ = on;
  // The set of shown headers is unchanged, so no layout is needed. Turning the setting off moves a
  // disabled current page to the first selectable one.
  if (current_ >= 0) SelectPage(current_, Validity::Checked);
}

void CPageControl::SetBareContainer(bool on) {
  bare_ = on;
  // A bare container has no hot header. OnMouseMove also stops setting one while this is on.
  if (on) SetHot(-1);
  Layout();
  RedrawAll();
}

// This is read only in SetHot, to skip the hover notice for the current page.
void CPageControl::SetQuietCurrentHover(bool on) { quietHover_ = on; }

void CPageControl::SetDesignMode(bool on) {
  // Design mode shows every header and allows every page to be selected. Repeating the same value
  // returns early and skips the relayout.
  if (design_ == on) return;
  design_ = on;
  Layout();
  if (current_ >= 0) SelectPage(current_, Validity::Checked);
  RedrawAll();
}

void CPageControl::SetNotifyTarget(HWND target, UINT message) {
  // Notifications are sent to target as message, with the code in wParam and the page index in
  // lParam.
  target_ = target;
  targetMessage_ = message;
}

// ---------------------------------------------------------------- tab messages

int CPageControl::TabIndexOf(int page) const {
  // Tab numbers skip detached pages. With pages 0 normal, 1 detached and 2 normal, page 2 is tab 1
  // and page 1 shares tab 0. An index of -1 gives -1.
  int tab = -1;
  for (int i = 0; i <= page && i < PageCount(); ++i)
    if (!pages_[static_cast<std::size_t>(i)]->fields.detached) ++tab;
  return tab;
}

// This is the inverse for attached pages: with the same pages, tab 1 is page 2. A tab beyond the
// count gives -1.
int CPageControl::PageOfTab(int tab) const {
  if (tab < 0) return -1;
  for (int i = 0; i < PageCount(); ++i) {
    if (pages_[static_cast<std::size_t>(i)]->fields.detached) continue;
    if (tab-- == 0) return i;
  }
  return -1;
}

// ---------------------------------------------------------------- pointer

void CPageControl::SetHot(int page) {
  // Both the old and the new header are invalidated; InvalidateHeader ignores -1. The hover notice
  // is skipped for the current page when QuietCurrentHover is on.
  if (page == hot_) return;
  const int old = hot_;
  hot_ = page;
  InvalidateHeader(old);
  InvalidateHeader(page);
  if (page >= 0 && !(quietHover_ && page == current_)) Notify(page_notify::kHeaderHovered, page);
}

void CPageControl::OnMouseMove(POINT pt) {
  const int hit = HitTest(pt);
  POINT screen = pt;
  ClientToScreen(hwnd_, &screen);
  // The pointer counts as over the control only when no other window covers it at that point.
  const bool overUs = WindowFromPoint(screen) == hwnd_;
  if (hit >= 0 && overUs) {
    // The capture is held while the pointer is on a header, so a move off the control still
    // arrives here and clears the hot header. It is released as soon as the pointer is off the
    // headers.
    if (GetCapture() != hwnd_) SetCapture(hwnd_);
    capture_ = true;
  } else if (capture_ || GetCapture() == hwnd_) {
    capture_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
  }
  // A leave notice is requested once per entry. WM_MOUSELEAVE clears tracking_ so the next move
  // asks again.
  if (!tracking_) {
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hwnd_;
    tracking_ = _TrackMouseEvent(&tme) != FALSE;
  }
  if (!bare_) SetHot(overUs ? hit : -1);
}

// ---------------------------------------------------------------- messages

LRESULT CPageControl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // No exception leaves the window procedure: a failed allocation ends the
  // program through the runtime's report, like any other.
  try {
    // allocating_ starts at 0 for each message. The report receives whatever value the handling
    // left in it.
    allocating_ = 0;
    return HandleMessage(msg, wParam, lParam);
  } catch (const std::bad_alloc&) {
    units::ReportAllocationFailure(allocating_);
  }
}

LRESULT CPageControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETACCESSIBLE:
      DescribeAccessible(reinterpret_cast<platform::a11y::AccessibleInfo*>(lParam));
      return 1;
    case WM_ACCESSIBLEACTION:
      // Accessible actions apply only when headers are shown and lParam is 0. wParam is the tab
      // number, counted from 1.
      return (bare_ || mode_ == HeaderEdge::None || lParam != 0) ? 0 : AccessibleAction(static_cast<int>(wParam));
    case WM_SIZE:
      // A new size changes the length available to the headers, so they are all laid out again and
      // the current page is scrolled back into view.
      MarkAllDirty();
      Layout();
      if (current_ >= 0) SelectPage(current_, Validity::Unchecked);
      return 0;
    case WM_ENABLE:
      MarkAllDirty();
      RedrawAll();
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSELEAVE:
      tracking_ = false;
      SetHot(-1);
      return 0;
    case WM_CAPTURECHANGED:
      // The capture went elsewhere. The next move over a header takes it again.
      capture_ = false;
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // When the control holds the capture from hovering, the top-level window is activated
      // explicitly.
      if (GetCapture() == hwnd_) {
        HWND top = GetAncestor(hwnd_, GA_ROOT);
        if (top) SetActiveWindow(top);
      }
      if (bare_) return 0;
      const int hit = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // Clicks on unselectable headers are ignored. kHeaderClicked reaches the target before
      // kChanging does.
      if (hit >= 0 && Selectable(hit)) {
        Notify(page_notify::kHeaderClicked, hit);
        SelectPage(hit, Validity::Unchecked);
      }
      return 0;
    }
    case WM_RBUTTONUP: {
      if (bare_) return 0;
      const int hit = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // A right click is reported for any header hit, even an unselectable one.
      if (hit >= 0) Notify(page_notify::kHeaderRightClicked, hit);
      return 0;
    }
    case kScrollClickMessage:
      // wParam 1 comes with the button's handle in lParam. The left button scrolls by -1, the
      // right by 1.
      if (wParam == 1) {
        HWND button = reinterpret_cast<HWND>(lParam);
        if (scrollLeft_ && button == scrollLeft_->Handle()) ScrollPages(-1);
        if (scrollRight_ && button == scrollRight_->Handle()) ScrollPages(1);
      }
      return 0;
    case kTipTextMessage: {
      // -1 tells the tip window to show nothing. That happens in design mode, with page tips off,
      // or over a header without a tooltip. lParam holds signed 16-bit client coordinates.
      if (design_ || !pageTips_) return -1;
      auto* text = reinterpret_cast<std::string*>(wParam);
      const POINT pt{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                     static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
      const int hit = HitTest(pt);
      if (!text || hit < 0 || pages_[static_cast<std::size_t>(hit)]->fields.tooltip.empty()) return -1;
      *text = pages_[static_cast<std::size_t>(hit)]->fields.tooltip;
      return 0;
    }
    case TCM_GETITEMCOUNT:
      // Counts the pages that are not detached. Three pages with one detached give 2, and no pages
      // give 0.
      return TabIndexOf(PageCount() - 1) + 1;
    case TCM_GETCURSEL:
      return current_ < 0 ? -1 : TabIndexOf(current_);
    case TCM_SETCURSEL: {
      const int page = PageOfTab(static_cast<int>(wParam));
      if (page < 0) return -1;
      // A page that cannot be current gives way to the first selectable one;
      // the answer says whether the current page changed, not whether the
      // asked-for one was taken.
      const int before = current_;
      const int previous = current_ < 0 ? -1 : TabIndexOf(current_);
      if (!SelectPage(page, Validity::Checked)) return -1;
      // For example, a tab whose page is disabled falls back to the first selectable page. When
      // that page is already current, SelectPage succeeds but nothing changed, so the answer is
      // -1.
      if (current_ != page && current_ == before) return -1;
      return previous;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      const int hit = HitTest(info->pt);
      // A detached page under the point is reported as no tab.
      const bool tab = hit >= 0 && !pages_[static_cast<std::size_t>(hit)]->fields.detached;
      info->flags = tab ? TCHT_ONITEM : TCHT_NOWHERE;
      return tab ? TabIndexOf(hit) : -1;
    }
    default:
      break;
  }
  // Every other message goes to the framework's default handling.
  return platform::Wnd::WindowProc(msg, wParam, lParam);
}

}  // namespace ondra::tessary
