/*
 * Exercises RuntimeApp and NotifySystem: program start and normal end, ending from a worker
 * thread, idle callbacks, the message loop ending when its window closes, the object registry and
 * optional components. The end-of-program tests run inside death-test children and match the
 * markers that Print writes to stderr, because the process exits rather than returning. The other
 * tests run in-process on the headless backend and share the RuntimeApp::Instance() singleton.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/core/notify_system.h"
#include "runtime/core/runtime_app.h"
#include "runtime/core/service_table.h"
#include "runtime/core/window_manager.h"
#include "test_support.h"

namespace ondra {
namespace {

using ::testing::HasSubstr;

// Each marker is a name, a number and ';'. stderr is flushed at once so the markers survive a
// process that ends through ExitProcess.
void Print(const char* what, std::intptr_t n) {
  std::fprintf(stderr, "%s%ld;", what, static_cast<long>(n));
  std::fflush(stderr);
}

void RoutineA(std::int32_t position) { Print("A", position); }
void RoutineB(std::int32_t position) { Print("B", position); }

// Serves as the single library's notification entry. It logs every code it gets, and for code 1 it
// also checks that param1 is NotifySystem's address.
std::intptr_t RecordingLibrary(std::int32_t code, std::intptr_t param1, std::intptr_t) {
  Print("lib", code);
  if (code == 1 && param1 == reinterpret_cast<std::intptr_t>(&NotifySystem)) Print("gotNotifySystem", 1);
  return 0;
}

// A small image: run mode 3, a constants segment, one library.
const char kConstants[] = "\0literal";
LibraryRecord g_library = [] {
  LibraryRecord r;
  r.notifyLibrary = &RecordingLibrary;
  return r;
}();
const LibraryRecord* g_libraries[] = {&g_library};
// The header names kConstants as the constants segment, so kConstants + 3 below falls inside it,
// and lists g_library as its only library.
const ProgramHeader g_header = [] {
  ProgramHeader h;
  h.runMode = 3;
  h.imageVersion = 0x10182;
  h.constants = kConstants;
  h.constantsSize = sizeof kConstants;
  h.libraryCount = 1;
  h.libraries = g_libraries;
  return h;
}();

// The expected output shows code 1 reaching the library before the first marker printed here, and
// code 6 reaching it after the exit routines.
int Entry() {
  Helper<InitRuntimeFn>(kInitRuntime)();
  RuntimeApp& app = RuntimeApp::Instance();
  char cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, cwd);
  // The test set the working directory to "/" first, so cwdIsExeDir shows that start-up moved it
  // to the executable directory.
  Print(app.ExecutableDirectory() == cwd ? "cwdIsExeDir" : "cwdElsewhere", 1);
  Print("version", app.RuntimeVersion());
  Print("constant", IsConstantAddress(kConstants + 3));
  Print("hiddenOwner", IsWindow(app.HiddenOwner()));
  auto reg = Helper<RegisterExitRoutineFn>(kRegisterExitRoutine);
  reg(&RoutineA);
  reg(&RoutineB);
  // A is registered a second time. The expected "A0;B1;" shows the duplicate is dropped and each
  // routine receives its registration position.
  reg(&RoutineA);
  app.RunMessageLoop();  // no window open: returns at once
  return 0;
}

TEST(RuntimeAppDeathTest, NormalEndRunsExitRoutinesOnceInOrderAndNotifiesLibraries) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // ExitProcess hands RunFramework's result on as the exit status, which must be 0 for a normal
  // end.
  EXPECT_EXIT(
      {
        platform::UseHeadlessBackend();
        SetCurrentDirectoryA("/");
        RuntimeApp::Instance().SetApplication(&g_header, &Entry);
        ExitProcess(static_cast<UINT>(platform::RunFramework(0, nullptr)));
      },
      ::testing::ExitedWithCode(0),
      HasSubstr("lib1;gotNotifySystem1;cwdIsExeDir1;version65923;constant1;hiddenOwner1;A0;B1;lib6;"));
}

TEST(RuntimeAppDeathTest, EndProgramFromAWorkerThreadCleansUpOnTheMainThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // "loop ended" and status 1 are reached only if the main loop returns. Status 5 with "A0;" shows
  // the main thread ran the exit routine and ended the process instead.
  EXPECT_EXIT(
      {
        platform::UseHeadlessBackend();
        RuntimeApp& app = RuntimeApp::Instance();
        app.InitRuntime();
        app.RegisterExitRoutine(&RoutineA);
        std::thread worker([] { GetServiceTable().EndProgram(5); });
        worker.detach();
        // The main thread waits for messages; the worker's request arrives as one.
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
        std::fprintf(stderr, "loop ended");
        ExitProcess(1);
      },
      ::testing::ExitedWithCode(5), HasSubstr("A0;"));
}

int g_idleCalls[2] = {0, 0};
std::vector<std::intptr_t> g_idleOrder;
// Counts calls per value of which and records their order; which is the callback's third field.
void CountIdle(std::intptr_t which) {
  ++g_idleCalls[which];
  g_idleOrder.push_back(which);
}

TEST(IdleCallbacks, RunFromTheLastRegisteredAndDroppedWhenTheirWindowIsGone) {
  platform::UseHeadlessBackend();
  WNDCLASSA wc{};
  wc.lpfnWndProc = &DefWindowProcA;
  wc.lpszClassName = "OndraIdleTest";
  RegisterClassA(&wc);
  HWND kept = CreateWindowExA(0, "OndraIdleTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND gone = CreateWindowExA(0, "OndraIdleTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  RuntimeApp& app = RuntimeApp::Instance();
  IdleCallback first{kept, &CountIdle, 0};
  IdleCallback second{gone, &CountIdle, 1};
  // Code 1012 takes an IdleCallback's address and answers 0; both records are added, as the count
  // of 2 shows.
  EXPECT_EQ(NotifySystem(1012, reinterpret_cast<std::intptr_t>(&first), 0), 0);
  NotifySystem(1012, reinterpret_cast<std::intptr_t>(&second), 0);
  IdleCallback duplicate{kept, &CountIdle, 1};
  // Rejected because kept already has a callback, even though the parameter differs; a null window
  // is rejected too.
  EXPECT_FALSE(app.AddIdleCallback(duplicate));
  EXPECT_FALSE(app.AddIdleCallback(IdleCallback{nullptr, &CountIdle, 0}));
  EXPECT_EQ(app.IdleCallbackCount(), 2u);

  app.RunIdleCallbacks();
  // The last registered runs first: second (1), then first (0).
  EXPECT_EQ(g_idleOrder, (std::vector<std::intptr_t>{1, 0}));

  DestroyWindow(gone);
  // gone's callback is dropped on this run: first has now run twice, second stays at one call, and
  // one record remains.
  app.RunIdleCallbacks();
  EXPECT_EQ(g_idleCalls[0], 2);
  EXPECT_EQ(g_idleCalls[1], 1);
  EXPECT_EQ(app.IdleCallbackCount(), 1u);

  // Code 1013 with a window removes that window's callback.
  NotifySystem(1013, reinterpret_cast<std::intptr_t>(kept), 0);
  EXPECT_EQ(app.IdleCallbackCount(), 0u);
  DestroyWindow(kept);
}

// A window manager with one form whose window is `window`.
struct OneFormManager : WindowManager {
  HWND window = nullptr;
  void LoadTemplate(const ProgramHeader&) override {}
  // Only AnyFormOpen has behaviour: it is true while window exists. Every other override does
  // nothing or answers 0, false or empty.
  bool AnyFormOpen() override { return window && IsWindow(window); }
  void DestroyAllForms() override {}
  void LoadStartWindow(std::uint32_t) override {}
  std::uint64_t ReadProperty(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t) override { return 0; }
  void WriteProperty(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t, std::uint64_t) override {}
  std::uint64_t ReadUnitDataProperty(std::uint32_t, void*, std::int32_t, std::int32_t) override { return 0; }
  void WriteUnitDataProperty(std::uint32_t, void*, std::int32_t, std::int32_t, std::uint64_t) override {}
  std::vector<std::uint32_t> LoadedForms() override { return {}; }
  bool RaiseIdleEvent(std::uint32_t, DWORD) override { return false; }
  bool Notify(std::int32_t, std::intptr_t, std::intptr_t, std::intptr_t&) override { return false; }
};

constexpr UINT kCloseYourself = WM_APP + 50;
LRESULT ClosingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kCloseYourself) {
    DestroyWindow(hwnd);
    // The app is told only after DestroyWindow, so AnyFormOpen already answers false when it
    // checks.
    RuntimeApp::Instance().OnWindowObjectDestroyed();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(MessageLoop, LastWindowClosedEndsTheLoopOnlyOnceItHasStarted) {
  platform::UseHeadlessBackend();
  WNDCLASSA wc{};
  wc.lpfnWndProc = &ClosingProc;
  wc.lpszClassName = "OndraLoopTest";
  RegisterClassA(&wc);
  OneFormManager manager;
  RuntimeApp& app = RuntimeApp::Instance();
  app.SetWindowManager(&manager);
  MSG msg;

  // Before the loop: closing a window posts nothing.
  ASSERT_FALSE(app.LoopStarted());
  manager.window = CreateWindowExA(0, "OndraLoopTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SendMessageA(manager.window, kCloseYourself, 0, 0);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));

  // In the loop: the window closes itself and the loop returns.
  manager.window = CreateWindowExA(0, "OndraLoopTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Posted rather than sent, so the close happens inside RunMessageLoop once the loop has started.
  PostMessageA(manager.window, kCloseYourself, 0, 0);
  app.RunMessageLoop();
  EXPECT_TRUE(app.LoopStarted());
  EXPECT_FALSE(IsWindow(manager.window));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));  // WM_QUIT was taken by the loop
  app.SetWindowManager(nullptr);
}

struct Tracked : RuntimeObject {
  explicit Tracked(int* log) : log_(log) {}
  // Close adds 1 and destruction adds 10, so a log of 11 means exactly one of each.
  ~Tracked() override { *log_ += 10; }
  void Close() override { *log_ += 1; }
  int* log_;
};

TEST(NotifySystem, AnswersItsOwnCodes) {
  EXPECT_EQ(NotifySystem(1004, 0, 0), 1);
  EXPECT_EQ(NotifySystem(1005, 0, 0), 0x30005);
  EXPECT_EQ(NotifySystem(2030, 0, 0), static_cast<std::intptr_t>(RuntimeApp::Instance().RunMode()));
  // Unknown codes answer 0 whatever the parameters.
  for (std::int32_t unknown : {0, 999, 1007, 2002, 2034, 99999}) EXPECT_EQ(NotifySystem(unknown, 1, 2), 0) << unknown;
  // Codes of the window manager answer "not available" while none is installed.
  EXPECT_EQ(NotifySystem(1002, 0x00010002, 0), 0);
  EXPECT_EQ(NotifySystem(2005, 0, 0), -1);

  // With -1, param2 of 1 answers 0 without a box, while param2 of 0 shows a box whose text
  // contains -1.
  EXPECT_EQ(NotifySystem(2024, -1, 1), 0);  // quiet allocation failure
  test::BoxShown box = test::ExpectBox([] { NotifySystem(2024, -1, 0); });
  EXPECT_THAT(box.text, HasSubstr("-1"));

  char dir[MAX_PATH] = {};
  // Code 1006 with 2001 copies the executable directory and a trailing '/' into the caller's
  // buffer, and answers 1.
  EXPECT_EQ(NotifySystem(1006, 2001, reinterpret_cast<std::intptr_t>(dir)), 1);
  EXPECT_EQ(std::string(dir), RuntimeApp::Instance().ExecutableDirectory() + "/");

  std::uint8_t iid[16] = {};
  EXPECT_EQ(NotifySystem(2036, 0x00010030, reinterpret_cast<std::intptr_t>(iid)), 1);
  const std::uint8_t expected[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  EXPECT_EQ(std::memcmp(iid, expected, 16), 0);
}

TEST(NotifySystem, ObjectRegistry) {
  int log = 0;
  auto object = new Tracked(&log);
  auto key = reinterpret_cast<std::intptr_t>(static_cast<RuntimeObject*>(object));
  // Code 2011 answers -1 for an object not yet registered.
  EXPECT_EQ(NotifySystem(2011, key, 0), -1);
  NotifySystem(2012, key, 7);
  NotifySystem(2012, key, 9);  // already registered: unchanged
  EXPECT_EQ(NotifySystem(2011, key, 0), 7);
  NotifySystem(2014, 0, 0);  // closes and deletes
  EXPECT_EQ(log, 11);
  EXPECT_EQ(NotifySystem(2013, key, 0), 0);

  auto other = new Tracked(&log);
  NotifySystem(1008, reinterpret_cast<std::intptr_t>(static_cast<RuntimeObject*>(other)), 0);
  // 21 is the earlier 11 plus one more Close and destruction, so code 1008 disposed of other.
  EXPECT_EQ(log, 21);
}

std::int32_t g_initialised = 0;
std::int32_t InitialiseNothing() {
  ++g_initialised;
  return 0;
}
std::int32_t InitialiseOk() { return 1; }
void* LookUpName(const char* name) { return const_cast<char*>(name); }

TEST(OptionalComponents, FirstLookUpInitialisesOnceAndZeroDisables) {
  RuntimeApp& app = RuntimeApp::Instance();
  app.SetOptionalComponent(0, {&InitialiseNothing, &LookUpName, nullptr});
  // InitialiseNothing returns 0, so the component stays disabled. The repeated lookup does not
  // call the initialiser again, which leaves g_initialised at 1.
  EXPECT_EQ(app.LookUpComponentFunction(0, "RemovePlayer"), nullptr);
  EXPECT_EQ(app.LookUpComponentFunction(0, "RemovePlayer"), nullptr);
  EXPECT_EQ(g_initialised, 1);

  app.SetOptionalComponent(1, {&InitialiseOk, &LookUpName, nullptr});
  // LookUpName returns its argument, so a working slot gives back "f".
  EXPECT_STREQ(static_cast<const char*>(app.LookUpComponentFunction(1, "f")), "f");
  app.SetOptionalComponent(1, {&InitialiseOk, nullptr, nullptr});  // incomplete: the slot is emptied
  EXPECT_EQ(app.LookUpComponentFunction(1, "f"), nullptr);
}

}  // namespace
}  // namespace ondra
