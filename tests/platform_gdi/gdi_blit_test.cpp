// Raster operations, monochrome conversions and stretching.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gdi_fixture.h"

using gdi_test::MemoryCanvas;

namespace {

TEST(GdiBlit, RasterOperationsFollowTheirTruthTables) {
  const COLORREF P = RGB(0xF0, 0x0F, 0x33), S = RGB(0xCC, 0x55, 0x0F), D = RGB(0xAA, 0x33, 0xF0);
  auto apply = [](auto f) {
    return RGB(f(0xF0, 0xCC, 0xAA) & 0xFF, f(0x0F, 0x55, 0x33) & 0xFF, f(0x33, 0x0F, 0xF0) & 0xFF);
  };
  struct Case {
    const char* name;
    DWORD rop;
    COLORREF want;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, S},
      {"SRCAND", SRCAND, apply([](int, int s, int d) { return s & d; })},
      {"SRCPAINT", SRCPAINT, apply([](int, int s, int d) { return s | d; })},
      {"SRCINVERT", SRCINVERT, apply([](int, int s, int d) { return s ^ d; })},
      {"SRCERASE", SRCERASE, apply([](int, int s, int d) { return s & ~d; })},
      {"NOTSRCCOPY", NOTSRCCOPY, apply([](int, int s, int) { return ~s; })},
      {"NOTSRCERASE", NOTSRCERASE, apply([](int, int s, int d) { return ~(s | d); })},
      {"DSTINVERT", DSTINVERT, apply([](int, int, int d) { return ~d; })},
      {"MERGECOPY", MERGECOPY, apply([](int p, int s, int) { return p & s; })},
      {"MERGEPAINT", MERGEPAINT, apply([](int, int s, int d) { return ~s | d; })},
      {"PATCOPY", PATCOPY, P},
      {"PATINVERT", PATINVERT, apply([](int p, int, int d) { return p ^ d; })},
      {"PATPAINT", PATPAINT, apply([](int p, int s, int d) { return p | ~s | d; })},
      {"WHITENESS", WHITENESS, 0xFFFFFF},
      {"BLACKNESS", BLACKNESS, 0},
      {"0xB8074A (PSDPxax)", 0x00B8074A, apply([](int p, int s, int d) { return ((d ^ p) & s) ^ p; })},
  };
  MemoryCanvas src(2, 2, S);
  for (const Case& k : cases) {
    MemoryCanvas dst(3, 3, D);
    HBRUSH brush = CreateSolidBrush(P);
    HGDIOBJ old = SelectObject(dst.dc, brush);
    EXPECT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, k.rop));
    EXPECT_EQ(dst.Px(1, 1), k.want) << k.name;
    EXPECT_EQ(dst.Px(2, 2), k.want) << k.name;
    EXPECT_EQ(dst.Px(0, 0), D) << k.name;
    SelectObject(dst.dc, old);
    DeleteObject(brush);
  }
}

TEST(GdiBlit, MonochromeConversionBothWays) {
  // Mono source: a white (1) pixel and a black (0) one.
  const BYTE rows[] = {0x80, 0x00};  // one row, WORD-aligned: pixel 0 = 1, pixel 1 = 0
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, rows);
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldMono = SelectObject(mdc, mono);
  MemoryCanvas color(2, 1);
  SetBkColor(color.dc, RGB(0, 0, 255));
  SetTextColor(color.dc, RGB(255, 0, 0));
  BitBlt(color.dc, 0, 0, 2, 1, mdc, 0, 0, SRCCOPY);
  EXPECT_EQ(color.Px(0, 0), RGB(0, 0, 255));  // 1 bits take the background colour
  EXPECT_EQ(color.Px(1, 0), RGB(255, 0, 0));  // 0 bits the text colour

  // Colour to mono: pixels equal to the source's background colour become white.
  SetBkColor(color.dc, RGB(255, 0, 0));
  BitBlt(mdc, 0, 0, 2, 1, color.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mdc, 0, 0), 0u);
  EXPECT_EQ(GetPixel(mdc, 1, 0), 0xFFFFFFu);
  // A compatible bitmap of a DC holding a mono bitmap is mono too.
  HBITMAP compat = CreateCompatibleBitmap(mdc, 4, 4);
  BITMAP bm;
  GetObjectA(compat, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(compat);
  SelectObject(mdc, oldMono);
  DeleteObject(mono);
  DeleteDC(mdc);
}

