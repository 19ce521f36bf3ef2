// The current directory, file attributes and file search.
//
// A search reads its whole directory when it starts (name order, "." and ".."
// first), so FindNextFileA walks a fixed snapshot and never sees a half-renamed
// entry.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "kernel_internal.h"

namespace {

using platform::kernel::NormalisePath;

// The Unix epoch's offset on the FILETIME scale, counted in 100-nanosecond ticks.
constexpr unsigned long long kUnixEpochIn1601Ticks = 116444736000000000ULL;

FILETIME ToFileTime(const timespec& ts) {
  unsigned long long ticks = kUnixEpochIn1601Ticks + static_cast<unsigned long long>(ts.tv_sec) * 10000000ULL +
                             static_cast<unsigned long long>(ts.tv_nsec) / 100ULL;
  // The 64-bit tick count is split into the low and high DWORDs; tv_sec 0 and tv_nsec 0 give
  // exactly the epoch offset.
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Directories get only the directory flag. Other entries are read-only when the owner lacks write
// permission, and archive when regular. A name such as ".profile" is hidden, but "." and ".." are
// not. When no flag is set, as for a writable FIFO, the result is FILE_ATTRIBUTE_NORMAL.
DWORD AttributesOf(const std::string& name, const struct stat& st) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) {
    a |= FILE_ATTRIBUTE_DIRECTORY;
  } else {
    if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    if (S_ISREG(st.st_mode)) a |= FILE_ATTRIBUTE_ARCHIVE;
  }
  if (name.size() > 1 && name[0] == '.' && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  return a ? a : FILE_ATTRIBUTE_NORMAL;
}

// Trailing slashes are dropped first, so "a/b/" gives "b". A name without a slash is returned
// unchanged.
std::string BaseName(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  auto slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// '*' any run, '?' one character, ASCII case ignored.
bool Matches(const char* pattern, const char* name) {
  // The positions just after the last '*' in the pattern, and where its run began in the name;
  // backtracking restarts from these.
  const char* starP = nullptr;
  const char* starN = nullptr;
  while (*name) {
    if (*pattern == '*') {
      starP = ++pattern;
      starN = name;
    } else if (*pattern == '?' || (*pattern && Lower(*pattern) == Lower(*name))) {
      ++pattern;
      ++name;
    } else if (starP) {
      pattern = starP;
      name = ++starN;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}


// An open search. entries is the snapshot taken by FindFirstFileA, and next is the index that
// FindNextFileA hands out next.
struct FileSearch : platform::kernel::KernelObject {
  std::vector<WIN32_FIND_DATAA> entries;
  size_t next = 0;
};

bool FillEntry(const std::string& dir, const std::string& name, WIN32_FIND_DATAA& out) {
  if (name.size() >= MAX_PATH) return false;  // cannot be named in the record
  std::string full = dir + "/" + name;
  struct stat st{};
  // stat follows symlinks. When the target is missing, lstat describes the link itself, so a
  // dangling link is still listed.
  if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) return false;
  out = WIN32_FIND_DATAA{};
  out.dwFileAttributes = AttributesOf(name, st);
  out.ftCreationTime = ToFileTime(st.st_ctim);
  out.ftLastAccessTime = ToFileTime(st.st_atim);
  out.ftLastWriteTime = ToFileTime(st.st_mtim);
  // Directories keep the zero size of the value-initialised record.
  if (!S_ISDIR(st.st_mode)) {
    auto size = static_cast<unsigned long long>(st.st_size);
    out.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    out.nFileSizeLow = static_cast<DWORD>(size);
  }
  // The name is shorter than MAX_PATH, so the name and its terminator fit in cFileName.
  std::memcpy(out.cFileName, name.c_str(), name.size() + 1);
  return true;
}

}  // namespace

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
  if (!lpPathName || !*lpPathName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (chdir(NormalisePath(lpPathName).c_str()) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

// Returns the length without the terminator, or on a short buffer the size
// needed including it.
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  std::vector<char> buf(4096);
  while (!getcwd(buf.data(), buf.size())) {
    // getcwd reports ERANGE on a short buffer. The buffer doubles from 4096, and the largest size
    // tried is 2 MiB.
    if (errno != ERANGE || buf.size() > (1u << 20)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return 0;
    }
    buf.resize(buf.size() * 2);
  }
  size_t len = std::strlen(buf.data());
  // For a current directory "/home" (length 5) and nBufferLength 5, the check 5 < 6 holds, so 6 is
  // returned and nothing is copied.
  if (!lpBuffer || nBufferLength < len + 1) return static_cast<DWORD>(len + 1);
  std::memcpy(lpBuffer, buf.data(), len + 1);
  return static_cast<DWORD>(len);
}

DWORD GetFileAttributesA(LPCSTR lpFileName) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string path = NormalisePath(lpFileName);
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  // Only the last path component decides whether the entry is hidden.
  return AttributesOf(BaseName(path), st);
}

HANDLE FindFirstFileA(LPCSTR lpFileName, WIN32_FIND_DATAA* lpFindFileData) {
  if (!lpFileName || !*lpFileName || !lpFindFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path = NormalisePath(lpFileName);
  auto slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  if (pattern.empty()) {  // "dir/" names no file
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // "*.*" is widened to "*" so that names without a dot also match.
  if (pattern == "*.*") pattern = "*";

  DIR* d = opendir(dir.c_str());
  if (!d) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(d))
    if (Matches(pattern.c_str(), e->d_name)) names.emplace_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    auto rank = [](const std::string& s) { return s == "." ? 0 : s == ".." ? 1 : 2; };
    return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
  });

  auto search = std::make_shared<FileSearch>();
  for (const std::string& name : names) {
    WIN32_FIND_DATAA data;
    // Entries that cannot be stat'ed, or whose names are too long, are skipped. A search can
    // therefore match names and still fail with ERROR_FILE_NOT_FOUND.
    if (FillEntry(dir, name, data)) search->entries.push_back(data);
  }
  if (search->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *lpFindFileData = search->entries[0];
  // The first entry is returned at once, so the handle starts at index 1.
  search->next = 1;
  return platform::kernel::AddHandle(search);
}

BOOL FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* lpFindFileData) {
  auto search = platform::kernel::LookupAs<FileSearch>(hFindFile);
  if (!search || !lpFindFileData) {
    // A bad handle is reported before a null output pointer.
    SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (search->next >= search->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *lpFindFileData = search->entries[search->next++];
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  // The type check keeps FindClose from closing handles of any other kind.
  if (!platform::kernel::LookupAs<FileSearch>(hFindFile) || !platform::kernel::RemoveHandle(hFindFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
