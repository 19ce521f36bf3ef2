/*
 * Exercises the kernel layer's file search, attribute, current-directory and module-path calls
 * against a real temporary folder on the host file system. Each FileSearchTest gets a fresh folder
 * from mkdtemp in SetUp and removes it in TearDown. Find drives the FindFirstFileA, FindNextFileA,
 * FindClose cycle and collects every name with its attributes into a std::map. FindWith filters
 * that map by an attribute mask, so the expected name lists are in byte order: "." and ".." first,
 * then "B.TXT" before "a.txt". The ModuleFileName test needs no folder and checks against
 * /proc/self/exe.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/kernel.h"

namespace {

namespace fs = std::filesystem;

// A folder with one of each kind of entry:
//   a.txt    5 bytes, writable        ARCHIVE
//   B.TXT    read-only                ARCHIVE | READONLY
//   .hidden  dot-file                 ARCHIVE | HIDDEN
//   sub/     directory                DIRECTORY
//   noext    no extension             ARCHIVE
class FileSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the template must be a writable array and
    // not a string literal.
    char tmpl[] = "/tmp/ondra-find-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // Each temporary ofstream closes at the end of its statement, so every file exists with its
    // final contents before chmod runs; the five bytes here are what SizesAndTimes reads back as
    // the size.
    std::ofstream(dir_ + "/a.txt") << "hello";
    std::ofstream(dir_ + "/B.TXT") << "x";
    std::ofstream(dir_ + "/.hidden") << "";
    std::ofstream(dir_ + "/noext") << "";
    // Mode 0444 removes every write bit, which the search reports as FILE_ATTRIBUTE_READONLY;
    // removing the file later depends on the folder's permissions, not the file's.
    chmod((dir_ + "/B.TXT").c_str(), 0444);
    fs::create_directory(dir_ + "/sub");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every entry the pattern finds, with its attributes.
  std::map<std::string, DWORD> Find(const std::string& pattern) {
    std::map<std::string, DWORD> found;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((dir_ + "/" + pattern).c_str(), &data);
    // A pattern that matches nothing gives an empty map, not a test failure; FailuresAreReported
    // checks the error codes for that case.
    if (h == INVALID_HANDLE_VALUE) return found;
    // A do-while is used because FindFirstFileA has already filled data with the first match.
    do found[data.cFileName] = data.dwFileAttributes;
    while (FindNextFileA(h, &data));
    // The loop must end because the entries ran out, not because of some other error.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(h));
    return found;
  }

  // Names whose attributes share a bit with the mask, the way the runtime's
  // file search filters its results.
  std::vector<std::string> FindWith(const std::string& pattern, DWORD mask) {
    std::vector<std::string> names;
    for (auto& [name, attrs] : Find(pattern))
      if (attrs & mask) names.push_back(name);
    return names;
  }

  std::string dir_;
};

TEST_F(FileSearchTest, AttributesOfEachKindOfEntry) {
  auto all = Find("*.*");
  // ARCHIVE marks every plain file whatever its mode, and the search lists "." and ".." as
  // directories.
  std::map<std::string, DWORD> expected = {
      {".", FILE_ATTRIBUTE_DIRECTORY},
      {"..", FILE_ATTRIBUTE_DIRECTORY},
      {".hidden", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
      {"B.TXT", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
      {"a.txt", FILE_ATTRIBUTE_ARCHIVE},
      {"noext", FILE_ATTRIBUTE_ARCHIVE},
      {"sub", FILE_ATTRIBUTE_DIRECTORY},
  };
  EXPECT_EQ(all, expected);
  EXPECT_EQ(GetFileAttributesA((dir_ + "/B.TXT").c_str()), expected["B.TXT"]);
  EXPECT_EQ(GetFileAttributesA((dir_ + "/sub").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA((dir_ + "/missing").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileSearchTest, FilteringByAttributeMask) {
  using V = std::vector<std::string>;
  // "." and ".." count as directories, so they come back alongside sub.
  EXPECT_EQ(FindWith("*", FILE_ATTRIBUTE_DIRECTORY), (V{".", "..", "sub"}));
  EXPECT_EQ(FindWith("*", FILE_ATTRIBUTE_HIDDEN), (V{".hidden"}));
  EXPECT_EQ(FindWith("*", FILE_ATTRIBUTE_READONLY), (V{"B.TXT"}));
  // A combined mask gives the union: B.TXT through its read-only bit, the three directories
  // through theirs.
  EXPECT_EQ(FindWith("*", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY), (V{".", "..", "B.TXT", "sub"}));
}

TEST_F(FileSearchTest, PatternsMatchWithoutRegardToCase) {
  using V = std::vector<std::string>;
  // All bits are set, so no entry is filtered out and only the pattern decides.
  const DWORD any = 0xFFFFFFFF;
  EXPECT_EQ(FindWith("*.txt", any), (V{"B.TXT", "a.txt"}));
  // '?' matches exactly one character, and case is ignored on both sides.
  EXPECT_EQ(FindWith("?.TxT", any), (V{"B.TXT", "a.txt"}));
  EXPECT_EQ(FindWith("no*", any), (V{"noext"}));
  // An exact name also matches regardless of case, and the result carries the name as it is
  // stored.
  EXPECT_EQ(FindWith("A.TXT", any), (V{"a.txt"}));
  // '*' may match zero or more characters; only noext both contains an e and ends in t.
  EXPECT_EQ(FindWith("*e*t", any), (V{"noext"}));
}

TEST_F(FileSearchTest, SizesAndTimes) {
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA((dir_ + "\\a.txt").c_str(), &data);  // backslash reads as '/'
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  // Later than 2001-01-01 in 100 ns ticks since 1601.
  unsigned long long written =
      (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  // The high word is shifted up 32 bits and joined to the low word, so the comparison uses one
  // 64-bit tick count.
  EXPECT_GT(written, 126227808000000000ULL);
  FindClose(h);
}

TEST_F(FileSearchTest, FailuresAreReported) {
  WIN32_FIND_DATAA data;
  // No match in an existing folder gives ERROR_FILE_NOT_FOUND, while a missing folder gives
  // ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(FindFirstFileA((dir_ + "/*.bmp").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA((dir_ + "/nowhere/*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA("", &data), INVALID_HANDLE_VALUE);

  HANDLE h = FindFirstFileA((dir_ + "/a.txt").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // A search for one exact name has a single result, so the first FindNextFileA already runs out.
  EXPECT_FALSE(FindNextFileA(h, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(h));
  // A closed handle is refused by a second FindClose and by FindNextFileA.
  EXPECT_FALSE(FindClose(h));
  EXPECT_FALSE(FindNextFileA(h, &data));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileSearchTest, CurrentDirectoryRoundTrip) {
  char saved[MAX_PATH];
  // The current directory is process-wide, so it is saved here and restored at the end.
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, saved), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA((dir_ + "/sub").c_str()));
  char now[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(MAX_PATH, now);
  // Compared with the canonical form because any symbolic links in the path are resolved.
  EXPECT_EQ(std::string(now, n), fs::canonical(dir_ + "/sub").string());
  // With a buffer that is too small, the call returns the size needed including the terminating
  // zero, n + 1.
  EXPECT_EQ(GetCurrentDirectoryA(2, now), n + 1);  // short buffer: size needed
  EXPECT_FALSE(SetCurrentDirectoryA((dir_ + "/a.txt").c_str()));
  EXPECT_FALSE(SetCurrentDirectoryA((dir_ + "/missing").c_str()));
  ASSERT_TRUE(SetCurrentDirectoryA(saved));
}

TEST(ModuleFileName, ExecutablePathAndTruncation) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(std::string(path, n), fs::read_symlink("/proc/self/exe").string());
  EXPECT_NE(std::string(path).find("test_platform_kernel"), std::string::npos);

  char runtime[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameA(platform::RuntimeModule(), runtime, MAX_PATH), n);  // linked in statically

  char small[5];
  // A five-byte buffer returns 5 with ERROR_INSUFFICIENT_BUFFER and holds four characters plus the
  // terminating zero.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::string(small), std::string(path, 4));
}

}  // namespace
