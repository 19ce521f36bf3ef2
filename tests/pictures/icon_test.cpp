// ICO and CUR: the directory checks, the choice of entry, and the file's
// other sizes drawn at device scales.
#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "picture_fixtures.h"
#include "pictures/drawing.h"
#include "pictures/icon_directory.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"

using namespace pictures;
using namespace picture_fixtures;

namespace {

struct Entry {
  int width, height, colours, bitCount;
};

// An icon file whose images are bare BITMAPINFOHEADERs (enough for the
// choice; the pixel data does not matter here).
Bytes MakeIconFile(int type, const std::vector<Entry>& entries) {
  Bytes b;
  Put16(b, 0);
  Put16(b, type);
  Put16(b, static_cast<unsigned>(entries.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
  for (const Entry& e : entries) {
    Append(b, {e.width & 0xFF, e.height & 0xFF, e.colours, 0});
    Put16(b, type == 2 ? 3 : 1);  // planes, or the hot spot x of a cursor
    Put16(b, type == 2 ? 4 : e.bitCount);
    Put32(b, 40);
    Put32(b, offset);
    offset += 40;
  }
  for (const Entry& e : entries) {
    Put32(b, 40);
    Put32(b, e.width);
    Put32(b, e.height * 2);  // colour rows and mask rows
    Put16(b, 1);
    Put16(b, e.bitCount);
    b.insert(b.end(), 24, 0);
  }
  return b;
}

}  // namespace

TEST(IconDirectory, ChoosesTheFirst32By32WithMoreThan15ColoursElseTheLast) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    int chosen;
  };
  const Case cases[] = {
      {"all 16 x 16: the last", {{16, 16, 16, 4}, {16, 16, 0, 8}, {16, 16, 0, 32}}, 2},
      {"a 32 x 32 of 16 colours: the first such",
       {{16, 16, 16, 4}, {32, 32, 16, 4}, {32, 32, 16, 4}, {48, 48, 0, 32}}, 1},
      {"32 x 32 of 2 colours does not count", {{32, 32, 2, 1}, {16, 16, 16, 4}}, 1},
      {"colour count 0 (256 and more) does not count", {{32, 32, 0, 8}, {48, 48, 0, 32}}, 1},
      {"one entry", {{24, 24, 0, 32}}, 0},
  };
  for (const Case& c : cases) {
    const Bytes file = MakeIconFile(1, c.entries);
    std::optional<IconEntryChoice> e = ChooseIconEntry(file.data(), file.size());
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->index, c.chosen) << c.name;
    EXPECT_EQ(e->type, 1);
    EXPECT_EQ(e->width, c.entries[c.chosen].width) << c.name;
    EXPECT_EQ(e->height, c.entries[c.chosen].height) << c.name;  // half the header's height
    EXPECT_EQ(e->bitCount, c.entries[c.chosen].bitCount) << c.name;
    EXPECT_EQ(e->offset, 6 + 16 * c.entries.size() + 40 * c.chosen) << c.name;
    EXPECT_EQ(e->imageSize, 40u);
  }
}

TEST(IconDirectory, CursorKeepsItsHotSpot) {
  const Bytes file = MakeIconFile(2, {{32, 32, 0, 1}});
  std::optional<IconEntryChoice> e = ChooseIconEntry(file.data(), file.size());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->type, 2);
  EXPECT_EQ(e->hotspotX, 3);
  EXPECT_EQ(e->hotspotY, 4);
}

TEST(IconDirectory, PngImageTakesItsSizeFromTheHeaderChunk) {
  Bytes file;
  Append(file, {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0});
  Put32(file, 33);
  Put32(file, 22);
  Append(file, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
  Append(file, {0, 0, 1, 0, 0, 0, 0, 200, 8, 6, 0, 0, 0, 0, 0, 0, 0});  // 256 x 200, then CRC
  std::optional<IconEntryChoice> e = ChooseIconEntry(file.data(), file.size());
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->isPng);
  EXPECT_EQ(e->width, 256);
  EXPECT_EQ(e->height, 200);
}

TEST(IconDirectory, RefusesBrokenDirectories) {
  const Bytes good = MakeIconFile(1, {{16, 16, 16, 4}});
  Bytes reserved = good;
  reserved[0] = 1;
  Bytes type3 = good;
  type3[2] = 3;
  Bytes noEntries = good;
  noEntries[4] = 0;
  Bytes manyEntries = good;
  manyEntries[4] = 200;  // the entries would run past the data
  Bytes offsetPastEnd = good;
  offsetPastEnd[18] = 0xFF, offsetPastEnd[19] = 0xFF;
  Bytes sizePastEnd = good;
  sizePastEnd[14] = 0xFF, sizePastEnd[15] = 0xFF, sizePastEnd[16] = 0xFF, sizePastEnd[17] = 0xFF;
  Bytes tinyImage = good;
  tinyImage[14] = 10;
  Bytes zeroWidth = good;
  zeroWidth[22 + 4] = 0;
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"reserved word set", reserved}, {"type 3", type3},
      {"no entries", noEntries},       {"entries past the data", manyEntries},
      {"offset past the end", offsetPastEnd}, {"size past the end", sizePastEnd},
      {"image smaller than its header", tinyImage}, {"zero width in the image header", zeroWidth},
      {"directory header only", Bytes(good.begin(), good.begin() + 6)},
  };
  for (const Case& c : cases) EXPECT_FALSE(ChooseIconEntry(c.file.data(), c.file.size())) << c.name;
}

