// Modules. The system library names resolve to export tables that this layer
// fills itself (a built-in kernel set, and whatever other parts register);
// any other name is a shared object opened with dlopen.
//
// Module handles are opaque values from a table: the executable, the module
// holding this layer, one permanent handle per export-table library, and one
// per loaded shared object (dropped when its last reference is freed, and
// never handed out again).
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "kernel_internal.h"

namespace {

// Fixed handle values for the executable and this layer. From kFirstLoaded, export-table libraries
// and loaded shared objects share one range, each taking the next kModuleStep slot.
constexpr std::uintptr_t kExeModule = 0x400000;
constexpr std::uintptr_t kRuntimeModule = 0x10000000;
constexpr std::uintptr_t kFirstLoaded = 0x20000000;
constexpr std::uintptr_t kModuleStep = 0x10000;

// Always present, even before anything is registered in them.
const char* const kSystemLibraries[] = {"kernel32", "user32", "gdi32", "advapi32", "mpr", "shell32"};

// An export is found by name or by ordinal. Ordinal 0 never names one, because AddExport replaces
// 0 with a real number.
struct Export {
  std::string name;
  WORD ordinal = 0;
  FARPROC fn = nullptr;
};

// handle is set once by ModuleTable::Library. refs counts LoadLibraryA calls, but reaching zero
// never unloads anything.
struct ExportLibrary {
  std::vector<Export> exports;
  WORD nextOrdinal = 1;
  std::uintptr_t handle = 0;
  int refs = 0;
};

// refs counts the successful LoadLibraryA calls that ended at this dlopen handle.
struct SharedObject {
  std::string name;  // as given to LoadLibraryA
  void* dl = nullptr;
  int refs = 0;
};

// Ordinal 0 takes the next free number. nextOrdinal then moves past whichever number was used, so
// an explicit 100 makes later automatic ordinals start at 101. An existing export with the same
// name or the same ordinal is removed first, so a repeated registration replaces rather than
// duplicates.
void AddExport(ExportLibrary& lib, const char* name, FARPROC fn, WORD ordinal) {
  if (ordinal == 0) ordinal = lib.nextOrdinal;
  lib.nextOrdinal = std::max<WORD>(lib.nextOrdinal, static_cast<WORD>(ordinal + 1));
  auto same = [&](const Export& e) { return e.name == name || e.ordinal == ordinal; };
  lib.exports.erase(std::remove_if(lib.exports.begin(), lib.exports.end(), same), lib.exports.end());
  lib.exports.push_back(Export{name, ordinal, fn});
}

struct ModuleTable {
  std::mutex lock;
  std::map<std::string, ExportLibrary> libraries;  // by lower-case base name
  std::map<std::uintptr_t, SharedObject> shared;
  std::uintptr_t next = kFirstLoaded;

