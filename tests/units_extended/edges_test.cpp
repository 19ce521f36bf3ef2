// The tab control at its edges: every re-layout keeps the current page's row
// next to the page, header heights bounded by the control, the stored
// CurrentPage with the hidden/disabled flags at creation, TCM_SETCURSEL's
// answer, the current index after deleting pages, and captions with "&".
#include <climits>
#include <functional>

#include "fixture.h"

namespace tabstest {
namespace {

namespace pp = page_property;

std::vector<std::uint8_t> FontBytes(LOGFONTA lf) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&lf);
  return std::vector<std::uint8_t>(p, p + sizeof lf);
}

// Pages "P0", "P1", … with (visible, enabled) flags by index.
std::vector<std::uint8_t> Pages(std::initializer_list<std::pair<int, int>> flags) {
  Bytes list;
  list.U32(3).U32(static_cast<std::uint32_t>(flags.size()));
  int i = 0;
  for (const auto& f : flags) AppendPage(list, "P" + std::to_string(i++), f.first, f.second);
  return list.b;
}

// The application's block with a stored current page and the two flags.
std::vector<std::uint8_t> BlockWith(const std::vector<std::uint8_t>& pages, std::uint32_t current,
                                    std::uint32_t showHidden, std::uint32_t selectDisabled) {
  std::vector<std::uint8_t> b = AppBlock(pages);
  auto word = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  word(12, current);
  // ShowHiddenPages and SelectDisabledPages follow the pages, eight words,
  // four byte sets, the gradient flag and three groups of four colours.
  const std::size_t afterPages = 20 + 60 + 4 + pages.size();
  const std::size_t hidden = afterPages + 4 * (4 + 4 + 1 + 12);
  word(hidden, showHidden);
  word(hidden + 4, selectDisabled);
  return b;
}

int RowOf(PageControlUnit* u, int page) { return u->PageAt(page)->row; }

TEST_F(TabsTest, EveryLiveWriteKeepsTheCurrentRowNextToThePage) {
  struct Write {
    const char* name;
    std::function<void(PageControlUnit*)> put;
  };
  const std::vector<std::uint8_t> none;
  const std::vector<Write> writes = {
      {"HeaderStyle", [](PageControlUnit* u) { Put(u, pp::kHeaderStyle, 2); }},
      {"HeaderShape", [](PageControlUnit* u) { Put(u, pp::kHeaderShape, 0); }},
      {"HeaderFont", [](PageControlUnit* u) { PutBytes(u, pp::kHeaderFont, FontBytes(SimSun12())); }},
      {"HeaderHeight", [](PageControlUnit* u) { Put(u, pp::kHeaderHeight, 24); }},
      {"HeaderIcons", [&](PageControlUnit* u) { PutBytes(u, pp::kHeaderIcons, none); }},
      {"ScrollButtonImages", [&](PageControlUnit* u) { PutBytes(u, pp::kScrollButtonImages, none); }},
      {"BareContainer", [](PageControlUnit* u) { Put(u, pp::kBareContainer, 1); }},
  };
  for (const Write& w : writes) {
    PageControlUnit* u = Make(AppBlock());
    Put(u, pp::kHeaderPosition, 2);  // left: two rows, pages 0-4 and 5-7
    ASSERT_EQ(u->RowCount(), 2);
    Put(u, pp::kCurrentPage, 6);
    Put(u, pp::kCurrentPage, 2);
    ASSERT_EQ(RowOf(u, 2), 1);
    w.put(u);
    ASSERT_EQ(u->RowCount(), 2) << w.name;
    EXPECT_EQ(RowOf(u, 2), 1) << w.name;
    EXPECT_EQ(u->CurrentPage(), 2) << w.name;
    DestroyWindow(u->Handle());
    hl->RunUntilIdle();
  }
}

TEST_F(TabsTest, HeaderHeightIsBoundedByTheControl) {
  Bytes list;
  list.U32(3).U32(40);
  for (int i = 0; i < 40; ++i) AppendPage(list, "P" + std::to_string(i));
  PageControlUnit* u = Make(AppBlock(list.b), 300, 200);
  Put(u, pp::kHeaderHeight, 65000);
  hl->RunUntilIdle();  // paints
  EXPECT_LE(u->PageAt(0)->header.bottom - u->PageAt(0)->header.top, 200);
  const RECT area = u->PageArea();
  EXPECT_GE(area.top, 0);
  EXPECT_LE(area.bottom, 200);
  for (int i = 0; i < 40; ++i) {
    const RECT h = u->PageAt(i)->header;
    EXPECT_LE(h.bottom - h.top, 200) << i;
  }
  // The same on the left, where the rows stack across the width.
  Put(u, pp::kHeaderPosition, 2);
  Put(u, pp::kHeaderHeight, INT_MAX);
  hl->RunUntilIdle();
  EXPECT_LE(u->PageAt(0)->header.right - u->PageAt(0)->header.left, 300);
  EXPECT_LE(u->PageArea().right, 300);

  // A font of the most negative height gives a bounded positive height.
  LOGFONTA huge = SimSun12();
  huge.lfHeight = INT_MIN;
  PutBytes(u, pp::kHeaderFont, FontBytes(huge));
  Put(u, pp::kHeaderPosition, 0);
  hl->RunUntilIdle();
  EXPECT_GT(u->HeaderHeight(), 0);
  EXPECT_LE(u->PageAt(0)->header.bottom - u->PageAt(0)->header.top, 200);

  // The default size (0) takes the font's real cell height, not 0.
  LOGFONTA standard = SimSun12();
  standard.lfHeight = 0;
  PutBytes(u, pp::kHeaderFont, FontBytes(standard));
  EXPECT_GE(u->HeaderHeight(), 12 + 6);
}

