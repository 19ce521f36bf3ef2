// The window unit's KindData: every field read and written back byte for
// byte, older versions with their defaults, damaged blocks, the clamps of
// the choices when they are set, and each row's change effect.
#include <gtest/gtest.h>

#include "fixture.h"
#include "runtime/core/memory.h"

namespace wutest {
namespace {

// Several fields are set against their defaults (border 5 instead of 2, escCloses 0 instead of 1,
// showInTaskBar 0 instead of 1), so a field dropped on a round trip would show.
WindowProperties EveryFieldSet() {
  WindowProperties p;
  p.border = 5;
  p.pictureMode = 2;
  p.backgroundColour = 0x00123456;
  p.maximiseBox = 1;
  p.minimiseBox = 0;
  p.controlBox = 0;
  p.position = 3;
  p.movable = 0;
  p.soundPlayMode = 1;
  p.enterMovesFocus = 1;
  p.escCloses = 0;
  p.f1Help = 1;
  p.helpTopic = 42;
  p.showInTaskBar = 0;
  p.dragAnywhere = 1;
  p.shape = 17;
  p.alwaysOnTop = 1;
  p.titleStaysActive = 1;
  p.className = "MyClass";
  p.picture = {1, 2, 3};
  p.icon = {4, 5};
  p.sound = {6};
  p.caption = "\xB4\xB0\xBF\xDA";  // 窗口
  p.helpFile = "help.hlp";
  return p;
}

TEST(WindowKindData, RequestSevenHandsOutOneEmbeddedByteField) {
  // The function takes the block, its length, a field id and an out-length. It returns a new
  // allocation, which is released with FreeMemory.
  auto read = reinterpret_cast<ReadEmbeddedBytesFn>(WTWindow::UnitInterface(unit_request::kReadEmbeddedBytes));
  ASSERT_NE(read, nullptr);
  std::vector<std::uint8_t> block = EveryFieldSet().Write();
  const auto length = static_cast<std::int32_t>(block.size());
  struct Case {
    std::int32_t own;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{window_property::kPicture, {1, 2, 3}}, {window_property::kIcon, {4, 5}}, {window_property::kSound, {6}}};
  for (const Case& c : cases) {
    std::int32_t n = -1;
    auto* out = static_cast<std::uint8_t*>(read(block.data(), length, c.own, &n));
    ASSERT_NE(out, nullptr) << c.own;
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + n), c.bytes) << c.own;
    FreeMemory(out);
  }
  // Not a byte field, an empty field, a damaged block: nothing.
  std::int32_t n = -1;
  // A field that is not made of bytes gives null and sets the length to 0.
  EXPECT_EQ(read(block.data(), length, window_property::kCaption, &n), nullptr);
  EXPECT_EQ(n, 0);
  std::vector<std::uint8_t> empty = (WindowProperties{}).Write();
  EXPECT_EQ(read(empty.data(), static_cast<std::int32_t>(empty.size()), window_property::kIcon, &n), nullptr);
  // The first 12 bytes of a whole block are too short to reach the picture, so the read gives
  // null.
  EXPECT_EQ(read(block.data(), 12, window_property::kPicture, &n), nullptr);
}

TEST(WindowKindData, EveryFieldIsReadAndWrittenBackByteForByte) {
  // The words take 19 * 4 = 76 bytes and the length prefixes take 24. The contents are 7 + 3 + 2 +
  // 1 + 4 + 8 = 25 bytes, which makes 125 in all.
  std::vector<std::uint8_t> bytes = EveryFieldSet().Write();
  // version + 18 words, six length-prefixed fields.
  EXPECT_EQ(bytes.size(), 19u * 4 + 6 * 4 + 7 + 3 + 2 + 1 + 4 + 8);
  WindowProperties read;
  ASSERT_TRUE(read.Read(bytes.data(), bytes.size()));
  EXPECT_EQ(read.Write(), bytes);
  EXPECT_EQ(read.shape, 17);
  EXPECT_EQ(read.caption, "\xB4\xB0\xBF\xDA");
}

TEST(WindowKindData, OlderVersionsLeaveLaterFieldsAtTheirDefaults) {
  // Version 1: the fourteen words, then picture, icon, sound, caption, help file.
  platform::MemFile file;
  platform::Archive ar(file, platform::Archive::Mode::Store);
  // The version comes first, then thirteen numbers: border 3 leads and helpTopic 7 ends them.
  ar << DWORD{1} << 3 << 0 << DWORD{0xFF} << 1 << 1 << 1 << 0 << 1 << 2 << 0 << 1 << 0 << 7;
  // The picture, icon and sound fields are each given as an empty length.
  for (int i = 0; i < 3; ++i) ar << DWORD{0};
  ar << DWORD{2};
  ar.Write("ab", 2);
  ar << DWORD{0};
  const auto& bytes = file.Bytes();
  WindowProperties p;
  ASSERT_TRUE(p.Read(bytes.data(), bytes.size()));
  EXPECT_EQ(p.border, 3);
  EXPECT_EQ(p.helpTopic, 7);
  EXPECT_EQ(p.caption, "ab");
  EXPECT_EQ(p.showInTaskBar, 1);  // version 2 and later
  EXPECT_EQ(p.dragAnywhere, 0);
  EXPECT_EQ(p.className, "");
}

