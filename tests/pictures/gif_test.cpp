// GIF: header, block walker, LZW and interlacing, and the frame walk that the
// animation player uses.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "picture_fixtures.h"
#include "pictures/decoders.h"
#include "pictures/gif.h"

using namespace pictures;
using namespace picture_fixtures;

namespace {

// A 1x1 GIF, field by field.
const Bytes kOnePixel = {
    'G', 'I', 'F', '8', '9', 'a',  // signature
    1, 0, 1, 0,                    // logical screen 1 x 1
    0x80,                          // global table of 2 entries
    0, 0,                          // background index, aspect
    0xFF, 0, 0, 0, 0, 0xFF,        // palette: red, blue
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0,  // image at (0,0), 1 x 1
    0,                             // no local table, not interlaced
    2,                             // minimum code size 2: clear 4, end 5, 3-bit codes
    2, 0x4C, 0x01,                 // codes clear(100) 1(001) end(101), LSB first
    0,                             // end of sub-blocks
    0x3B,                          // trailer
};

const BITMAPINFOHEADER& Header(const std::uint8_t* dib) { return *reinterpret_cast<const BITMAPINFOHEADER*>(dib); }

// The frame's pixel indices, row by row without padding.
Bytes Indices(const std::uint8_t* dib) {
  const BITMAPINFOHEADER& h = Header(dib);
  const int w = h.biWidth, rows = -h.biHeight, stride = (w + 3) & ~3;
  Bytes out;
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = dib + kDib8PixelOffset + y * stride;
    out.insert(out.end(), row, row + w);
  }
  return out;
}

Bytes Palette(int entries) {
  Bytes p;
  for (int i = 0; i < entries; ++i) Append(p, {i, 255 - i, (i * 7) & 0xFF});
  return p;
}

Bytes RandomIndices(std::size_t n, int colours, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes out(n);
  // Runs of repeated colours, so the table fills with long strings too.
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t c = static_cast<std::uint8_t>(rng() % colours);
    for (std::size_t k = rng() % 6; k-- > 0 && i < n;) out[i++] = c;
  }
  return out;
}

}  // namespace

