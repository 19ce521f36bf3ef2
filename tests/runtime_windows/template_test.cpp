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

// A table of subroutines for the reader: only its addresses matter.
const HandlerFn g_slots[kHandlerCount] = {};
const CodeTable kCode{g_slots, kHandlerCount};

TEST_F(TemplateReader, ReadsWhatTheWriterWrote) {
  std::vector<std::uint8_t> bytes = WriteWindowTemplate({SampleForm()});
  auto forms = ReadWindowTemplate(bytes.data(), bytes.size(), kCode);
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
  EXPECT_EQ(box.bindings[1].handler, &g_slots[0]);
  EXPECT_EQ(box.bindings[1].event, -1);
  EXPECT_EQ(box.bindings[2].handler, &g_slots[kLogEvent]);

  EXPECT_EQ(f.units[2].children, (std::vector<std::uint32_t>{0x16010002, 0, 0x16010004}));

  const UnitRecord& item = f.units[3];
  EXPECT_TRUE(item.IsMenuItem());
  EXPECT_EQ(item.menuState, 5u);
  EXPECT_EQ(item.menuShortcut, 0x41u);
  EXPECT_EQ(item.menuCaption, "Open");
  EXPECT_EQ(item.menuHandler, &g_slots[kLogOther]);
}

TEST_F(TemplateReader, GeometryIsBoundedAsPropertyWritesBoundIt) {
  FormDescription f;
  f.windowId = kMainWindow;
  UnitDescription w = Window("Huge");
  w.left = -200000;
  w.top = 200000;
  w.width = 200000;
  w.height = -7;
  f.units.push_back(w);
  std::vector<std::uint8_t> bytes = WriteWindowTemplate({f});
  auto forms = ReadWindowTemplate(bytes.data(), bytes.size(), kCode);
  const UnitRecord& u = forms.at(0)->units.at(0);
  EXPECT_EQ(u.left, -32627);
  EXPECT_EQ(u.top, 32627);
  EXPECT_EQ(u.width, 32627);
  EXPECT_EQ(u.height, 0);
}

TEST_F(TemplateReader, EmptyTemplateHasNoForms) {
  EXPECT_TRUE(ReadWindowTemplate(nullptr, 0, kCode).empty());
  // An index block of length 0: no windows either.
  std::vector<std::uint8_t> empty = WriteWindowTemplate({});
  EXPECT_EQ(empty.size(), 4u);
  EXPECT_TRUE(ReadWindowTemplate(empty.data(), empty.size(), kCode).empty());
}

TEST_F(TemplateReader, EveryTruncationFails) {
  std::vector<std::uint8_t> bytes = WriteWindowTemplate({SampleForm()});
  for (std::size_t n = 1; n < bytes.size(); ++n) {
    // A copy of exactly n bytes, so that a read past the end is a read past the data.
    std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(ReadWindowTemplate(prefix.data(), prefix.size(), kCode), TemplateError) << n;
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
    EXPECT_THROW(ReadWindowTemplate(damaged.data(), damaged.size(), kCode), TemplateError) << c.what;
  }
}

// Templates that are whole but damaged in what they say: each must fail the
// read (and so end the program with the template message), never reach a call.
std::vector<std::uint8_t> DamagedTemplate(int which) {
  FormDescription f = SampleForm();
  switch (which) {
    case 0:  // a binding one slot past the table
      f.units[1].bindings = {{0, HandlerOffset(kHandlerCount)}};
      break;
    case 1:  // a binding far outside it
      f.units[1].bindings = {{0, 0x7FFFFFF8}};
      break;
    case 2:  // a binding into the middle of a slot
      f.units[1].bindings = {{0, HandlerOffset(kLogEvent) + 3}};
      break;
    case 3:  // a menu item's selection outside the table
      f.units[3].menuHandler = HandlerOffset(kHandlerCount + 5);
      break;
    case 4:  // record 0 of another kind
      f.units[0].typeId = kTestBox;
      f.units[0].useRawKindData = true;
      break;
    case 5:  // record 0 a menu item
      std::swap(f.units[0], f.units[3]);
      break;
    default:
      break;
  }
  return WriteWindowTemplate({f});
}

