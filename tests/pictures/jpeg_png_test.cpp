// JPEG and PNG through the libraries, and compositing over a background.
#include <gtest/gtest.h>

#include <cstdlib>

#include "picture_fixtures.h"
#include "pictures/alpha.h"
#include "pictures/decoders.h"

using namespace pictures;
using namespace picture_fixtures;

// An 8 x 2 grey JPEG must come back as three bytes per pixel, with its rows stored bottom row
// first.
TEST(Jpeg, GreyBecomesThreeEqualChannelsBottomUp) {
  // 8 x 2 grey: top row dark, bottom row light.
  Bytes grey(16);
  // Bytes 0 to 7 are the top row (40); bytes 8 to 15 are the bottom row (200).
  for (int x = 0; x < 8; ++x) grey[x] = 40, grey[8 + x] = 200;
  const Bytes file = MakeJpeg(8, 2, 1, grey, 100);
  PicturePtr p = DecodeJpeg(file.data(), file.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, kJpeg);
  EXPECT_EQ(p->width, 8);
  EXPECT_EQ(p->height, 2);
  ASSERT_EQ(p->size, 8 * 2 * 3);
  // All 16 pixels must have B, G and R equal, because grey is copied into every channel.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(p->pixels[i * 3], p->pixels[i * 3 + 1]);
    EXPECT_EQ(p->pixels[i * 3], p->pixels[i * 3 + 2]);
  }
  // The tolerance of 6 allows for lossy coding, even at quality 100.
  EXPECT_NEAR(p->pixels[0], 200, 6);       // first stored row is the bottom one
  EXPECT_NEAR(p->pixels[8 * 3], 40, 6);
}

// Red input 250, 20, 10 must read back as 10, 20, 250: blue byte first.
TEST(Jpeg, ColourComesOutBgr) {
  Bytes rgb;
  for (int i = 0; i < 16 * 16; ++i) Append(rgb, {250, 20, 10});  // red
  const Bytes file = MakeJpeg(16, 16, 3, rgb, 100);
  PicturePtr p = DecodeJpeg(file.data(), file.size());
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->pixels[0], 10, 8);
  EXPECT_NEAR(p->pixels[1], 20, 8);
  EXPECT_NEAR(p->pixels[2], 250, 8);
}

TEST(Jpeg, CmykIsConvertedToColour) {
  // The library writes CMYK with an Adobe marker, which means inverted
  // samples: 255 is no ink, 0 full ink. Colour = (1 - ink) * (1 - black).
  struct Case {
    const char* name;
    Bytes cmyk;
    Bytes bgr;
  };
  // Half yellow: yellow ink of 255 - 128 leaves about half the blue, giving B = 128, while G and R
  // stay 255.
  const Case cases[] = {
      {"no ink", {255, 255, 255, 255}, {255, 255, 255}},
      {"full cyan", {0, 255, 255, 255}, {255, 255, 0}},
      {"full black", {255, 255, 255, 0}, {0, 0, 0}},
      {"half yellow", {255, 255, 128, 255}, {128, 255, 255}},
  };
  for (const Case& c : cases) {
    Bytes samples;
    // 64 identical pixels of four samples each; only the first output pixel is checked.
    for (int i = 0; i < 8 * 8; ++i) samples.insert(samples.end(), c.cmyk.begin(), c.cmyk.end());
    const Bytes file = MakeJpeg(8, 8, 4, samples, 100);
    PicturePtr p = DecodeJpeg(file.data(), file.size());
    ASSERT_TRUE(p) << c.name;
    ASSERT_EQ(p->size, 8 * 8 * 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p->pixels[k], c.bgr[k], 3) << c.name << " channel " << k;
  }
}