  // System libraries are created first and in list order, so kernel32 gets kFirstLoaded and user32
  // the next slot.
  ModuleTable() {
    for (const char* name : kSystemLibraries) Library(name);
    ExportLibrary& k = Library("kernel32");
    // The built-in kernel exports, numbered from 1 in this order.
    const std::pair<const char*, FARPROC> builtins[] = {
        {"GetTickCount", platform::AsFarProc(&GetTickCount)},
        {"Sleep", platform::AsFarProc(&Sleep)},
        {"GetCurrentThreadId", platform::AsFarProc(&GetCurrentThreadId)},
        {"MulDiv", platform::AsFarProc(&MulDiv)},
        {"lstrlenA", platform::AsFarProc(&lstrlenA)},
        {"lstrcpyA", platform::AsFarProc(&lstrcpyA)},
        {"lstrcmpiA", platform::AsFarProc(&lstrcmpiA)},
        {"lstrcmpA", platform::AsFarProc(&lstrcmpA)},
        {"lstrcpynA", platform::AsFarProc(&lstrcpynA)},
        {"GetLastError", platform::AsFarProc(&GetLastError)},
        {"SetLastError", platform::AsFarProc(&SetLastError)},
        {"GetProcessHeap", platform::AsFarProc(&GetProcessHeap)},
        {"HeapAlloc", platform::AsFarProc(&HeapAlloc)},
        {"HeapReAlloc", platform::AsFarProc(&HeapReAlloc)},
        {"HeapFree", platform::AsFarProc(&HeapFree)},
        {"HeapSize", platform::AsFarProc(&HeapSize)},
        {"GetModuleFileNameA", platform::AsFarProc(&GetModuleFileNameA)},
        {"GetModuleHandleA", platform::AsFarProc(&GetModuleHandleA)},
        {"LoadLibraryA", platform::AsFarProc(&LoadLibraryA)},
        {"GetProcAddress", platform::AsFarProc(&GetProcAddress)},
        {"FreeLibrary", platform::AsFarProc(&FreeLibrary)},
        {"GetCurrentDirectoryA", platform::AsFarProc(&GetCurrentDirectoryA)},
        {"SetCurrentDirectoryA", platform::AsFarProc(&SetCurrentDirectoryA)},
        {"GetFileAttributesA", platform::AsFarProc(&GetFileAttributesA)},
        {"FindFirstFileA", platform::AsFarProc(&FindFirstFileA)},
        {"FindNextFileA", platform::AsFarProc(&FindNextFileA)},
        {"FindClose", platform::AsFarProc(&FindClose)},
        {"CreateThread", platform::AsFarProc(&CreateThread)},
        {"WaitForSingleObject", platform::AsFarProc(&WaitForSingleObject)},
        {"WaitForMultipleObjects", platform::AsFarProc(&WaitForMultipleObjects)},
        {"CloseHandle", platform::AsFarProc(&CloseHandle)},
        {"CreateEventA", platform::AsFarProc(&CreateEventA)},
        {"SetEvent", platform::AsFarProc(&SetEvent)},
        {"ResetEvent", platform::AsFarProc(&ResetEvent)},
        {"GetCurrentProcessId", platform::AsFarProc(&GetCurrentProcessId)},
        {"GetLocalTime", platform::AsFarProc(&GetLocalTime)},
        {"GetSystemTime", platform::AsFarProc(&GetSystemTime)},
        {"ExitProcess", platform::AsFarProc(&ExitProcess)},
        {"OutputDebugStringA", platform::AsFarProc(&OutputDebugStringA)},
        {"IsDebuggerPresent", platform::AsFarProc(&IsDebuggerPresent)},
    };
    // Ordinal 0 asks AddExport for the next number, giving 1, 2, 3 and so on.
    for (const auto& [name, fn] : builtins) AddExport(k, name, fn, 0);
  }

  // Creates the library on first use and gives it the next handle; later calls return the same
  // entry.
  ExportLibrary& Library(const std::string& key) {
    ExportLibrary& lib = libraries[key];
    if (lib.handle == 0) {
      lib.handle = next;
      next += kModuleStep;
    }
    return lib;
  }

  // A linear scan over the export-table libraries. It returns null when the handle belongs to none
  // of them.
  ExportLibrary* LibraryByHandle(std::uintptr_t h) {
    for (auto& [key, lib] : libraries)
      if (lib.handle == h) return &lib;
    return nullptr;
  }
};

ModuleTable& Modules() {
  static ModuleTable table;
  return table;
}

// "C:/Windows/System32/User32.DLL" and "user32" both give "user32".
std::string LibraryKey(const std::string& name) {
  std::string base = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
  for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only names longer than four characters lose the suffix, so ".dll" alone stays as it is.
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".dll") == 0) base.resize(base.size() - 4);
  return base;
}

HMODULE AsModule(std::uintptr_t v) { return reinterpret_cast<HMODULE>(v); }

std::string ExecutablePath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink does not add a terminator, so the returned length bounds the string. A failure gives
  // an empty path.
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The file this code was linked into: a shared object when the layer is built
// as one, otherwise the executable.
std::string RuntimePath() {
  Dl_info info{};
  // dladdr on a function of this file finds the object containing it. Only a name containing ".so"
  // counts as a shared object, and realpath makes it absolute when it can.
  if (dladdr(reinterpret_cast<void*>(&ExecutablePath), &info) && info.dli_fname) {
    std::string f = info.dli_fname;
    if (f.find(".so") != std::string::npos) {
      char resolved[4096];
      if (realpath(f.c_str(), resolved)) return resolved;
      return f;
    }
  }
  return ExecutablePath();
}