TEST(Gif, OnePixelPicture) {
  PicturePtr p = DecodeGif(kOnePixel.data(), kOnePixel.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, kGif);
  EXPECT_EQ(p->width, 1);
  EXPECT_EQ(p->height, 1);
  ASSERT_EQ(p->size, static_cast<int>(kDib8PixelOffset + 4));
  EXPECT_EQ(Header(p->pixels).biHeight, -1);
  EXPECT_EQ(Header(p->pixels).biBitCount, 8);
  const std::uint8_t* palette = p->pixels + kDib8PaletteOffset;
  EXPECT_EQ(Bytes(palette, palette + 12), (Bytes{0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(p->pixels[kDib8PixelOffset], 1);
}

TEST(Gif, FramesComeBackAsWritten) {
  struct Case {
    const char* name;
    int width, height, colours;
    bool interlaced;
  };
  const Case cases[] = {
      {"narrow rows are padded", 5, 3, 4, false},
      {"interlaced, all four passes", 3, 10, 4, true},
      {"interlaced, fewer rows than the first step", 4, 3, 2, true},
      {"256 colours, table refills", 300, 200, 256, false},
      {"256 colours, interlaced", 257, 131, 256, true},
      {"one long run", 1000, 1, 1, false},
  };
  for (const Case& c : cases) {
    GifFrameDesc f;
    f.width = c.width;
    f.height = c.height;
    f.interlaced = c.interlaced;
    f.indices = RandomIndices(static_cast<std::size_t>(c.width) * c.height, c.colours, c.width);
    const Bytes gif = MakeGif(c.width, c.height, Palette(256), {f});
    PicturePtr p = DecodeGif(gif.data(), gif.size());
    ASSERT_TRUE(p) << c.name;
    EXPECT_EQ(Indices(p->pixels), f.indices) << c.name;
  }
}

TEST(Gif, MissingEndCodeKeepsWhatWasDecoded) {
  // clear, 1, 1 and then nothing: two pixels of a 2x2 frame.
  const std::uint8_t codes[] = {0x4C, 0x02};  // 100 001 001 (+ zero bits that read as code 0)
  std::uint8_t out[4 + kLzwSlack];
  ASSERT_TRUE(DecodeLzw(2, codes, 1, out, 4));  // only the first byte: clear and one code
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[3], 0);
}

TEST(Gif, RefusesDamagedStreams) {
  auto withCodes = [](Bytes codes) {
    Bytes g(kOnePixel.begin(), kOnePixel.begin() + 30);  // up to the minimum code size
    const Bytes sub = SubBlocks(codes);
    g.insert(g.end(), sub.begin(), sub.end());
    g.push_back(0x3B);
    return g;
  };
  Bytes noImage(kOnePixel.begin(), kOnePixel.begin() + 19);
  Append(noImage, {0x21, 0xFE, 3, 'h', 'i', '!', 0, 0x3B});  // a comment, then the trailer
  Bytes noTrailer(kOnePixel.begin(), kOnePixel.begin() + 19);
  Bytes badLabel(kOnePixel.begin(), kOnePixel.begin() + 19);
  Append(badLabel, {0x21, 0x99, 0, 0x3B});
  Bytes badBlock(kOnePixel.begin(), kOnePixel.begin() + 19);
  Append(badBlock, {0x42});
  Bytes subBlockPastEnd(kOnePixel.begin(), kOnePixel.end() - 5);
  subBlockPastEnd.push_back(9);  // claims 9 bytes, has none
  Bytes paletteTooBig = kOnePixel;
  paletteTooBig[10] = 0x87;  // 256 entries in 19 bytes
  Bytes codeSizeZero = kOnePixel;
  codeSizeZero[29] = 0;
  Bytes codeSizeTwelve = kOnePixel;
  codeSizeTwelve[29] = 12;
  Bytes zeroFrame = kOnePixel;
  zeroFrame[24] = 0;  // frame width 0
  Bytes hugeFrame = kOnePixel;
  hugeFrame[24] = 0x00, hugeFrame[25] = 0x40, hugeFrame[26] = 0x00, hugeFrame[27] = 0x40;  // 16384 x 16384
  Bytes zeroScreen = kOnePixel;
  zeroScreen[6] = 0;
  struct Case {
    const char* name;
    Bytes gif;
  };
  const Case cases[] = {
      {"no image descriptor", noImage},
      {"stream ends before any image", noTrailer},
      {"unknown extension", badLabel},
      {"unknown block", badBlock},
      {"sub-block past the end", subBlockPastEnd},
      {"global table does not fit", paletteTooBig},
      {"minimum code size 0", codeSizeZero},
      {"minimum code size 12", codeSizeTwelve},
      {"zero-width frame", zeroFrame},
      {"huge frame from a few bytes", hugeFrame},
      {"zero-width screen", zeroScreen},
      // clear(100), then 7 while the next free code is 6: it names nothing.
      {"code past the table", withCodes({0x3C, 0x00})},
      // clear(100), then 6 right away: no previous string to build it from.
      {"code before any root", withCodes({0x34, 0x00})},
      {"thirteen bytes", Bytes(kOnePixel.begin(), kOnePixel.begin() + 13)},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeGif(c.gif.data(), c.gif.size())) << c.name;
}

TEST(GifStream, WalksFramesWithTheirControlValuesAndLoops) {
  const Bytes global = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0};  // white black red green
  std::vector<GifFrameDesc> frames(4);
  frames[0] = {0, 0, 4, 4, /*delay*/ 0, /*disposal*/ 2, -1, false, {}, Bytes(16, 1)};
  frames[1] = {1, 2, 2, 2, 10, 3, /*transparent*/ 2, false, {}, {2, 2, 3, 3}};
  frames[2] = {0, 0, 1, 1, -1, 0, -1, false, {}, {0}};  // no graphic control: values reset
  // A local table of two entries: blue, yellow; index 1 transparent.
  frames[3] = {3, 3, 1, 1, 7, 1, 1, false, {0, 0, 0xFF, 0xFF, 0xFF, 0}, {1}};
  const Bytes gif = MakeGif(4, 4, global, frames);

  std::optional<GifStream> s = GifStream::Open(gif.data(), gif.size());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->ScreenWidth(), 4);
  EXPECT_EQ(s->ScreenHeight(), 4);

  struct Expect {
    int left, top, width, height, delay, disposal;
    bool transparent;
    COLORREF colour;
  };
  const Expect expected[] = {
      {0, 0, 4, 4, 0, 2, false, 0},
      {1, 2, 2, 2, 10, 3, true, RGB(0xFF, 0, 0)},
      {0, 0, 1, 1, 0, 0, false, 0},
      {3, 3, 1, 1, 7, 1, true, RGB(0xFF, 0xFF, 0)},
  };
  GifFrame frame;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(s->Next(frame), GifStep::kFrame) << round << "/" << i;
      const Expect& e = expected[i];
      EXPECT_EQ(frame.left, e.left);
      EXPECT_EQ(frame.top, e.top);
      EXPECT_EQ(frame.width, e.width);
      EXPECT_EQ(frame.height, e.height);
      EXPECT_EQ(frame.delay, e.delay) << i;
      EXPECT_EQ(frame.disposal, e.disposal) << i;
      EXPECT_EQ(frame.transparent, e.transparent) << i;
      EXPECT_EQ(frame.transparentColor, e.colour) << i;
      EXPECT_EQ(Indices(frame.dib.data()), frames[i].indices) << i;
    }
    EXPECT_EQ(s->Next(frame), GifStep::kEnd);  // the trailer; the walk starts over
  }
  // The local table replaces the global one in the frame's palette.
  const std::uint8_t* palette = frame.dib.data() + kDib8PaletteOffset;
  EXPECT_EQ(palette[0], 0xFF);  // blue as B,G,R
  EXPECT_EQ(palette[2], 0);
}

