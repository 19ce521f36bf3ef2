// KindData readers and writers, the shared placement and gradient rules, and
// the library's unit-kind table. No windows needed.
#include <gtest/gtest.h>

#include <cstring>

#include "units/core/edit_box_data.h"
#include "units/core/gradient.h"
#include "units/core/kind_data.h"
#include "units/core/korvel.h"
#include "units/core/unit_base.h"

namespace {

using namespace ondra::units;

// LOGFONTA is zero-initialised and strncpy copies at most one byte less than the face buffer, so
// the face name always stays terminated; the result is the struct's raw bytes.
std::vector<std::uint8_t> Font(const char* face) {
  LOGFONTA lf{};
  lf.lfHeight = -16;
  lf.lfWeight = 700;
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  std::vector<std::uint8_t> b(sizeof lf);
  std::memcpy(b.data(), &lf, sizeof lf);
  return b;
}

TEST(KindData, LabelRoundTripKeepsEveryField) {
  LabelProperties p;
  p.caption = "abc";
  p.effect = 3;
  p.border = 6;
  p.borderWidth = 12;
  p.borderColour2 = 0xFF000000;
  p.font = Font("SimSun");
  p.textColour = 0x123456;
  p.backPicture = {1, 2, 3};
  p.pictureMode = 2;
  p.gradientMode = 7;
  p.hAlign = 2;
  p.vAlign = 0;
  p.wordWrap = 1;
  p.dataSource = "src";
  p.dataColumn = "col";
  const auto bytes = p.Write();
  LabelProperties q;
  ASSERT_TRUE(q.Read(bytes.data(), bytes.size()));
  // Writing what was read must give back the same bytes, which shows every field survives the
  // round trip.
  EXPECT_EQ(q.Write(), bytes);
  EXPECT_EQ(q.caption, "abc");
  EXPECT_EQ(q.borderWidth, 12);
  EXPECT_EQ(q.border, 6);
  EXPECT_EQ(q.vAlign, 0);
  EXPECT_EQ(q.wordWrap, 1);
  EXPECT_EQ(q.dataColumn, "col");
  // BorderWidth precedes Border, VAlign precedes WordWrap in the block.
  std::uint32_t word[3];
  // The block starts with a 4-byte header whose first byte is the version (see the older-versions
  // test); memcpy reads the words after it without any alignment concern.
  std::memcpy(word, bytes.data() + 4, sizeof word);
  EXPECT_EQ(word[1], 12u);
  EXPECT_EQ(word[2], 6u);
}

TEST(KindData, OlderVersionsKeepDefaultsOfAppendedFields) {
  LabelProperties p;
  p.caption = "x";
  p.dataSource = "never read";
  auto bytes = p.Write();
  // Version 1 has no data texts: drop them (two empty-length words after
  // "never read" would not match, so cut after the caption).
  const std::size_t captionEnd = bytes.size() - (4 + p.dataSource.size()) - 4;
  bytes.resize(captionEnd);
  // The first byte is the block's version; marking it 1 makes the reader expect no data texts.
  bytes[0] = 1;
  LabelProperties q;
  ASSERT_TRUE(q.Read(bytes.data(), bytes.size()));
  EXPECT_EQ(q.caption, "x");
  // A field the version lacks keeps its default instead of the "never read" that was written.
  EXPECT_EQ(q.dataSource, "");

  CheckProperties radio(CheckKind::kRadioBox);
  radio.checked = 1;
  const auto radioBytes = radio.Write();
  CheckProperties asCheckBox(CheckKind::kCheckBox);  // version 1 of a check box has no data texts either
  // A radio box's block reads as a check box block of version 1, keeping both its checked state
  // and its caption.
  ASSERT_TRUE(asCheckBox.Read(radioBytes.data(), radioBytes.size()));
  EXPECT_EQ(asCheckBox.checked, 1);
  EXPECT_EQ(asCheckBox.caption, default_caption::kRadioBox);
}

// Every kind: a future version fails, every truncation fails, length 0 gives
// the defaults.
TEST(KindData, FutureVersionsAndShortBlocksFail) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // Each reader builds a fresh properties object, so no read sees state left by another.
    std::function<bool(const std::uint8_t*, std::size_t)> read;
  };
  LabelProperties label;
  ButtonProperties button;
  button.picture = {9, 9};
  CheckProperties check(CheckKind::kCheckBox), radio(CheckKind::kRadioBox);
  TimerProperties timer;
  timer.period = 500;
  // The edit box holds the one 16-bit field; some cuts fall inside it.
  EditBoxProperties edit;
  edit.passwordChar = '*';
  edit.dataSource = "ds";
  std::vector<Case> cases = {
      {"label", label.Write(), [](auto d, auto n) { LabelProperties p; return p.Read(d, n); }},
      {"button", button.Write(),
       [](auto d, auto n) { ButtonProperties p; return p.Read(d, n); }},
      {"checkbox", check.Write(),
       [](auto d, auto n) { CheckProperties p(CheckKind::kCheckBox); return p.Read(d, n); }},
      {"radiobox", radio.Write(),
       [](auto d, auto n) { CheckProperties p(CheckKind::kRadioBox); return p.Read(d, n); }},
      {"timer", timer.Write(), [](auto d, auto n) { TimerProperties p; return p.Read(d, n); }},
      {"editbox", edit.Write(), [](auto d, auto n) { EditBoxProperties p; return p.Read(d, n); }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.read(c.bytes.data(), c.bytes.size()));
    // A zero length is accepted and leaves the defaults.
    EXPECT_TRUE(c.read(c.bytes.data(), 0));
    // Every length from 1 up to one byte short of the whole block must be refused.
    for (std::size_t n = 1; n < c.bytes.size(); ++n) EXPECT_FALSE(c.read(c.bytes.data(), n)) << n << " bytes";
    std::vector<std::uint8_t> future = c.bytes;
    // Raising the version byte by one makes a version newer than the reader knows.
    future[0] += 1;
    EXPECT_FALSE(c.read(future.data(), future.size()));
  }
  // A length prefix beyond the block is refused, not followed.
  std::vector<std::uint8_t> huge = (ButtonProperties{}).Write();
  // The four bytes at offset 16 become 0x7FFFFFFF in little-endian order, a length far larger than
  // the block.
  huge[16] = 0xFF, huge[17] = 0xFF, huge[18] = 0xFF, huge[19] = 0x7F;
  ButtonProperties p;
  EXPECT_FALSE(p.Read(huge.data(), huge.size()));
}

