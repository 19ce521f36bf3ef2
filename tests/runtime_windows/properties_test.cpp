/*
 * Tests how the form manager reads and writes unit properties, before and after the form is
 * loaded. The fixture installs one form with window, box A and a menu item but does not load it,
 * so tests that skip Load work on the stored records alone. Read and Write forward to ReadProperty
 * and WriteProperty with sub-selector -1 by default. Text, byte-set and font-record results are
 * allocated by the runtime and must be released with FreeMemory. The last test coerces values to
 * integers through NotifySystem 2001.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "fixture.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/core/notify_system.h"
#include "runtime/core/runtime_app.h"
#include "runtime/core/runtime_texts.h"
#include "runtime/core/values.h"

namespace wmtest {
namespace {

constexpr std::uint32_t kA = 0x16010002, kItem = 0x26010003;

class Properties : public WindowManagerTest {
 protected:
  // Box A gets a tag so property 4 has something to read, and the menu item's caption is what
  // property 0 of kItem reads back.
  void SetUp() override {
    WindowManagerTest::SetUp();
    FormDescription f;
    f.windowId = kMainWindow;
    f.units.push_back(Window("Main"));
    UnitDescription a = Box(kA, "A");
    a.tag = "tagged";
    f.units.push_back(a);
    UnitDescription item;
    item.unitId = kItem;
    item.typeId = kMenuItemTypeId;
    item.menuCaption = "Open";
    f.units.push_back(item);
    Install({f});
  }
  void Load() { fm().LoadStartWindow(kMainWindow); }
  std::uint64_t Read(std::uint32_t unit, std::int32_t n, std::int32_t sub = -1) {
    return fm().ReadProperty(kMainWindow, unit, n, sub);
  }
  // The value comes before the sub-selector here, the reverse of WriteProperty's order.
  void Write(std::uint32_t unit, std::int32_t n, std::uint64_t v, std::int32_t sub = -1) {
    fm().WriteProperty(kMainWindow, unit, n, sub, v);
  }
  static std::uint64_t Ptr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
  // Takes ownership of a text result and frees it; a null result becomes the empty string.
  static std::string TakeText(std::uint64_t v) {
    char* t = reinterpret_cast<char*>(static_cast<std::uintptr_t>(v));
    std::string s = t ? t : "";
    FreeMemory(t);
    return s;
  }
};

// Properties 0 to 3 are left, top, width and height. Width never goes below 0 and every value is
// clamped to ±32627, e.g. writing 40000 to property 0 reads back 32627.
TEST_F(Properties, CommonPropertiesClampAndStoreWhetherLoadedOrNot) {
  struct Case {
    std::int32_t property;
    std::int32_t written;
    std::int32_t stored;
  } cases[] = {
      {0, -40000, -32627}, {0, 40000, 32627}, {1, -32627, -32627}, {1, 12, 12},
      {2, -5, 0},          {2, 32700, 32627}, {3, 0, 0},           {3, 40, 40},
  };
  // The first pass writes into the unloaded record and the second into the live window; both must
  // give the same stored values.
  for (bool loaded : {false, true}) {
    if (loaded) Load();
    for (const Case& c : cases) {
      Write(kA, c.property, static_cast<std::uint32_t>(c.written));
      EXPECT_EQ(static_cast<std::int32_t>(Read(kA, c.property)), c.stored)
          << "loaded " << loaded << " property " << c.property << " value " << c.written;
    }
  }
}

TEST_F(Properties, LiveReadsComeFromTheWindow) {
  Load();
  HWND a = Unit(kA)->Handle();
  // The box's rectangle is now left 7, top 9, width 30, height 11, and reads 0 to 3 must return
  // exactly these.
  MoveWindow(a, 7, 9, 30, 11, TRUE);
  EXPECT_EQ(Read(kA, 0), 7u);
  EXPECT_EQ(Read(kA, 1), 9u);
  EXPECT_EQ(Read(kA, 2), 30u);
  EXPECT_EQ(Read(kA, 3), 11u);
  // Visibility is the window's, not the stored flag.
  ShowWindow(a, SW_HIDE);
  EXPECT_EQ(Read(kA, 5), 0u);
  Write(kA, 5, 1);
  EXPECT_TRUE(IsWindowVisible(a));
  // Writing 1 to property 6 disables the window, and the read reports 1 from that state.
  Write(kA, 6, 1);
  EXPECT_FALSE(IsWindowEnabled(a));
  EXPECT_EQ(Read(kA, 6), 1u);
  EXPECT_EQ(TakeText(Read(kA, 4)), "tagged");
  // Writing a null tag clears it, so the read gives an empty copy, not null.
  Write(kA, 4, 0);
  EXPECT_EQ(TakeText(Read(kA, 4)), "");
}

TEST_F(Properties, MousePointerIsStoredAsACursorIdAndReadBackAsAStyle) {
  Load();
  // Style 3 is stored as cursor id 32513 and read back as 3. PointerStyleToCursorId passes an
  // unknown style such as 99 through unchanged.
  std::uint8_t style[4] = {3, 0, 0, 0};  // the I-beam
  void* set = MakeByteSet(style, 4);
  Write(kA, 7, Ptr(set));
  FreeMemory(set);
  EXPECT_EQ(LoadWord<std::uint32_t>(Form().FindUnit(kA)->cursorData.data()), 32513u);
  EXPECT_NE(Form().FindUnit(kA)->cursor, nullptr);
  void* back = reinterpret_cast<void*>(static_cast<std::uintptr_t>(Read(kA, 7)));
  ASSERT_EQ(ByteSetSize(back), 4u);
  EXPECT_EQ(ByteSetData(back)[0], 3);
  FreeMemory(back);
  EXPECT_EQ(PointerStyleToCursorId(99), 99u);
  EXPECT_EQ(CursorIdToPointerStyle(32649), 14u);
}

TEST_F(Properties, OwnPropertiesConvertByType) {
  Load();
  // Text: a copy; null writes the empty text.
  Write(kA, 8, Ptr("hello"));
  EXPECT_EQ(Unit(kA)->caption, "hello");
  EXPECT_EQ(TakeText(Read(kA, 8)), "hello");
  Write(kA, 8, 0);
  EXPECT_EQ(TakeText(Read(kA, 8)), "");
  // Logical: non-zero writes 1; only exactly 1 reads as true.
  Write(kA, 11, 0x100);
  // (the re-created unit carries the flag)
  EXPECT_EQ(Unit(kA)->flag, 1);
  EXPECT_EQ(Read(kA, 11), 1u);
  // Choice: a negative value is passed as 0.
  Write(kA, 12, static_cast<std::uint32_t>(-5));
  EXPECT_EQ(Unit(kA)->choice, 0);
  // Byte data: (address, length) both ways; null gives none.
  std::uint8_t bytes[3] = {1, 2, 3};
  void* set = MakeByteSet(bytes, 3);
  // The byte set is freed straight after the write, so the unit must hold its own copy.
  Write(kA, 13, Ptr(set));
  FreeMemory(set);
  EXPECT_EQ(Unit(kA)->picture, (std::vector<std::uint8_t>{1, 2, 3}));
  void* back = reinterpret_cast<void*>(static_cast<std::uintptr_t>(Read(kA, 13)));
  EXPECT_EQ(ByteSetSize(back), 3u);
  FreeMemory(back);
  Write(kA, 13, 0);
  EXPECT_TRUE(Unit(kA)->picture.empty());
  // An empty picture reads as null, not as an empty byte set.
  EXPECT_EQ(Read(kA, 13), 0u);
}

// Writing the logical forces a re-creation, counted by exactly one more CreateUnit. The number,
// the left edge, the control id and visibility must survive it, and event suppression must be back
// at 0 afterwards.
TEST_F(Properties, RecreationKeepsEveryPropertyAndThePlace) {
  Load();
  Write(kA, 10, 42);
  Write(kA, 0, 15);
  UINT id = Unit(kA)->controlId;
  int creations = g_creations;
  Write(kA, 11, 1);  // this unit can only show it after re-creation
  TestUnit* after = Unit(kA);
  EXPECT_EQ(g_creations, creations + 1);
  EXPECT_EQ(after->flag, 1);
  EXPECT_EQ(after->number, 42);
  EXPECT_EQ(after->controlId, id);
  EXPECT_EQ(Read(kA, 0), 15u);
  EXPECT_TRUE(IsWindowVisible(after->Handle()));
  EXPECT_EQ(RuntimeApp::Instance().EventSuppression(), 0);
}

// LoadForm without ShowForm leaves the window unshown, as during its created event.
TEST_F(Properties, RecreationWhileTheWindowIsHiddenKeepsTheUnitsOwnVisibility) {
  // As in a created event: the window is not shown yet.
  ASSERT_TRUE(fm().LoadForm(*fm().FindForm(kMainWindow), LoadMode::kLoad, Modality::kModeless, nullptr));
  ShowWindow(WindowOf(), SW_HIDE);
  Write(kA, 11, 1);
  ShowWindow(WindowOf(), SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(Unit(kA)->Handle()));
  // A unit hidden by its visible property stays hidden through a re-creation.
  Write(kA, 5, 0);
  Write(kA, 11, 0);
  EXPECT_FALSE(IsWindowVisible(Unit(kA)->Handle()));
}

TEST_F(Properties, FontAspectsStartFromTheUnitsFontOrTheDefault) {
  Load();
  LOGFONTA def{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof def, &def);
  // No font yet: reads use the default GUI font.
  EXPECT_EQ(TakeText(Read(kA, 9, 6)), std::string(def.lfFaceName));

  // Sub 5 sets the size in points: 12 points × 96/72 gives 16 pixels, stored as -16.
  Write(kA, 9, 12, 5);  // 12 points on a 96-dpi screen
  ASSERT_EQ(Unit(kA)->font.size(), sizeof(LOGFONTA));
  LOGFONTA lf;
  std::memcpy(&lf, Unit(kA)->font.data(), sizeof lf);
  EXPECT_EQ(lf.lfHeight, -16);
  EXPECT_EQ(Read(kA, 9, 5), 12u);

  // Sub 1 set to 1 gives weight 700. Sub 0 written as -450 tenths of a degree is stored as 3600 -
  // 450 = 3150 in both escapement and orientation.
  Write(kA, 9, 1, 1);
  Write(kA, 9, static_cast<std::uint32_t>(-450), 0);
  std::memcpy(&lf, Unit(kA)->font.data(), sizeof lf);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfEscapement, 3150);
  EXPECT_EQ(lf.lfOrientation, 3150);
  EXPECT_EQ(lf.lfHeight, -16);  // earlier aspects stay

  Write(kA, 9, Ptr("KaiTi"), 6);
  EXPECT_EQ(TakeText(Read(kA, 9, 6)), "KaiTi");
  std::string forty(40, 'x');
  // A 40-character face name is refused: the read then gives the default GUI face, neither the
  // earlier KaiTi nor a cut-down name.
  Write(kA, 9, Ptr(forty.c_str()), 6);
  EXPECT_EQ(TakeText(Read(kA, 9, 6)), std::string(def.lfFaceName));

  // The whole font as a record, and back.
  char face[] = "SimSun";
  FontRecord record{0, 0, 1, 0, 1, 9, face};
  Write(kA, 9, Ptr(&record), -1);
  // The record and its face name are separate allocations, and each is freed on its own.
  auto* out = reinterpret_cast<FontRecord*>(static_cast<std::uintptr_t>(Read(kA, 9, -1)));
  EXPECT_EQ(out->bold, 0);
  EXPECT_EQ(out->italic, 1);
  EXPECT_EQ(out->underline, 1);
  EXPECT_EQ(out->points, 9);
  EXPECT_STREQ(out->faceName, "SimSun");
  FreeMemory(out->faceName);
  FreeMemory(out);
  // A null record changes nothing.
  std::vector<std::uint8_t> kept = Unit(kA)->font;
  Write(kA, 9, 0, -1);
  EXPECT_EQ(Unit(kA)->font, kept);
  // Sub-selectors outside -1..6 name nothing: a write (even of a value that
  // looks like a record) is ignored and a read gives zero.
  for (std::int32_t sub : {7, 100, -2, INT32_MIN}) {
    Write(kA, 9, 0x1234, sub);
    Write(kA, 9, Ptr(&record), sub);
    EXPECT_EQ(Unit(kA)->font, kept) << sub;
    EXPECT_EQ(Read(kA, 9, sub), 0u) << sub;
  }
}

// Menu items need no loaded form: their state lives in the record. Property 3 written 0 sets
// kHidden and property 1 written 1 sets kChecked.
TEST_F(Properties, MenuItemsKeepTheirStateInTheRecord) {
  EXPECT_EQ(TakeText(Read(kItem, 0)), "Open");
  EXPECT_EQ(Read(kItem, 3), 1u);
  Write(kItem, 3, 0);
  EXPECT_EQ(Read(kItem, 3), 0u);
  Write(kItem, 1, 1);
  EXPECT_EQ(Read(kItem, 1), 1u);
  EXPECT_EQ(Form().FindUnit(kItem)->menuState, menu_state::kHidden | menu_state::kChecked);
  Write(kItem, 0, Ptr("Close"));
  EXPECT_EQ(TakeText(Read(kItem, 0)), "Close");
}

// An unknown window id, and an own property of a box whose form is not loaded, each end in an
// error box with their own message; the common properties above worked unloaded.
TEST_F(Properties, ErrorsReportTheirOwnMessages) {
  struct Case {
    const char* message;
    std::function<void()> call;
  } cases[] = {
      {texts::kUnitWindowNotLoaded, [&] { fm().ReadProperty(0x52019999, kA, 0, -1); }},
      {texts::kWindowNotLoaded, [&] { Read(kA, 8); }},
      {texts::kWindowNotLoaded, [&] { Write(kA, 8, Ptr("x")); }},
  };
  for (const Case& c : cases) {
    test::BoxShown box = test::ExpectBox(c.call);
    EXPECT_NE(box.text.find(c.message), std::string::npos);
    // Lowered after each case so every case starts at the same suppression level.
    RuntimeApp::Instance().LowerEventSuppression();
  }
}

// Coercion is answered by the installed window manager.
class Coercion : public WindowManagerTest {};

// A 64-bit value keeps its low 32 bits (0x100000005 gives 5), and floating values are cut toward
// zero (-2.9 gives -2, 7.99 gives 7). Text such as "12" is never parsed; it raises the
// not-a-number error.
TEST_F(Coercion, NumbersBecomeIntegersAndAnythingElseIsAnError) {
  struct Case {
    ArgRecord value;
    std::int32_t expected;
  };
  auto make = [](TypeCode t, auto v) {
    ArgRecord r;
    r.Set(t, v);
    return r;
  };
  Case cases[] = {
      {make(type_code::kByte, std::uint8_t{200}), 200},
      {make(type_code::kShort, std::int16_t{-3}), -3},
      {make(type_code::kInteger, std::int32_t{-7}), -7},
      {make(type_code::kLong, std::int64_t{0x100000005}), 5},
      {make(type_code::kSingle, -2.9f), -2},
      {make(type_code::kDouble, 7.99), 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NotifySystem(2001, reinterpret_cast<std::intptr_t>(&c.value), 0), c.expected) << std::hex << c.value.type;
  }
  ArgRecord text = make(type_code::kText, static_cast<const char*>("12"));
  test::BoxShown box = test::ExpectBox([&] { CoerceToInteger(text); });
  EXPECT_NE(box.text.find(texts::kNotANumber), std::string::npos);
  RuntimeApp::Instance().LowerEventSuppression();
}

}  // namespace
}  // namespace wmtest
