// Fills, outlines, lines, edges and clipping on tiny surfaces.
#include "gdi_fixture.h"
#include "platform/internal/gdi_internal.h"

using gdi_test::MemoryCanvas;

namespace {

// Legend for Rows: white prints as '.', black as '#', and any other colour as '?'.
const std::vector<std::pair<char, COLORREF>> kBW = {{'.', 0xFFFFFF}, {'#', 0x000000}};

TEST(GdiDraw, FillAndFrameRect) {
  MemoryCanvas c(5, 4);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT r{1, 1, 4, 3};
  // FrameRect paints a one-pixel border inside the right- and bottom-exclusive rectangle. Here
  // that is columns 1..3 and rows 1..2. With only two rows, top and bottom lines cover the whole
  // block, so no hollow middle appears.
  FrameRect(c.dc, &r, black);
  EXPECT_EQ(c.Rows(kBW), ".....\n.###.\n.###.\n.....\n");
  // A system colour index + 1 stands for that colour's brush; an empty rectangle draws nothing.
  RECT one{0, 0, 1, 1}, none{3, 3, 3, 4};
  EXPECT_TRUE(FillRect(c.dc, &one, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DSHADOW + 1))));
  EXPECT_TRUE(FillRect(c.dc, &none, black));
  // Pixel (0,0) now holds the shadow system colour, which this backend reports as 0x808080.
  EXPECT_EQ(c.Px(0, 0), RGB(0x80, 0x80, 0x80));
  // The zero-width rectangle {3,3,3,4} was filled with black yet left (3,3) white.
  EXPECT_EQ(c.Px(3, 3), 0xFFFFFFu);
}

// Solid fills write whole blocks of pixels at a time; every length, at odd
// and even starts, must stop exactly at the rectangle's right edge.
TEST(GdiDraw, SolidFillsOfEveryLengthStopAtTheirEdges) {
  // 48 columns give the widest case (start 3, width 40) a white margin on the right, so an overrun
  // past the edge would show.
  MemoryCanvas c(48, 2);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int start : {0, 1, 3}) {
    for (int width = 0; width <= 40; ++width) {
      c.Fill(0xFFFFFF);
      RECT r{start, 0, start + width, 1};
      FillRect(c.dc, &r, black);
      // PatBlt with BLACKNESS takes the same path on row 1 as FillRect does on row 0, so both are
      // checked per case.
      PatBlt(c.dc, start, 1, width, 1, BLACKNESS);
      for (int y = 0; y < 2; ++y) {
        std::string row;
        for (int x = 0; x < 48; ++x) row += c.Px(x, y) == 0 ? '#' : '.';
        // Expected row, e.g. start 3 width 5: three '.', five '#', then 40 '.'.
        EXPECT_EQ(row, std::string(start, '.') + std::string(width, '#') + std::string(48 - start - width, '.'))
            << "start " << start << " width " << width << " row " << y;
      }
    }
  }
}

TEST(GdiDraw, LinesLeaveOutTheirEndPointAndFollowPenStyles) {
  MemoryCanvas c(8, 5);
  MoveToEx(c.dc, 0, 0, nullptr);
  // The line from (0,0) to (5,0) paints x 0..4. The next LineTo starts at (5,0) and paints
  // (5,0)..(5,2), never (5,3), which is why row 3 stays blank.
  LineTo(c.dc, 5, 0);
  LineTo(c.dc, 5, 3);
  POINT pos;
  // After the two LineTo calls the current position is the last end point even though it was not
  // drawn.
  GetCurrentPositionEx(c.dc, &pos);
  EXPECT_EQ(pos.x, 5);
  EXPECT_EQ(pos.y, 3);
  HPEN dot = CreatePen(PS_DOT, 1, 0);
  HGDIOBJ old = SelectObject(c.dc, dot);
  // TRANSPARENT leaves the gaps of the dotted pen untouched instead of filling them with the
  // background colour.
  SetBkMode(c.dc, TRANSPARENT);
  MoveToEx(c.dc, 0, 4, nullptr);
  LineTo(c.dc, 8, 4);
  SelectObject(c.dc, old);
  DeleteObject(dot);
  // Row 4 is the dotted line: three dark, three skipped, then two more before the canvas ends at x
  // 7.
  EXPECT_EQ(c.Rows(kBW), "######..\n.....#..\n.....#..\n........\n###...##\n");

  MemoryCanvas wide(5, 5);
  HPEN thick = CreatePen(PS_SOLID, 3, 0);
  old = SelectObject(wide.dc, thick);
  MoveToEx(wide.dc, 1, 2, nullptr);
  LineTo(wide.dc, 4, 2);
  SelectObject(wide.dc, old);
  DeleteObject(thick);
  // The 3-wide pen centred on y 2 covers rows 1..3, and its span reaches x 0 and x 4, beyond the
  // start point at x 1.
  EXPECT_EQ(wide.Rows(kBW), ".....\n#####\n#####\n#####\n.....\n");
}