TEST(KindData, ReadingClampsChoices) {
  LabelProperties p;
  // The fields are set directly on the struct, skipping any property write; only the read brings
  // them back into range.
  p.effect = 99;
  p.border = -3;
  p.borderWidth = 0;
  p.gradientMode = 40;
  const auto bytes = p.Write();
  LabelProperties q;
  ASSERT_TRUE(q.Read(bytes.data(), bytes.size()));
  EXPECT_EQ(q.effect, 3);
  EXPECT_EQ(q.border, 0);
  // A border width of 0 reads back as 5, the same result the Label gives for a write of 0.
  EXPECT_EQ(q.borderWidth, 5);
  EXPECT_EQ(q.gradientMode, 8);
}

TEST(FitAndCentre, ShrinksLargePicturesAndCentresSmallOnes) {
  struct Case {
    int w, h;
    RECT room;
    RECT expected;
  };
  const Case cases[] = {
      {100, 50, {0, 0, 60, 60}, {0, 15, 60, 45}},     // wider than the room: 60 x 30, 15 from the top
      {50, 100, {0, 0, 60, 60}, {15, 0, 45, 60}},     // taller
      {20, 10, {0, 0, 60, 60}, {20, 25, 40, 35}},     // fits: own size, centred
      {60, 60, {10, 10, 70, 70}, {10, 10, 70, 70}},   // exactly the room
      {21, 11, {0, 0, 60, 60}, {19, 24, 40, 35}},     // odd spare room: integer halving
      {200, 30, {0, 0, 100, 100}, {0, 42, 100, 57}},  // fits vertically, then scaled by 0.5 and centred
  };
  for (const Case& c : cases) {
    // The result is in the room's coordinates: a room at 10,10 shifts the rectangle by the same
    // offset.
    const RECT r = FitAndCentre(c.w, c.h, c.room);
    EXPECT_EQ(r.left, c.expected.left) << c.w << "x" << c.h;
    EXPECT_EQ(r.top, c.expected.top) << c.w << "x" << c.h;
    EXPECT_EQ(r.right, c.expected.right) << c.w << "x" << c.h;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.w << "x" << c.h;
  }
}

