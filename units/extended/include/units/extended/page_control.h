// CPageControl: a custom-drawn tab control. A row (or several rows) of page
// headers along one edge and a page area; the control draws every header
// itself, scrolls a single header row with two small arrow buttons, can put
// its headers on any edge or hide them, and reports to a notification target
// window with one private message (kPageNotifyMessage).
//
// Hot and current header, as a transition table:
//
//   event                         hot           current        notification
//   pointer onto header h         h             -              4 (h), unless h is current and quiet hover is on
//   pointer off every header      -1            -              -
//   mouse leave                   -1            -              -
//   left button on selectable h   -             h (unchecked)  3 (h), then 2/1 as for selection
//   right button up on h          -             -              5 (h)
//   selection of t (not vetoed)   -1            t              2 (t) before, 1 after, when t differs
//
// The unit kind (page_control_unit.h) derives from this class and turns the
// notifications into events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ondra/contract/messages.h"
#include "platform/accessible.h"
#include "platform/back_buffer.h"
#include "platform/controls.h"
#include "platform/framework.h"
#include "units/extended/page_list.h"

namespace ondra::tessary {

class ScrollButton;

constexpr char kPageControlClass[] = "CPageControl";
// To the notification target (kPageNotifyMessage): wParam a code below,
// lParam a page index.
namespace page_notify {
constexpr WPARAM kChanged = 1;
constexpr WPARAM kChanging = 2;  // answer 1 to veto
constexpr WPARAM kHeaderClicked = 3;
constexpr WPARAM kHeaderHovered = 4;
constexpr WPARAM kHeaderRightClicked = 5;
}  // namespace page_notify
constexpr int kScrollLeftId = 1008;
constexpr int kScrollRightId = 1009;

// Layout modes.
enum class HeaderEdge { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };
enum class Validity { Checked, Unchecked };

// The tip window that shows page and scroll-button tooltips plugs in here; a
// control made while no factory is set shows no tips.
class PageTips {
 public:
  virtual ~PageTips() = default;
  virtual void Create(HWND owner) = 0;
  virtual void AddTool(HWND window, const char* text) = 0;
  virtual void Destroy() = 0;
};
using PageTipsFactory = std::unique_ptr<PageTips> (*)();
void SetPageTipsFactory(PageTipsFactory factory);

// One page: its stored fields and what layout and painting keep for it.
struct Page {
  PageFields fields;
  RECT header{};       // client rectangle; empty when the page has no header now
  int along = 0;       // layout position along the edge (x) and width
  int length = 0;
  int row = -1;        // -1: not placed
  int measured = -1;   // content width cache; -1 re-measure
  int gap = 3;
  bool dirty = true;
  // The last rendering of the header in the normal state, already turned
  // onto its edge, in device pixels: pixels (0x00RRGGBB), which of them belong
  // to the header, their device size and the device grid they were drawn on.
  std::vector<std::uint32_t> cache;
  std::vector<std::uint8_t> cacheMask;
  SIZE cacheSize{};
  int cacheGrid = -1;

  void DropCache() {
    cache.clear();
    cacheMask.clear();
    cacheSize = SIZE{};
    cacheGrid = -1;
  }
};

struct PageColours {
  std::uint32_t header = 0xFF000000, hotHeader = 0xFF000000, selectedHeader = 0xFF000000;
  std::uint32_t text = 0x000000, hotText = 0x0000FF, selectedText = 0xFF0000;
  std::uint32_t page = 0xFF000000, frame = 0xB4A791, back = 0xFF000000;
  std::uint32_t gradient = 0xECECEC, hotGradient = 0xECECEC, selectedGradient = 0xECECEC;
};

class CPageControl : public platform::Wnd {
 public:
  CPageControl();
  ~CPageControl() override;

  // Creates the window (class CPageControl), the two scroll buttons and the
  // tip window. style gets WS_CHILD, WS_CLIPSIBLINGS and WS_CLIPCHILDREN.
  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);

