// The tip markup laid out with a fixed-width measure: every byte 6 pixels
// wide, every text 12 high, so a line is 13 pixels and positions are exact.
#include <gtest/gtest.h>

#include <string>

#include "units/extended/tip_window_markup.h"

namespace {

using namespace ondra::tessary;

struct FixedMeasure : TipTextMeasure {
  SIZE Extent(const LOGFONTA&, std::string_view text) override {
    return SIZE{static_cast<LONG>(6 * text.size()), 12};
  }
};

LOGFONTA Regular() {
  LOGFONTA lf{};
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  return lf;
}

struct Laid {
  TipLayout layout;
  LOGFONTA after{};
};

Laid Lay(const std::string& text, TipMarkupMode mode = TipMarkupMode::Angle, SIZE screen = {1024, 768}) {
  FixedMeasure m;
  TipLayoutSettings s;
  s.mode = mode;
  s.screen = screen;
  Laid out;
  out.after = Regular();
  out.layout = LayOutTipMarkup(text, out.after, s, m);
  return out;
}

std::string Texts(const TipLayout& l) {
  std::string all;
  for (const TipRun& r : l.runs) all += "[" + r.text + "]";
  return all;
}

TEST(TipMarkup, BoldSetsAndClearsTheBitsOf700) {
  const Laid l = Lay("<b>x</b>y");
  ASSERT_EQ(Texts(l.layout), "[x][y]");
  EXPECT_EQ(l.layout.runs[0].font.lfWeight, 956);
  EXPECT_EQ(l.layout.runs[1].font.lfWeight, 256);
  EXPECT_EQ(l.layout.runs[1].x, 5 + 6);
  // The description keeps what the tags left, for the next tip.
  EXPECT_EQ(l.after.lfWeight, 256);

  const Laid styles = Lay("<I><u><s>a</s></u></i><BOLD>b<italic>c");
  ASSERT_EQ(Texts(styles.layout), "[a][b][c]");
  const LOGFONTA& a = styles.layout.runs[0].font;
  EXPECT_TRUE(a.lfItalic && a.lfUnderline && a.lfStrikeOut);
  EXPECT_FALSE(styles.layout.runs[1].font.lfItalic);
  EXPECT_EQ(styles.layout.runs[1].font.lfWeight, 956);
  EXPECT_TRUE(styles.after.lfItalic);  // unclosed: carries into the next tip
}

TEST(TipMarkup, ColourTags) {
  const Laid l = Lay("<color=red>a</color>b<c=255>c<COLOR=Navy>d<c>e<colour=gray>f");
  ASSERT_EQ(Texts(l.layout), "[a][b][c][d][e][f]");
  const COLORREF want[] = {0x0000FF, 0, 0x0000FF, 0, 0, 0x808080};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(l.layout.runs[i].colour, want[i]) << i;

  struct Case {
    const char* tag;
    COLORREF value;
  } cases[] = {
      {"color=green", 0x00FF00}, {"c=blue", 0xFF0000},     {"c=-1", 0xFFFFFFFF}, {"c=12ab", 12},
      {"c=", 0},                 {"c", 0},                 {"c=-2", 0},          {"c=99999999999999999999", 0xFFFFFFFF},
      {"c=red=1", 0},            {"c=4294967295", 0xFFFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(TipColourValue(c.tag), c.value) << c.tag;
}

TEST(TipMarkup, WindowColoursResetPerLayout) {
  const Laid l = Lay("<BackColor=65280><BORDERCOLOR=255>x");
  EXPECT_EQ(l.layout.background, 0x00FF00u);
  EXPECT_EQ(l.layout.border, 0x0000FFu);
  const Laid closed = Lay("<backcolor=255></backcolor>x</bordercolor=16>");
  EXPECT_EQ(closed.layout.background, 0u);
  EXPECT_EQ(closed.layout.border, 16u);
  const Laid plain = Lay("x");
  EXPECT_EQ(plain.layout.background, TipLayoutSettings{}.infoBackground);
  EXPECT_EQ(plain.layout.border, 0u);
}

TEST(TipMarkup, EntitiesOnlyInAngleMode) {
  EXPECT_EQ(Texts(Lay("&lt;b&gt; &-lt; &-gt;").layout), "[<b> &lt; &gt;]");
  EXPECT_EQ(Texts(Lay("&lt;b&gt;<!b!>x", TipMarkupMode::Bang).layout), "[&lt;b&gt;][x]");
  const Laid bang = Lay("<!b!>x<!/b!><b>", TipMarkupMode::Bang);
  ASSERT_EQ(Texts(bang.layout), "[x][<b>]");
  EXPECT_EQ(bang.layout.runs[0].font.lfWeight, 956);
}

TEST(TipMarkup, BreaksAndParagraphs) {
  const Laid br = Lay("one<br><BR>two");
  ASSERT_EQ(br.layout.runs.size(), 2u);
  EXPECT_EQ(br.layout.runs[0].y, 5);
  EXPECT_EQ(br.layout.runs[1].y, 5 + 2 * 13);
  EXPECT_EQ(br.layout.runs[1].x, 5);
  EXPECT_EQ(br.layout.lines, 2);
  const Laid p = Lay("one<p>two");
  EXPECT_EQ(p.layout.runs[1].y, 5 + 19);  // 1.5 x 13, truncated
  // Width is the widest line; height ends under the last line.
  EXPECT_EQ(br.layout.widest, 5 + 18);
  const SIZE size = br.layout.WindowSize(RECT{5, 5, 5, 5});
  EXPECT_EQ(size.cx, 5 + 18 + 5);
  EXPECT_EQ(size.cy, 5 + 26 + 13 + 5);
}

TEST(TipMarkup, LineBreakBytesInsideARun) {
  // CR LF ends a piece; a further CR LF is a blank piece worth half a line.
  const Laid l = Lay("a\r\n\r\nb\nc");
  ASSERT_EQ(Texts(l.layout), "[a][b][c]");
  EXPECT_EQ(l.layout.runs[1].y, 5 + 13 + 6);
  EXPECT_EQ(l.layout.runs[2].y, 5 + 13 + 6 + 13);
  EXPECT_EQ(TipTextWithBreaks("a\r\nb\nc\r", TipMarkupMode::Angle), "a<br>b<br>c\r");
  EXPECT_EQ(TipTextWithBreaks("a\nb", TipMarkupMode::Bang), "a<!br!>b");
}

TEST(TipMarkup, WrapsAtTheLineLimitAndCutsOff) {
  // 90 / 6 = 15 "W"s across: 10 bytes a line; 60 / (12 + 5) = 3 lines at most.
  const SIZE small{90, 60};
  const Laid l = Lay(std::string(50, 'a'), TipMarkupMode::Angle, small);
  EXPECT_EQ(l.layout.charsPerLine, 10);
  EXPECT_EQ(l.layout.maxLines, 3);
  EXPECT_EQ(Texts(l.layout), "[aaaaaaaaaa][aaaaaaaaaa][...]");
  EXPECT_EQ(l.layout.runs[2].y, 5 + 26);
  EXPECT_TRUE(l.layout.cut);
  // Exactly as many lines as allowed: no cut-off.
  EXPECT_EQ(Texts(Lay(std::string(30, 'a'), TipMarkupMode::Angle, small).layout),
            "[aaaaaaaaaa][aaaaaaaaaa][aaaaaaaaaa]");
  // Characters already on the line count; a double-byte character is never split.
  EXPECT_EQ(Texts(Lay("aaaa<b>aaaaa\xD6\xD0z", TipMarkupMode::Angle, small).layout),
            "[aaaa][aaaaa][\xD6\xD0z]");
  // A line already full when a run starts: the run goes on a whole line lower,
  // not half a line as after a blank line, which would overlap the text.
  const Laid full = Lay("aaaaaaaaaa<b>bb", TipMarkupMode::Angle, small);
  ASSERT_EQ(Texts(full.layout), "[aaaaaaaaaa][bb]");
  EXPECT_EQ(full.layout.runs[1].y, 5 + 13);
  EXPECT_EQ(full.layout.runs[1].x, 5);
  // A run starting on a line past the maximum stops the layout.
  const Laid past = Lay("a<br><br><br>b<br>c", TipMarkupMode::Angle, small);
  EXPECT_EQ(Texts(past.layout), "[a]");
  EXPECT_TRUE(past.layout.cut);
  // 160 / 6 = 26: 21 a line; tall screens allow 20 lines at most.
  EXPECT_EQ(Lay("x", TipMarkupMode::Angle, SIZE{160, 100000}).layout.charsPerLine, 21);
  EXPECT_EQ(Lay("x", TipMarkupMode::Angle, SIZE{160, 100000}).layout.maxLines, 20);
  EXPECT_EQ(Lay("x", TipMarkupMode::Angle, SIZE{160, 1}).layout.maxLines, 1);
}

TEST(TipMarkup, MalformedMarkup) {
  struct Case {
    const char* text;
    TipMarkupMode mode;
    const char* runs;
  } cases[] = {
      {"a<b", TipMarkupMode::Angle, "[a]"},                // unclosed tag ends the text as a tag
      {"a<>b</>c<zz>d", TipMarkupMode::Angle, "[a][b][c][d]"},
      {"a<!b", TipMarkupMode::Bang, "[a]"},
      {"a<!>b!>c", TipMarkupMode::Bang, "[a][c]"},
      {"\x81", TipMarkupMode::Angle, "[\x81]"},           // truncated double-byte character
      {"&lt", TipMarkupMode::Angle, "[&lt]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(Lay(c.text, c.mode).layout), c.runs) << c.text;
  EXPECT_EQ(Lay("a<b").after.lfWeight, 956);
}

}  // namespace
