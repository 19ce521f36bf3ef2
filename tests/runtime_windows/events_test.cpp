#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/gdi.h"
#include "runtime/core/notify_system.h"
#include "runtime/core/runtime_app.h"
#include "runtime/core/runtime_texts.h"

namespace wmtest {
namespace {

constexpr std::uint32_t kA = 0x16010002, kB = 0x16010003, kC = 0x16010004, kD = 0x16010005, kE = 0x16010006;

class Events : public WindowManagerTest {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    FormDescription f;
    f.windowId = kMainWindow;
    f.units.push_back(Window("Main"));
    UnitDescription a = Box(kA, "A");
    a.bindings = {{0, HandlerOffset(kLogEvent)}, {1, 0xFFFFFFFF}, {2, HandlerOffset(kLogSource)},
                  {3, HandlerOffset(kLogStack)}};
    UnitDescription b = Box(kB, "B");  // uses A's bindings
    b.linkedUnit = kA;
    b.bindings = {{0, HandlerOffset(kLogOther)}};
    UnitDescription c = Box(kC, "C", kPages);  // names A, but is of another kind
    c.linkedUnit = kA;
    UnitDescription d = Box(kD, "D", kSilent);
    d.bindings = {{0, HandlerOffset(kLogEvent)}};
    UnitDescription e = Box(kE, "E");  // a ring of links ends
    e.linkedUnit = kE;
    f.units = {f.units[0], a, b, c, d, e};
    UnitDescription item;
    item.unitId = 0x26010007;
    item.typeId = kMenuItemTypeId;
    item.menuHandler = HandlerOffset(kLogOther);
    f.units.push_back(item);
    Install({f});
    fm().LoadStartWindow(kMainWindow);
    g_log.clear();
  }

