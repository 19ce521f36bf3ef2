// Text output on small surfaces: metrics, extents, alignment, word breaking,
// prefixes, background modes and clipping, checked by which pixels are inked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "font_cache.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/internal/gdi_internal.h"
#include "text_layout.h"

namespace {

using platform::Surface;
namespace gi = platform::gdi_internal;

// Every surface starts this colour, so Ink counts any other pixel as drawn.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// GBK texts used below.
const std::string kZhongWen = "\xD6\xD0\xCE\xC4";  // 中文
// 我们 今天 学习 中文 (each pair of ideographs two bytes a character)
const std::string kMixed =
    "\xCE\xD2\xC3\xC7\xBD\xF1\xCC\xEC" "learn" "\xD1\xA7\xCF\xB0\xD6\xD0\xCE\xC4" " words and more";

// Bounding box of inked pixels; left and top start above any real coordinate, and right = -1 means
// nothing was found, which empty() tests.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right/bottom exclusive
  bool empty() const { return right < 0; }
};

class TextOnSurface : public testing::Test {
 protected:
  // Each test gets a fresh 200 by 80 white surface.
  void SetUp() override { Reset(200, 80); }
  void TearDown() override {
    if (dc_) gi::DeleteSurfaceDC(dc_);
    for (HFONT f : fonts_) DeleteObject(f);
  }
  // Deletes any previous DC, resizes the surface to w by h in white, and makes a DC whose one clip
  // rectangle covers it all. The background mode and text colour go back to transparent and black,
  // so a test calling it again gets the SetUp state at another size; the selected font is not
  // kept.
  void Reset(int w, int h) {
    if (dc_) gi::DeleteSurfaceDC(dc_);
    surface_.Resize(w, h, kWhite);
    dc_ = gi::CreateSurfaceDC(&surface_, POINT{0, 0}, {RECT{0, 0, w, h}});
    ASSERT_NE(dc_, nullptr);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, 0x000000);
  }
  // Creates a GB2312 font of the given height and weight, keeps it for deletion in TearDown and
  // selects it into the DC; the previous selection is not saved.
  HFONT Select(LONG height, LONG weight = FW_NORMAL, const char* face = "") {
    HFONT f = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, face);
    fonts_.push_back(f);
    SelectObject(dc_, f);
    return f;
  }
  // Scans the part of area that lies on the surface and returns the box around every non-white
  // pixel; the default area stands for the whole surface. One black pixel at (5, 7) gives left 5,
  // top 7, right 6, bottom 8.
  Box Ink(RECT area = RECT{0, 0, 1 << 20, 1 << 20}) const {
    Box b;
    for (int y = std::max<LONG>(0, area.top); y < std::min<LONG>(surface_.height, area.bottom); ++y)
      for (int x = std::max<LONG>(0, area.left); x < std::min<LONG>(surface_.width, area.right); ++x)
        if (surface_.Row(y)[x] != kWhite) {
          b.left = std::min(b.left, x);
          b.top = std::min(b.top, y);
          b.right = std::max(b.right, x + 1);
          b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
  }
  TEXTMETRICA Metrics() {
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc_, &tm));
    return tm;
  }
  // Returns only cx; a failing call is reported by the expectation and yields 0.
  int Width(const std::string& text) {
    SIZE s{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &s));
    return s.cx;
  }

  Surface surface_;
  HDC dc_ = nullptr;
  std::vector<HFONT> fonts_;
};