TEST_F(TemplateReader, DamagedTemplatesFail) {
  const char* what[] = {"binding past the table", "binding far outside", "binding inside a slot",
                        "menu binding outside",   "record 0 not a window", "record 0 a menu item"};
  for (int i = 0; i < 6; ++i) {
    std::vector<std::uint8_t> bytes = DamagedTemplate(i);
    EXPECT_THROW(ReadWindowTemplate(bytes.data(), bytes.size(), kCode), TemplateError) << what[i];
  }
  // No table at all: every bound offset is outside it, an unbound one is fine.
  std::vector<std::uint8_t> bytes = WriteWindowTemplate({SampleForm()});
  EXPECT_THROW(ReadWindowTemplate(bytes.data(), bytes.size(), CodeTable{}), TemplateError);
}

TEST_F(TemplateReader, OffsetsNamingOneRecordManyTimesFail) {
  // A window and many small units, then every offset pointed at the largest
  // record: the index still lies within the block, but the records together
  // would be many times the template's size.
  FormDescription f;
  f.windowId = kMainWindow;
  f.units.push_back(Window("W"));
  f.units.back().properties = {{0, std::string(4000, 'x')}};
  for (std::uint32_t i = 0; i < 40; ++i) f.units.push_back(Box(0x16010002 + i, "b"));
  std::vector<std::uint8_t> bytes = WriteWindowTemplate({f});
  ASSERT_NO_THROW(ReadWindowTemplate(bytes.data(), bytes.size(), kCode));
  const std::size_t offsets = 4 + 8 + 16 + 4 + 4 + 4 * f.units.size();
  for (std::size_t i = 1; i < f.units.size(); ++i) std::memset(bytes.data() + offsets + 4 * i, 0, 4);
  EXPECT_THROW(ReadWindowTemplate(bytes.data(), bytes.size(), kCode), TemplateError);
}

class TemplateLoad : public WindowManagerTest {};

TEST_F(TemplateLoad, DamagedSegmentEndsWithItsOneMessageAndLoadsNothing) {
  std::vector<std::uint8_t> bytes = WriteWindowTemplate({SampleForm()});
  bytes.resize(bytes.size() - 3);
  test::BoxShown box = test::ExpectBox([&] { InstallBytes(bytes); });
  EXPECT_NE(box.text.find(texts::kTemplateDamaged), std::string::npos);
  EXPECT_TRUE(fm().Forms().empty());
}

TEST_F(TemplateLoad, BindingOutsideTheTableEndsWithTheTemplateMessage) {
  std::vector<std::uint8_t> bytes = DamagedTemplate(0);
  test::BoxShown box = test::ExpectBox([&] { InstallBytes(bytes); });
  EXPECT_NE(box.text.find(texts::kTemplateDamaged), std::string::npos);
  EXPECT_TRUE(fm().Forms().empty());
}

TEST_F(TemplateLoad, AHugeUnitRecordLoadsAtTheBoundedSize) {
  FormDescription f;
  f.windowId = kMainWindow;
  f.units.push_back(Window("W"));
  UnitDescription box = Box(0x16010002, "huge");
  box.left = -200000;
  box.width = 200000;
  box.height = 200000;
  f.units.push_back(box);
  Install({f});
  fm().LoadStartWindow(kMainWindow);
  ASSERT_TRUE(fm().IsOpen(Form()));
  EXPECT_EQ(fm().ReadProperty(kMainWindow, 0x16010002, 2, -1), 32627u);
  EXPECT_EQ(fm().ReadProperty(kMainWindow, 0x16010002, 3, -1), 32627u);
  EXPECT_EQ(static_cast<std::int32_t>(fm().ReadProperty(kMainWindow, 0x16010002, 0, -1)), -32627);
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
  ASSERT_TRUE(p.Read(block.data(), block.size()));
  EXPECT_EQ(p.caption, "Caption");
  EXPECT_EQ(p.border, 5);
  EXPECT_EQ(p.icon, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(p.escCloses, 1);  // a default
  // A future version and a short block are refused.
  std::vector<std::uint8_t> future = block;
  future[0] = 7;
  EXPECT_FALSE(p.Read(future.data(), future.size()));
  EXPECT_FALSE(p.Read(block.data(), 20));
  EXPECT_THROW(WriteWindowKindProperties({{0, std::int64_t{1}}}), std::invalid_argument);
}

}  // namespace
}  // namespace wmtest
