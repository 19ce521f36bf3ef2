// Page selection: CurrentPage writes, the PageChanging veto, hidden, disabled
// and detached pages, deleting pages, the tab-control messages, clicks and
// hover with their notifications, and the all-units-created message.
#include "fixture.h"

#include <array>

namespace tabstest {
namespace {

namespace pp = page_property;

// Eight pages with captions; page flags by index.
std::vector<std::uint8_t> Pages(std::initializer_list<std::array<int, 3>> flags) {
  Bytes list;
  list.U32(3).U32(static_cast<std::uint32_t>(flags.size()));
  int i = 0;
  for (const auto& f : flags) {
    AppendPage(list, "P" + std::to_string(i), f[0], f[1], f[2], "tip" + std::to_string(i + 1));
    ++i;
  }
  return list.b;
}

TEST_F(TabsTest, CurrentPagePastTheEndFallsBackAndAVetoKeepsThePage) {
  PageControlUnit* u = Make(AppBlock());
  Rt().events.clear();
  const int refreshes = Rt().refreshes;
  Put(u, pp::kCurrentPage, 3);
  EXPECT_EQ(u->CurrentPage(), 3);
  EXPECT_EQ(Rt().Count(page_event::kPageChanging), 1);
  EXPECT_EQ(Rt().Count(page_event::kPageChanged), 1);
  EXPECT_EQ(Rt().refreshes, refreshes + 1);

  Put(u, pp::kCurrentPage, 99);
  EXPECT_EQ(u->CurrentPage(), 0);
  EXPECT_EQ(Get(u, pp::kCurrentPage), 0);

  Rt().changingHandled = true;
  Rt().changingResult = 0;
  Rt().events.clear();
  const int rows = u->RowCount();
  Put(u, pp::kCurrentPage, 5);
  EXPECT_EQ(u->CurrentPage(), 0);
  EXPECT_EQ(u->RowCount(), rows);
  ASSERT_EQ(Rt().events.size(), 1u);
  EXPECT_EQ(Rt().events[0].event, page_event::kPageChanging);
  EXPECT_EQ(Rt().events[0].argument, 5);
  // A handler that answers true lets the switch happen.
  Rt().changingResult = 1;
  Put(u, pp::kCurrentPage, 5);
  EXPECT_EQ(u->CurrentPage(), 5);
}

// What a screen reader sees: a page tab list of the shown pages' tabs, the
// current one selected, a disabled one not enabled; a tab's action is a
// click on its header.
TEST_F(TabsTest, ScreenReadersSeeTheTabsAndSwitchThroughTheirActions) {
  using namespace platform::a11y;
  PageControlUnit* u = Make(AppBlock(Pages({{1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}})));
  AccessibleInfo info;
  ASSERT_TRUE(Describe(u->Handle(), &info));
  EXPECT_EQ(info.role, Role::PageTabList);
  ASSERT_EQ(info.items.size(), 3u);  // page 1 is hidden
  EXPECT_EQ(info.items[0].role, Role::PageTab);
  EXPECT_EQ(info.items[0].name, "P0");
  EXPECT_EQ(info.items[2].name, "P3");
  EXPECT_TRUE(info.items[0].states & kSelected);
  EXPECT_FALSE(info.items[1].states & kEnabled);  // P2 is disabled
  EXPECT_FALSE(DoAction(u->Handle(), 2, 0));
  Rt().events.clear();
  EXPECT_TRUE(DoAction(u->Handle(), 3, 0));
  EXPECT_EQ(u->CurrentPage(), 3);
  EXPECT_EQ(Rt().Count(page_event::kHeaderClicked), 1);
  ASSERT_TRUE(Describe(u->Handle(), &info));
  EXPECT_TRUE(info.items[2].states & kSelected);
  EXPECT_FALSE(info.items[0].states & kSelected);

  // With its headers hidden it is one panel named by the current page.
  PageControlUnit* bare = Make(AppBlock(Pages({{1, 1, 0}, {1, 1, 0}})));
  bare->SetBareContainer(true);
  ASSERT_TRUE(Describe(bare->Handle(), &info));
  EXPECT_EQ(info.role, Role::Panel);
  EXPECT_EQ(info.name, "P0");
  EXPECT_TRUE(info.items.empty());
}

TEST_F(TabsTest, HiddenAndDisabledPages) {
  // Page 1 invisible, page 2 disabled.
  PageControlUnit* u = Make(AppBlock(Pages({{1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}})));
  EXPECT_FALSE(u->HeaderShown(1));
  EXPECT_EQ(u->PageAt(1)->row, -1);
  Put(u, pp::kCurrentPage, 1);
  EXPECT_EQ(u->CurrentPage(), 0);
  Put(u, pp::kCurrentPage, 3);
  Put(u, pp::kCurrentPage, 2);
  EXPECT_EQ(u->CurrentPage(), 0);  // not selectable: the first selectable page

  Rt().events.clear();
  const POINT disabled = Centre(u->PageAt(2)->header);
  Click(u->Handle(), disabled.x, disabled.y);
  EXPECT_EQ(u->CurrentPage(), 0);
  EXPECT_EQ(Rt().Count(page_event::kHeaderClicked), 0);

  Put(u, pp::kSelectDisabledPages, 1);
  Click(u->Handle(), disabled.x, disabled.y);
  EXPECT_EQ(u->CurrentPage(), 2);
  EXPECT_EQ(Rt().Count(page_event::kHeaderClicked), 1);

  Put(u, pp::kShowHiddenPages, 1);
  EXPECT_TRUE(u->HeaderShown(1));
  Put(u, pp::kCurrentPage, 1);
  EXPECT_EQ(u->CurrentPage(), 1);
}

TEST_F(TabsTest, DetachedPageHidesEveryUnitAndIsNoTab) {
  PageControlUnit* u = Make(AppBlock(Pages({{1, 1, 0}, {1, 1, 1}, {1, 1, 0}})));
  HWND child = CreateWindowExA(0, "TabsTestParent", "", WS_CHILD | WS_VISIBLE, 5, 40, 20, 20, u->Handle(), nullptr,
                               nullptr, nullptr);
  EXPECT_EQ(SendMessageA(u->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
  const int refreshes = Rt().refreshes;
  Put(u, pp::kCurrentPage, 1);
  EXPECT_EQ(u->CurrentPage(), 1);
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_EQ(Rt().refreshes, refreshes);  // the window manager is not asked
  // The tab index of a detached current page is that of the page before it.
  EXPECT_EQ(SendMessageA(u->Handle(), TCM_GETCURSEL, 0, 0), 0);
  // Tab 1 is page 2.
  EXPECT_EQ(SendMessageA(u->Handle(), TCM_SETCURSEL, 1, 0), 0);
  EXPECT_EQ(u->CurrentPage(), 2);
  EXPECT_EQ(SendMessageA(u->Handle(), TCM_SETCURSEL, 7, 0), -1);
  EXPECT_EQ(u->CurrentPage(), 2);

  TCHITTESTINFO info{};
  info.pt = Centre(u->PageAt(2)->header);
  EXPECT_EQ(SendMessageA(u->Handle(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), 1);
  EXPECT_EQ(info.flags, TCHT_ONITEM);
  info.pt = POINT{200, 200};
  EXPECT_EQ(SendMessageA(u->Handle(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), -1);
  EXPECT_EQ(info.flags, TCHT_NOWHERE);
}

TEST_F(TabsTest, DeletingPages) {
  PageControlUnit* u = Make(AppBlock(Pages({{1, 0, 0}, {1, 1, 0}, {1, 1, 0}})));
  EXPECT_EQ(u->CurrentPage(), 1);
  EXPECT_TRUE(u->DeletePage(2));
  // Page 1 is now the only selectable page.
  EXPECT_FALSE(u->DeletePage(1));
  EXPECT_EQ(u->PageCount(), 2);
  // Deleting a page before the current one keeps the current page's identity.
  u->InsertPage(0, "new");
  EXPECT_EQ(u->CurrentPage(), 2);
  EXPECT_EQ(u->Fields(2).caption, "P1");
  EXPECT_TRUE(u->DeletePage(0));
  EXPECT_EQ(u->CurrentPage(), 1);
  EXPECT_EQ(u->Fields(1).caption, "P1");
  EXPECT_TRUE(u->DeletePage(-1));
  EXPECT_EQ(u->PageCount(), 0);
  EXPECT_EQ(u->CurrentPage(), -1);
  EXPECT_FALSE(u->DeletePage(-1));
  EXPECT_EQ(u->InsertPage(5, "x"), 0);
}

TEST_F(TabsTest, PointerRaisesHeaderEvents) {
  PageControlUnit* u = Make(AppBlock(Pages({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}})));
  Rt().events.clear();
  const POINT second = Centre(u->PageAt(1)->header);
  Move(u->Handle(), second.x, second.y);
  EXPECT_EQ(u->HotPage(), 1);
  ASSERT_EQ(Rt().Count(page_event::kHeaderHovered), 1);
  EXPECT_EQ(Rt().events.back().argument, 1);
  EXPECT_EQ(GetCapture(), u->Handle());
  Move(u->Handle(), 200, 200);
  EXPECT_EQ(u->HotPage(), -1);
  EXPECT_NE(GetCapture(), u->Handle());

  Rt().events.clear();
  Click(u->Handle(), second.x, second.y);
  // Clicked, then changing, then changed.
  std::vector<std::int32_t> order;
  for (const Raised& r : Rt().events)
    if (r.event != page_event::kHeaderHovered) order.push_back(r.event);
  EXPECT_EQ(order, (std::vector<std::int32_t>{page_event::kHeaderClicked, page_event::kPageChanging,
                                              page_event::kPageChanged}));
  EXPECT_EQ(u->CurrentPage(), 1);

  // The current page's header stays quiet with QuietCurrentHover.
  Put(u, pp::kQuietCurrentHover, 1);
  Move(u->Handle(), 200, 200);
  Rt().events.clear();
  Move(u->Handle(), second.x, second.y);
  EXPECT_EQ(Rt().Count(page_event::kHeaderHovered), 0);

  POINT p = Screen(u->Handle(), second.x, second.y);
  hl->Press(p.x, p.y, platform::MouseButton::Right);
  hl->Release(p.x, p.y, platform::MouseButton::Right);
  hl->RunUntilIdle();
  ASSERT_EQ(Rt().Count(page_event::kHeaderRightClicked), 1);

  // A bare container ignores the pointer.
  Put(u, pp::kBareContainer, 1);
  Rt().events.clear();
  const POINT first = Centre(u->PageAt(0)->header);
  Click(u->Handle(), first.x, first.y);
  EXPECT_EQ(u->CurrentPage(), 1);
  EXPECT_TRUE(Rt().events.empty());
}

TEST_F(TabsTest, AllUnitsCreatedSelectsStoredPageWithoutCheck) {
  // A disabled page stored as current is passed over at creation, and the
  // block then names the page that became current.
  auto b = AppBlock(Pages({{1, 0, 0}, {1, 1, 0}, {1, 0, 0}}));
  PageControlUnit* u = Make(b);
  EXPECT_EQ(u->CurrentPage(), 1);
  EXPECT_EQ(u->Block().currentPage, 1);
  EXPECT_GE(Rt().refreshes, 1);
  // The message itself does not check: a stored disabled page is selected.
  u->Block().currentPage = 2;
  SendMessageA(u->Handle(), kAfterShowMessage, 0, 0);
  EXPECT_EQ(u->CurrentPage(), 2);
  // An index naming no page changes nothing.
  u->Block().currentPage = 9;
  SendMessageA(u->Handle(), kAfterShowMessage, 0, 0);
  EXPECT_EQ(u->CurrentPage(), 2);
}

TEST_F(TabsTest, PageTooltipAnswersTheTipRequest) {
  PageControlUnit* u = Make(AppBlock(Pages({{1, 1, 0}, {1, 1, 0}})));
  std::string text;
  const POINT second = Centre(u->PageAt(1)->header);
  EXPECT_EQ(SendMessageA(u->Handle(), kTipTextMessage, reinterpret_cast<WPARAM>(&text), MAKELPARAM(second.x, second.y)),
            0);
  EXPECT_EQ(text, "tip2");
  EXPECT_EQ(SendMessageA(u->Handle(), kTipTextMessage, reinterpret_cast<WPARAM>(&text), MAKELPARAM(100, 200)), -1);
}

TEST_F(TabsTest, PropertyRulesAndApplicability) {
  PageControlUnit* u = Make(AppBlock());
  auto applies = reinterpret_cast<std::int32_t (*)(void*, std::int32_t)>(PageControlUnitInterface(2));
  EXPECT_EQ(applies(u->AsObject(), pp::kHeaderColor), 0);  // style 1
  Put(u, pp::kHeaderShape, 1);
  EXPECT_EQ(Get(u, pp::kHeaderStyle), 0);
  EXPECT_EQ(applies(u->AsObject(), pp::kHeaderColor), 1);
  EXPECT_EQ(applies(u->AsObject(), pp::kCustomGradient), 0);
  Put(u, pp::kGradientHeaders, 1);
  EXPECT_EQ(applies(u->AsObject(), pp::kCustomGradient), 1);
  EXPECT_EQ(applies(u->AsObject(), pp::kGradientColor), 0);
  Put(u, pp::kHeaderStyle, 2);
  EXPECT_EQ(Get(u, pp::kHeaderShape), 0);
  EXPECT_EQ(applies(u->AsObject(), pp::kVerticalText), 0);
  Put(u, pp::kHeaderPosition, 2);
  Put(u, pp::kVerticalText, 1);
  EXPECT_EQ(applies(u->AsObject(), pp::kVerticalText), 1);
  EXPECT_EQ(applies(u->AsObject(), pp::kHeaderTextAlign), 0);

  // Out-of-range and read-only writes change nothing visible.
  Put(u, pp::kHeaderPosition, 7);
  EXPECT_EQ(Get(u, pp::kHeaderPosition), 2);
  EXPECT_EQ(u->LayoutMode(), HeaderEdge::Left);
  Put(u, pp::kHeaderTextAlign, 5);
  EXPECT_EQ(Get(u, pp::kHeaderTextAlign), 5);
  const std::int32_t left = Get(u, pp::kPageLeft);
  Put(u, pp::kPageLeft, 77);
  EXPECT_EQ(Get(u, pp::kPageLeft), left);
  Put(u, pp::kHeaderStyle, -5);
  EXPECT_EQ(Get(u, pp::kHeaderStyle), 0);
  PropertyPair p;
  auto get = reinterpret_cast<GetPropertyFn>(PageControlUnitInterface(6));
  EXPECT_EQ(get(u->AsObject(), 7, &p), 0);  // reserved
  EXPECT_EQ(get(u->AsObject(), 55, &p), 0);
  EXPECT_EQ(get(nullptr, 0, &p), 0);

  // HeaderFont reads nothing while the default font is in use.
  PutBytes(u, pp::kHeaderFont, {});
  get(u->AsObject(), pp::kHeaderFont, &p);
  EXPECT_EQ(p.first, 0u);
}

TEST_F(TabsTest, DestroyingTheWindowTellsTheRuntime) {
  PageControlUnit* u = Make(AppBlock());
  DestroyWindow(u->Handle());
  hl->RunUntilIdle();
  EXPECT_EQ(Rt().destroyed.size(), 1u);
}

}  // namespace
}  // namespace tabstest
