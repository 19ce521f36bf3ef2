// PCX: run-length rows, the trailing palette, 1-bit rows and refusals.
#include <gtest/gtest.h>

#include "picture_fixtures.h"
#include "pictures/decoders.h"

using namespace pictures;
using namespace picture_fixtures;

namespace {

Bytes WithPalette(Bytes file) {
  file.push_back(12);
  for (int i = 0; i < 256; ++i) Append(file, {i, 0x80, 255 - i});  // R, G, B
  return file;
}

}  // namespace

TEST(Pcx, EightBitRowsAndPalette) {
  // 3 x 2, four bytes per line (one byte of padding in the file's rows).
  Bytes file = PcxHeader(8, 3, 2, 4);
  Append(file, {
                   0xC3, 7, 9,  // row 0: run of three 7s, then the padding byte
                   0xC0, 0xC1, 5, 1, 2,  // row 1: 0xC0 is a literal 192; 0xC1 5 is one 5; 1; padding 2
               });
  const Bytes withPalette = WithPalette(file);
  PicturePtr p = DecodePcx(withPalette.data(), withPalette.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, kPcx8);
  EXPECT_EQ(p->width, 3);
  EXPECT_EQ(p->height, 2);
  const std::uint8_t* px = p->pixels + kDib8PixelOffset;
  EXPECT_EQ(Bytes(px, px + 8), (Bytes{7, 7, 7, 0, 192, 5, 1, 0}));  // rows padded to 4 with zeros
  const std::uint8_t* pal = p->pixels + kDib8PaletteOffset;
  EXPECT_EQ(Bytes(pal + 4 * 192, pal + 4 * 193), (Bytes{255 - 192, 0x80, 192, 0}));

  // Without the palette marker the palette stays black.
  PicturePtr bare = DecodePcx(file.data(), file.size());
  ASSERT_TRUE(bare);
  const std::uint8_t* barePal = bare->pixels + kDib8PaletteOffset;
  EXPECT_EQ(Bytes(barePal, barePal + 1024), Bytes(1024, 0));
}

TEST(Pcx, OneBitRows) {
  // 12 x 2, two bytes per line; output rows of two bytes (already even).
  // Row 0: 0xC1 0xAA is a single 0xAA, then a literal 0x55; row 1: a run of two 0x0F.
  Bytes file = PcxHeader(1, 12, 2, 2, 3);
  Append(file, {0xC1, 0xAA, 0x55, 0xC2, 0x0F});
  PicturePtr p = DecodePcx(file.data(), file.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, kPcx1);
  EXPECT_EQ(p->size, 4);
  EXPECT_EQ(Bytes(p->pixels, p->pixels + 4), (Bytes{0xAA, 0x55, 0x0F, 0x0F}));

  // 9 pixels wide: two bytes used, output row of two bytes, file rows of 4.
  Bytes odd = PcxHeader(1, 9, 1, 4, 3);
  Append(odd, {0x81, 0x80, 0xC2, 0});
  PicturePtr q = DecodePcx(odd.data(), odd.size());
  ASSERT_TRUE(q);
  EXPECT_EQ(Bytes(q->pixels, q->pixels + q->size), (Bytes{0x81, 0x80}));
}

TEST(Pcx, RefusesWhatItCannotRead) {
  auto header = [](int bits, int w, int h, int bpl, int version = 5, int planes = 1) {
    Bytes b = PcxHeader(bits, w, h, bpl, version, planes);
    b.push_back(0);  // longer than the header alone
    return b;
  };
  Bytes runPastRow = PcxHeader(8, 2, 2, 2);
  Append(runPastRow, {0xC3, 1, 0xC1, 1});
  Bytes cutShort = PcxHeader(8, 2, 2, 2);
  Append(cutShort, {1, 2, 3});
  Bytes runWithoutValue = PcxHeader(8, 2, 1, 2);
  Append(runWithoutValue, {1, 0xC1});
  Bytes xmaxBelowXmin = header(8, 1, 1, 2);
  xmaxBelowXmin[4] = 5;
  Bytes badEncoding = header(8, 1, 1, 2);
  badEncoding[2] = 0;
  Bytes huge = header(8, 16384, 16384, 16384);
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"header alone", PcxHeader(8, 1, 1, 2)},
      {"run past the row", runPastRow},
      {"rows cut short", cutShort},
      {"run byte at the end", runWithoutValue},
      {"three planes", header(8, 2, 1, 2, 5, 3)},
      {"four bits", header(4, 2, 1, 2)},
      {"version 6", header(8, 2, 1, 2, 6)},
      {"bytes per line below the width", header(8, 4, 1, 2)},
      {"xmax below xmin", xmaxBelowXmin},
      {"not run-length encoded", badEncoding},
      {"huge picture from a few bytes", huge},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodePcx(c.file.data(), c.file.size())) << c.name;
}
