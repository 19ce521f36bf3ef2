#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "runtime/core/runtime_app.h"
#include "runtime/core/runtime_texts.h"
#include "runtime/windows/win_form.h"

namespace wmtest {
namespace {

class TemplateReader : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestWriters(); }
};

FormDescription SampleForm() {
  FormDescription f;
  f.windowId = kMainWindow;
  f.units.push_back(Window("Main"));
  UnitDescription box = Box(0x16010002, "A");
  box.parent = 0x16010003;
  box.cursorData = {0x00, 0x7F, 0, 0};
  box.tag = "tag";
  box.focusOrder = 7;
  box.bindings = {{0, 0xFFFFFFFF}, {-1, 0}, {3, HandlerOffset(kLogEvent)}};
  f.units.push_back(box);
  UnitDescription pages = Box(0x16010003, "P", kPages);
  pages.children = {0x16010002, 0, 0x16010004};
  f.units.push_back(pages);
  UnitDescription item;
  item.unitId = 0x26010005;
  item.typeId = kMenuItemTypeId;
  item.name = "item";
  item.menuState = 5;
  item.menuShortcut = 0x41;
  item.menuCaption = "Open";
  item.menuHandler = HandlerOffset(kLogOther);
  f.units.push_back(item);
  return f;
}

TEST_F(TemplateReader, ReadsWhatTheWriterWrote) {
  std::vector<std::uint8_t> bytes = WriteWindowTemplate({SampleForm()});
  int base = 0;
  auto forms = ReadWindowTemplate(bytes.data(), bytes.size(), &base);
  ASSERT_EQ(forms.size(), 1u);
  WindowForm& f = *forms[0];
  EXPECT_EQ(f.windowId, kMainWindow);
  EXPECT_EQ(f.wordA, 0x0025B978u);
  ASSERT_EQ(f.units.size(), 4u);
  EXPECT_EQ(f.units[0].unitId, kWindowUnitId);
  EXPECT_EQ(f.units[0].typeId, kWindowTypeId);

  const UnitRecord& box = f.units[1];
  EXPECT_EQ(box.name, "A");
  EXPECT_EQ(box.parent, 0x16010003u);
  EXPECT_EQ(box.cursorData, (std::vector<std::uint8_t>{0x00, 0x7F, 0, 0}));
  EXPECT_EQ(box.tag, "tag");
  EXPECT_EQ(box.state, 5u);
  EXPECT_EQ(box.focusOrder, 7u);
  EXPECT_EQ(box.kindData, TestBoxKindData("A"));
  // Offsets resolve against the CodeBase; 0xFFFFFFFF gives no subroutine and
  // 0 the CodeBase itself.
  ASSERT_EQ(box.bindings.size(), 3u);
  EXPECT_EQ(box.bindings[0].handler, nullptr);
  EXPECT_EQ(reinterpret_cast<const void*>(box.bindings[1].handler), static_cast<const void*>(&base));
  EXPECT_EQ(box.bindings[1].event, -1);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(box.bindings[2].handler),
            reinterpret_cast<std::uintptr_t>(&base) + HandlerOffset(kLogEvent));

  EXPECT_EQ(f.units[2].children, (std::vector<std::uint32_t>{0x16010002, 0, 0x16010004}));

  const UnitRecord& item = f.units[3];
  EXPECT_TRUE(item.IsMenuItem());
  EXPECT_EQ(item.menuState, 5u);
  EXPECT_EQ(item.menuShortcut, 0x41u);
  EXPECT_EQ(item.menuCaption, "Open");
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(item.menuHandler),
            reinterpret_cast<std::uintptr_t>(&base) + HandlerOffset(kLogOther));
}

TEST_F(TemplateReader, EmptyTemplateHasNoForms) {
  EXPECT_TRUE(ReadWindowTemplate(nullptr, 0, nullptr).empty());
  // An index block of length 0: no windows either.
  std::vector<std::uint8_t> empty = WriteWindowTemplate({});
  EXPECT_EQ(empty.size(), 4u);
  EXPECT_TRUE(ReadWindowTemplate(empty.data(), empty.size(), nullptr).empty());
}

TEST_F(TemplateReader, EveryTruncationFails) {
  std::vector<std::uint8_t> bytes = WriteWindowTemplate({SampleForm()});
  for (std::size_t n = 1; n < bytes.size(); ++n) {
    // A copy of exactly n bytes, so that a read past the end is a read past the data.
    std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(ReadWindowTemplate(prefix.data(), prefix.size(), nullptr), TemplateError) << n;
  }
}

