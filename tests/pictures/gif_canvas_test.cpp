// The animation canvas: frames at their places, transparency, disposal
// methods 2 and 3, and the walk starting over at the trailer.
#include <gtest/gtest.h>

#include <string>

#include "picture_fixtures.h"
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