TEST(GdiDraw, XorPenTwiceRestores) {
  MemoryCanvas c(4, 1, RGB(10, 20, 30));
  SetROP2(c.dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
  HGDIOBJ old = SelectObject(c.dc, pen);
  for (int i = 0; i < 2; ++i) {
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 3, 0);
    if (i == 0) {
      // XOR with white flips every channel: 255-10=245, 255-20=235, 255-30=225.
      EXPECT_EQ(c.Px(1, 0), RGB(245, 235, 225));
    }
  }
  // The second identical XOR line flips the bits back to the starting colour.
  EXPECT_EQ(c.Px(1, 0), RGB(10, 20, 30));
  SelectObject(c.dc, old);
  DeleteObject(pen);
}

TEST(GdiDraw, RectangleWithPenAndBrushAndWithoutPen) {
  const std::vector<std::pair<char, COLORREF>> legend = {{'.', 0xFFFFFF}, {'#', 0}, {'o', RGB(255, 0, 0)}};
  MemoryCanvas c(6, 5);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ oldBrush = SelectObject(c.dc, red);
  Rectangle(c.dc, 1, 0, 5, 4);
  // The default one-pixel black pen outlines x 1..4, y 0..3, and the red brush fills only the
  // inside.
  EXPECT_EQ(c.Rows(legend), ".####.\n.#oo#.\n.#oo#.\n.####.\n......\n");
  c.Fill(0xFFFFFF);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  Rectangle(c.dc, 1, 0, 5, 4);
  // With NULL_PEN the fill loses one pixel on the right and bottom, so red covers only x 1..3, y
  // 0..2.
  EXPECT_EQ(c.Rows(legend), ".ooo..\n.ooo..\n.ooo..\n......\n......\n");
  SelectObject(c.dc, oldBrush);
  DeleteObject(red);
}

TEST(GdiDraw, EllipseAndPolygonStayInsideTheirBounds) {
  MemoryCanvas c(9, 9);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  Ellipse(c.dc, 1, 1, 8, 8);
  EXPECT_EQ(c.Px(4, 4), 0u);   // centre
  EXPECT_EQ(c.Px(1, 4), 0u);   // middle of the left side
  EXPECT_EQ(c.Px(1, 1), 0xFFFFFFu);  // outside the curve
  // The bounding box is right-exclusive, so x 8 lies outside the ellipse even at its vertical
  // middle.
  EXPECT_EQ(c.Px(8, 4), 0xFFFFFFu);
  c.Fill(0xFFFFFF);
  POINT tri[] = {{0, 0}, {8, 0}, {0, 8}};
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  Polygon(c.dc, tri, 3);
  EXPECT_EQ(c.Px(0, 0), 0u);
  EXPECT_EQ(c.Px(6, 0), 0u);
  // (7,7) lies past the hypotenuse from (8,0) to (0,8), so it stays white.
  EXPECT_EQ(c.Px(7, 7), 0xFFFFFFu);
}

