/*
 * Tests the text font cache. InstanceFor turns a LOGFONTA request into a shared FontInstance. The
 * cases show which requests get the bitmap Song face and which get outline faces, and how
 * out-of-range fields are bounded. GetGlyph returns coverage bytes, bitmap size and offsets, and
 * an advance that the bold test divides by 64 to get pixels. Each test holds TextLock for as long
 * as it uses instances and the glyph references they hand out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "font_cache.h"

namespace {

using platform::text_internal::FontInstance;
using platform::text_internal::Glyph;
using platform::text_internal::InstanceFor;
using platform::text_internal::TextLock;

// The face name is copied with at most size-1 bytes into a zeroed struct, so it always stays
// terminated. The charset is always GB2312.
LOGFONTA Font(LONG height, const char* face = "", LONG weight = FW_NORMAL, LONG escapement = 0) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfEscapement = escapement;
  lf.lfCharSet = GB2312_CHARSET;
  std::strncpy(lf.lfFaceName, face, sizeof(lf.lfFaceName) - 1);
  return lf;
}

// The total coverage of a glyph, used as a measure of how dark it is.
long Ink(const Glyph& g) {
  long sum = 0;
  for (auto v : g.coverage) sum += v;
  return sum;
}

TEST(FontMatch, FacesBySizeAndName) {
  struct Case {
    LONG height;
    const char* face;
    LONG escapement;
    const char* family;  // a part of the family name
    bool bitmap;
  };
  // Sizes 12 and 16, height 0 and height +12 get the bitmap face; 11 and 20 get outlines. An
  // escapement of 450 needs outlines, while 900, a quarter turn, keeps the bitmap face.
  const Case cases[] = {
      {-12, "", 0, "WenQuanYi Bitmap Song", true},
      {-12, "SimSun", 0, "WenQuanYi Bitmap Song", true},
      {-12, "\xCB\xCE\xCC\xE5", 0, "WenQuanYi Bitmap Song", true},  // 宋体
      {-16, "simsun", 0, "WenQuanYi Bitmap Song", true},
      {0, "", 0, "WenQuanYi Bitmap Song", true},  // the default 12 pixels
      {12, "", 0, "WenQuanYi Bitmap Song", true},
      {-20, "", 0, "UMing", false},
      {-11, "SimSun", 0, "UMing", false},
      {-12, "", 450, "UMing", false},  // a slanted baseline needs outlines
      {-12, "", 900, "WenQuanYi Bitmap Song", true},
      {-12, "\xBA\xDA\xCC\xE5", 0, "Zen Hei", false},  // 黑体
      {-14, "Microsoft YaHei", 0, "Zen Hei", false},
  };
  std::lock_guard<std::mutex> guard(TextLock());
  for (const Case& c : cases) {
    auto font = InstanceFor(Font(c.height, c.face, FW_NORMAL, c.escapement));
    EXPECT_NE(font->familyName().find(c.family), std::string::npos)
        << c.height << " '" << c.face << "' got " << font->familyName();
    EXPECT_EQ(font->request().bitmap, c.bitmap) << c.height << " " << c.face;
  }
}

TEST(FontMatch, SameRequestSharesOneInstance) {
  std::lock_guard<std::mutex> guard(TextLock());
  // Two face names that resolve to the same face at the same size share one instance. A different
  // weight gets its own instance.
  EXPECT_EQ(InstanceFor(Font(-12, "SimSun")), InstanceFor(Font(-12, "")));
  EXPECT_NE(InstanceFor(Font(-12)), InstanceFor(Font(-12, "", FW_BOLD)));
}

TEST(FontMatch, HugeAndOddRequestsStayBounded) {
  std::lock_guard<std::mutex> guard(TextLock());
  // A height of -2000000000 still yields an em of at most 400.
  auto huge = InstanceFor(Font(-2000000000));
  EXPECT_LE(huge->metrics().em, 400);
  auto negativeEscapement = InstanceFor(Font(-12, "", FW_NORMAL, -900));
  // -900 is brought into range as -900 + 3600 = 2700.
  EXPECT_EQ(negativeEscapement->request().escapement, 2700);
  LOGFONTA unterminated = Font(-12);
  // A face name filled to the end with no terminator still produces a usable font.
  std::memset(unterminated.lfFaceName, 'A', sizeof(unterminated.lfFaceName));
  EXPECT_GT(InstanceFor(unterminated)->metrics().height, 0);
}

TEST(Glyphs, TwelvePixelSongIsCrisp) {
  std::lock_guard<std::mutex> guard(TextLock());
  auto font = InstanceFor(Font(-12));
  for (char32_t c : std::u32string(U"中文进行下一步Abc")) {
    const Glyph& g = font->GetGlyph(c);
    EXPECT_GT(Ink(g), 0) << static_cast<unsigned>(c);
    // At 12 pixels the bitmap face yields only fully off (0) or fully on (255) coverage.
    for (auto v : g.coverage) ASSERT_TRUE(v == 0 || v == 255) << static_cast<unsigned>(c);
  }
  // An ideograph advances the full 12 pixels, and a Latin letter advances half of that.
  EXPECT_EQ(font->AdvancePixels(U'中'), 12);
  EXPECT_EQ(font->AdvancePixels(U'a'), 6);
}

TEST(Glyphs, OutlineSizesAreAntialiased) {
  std::lock_guard<std::mutex> guard(TextLock());
  const Glyph& g = InstanceFor(Font(-20))->GetGlyph(U'永');
  bool grey = false;
  for (auto v : g.coverage) grey |= v > 0 && v < 255;
  EXPECT_TRUE(grey);
}

TEST(Glyphs, BoldIsWiderOrDarker) {
  std::lock_guard<std::mutex> guard(TextLock());
  for (LONG height : {-12, -20}) {
    auto normal = InstanceFor(Font(height));
    auto bold = InstanceFor(Font(height, "", FW_BOLD));
    const Glyph& n = normal->GetGlyph(U'中');
    const Glyph& b = bold->GetGlyph(U'中');
    EXPECT_GT(Ink(b), Ink(n)) << height;
    EXPECT_GE(b.advanceX, n.advanceX) << height;
    // The pen moves on by as much as the glyph grew, so bold text does not
    // run into its next character.
    EXPECT_LE(b.left + b.width - (n.left + n.width), (b.advanceX - n.advanceX) / 64) << height;
  }
}

TEST(Glyphs, ItalicLeansRight) {
  std::lock_guard<std::mutex> guard(TextLock());
  const Glyph& upright = InstanceFor(Font(-12))->GetGlyph(U'l');
  LOGFONTA lf = Font(-12);
  lf.lfItalic = 1;
  const Glyph& italic = InstanceFor(lf)->GetGlyph(U'l');
  // The italic slant widens the glyph of an upright letter.
  EXPECT_GT(italic.width, upright.width);
}

TEST(Glyphs, QuarterTurnsSwapTheBitmap) {
  std::lock_guard<std::mutex> guard(TextLock());
  const Glyph& upright = InstanceFor(Font(-12))->GetGlyph(U'中');
  const Glyph& up = InstanceFor(Font(-12, "", FW_NORMAL, 900))->GetGlyph(U'中');
  const Glyph& down = InstanceFor(Font(-12, "", FW_NORMAL, 2700))->GetGlyph(U'中');
  // A 900 turn swaps the width and the height but keeps the same pixels, so the ink is the same.
  EXPECT_EQ(up.width, upright.height);
  EXPECT_EQ(up.height, upright.width);
  EXPECT_EQ(Ink(up), Ink(upright));
  // Text at 900 runs up the screen, at 2700 down it.
  EXPECT_EQ(up.advanceX, 0);
  EXPECT_EQ(up.advanceY, -upright.advanceX);
  EXPECT_EQ(down.advanceY, upright.advanceX);
}

TEST(Glyphs, UnconvertibleAndMissingCharactersShowAHollowBox) {
  std::lock_guard<std::mutex> guard(TextLock());
  auto font = InstanceFor(Font(-12));
  // One character of each case that the cache cannot draw from the font. Each must come out as a
  // box at least 2x3 with a set corner, an empty centre and a positive advance.
  for (char32_t c : {char32_t(0xFFFD), char32_t(0x10FFFD), char32_t(0x01)}) {
    const Glyph& g = font->GetGlyph(c);
    ASSERT_GE(g.width, 2);
    ASSERT_GE(g.height, 3);
    EXPECT_EQ(g.coverage[0], 255);                                      // corner
    // Row height/2, column width/2: the centre pixel of the box.
    EXPECT_EQ(g.coverage[(g.height / 2) * g.width + g.width / 2], 0);  // hollow
    EXPECT_GT(font->AdvancePixels(c), 0);
  }
}

}  // namespace