TEST_F(TabsTest, StoredCurrentPageMadeSelectableByTheFlagsSurvivesCreation) {
  // Page 1 invisible, page 2 disabled.
  const auto pages = Pages({{1, 1}, {0, 1}, {1, 0}, {1, 1}});
  EXPECT_EQ(Make(BlockWith(pages, 1, 1, 0))->CurrentPage(), 1);
  EXPECT_EQ(Make(BlockWith(pages, 2, 0, 1))->CurrentPage(), 2);
  EXPECT_EQ(Make(BlockWith(pages, 2, 0, 0))->CurrentPage(), 0);
}

TEST_F(TabsTest, SetCurSelReportsWhetherThePageChanged) {
  PageControlUnit* u = Make(AppBlock(Pages({{1, 1}, {1, 0}, {1, 1}})));
  // From page 2 to the disabled page 1: the first selectable page is taken.
  ASSERT_EQ(SendMessageA(u->Handle(), TCM_SETCURSEL, 2, 0), 0);
  EXPECT_EQ(SendMessageA(u->Handle(), TCM_SETCURSEL, 1, 0), 2);
  EXPECT_EQ(u->CurrentPage(), 0);
  // Already on that page: nothing happened.
  EXPECT_EQ(SendMessageA(u->Handle(), TCM_SETCURSEL, 1, 0), -1);
  EXPECT_EQ(u->CurrentPage(), 0);
}

TEST_F(TabsTest, DeletingPagesMovesTheCurrentIndex) {
  struct Case {
    int current;
    int deleted;
    int disabled;  // a page disabled first, or -1
    int wantIndex;
    const char* wantCaption;
  };
  const Case cases[] = {
      {2, 4, -1, 2, "P2"},  // after the current page: nothing moves
      {2, 0, -1, 1, "P2"},  // before it: the index drops by one
      {2, 2, -1, 2, "P3"},  // the current page itself: the next one takes its place
      {4, 4, -1, 3, "P3"},  // the current page, last: the one before it
      {2, 2, 3, 0, "P0"},   // the page taking its place is disabled: the first selectable
  };
  for (const Case& c : cases) {
    PageControlUnit* u = Make(AppBlock(Pages({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}})));
    Put(u, pp::kCurrentPage, c.current);
    ASSERT_EQ(u->CurrentPage(), c.current);
    if (c.disabled >= 0) u->SetPageEnabled(c.disabled, false);
    ASSERT_TRUE(u->DeletePage(c.deleted));
    EXPECT_EQ(u->CurrentPage(), c.wantIndex) << c.current << " " << c.deleted;
    EXPECT_EQ(u->Fields(u->CurrentPage()).caption, c.wantCaption) << c.current << " " << c.deleted;
    DestroyWindow(u->Handle());
    hl->RunUntilIdle();
  }
}

TEST_F(TabsTest, CaptionAmpersandUnderlinesTheNextCharacter) {
  // Plain white headers, black text: count the text pixels of "AB" against
  // "A&B" (the same letters, B underlined) and "A&&B" (an ampersand more).
  auto inkOf = [&](const std::string& caption) {
    Bytes list;
    list.U32(3).U32(1);
    AppendPage(list, caption);
    PageControlUnit* u = Make(AppBlock(list.b));
    Put(u, pp::kHeaderStyle, 0);
    Put(u, pp::kSelectedHeaderColor, 0xFFFFFF);
    hl->RunUntilIdle();
    const RECT h = u->PageAt(0)->header;
    int ink = 0;
    for (int y = h.top + 2; y < h.bottom - 1; ++y)
      for (int x = h.left + 2; x < h.right - 2; ++x) ink += At(u->Handle(), x, y) == 0xFF0000u;
    DestroyWindow(u->Handle());
    hl->RunUntilIdle();
    return ink;
  };
  const int plain = inkOf("AB");
  const int underlined = inkOf("A&B");
  const int ampersand = inkOf("A&&B");
  EXPECT_GT(plain, 0);
  // "A&B" adds only a short line under B; "A&&B" adds one whole ampersand,
  // which has far more ink than that line (shown literally, "A&B" would add
  // an ampersand and "A&&B" two).
  EXPECT_GT(underlined, plain);
  EXPECT_LT(underlined - plain, (ampersand - plain) / 2);
}

}  // namespace
}  // namespace tabstest