TEST(GdiDraw, DrawEdgeClassicColours) {
  const COLORREF W = 0xFFFFFF, L = RGB(0xD4, 0xD0, 0xC8), S = RGB(0x80, 0x80, 0x80), D = RGB(0x40, 0x40, 0x40);
  // '.' is the canvas colour RGB(1,2,3), so a '.' in expected rows means DrawEdge left that pixel
  // alone.
  const std::vector<std::pair<char, COLORREF>> legend = {{'.', RGB(1, 2, 3)}, {'w', W}, {'l', L}, {'s', S},
                                                         {'d', D}, {'k', 0}};
  struct Case {
    UINT edge, flags;
    const char* rows;
    // The rectangle DrawEdge leaves in r under BF_ADJUST. For example, a raised edge on all sides
    // shrinks 4x4 by two per side to the empty {2,2,2,2}, while top-left only gives {2,2,4,4}.
    RECT adjusted;
  } cases[] = {
      {EDGE_RAISED, BF_RECT | BF_ADJUST, "llld\nlwsd\nlssd\ndddd\n", {2, 2, 2, 2}},
      {EDGE_SUNKEN, BF_RECT, "sssw\nsdlw\nsllw\nwwww\n", {0, 0, 4, 4}},
      {EDGE_ETCHED, BF_RECT | BF_MIDDLE, "sssw\nswsw\nsssw\nwwww\n", {0, 0, 4, 4}},
      {EDGE_RAISED, BF_TOP | BF_LEFT | BF_ADJUST, "llll\nlwww\nlw..\nlw..\n", {2, 2, 4, 4}},
      {BDR_RAISEDINNER, BF_BOTTOM | BF_RIGHT | BF_FLAT, "...l\n...l\n...l\nllll\n", {0, 0, 4, 4}},
      {EDGE_RAISED, BF_RECT | BF_MONO | BF_MIDDLE, "kkkk\nkwwk\nkwwk\nkkkk\n", {0, 0, 4, 4}},
  };
  for (const Case& k : cases) {
    // A fresh canvas per case keeps one case's pixels out of the next.
    MemoryCanvas c(4, 4, RGB(1, 2, 3));
    RECT r{0, 0, 4, 4};
    EXPECT_TRUE(DrawEdge(c.dc, &r, k.edge, k.flags));
    EXPECT_EQ(c.Rows(legend), k.rows) << "edge " << k.edge << " flags " << std::hex << k.flags;
    // Without BF_ADJUST the rectangle is not compared.
    if (k.flags & BF_ADJUST) {
      EXPECT_TRUE(EqualRect(&r, &k.adjusted)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
  }
}

TEST(GdiDraw, FocusRectIsDottedAndUndoesItself) {
  MemoryCanvas c(4, 3);
  RECT r{0, 0, 4, 3};
  DrawFocusRect(c.dc, &r);
  EXPECT_EQ(c.Rows(kBW), "#.#.\n...#\n#.#.\n");
  // Drawing the same focus rectangle again inverts the same dotted pixels back, leaving the canvas
  // white.
  DrawFocusRect(c.dc, &r);
  EXPECT_EQ(c.Rows(kBW), "....\n....\n....\n");
}

TEST(GdiDraw, ClippingAndSavedStates) {
  MemoryCanvas c(6, 4);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT all{0, 0, 6, 4};
  int level = SaveDC(c.dc);
  EXPECT_EQ(level, 1);
  // Intersecting the full clip with x 1..5 leaves one rectangle. Cutting out x 2..4, y 1..3 leaves
  // a hole, so the region becomes complex.
  EXPECT_EQ(IntersectClipRect(c.dc, 1, 0, 5, 4), SIMPLEREGION);
  EXPECT_EQ(ExcludeClipRect(c.dc, 2, 1, 4, 3), COMPLEXREGION);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
  RECT wantBox{1, 0, 5, 4};
  // The clip box is the bounding rectangle, so the hole does not shrink it.
  EXPECT_TRUE(EqualRect(&box, &wantBox));
  SaveDC(c.dc);
  HRGN small = CreateRectRgn(0, 0, 1, 1);
  SelectClipRgn(c.dc, small);
  // -1 pops only the latest save, dropping the 1x1 clip and restoring the holed clip.
  EXPECT_TRUE(RestoreDC(c.dc, -1));
  FillRect(c.dc, &all, black);
  // (0,0) lies outside the holed clip, so GetPixel reports CLR_INVALID rather than a colour.
  EXPECT_EQ(GetPixel(c.dc, 0, 0), CLR_INVALID);  // outside the clip
  EXPECT_TRUE(RestoreDC(c.dc, level));
  // The restore to level 1 brought back the full clip, which shows the black ring painted through
  // the holed clip.
  EXPECT_EQ(c.Rows(kBW), ".####.\n.#..#.\n.#..#.\n.####.\n");
  // Restoring to level 1 also consumed that level.
  EXPECT_FALSE(RestoreDC(c.dc, 1));  // no such level any more
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  // 0 means the DC has no clip region set.
  EXPECT_EQ(GetClipRgn(c.dc, copy), 0);
  DeleteObject(copy);
  DeleteObject(small);
}

TEST(GdiDraw, SurfaceDCDrawsInsideItsOriginAndClip) {
  platform::Surface s;
  s.Resize(6, 4, 0xFFFFFF);
  // A window whose client area starts at (2, 1) and whose update region is two rectangles.
  HDC dc = platform::gdi_internal::CreateSurfaceDC(&s, POINT{2, 1}, {RECT{2, 1, 4, 3}, RECT{5, 1, 6, 2}});
  // DC coordinates are shifted by the origin (2,1) and clipped to the update rectangles, so this
  // oversized fill reaches only those surface pixels.
  RECT r{0, 0, 10, 10};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  std::string rows;
  for (int y = 0; y < 4; ++y, rows += '\n')
    for (int x = 0; x < 6; ++x) rows += s.Row(y)[x] == 0 ? '#' : '.';
  // Row 1 shows x 2..3 from the first update rectangle and x 5 from the second.
  EXPECT_EQ(rows, "......\n..##.#\n..##..\n......\n");
  platform::gdi_internal::DCView view;
  ASSERT_TRUE(platform::gdi_internal::GetDCView(dc, &view));
  EXPECT_EQ(view.surface, &s);
  EXPECT_EQ(view.origin.x, 2);
  EXPECT_EQ(view.origin.y, 1);
  // The clip is banded by rows, so the first rectangle splits at y 2 where the second one ends.
  EXPECT_EQ(view.clip.size(), 3u);  // banded: (2,1)-(4,2), (5,1)-(6,2), (2,2)-(4,3)
  EXPECT_NE(view.font, nullptr);
  platform::gdi_internal::DeleteSurfaceDC(dc);
  // Type 0 means the handle no longer names an object.
  EXPECT_EQ(GetObjectType(dc), 0u);
}

TEST(GdiDraw, ObjectLifetimes) {
  MemoryCanvas c(2, 2);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(c.dc, brush);
  // Deleting fails while the brush is selected, and the brush stays queryable.
  EXPECT_FALSE(DeleteObject(brush));  // still selected
  LOGBRUSH lb;
  EXPECT_EQ(GetObjectA(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  // Selecting the old brush back returns the one it displaces.
  EXPECT_EQ(SelectObject(c.dc, old), brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), 0u);
  EXPECT_EQ(SelectObject(c.dc, brush), nullptr);  // stale handle
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  // Deleting a stock object reports success, but the object survives as a brush.
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
  EXPECT_EQ(GetObjectType(c.dc), OBJ_MEMDC);
  // A bitmap draws through one DC at a time.
  HDC other = CreateCompatibleDC(nullptr);
  // c.bitmap is still selected into c.dc, so a second DC cannot take it.
  EXPECT_EQ(SelectObject(other, c.bitmap), nullptr);
  DeleteDC(other);
  EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSY), 96);
  // HORZRES reports the selected bitmap's width, 2.
  EXPECT_EQ(GetDeviceCaps(c.dc, HORZRES), 2);
}

}  // namespace
