// Last error, process exit, debugger queries, OLE counting and the lstr family.
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "kernel_internal.h"

namespace {
// Each thread keeps its own value, starting at ERROR_SUCCESS.
thread_local DWORD t_lastError = ERROR_SUCCESS;
std::atomic<int> g_oleInits{0};
}  // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }

namespace {
std::atomic<platform::ExitObserver> g_exitObserver{nullptr};
}  // namespace

void platform::SetExitObserver(ExitObserver observer) { g_exitObserver = observer; }

void ExitProcess(UINT uExitCode) {
  // exchange clears the observer before calling it, so a nested or second ExitProcess never calls
  // it again.
  if (platform::ExitObserver observer = g_exitObserver.exchange(nullptr)) observer(uExitCode);
  // _exit skips the normal flushing at exit, so both the C++ streams and the stdio buffers are
  // flushed here.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  // The status keeps the low eight bits, so an exit code of -1 reads as 255.
  _exit(static_cast<int>(uExitCode & 0xFF));
}

void OutputDebugStringA(LPCSTR) {}

BOOL IsDebuggerPresent() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) {
      // The offset 10 skips the "TracerPid:" prefix; a line "TracerPid:\t0" gives 0, meaning no
      // tracer.
      long pid = std::strtol(line.c_str() + 10, nullptr, 10);
      return pid != 0 ? TRUE : FALSE;
    }
  }
  // A missing status file or a missing TracerPid line counts as no debugger.
  return FALSE;
}

void DebugBreak() {
  if (IsDebuggerPresent()) raise(SIGTRAP);
}

// Only the call that raises the count from 0 returns S_OK; later ones return S_FALSE.
HRESULT OleInitialize(LPVOID) { return g_oleInits.fetch_add(1) == 0 ? S_OK : S_FALSE; }

void OleUninitialize() {
  int n = g_oleInits.load();
  // Retries with the reloaded value when another thread races, and stops at zero so unbalanced
  // calls never make the count negative.
  while (n > 0 && !g_oleInits.compare_exchange_weak(n, n - 1)) {
  }
}

int platform::OleInitCount() { return g_oleInits.load(); }

// ---------------------------------------------------------------- strings

int lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

LPSTR lstrcpyA(LPSTR dst, LPCSTR src) {
  if (!dst || !src) return nullptr;
  return std::strcpy(dst, src);
}

LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int iMaxLength) {
  if (!dst || !src || iMaxLength <= 0) return nullptr;
  int i = 0;
  // With iMaxLength 4 and "hello", dst becomes "hel" plus the terminator.
  for (; i < iMaxLength - 1 && src[i]; ++i) dst[i] = src[i];
  dst[i] = '\0';
  return dst;
}

// Null compares as the empty string.
int lstrcmpA(LPCSTR a, LPCSTR b) {
  int r = std::strcmp(a ? a : "", b ? b : "");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int lstrcmpiA(LPCSTR a, LPCSTR b) {
  int r = strcasecmp(a ? a : "", b ? b : "");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}