TEST(GifStream, DamagedFrameStopsTheWalk) {
  Bytes gif = kOnePixel;
  gif[31] = 0x3C;  // the frame's code 1 becomes 7, past the table
  std::optional<GifStream> s = GifStream::Open(gif.data(), gif.size());
  ASSERT_TRUE(s);
  GifFrame frame;
  EXPECT_EQ(s->Next(frame), GifStep::kError);
}

namespace {

// Collects the rows a row-by-row decode hands out, in the order they come.
class RowLog final : public GifRowSink {
 public:
  explicit RowLog(int width) : width_(static_cast<std::size_t>(width)) {}
  void Begin(const GifFrame&) override {}
  void Row(int y, const std::uint8_t* indices) override {
    order.push_back(y);
    pixels.insert(pixels.end(), indices, indices + width_);
  }
  std::vector<int> order;
  Bytes pixels;

 private:
  std::size_t width_;
};

}  // namespace

// The row-by-row decoder (its own code table, one row held) gives what the
// decoder that reads strings back from its output gives, for every minimum
// code size, streams cut short, codes past the frame and damaged codes; and
// an interlaced frame's rows come in their passes.
TEST(Gif, RowByRowDecodingAgreesWithTheWholeFrameDecoder) {
  int compared = 0, refused = 0;
  for (int minCodeSize = 1; minCodeSize <= 8; ++minCodeSize) {
    for (unsigned seed = 0; seed < 6; ++seed) {
      const int width = 37 + static_cast<int>(seed) * 11, height = 29 + static_cast<int>(seed) * 5;
      const std::size_t n = static_cast<std::size_t>(width) * height;
      Bytes codes = LzwEncode(RandomIndices(n, 1 << minCodeSize, seed + 100u * minCodeSize), minCodeSize);
      std::mt19937 rng(seed * 7 + minCodeSize);
      std::vector<std::pair<const char*, Bytes>> variants = {{"whole", codes}};
      const auto third = static_cast<std::ptrdiff_t>(codes.size() / 3);
      variants.push_back({"cut short", Bytes(codes.begin(), codes.begin() + third)});
      Bytes flipped = codes;
      for (int k = 0; k < 4; ++k) flipped[rng() % flipped.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
      variants.push_back({"bits flipped", flipped});
      Bytes noise(codes.size());
      for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
      variants.push_back({"noise", noise});
      // The same codes for a frame with fewer pixels: the rest is dropped.
      for (const auto& [name, v] : variants) {
        for (int rows : {height, height / 2}) {
          const std::size_t pixels = static_cast<std::size_t>(width) * rows;
          std::vector<std::uint8_t> whole(pixels + kLzwSlack);
          const bool wholeOk = DecodeLzw(minCodeSize, v.data(), v.size(), whole.data(), pixels);
          for (bool interlaced : {false, true}) {
            RowLog log(width);
            const bool rowsOk = DecodeLzwRows(minCodeSize, v.data(), v.size(), width, rows, interlaced, &log);
            ASSERT_EQ(rowsOk, wholeOk) << name << " m=" << minCodeSize << " seed " << seed;
            EXPECT_EQ(DecodeLzwRows(minCodeSize, v.data(), v.size(), width, rows, interlaced, nullptr), wholeOk);
            if (!wholeOk) {
              ++refused;
              continue;
            }
            ++compared;
            // Rows come in the order the codes fill them.
            ASSERT_EQ(log.pixels.size(), pixels);
            EXPECT_TRUE(std::equal(log.pixels.begin(), log.pixels.end(), whole.begin()))
                << name << " m=" << minCodeSize << " seed " << seed;
            std::vector<int> expected;
            if (!interlaced) {
              for (int y = 0; y < rows; ++y) expected.push_back(y);
            } else {
              for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < rows; y += step) expected.push_back(y);
            }
            EXPECT_EQ(log.order, expected);
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 100);
  EXPECT_GT(refused, 10);
}