TEST(Gradient, ColourAtPositionFollowsTheSegmentRule) {
  const std::vector<COLORREF> two = {RGB(0, 0, 0), RGB(255, 255, 255)};
  const std::vector<COLORREF> three = {RGB(0, 0, 0), RGB(200, 100, 0), RGB(0, 0, 0)};
  struct Case {
    const std::vector<COLORREF>* colours;
    int length, position;
    COLORREF expected;
  };
  const Case cases[] = {
      {&two, 100, 0, RGB(0, 0, 0)},
      {&two, 100, 50, RGB(127, 127, 127)},  // 255 * 50 / 100, truncated
      {&two, 100, 99, RGB(252, 252, 252)},
      {&two, 100, 100, RGB(255, 255, 255)},   // past the last segment
      {&three, 101, 25, RGB(100, 50, 0)},     // segment length 50
      {&three, 101, 50, RGB(200, 100, 0)},    // start of segment 1
      {&three, 101, 75, RGB(100, 50, 0)},     // falling half
      {&three, 101, 100, RGB(0, 0, 0)},       // the odd last pixel shows the last colour
      {&three, 1, 0, RGB(0, 0, 0)},           // no room for a segment
  };
  // The segment length is the length divided by one less than the colour count; three colours over
  // 101 give 50, so position 25 is 200 * 25 / 50 = 100 in red.
  for (const Case& c : cases)
    EXPECT_EQ(GradientColourAt(*c.colours, c.length, c.position), c.expected) << c.length << "@" << c.position;
  // The 0xFF000000 entry is dropped and the other colours keep their order.
  EXPECT_EQ(UsedColours(0x0000FF, 0xFF000000, 0x00FF00), (std::vector<COLORREF>{0x0000FF, 0x00FF00}));
}