TEST(GdiBlit, TransparentDrawingThroughAMask) {
  // The classic masked draw: a mask from the key colour, then SRCINVERT, SRCAND, SRCINVERT.
  const COLORREF key = RGB(255, 0, 255), ink = RGB(0, 128, 0), back = RGB(10, 20, 30);
  MemoryCanvas pic(2, 1, key);
  SetPixel(pic.dc, 1, 0, ink);
  HDC mdc = CreateCompatibleDC(nullptr);
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(mdc, mask);
  SetBkColor(pic.dc, key);
  BitBlt(mdc, 0, 0, 2, 1, pic.dc, 0, 0, SRCCOPY);
  MemoryCanvas dst(2, 1, back);
  SetBkColor(dst.dc, 0xFFFFFF);
  SetTextColor(dst.dc, 0);
  BitBlt(dst.dc, 0, 0, 2, 1, pic.dc, 0, 0, SRCINVERT);
  BitBlt(dst.dc, 0, 0, 2, 1, mdc, 0, 0, SRCAND);
  BitBlt(dst.dc, 0, 0, 2, 1, pic.dc, 0, 0, SRCINVERT);
  EXPECT_EQ(dst.Px(0, 0), back);
  EXPECT_EQ(dst.Px(1, 0), ink);
  SelectObject(mdc, old);
  DeleteObject(mask);
  DeleteDC(mdc);
}

