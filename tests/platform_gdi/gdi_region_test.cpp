// Regions: construction, combination and queries.
#include "gdi_fixture.h"
#include "platform/internal/gdi_internal.h"

namespace {

using platform::gdi_internal::RegionRects;

// Deletes the region when a case or test leaves scope, including after an ASSERT returns early.
struct Owned {
  HRGN h;
  explicit Owned(HRGN r) : h(r) {}
  ~Owned() { DeleteObject(h); }
};

TEST(GdiRegion, ShapesHaveTheExpectedBoxesAndPoints) {
  // Pixels belong to a polygon when their centres lie inside it.
  POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
  // Two overlapping squares traced in the same direction: WINDING fills the overlap, ALTERNATE leaves it.
  POINT twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
  // box and type are what GetRgnBox must return, and in and out are points that must and must not
  // be inside.
  struct Case {
    const char* name;
    HRGN region;
    RECT box;
    int type;
    POINT in, out;
  } cases[] = {
      {"rect", CreateRectRgn(1, 2, 5, 6), {1, 2, 5, 6}, SIMPLEREGION, {1, 2}, {5, 5}},
      {"reversed rect", CreateRectRgn(5, 6, 1, 2), {1, 2, 5, 6}, SIMPLEREGION, {4, 5}, {0, 0}},
      {"empty rect", CreateRectRgn(3, 3, 3, 8), {0, 0, 0, 0}, NULLREGION, {-100, -100}, {3, 3}},
      {"ellipse", CreateEllipticRgn(0, 0, 10, 10), {0, 0, 10, 10}, COMPLEXREGION, {5, 5}, {0, 0}},
      {"round rect", CreateRoundRectRgn(0, 0, 10, 8, 4, 4), {0, 0, 10, 8}, COMPLEXREGION, {0, 4}, {0, 0}},
      {"triangle", CreatePolygonRgn(tri, 3, ALTERNATE), {0, 0, 9, 9}, COMPLEXREGION, {1, 7}, {8, 8}},
      {"alternate", CreatePolygonRgn(twice, 10, ALTERNATE), {0, 0, 6, 6}, COMPLEXREGION, {1, 1}, {3, 3}},
      {"winding", CreatePolygonRgn(twice, 10, WINDING), {0, 0, 6, 6}, COMPLEXREGION, {3, 3}, {5, 0}},
  };
  for (const Case& k : cases) {
    Owned r(k.region);
    RECT box;
    EXPECT_EQ(GetRgnBox(r.h, &box), k.type) << k.name;
    // Triangle: a pixel is inside when (x+0.5)+(y+0.5)<10, i.e. x+y<9. So (8,0) is in and (9,0) is
    // out, giving a right edge of 9, and (1,7) is in while (8,8) is out.
    EXPECT_TRUE(EqualRect(&box, &k.box)) << k.name << ": " << box.left << "," << box.top << "," << box.right << ","
                                         << box.bottom;
    // An empty region contains no point, so its placeholder in-point is skipped.
    if (k.type != NULLREGION) {
      EXPECT_TRUE(PtInRegion(r.h, k.in.x, k.in.y)) << k.name;
    }
    EXPECT_FALSE(PtInRegion(r.h, k.out.x, k.out.y)) << k.name;
  }
}

TEST(GdiRegion, CombineModes) {
  // d starts empty and receives each combination in turn.
  Owned a(CreateRectRgn(0, 0, 4, 4)), b(CreateRectRgn(2, 2, 6, 6)), d(CreateRectRgn(0, 0, 0, 0));
  struct Case {
    int mode;
    int type;
    RECT box;
    POINT in, out;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {2, 2, 4, 4}, {3, 3}, {1, 1}},
      {RGN_OR, COMPLEXREGION, {0, 0, 6, 6}, {5, 5}, {5, 0}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 6, 6}, {1, 1}, {3, 3}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 4, 4}, {1, 1}, {3, 3}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 4, 4}, {3, 3}, {5, 5}},
  };
  for (const Case& k : cases) {
    // The return value is the type of the result. For example, AND of {0,0,4,4} and {2,2,6,6} is
    // the single {2,2,4,4}, and DIFF leaves an L shape, which is complex. COPY takes a and ignores
    // b.
    EXPECT_EQ(CombineRgn(d.h, a.h, b.h, k.mode), k.type) << k.mode;
    RECT box;
    GetRgnBox(d.h, &box);
    EXPECT_TRUE(EqualRect(&box, &k.box)) << k.mode;
    EXPECT_TRUE(PtInRegion(d.h, k.in.x, k.in.y)) << k.mode;
    EXPECT_FALSE(PtInRegion(d.h, k.out.x, k.out.y)) << k.mode;
  }
  // The union of two touching halves is one rectangle again.
  Owned left(CreateRectRgn(0, 0, 2, 4)), right(CreateRectRgn(2, 0, 4, 4));
  // Halves touching at x 2 merge into one rectangle identical to a.
  EXPECT_EQ(CombineRgn(d.h, left.h, right.h, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(d.h, a.h));
  EXPECT_EQ(CombineRgn(d.h, a.h, a.h, RGN_XOR), NULLREGION);
  // An unknown mode or a null source gives ERROR.
  EXPECT_EQ(CombineRgn(d.h, a.h, b.h, 99), ERROR);
  EXPECT_EQ(CombineRgn(d.h, a.h, nullptr, RGN_AND), ERROR);
}

TEST(GdiRegion, BandsAndForeignHandles) {
  Owned a(CreateRectRgn(0, 0, 4, 4)), b(CreateRectRgn(2, 2, 6, 6));
  // a is both destination and first source.
  CombineRgn(a.h, a.h, b.h, RGN_OR);
  std::vector<RECT> rects = RegionRects(a.h);
  // The union is stored as bands from top to bottom: y 0..2 holds only a, y 2..4 merges both into
  // x 0..6, and y 4..6 holds only b.
  ASSERT_EQ(rects.size(), 3u);
  RECT want[] = {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(EqualRect(&rects[i], &want[i])) << i;
  EXPECT_TRUE(PtInRegion(a.h, 5, 5));
  EXPECT_FALSE(PtInRegion(a.h, 5, 1));
  // A brush handle passed as a region yields no rectangles.
  EXPECT_TRUE(RegionRects(reinterpret_cast<HRGN>(GetStockObject(WHITE_BRUSH))).empty());
}

TEST(GdiRegion, PathRegions) {
  gdi_test::MemoryCanvas c(5, 5);
  // A window shape made by a path: a triangle and an ellipse.
  BeginPath(c.dc);
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 10, 0);
  LineTo(c.dc, 0, 10);
  LineTo(c.dc, 0, 0);
  // Shapes drawn while the path is open go into the path instead of onto the canvas.
  Ellipse(c.dc, 20, 20, 30, 30);
  EndPath(c.dc);
  Owned shape(PathToRegion(c.dc));
  ASSERT_NE(shape.h, nullptr);
  EXPECT_TRUE(PtInRegion(shape.h, 1, 1));
  EXPECT_TRUE(PtInRegion(shape.h, 25, 25));
  // (9,9) lies past the triangle's hypotenuse and before the ellipse at 20..30.
  EXPECT_FALSE(PtInRegion(shape.h, 9, 9));
  // The first PathToRegion consumed the path, so a second call returns null.
  EXPECT_EQ(PathToRegion(c.dc), nullptr);  // the path is used up
}

}  // namespace
