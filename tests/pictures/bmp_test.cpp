// BMP: bit depths, palettes, row padding, orientation and refusals.
#include <gtest/gtest.h>

#include "picture_fixtures.h"
#include "pictures/decoders.h"

using namespace pictures;
using namespace picture_fixtures;

namespace {

// The 2x2 picture every orientation case must produce, as the kind-2 block
// holds it: rows bottom-up, B,G,R, packed.
//   top row:    red   green
//   bottom row: blue  white
const Bytes kExpected2x2 = {
    0xFF, 0, 0, 0xFF, 0xFF, 0xFF,  // bottom: blue, white
    0, 0, 0xFF, 0, 0xFF, 0,        // top: red, green
};

// Copies exactly p->size bytes from the decoded block, so whole pictures compare with == and a
// length difference also fails.
Bytes Pixels(const PicturePtr& p) { return Bytes(p->pixels, p->pixels + p->size); }

}  // namespace

// Every case encodes the same 2x2 picture, so the decoder must bring every depth, palette and row
// order to the same packed bottom-up B,G,R bytes.
TEST(Bmp, EveryDepthGivesTheSamePicture) {
  // Palette: 0 red, 1 green, 2 blue, 3 white (B,G,R,0).
  const Bytes palette = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  struct Case {
    const char* name;
    Bytes file;
  };
  // In the 32-bit case the fourth byte of each pixel is 9, yet the expected bytes lack it, so it
  // must be dropped; in the 4-bit case 0x23 gives blue then white, so the high nibble is the left
  // pixel.
  const Case cases[] = {
      // Rows bottom-up, each padded to 4 bytes.
      {"24-bit", MakeBmp(2, 2, 24, {}, {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, /**/ 0, 0, 0xFF, 0, 0xFF, 0, 0, 0})},
      {"32-bit", MakeBmp(2, 2, 32, {}, {0xFF, 0, 0, 9, 0xFF, 0xFF, 0xFF, 9, /**/ 0, 0, 0xFF, 9, 0, 0xFF, 0, 9})},
      {"8-bit", MakeBmp(2, 2, 8, palette, {2, 3, 0, 0, /**/ 0, 1, 0, 0}, 0, 0, 4)},
      {"4-bit", MakeBmp(2, 2, 4, palette, {0x23, 0, 0, 0, /**/ 0x01, 0, 0, 0}, 0, 0, 4)},
      {"8-bit, pixels after a gap", MakeBmp(2, 2, 8, palette, {2, 3, 0, 0, /**/ 0, 1, 0, 0}, 0, 7, 4)},
      {"8-bit, top-down", MakeBmp(2, -2, 8, palette, {0, 1, 0, 0, /**/ 2, 3, 0, 0}, 0, 0, 4)},
      {"24-bit, top-down",
       MakeBmp(2, -2, 24, {}, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, /**/ 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0})},
  };
  // Each case must yield kind kBmp, a 2x2 size and identical pixel bytes.
  for (const Case& c : cases) {
    PicturePtr p = DecodeBmp(c.file.data(), c.file.size());
    ASSERT_TRUE(p) << c.name;
    EXPECT_EQ(p->kind, kBmp) << c.name;
    EXPECT_EQ(p->width, 2) << c.name;
    EXPECT_EQ(p->height, 2) << c.name;
    EXPECT_EQ(Pixels(p), kExpected2x2) << c.name;
  }
}

TEST(Bmp, OneBitRowsWiderThanAByte) {
  // 10 pixels wide: two bytes of bits per row, padded to 4. Palette 0 black, 1 white.
  const Bytes palette = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  // Ten 1-bit pixels need two bytes per row: bit 7 of the first byte is pixel 0, and bit 6 of the
  // second byte is pixel 8 + 1 = 9.
  const Bytes file = MakeBmp(10, 1, 1, palette, {0b10000000, 0b01000000, 0, 0});
  PicturePtr p = DecodeBmp(file.data(), file.size());
  ASSERT_TRUE(p);
  // The output has no row padding: 10 pixels times 3 bytes is 30.
  ASSERT_EQ(p->size, 30);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(p->pixels[x * 3], (x == 0 || x == 9) ? 0xFF : 0) << x;
}

TEST(Bmp, IndicesPastAShortPaletteAreBlack) {
  // The palette holds one entry, so index 0 gets 0x10, 0x20, 0x30 and index 5 falls past it to
  // zeros.
  const Bytes file = MakeBmp(2, 1, 8, {0x10, 0x20, 0x30, 0}, {0, 5, 0, 0}, 0, 0, 1);
  PicturePtr p = DecodeBmp(file.data(), file.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(Pixels(p), (Bytes{0x10, 0x20, 0x30, 0, 0, 0}));
}

// Each case must make DecodeBmp return an empty pointer instead of a picture.
TEST(Bmp, RefusesWhatItCannotRead) {
  const Bytes palette(256 * 4, 0);
  struct Case {
    const char* name;
    Bytes file;
  };
  Bytes pastOffset = MakeBmp(1, 1, 8, palette, {0, 0, 0, 0});
  // Byte 10 is the pixel-data offset; 60 lies past the 54 header bytes but inside the 1024-byte
  // palette.
  pastOffset[10] = 60;  // pixel offset inside the palette
  Bytes hugeWidth = MakeBmp(1, 1, 24, {}, {0, 0, 0, 0});
  // Bytes 18 to 21 are the width, set here to 0x7FFFFFFF, the largest 32-bit signed value.
  hugeWidth[18] = 0xFF, hugeWidth[19] = 0xFF, hugeWidth[20] = 0xFF, hugeWidth[21] = 0x7F;
  Bytes minHeight = MakeBmp(1, 1, 24, {}, {0, 0, 0, 0});
  minHeight[22] = 0, minHeight[23] = 0, minHeight[24] = 0, minHeight[25] = 0x80;  // INT32_MIN
  Bytes coreHeader = MakeBmp(1, 1, 24, {}, {0, 0, 0, 0});
  // Byte 14 is the info header's size; 12 is the size of the older core header.
  coreHeader[14] = 12;
  Bytes headerOnly = MakeBmp(1, 1, 24, {}, {});
  // Cutting to 30 bytes keeps the 14-byte file header and only 16 bytes of the info header.
  headerOnly.resize(30);
  const Case cases[] = {
      {"16-bit", MakeBmp(1, 1, 16, {}, {0, 0, 0, 0})},
      {"run-length compressed", MakeBmp(1, 1, 8, palette, {0, 0, 0, 0}, 1)},
      {"bit fields", MakeBmp(1, 1, 32, {}, {0, 0, 0, 0}, 3)},
      {"zero width", MakeBmp(0, 1, 24, {}, {0, 0, 0, 0})},
      {"zero height", MakeBmp(1, 0, 24, {}, {0, 0, 0, 0})},
      {"rows cut short", MakeBmp(4, 4, 24, {}, Bytes(40, 0))},
      {"palette cut short", MakeBmp(1, 1, 8, {}, {})},
      {"more than 256 colours", MakeBmp(1, 1, 8, palette, {0, 0, 0, 0}, 0, 0, 300)},
      {"pixel offset inside the palette", pastOffset},
      {"huge width", hugeWidth},
      {"most negative height", minHeight},
      {"small core header", coreHeader},
      {"header only", headerOnly},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeBmp(c.file.data(), c.file.size())) << c.name;
}
