// Painting at pixels: the application's look with hidden headers, the frame
// opened under the current header, plain colours and the built-in looks; and
// screenshots with headers on each edge in each style, for a person to look at.
#include "fixture.h"

namespace tabstest {
namespace {

namespace pp = page_property;

TEST_F(TabsTest, ApplicationLookWithHiddenHeaders) {
  PageControlUnit* u = Make(AppBlock());
  Put(u, pp::kHideHeaders, 1);
  hl->RunUntilIdle();
  const HWND w = u->Handle();
  for (POINT p : {POINT{0, 0}, POINT{463, 0}, POINT{0, 295}, POINT{463, 295}, POINT{200, 0}, POINT{0, 150}})
    EXPECT_EQ(At(w, p.x, p.y), 0xB4A791u) << p.x << "," << p.y;
  for (POINT p : {POINT{1, 1}, POINT{462, 294}, POINT{232, 148}, POINT{25, 10}})
    EXPECT_EQ(At(w, p.x, p.y), 0xFEFCFCu) << p.x << "," << p.y;
}

TEST_F(TabsTest, FrameOpensUnderTheCurrentHeader) {
  PageControlUnit* u = Make(AppBlock());
  const HWND w = u->Handle();
  // Look 1: the current header and its opening are 0xFEFCFC, the rest of the
  // frame's top edge is the frame colour.
  EXPECT_EQ(At(w, 20, 22), 0xFEFCFCu);
  EXPECT_EQ(At(w, 100, 22), 0xB4A791u);
  EXPECT_EQ(At(w, 20, 12), 0xFEFCFCu);
  // The current header's accent along its outer edge.
  EXPECT_EQ(At(w, 20, 0), 0x2C8BE6u);
  EXPECT_EQ(At(w, 20, 1), 0x3CC8FFu);
  // A normal header: outline on its outer row and sides, gradient inside.
  const RECT h = u->PageAt(2)->header;
  EXPECT_EQ(At(w, h.left + 10, h.top), 0xB4A791u);
  EXPECT_EQ(At(w, h.left + 1, h.top + 10), 0xB4A791u);
  EXPECT_EQ(At(w, h.left + 10, h.bottom - 1), 0xE5EBEBu);  // the last of 64 bands is the bottom colour

  // Plain style with colours: the selected colour fills header, opening and page.
  Put(u, pp::kHeaderStyle, 0);
  Put(u, pp::kHeaderColor, 0x0000C0);
  Put(u, pp::kSelectedHeaderColor, 0x00C000);
  Put(u, pp::kPageColor, 0xC00000);
  hl->RunUntilIdle();
  EXPECT_EQ(At(w, h.left + 10, h.top + 10), 0x0000C0u);
  EXPECT_EQ(At(w, 20, 12), 0x00C000u);
  EXPECT_EQ(At(w, 20, 22), 0x00C000u);
  EXPECT_EQ(At(w, 100, 22), 0xB4A791u);
  EXPECT_EQ(At(w, 200, 150), 0xC00000u);
  // The hot header takes the hot colour.
  Put(u, pp::kHotHeaderColor, 0x808000);
  Move(w, h.left + 10, h.top + 10);
  EXPECT_EQ(At(w, h.left + 10, h.top + 10), 0x808000u);
}

// Six tab controls in one window: plain with gradient, the three looks,
// slanted, and one single row with its scroll buttons; headers on one edge.
class TabsShotTest : public TabsTest {
 protected:
  std::string Path(const std::string& name) { return std::string(TABS_SHOT_DIR) + "/" + name; }

  void ShotForEdge(int edge, const std::string& name) {
    MoveWindow(top, 0, 0, 3 * 250 + 20, 2 * 170 + 20, TRUE);
    Bytes list;
    const char* captions[] = {"常规", "第二页", "禁用", "Hidden", "长一些的标题", "6"};
    list.U32(3).U32(6);
    for (int i = 0; i < 6; ++i)
      AppendPage(list, platform::GbkFromUtf8(captions[i]), i == 3 ? 0 : 1, i == 2 ? 0 : 1, 0, "");
    auto block = AppBlock(list.b);
    PageControlUnit* units[6];
    for (int k = 0; k < 6; ++k) {
      units[k] = Make(block, 240, 160, 5 + (k % 3) * 250, 5 + (k / 3) * 170);
      ASSERT_NE(units[k], nullptr);
      Put(units[k], pp::kHeaderPosition, edge);
    }
    Put(units[0], pp::kHeaderStyle, 0);
    Put(units[0], pp::kGradientHeaders, 1);
    Put(units[0], pp::kHeaderColor, 0xE0C0A0);
    Put(units[0], pp::kSelectedHeaderColor, 0xFFFFFF);
    Put(units[0], pp::kPageColor, 0xFFFFFF);
    Put(units[1], pp::kHeaderStyle, 1);
    Put(units[2], pp::kHeaderStyle, 2);
    Put(units[3], pp::kHeaderStyle, 3);
    Put(units[4], pp::kHeaderShape, 1);
    Put(units[4], pp::kHeaderColor, 0xD0E8F0);
    Put(units[4], pp::kSelectedHeaderColor, 0xFFFFFF);
    Put(units[4], pp::kPageColor, 0xFFFFFF);
    Put(units[5], pp::kMultiRow, 0);
    Put(units[5], pp::kHeaderStyle, 1);
    for (PageControlUnit* u : units) Put(u, pp::kCurrentPage, 1);
    // The pointer rests on the first header of the look-1 control.
    const POINT hot = Centre(units[1]->PageAt(0)->header);
    Move(units[1]->Handle(), hot.x, hot.y);
    hl->RunUntilIdle();
    ASSERT_TRUE(hl->WritePng(top, Path(name).c_str()));
    for (PageControlUnit* u : units) DestroyWindow(u->Handle());
    hl->RunUntilIdle();
  }
};

TEST_F(TabsShotTest, HeadersOnEachEdgeInEachStyle) {
  ShotForEdge(0, "tabs-top.png");
  ShotForEdge(1, "tabs-bottom.png");
  ShotForEdge(2, "tabs-left.png");
  ShotForEdge(3, "tabs-right.png");
}

}  // namespace
}  // namespace tabstest
