// ICO and CUR: the directory checks and the choice of entry.
#include <gtest/gtest.h>

#include "picture_fixtures.h"
#include "pictures/icon_directory.h"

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
