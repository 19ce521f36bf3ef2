// The application's commands through CallCommand.
#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/user.h"
#include "runtime/core/commands.h"
#include "runtime/core/memory.h"
#include "runtime/core/service_table.h"
#include "runtime/core/values.h"

namespace wutest {
namespace {

// Wraps a text pointer in a cell of text type; a null pointer is the null, empty text.
ArgRecord Text(const char* s) {
  ArgRecord a;
  a.Set(type_code::kText, s);
  return a;
}
// Builds a cell from a value whose C++ type matches the type code, such as a double for kDateTime.
template <typename T>
ArgRecord Value(TypeCode type, T v) {
  ArgRecord a;
  a.Set(type, v);
  return a;
}
// Copies a returned text into a string and frees the runtime block; a null result reads as empty.
std::string TakeText(const ArgRecord& r) {
  char* t = r.As<char*>();
  std::string s = t ? t : "";
  if (t) FreeMemory(t);
  return s;
}

// Registering the core commands under library 1 puts DestroyCommand at number 0 and
// TrimSpacesCommand at 5; number 6 is past the table.
TEST(Commands, TableIsInCommandNumberOrder) {
  RegisterCoreCommands(1);
  EXPECT_EQ(FindCommand(1, 0), &DestroyCommand);
  EXPECT_EQ(FindCommand(1, 5), &TrimSpacesCommand);
  EXPECT_EQ(FindCommand(1, 6), nullptr);
}

TEST(Commands, ToNumberByType) {
  struct Case {
    const char* what;
    ArgRecord arg;
    double expected;
  };
  // The byte set is made before the case table so it can be freed after the loop.
  void* byteSet = MakeByteSet("12", 2);
  // Texts are parsed, full-width digits included, and give 0 when they hold no number. Logical
  // true gives 1, while date-time and byte sets give 0. The long 2^53+1 comes back as 2^53 because
  // a double cannot hold it exactly.
  const Case cases[] = {
      {"text", Text("2"), 2.0},
      {"full-width digits", Text("\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5"), 12.5},  // １２．５
      {"text without a number", Text("abc"), 0.0},
      {"null text", Text(nullptr), 0.0},
      {"logical true", Value<std::int32_t>(type_code::kLogical, 1), 1.0},
      {"date-time", Value<double>(type_code::kDateTime, 45000.5), 0.0},
      {"byte", Value<std::uint8_t>(type_code::kByte, 200), 200.0},
      {"short", Value<std::int16_t>(type_code::kShort, -7), -7.0},
      {"long beyond 2^53", Value<std::int64_t>(type_code::kLong, (std::int64_t{1} << 53) + 1), 9007199254740992.0},
      {"single", Value<float>(type_code::kSingle, 0.5f), 0.5},
      {"byte set", Value<void*>(type_code::kByteSet, byteSet), 0.0},
      {"omitted", ArgRecord{}, 0.0},
  };
  // Each argument is copied out of the const case, since the command takes a non-const pointer.
  // Every result is a double in a cell whose type stays 0.
  for (const Case& c : cases) {
    ArgRecord arg = c.arg;
    ArgRecord r = CallCommand(&ToNumberCommand, 1, &arg);
    EXPECT_EQ(r.As<double>(), c.expected) << c.what;
    EXPECT_EQ(r.type, 0u) << c.what;
  }
  FreeMemory(byteSet);
}

TEST(Commands, ToTextOfNumbersBytesAndArrays) {
  ArgRecord two = Value<double>(type_code::kDouble, 2.0);
  // A double 2.0 prints with no decimals, and logical true becomes a fixed text.
  EXPECT_EQ(TakeText(CallCommand(&ToTextCommand, 1, &two)), "2");
  ArgRecord yes = Value<std::int32_t>(type_code::kLogical, 1);
  EXPECT_EQ(TakeText(CallCommand(&ToTextCommand, 1, &yes)), "\xD5\xE6");

  // A byte set converts only up to its first zero byte, so ab\0cd gives ab.
  void* bytes = MakeByteSet("ab\0cd", 5);
  ArgRecord set = Value<void*>(type_code::kByteSet, bytes);
  EXPECT_EQ(TakeText(CallCommand(&ToTextCommand, 1, &set)), "ab");
  FreeMemory(bytes);

  std::uint32_t sizes[] = {3};
  // The short array's element bytes, starting at byte 8 after the header, are read as text: the
  // four written bytes give hiyo.
  void* array = MakeArray(1, sizes, 2);
  std::memcpy(static_cast<std::uint8_t*>(array) + 8, "hiyo", 4);
  ArgRecord shorts = Value<void*>(type_code::kShort | type_code::kArrayBit, array);
  EXPECT_EQ(TakeText(CallCommand(&ToTextCommand, 1, &shorts)), "hiyo");
  // The same block typed as a text array produces no text, so the result value is 0.
  ArgRecord texts = Value<void*>(type_code::kText | type_code::kArrayBit, array);
  ArgRecord none = CallCommand(&ToTextCommand, 1, &texts);
  EXPECT_EQ(none.value, 0u);
  FreeMemory(array);
}

TEST(Commands, TextLengthAndTrimSpaces) {
  // TextLengthCommand counts bytes, so two two-byte characters and a space give 5; the null text
  // gives 0.
  ArgRecord t = Text("\xD6\xD0\xCE\xC4 ");  // two Chinese characters and a space
  EXPECT_EQ(CallCommand(&TextLengthCommand, 1, &t).As<std::int32_t>(), 5);
  ArgRecord null = Text(nullptr);
  EXPECT_EQ(CallCommand(&TextLengthCommand, 1, &null).As<std::int32_t>(), 0);

  struct Case {
    const char* in;
    const char* out;
  };
  // Trimming removes ASCII spaces and the byte pair A1 A1 from both ends, in any mix. When nothing
  // is left, the result is the null text.
  for (const Case& c : {Case{"  a b  ", "a b"}, Case{"\xA1\xA1x\xA1\xA1", "x"}, Case{"\xA1\xA1\xA1\xA1", ""},
                        Case{"", ""}, Case{" \xA1\xA1 ", ""}}) {
    ArgRecord arg = Text(c.in);
    ArgRecord r = CallCommand(&TrimSpacesCommand, 1, &arg);
    if (!*c.out) {
      EXPECT_EQ(r.value, 0u) << c.in;  // the empty text is null
    }
    EXPECT_EQ(TakeText(r), c.out);
  }
  // The argument itself is left alone.
  char buffer[] = " keep ";
  ArgRecord arg = Text(buffer);
  TakeText(CallCommand(&TrimSpacesCommand, 1, &arg));
  EXPECT_STREQ(buffer, " keep ");
}

// g_box is global so both the observer lambda and the capture-free replacement box function, which
// must convert to a plain function pointer, can write to it.
struct BoxSeen {
  std::string title, text;
  HWND parent = nullptr;
  UINT style = 0;
};
BoxSeen g_box;

class MessageBoxCommand : public WindowUnitTest {
 protected:
  // Before each test the observer records the title, text and parent of every box and answers it
  // with answer_, which starts as IDOK.
  void SetUp() override {
    WindowUnitTest::SetUp();
    g_box = {};
    platform::SetMessageBoxObserver([this](HWND box, const std::string& title, const std::string& text) {
      g_box.title = title;
      g_box.text = text;
      g_box.parent = GetParent(box);
      platform::AnswerMessageBox(box, answer_);
    });
  }
  void TearDown() override {
    // The observer is removed before the base teardown so that no later box reaches this fixture.
    platform::SetMessageBoxObserver(nullptr);
    WindowUnitTest::TearDown();
  }
  int answer_ = IDOK;
};

TEST_F(MessageBoxCommand, DefaultTitleTaskModalAndAnswersMapped) {
  // The number 42 with style 0 and an omitted title: the text becomes 42, the title is the default
  // one, and IDOK maps to 0.
  ArgRecord args[3] = {Value<std::int32_t>(type_code::kInteger, 42), Value<std::int32_t>(type_code::kInteger, 0),
                       ArgRecord{}};
  ArgRecord r = CallCommand(&ShowMessageBoxCommand, 3, args);
  EXPECT_EQ(r.As<std::int32_t>(), 0);
  EXPECT_EQ(g_box.title, "\xD0\xC5\xCF\xA2\xA3\xBA");  // 信息：
  EXPECT_EQ(g_box.text, "42");

  // A yes/no box answered with IDNO returns 6, and a given title replaces the default.
  answer_ = IDNO;
  args[0] = Text("\xCA\xC7\xB7\xF1");
  args[1] = Value<std::int32_t>(type_code::kInteger, MB_YESNO);
  args[2] = Text("t");
  EXPECT_EQ(CallCommand(&ShowMessageBoxCommand, 3, args).As<std::int32_t>(), 6);
  EXPECT_EQ(g_box.title, "t");
}

TEST_F(MessageBoxCommand, StyleGetsTaskModalUnlessSystemModalAndParentComesFromAWindowReference) {
  Load({MakeWindow({})});
  // The replacement receives the parent and the final style directly; it returns IDRETRY, which
  // the command maps to 3.
  SetCommandMessageBox([](HWND parent, LPCSTR, LPCSTR, UINT style) {
    g_box.parent = parent;
    g_box.style = style;
    return IDRETRY;
  });
  // The fourth argument references the main window by its id in the low word. With style 0, the
  // command adds 0x2000 and uses the window's handle as parent.
  ArgRecord args[4] = {Text("x"), Value<std::int32_t>(type_code::kInteger, 0), ArgRecord{},
                       Value<std::uint64_t>(0x00010001, std::uint64_t{kMainWindow})};
  EXPECT_EQ(CallCommand(&ShowMessageBoxCommand, 4, args).As<std::int32_t>(), 3);
  EXPECT_EQ(g_box.style, 0x2000u);
  EXPECT_EQ(g_box.parent, WindowHandle());
  // Style 0x1000 is kept without 0x2000, and with only three arguments the parent is null.
  args[1] = Value<std::int32_t>(type_code::kInteger, 0x1000);
  CallCommand(&ShowMessageBoxCommand, 3, args);  // fewer than four: no parent
  EXPECT_EQ(g_box.style, 0x1000u);
  EXPECT_EQ(g_box.parent, nullptr);
  SetCommandMessageBox(nullptr);
}

TEST_F(WindowUnitTest, DestroyPostsTheDeferredDestroyOrClosesAtOnce) {
  Load({MakeWindow({}), MakeUnit(0x16010001, kPlain, "a"), MakeUnit(0x16010002, kPlain, "b")});
  HWND hwnd = WindowHandle();
  // A unit: its window goes at once and so does its record.
  ArgRecord unit = Value<std::uint64_t>(kPlain, (std::uint64_t{0x16010001} << 32) | kMainWindow);
  // The unit reference packs the unit id in the high 32 bits and the window id in the low 32.
  // Destroying it removes its record at once, leaving two.
  CallCommand(&DestroyCommand, 1, &unit);
  EXPECT_EQ(Form().IndexOf(0x16010001), -1);
  EXPECT_EQ(Form().units.size(), 2u);

  // The window: only after the current message has been handled.
  ArgRecord self = Value<std::uint64_t>(kWindowTypeId, std::uint64_t{kMainWindow});
  // The window stays a window, marked closing, until Pump handles the posted destroy.
  CallCommand(&DestroyCommand, 1, &self);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_TRUE(Window()->Closing());
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
  // The records came back with the load snapshot.
  EXPECT_NE(Form().IndexOf(0x16010001), -1);

  // At once; and a reference to a window that is not loaded does nothing.
  FormManager::Instance().LoadStartWindow(kMainWindow);
  // LoadStartWindow loads the window again. A true logical second argument destroys it at once,
  // and repeating the call on the unloaded window has no effect.
  hwnd = WindowHandle();
  ArgRecord withAtOnce[2] = {self, Value<std::int32_t>(type_code::kLogical, 1)};
  CallCommand(&DestroyCommand, 2, withAtOnce);
  EXPECT_FALSE(IsWindow(hwnd));
  CallCommand(&DestroyCommand, 2, withAtOnce);
}

TEST_F(WindowUnitTest, MenuCommandsStayWithTheirItemsAfterDestroyRemovesAUnit) {
  // The handler offset is (event + 12) * sizeof(HandlerFn), because the fixture's table starts at
  // event -12, matching HandlerFor.
  auto item = [](std::uint32_t id, const std::string& caption, std::uint32_t shortcut) {
    UnitDescription u;
    u.unitId = id;
    u.typeId = kMenuItemTypeId;
    u.menuCaption = caption;
    u.menuShortcut = shortcut;
    u.menuHandler = static_cast<std::uint32_t>((0 + 12) * sizeof(HandlerFn));  // logs event 0
    return u;
  };
  // The key sits in the low word and the FCONTROL flag in the high word.
  constexpr std::uint32_t kCtrlN = 'N' | (std::uint32_t{FCONTROL} << 16);
  Load({MakeWindow({}), MakeUnit(0x16010001, kPlain, "a"), item(0x26010002, "First", 0),
        item(0x26010003, "Second", kCtrlN)});
  ArgRecord unit = Value<std::uint64_t>(kPlain, (std::uint64_t{0x16010001} << 32) | kMainWindow);
  // Removing a unit shifts the unit records; the rest of the test checks that each menu item still
  // raises its own unit's event.
  CallCommand(&DestroyCommand, 1, &unit);
  ASSERT_EQ(Form().IndexOf(0x16010001), -1);
  g_log.clear();

  // Each item of the bar, chosen by its command, raises its own event.
  const auto* items = platform::MenuItems(GetMenu(WindowHandle()));
  ASSERT_EQ(items->size(), 2u);
  // WM_COMMAND with an item's id raises event 0 for that item, logged as unit id in hex, a colon,
  // then the event.
  for (const platform::MenuItem& m : *items) SendMessageA(WindowHandle(), WM_COMMAND, m.id, 0);
  // So does the shortcut of the second.
  hl->KeyDown(VK_CONTROL);
  Key('N');
  hl->KeyUp(VK_CONTROL);
  Pump();
  // The log holds one entry per item, plus a second entry for the second item raised through
  // Ctrl+N.
  EXPECT_EQ(g_log, (std::vector<std::string>{"26010002:0", "26010003:0", "26010003:0"}));
}

}  // namespace
}  // namespace wutest
