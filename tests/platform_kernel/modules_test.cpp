/*
 * Exercises LoadLibraryA, GetModuleHandleA, GetProcAddress and FreeLibrary. System library names,
 * in any case and with or without ".dll", resolve to the layer's built-in modules. Exports are
 * found by case-sensitive name or by ordinal, and RegisterExport adds more exports to a named
 * module. A real shared object loaded from KERNEL_TEST_MODULE_PATH is reference counted, and a
 * handle whose last reference is freed stays invalid. Failures return null or FALSE and set
 * GetLastError.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel.h"

namespace {

// Returns INT_PTR to match the FARPROC signature, so the registered export can be called through
// byName directly.
INT_PTR Seven() { return 7; }

TEST(Modules, SystemNamesResolveToTheLayersOwnExports) {
  HMODULE kernel = LoadLibraryA("kernel32");
  ASSERT_NE(kernel, nullptr);
  const char* names[] = {"KERNEL32.DLL", "Kernel32.dll", "User32.dll", "Gdi32.dll",
                         "Advapi32.dll", "Mpr.dll",      "Shell32.dll", "shell32"};
  for (const char* name : names) {
    HMODULE h = LoadLibraryA(name);
    EXPECT_NE(h, nullptr) << name;
    // Only the names that start with K or k share kernel's handle; each other system name has its
    // own.
    EXPECT_EQ(h == kernel, std::string(name).find_first_of("Kk") == 0) << name;
    EXPECT_TRUE(FreeLibrary(h)) << name;
  }
  EXPECT_EQ(GetModuleHandleA("kernel32.dll"), kernel);

  EXPECT_EQ(GetProcAddress(kernel, "GetTickCount"), platform::AsFarProc(&GetTickCount));
  // The built-in exports are numbered from 1 in table order.
  EXPECT_EQ(GetProcAddress(kernel, MAKEINTRESOURCEA(1)), platform::AsFarProc(&GetTickCount));
  EXPECT_EQ(GetProcAddress(kernel, MAKEINTRESOURCEA(2)), platform::AsFarProc(&Sleep));
  // FromFarProc casts back to a typed pointer. 10 * 3 / 4 is 7.5, which MulDiv rounds to 8.
  auto mulDiv = platform::FromFarProc<int(int, int, int)>(GetProcAddress(kernel, "MulDiv"));
  ASSERT_NE(mulDiv, nullptr);
  EXPECT_EQ(mulDiv(10, 3, 4), 8);

  EXPECT_EQ(GetProcAddress(kernel, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(kernel, MAKEINTRESOURCEA(4000)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(kernel, "gettickcount"), nullptr);  // export names keep their case
  EXPECT_TRUE(FreeLibrary(kernel));
}

TEST(Modules, RegisteredExportsByNameAndOrdinal) {
  // The export gets ordinal 900 as well as its name, and only User32 receives it, so gdi32 does
  // not find it.
  platform::RegisterExport("User32.dll", "ModulesTestSeven", platform::AsFarProc(&Seven), 900);
  HMODULE user = LoadLibraryA("user32");
  ASSERT_NE(user, nullptr);
  FARPROC byName = GetProcAddress(user, "ModulesTestSeven");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName(), 7);
  EXPECT_EQ(GetProcAddress(user, MAKEINTRESOURCEA(900)), byName);
  EXPECT_EQ(GetProcAddress(LoadLibraryA("gdi32"), "ModulesTestSeven"), nullptr);
}

TEST(Modules, SharedObjectByName) {
  HMODULE so = LoadLibraryA(KERNEL_TEST_MODULE_PATH);
  ASSERT_NE(so, nullptr);
  auto answer = platform::FromFarProc<int()>(GetProcAddress(so, "ModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);

  EXPECT_EQ(GetProcAddress(so, "Missing"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(so, MAKEINTRESOURCEA(1)), nullptr);  // no ordinals on shared objects
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(so, path, MAX_PATH);
  EXPECT_NE(std::string(path, n).find("kernel_test_module"), std::string::npos);

  // A second load shares the handle and holds one more reference.
  EXPECT_EQ(LoadLibraryA(KERNEL_TEST_MODULE_PATH), so);
  // One reference is left after this call, so lookups still succeed.
  EXPECT_TRUE(FreeLibrary(so));
  EXPECT_NE(GetProcAddress(so, "ModuleAnswer"), nullptr);
  EXPECT_TRUE(FreeLibrary(so));
  // The last reference is gone: the handle is stale and stays so.
  EXPECT_FALSE(FreeLibrary(so));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetProcAddress(so, "ModuleAnswer"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Modules, FailuresAreClean) {
  EXPECT_EQ(LoadLibraryA("no-such-library-xyz.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  // A value never returned by LoadLibraryA is refused as a handle.
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(0x1234)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x1234), "GetTickCount"), nullptr);
  EXPECT_EQ(GetProcAddress(LoadLibraryA("kernel32"), nullptr), nullptr);
}

}  // namespace