TEST(GdiBlit, StretchModesAndMirroring) {
  MemoryCanvas src(2, 2, 0);
  SetPixel(src.dc, 1, 0, 0xFFFFFF);
  SetPixel(src.dc, 0, 1, 0xFFFFFF);
  // Nearest: each source pixel becomes a 2 x 2 block.
  MemoryCanvas big(4, 4);
  SetStretchBltMode(big.dc, COLORONCOLOR);
  StretchBlt(big.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(big.Rows({{'.', 0xFFFFFF}, {'#', 0}}), "##..\n##..\n..##\n..##\n");
  // Halftone shrinking averages; growing interpolates between neighbours.
  MemoryCanvas one(1, 1);
  SetStretchBltMode(one.dc, HALFTONE);
  StretchBlt(one.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(one.Px(0, 0), RGB(128, 128, 128));
  MemoryCanvas row(4, 1);
  SetStretchBltMode(row.dc, HALFTONE);
  StretchBlt(row.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(row.Px(0, 0), 0u);
  EXPECT_EQ(row.Px(1, 0), RGB(64, 64, 64));
  EXPECT_EQ(row.Px(2, 0), RGB(191, 191, 191));
  EXPECT_EQ(row.Px(3, 0), 0xFFFFFFu);
  // A negative width mirrors.
  MemoryCanvas mirror(2, 1);
  StretchBlt(mirror.dc, 2, 0, -2, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(mirror.Px(0, 0), 0xFFFFFFu);
  EXPECT_EQ(mirror.Px(1, 0), 0u);
}

// Halftone reads runs of source rows for each target row; shrinking,
// mirrored shrinking and growing must each blend the right rows. Every
// source row is one grey, 20 levels darker than the one below it, so a
// target row's grey says which rows it blended.
TEST(GdiBlit, HalftoneBlendsTheRightRows) {
  constexpr int kRows = 11;
  MemoryCanvas src(5, kRows, 0);
  for (int j = 0; j < kRows; ++j)
    for (int i = 0; i < 5; ++i) SetPixel(src.dc, i, j, RGB(20 * j, 20 * j, 20 * j));
  auto expected = [](int i, int n, bool flip) {
    const int u = flip ? n - 1 - i : i;
    const double scale = static_cast<double>(kRows) / n;
    double v = 0;
    if (n < kRows) {
      const double a = u * scale, b = (u + 1) * scale;
      for (int s = 0; s < kRows; ++s) v += std::max(0.0, std::min<double>(s + 1, b) - std::max<double>(s, a)) * 20 * s;
      v /= scale;
    } else {
      const double f = std::clamp((u + 0.5) * scale - 0.5, 0.0, kRows - 1.0);
      const int s0 = static_cast<int>(f), s1 = std::min(s0 + 1, kRows - 1);
      v = 20 * s0 + (f - s0) * (20 * s1 - 20 * s0);
    }
    return static_cast<int>(std::lround(v));
  };
  for (int height : {3, -4, 25}) {
    const int n = std::abs(height);
    MemoryCanvas dst(2, n, 0xFFFFFF);
    SetStretchBltMode(dst.dc, HALFTONE);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, height < 0 ? n : 0, 2, height, src.dc, 0, 0, 5, kRows, SRCCOPY));
    for (int y = 0; y < n; ++y) {
      const int grey = GetRValue(dst.Px(1, y));
      EXPECT_NEAR(grey, expected(y, n, height < 0), 1) << "height " << height << " row " << y;
      EXPECT_EQ(dst.Px(0, y), dst.Px(1, y));
    }
  }
}

TEST(GdiBlit, PatternBrushAndOverlappingCopy) {
  // A 2 x 2 mono checkerboard pattern: 1 bits draw in the background colour.
  const BYTE bits[] = {0x80, 0, 0x40, 0};
  HBITMAP pattern = CreateBitmap(2, 2, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(pattern);
  MemoryCanvas c(4, 2);
  SetBkColor(c.dc, RGB(0, 255, 0));
  SetTextColor(c.dc, RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(c.dc, brush);
  PatBlt(c.dc, 0, 0, 4, 2, PATCOPY);
  EXPECT_EQ(c.Rows({{'g', RGB(0, 255, 0)}, {'b', RGB(0, 0, 255)}}), "gbgb\nbgbg\n");
  SelectObject(c.dc, old);
  DeleteObject(brush);
  DeleteObject(pattern);
  // Copying a surface onto itself, shifted, behaves as if through a buffer.
  MemoryCanvas s(4, 1);
  SetPixel(s.dc, 0, 0, RGB(1, 1, 1));
  SetPixel(s.dc, 1, 0, RGB(2, 2, 2));
  BitBlt(s.dc, 1, 0, 3, 1, s.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(s.Px(1, 0), RGB(1, 1, 1));
  EXPECT_EQ(s.Px(2, 0), RGB(2, 2, 2));
}

}  // namespace

namespace {

// Rows of a source made on demand draw what a bitmap of the same pixels
// draws, for every kind of placement, and only rows the clip needs are made.
std::uint32_t SourcePixel(int x, int y) {
  return (static_cast<std::uint32_t>(x * 37 + y * 11) & 0xFF) << 16 | (static_cast<std::uint32_t>(y * 23) & 0xFF) << 8 |
         (static_cast<std::uint32_t>(x ^ y) & 0xFF);
}

}  // namespace

TEST(GdiBlit, RowsMadeOnDemandDrawAsTheirBitmap) {
  constexpr int kW = 37, kH = 23;
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) pixels.push_back(SourcePixel(x, y));
  HBITMAP bitmap = CreateBitmap(kW, kH, 1, 32, pixels.data());
  ASSERT_TRUE(bitmap);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, bitmap);
  const platform::RowMaker rows = [](int y, std::uint32_t* row) {
    for (int x = 0; x < kW; ++x) row[x] = SourcePixel(x, y);
  };
  struct Case {
    const char* name;
    int x, y, width, height, mode;
    DWORD rop;
    bool clipped;
  };
  const Case cases[] = {
      {"own size", 3, 2, kW, kH, HALFTONE, SRCCOPY, false},
      {"own size, clipped", -5, 4, kW, kH, HALFTONE, SRCCOPY, true},
      {"grown, smoothed", 0, 0, 90, 61, HALFTONE, SRCCOPY, false},
      {"grown, smoothed, clipped", 1, -3, 90, 61, HALFTONE, SRCCOPY, true},
      {"shrunk, smoothed", 2, 2, 15, 9, HALFTONE, SRCCOPY, false},
      {"shrunk, nearest, clipped", 0, 0, 50, 17, COLORONCOLOR, SRCCOPY, true},
      {"mirrored", 60, 50, -45, -40, HALFTONE, SRCCOPY, true},
      {"other raster operation", 4, 4, 70, 30, HALFTONE, SRCINVERT, true},
  };
  for (const Case& c : cases) {
    MemoryCanvas fromBitmap(64, 48, RGB(9, 99, 199)), fromRows(64, 48, RGB(9, 99, 199));
    for (HDC dc : {fromBitmap.dc, fromRows.dc}) {
      SetStretchBltMode(dc, c.mode);
      if (c.clipped) {
        HRGN clip = CreateRectRgn(7, 5, 40, 31);
        SelectClipRgn(dc, clip);
        DeleteObject(clip);
      }
    }
    StretchBlt(fromBitmap.dc, c.x, c.y, c.width, c.height, source, 0, 0, kW, kH, c.rop);
    EXPECT_TRUE(platform::StretchRows(fromRows.dc, c.x, c.y, c.width, c.height, kW, kH, false, rows, c.rop)) << c.name;
    int differ = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) differ += fromBitmap.Px(x, y) != fromRows.Px(x, y);
    EXPECT_EQ(differ, 0) << c.name;
  }
  SelectObject(source, oldSource);
  DeleteDC(source);
  DeleteObject(bitmap);
}

TEST(GdiBlit, RowsMadeOnDemandAreOnlyThoseTheClipNeeds) {
  constexpr int kW = 50, kH = 4000;
  int highest = -1, made = 0;
  const platform::RowMaker rows = [&](int y, std::uint32_t* row) {
    highest = std::max(highest, y);
    ++made;
    std::fill(row, row + kW, 0x808080u);
  };
  MemoryCanvas c(20, 20);
  // At its own size only the 20 rows on the canvas are made.
  ASSERT_TRUE(platform::StretchRows(c.dc, 0, 0, kW, kH, kW, kH, false, rows, SRCCOPY));
  EXPECT_EQ(highest, 19);
  EXPECT_EQ(made, 20);
  // Shrunk to the canvas with only its top quarter in the clip: the rows
  // that feed target rows 0 to 4, each made once.
  highest = -1, made = 0;
  HRGN clip = CreateRectRgn(0, 0, 20, 5);
  SelectClipRgn(c.dc, clip);
  DeleteObject(clip);
  SetStretchBltMode(c.dc, HALFTONE);
  ASSERT_TRUE(platform::StretchRows(c.dc, 0, 0, 20, 20, kW, kH, false, rows, SRCCOPY));
  EXPECT_EQ(highest, kH / 4 - 1);
  EXPECT_EQ(made, kH / 4);
  EXPECT_EQ(c.Px(3, 3), RGB(128, 128, 128));
}

TEST(GdiBlit, MonochromeRowsTakeTheTextAndBackgroundColours) {
  const BYTE bits[] = {0x40, 0};  // 0 1 0 0
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, mono);
  const platform::RowMaker rows = [](int, std::uint32_t* row) {
    for (int x = 0; x < 4; ++x) row[x] = x == 1 ? 0xFFFFFFu : 0u;
  };
  MemoryCanvas fromBitmap(8, 2), fromRows(8, 2);
  for (HDC dc : {fromBitmap.dc, fromRows.dc}) {
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
  }
  StretchBlt(fromBitmap.dc, 0, 0, 8, 2, source, 0, 0, 4, 1, SRCCOPY);
  platform::StretchRows(fromRows.dc, 0, 0, 8, 2, 4, 1, true, rows, SRCCOPY);
  EXPECT_EQ(fromRows.Px(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(fromRows.Px(2, 1), RGB(0, 0, 255));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(fromRows.Px(x, 1), fromBitmap.Px(x, 1)) << x;
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(mono);
}
