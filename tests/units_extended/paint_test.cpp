// Painting at pixels: the application's look with hidden headers, the frame
// opened under the current header, plain colours and the built-in looks; and
// screenshots with headers on each edge in each style, checked as pictures.
#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "fixture.h"
#include "support/shots.h"

namespace tabstest {
namespace {

namespace pp = page_property;
using testsupport::Picture;
using testsupport::Shoot;
using testsupport::ShotAt;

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
// slanted, and one single row with its scroll buttons; headers on one edge;
// at the device scales 1, 1.5 and 2. Each picture is read back and checked:
// every control's headers lie on that edge, the selected header does not look
// like the others, and the plain controls show their page colour.
class TabsShotTest : public TabsTest, public ::testing::WithParamInterface<double> {
 protected:
  double Scale() const override { return GetParam(); }

  // The mean colour of a client rectangle of a unit, as a picture shows it.
  static std::array<double, 3> Mean(const Picture& shot, HWND topLevel, HWND w, const RECT& r) {
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        COLORREF c = ShotAt(shot, topLevel, w, x, y);
        if (c == CLR_INVALID) continue;
        sum[0] += GetRValue(c);
        sum[1] += GetGValue(c);
        sum[2] += GetBValue(c);
        ++n;
      }
    for (double& v : sum) v /= n > 0 ? n : 1;
    return sum;
  }
  static bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
  static double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  }

  void ShotForEdge(int edge, std::string name) {
    if (Scale() != 1.0) name.insert(name.rfind('.'), (std::ostringstream() << '@' << Scale()).str());
    SCOPED_TRACE(name);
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

    const Picture shot = Shoot(*hl, top, name);
    ASSERT_FALSE(shot.pixels.empty());
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE("control " + std::to_string(k));
      PageControlUnit* u = units[k];
      const HWND w = u->Handle();
      RECT client{};
      GetClientRect(w, &client);
      const RECT selected = u->PageAt(1)->header;
      const RECT other = u->PageAt(4)->header;
      ASSERT_FALSE(Empty(selected));
      EXPECT_TRUE(Empty(u->PageAt(3)->header));  // a hidden page has no header
      // The headers lie on the edge asked for.
      const POINT c = Centre(selected);
      switch (edge) {
        case 0: EXPECT_LT(c.y, client.bottom / 2); break;
        case 1: EXPECT_GT(c.y, client.bottom / 2); break;
        case 2: EXPECT_LT(c.x, client.right / 2); break;
        case 3: EXPECT_GT(c.x, client.right / 2); break;
      }
      // The selected header stands out from a header that is neither selected
      // nor hot (the single-row control may have scrolled page 4 out of view).
      if (!Empty(other)) {
        EXPECT_GT(Distance(Mean(shot, top, w, selected), Mean(shot, top, w, other)), 6.0);
      }
      // What the picture shows is what the window shows.
      EXPECT_EQ(ShotAt(shot, top, w, c.x, c.y), At(w, c.x, c.y));
    }
    // The plain controls show their white page away from the headers.
    for (int k : {0, 4}) {
      const HWND w = units[k]->Handle();
      RECT client{};
      GetClientRect(w, &client);
      const POINT centre{client.right / 2, client.bottom / 2};
      const POINT inner = edge == 0 ? POINT{centre.x, client.bottom - 20}
                          : edge == 1 ? POINT{centre.x, 20}
                          : edge == 2 ? POINT{client.right - 20, centre.y}
                                      : POINT{20, centre.y};
      EXPECT_EQ(ShotAt(shot, top, w, inner.x, inner.y), 0xFFFFFFu) << "control " << k;
    }
    for (PageControlUnit* u : units) DestroyWindow(u->Handle());
    hl->RunUntilIdle();
  }
};

TEST_P(TabsShotTest, HeadersOnEachEdgeInEachStyle) {
  ShotForEdge(0, "tabs-top.png");
  ShotForEdge(1, "tabs-bottom.png");
  ShotForEdge(2, "tabs-left.png");
  ShotForEdge(3, "tabs-right.png");
}

INSTANTIATE_TEST_SUITE_P(Scales, TabsShotTest, ::testing::Values(1.0, 1.5, 2.0));

}  // namespace
}  // namespace tabstest