TEST_F(TextOnSurface, MetricsFollowTheRequestedHeight) {
  struct Case {
    LONG height;
    LONG tmHeight, ascent, descent, internalLeading, aveCharWidth;
  };
  // The Song bitmap strikes: 12 px has a 15-pixel cell, 16 px an 18-pixel one;
  // a positive 12 (cell height) gives SimSun's 12-pixel face too.
  const Case cases[] = {{-12, 15, 12, 3, 3, 6}, {-16, 18, 14, 4, 2, 8}, {12, 15, 12, 3, 3, 6}};
  for (const Case& c : cases) {
    Select(c.height);
    TEXTMETRICA tm = Metrics();
    EXPECT_EQ(tm.tmHeight, c.tmHeight) << c.height;
    EXPECT_EQ(tm.tmAscent, c.ascent) << c.height;
    EXPECT_EQ(tm.tmDescent, c.descent) << c.height;
    // For every size the cell height must split exactly into ascent and descent.
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmInternalLeading, c.internalLeading) << c.height;
    EXPECT_EQ(tm.tmAveCharWidth, c.aveCharWidth) << c.height;
    // The widest glyph must be at least twice the average width; at -12 the average is 6 and an
    // ideograph is 12.
    EXPECT_GE(tm.tmMaxCharWidth, 2 * tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmCharSet, GB2312_CHARSET);
  }
  Select(-12, FW_BOLD);
  EXPECT_EQ(Metrics().tmWeight, FW_BOLD);
}

TEST_F(TextOnSurface, ExtentIsTheSumOfAdvances) {
  Select(-12);
  const std::string text = kZhongWen + "abc";
  int sum = 0;
  {
    // Direct use of text_internal is done under TextLock; the LOGFONT only needs the height to
    // match the font chosen with Select(-12).
    std::lock_guard<std::mutex> guard(platform::text_internal::TextLock());
    LOGFONTA lf{};
    lf.lfHeight = -12;
    auto font = platform::text_internal::InstanceFor(lf);
    // The reference is the plain sum of per-character advances, so the extent may add no spacing
    // of its own.
    for (char32_t c : std::u32string(U"中文abc")) sum += font->AdvancePixels(c);
  }
  EXPECT_EQ(Width(text), sum);
  EXPECT_EQ(Width(kZhongWen), 24);
  SIZE s{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &s));
  EXPECT_EQ(s.cy, Metrics().tmHeight);
  // The double-byte characters count by their bytes in the fit and the partial extents.
  int fit = 0;
  int partial[7] = {};
  // Seven bytes against a limit of 25 pixels. Partial widths are indexed by byte, and a
  // character's width sits at its last byte. The two ideographs take four bytes and 24 pixels, and
  // 'a' would pass 25, so fit is 4.
  ASSERT_TRUE(GetTextExtentExPointA(dc_, text.data(), 7, 25, &fit, partial, &s));
  EXPECT_EQ(fit, 4);
  EXPECT_EQ(partial[1], 12);
  EXPECT_EQ(partial[3], 24);
  // After 'c' the running width equals the whole extent summed above.
  EXPECT_EQ(partial[6], sum);
}