  // ---- pages
  int PageCount() const { return static_cast<int>(pages_.size()); }
  const PageFields& Fields(int index) const { return pages_[static_cast<std::size_t>(index)]->fields; }
  const Page* PageAt(int index) const;
  // Inserts before index (appends when index names no page); returns the new index.
  int InsertPage(int index, const std::string& caption, const std::int32_t (&icons)[3] = {-1, -1, -1},
                 bool detached = false);
  // Deletes page index, or every page with -1. False when refused.
  bool DeletePage(int index);
  // Replaces every page from a page list; false (pages unchanged) when the
  // bytes are not a page list.
  bool ReplacePages(const std::uint8_t* data, std::size_t length);
  std::vector<std::uint8_t> SerializePages() const;

  // Per-page settings; index -1 sets every page where the Part allows it.
  void SetCaption(int index, const std::string& caption);
  void SetTooltip(int index, const std::string& tooltip);
  void SetIcons(int index, const std::int32_t (&icons)[3]);
  void SetPictures(int index, const std::int32_t (&pictures)[3]);
  void SetPageColours(int index, const std::int32_t (&colours)[3]);
  void SetPageVisible(int index, bool visible);
  void SetPageEnabled(int index, bool enabled);

  bool HeaderShown(int index) const;
  bool Selectable(int index) const;
  int FirstSelectable() const;

  // ---- selection
  int CurrentPage() const { return current_; }
  // What a screen reader is told, and its tabs' action (WM_GETACCESSIBLE,
  // WM_ACCESSIBLEACTION).
  void DescribeAccessible(platform::a11y::AccessibleInfo* info) const;
  bool AccessibleAction(int item);
  // True when t is current afterwards.
  bool SelectPage(int target, Validity validity);

  // ---- settings
  void SetLayoutMode(HeaderEdge edge);
  HeaderEdge LayoutMode() const { return mode_; }
  void SetMultiRow(bool on);
  bool MultiRow() const { return multiRow_; }
  // From a LOGFONTA (null: the default GUI font); resets the header height.
  void SetHeaderFont(const LOGFONTA* font);
  void SetHeaderHeight(int height);
  int HeaderHeight() const { return headerHeight_; }
  void SetHeaderStyle(int style);
  int HeaderStyle() const { return style_; }
  void SetHeaderShape(int shape);
  int HeaderShape() const { return shape_; }
  void SetTextAlign(int align);
  void SetGradient(bool on);
  void SetCustomGradient(bool on);
  void SetColours(const PageColours& colours);
  const PageColours& Colours() const { return colours_; }
  // The control takes ownership; null empties the list (the scroll buttons
  // then use the built-in strip).
  void SetHeaderIcons(HIMAGELIST list);
  void SetHeaderPictures(HIMAGELIST list);
  void SetScrollImages(HIMAGELIST list);
  void SetVerticalText(bool on);
  void SetShowHiddenPages(bool on);
  void SetSelectDisabledPages(bool on);
  void SetBareContainer(bool on);
  void SetQuietCurrentHover(bool on);
  void SetDesignMode(bool on);
  void SetNotifyTarget(HWND target, UINT message = kPageNotifyMessage);
  void EnablePageTips(bool on) { pageTips_ = on; }

