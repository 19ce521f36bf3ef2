// The tab control at device scales, measured on the window's device pixels:
// at 2 its headers and scroll arrows are drawn at the device size (not their
// 1x picture doubled), and at fractional and whole scales its lines are whole
// device pixels of their own colour with no gap to the window around it.
#include <set>
#include <string>

#include "fixture.h"

namespace tabstest {
namespace {

namespace pp = page_property;

class TabsAtScale : public TabsTest {
 protected:
  double Scale() const override { return scale_; }
  void Restart(double scale) {
    TearDown();
    scale_ = scale;
    SetUp();
  }
  const platform::Surface& Surface() { return *hl->WindowSurfaceOf(top); }
  // The unit's window rectangle in the device pixels of the parent's surface.
  RECT DeviceRect(HWND w) {
    RECT r{}, t{};
    GetWindowRect(w, &r);
    GetWindowRect(top, &t);
    OffsetRect(&r, -t.left, -t.top);
    return platform::DeviceScale(scale_).ToDevice(r);
  }

  double scale_ = 1.0;
};

TEST_F(TabsAtScale, AtTwoTheHeadersAreMadeAtTheDeviceSizeNotDoubled) {
  Bytes list;
  list.U32(3).U32(3);
  for (const char* caption : {"常规", "第二页", "禁用"}) AppendPage(list, platform::GbkFromUtf8(caption));
  const auto block = AppBlock(list.b);
  PageControlUnit* u = Make(block, 240, 120);
  ASSERT_NE(u, nullptr);
  const RECT r1 = DeviceRect(u->Handle());
  const platform::Surface one = Surface();

  Restart(2.0);
  u = Make(block, 240, 120);
  ASSERT_NE(u, nullptr);
  const RECT r2 = DeviceRect(u->Handle());
  ASSERT_EQ(r2.right - r2.left, 2 * (r1.right - r1.left));
  const platform::Surface& two = Surface();
  int differing = 0;
  for (int y = 0; y < r2.bottom - r2.top; ++y)
    for (int x = 0; x < r2.right - r2.left; ++x)
      differing += two.Row(r2.top + y)[r2.left + x] != one.Row(r1.top + y / 2)[r1.left + x / 2];
  // The captions and the gradient of 40 device rows instead of 20.
  EXPECT_GT(differing, 400);
  // A normal header's side is two device columns of the frame colour, with
  // the header's own gradient right inside it.
  const RECT h = u->PageAt(2)->header;
  const platform::DeviceScale two2(2.0);
  const int y = r2.top + two2.ToDevice(h.top + 10);
  const int side = r2.left + two2.ToDevice(h.left + 1);
  const std::uint32_t frame = platform::PixelFromColor(0xB4A791);
  EXPECT_EQ(two.Row(y)[side] & 0xFFFFFF, frame);
  EXPECT_EQ(two.Row(y)[side + 1] & 0xFFFFFF, frame);
  EXPECT_NE(two.Row(y)[side + 2] & 0xFFFFFF, frame);
  EXPECT_NE(two.Row(y)[side - 1] & 0xFFFFFF, frame);
}

// The built-in scroll arrows at 2 are shapes at the device size: two colours
// only (no blend), and not 1x pixel art with every pixel doubled (where every
// aligned 2 x 2 block is of one colour).
TEST_F(TabsAtScale, AtTwoTheScrollArrowsAreShapesNotDoubledPixels) {
  Restart(2.0);
  PageControlUnit* u = Make(AppBlock(PageList(12)));
  ASSERT_NE(u, nullptr);
  Put(u, pp::kMultiRow, 0);
  hl->RunUntilIdle();
  ASSERT_TRUE(u->ScrollButtonsShown());
  const platform::Surface& s = Surface();
  const std::uint32_t arrow = platform::PixelFromColor(0x404040);
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right" : "left");
    const RECT d = DeviceRect(u->ScrollButtonWindow(right));
    const std::uint32_t back = s.Row(d.top)[d.left] & 0xFFFFFF;
    int ink = 0, mixedBlocks = 0;
    for (int y = d.top; y < d.bottom; ++y)
      for (int x = d.left; x < d.right; ++x) {
        const std::uint32_t p = s.Row(y)[x] & 0xFFFFFF;
        ASSERT_TRUE(p == back || p == arrow) << "blended at " << x << "," << y;
        ink += p == arrow;
        if ((x - d.left) % 2 == 0 && (y - d.top) % 2 == 0)
          mixedBlocks += p != (s.Row(y)[x + 1] & 0xFFFFFF) || p != (s.Row(y + 1)[x] & 0xFFFFFF) ||
                         p != (s.Row(y + 1)[x + 1] & 0xFFFFFF);
      }
    EXPECT_GT(ink, 40);  // 16 pixels at 1
    EXPECT_GT(mixedBlocks, 0);
  }
}

class TabsEdgesAtScale : public TabsAtScale, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    scale_ = GetParam();
    TabsAtScale::SetUp();
  }
};

// Plain colours and no captions: every device pixel of the control is one of
// its five colours, nothing of the window behind shows inside it (the control
// lies at odd logical coordinates, where a fractional scale rounds its edges
// differently from its insides), and its frame reaches its last device pixels.
TEST_P(TabsEdgesAtScale, NoBlendedPixelAndNoGap) {
  for (int edge = 0; edge < 4; ++edge) {
    SCOPED_TRACE("edge " + std::to_string(edge));
    PageControlUnit* u = Make(AppBlock(), 301, 151, 11, 7);
    ASSERT_NE(u, nullptr);
    Put(u, pp::kHeaderPosition, edge);
    Put(u, pp::kHeaderStyle, 0);
    Put(u, pp::kBackColor, 0x00C000);
    Put(u, pp::kHeaderColor, 0xE0C0A0);
    Put(u, pp::kSelectedHeaderColor, 0xFFFFFF);
    Put(u, pp::kPageColor, 0xFFFFFF);
    hl->RunUntilIdle();
    const std::set<std::uint32_t> palette{0x00C000, 0xB4A791, 0xE0C0A0, 0xFFFFFF};
    const RECT d = DeviceRect(u->Handle());
    const platform::Surface& s = Surface();
    for (int y = d.top; y < d.bottom; ++y)
      for (int x = d.left; x < d.right; ++x)
        ASSERT_TRUE(palette.count(platform::ColorFromPixel(s.Row(y)[x] & 0xFFFFFF)))
            << "blended or gap at " << x << "," << y << ": " << std::hex << platform::ColorFromPixel(s.Row(y)[x]);
    // The page frame's far side is the control's last device column or row;
    // the window's own colour is right outside it.
    const std::uint32_t frame = platform::PixelFromColor(0xB4A791);
    const std::uint32_t face = platform::PixelFromColor(GetSysColor(COLOR_BTNFACE));
    const int midY = (d.top + d.bottom) / 2, midX = (d.left + d.right) / 2;
    if (edge != 3) {
      EXPECT_EQ(s.Row(midY)[d.right - 1] & 0xFFFFFF, frame);
      EXPECT_EQ(s.Row(midY)[d.right] & 0xFFFFFF, face);
    }
    if (edge != 1) {
      EXPECT_EQ(s.Row(d.bottom - 1)[midX] & 0xFFFFFF, frame);
      EXPECT_EQ(s.Row(d.bottom)[midX] & 0xFFFFFF, face);
    }
    DestroyWindow(u->Handle());
    hl->RunUntilIdle();
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, TabsEdgesAtScale, ::testing::Values(1.5, 1.75, 2.0));

}  // namespace
}  // namespace tabstest