// A null DC, null text with a count, a negative count or a null SIZE make the calls fail.
// DrawTextA returns 0 for a null rectangle, a null DC or an empty NUL-terminated string, while an
// empty extent succeeds as zero. None of these may draw.
TEST_F(TextOnSurface, BadArgumentsFailCleanly) {
  SIZE s{};
  RECT r{0, 0, 50, 20};
  EXPECT_FALSE(TextOutA(nullptr, 0, 0, "x", 1));
  EXPECT_FALSE(TextOutA(dc_, 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOutA(dc_, 0, 0, "x", -1));
  EXPECT_FALSE(GetTextExtentPoint32A(dc_, "x", 1, nullptr));
  EXPECT_EQ(DrawTextA(dc_, "x", 1, nullptr, 0), 0);
  EXPECT_EQ(DrawTextA(nullptr, "x", 1, &r, 0), 0);
  EXPECT_EQ(DrawTextA(dc_, "", -1, &r, 0), 0);
  EXPECT_TRUE(GetTextExtentPoint32A(dc_, "", 0, &s));
  EXPECT_EQ(s.cx, 0);
  EXPECT_TRUE(Ink().empty());
}

TEST_F(TextOnSurface, UnconvertibleBytesDrawBoxesAndTheRest) {
  Select(-12);
  const std::string text = "a\xFF" "b\xD6";  // a, invalid byte, b, lone lead byte
  ASSERT_TRUE(TextOutA(dc_, 0, 0, text.data(), static_cast<int>(text.size())));
  Box all = Ink();
  ASSERT_FALSE(all.empty());
  // Four characters drawn: each of a, box, b, box leaves ink in its own cell.
  int x = 0;
  // Advances come from the same font instance, so each cell matches TextOutA's pen steps. A U+FFFD
  // cell must hold ink, which shows the bad bytes became boxes and were not dropped; the 20-pixel
  // band covers the 15-pixel cell.
  for (char32_t c : {U'a', char32_t(0xFFFD), U'b', char32_t(0xFFFD)}) {
    int advance = 0;
    {
      std::lock_guard<std::mutex> guard(platform::text_internal::TextLock());
      LOGFONTA lf{};
      lf.lfHeight = -12;
      advance = platform::text_internal::InstanceFor(lf)->AdvancePixels(c);
    }
    EXPECT_FALSE(Ink(RECT{x, 0, x + advance, 20}).empty()) << static_cast<unsigned>(c);
    x += advance;
  }
}

TEST_F(TextOnSurface, TwelvePixelTextIsCrisp) {
  Select(-12);
  // At 12 pixels glyphs are not blended: every pixel must be exactly white or black, and more than
  // 100 black pixels show the text really drew.
  ASSERT_TRUE(TextOutA(dc_, 3, 2, kMixed.data(), static_cast<int>(kMixed.size())));
  int inked = 0;
  for (std::uint32_t p : surface_.pixels) {
    ASSERT_TRUE(p == kWhite || p == 0) << std::hex << p;
    inked += p == 0;
  }
  EXPECT_GT(inked, 100);
}

TEST_F(TextOnSurface, AntialiasedTextBlendsWithTheBackground) {
  Reset(60, 40);
  // Surface pixels are 0xRRGGBB while COLORREF is 0x00BBGGRR, so the same number is blue here and
  // red as a text colour.
  std::fill(surface_.pixels.begin(), surface_.pixels.end(), 0x0000FF);  // blue
  SetTextColor(dc_, 0x0000FF);                                          // COLORREF red
  Select(-24);
  // Only the first two bytes, one ideograph, at 24 pixels, a size at which the edges are blended.
  ASSERT_TRUE(TextOutA(dc_, 0, 0, kZhongWen.data(), 2));
  bool mixed = false;
  for (std::uint32_t p : surface_.pixels) {
    unsigned r = (p >> 16) & 0xFF, b = p & 0xFF;
    // Neither colour has green, so blending must never make any. At least one pixel must lie
    // strictly between red and blue in both channels.
    EXPECT_EQ((p >> 8) & 0xFF, 0u);
    mixed |= r > 0 && r < 255 && b > 0 && b < 255;
  }
  EXPECT_TRUE(mixed);
}

TEST_F(TextOnSurface, TextAlignMovesTheReferencePoint) {
  Select(-12);
  TEXTMETRICA tm = Metrics();
  const int w = Width(kZhongWen);
  struct Case {
    UINT align;
    int left, top;  // where the text's cell starts for reference point (100, 40)
  };
  // For TA_BASELINE the cell top is y minus the ascent, 40 - 12 = 28 at this size. TA_CENTER
  // starts the cell at 100 - 24 / 2 = 88.
  const Case cases[] = {
      {TA_LEFT | TA_TOP, 100, 40},
      {TA_RIGHT | TA_TOP, 100 - w, 40},
      {TA_CENTER | TA_BASELINE, 100 - w / 2, 40 - tm.tmAscent},
      {TA_LEFT | TA_BOTTOM, 100, 40 - tm.tmHeight},
  };
  // With OPAQUE and a green background, the inked box is the whole text cell, so the cell's
  // position can be measured.
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, 0x00FF00);
  for (const Case& c : cases) {
    // Cleared every time, because Ink also sees the earlier cases' drawing.
    std::fill(surface_.pixels.begin(), surface_.pixels.end(), kWhite);
    EXPECT_EQ(GetTextAlign(dc_) == GDI_ERROR, false);
    SetTextAlign(dc_, c.align);
    EXPECT_EQ(GetTextAlign(dc_), c.align);
    ASSERT_TRUE(TextOutA(dc_, 100, 40, kZhongWen.data(), 4));
    // OPAQUE fills exactly the text's cell.
    Box b = Ink();
    EXPECT_EQ(b.left, c.left) << c.align;
    EXPECT_EQ(b.top, c.top) << c.align;
    EXPECT_EQ(b.right - b.left, w) << c.align;
    EXPECT_EQ(b.bottom - b.top, tm.tmHeight) << c.align;
  }
  SetTextAlign(dc_, TA_LEFT | TA_TOP);
}

