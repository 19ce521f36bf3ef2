// The kernel part of the platform layer: process heap, modules and paths, file
// search, threads and synchronisation, time and process exit.
//
// Functions carry their familiar Win32 names and signatures. Kernel handles
// (threads, events, searches) are opaque values from a table, never reused, so
// a stale handle is recognised and fails with ERROR_INVALID_HANDLE. Paths use
// '/' throughout; a backslash in a path argument is read as '/'.
#pragma once

#include "platform/wintypes.h"

using HRESULT = LONG;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;

struct SECURITY_ATTRIBUTES {
  DWORD nLength = sizeof(SECURITY_ATTRIBUTES);
  LPVOID lpSecurityDescriptor = nullptr;
  BOOL bInheritHandle = FALSE;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;
  WORD wDayOfWeek = 0;
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
};

// ---------------------------------------------------------------- heap

// Every block from HeapAlloc/HeapReAlloc, of any heap, may be given to HeapFree;
// freeing null succeeds. HEAP_ZERO_MEMORY zeroes new blocks and the grown part
// of a reallocated block.
HANDLE GetProcessHeap();
HANDLE HeapCreate(DWORD flOptions, SIZE_T dwInitialSize, SIZE_T dwMaximumSize);
BOOL HeapDestroy(HANDLE hHeap);
LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes);
LPVOID HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes);
BOOL HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem);
SIZE_T HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem);  // (SIZE_T)-1 on failure

// ---------------------------------------------------------------- errors

DWORD GetLastError();  // per thread
void SetLastError(DWORD dwErrCode);

// ---------------------------------------------------------------- paths and files

// A null module is the executable (/proc/self/exe); platform::RuntimeModule()
// names the module that holds this layer. Truncates like Win32: on a short
// buffer the result is cut, terminated, nSize is returned and the last error is
// ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
DWORD GetFileAttributesA(LPCSTR lpFileName);  // INVALID_FILE_ATTRIBUTES on failure

// Patterns: a directory part and a last component with '*' and '?'; "*.*"
// matches every name. Matching ignores ASCII case. Entries come in name order,
// "." and ".." first. Attributes: DIRECTORY; READONLY for a file its owner may
// not write; HIDDEN for names starting with '.'; ARCHIVE for regular files;
// NORMAL for other entries without any other bit.
HANDLE FindFirstFileA(LPCSTR lpFileName, WIN32_FIND_DATAA* lpFindFileData);
BOOL FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

// ---------------------------------------------------------------- modules

// The system library names ("kernel32", "user32", "gdi32", "advapi32", "mpr",
// "shell32", any case, with or without ".dll", and any library given to
// platform::RegisterExport) resolve to this layer's own export tables; other
// names are loaded as shared objects. GetProcAddress takes a name or an
// ordinal (MAKEINTRESOURCEA(n)); shared objects have no ordinals.
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);

// ---------------------------------------------------------------- threads and synchronisation

HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                    DWORD* lpThreadId);
DWORD ResumeThread(HANDLE hThread);
BOOL GetExitCodeThread(HANDLE hThread, DWORD* lpExitCode);
DWORD GetCurrentThreadId();  // small, stable, never 0; the process's main thread is 1
DWORD GetCurrentProcessId();

// Threads are signalled when they end; events by SetEvent. Timeouts are read on
// the installed clock (platform::SetClock).
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);
BOOL CloseHandle(HANDLE hObject);

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);

// ---------------------------------------------------------------- time

DWORD GetTickCount();          // the installed clock's Now()
void Sleep(DWORD dwMilliseconds);  // the installed clock's SleepFor()
void GetLocalTime(SYSTEMTIME* lpSystemTime);
void GetSystemTime(SYSTEMTIME* lpSystemTime);

// ---------------------------------------------------------------- process

// Flushes stdout and stderr and ends the process at once with the code's low
// eight bits as its status (so -1 gives 255); no static destructors run.
[[noreturn]] void ExitProcess(UINT uExitCode);
void OutputDebugStringA(LPCSTR lpOutputString);
BOOL IsDebuggerPresent();
void DebugBreak();  // raises SIGTRAP only while a debugger is attached

HRESULT OleInitialize(LPVOID pvReserved);
void OleUninitialize();

// ---------------------------------------------------------------- strings

int lstrlenA(LPCSTR lpString);  // 0 for null
LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);

namespace platform {

// The source of GetTickCount and Sleep. The default is the real monotonic
// clock; the headless backend installs a virtual one, on which Sleep returns
// once virtual time has passed.
//
// Waits with a timeout sleep until the real clock reaches their deadline; on
// any other clock they block until the clock says it moved, so a clock other
// than the real one calls ClockMoved() every time its time changes.
struct Clock {
  virtual ~Clock();
  virtual DWORD Now() = 0;
  virtual void SleepFor(DWORD ms) = 0;
};
void SetClock(Clock* clock);  // null restores the real clock
Clock* GetClock();
void ClockMoved();  // wakes the waits, which read the clock again

// Waits until the object is signalled or the installed clock reaches the
// tick count `deadline` (a deadline up to 2^31 ms behind the clock counts as
// reached, as tick counts wrap). An absolute deadline does not start over
// when the clock moves while the wait begins, so a waiter blocks once.
// WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
DWORD WaitForSingleObjectUntil(HANDLE handle, DWORD deadline);

// Called by ExitProcess with the exit code just before the process ends, so a
// driver can report how the program ended. Null removes it.
using ExitObserver = void (*)(UINT exitCode);
void SetExitObserver(ExitObserver observer);

// Adds an export to a library of the layer's own export table (created on
// first use). Ordinal 0 takes the library's next free ordinal; the built-in
// exports are numbered from 1 in their table order. A later registration of
// the same name replaces the entry.
void RegisterExport(const char* library, const char* name, FARPROC fn, WORD ordinal = 0);

// Any function pointer as a FARPROC (through the one function type the
// compiler accepts as matching every other).
template <class F>
FARPROC AsFarProc(F* fn) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(fn));
}

// A FARPROC from GetProcAddress as the function type it really has.
template <class F>
F* FromFarProc(FARPROC fn) {
  return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(fn));
}

// The module that holds this layer, for GetModuleFileNameA.
HMODULE RuntimeModule();

// Thread id of the process's main thread.
DWORD MainThreadId();

// OleInitialize calls not yet balanced by OleUninitialize.
int OleInitCount();

}  // namespace platform