  // Scrolls the single header row by n shown pages (negative: back).
  void ScrollPages(int n);
  int FirstInRow() const { return firstInRow_; }
  // The page whose header holds the client point, or -1.
  int HitTest(POINT client) const;
  // The page area less its 1-pixel frame.
  RECT PageClientRect() const;
  RECT PageArea() const { return pageArea_; }
  RECT HeaderArea() const { return headerArea_; }
  RECT SelectedHeaderRect() const { return selected_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const std::vector<int>& Row(int r) const { return rows_[static_cast<std::size_t>(r)]; }
  int HotPage() const { return hot_; }
  HWND ScrollButtonWindow(bool right) const;
  bool ScrollButtonsShown() const;

  // Lays the headers out again (pages, size, fonts, mode or rows changed).
  void Layout();
  // While the layout is held (the whole property block being applied), Layout
  // only notes that it is due; the release lays the control out once.
  void HoldLayout() { layoutHeld_ = true; }
  void ReleaseLayout() {
    layoutHeld_ = false;
    Layout();
  }

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 protected:
  // The messages themselves; WindowProc keeps exceptions in.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // Sends a notification to the target; its answer, 0 without a target.
  LRESULT Notify(WPARAM code, int index);
  void RedrawAll();

  // Tab messages count pages that are not detached.
  int TabIndexOf(int page) const;
  int PageOfTab(int tab) const;

  std::vector<std::unique_ptr<Page>> pages_;
  int current_ = -1;
  bool design_ = false;
  PageColours colours_;

 private:
  // ---- layout (page_control_layout.cpp)
  int MeasureContent(Page& page);
  int HeaderWidth(Page& page, int available);
  RECT MapToEdge(int along, int across, int length, int depth) const;
  void PlaceRow(int row);
  void ComputeSelectedRect();
  bool NeedsScrollButtons() const;
  void PlaceScrollButtons();
  void SwapRowToPageSide(int row);
  int ShownNeighbour(int from, int step) const;
  // ---- painting (page_control_paint.cpp)
  void Paint();
  struct HeaderPainter;
  void DrawHeader(platform::BackBuffer& back, int index);
  void DrawFrame(HDC dc);
  // ---- pointer
  void OnMouseMove(POINT pt);
  void SetHot(int page);
  void InvalidateHeader(int page);
  void MarkAllDirty();
  void ReleaseImageList(HIMAGELIST& list);

  HeaderEdge mode_ = HeaderEdge::Top;
  bool multiRow_ = true;
  bool multiRowWanted_ = true;
  std::vector<std::vector<int>> rows_;
  int firstInRow_ = 0;
  // Heights beyond this are cut; the layout also bounds the header depth by
  // the control's size (depth_), so rows x depth never overflows.
  static constexpr int kMaxHeaderHeight = 0x7FFF;
  int FontHeight(const LOGFONTA& lf) const;
  int RowOffset(int row) const;
  int AcrossExtent() const;
  // The size of the buffer painting is about to allocate; a failure is
  // reported with it.
  std::size_t allocating_ = 0;
  int headerHeight_ = 18;
  int depth_ = 18;      // the header height as laid out: at most the control's size
  int fontHeight_ = 0;  // |lfHeight| of the header font (its cell height for 0)
  int hot_ = -1;
  bool capture_ = false;
  bool tracking_ = false;
  RECT pageArea_{}, headerArea_{}, selected_{};
  int style_ = 0;
  int shape_ = 0;
  int textAlign_ = 0;
  bool gradient_ = false;
  bool customGradient_ = false;
  bool verticalText_ = false;
  bool showHidden_ = false;
  bool selectDisabled_ = false;
  bool bare_ = false;
  bool quietHover_ = false;
  bool pageTips_ = false;
  bool layoutPending_ = true;
  bool layoutHeld_ = false;
  HFONT font_ = nullptr;  // owned; null: DEFAULT_GUI_FONT
  HIMAGELIST icons_ = nullptr, pictures_ = nullptr, scrollImages_ = nullptr, builtinStrip_ = nullptr;
  std::unique_ptr<ScrollButton> scrollLeft_, scrollRight_;
  std::unique_ptr<PageTips> tips_;
  HWND target_ = nullptr;
  UINT targetMessage_ = kPageNotifyMessage;

 public:
  HFONT Font() const;
  HIMAGELIST ScrollImages() const { return scrollImages_ ? scrollImages_ : builtinStrip_; }
  // No list of the program's own: the buttons draw the built-in look.
  bool BuiltinScrollImages() const { return !scrollImages_; }
};

// The built-in scroll-button strip: eight 13 x 13 images (left arrow normal,
// hot, pressed, disabled, then the right arrow's four), transparent colour
// 0xFF00FF, as an image list the caller owns.
HIMAGELIST LoadBuiltinScrollStrip();

// An image-list byte set: "MITL", four further bytes, then an image list in
// its stream form. Null for 8 bytes or fewer, a missing signature or an
// unreadable list.
HIMAGELIST ReadImageListBytes(const std::vector<std::uint8_t>& bytes);

}  // namespace ondra::tessary