TEST_F(TextOnSurface, ExtTextOutOpaqueAndClippedRectangles) {
  Select(-12);
  SetBkColor(dc_, 0x00FF00);
  RECT r{10, 5, 30, 25};
  // ETO_OPAQUE fills r with green and ETO_CLIPPED keeps the long text, which starts at x 12,
  // inside r. So the inked box is exactly r, and black pixels inside prove the text was drawn too.
  ASSERT_TRUE(ExtTextOutA(dc_, 12, 8, ETO_OPAQUE | ETO_CLIPPED, &r, kMixed.data(), static_cast<UINT>(kMixed.size()),
                          nullptr));
  Box b = Ink();
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.top, 5);
  EXPECT_EQ(b.right, 30);
  EXPECT_EQ(b.bottom, 25);
  bool text = false;
  for (std::uint32_t p : surface_.pixels) text |= p == 0;
  EXPECT_TRUE(text);
}

TEST_F(TextOnSurface, DrawTextAlignsInItsRectangle) {
  Select(-12);
  const int w = Width(kZhongWen);
  const RECT box{20, 10, 180, 70};
  struct Case {
    UINT format;
    int cellLeft;  // where the text's cell starts
    int cellTop;
  };
  const int h = Metrics().tmHeight;
  // DT_VCENTER puts the cell at the rectangle's middle less half a line: (10 + 70 - 15) / 2 = 32
  // in integer division. DT_BOTTOM gives 70 - 15 = 55.
  const Case cases[] = {
      {DT_SINGLELINE | DT_LEFT, 20, 10},
      {DT_SINGLELINE | DT_CENTER, 20 + (160 - w) / 2, 10},
      {DT_SINGLELINE | DT_RIGHT, 180 - w, 10},
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, 20 + (160 - w) / 2, (10 + 70 - h) / 2},
      {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 180 - w, 70 - h},
      {DT_WORDBREAK | DT_VCENTER, 20, 10},  // VCENTER only with DT_SINGLELINE
  };
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, 0x00FF00);
  for (const Case& c : cases) {
    std::fill(surface_.pixels.begin(), surface_.pixels.end(), kWhite);
    RECT r = box;
    int height = DrawTextA(dc_, kZhongWen.c_str(), -1, &r, c.format);
    Box b = Ink();
    EXPECT_EQ(b.left, c.cellLeft) << c.format;
    EXPECT_EQ(b.top, c.cellTop) << c.format;
    EXPECT_EQ(b.right - b.left, w) << c.format;
    // The height drawn, measured from the rectangle's top with a vertical placement.
    EXPECT_EQ(height, c.cellTop - box.top + h) << c.format;
  }
}

