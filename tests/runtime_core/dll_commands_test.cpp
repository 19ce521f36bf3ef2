/*
 * Checks DllCommandTable, which pairs each entry number with a library name and an export name,
 * resolves the function on the first Resolve and serves later calls for that entry from the table.
 * Libraries are found by bare name next to the executable, by absolute path as given, or, for an
 * empty name, among the system libraries. Exports are found by name or by '#' and an ordinal. A
 * pending by-handle request looks in one given module. Each failure shows an error box naming the
 * export and, where given, the library.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel.h"
#include "runtime/core/dll_commands.h"
#include "runtime/core/runtime_texts.h"
#include "test_support.h"

namespace ondra {
namespace {

// Function pointers of other types travel through the plain code-pointer type.
template <typename F>
F Cast(FARPROC p) {
  // Both helpers pass through void (*)(), so a function pointer of any signature can travel as
  // FARPROC and be cast back to its real type before the call.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
}
template <typename F>
FARPROC Export(F f) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}

int Twelve() { return 12; }
int OnlyInUser() { return 32; }

std::string ExecutableDirectory() {
  char buf[MAX_PATH] = {};
  // GetModuleFileNameA returns the number of characters written, which bounds the string; if the
  // path holds no '/', rfind gives npos and substr keeps the whole path.
  std::string path(buf, GetModuleFileNameA(nullptr, buf, MAX_PATH));
  return path.substr(0, path.rfind('/'));
}

TEST(DllCommands, ResolvesByNameInTheExecutableDirectoryAndOnlyOnce) {
  // The fixture lies next to the test executable; the bare name finds it there.
  const char* libraries[] = {FIXTURE_DLL_NAME, FIXTURE_DLL_PATH};
  const char* exports[] = {"FixtureAdd", "FixtureAnswer"};
  DllCommandTable table;
  // Entries are numbered from 0, and entry i uses libraries[i] with exports[i].
  table.Assign(2, libraries, exports);
  table.SetExecutableDirectory(ExecutableDirectory());

  auto add = Cast<int (*)(int, int)>(table.Resolve(0));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  HMODULE module = table.ModuleOf(0);
  EXPECT_NE(module, nullptr);
  // A second call is served from the table.
  EXPECT_EQ(Cast<int (*)(int, int)>(table.Resolve(0)), add);
  EXPECT_EQ(table.ModuleOf(0), module);

  auto answer = Cast<int (*)()>(table.Resolve(1));  // an absolute path is loaded as given
  EXPECT_EQ(answer(), 42);
  table.Release();
  EXPECT_EQ(table.Count(), 0u);
}

TEST(DllCommands, OrdinalsAndTheSystemLibrarySearch) {
  // The last argument registers ordinal 12, which the "#12" export name below selects.
  platform::RegisterExport("ondra_test_exports", "Twelve", Export(&Twelve), 12);
  platform::RegisterExport("user32", "OndraTestOnlyInUser", Export(&OnlyInUser));
  // An empty library name makes Resolve search the system libraries for the export.
  const char* libraries[] = {"ondra_test_exports", ""};
  const char* exports[] = {"#12", "OndraTestOnlyInUser"};
  DllCommandTable table;
  table.Assign(2, libraries, exports);
  table.SetExecutableDirectory(ExecutableDirectory());

  EXPECT_EQ(Cast<int (*)()>(table.Resolve(0))(), 12);
  // Kernel32 and Gdi32 are tried first and lack it; User32 has it.
  EXPECT_EQ(Cast<int (*)()>(table.Resolve(1))(), 32);
  EXPECT_EQ(table.ModuleOf(1), GetModuleHandleA("User32.dll"));
  table.Release();
}

TEST(DllCommands, PendingByHandleCallLooksOnlyInThatModule) {
  platform::RegisterExport("ondra_test_exports", "Twelve", Export(&Twelve), 12);
  HMODULE module = LoadLibraryA("ondra_test_exports");
  ASSERT_NE(module, nullptr);
  DllCommandTable table;
  // The pending handle and name serve the next Resolve, whatever entry number it is given.
  table.SetPendingByHandle(module, "#12");
  EXPECT_EQ(Cast<int (*)()>(table.Resolve(0))(), 12);
  // The pending state is used once; a missing export is reported by name.
  table.SetPendingByHandle(module, "Missing");
  test::BoxShown box = test::ExpectBox([&] { table.Resolve(0); });
  EXPECT_EQ(box.text, BuildErrorBoxText(FormatRuntimeText(texts::kDllExportMissing, {"Missing"}).c_str(), 0));
  FreeLibrary(module);
}

TEST(DllCommands, FailuresNameTheExportAndTheLibrary) {
  const char* libraries[] = {"", FIXTURE_DLL_PATH, "no_such_library.so"};
  const char* exports[] = {"OndraNoSuchExport", "Missing", "FixtureAdd"};
  DllCommandTable table;
  table.Assign(3, libraries, exports);
  struct Case {
    int number;
    std::string text;
  };
  const Case cases[] = {
      {0, FormatRuntimeText(texts::kDllExportMissing, {"OndraNoSuchExport"})},
      {1, FormatRuntimeText(texts::kDllLibraryExportMissing, {FIXTURE_DLL_PATH, "Missing"})},
      {2, FormatRuntimeText(texts::kDllLibraryExportMissing, {"no_such_library.so", "FixtureAdd"})},
  };
  for (const Case& c : cases) {
    test::BoxShown box = test::ExpectBox([&] { table.Resolve(c.number); });
    EXPECT_EQ(box.text, BuildErrorBoxText(c.text.c_str(), 0)) << c.number;
    // A failed lookup leaves no module recorded for the entry.
    EXPECT_EQ(table.ModuleOf(static_cast<std::size_t>(c.number)), nullptr);
  }
}

}  // namespace
}  // namespace ondra