TEST(Jpeg, DamagedDataFailsCutDataCompletes) {
  Bytes rgb(32 * 32 * 3, 128);
  const Bytes file = MakeJpeg(32, 32, 3, rgb, 90);
  // Cut inside the entropy-coded data: the source supplies the end marker.
  const Bytes cut(file.begin(), file.end() - 20);
  // Dropping the last 20 bytes still yields a picture rather than a failure.
  EXPECT_TRUE(DecodeJpeg(cut.data(), cut.size()));
  Bytes huge = file;
  // The frame header's height and width (big-endian, after FFC0, length, precision).
  for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      // Height and width both become 0x3FFF = 16383, far more pixels than the small file can hold.
      huge[i + 5] = 0x3F, huge[i + 6] = 0xFF, huge[i + 7] = 0x3F, huge[i + 8] = 0xFF;
      break;
    }
  }
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"start marker only", {0xFF, 0xD8}},
      {"header cut short", Bytes(file.begin(), file.begin() + 30)},
      {"garbage after the start marker", {0xFF, 0xD8, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"huge picture from a small file", huge},
      {"empty", {}},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeJpeg(c.file.data(), c.file.size())) << c.name;
}

TEST(Png, DecodesToBgraTopDown) {
  const Bytes rgba = {
      255, 0, 0, 255, 0, 255, 0, 128,  // top: opaque red, half green
      0, 0, 255, 0, 9, 8, 7, 6,        // bottom: clear blue, faint grey
  };
  const Bytes file = MakePng(2, 2, rgba);
  PicturePtr p = DecodePng(file.data(), file.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, kPng);
  EXPECT_EQ(p->width, 2);
  EXPECT_EQ(p->height, 2);
  ASSERT_EQ(p->size, 16);
  // The first pixel, red RGBA 255, 0, 0, 255, must come out as 0, 0, 255, 255, so output is BGRA
  // and the top row is first.
  EXPECT_EQ(Bytes(p->pixels, p->pixels + 8), (Bytes{0, 0, 255, 255, 0, 255, 0, 128}));
  // Third pixel, from the clear blue input: its red and alpha bytes stay 0.
  EXPECT_EQ(p->pixels[8 + 2], 0);
  EXPECT_EQ(p->pixels[8 + 3], 0);
}

TEST(Png, DamagedDataFails) {
  const Bytes file = MakePng(16, 16, Bytes(16 * 16 * 4, 77));
  Bytes badCrc = file;
  // The signature (8) plus length (4), type (4) and 13 data bytes put the IHDR CRC at offset 29.
  badCrc[29] ^= 0xFF;  // inside the header chunk's CRC
  Bytes huge = file;
  // Width sits at offsets 16 to 19, big-endian; 00 00 40 00 is 16384.
  huge[16] = 0, huge[17] = 0, huge[18] = 0x40, huge[19] = 0;  // width 16384
  huge[20] = 0, huge[21] = 0, huge[22] = 0x40, huge[23] = 0;  // height 16384
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"seven bytes", Bytes(file.begin(), file.begin() + 7)},
      {"cut inside the data", Bytes(file.begin(), file.end() - 30)},
      {"bad header checksum", badCrc},
      {"huge picture from a small file", huge},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodePng(c.file.data(), c.file.size())) << c.name;
}

TEST(Alpha, CompositesWithTheFixedConstant) {
  struct Case {
    const char* name;
    Bytes bgra;
    COLORREF background;
    Bytes expected;
  };
  // The background is a COLORREF but the output is B, G, R: RGB(1, 2, 3) gives 3, 2, 1. The input
  // alpha is kept in every case.
  const Case cases[] = {
      // 0.50196 * 0 + 0.49804 * 255 = 126.99999..., truncated.
      {"black at 128 over white", {0, 0, 0, 128}, 0xFFFFFF, {126, 126, 126, 128}},
      {"alpha 0 gives the background", {10, 20, 30, 0}, RGB(1, 2, 3), {3, 2, 1, 0}},
      {"opaque stays", {10, 20, 30, 255}, 0xFFFFFF, {10, 20, 30, 255}},
      {"white at 254 over black", {255, 255, 255, 254}, 0, {254, 254, 254, 254}},
      {"white at 1 over black", {255, 255, 255, 1}, 0, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    Bytes px = c.bgra;
    // Composites a single pixel in place.
    CompositeOverBackground(px.data(), 1, c.background);
    EXPECT_EQ(px, c.expected) << c.name;
  }
}