TEST_F(TextOnSurface, WordBreakingMixedChineseAndLatin) {
  Select(-12);
  const int lineHeight = Metrics().tmHeight;
  // 60 pixels hold five ideographs.
  RECT calc{0, 0, 60, 0};
  // DT_CALCRECT only measures: it returns the wrapped height, sets calc.bottom to it, and keeps
  // calc.right within the allowed width.
  int height = DrawTextA(dc_, kMixed.c_str(), -1, &calc, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_TRUE(Ink().empty());  // DT_CALCRECT draws nothing
  EXPECT_EQ(height, calc.bottom);
  EXPECT_LE(calc.right, 60);
  std::vector<std::u32string> lines;
  {
    std::lock_guard<std::mutex> guard(platform::text_internal::TextLock());
    LOGFONTA lf{};
    lf.lfHeight = -12;
    auto font = platform::text_internal::InstanceFor(lf);
    // The internal layout exposes the lines themselves; each line must fit in 60 pixels, and its
    // characters are collected as code points for the checks below.
    auto layout = platform::text_internal::LayoutText(*font, kMixed, 60, DT_WORDBREAK);
    for (const auto& line : layout.lines) {
      std::u32string s;
      for (const auto& c : line.chars) s.push_back(c.code);
      EXPECT_LE(line.width, 60);
      lines.push_back(s);
    }
    // Ten ideographs alone fill two lines of five exactly.
    const std::string ten = kMixed.substr(0, 8) + kMixed.substr(13, 8) + kZhongWen;
    auto plain = platform::text_internal::LayoutText(*font, ten, 60, DT_WORDBREAK);
    ASSERT_EQ(plain.lines.size(), 2u);
    // Five 12-pixel ideographs end exactly on the 60-pixel limit, so a line must accept a
    // character that ends right at the edge.
    EXPECT_EQ(plain.lines[0].chars.size(), 5u);
  }
  EXPECT_EQ(height, static_cast<int>(lines.size()) * lineHeight);
  EXPECT_GE(lines.size(), 4u);
  // Breaks fall between ideographs and at spaces, never inside a Latin word;
  // the spaces at a break are dropped, everything else is kept in order.
  std::u32string joined;
  for (const auto& line : lines) {
    joined += line;
    EXPECT_NE(line.front(), U' ');
    EXPECT_NE(line.back(), U' ');
  }
  // In this text the only break at a space falls between 'words' and 'and', so they touch when
  // joined, while 'and more' shares a line.
  EXPECT_EQ(joined, U"我们今天learn学习中文 wordsand more") << "lines: " << lines.size();
  // Each Latin word must appear whole within a single line.
  for (const char32_t* word : {U"learn", U"words", U"and", U"more"})
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::u32string& l) {
      return l.find(word) != std::u32string::npos;
    })) << static_cast<int>(word[0]);

  RECT r{0, 0, 60, 80};
  DrawTextA(dc_, kMixed.c_str(), -1, &r, DT_WORDBREAK);
  EXPECT_LE(Ink().right, 60);
  // Drawing must leave ink in every line band, so it wraps into as many lines as the layout
  // reported.
  for (std::size_t line = 0; line < lines.size(); ++line)
    EXPECT_FALSE(Ink(RECT{0, static_cast<LONG>(line) * lineHeight, 60, static_cast<LONG>(line + 1) * lineHeight}).empty())
        << line;
}