// ---------------------------------------------------------------- sizes for device scales

namespace {

// An icon file of opaque 32-bit images, each of one colour (0x00RRGGBB).
Bytes MakeSolidIconFile(const std::vector<std::pair<int, std::uint32_t>>& images) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(images.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  auto bytesOf = [](int size) { return static_cast<std::uint32_t>(40 + size * size * 4 + ((size + 31) / 32) * 4 * size); };
  for (const auto& [size, colour] : images) {
    Append(b, {size & 0xFF, size & 0xFF, 0, 0});
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, bytesOf(size));
    Put32(b, offset);
    offset += bytesOf(size);
  }
  for (const auto& [size, colour] : images) {
    Put32(b, 40);
    Put32(b, size);
    Put32(b, size * 2);  // colour rows and mask rows
    Put16(b, 1);
    Put16(b, 32);
    b.insert(b.end(), 24, 0);
    for (int i = 0; i < size * size; ++i) Put32(b, 0xFF000000u | colour);
    b.insert(b.end(), static_cast<std::size_t>(((size + 31) / 32) * 4 * size), 0);  // AND mask: keep nothing
  }
  return b;
}

}  // namespace

TEST(IconSizes, TheClosestSizeToTheDeviceSize) {
  const SIZE sizes[] = {{16, 16}, {32, 32}, {48, 48}, {24, 48}};
  struct Case {
    SIZE wanted;
    std::size_t chosen;
  };
  const Case cases[] = {
      {{16, 16}, 0},    // 16 at 1
      {{20, 20}, 0},    // 16 at 1.25: 4 from 16, 12 from 32
      {{24, 24}, 1},    // 16 at 1.5: as close to 16 as to 32, and the larger wins
      {{32, 32}, 1},    // 16 at 2
      {{40, 40}, 2},    // 32 at 1.25: 48 and 32 as close, the larger
      {{64, 64}, 2},    // 32 at 2: none larger than 48
      {{24, 44}, 3},    // not square
      {{8, 8}, 0},      // smaller than every image
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ClosestIconImage(sizes, std::size(sizes), c.wanted), c.chosen)
        << c.wanted.cx << " x " << c.wanted.cy;
  EXPECT_EQ(platform::ClosestIconImage(sizes, 1, SIZE{64, 64}), 0u);
}

// A window's small icon is made at 16 from the file's chosen image (the last,
// 48 x 48, yellow); drawn at 16 logical pixels on a window at a device scale it
// takes the file's image closest to the device size, and a program still reads
// back the 16 x 16 icon.
TEST(IconSizes, DrawnAtAScaleTheIconTakesTheImageClosestToTheDeviceSize) {
  const Bytes file = MakeSolidIconFile({{16, 0xFF0000}, {32, 0x0000FF}, {48, 0xFFFF00}});
  struct Case {
    double scale;
    std::uint32_t colour;
  };
  for (const Case c : {Case{1.0, 0xFFFF00}, Case{1.25, 0xFFFF00}, Case{1.5, 0x0000FF}, Case{2.0, 0x0000FF},
                       Case{3.0, 0xFFFF00}}) {
    SCOPED_TRACE(c.scale);
    platform::HeadlessOptions options;
    options.scale = c.scale;
    platform::HeadlessBackend& hl = platform::UseHeadlessBackend(options);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "IconSizesTop";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc);
    HWND top = CreateWindowExA(0, "IconSizesTop", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                               nullptr, nullptr);
    hl.RunUntilIdle();
    HICON icon = IconFromFileBytes(file.data(), file.size(), 16, 16);
    ASSERT_NE(icon, nullptr);
    HDC dc = GetDC(top);
    DrawIconEx(dc, 4, 4, icon, 16, 16, 0, nullptr, DI_NORMAL);
    ReleaseDC(top, dc);
    const platform::Surface& s = *hl.WindowSurfaceOf(top);
    const platform::DeviceScale scale(c.scale);
    const RECT d = scale.ToDevice(RECT{4, 4, 20, 20});
    for (POINT p : {POINT{d.left, d.top}, POINT{d.right - 1, d.bottom - 1}, POINT{(d.left + d.right) / 2, d.top + 1}})
      EXPECT_EQ(s.Row(p.y)[p.x] & 0xFFFFFF, c.colour) << p.x << "," << p.y;
    EXPECT_EQ(s.Row(d.bottom)[d.right] & 0xFFFFFF, 0xFFFFFFu);  // nothing past its rectangle
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    EXPECT_EQ(bm.bmHeight, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    DestroyWindow(top);
  }
}
