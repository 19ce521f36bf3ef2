// A small image for the window manager tests: a library with the window kind,
// a test kind ("TestBox") of our own, a windowless kind, a paged container and
// a kind that raises no events; a subroutine table for the bindings; and a
// headless backend per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ondra/contract/program_image.h"
#include "platform/framework.h"
#include "platform/headless.h"
#include "runtime/windows/form_manager.h"
#include "runtime/windows/template_writer.h"
#include "support/program_image.h"
#include "test_support.h"

namespace wmtest {

using namespace ondra;

// Kinds of the test library (library 1).
constexpr std::uint32_t kTestBox = 0x00010002;
constexpr std::uint32_t kWindowless = 0x00010003;
constexpr std::uint32_t kPages = 0x00010004;
constexpr std::uint32_t kSilent = 0x00010005;  // raises no events
constexpr std::uint32_t kUnlinkedSlot = 0x00010006;  // all-zero record
constexpr std::uint32_t kStoppable = 0x00010007;     // told to stop when its window goes
constexpr std::uint32_t kMainWindow = 0x52010001;

// TestBox own properties: 0 caption (text), 1 font, 2 number, 3 logical that
// only a re-creation shows, 4 choice, 5 picture bytes.
class TestUnit : public platform::Wnd {
 public:
  std::uint32_t windowKey = 0, unitKey = 0;
  UINT controlId = 0;
  std::string caption;
  std::vector<std::uint8_t> font;
  std::int32_t number = 0;
  std::int32_t flag = 0;
  std::int32_t choice = 0;
  std::vector<std::uint8_t> picture;
  int created = 0;  // how many units of the form existed when this one was made
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // A BN_CLICKED sent to the window raises event 0 from inside the dispatch
  // of both the window and this unit, as a button's click does.
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PostNcDestroy() override;
  // The current page of a paged container (answered to TCM_GETCURSEL).
  LRESULT page = 0;
};

// Everything the handlers see, in order.
extern std::vector<std::string> g_log;
// Handlers: index into the subroutine table = offset / sizeof(HandlerFn).
std::uint32_t HandlerOffset(int index);
enum Handler : int {
  kLogCreated,      // logs "created:<number of live units>"
  kLogEvent,        // logs "event<n>:<args>"
  kReturnFalse,     // returns a value of 0
  kLogSource,       // logs the current event source
  kLogStack,        // logs the stack slots in hex
  kLogOther,        // logs "other"
  kLoadWhileRunning,
  kCloseAndReload,  // closes the main window (deferred) and loads it again
  kCloseNow,        // destroys the main window at once
  kHandlerCount
};

// The test kinds' KindData writers.
void RegisterTestWriters();
// CreateUnit calls of the test kinds so far.
extern int g_creations;

UnitDescription Window(const std::string& caption, std::uint32_t state = 1);
UnitDescription Box(std::uint32_t unitId, const std::string& caption, std::uint32_t typeId = kTestBox);
std::vector<std::uint8_t> TestBoxKindData(const std::string& caption, std::int32_t number = 0);

class WindowManagerTest : public testsupport::ProgramImageTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the forms, makes them the image's template and runs InitRuntime.
  void Install(const std::vector<FormDescription>& forms);
  void InstallBytes(std::vector<std::uint8_t> bytes);
  FormManager& fm() { return FormManager::Instance(); }
  WindowForm& Form(std::uint32_t id = kMainWindow) { return *fm().FindForm(id); }
  TestUnit* Unit(std::uint32_t unitId, std::uint32_t windowId = kMainWindow);
  HWND WindowOf(std::uint32_t windowId = kMainWindow);
};

}  // namespace wmtest
