// One table over the whole entry point: bytes in, kind, size and a hash of
// the pixel block out (or a failure). The hashes pin the exact layout of each
// kind's block; JPEG pixels belong to the library and are not hashed.
#include <gtest/gtest.h>

#include "picture_fixtures.h"
#include "pictures/picture.h"

using namespace pictures;
using namespace picture_fixtures;

namespace {

// One row of the golden table; when kind is 0 the test only checks that DecodeBytes returns null,
// so the size and hash fields of that row are never read.
struct Golden {
  const char* name;
  Bytes bytes;
  int kind;  // 0: the decode fails
  int width, height, size;
  std::uint32_t hash;  // 0: not checked
};

// Each byte is i * step cut to 8 bits, so the values wrap: Gradient(35, 5) runs 0, 5, ... 170, but
// Gradient(768, 3) reaches 255 at i = 85 and gives 2 at i = 86.
Bytes Gradient(int n, int step) {
  Bytes b(n);
  for (int i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * step);
  return b;
}

std::vector<Golden> Table() {
  Bytes pcx8 = PcxHeader(8, 5, 3, 6);
  // Six bytes per line, three lines: 1, 2, a literal 192 (as PcxTest reads 0xC0), 4, 5, 0; then
  // 0xC6 9 gives six 9s; then three 7s and three 8s.
  Append(pcx8, {1, 2, 0xC0, 4, 5, 0, 0xC6, 9, 0xC3, 7, 0xC3, 8});
  // Marker byte ahead of the 768-byte trailing palette.
  pcx8.push_back(12);
  const Bytes pal = Gradient(768, 3);
  pcx8.insert(pcx8.end(), pal.begin(), pal.end());
  // Ten 1-bit pixels need two bytes per line: 0xC2 0xF0 fills row 0, and a literal 0x0F plus one
  // 0xFF fill row 1, so four bytes in all.
  Bytes pcx1 = PcxHeader(1, 10, 2, 2, 3);
  Append(pcx1, {0xC2, 0xF0, 0x0F, 0xC1, 0xFF});

  GifFrameDesc frame;
  frame.width = 7;
  frame.height = 5;
  frame.interlaced = true;
  frame.indices = Gradient(35, 5);

  Bytes rgba = Gradient(3 * 2 * 4, 11);
  Bytes palette4 = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
  Bytes rgb(16 * 16 * 3, 90);

  // Expected sizes are derived from the inputs: the PCX 8-bit row of 5 is padded to 8, giving 1064
  // + 24; the PNG is 3 * 2 * 4 = 24; the JPEG is 16 * 16 * 3 = 768.
  return {
      {"bmp 24-bit 3x2", MakeBmp(3, 2, 24, {}, Gradient(24, 7)), kBmp, 3, 2, 18, 0x52d4bca9},
      {"bmp 4-bit 5x2 top-down", MakeBmp(5, -2, 4, palette4, {0x01, 0x23, 0x10, 0, 0x32, 0x10, 0x30, 0}, 0, 0, 4),
       kBmp, 5, 2, 30, 0x73428aed},
      {"bmp 16-bit", MakeBmp(1, 1, 16, {}, {0, 0, 0, 0}), 0, 0, 0, 0, 0},
      {"gif 7x5 interlaced", MakeGif(9, 6, Gradient(256 * 3, 1), {frame}), kGif, 9, 6, 1064 + 8 * 5, 0xd287feb5},
      {"pcx 8-bit 5x3", pcx8, kPcx8, 5, 3, 1064 + 8 * 3, 0x2b59af26},
      {"pcx 1-bit 10x2", pcx1, kPcx1, 10, 2, 4, 0x8ed7945b},
      {"png 3x2", MakePng(3, 2, rgba), kPng, 3, 2, 24, 0xb16b9125},
      {"jpeg 16x16", MakeJpeg(16, 16, 3, rgb), kJpeg, 16, 16, 768, 0},
      {"not a picture", {'n', 'o', 't', ' ', 'o', 'n', 'e'}, 0, 0, 0, 0, 0},
  };
}

}  // namespace

TEST(Golden, DecodeBytes) {
  for (const Golden& g : Table()) {
    PicturePtr p = DecodeBytes(g.bytes.data(), g.bytes.size());
    if (g.kind == 0) {
      EXPECT_FALSE(p) << g.name;
      continue;
    }
    ASSERT_TRUE(p) << g.name;
    EXPECT_EQ(p->kind, g.kind) << g.name;
    EXPECT_EQ(p->width, g.width) << g.name;
    EXPECT_EQ(p->height, g.height) << g.name;
    EXPECT_EQ(p->size, g.size) << g.name;
    // The hash is taken over exactly p->size bytes, even for rows whose hash is not pinned.
    const std::uint32_t hash = Hash(p->pixels, static_cast<std::size_t>(p->size));
    // A non-JPEG row with hash 0 fails on purpose and prints the hash it got, so a new row cannot
    // pass unchecked.
    if (g.hash != 0) EXPECT_EQ(hash, g.hash) << g.name << std::hex << " got 0x" << hash;
    else if (g.kind != kJpeg) ADD_FAILURE() << g.name << std::hex << " hash 0x" << hash;
  }
}
