// Header layout: the application's single row, rows on the left forcing
// multi-row with stretching and the row swap, header height from the font,
// the scroll buttons of a single row, and the page rectangle without headers.
#include "fixture.h"

namespace tabstest {
namespace {

namespace pp = page_property;

std::vector<std::uint8_t> FontBytes(LOGFONTA lf) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&lf);
  return std::vector<std::uint8_t>(p, p + sizeof lf);
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(TabsTest, ApplicationLayoutIsOneRowOfEightFiftyPixelHeaders) {
  PageControlUnit* u = Make(AppBlock());
  EXPECT_EQ(u->HeaderHeight(), 20);
  ASSERT_EQ(u->RowCount(), 1);
  ASSERT_EQ(u->Row(0).size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Same(u->PageAt(i)->header, RECT{1 + 50 * i, 2, 51 + 50 * i, 22})) << i;
  EXPECT_TRUE(Same(u->PageArea(), RECT{0, 22, 464, 296}));
  // The current header is widened by 3 and 4 and raised by 3 (clamped).
  EXPECT_TRUE(Same(u->SelectedHeaderRect(), RECT{0, 0, 55, 22}));
  EXPECT_FALSE(u->ScrollButtonsShown());
}

TEST_F(TabsTest, LeftHeadersForceMultiRowStretchAndSwapRows) {
  PageControlUnit* u = Make(AppBlock());
  Put(u, pp::kMultiRow, 0);
  Put(u, pp::kHeaderPosition, 2);
  EXPECT_TRUE(u->MultiRow());
  EXPECT_EQ(Get(u, pp::kMultiRow), 0);
  // L = 296 - 3 = 293: five 50-pixel headers fit in a row, three go on the next.
  ASSERT_EQ(u->RowCount(), 2);
  // Page 0 is current, so its row lies next to the page area.
  const std::vector<int> near{0, 1, 2, 3, 4}, far{5, 6, 7};
  EXPECT_EQ(u->Row(1), near);
  EXPECT_EQ(u->Row(0), far);
  // Row of five: each grows by (293 - 250) / 5 = 8, the last takes the rest.
  EXPECT_TRUE(Same(u->PageAt(0)->header, RECT{22, 1, 42, 59}));
  EXPECT_TRUE(Same(u->PageAt(4)->header, RECT{22, 233, 42, 294}));
  // Row of three: each grows by 47.
  EXPECT_TRUE(Same(u->PageAt(5)->header, RECT{2, 1, 22, 98}));
  EXPECT_TRUE(Same(u->PageAt(7)->header, RECT{2, 195, 22, 294}));
  EXPECT_TRUE(Same(u->PageArea(), RECT{42, 0, 464, 296}));
  // Selecting a page of the far row swaps the rows.
  Put(u, pp::kCurrentPage, 6);
  EXPECT_EQ(u->Row(1), far);
  EXPECT_TRUE(Same(u->PageAt(6)->header, RECT{22, 98, 42, 195}));

  // Right headers: the same rows mirrored to the right edge.
  Put(u, pp::kHeaderPosition, 3);
  EXPECT_TRUE(u->MultiRow());
  EXPECT_TRUE(Same(u->PageArea(), RECT{0, 0, 422, 296}));
  EXPECT_TRUE(Same(u->PageAt(6)->header, RECT{422, 98, 442, 195}));
  // Back on top the stored MultiRow 0 takes effect: one row.
  Put(u, pp::kHeaderPosition, 0);
  EXPECT_FALSE(u->MultiRow());
  EXPECT_EQ(u->RowCount(), 1);
}

TEST_F(TabsTest, HeaderHeightFollowsTheFont) {
  PageControlUnit* u = Make(AppBlock());
  PutBytes(u, pp::kHeaderFont, FontBytes(SimSun12()));
  EXPECT_EQ(u->HeaderHeight(), 18);
  Put(u, pp::kHeaderShape, 1);
  PutBytes(u, pp::kHeaderFont, FontBytes(SimSun12()));
  EXPECT_EQ(u->HeaderHeight(), 20);
  // HeaderHeight takes the larger of itself and the font height.
  Put(u, pp::kHeaderHeight, 0);
  EXPECT_EQ(u->HeaderHeight(), 12);
  Put(u, pp::kHeaderHeight, 30);
  EXPECT_EQ(u->HeaderHeight(), 30);
  // Slanted headers are at least 25 pixels wide, plus 3/4 of the height and 5.
  EXPECT_EQ(u->PageAt(0)->header.right - u->PageAt(0)->header.left, 0 + 30 * 3 / 4 + 5 < 25 ? 25 : 30 * 3 / 4 + 5);
}

TEST_F(TabsTest, SingleRowScrollsWithItsButtons) {
  PageControlUnit* u = Make(AppBlock(PageList(12)));
  EXPECT_FALSE(u->ScrollButtonsShown());  // multi-row: two rows, no buttons
  Put(u, pp::kMultiRow, 0);
  ASSERT_EQ(u->RowCount(), 1);
  EXPECT_TRUE(u->ScrollButtonsShown());
  RECT left, right;
  GetWindowRect(u->ScrollButtonWindow(false), &left);
  GetWindowRect(u->ScrollButtonWindow(true), &right);
  POINT origin{0, 0};
  ClientToScreen(u->Handle(), &origin);
  EXPECT_EQ(left.left - origin.x, 464 - 26);
  EXPECT_EQ(right.left - origin.x, 464 - 13);
  EXPECT_EQ(left.top - origin.y, 0);
  EXPECT_EQ(right.right - right.left, 13);

  // Back at the first page does nothing; forward moves by one page.
  Click(u->ScrollButtonWindow(false), 6, 6);
  EXPECT_EQ(u->FirstInRow(), 0);
  Click(u->ScrollButtonWindow(true), 6, 6);
  EXPECT_EQ(u->FirstInRow(), 1);
  EXPECT_EQ(u->Row(0).front(), 1);
  u->ScrollPages(20);
  EXPECT_EQ(u->FirstInRow(), 11);
  Click(u->ScrollButtonWindow(true), 6, 6);
  EXPECT_EQ(u->FirstInRow(), 11);
  // Selecting a page out of view brings it to the front of the row.
  Put(u, pp::kCurrentPage, 3);
  EXPECT_EQ(u->FirstInRow(), 3);

  // At the bottom the buttons sit on the bottom edge; on the left there are none.
  Put(u, pp::kHeaderPosition, 1);
  GetWindowRect(u->ScrollButtonWindow(false), &left);
  EXPECT_EQ(left.bottom - origin.y, 296);
  Put(u, pp::kHeaderPosition, 2);
  EXPECT_FALSE(u->ScrollButtonsShown());
}

TEST_F(TabsTest, HiddenHeadersLeaveTheWholeClientAsPage) {
  PageControlUnit* u = Make(AppBlock());
  Put(u, pp::kHideHeaders, 1);
  EXPECT_EQ(u->LayoutMode(), HeaderEdge::None);
  EXPECT_TRUE(Same(u->PageArea(), RECT{0, 0, 464, 296}));
  EXPECT_EQ(Get(u, pp::kPageLeft), 1);
  EXPECT_EQ(Get(u, pp::kPageTop), 1);
  EXPECT_EQ(Get(u, pp::kPageWidth), 462);
  EXPECT_EQ(Get(u, pp::kPageHeight), 294);
  // HeaderPosition while hidden is stored but keeps the headers hidden.
  Put(u, pp::kHeaderPosition, 1);
  EXPECT_EQ(u->LayoutMode(), HeaderEdge::None);
  Put(u, pp::kHideHeaders, 0);
  EXPECT_EQ(u->LayoutMode(), HeaderEdge::Bottom);
}

TEST_F(TabsTest, HeadersTakingTheWholeHeightLeaveAnEmptyPage) {
  // 22 pixels of header band on a 22-pixel control, then on a 10-pixel one:
  // the page has no height, on every edge the band can take.
  for (const int height : {22, 10}) {
    PageControlUnit* u = Make(AppBlock(), 464, height);
    ASSERT_NE(u, nullptr);
    for (const std::int32_t position : {0, 1}) {
      Put(u, pp::kHeaderPosition, position);
      EXPECT_EQ(Get(u, pp::kPageHeight), 0) << height << " " << position;
      EXPECT_EQ(Get(u, pp::kPageWidth), 462) << height << " " << position;
    }
    DestroyWindow(u->Handle());
  }
  // Side headers on a narrow control: no width.
  PageControlUnit* u = Make(AppBlock(), 20, 296);
  Put(u, pp::kHeaderPosition, 2);
  EXPECT_EQ(Get(u, pp::kPageWidth), 0);
  EXPECT_GE(Get(u, pp::kPageHeight), 0);
}

}  // namespace
}  // namespace tabstest
