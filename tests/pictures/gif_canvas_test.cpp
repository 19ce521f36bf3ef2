// The animation canvas: frames at their places, transparency, disposal
// methods 2 and 3, and the walk starting over at the trailer.
#include <gtest/gtest.h>

#include <string>

#include "picture_fixtures.h"
#include "pictures/decoders.h"
#include "pictures/gif_canvas.h"

using namespace pictures;
using namespace picture_fixtures;

namespace {

// One letter per canvas pixel: W white, B black, R red, G green.
std::string Row(const GifCanvas& c) {
  std::string s;
  for (std::uint32_t p : c.Pixels()) {
    switch (p) {
      case 0xFFFFFF: s += 'W'; break;
      case 0x000000: s += 'B'; break;
      case 0xFF0000: s += 'R'; break;
      case 0x00FF00: s += 'G'; break;
      default: s += '?';
    }
  }
  return s;
}

}  // namespace

TEST(GifCanvas, DisposalAndTransparencyFrameByFrame) {
  const Bytes palette = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0};  // W B R G
  std::vector<GifFrameDesc> frames(4);
  //        left top w  h  delay disposal transparent
  frames[0] = {0, 0, 4, 1, 5, 0, -1, false, {}, {1, 1, 1, 1}};
  frames[1] = {1, 0, 2, 1, 0, 2, -1, false, {}, {2, 2}};
  frames[2] = {2, 0, 1, 1, 10, 3, -1, false, {}, {3}};
  frames[3] = {0, 0, 2, 1, 7, 0, 2, false, {}, {2, 0}};
  const Bytes gif = MakeGif(4, 1, palette, frames);
  std::optional<GifStream> stream = GifStream::Open(gif.data(), gif.size());
  ASSERT_TRUE(stream);
  GifCanvas canvas(stream->ScreenWidth(), stream->ScreenHeight(), RGB(255, 255, 255));
  EXPECT_EQ(Row(canvas), "WWWW");

  struct Step {
    const char* canvas;
    int delay;
  };
  const Step steps[] = {
      {"BBBB", 5},
      {"BRRB", 0},   // disposal 2: undone before the next frame
      {"BBGB", 10},  // drawn over the restored canvas; disposal 3
      {"BWBB", 7},   // red is transparent and shows the canvas
      {"BBBB", 5},   // the walk starts over
      {"BRRB", 0},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(canvas.Advance(*stream));
    EXPECT_EQ(Row(canvas), s.canvas);
    EXPECT_EQ(canvas.Frame().delay, s.delay) << s.canvas;
  }
}

TEST(GifCanvas, FramesPastTheScreenAreClippedAndEmptyStreamsFail) {
  GifFrameDesc f{3, 0, 3, 2, -1, 2, -1, false, {}, {1, 1, 1, 1, 1, 1}};
  const Bytes gif = MakeGif(4, 1, {0xFF, 0xFF, 0xFF, 0, 0, 0}, {f});
  std::optional<GifStream> stream = GifStream::Open(gif.data(), gif.size());
  ASSERT_TRUE(stream);
  GifCanvas canvas(4, 1, RGB(255, 255, 255));
  ASSERT_TRUE(canvas.Advance(*stream));
  EXPECT_EQ(Row(canvas), "WWWB");
  ASSERT_TRUE(canvas.Advance(*stream));  // the same frame again, after its disposal
  EXPECT_EQ(Row(canvas), "WWWB");

  const Bytes empty = MakeGif(2, 2, {}, {});
  std::optional<GifStream> none = GifStream::Open(empty.data(), empty.size());
  ASSERT_TRUE(none);
  GifCanvas blank(2, 2, 0);
  EXPECT_FALSE(blank.Advance(*none));
}

// A frame large enough to be drawn on the canvas row by row as it decodes
// gives the canvas that drawing its whole decoded pixels gives: plain,
// interlaced, transparent over an earlier frame, and undone by disposal 3.
TEST(GifCanvas, LargeFramesDrawnRowByRowMatchTheirDecodedPixels) {
  const int width = 1100, height = 1000;
  ASSERT_GE(std::int64_t{width} * height, kRowByRowPixels);
  Bytes palette;
  for (int i = 0; i < 4; ++i) Append(palette, {i * 80, 255 - i * 60, (i * 37) & 0xFF});
  Bytes indices(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      indices[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(((x / 7) ^ (y / 5)) & 3);
  std::vector<GifFrameDesc> frames(3);
  frames[0] = {0, 0, width, height, 5, 0, -1, false, {}, indices};
  frames[1] = {3, 2, width - 3, height - 2, 5, 3, 2, true, {}, {}};  // interlaced, colour 2 transparent, undone
  frames[1].indices.assign(static_cast<std::size_t>(width - 3) * (height - 2), 1);
  for (std::size_t i = 0; i < frames[1].indices.size(); i += 3) frames[1].indices[i] = 2;
  frames[2] = {10, 10, 5, 5, 5, 0, -1, false, {}, Bytes(25, 3)};
  const Bytes gif = MakeGif(width + 20, height + 20, palette, frames);

  std::optional<GifStream> stream = GifStream::Open(gif.data(), gif.size());
  std::optional<GifStream> reference = GifStream::Open(gif.data(), gif.size());
  ASSERT_TRUE(stream && reference);
  GifCanvas canvas(*stream, RGB(1, 2, 3));
  // The expected canvas, composed here from each frame's whole pixels.
  std::vector<std::uint32_t> expected(static_cast<std::size_t>(canvas.StoredWidth()) * canvas.StoredHeight(), 0x010203);
  std::vector<std::uint32_t> under;
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(canvas.Advance(*stream)) << step;
    GifFrame f;
    ASSERT_EQ(reference->Next(f), GifStep::kFrame);
    if (step == 2) expected = under;  // the frame before had disposal 3
    if (f.disposal == 3) under = expected;
    const std::uint8_t* quads = f.dib.data() + kDib8PaletteOffset;
    const int stride = (f.width + 3) & ~3;
    for (int y = 0; y < f.height && f.top + y < canvas.StoredHeight(); ++y)
      for (int x = 0; x < f.width && f.left + x < canvas.StoredWidth(); ++x) {
        const std::uint8_t* q = quads + f.dib[kDib8PixelOffset + static_cast<std::size_t>(y) * stride + x] * 4;
        const std::uint32_t colour = (std::uint32_t{q[2]} << 16) | (std::uint32_t{q[1]} << 8) | q[0];
        if (f.transparent && colour == (std::uint32_t{quads[f.transparentIndex * 4 + 2]} << 16 |
                                        std::uint32_t{quads[f.transparentIndex * 4 + 1]} << 8 |
                                        quads[f.transparentIndex * 4]))
          continue;
        expected[static_cast<std::size_t>(f.top + y) * canvas.StoredWidth() + f.left + x] = colour;
      }
    EXPECT_TRUE(canvas.Pixels() == expected) << "after frame " << step;
    EXPECT_EQ(canvas.Frame().disposal, f.disposal);
  }
}