  std::intptr_t Raise(std::uint32_t unit, std::int32_t event, std::vector<std::int32_t> args = {},
                      EventRequest* out = nullptr) {
    EventRequest r;
    r.windowId = kMainWindow;
    r.unitId = unit;
    r.event = event;
    r.argumentCount = static_cast<std::int32_t>(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) r.arguments[i] = args[i];
    std::intptr_t called = NotifySystem(2008, reinterpret_cast<std::intptr_t>(&r), 0);
    if (out) *out = r;
    return called;
  }
};

TEST_F(Events, BindingsDecideWhichHandlerRuns) {
  struct Case {
    std::uint32_t unit;
    std::int32_t event;
    std::intptr_t called;
    std::vector<std::string> log;
  } cases[] = {
      {kA, 0, 1, {"event:7,-2"}},   // arguments in order
      {kA, 1, 0, {}},               // 0xFFFFFFFF: never called
      {kA, 9, 0, {}},               // no pair for the event
      {kB, 0, 1, {"event:7,-2"}},   // linked to a unit of its kind: that unit's handler
      {kC, 0, 0, {}},               // linked to another kind: its own (empty) list
      {kE, 0, 0, {}},               // linked to itself
      {0x26010007, 0, 1, {"other"}},  // a menu item's single handler, whatever the event
  };
  for (const Case& c : cases) {
    g_log.clear();
    EXPECT_EQ(Raise(c.unit, c.event, {7, -2}), c.called) << std::hex << c.unit << " " << c.event;
    EXPECT_EQ(g_log, c.log) << std::hex << c.unit << " " << c.event;
  }
}

TEST_F(Events, ResultAndCurrentEventSource) {
  EventRequest r;
  // A handler without a value leaves the caller's result fields alone.
  Raise(kA, 0, {}, &r);
  EXPECT_EQ(r.resultFlag, 0);
  // One with a value sets the flag and the low word; the source is the unit
  // while the handler runs and cleared after.
  Raise(kA, 2, {}, &r);
  EXPECT_EQ(r.resultFlag, 1);
  EXPECT_EQ(static_cast<std::uint32_t>(r.result), 0x55667788u);
  EXPECT_EQ(g_log.back(), "source:1:52010001:16010002");
  std::uint32_t buf[2] = {};
  EXPECT_EQ(NotifySystem(2017, reinterpret_cast<std::intptr_t>(buf), 0), 0);
}

TEST_F(Events, WindowUnitIsNamedByZero) {
  const CodeTable code{static_cast<const HandlerFn*>(header_.codeBase), header_.subroutineCount};
  Form().units[0].bindings = {EventBinding{5, ResolveHandler(code, HandlerOffset(kLogSource))}};
  Raise(0, 5);
  EXPECT_EQ(g_log.back(), "source:1:52010001:6010000");
}

TEST_F(Events, SuppressionStopsEveryHandler) {
  NotifySystem(2009, 0, 0);
  EXPECT_EQ(Raise(kA, 0), 0);
  NotifySystem(2010, 0, 0);
  EXPECT_EQ(Raise(kA, 0), 1);
  // Lowering never goes below zero.
  NotifySystem(2010, 0, 0);
  EXPECT_EQ(RuntimeApp::Instance().EventSuppression(), 0);
}

TEST_F(Events, LookupErrorsEachReportTheirOwnMessage) {
  struct Case {
    std::uint32_t window, unit;
    const char* message;
  } cases[] = {
      {0x52019999, kA, texts::kEventWindowMissing},
      {kMainWindow, 0x16019999, texts::kEventUnitMissing},
      {kMainWindow, kD, texts::kEventUnitInvalid},
  };
  for (const Case& c : cases) {
    EventRequest r;
    r.windowId = c.window;
    r.unitId = c.unit;
    test::BoxShown box = test::ExpectBox([&] { NotifySystem(2008, reinterpret_cast<std::intptr_t>(&r), 0); });
    EXPECT_NE(box.text.find(c.message), std::string::npos);
    RuntimeApp::Instance().LowerEventSuppression();
  }
}

TEST_F(Events, TypedArgumentsFollowTheirPassingRules) {
  TypedEventRequest r;
  r.windowId = kMainWindow;
  r.unitId = kA;
  r.event = 3;
  EventArgument cells[] = {
      {0xAABBCCDD, 0x00001234, type_code::kByte, 0},     // byte: zero-extended low byte
      {0x0000FFFE, 0, type_code::kShort, 0},             // short: sign-extended
      {0x11111111, 0x22222222, type_code::kDouble, 0},   // low word above high word
      {0x33333333, 0x44444444, type_code::kText, 1},     // by reference: the whole address, one slot
      {0x55555555, 0x66666666, type_code::kInteger, 2},  // both words asked for
      {0x77777777, 0x88888888, type_code::kInteger, 0},  // the low word only
      {0x99999999, 0x12121212, 0x00010003, 0},           // a menu-item reference: both words
  };
  r.argumentCount = 7;
  for (int i = 0; i < 7; ++i) r.arguments[i] = cells[i];
  EXPECT_EQ(NotifySystem(2031, reinterpret_cast<std::intptr_t>(&r), 0), 1);
  EXPECT_EQ(g_log.back(),
            "stack:dd,fffffffe,11111111,22222222,4444444433333333,55555555,66666666,77777777,99999999,12121212");
  r.event = 2;
  r.argumentCount = 0;
  NotifySystem(2031, reinterpret_cast<std::intptr_t>(&r), 0);
  EXPECT_EQ(r.resultFlag, 1);
  EXPECT_EQ(r.resultLow, 0x55667788u);
  EXPECT_EQ(r.resultHigh, 0x11223344u);
}

TEST_F(Events, UnitRegistryAnswersThroughNotifySystem) {
  auto cls = [](std::uint32_t id) { return reinterpret_cast<const UnitClass*>(NotifySystem(1002, id, 0)); };
  ASSERT_NE(cls(kTestBox), nullptr);
  EXPECT_EQ(cls(kTestBox)->flags, 0x80000040u);
  // A slot that is not linked is the all-zero record.
  ASSERT_NE(cls(kUnlinkedSlot), nullptr);
  EXPECT_EQ(cls(kUnlinkedSlot)->flags, 0u);
  EXPECT_EQ(cls(kUnlinkedSlot)->unitInterface, nullptr);
  for (std::uint32_t bad : {0u, 0x00010000u, 0x00010008u, 0x00020001u, 0x80000301u, 0x52010001u}) {
    EXPECT_EQ(cls(bad), nullptr) << std::hex << bad;
  }
  EXPECT_EQ(NotifySystem(2029, kTestBox, 0), 1);
  EXPECT_EQ(NotifySystem(2029, kSilent, 0), 0);
  EXPECT_EQ(NotifySystem(2022, kMainWindow, kB), static_cast<std::intptr_t>(kTestBox));
  EXPECT_EQ(NotifySystem(2006, kMainWindow, kA), reinterpret_cast<std::intptr_t>(Form().FindUnit(kA)->object));
  EXPECT_EQ(NotifySystem(2032, 0, 0), 1);
}

TEST_F(Events, PictureBytesBecomeABitmapOnWhite) {
  // A 2 x 1, 24-bit BMP: a blue pixel, then a red one.
  const std::uint8_t bmp[] = {
      'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 62, pixels at 54
      40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,              // info header: 2 x 1
      1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,              // 1 plane, 24 bits, no compression, 8 bytes
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // resolution and palette counts
      0xFF, 0, 0, 0, 0, 0xFF, 0, 0,                     // B,G,R blue; B,G,R red; padding
  };
  auto bitmap = reinterpret_cast<HBITMAP>(NotifySystem(1003, reinterpret_cast<std::intptr_t>(bmp), sizeof bmp));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), 0xFF0000u);  // 0x00BBGGRR
  EXPECT_EQ(GetPixel(dc, 1, 0), 0x0000FFu);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  // Bytes that are no picture, and no bytes, give no bitmap.
  const char text[] = "not a picture at all";
  EXPECT_EQ(NotifySystem(1003, reinterpret_cast<std::intptr_t>(text), sizeof text), 0);
  EXPECT_EQ(NotifySystem(1003, 0, 10), 0);
  EXPECT_EQ(NotifySystem(1003, reinterpret_cast<std::intptr_t>(bmp), -1), 0);
}

}  // namespace
}  // namespace wmtest