// A null or zero-size buffer gets nothing and 0. On a short buffer the path is cut to size-1
// characters plus a terminator, and size is returned: a 10-character path in a 4-byte buffer gives
// 3 characters and 4. Otherwise the result is the length without the terminator.
DWORD CopyPath(const std::string& path, LPSTR out, DWORD size) {
  if (!out || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() + 1 > size) {
    std::memcpy(out, path.data(), size - 1);
    out[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

}  // namespace

void platform::RegisterExport(const char* library, const char* name, FARPROC fn, WORD ordinal) {
  // Registrations with a missing library, name or function are dropped without an error.
  if (!library || !name || !fn) return;
  auto& t = Modules();
  std::lock_guard<std::mutex> g(t.lock);
  // The library name goes through the same key as LoadLibraryA, so "User32.dll" registers into
  // "user32". An unknown name creates a new export-table library with its own handle.
  AddExport(t.Library(LibraryKey(platform::kernel::NormalisePath(library))), name, fn, ordinal);
}

HMODULE platform::RuntimeModule() { return AsModule(kRuntimeModule); }

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
  if (!lpLibFileName || !*lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string path = platform::kernel::NormalisePath(lpLibFileName);
  auto& t = Modules();
  {
    std::lock_guard<std::mutex> g(t.lock);
    // Export-table libraries are matched by key before any file is tried, so "kernel32.dll" never
    // reaches dlopen.
    auto it = t.libraries.find(LibraryKey(path));
    if (it != t.libraries.end()) {
      ++it->second.refs;
      return AsModule(it->second.handle);
    }
  }
  // dlopen runs without the table lock, which is taken again afterwards.
  void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(t.lock);
  // dlopen returns the same handle for an object already loaded. A second load, even under another
  // path, therefore only adds a reference to the existing entry.
  for (auto& [h, so] : t.shared) {
    if (so.dl == dl) {
      ++so.refs;
      return AsModule(h);
    }
  }
  std::uintptr_t h = t.next;
  t.next += kModuleStep;
  t.shared.emplace(h, SharedObject{path, dl, 1});
  return AsModule(h);
}

BOOL FreeLibrary(HMODULE hLibModule) {
  auto v = reinterpret_cast<std::uintptr_t>(hLibModule);
  auto& t = Modules();
  void* toClose = nullptr;
  {
    std::lock_guard<std::mutex> g(t.lock);
    if (ExportLibrary* lib = t.LibraryByHandle(v)) {
      if (lib->refs > 0) --lib->refs;  // built into the layer: never unloaded
      return TRUE;
    }
    auto it = t.shared.find(v);
    if (it == t.shared.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    toClose = it->second.dl;
    // The entry is dropped at zero references; dlclose still runs once for this call.
    if (--it->second.refs == 0) t.shared.erase(it);
  }
  dlclose(toClose);  // one dlclose for each dlopen that succeeded
  return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  if (!lpProcName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // IS_INTRESOURCE treats a value whose high bits are zero as an ordinal rather than a string
  // pointer.
  const bool byOrdinal = IS_INTRESOURCE(lpProcName);
  const WORD ordinal = byOrdinal ? static_cast<WORD>(reinterpret_cast<std::uintptr_t>(lpProcName)) : 0;
  auto v = reinterpret_cast<std::uintptr_t>(hModule);
  auto& t = Modules();
  void* dl = nullptr;
  {
    std::lock_guard<std::mutex> g(t.lock);
    if (ExportLibrary* lib = t.LibraryByHandle(v)) {
      for (const Export& e : lib->exports)
        if (byOrdinal ? (ordinal != 0 && e.ordinal == ordinal) : e.name == lpProcName) return e.fn;
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
    auto it = t.shared.find(v);
    if (it != t.shared.end()) {
      dl = it->second.dl;
    } else if (v == 0 || v == kExeModule || v == kRuntimeModule) {
      // Null, the executable and this layer fall back to RTLD_DEFAULT, the global symbol search.
      dl = RTLD_DEFAULT;
    } else {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
  }
  if (byOrdinal) {  // shared objects export by name only
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* sym = dlsym(dl, lpProcName);
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  // Null names the executable, and the table is not consulted.
  if (!lpModuleName) return AsModule(kExeModule);
  std::string path = platform::kernel::NormalisePath(lpModuleName);
  auto& t = Modules();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.libraries.find(LibraryKey(path));
  if (it != t.libraries.end()) return AsModule(it->second.handle);
  for (auto& [h, so] : t.shared)
    if (so.name == path || LibraryKey(so.name) == LibraryKey(path)) return AsModule(h);
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  auto v = reinterpret_cast<std::uintptr_t>(hModule);
  std::string path;
  // Null and the executable handle both give the executable's path.
  if (v == 0 || v == kExeModule) {
    path = ExecutablePath();
  } else {
    auto& t = Modules();
    std::unique_lock<std::mutex> g(t.lock);
    auto it = t.shared.find(v);
    if (it != t.shared.end()) {
      link_map* map = nullptr;
      // The loader's link map gives the path that was actually opened; the name given to
      // LoadLibraryA is the fallback.
      if (dlinfo(it->second.dl, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) path = map->l_name;
      if (path.empty()) path = it->second.name;
    } else if (v == kRuntimeModule || t.LibraryByHandle(v)) {
      // The lock is released before RuntimePath, which does not touch the table.
      g.unlock();
      // The export tables live in the layer itself.
      path = RuntimePath();
    } else {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
  }
  // Every path found here ends in CopyPath, which sets the last error on both success and
  // truncation.
  return CopyPath(path, lpFilename, nSize);
}