TEST_F(TextOnSurface, LineBreaksAndOverlongWords) {
  Select(-12);
  const int lineHeight = Metrics().tmHeight;
  struct Case {
    std::string text;
    UINT format;
    int width;
    int lines;
  };
  // \r\n, a lone \n and a lone \r each end a line. A final newline adds no empty line, yet two
  // newlines make two lines, and DT_SINGLELINE ignores breaks. 20 letters at 6 pixels in 30 pixels
  // give 5 letters a line, so 4 lines.
  const Case cases[] = {
      {"one\r\ntwo\nthree\rfour", 0, 200, 4},
      {"one\r\ntwo", DT_SINGLELINE, 200, 1},
      {"abcdefghijklmnopqrst", DT_WORDBREAK, 30, 4},  // cut by character, 5 letters a line
      {"a\n", 0, 200, 1},
      {"\n\n", 0, 200, 2},
      {"x", DT_WORDBREAK, 0, 1},  // no room still shows a character a line
  };
  for (const Case& c : cases) {
    RECT r{0, 0, c.width, 0};
    EXPECT_EQ(DrawTextA(dc_, c.text.data(), static_cast<int>(c.text.size()), &r, c.format | DT_CALCRECT),
              c.lines * lineHeight)
        << c.text;
  }
  RECT r{0, 0, 0, 0};
  // The tab moves the pen from the end of 'ab' to x 48, after which 'c' adds its own width.
  DrawTextA(dc_, "ab\tc", -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
  EXPECT_EQ(r.right, 8 * 6 + Width("c"));  // the tab reaches the first stop, eight average widths
}

TEST_F(TextOnSurface, PrefixUnderlinesTheNextCharacter) {
  Select(-12);
  TEXTMETRICA tm = Metrics();
  // The mark row sits halfway into the descent, 12 + 3 / 2 = 13 at this size. Only that one row is
  // scanned, so glyph ink above it is ignored.
  const int underlineRow = tm.tmAscent + tm.tmDescent / 2;
  const int a = Width("A");
  RECT r{0, 0, 100, 20};
  DrawTextA(dc_, "&AB", -1, &r, DT_SINGLELINE);
  Box underline = Ink(RECT{0, underlineRow, 100, underlineRow + 1});
  EXPECT_EQ(underline.left, 0);
  EXPECT_EQ(underline.right, a);  // under A only
  EXPECT_LE(Ink().right, Width("AB"));  // the '&' takes no room

  // "&&" is one literal '&'; DT_HIDEPREFIX drops the mark but keeps the text.
  Surface plain;
  // Clears the surface, draws single-line with the extra format, and returns a copy of every pixel
  // so two drawings compare whole.
  auto drawn = [&](const char* text, UINT format) {
    std::fill(surface_.pixels.begin(), surface_.pixels.end(), kWhite);
    RECT rr{0, 0, 100, 20};
    DrawTextA(dc_, text, -1, &rr, DT_SINGLELINE | format);
    return surface_.pixels;
  };
  EXPECT_EQ(drawn("&&B", 0), drawn("&B", DT_NOPREFIX));
  EXPECT_EQ(drawn("&AB", DT_HIDEPREFIX), drawn("AB", 0));
  // The underline must change pixels, or the two equalities above would hold trivially.
  EXPECT_NE(drawn("&AB", 0), drawn("AB", 0));
}

TEST_F(TextOnSurface, DrawTextClipsUnlessNoClip) {
  Select(-12);
  RECT r{10, 10, 40, 30};
  // The mixed line is far wider than 30 pixels; without DT_NOCLIP it stays between x 10 and 40,
  // and with DT_NOCLIP it runs past 40.
  DrawTextA(dc_, kMixed.c_str(), -1, &r, DT_SINGLELINE);
  Box clipped = Ink();
  EXPECT_GE(clipped.left, 10);
  EXPECT_LE(clipped.right, 40);
  std::fill(surface_.pixels.begin(), surface_.pixels.end(), kWhite);
  DrawTextA(dc_, kMixed.c_str(), -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink().right, 40);
}

TEST_F(TextOnSurface, EndEllipsisShortensTheLine) {
  Select(-12);
  RECT r{0, 0, 50, 20};
  // The ellipsis shortens the line to within 50 pixels, while a width above 40 shows it was not
  // cut far short of the box.
  DrawTextA(dc_, "abcdefghijklmnop", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(r.right, 50);
  EXPECT_GT(r.right, 40);
}

TEST_F(TextOnSurface, VerticalTextRunsUpTheSurface) {
  Reset(60, 120);
  // An escapement and orientation of 900 tenths of a degree turn the text a quarter turn, so from
  // (20, 100) it runs upward. It is at most one cell wide, at least 20 pixels tall, and lies above
  // y 100 within 24 pixels, the two ideographs.
  HFONT f = CreateFontA(-12, 0, 900, 900, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "");
  fonts_.push_back(f);
  SelectObject(dc_, f);
  ASSERT_TRUE(TextOutA(dc_, 20, 100, kZhongWen.data(), 4));
  Box b = Ink();
  EXPECT_LE(b.right - b.left, 15);
  EXPECT_GE(b.bottom - b.top, 20);
  EXPECT_LE(b.bottom, 100);
  EXPECT_GE(b.top, 100 - 24);
}

TEST_F(TextOnSurface, FontObjectsDescribeThemselves) {
  HFONT f = Select(-14, FW_BOLD, "SimSun");
  LOGFONTA lf{};
  // GetObjectA returns the bytes it wrote, a whole LOGFONTA, and the fields come back as
  // CreateFontA received them. The stock GUI font is 12 pixels high.
  ASSERT_EQ(GetObjectA(f, sizeof(lf), &lf), static_cast<int>(sizeof(LOGFONTA)));
  EXPECT_EQ(lf.lfHeight, -14);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_STREQ(lf.lfFaceName, "SimSun");
  LOGFONTA stock{};
  ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(stock), &stock), static_cast<int>(sizeof(LOGFONTA)));
  EXPECT_EQ(stock.lfHeight, -12);
}

}  // namespace