TEST_F(TemplateReader, LengthsBeyondTheDataFail) {
  std::vector<std::uint8_t> bytes = WriteWindowTemplate({SampleForm()});
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  } cases[] = {
      {"index block length", 0, 0xFFFFFFF0},
      {"unit count", 4 + 8 + 16, 0x40000000},
      {"unit block length", 4 + 8 + 16 + 4, 0x7FFFFFFF},
      {"first offset", 4 + 8 + 16 + 8 + 16, 0xFFFFFF00},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> damaged = bytes;
    std::memcpy(damaged.data() + c.at, &c.value, 4);
    EXPECT_THROW(ReadWindowTemplate(damaged.data(), damaged.size(), nullptr), TemplateError) << c.what;
  }
}

class TemplateLoad : public WindowManagerTest {};

TEST_F(TemplateLoad, DamagedSegmentEndsWithItsOneMessageAndLoadsNothing) {
  std::vector<std::uint8_t> bytes = WriteWindowTemplate({SampleForm()});
  bytes.resize(bytes.size() - 3);
  test::BoxShown box = test::ExpectBox([&] { InstallBytes(bytes); });
  EXPECT_NE(box.text.find(texts::kTemplateDamaged), std::string::npos);
  EXPECT_TRUE(fm().Forms().empty());
}

TEST_F(TemplateLoad, SizeZeroLoadsNoWindowsAndTheStartWindowFails) {
  InstallBytes({});
  EXPECT_TRUE(fm().Forms().empty());
  test::BoxShown box = test::ExpectBox([&] { fm().LoadStartWindow(kMainWindow); });
  EXPECT_NE(box.text.find(texts::kStartWindowFailed), std::string::npos);
}

TEST_F(TemplateLoad, UnknownKindsAndDamagedKindDataFailTheStartWindow) {
  struct Case {
    std::uint32_t kind;
    std::vector<std::uint8_t> kindData;
  } cases[] = {
      {kUnlinkedSlot, {}},                // a slot of the table that is all zeros
      {0x00010063, {}},                   // beyond the library's kinds
      {0x00090001, {}},                   // beyond the library count
      {kTestBox, {9, 0, 0, 0}},           // a version the kind does not know
      {kTestBox, {1, 0, 0, 0, 40, 0}},    // shorter than its fields
  };
  for (const Case& c : cases) {
    const std::uint32_t kind = c.kind;
    FormDescription f;
    f.windowId = kMainWindow;
    f.units.push_back(Window("W"));
    UnitDescription u = Box(0x16010002, "x", kind);
    u.useRawKindData = true;
    u.rawKindData = c.kindData;
    f.units.push_back(u);
    Install({f});
    test::BoxShown box = test::ExpectBox([&] { fm().LoadStartWindow(kMainWindow); });
    EXPECT_NE(box.text.find(texts::kStartWindowFailed), std::string::npos) << std::hex << kind;
    EXPECT_FALSE(fm().IsOpen(Form()));
    fm().ClearForms();
    RuntimeApp::Instance().LowerEventSuppression();
  }
}

TEST(TemplateWriter, WindowKindDataRoundTripsThroughTheWindowReader) {
  std::vector<std::uint8_t> block = WriteWindowKindProperties({{0, std::string("Caption")}, {1, std::int64_t{5}},
                                                               {12, std::vector<std::uint8_t>{1, 2, 3}}});
  WindowProperties p;
  ASSERT_TRUE(ReadWindowKindData(block.data(), static_cast<std::int32_t>(block.size()), p));
  EXPECT_EQ(p.caption, "Caption");
  EXPECT_EQ(p.border, 5);
  EXPECT_EQ(p.icon, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(p.escCloses, 1);  // a default
  // A future version and a short block are refused.
  std::vector<std::uint8_t> future = block;
  future[0] = 7;
  EXPECT_FALSE(ReadWindowKindData(future.data(), static_cast<std::int32_t>(future.size()), p));
  EXPECT_FALSE(ReadWindowKindData(block.data(), 20, p));
  EXPECT_THROW(WriteWindowKindProperties({{0, std::int64_t{1}}}), std::invalid_argument);
}

}  // namespace
}  // namespace wmtest