TEST(WindowKindData, DamagedBlocksAndNewerVersionsFail) {
  std::vector<std::uint8_t> good = EveryFieldSet().Write();
  WindowProperties p;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> newer = good;
  // Version 7 is newer than the reader accepts.
  newer[0] = 7;
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<std::uint8_t> hugeLength = good;
  // Byte 76 is the low byte of the class-name length, which is 7 in the good block. Patching the
  // low and high bytes makes it 0x7F0000FF.
  hugeLength[19 * 4] = 0xFF, hugeLength[19 * 4 + 3] = 0x7F;  // class name length
  for (const Case& c : {Case{"version 7", newer}, Case{"one byte short", truncated}, Case{"length past the end", hugeLength}}) {
    EXPECT_FALSE(p.Read(c.bytes.data(), c.bytes.size())) << c.what;
  }
  // Every proper prefix fails, so no cut-off point reads as a shorter valid block.
  for (std::size_t n = 1; n < good.size(); ++n) EXPECT_FALSE(p.Read(good.data(), n)) << n << " bytes";
  // No data at all gives the defaults.
  ASSERT_TRUE(p.Read(nullptr, 0));
  EXPECT_EQ(p.border, 2);
  EXPECT_EQ(p.backgroundColour, 0xFF000000u);
  EXPECT_EQ(p.escCloses, 1);
}

class WindowProperties_ : public WindowUnitTest {};

TEST_F(WindowProperties_, ChoicesAreClampedAndSavedAsSet) {
  Load({MakeWindow({{window_property::kCaption, std::string("w")}, {window_property::kPosition, std::int64_t{0}}})});
  FormManager& fm = FormManager::Instance();
  // Out-of-range choices clamp to their range ends: border 9 becomes 6, shape 45 becomes 29, and
  // picture mode -3 becomes 0.
  fm.WriteProperty(kMainWindow, 0, 8 + window_property::kBorder, -1, 9);
  fm.WriteProperty(kMainWindow, 0, 8 + window_property::kShape, -1, 45);
  fm.WriteProperty(kMainWindow, 0, 8 + window_property::kPictureMode, -1, static_cast<std::uint32_t>(-3));
  EXPECT_EQ(fm.ReadProperty(kMainWindow, 0, 8 + window_property::kBorder, -1), 6u);
  EXPECT_EQ(fm.ReadProperty(kMainWindow, 0, 8 + window_property::kShape, -1), 29u);
  EXPECT_EQ(fm.ReadProperty(kMainWindow, 0, 8 + window_property::kPictureMode, -1), 0u);
  // Border 6 is a client edge without a thick frame.
  EXPECT_TRUE(GetWindowLongA(WindowHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(GetWindowLongA(WindowHandle(), GWL_STYLE) & WS_THICKFRAME);

  // The save function returns an allocated block with its length, and it stores the clamped values
  // rather than the ones written.
  auto save = reinterpret_cast<SaveKindDataFn>(WTWindow::UnitInterface(unit_request::kSaveKindData));
  std::int32_t length = 0;
  void* block = save(Form().units[0].object, &length);
  WindowProperties saved;
  ASSERT_TRUE(saved.Read(block, length));
  FreeMemory(block);
  EXPECT_EQ(saved.border, 6);
  EXPECT_EQ(saved.shape, 29);
  EXPECT_EQ(saved.caption, "w");
}

// Each number row's change effect is what a write does to the live window:
// kRepaint and kRelayout leave it to be painted again, kNone does not.
// (Position is left out: its write minimises or maximises the window.)
TEST_F(WindowProperties_, EveryNumberRowShowsItsChangeEffect) {
  Load({MakeWindow({{window_property::kCaption, std::string("w")}})});
  auto put = reinterpret_cast<PutPropertyFn>(WTWindow::UnitInterface(unit_request::kPutProperty));
  void* object = Form().units[0].object;
  const ondra::WindowProperties& p = Window()->Properties();
  for (const schema::PropertyRow<ondra::WindowProperties>& row : WindowSchema().rows) {
    const auto* number = std::get_if<std::int32_t ondra::WindowProperties::*>(&row.field);
    const auto* colour = std::get_if<std::uint32_t ondra::WindowProperties::*>(&row.field);
    // Rows that are neither numbers nor colours are skipped, along with position.
    if ((!number && !colour) || row.own == window_property::kPosition) continue;
    SCOPED_TRACE(row.name);
    Pump();
    // No update may be pending before the write, so any update rect afterwards comes from the
    // write itself.
    ASSERT_FALSE(GetUpdateRect(WindowHandle(), nullptr, FALSE));
    PropertyPair v;
    if (colour) {
      // XOR with 0x102030 always changes the value; for example, 0xFF000000 becomes 0xFF102030.
      v.first = p.**colour ^ 0x102030u;
    } else {
      const std::int32_t now = p.**number;
      // A choice already at its limit steps down, so the clamp cannot swallow the change. A
      // logical value is negated, and any other number goes up by one, for example border 2
      // becomes 3.
      v.first = static_cast<std::uint32_t>(row.clamp.rule == schema::ClampRule::kChoice && now == row.clamp.limit
                                               ? now - 1
                                               : (row.type == property_type::kLogical ? !now : now + 1));
    }
    EXPECT_EQ(put(object, row.own, &v, nullptr), 0);
    EXPECT_EQ(GetUpdateRect(WindowHandle(), nullptr, FALSE) != 0, row.change != schema::OnChange::kNone);
  }
}

}  // namespace
}  // namespace wutest
