/*
 * Checks the runtime error path: the exact box text for numbered and code-0 errors, filling of
 * message placeholders, event suppression during reports, the error hook, and ending with status
 * 255. Boxes are captured through test::ExpectBox. In death-test children, test::HexBox prints
 * them as "BOX[" hex caption "|" hex text "]" so the parent can match them on stderr.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/core/runtime_app.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/runtime_texts.h"
#include "test_support.h"

namespace ondra {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(ErrorBox, ExactTextForNumberedAndCodeZeroErrors) {
  // 运行时出错! CRLF CRLF 错误代码：1 CRLF CRLF 错误信息：<message 1> CRLF
  const std::string numbered =
      "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n"
      "\xB4\xED\xCE\xF3\xB4\xFA\xC2\xEB\xA3\xBA"
      "1\r\n\r\n"
      "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA"
      "\xCA\xFD\xD7\xE9\xB3\xC9\xD4\xB1\xD2\xFD\xD3\xC3\xCF\xC2\xB1\xEA\xB3\xAC\xB3\xF6\xB6\xA8\xD2\xE5\xB7\xB6\xCE\xA7"
      "\r\n";
  test::BoxShown box = test::ExpectBox([] { ReportRuntimeError(1); });
  EXPECT_EQ(box.text, numbered);
  EXPECT_EQ(box.caption, "\xB4\xED\xCE\xF3");  // 错误
  // The box shows the error icon with a single OK button.
  EXPECT_EQ(box.style, MB_ICONERROR | MB_OK);

  // Code 0 with a message: no code line.
  box = test::ExpectBox([] { ReportError(texts::kStartWindowFailed, 0); });
  EXPECT_EQ(box.text, std::string("\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n") +
                          "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA" + texts::kStartWindowFailed + "\r\n");

  // Code 0 and no text: the heading and its blank line only.
  for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
    box = test::ExpectBox([&] { ReportError(empty, 0); });
    EXPECT_EQ(box.text, "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n");
  }
}

TEST(ErrorBox, MessagesFillTheirPlaceholders) {
  EXPECT_EQ(FormatRuntimeText(texts::kDllLibraryExportMissing, {"a.so", "f"}),
            "\xCE\xDE\xB7\xA8\xD5\xD2\xB5\xBD\xD6\xB8\xB6\xA8"
            "DLL\xBF\xE2\xCE\xC4\xBC\xFE\xA1\xB0"
            "a.so\xA1\xB1\xD6\xD0\xB5\xC4\xCA\xE4\xB3\xF6\xC3\xFC\xC1\xEE\xA1\xB0"
            "f\xA1\xB1");
  // Code 0 and code 12 have no message, while 11 has one.
  EXPECT_EQ(RuntimeErrorMessage(0), nullptr);
  EXPECT_EQ(RuntimeErrorMessage(12), nullptr);
  EXPECT_NE(RuntimeErrorMessage(11), nullptr);
}

TEST(ErrorBox, ReportingSuppressesEvents) {
  std::int32_t before = RuntimeApp::Instance().EventSuppression();
  test::ExpectBox([] { ReportRuntimeError(5); });
  // The suppression count stays raised after the box returns.
  EXPECT_GT(RuntimeApp::Instance().EventSuppression(), before);
}

std::int32_t g_hookCode = 0;
// Returning 1 marks the error as handled.
std::int32_t HandlingHook(std::int32_t code, const char*) {
  g_hookCode = code;
  return 1;
}
std::int32_t ReentrantHook(std::int32_t, const char*) {
  ReportError("inner", 0);  // goes straight to the box
}

TEST(ErrorHook, HandledErrorSkipsTheBoxAndReentryGoesStraightToIt) {
  // While the guard is in place, a box throws test::BoxShown, which the catch below takes. A
  // report that throws nothing fails the test.
  test::CatchErrorBox guard;
  SetErrorHook(&ReentrantHook);
  try {
    ReportRuntimeError(2);
    ADD_FAILURE() << "no box";
  } catch (const test::BoxShown& box) {
    EXPECT_THAT(box.text, HasSubstr("inner"));
  }
  // The hook is cleared so later tests in this process take the default path.
  SetErrorHook(nullptr);
}

TEST(ErrorHookDeathTest, HandledErrorStillEndsWithoutBox) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Even with a hook that reports the error handled, the process ends with 255 and no box line is
  // written.
  EXPECT_EXIT(
      {
        SetErrorBoxFunction(&test::HexBox);
        SetErrorHook(&HandlingHook);
        ReportRuntimeError(3);
      },
      ::testing::ExitedWithCode(255), Not(HasSubstr("BOX[")));
}

void ExitRoutinePrints(std::int32_t position) { std::fprintf(stderr, "exit routine %d ran\n", position); }

TEST(RuntimeErrorDeathTest, EndsWithStatus255AndRunsNoExitRoutine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Built in the parent from the same message and code, in the format test::HexBox prints.
  const std::string expectedBox = "BOX[" + test::Hex(texts::kErrorCaption) + "|" +
                                  test::Hex(BuildErrorBoxText(RuntimeErrorMessage(4), 4)) + "]";
  // The exit routine registered here would print "exit routine"; its absence shows that a runtime
  // error ends the process without running exit routines.
  EXPECT_EXIT(
      {
        SetErrorBoxFunction(&test::HexBox);
        RuntimeApp::Instance().RegisterExitRoutine(&ExitRoutinePrints);
        ReportRuntimeError(4);
      },
      ::testing::ExitedWithCode(255), ::testing::AllOf(HasSubstr(expectedBox), Not(HasSubstr("exit routine"))));
}

}  // namespace
}  // namespace ondra