TEST(Korvel, LibraryRecordAndKindTable) {
  const ondra::LibraryRecord& lib = KorvelLibrary();
  EXPECT_EQ(lib.formatMark, 0x01312D65u);
  EXPECT_STREQ(lib.displayName, "Korvel");
  EXPECT_EQ(lib.majorVersion, 5u);
  EXPECT_EQ(lib.minorVersion, 3u);
  EXPECT_EQ(lib.buildNumber, 64u);
  EXPECT_EQ(lib.libraryFlags, 0xC0000001u);
  EXPECT_EQ(lib.unitKindCount, 51u);
  EXPECT_EQ(std::strlen(lib.identity), 32u);
  EXPECT_EQ(lib.notifyLibrary, &KorvelNotifyLibrary);
  struct Kind {
    std::uint32_t n;
    const char* english;
    std::uint32_t flags, properties;
  };
  const Kind used[] = {{1, "window", 0x800000D0, 32},   {5, "EditBox", 0x80000040, 29}, {6, "PicBox", 0x840100C0, 15},
                       {10, "Label", 0x84012040, 29},   {11, "Button", 0x80000840, 14}, {12, "CheckBox", 0x80001040, 21},
                       {13, "RadioBox", 0x80000440, 19}, {32, "Timer", 0x80008040, 9}};
  int filled = 0;
  // Kinds are numbered from 1, so kind n sits at index n - 1; a slot counts as used when its flags
  // are non-zero.
  for (std::uint32_t n = 1; n <= 51; ++n) filled += lib.unitKinds[n - 1].flags != 0;
  EXPECT_EQ(filled, 8);
  for (const Kind& k : used) {
    const ondra::UnitClass& c = lib.unitKinds[k.n - 1];
    EXPECT_STREQ(c.englishName, k.english);
    EXPECT_EQ(c.flags, k.flags) << k.english;
    EXPECT_EQ(c.propertyCount, k.properties) << k.english;
    // The first eight descriptors are common to every kind, so every kind gives the same types at
    // indices 0 and 7.
    EXPECT_EQ(c.properties[0].type, 1001) << k.english;
    EXPECT_EQ(c.properties[7].type, 1011) << k.english;
  }
  EXPECT_EQ(lib.unitKinds[1].unitInterface, nullptr);  // kind 2 is not used
  // A kind's own property k sits after the eight common ones, at index 8 + k; the Label's own
  // number 10 is BackPicture.
  EXPECT_EQ(lib.unitKinds[9].properties[8 + 10].type, 1009);  // Label BackPicture
  // The kinds built here serve exactly their requests.
  auto serves = [](std::uint32_t n, std::int32_t request) {
    // A kind serves a request when its interface returns a non-null entry for it.
    return KorvelUnitKind(n)->unitInterface(request) != nullptr;
  };
  EXPECT_TRUE(serves(11, 10));
  EXPECT_FALSE(serves(10, 10));
  EXPECT_FALSE(serves(32, 9));
  EXPECT_TRUE(serves(13, 9));
  EXPECT_FALSE(serves(12, 8));
  // The window kind's interface is registered by the window manager.
  auto fake = [](std::int32_t) -> void* { return nullptr; };
  // Kind 1 accepts a new interface, while the unused kind 2 refuses one.
  EXPECT_TRUE(SetKorvelUnitInterface(1, fake));
  EXPECT_EQ(KorvelUnitKind(1)->unitInterface, fake);
  EXPECT_FALSE(SetKorvelUnitInterface(2, fake));
  // Numbers past the 51 kinds give no kind at all.
  EXPECT_EQ(KorvelUnitKind(52), nullptr);
}

}  // namespace

#include "runtime/windows/template_writer.h"

namespace {

TEST(KindData, TemplateWriterUsesTheKindsOwnWriters) {
  using namespace ondra::units;
  // The writers must be registered before any lookup can find them.
  RegisterKorvelKindWriters();
  ondra::KindDataWriterFn writer = ondra::FindKindDataWriter(0x0001000A);
  ASSERT_NE(writer, nullptr);
  LabelProperties p;
  p.caption = "x";
  p.borderWidth = 20;
  // Each pair is an own number and a value: 0 is the caption and 3 the border width; every
  // property not given keeps its default, so the output equals a default block with just those two
  // set.
  EXPECT_EQ(writer({{0, std::string("x")}, {3, std::int64_t{20}}}), p.Write());
  // The Label has own numbers 0 to 20, so 21 has no row and is refused.
  EXPECT_THROW(writer({{21, std::int64_t{1}}}), std::invalid_argument);
  // A right number with the wrong value type is refused as well.
  EXPECT_THROW(writer({{0, std::int64_t{1}}}), std::invalid_argument);
  CheckProperties radio(CheckKind::kRadioBox);
  radio.checked = 1;
  EXPECT_EQ(ondra::FindKindDataWriter(0x0001000D)({{10, std::int64_t{1}}}), radio.Write());
  // The RadioBox has own numbers 0 to 10, so 11, which is the data source on a CheckBox, is
  // unknown here.
  EXPECT_THROW(ondra::FindKindDataWriter(0x0001000D)({{11, std::string("db")}}), std::invalid_argument);
}

}  // namespace
