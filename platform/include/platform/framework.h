// The application framework the runtime sits on: the application object with
// its message pump and idle processing, the window wrapper with its
// handle-to-object map and the reflection of child notifications, a
// device-context wrapper, and an archive over a memory file.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/wintypes.h"

namespace platform {

class Wnd;

// ---------------------------------------------------------------- the application object

// One per process; the constructor registers it and RunFramework drives it.
class FrameworkApp {
 public:
  FrameworkApp();
  virtual ~FrameworkApp();
  FrameworkApp(const FrameworkApp&) = delete;
  FrameworkApp& operator=(const FrameworkApp&) = delete;

  // Non-zero runs the framework's own message loop (Run), zero goes straight
  // to ExitInstance. The default returns TRUE.
  virtual BOOL InitInstance();
  // Returns the process exit code: by default the code of the WM_QUIT that
  // ended the loop, 0 when no loop ran.
  virtual int ExitInstance();
  // Idle processing; true asks for another call. The default answers true for
  // count 0 and false after, releasing the temporary window objects of
  // Wnd::FromHandle on the way.
  virtual BOOL OnIdle(LONG count);
  // True when the message was handled and must not be dispatched. The default
  // hands window-less messages to PreTranslateThreadMessage, and otherwise
  // walks from msg->hwnd up through the parents to the main window, offering
  // the message to each window's object (Wnd::WalkPreTranslateTree).
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL PreTranslateThreadMessage(MSG* msg);
  // Retrieves one message (GetMessageA), pre-translates, translates and
  // dispatches it. False when the message was WM_QUIT.
  virtual BOOL PumpMessage();
  // Whether the message starts a new idle period. Mouse moves that repeat the
  // last position, WM_PAINT and the internal timer tick (0x0118) do not.
  virtual BOOL IsIdleMessage(MSG* msg);
  // Idle processing while no message is waiting, then pumping, until WM_QUIT;
  // returns ExitInstance().
  virtual int Run();

  // The message being pumped (also what PeekMessage last looked at in Run).
  MSG& GetCurrentMessage() { return msgCur_; }
  HWND MainHwnd() const;

 protected:
  MSG msgCur_{};
  Wnd* mainWnd_ = nullptr;

 private:
  friend int RunFramework(int argc, char** argv);
  POINT lastMousePos_{-1, -1};
  UINT lastMouseMsg_ = 0;
  bool sawQuit_ = false;
};

// The registered application object, or null.
FrameworkApp* GetApp();

// What the framework's entry does: InitInstance, then Run() when it returned
// non-zero (Run ends with ExitInstance), otherwise ExitInstance directly.
// Returns the exit code; -1 when no application object exists.
int RunFramework(int argc, char** argv);

// ---------------------------------------------------------------- the window wrapper

// A window procedure that routes messages to the Wnd object of the window.
// Register a window class with it to have CreateEx attach the object before
// the first message (WM_GETMINMAXINFO/WM_NCCREATE) arrives; windows of other
// classes are subclassed once CreateWindowExA returns, so their objects miss
// the creation messages.
LRESULT CALLBACK FrameworkWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers a class whose windows run FrameworkWndProc, with the arrow
// cursor, unless a class of that name exists. True when it exists afterwards.
bool RegisterFrameworkClass(LPCSTR name, UINT classStyle, HBRUSH background = nullptr);

class Wnd {
 public:
  Wnd();
  // A window still attached is detached and destroyed.
  virtual ~Wnd();
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;

  HWND Handle() const { return hwnd_; }
  operator HWND() const { return hwnd_; }

  // The map is per thread, like window ownership.
  static Wnd* FromHandlePermanent(HWND hwnd);
  // The permanent object, or a temporary one released at the next idle time
  // (DeleteTempMap). Null for a null or stale handle.
  static Wnd* FromHandle(HWND hwnd);
  static void DeleteTempMap();

  // Attach maps the handle to this object without touching the window
  // procedure; SubclassWindow also installs FrameworkWndProc, remembering the
  // old procedure for DefWindowProc.
  BOOL Attach(HWND hwnd);
  HWND Detach();
  BOOL SubclassWindow(HWND hwnd);
  HWND UnsubclassWindow();

  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU menuOrId, LPVOID param = nullptr);
  BOOL DestroyWindow();

  // Every message of the window. The default calls DefWindowProc.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // The window's previous procedure (a subclassed control's own, or
  // DefWindowProcA).
  LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Runs after WM_NCDESTROY once the object is detached; a class that lives on
  // the heap may delete itself here. While one of the window's messages is
  // still being handled further up the stack, this waits until it returns.
  virtual void PostNcDestroy();
  // A notification sent to the parent about this window (WM_COMMAND from a
  // control, WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM and its kin, WM_HSCROLL and
  // WM_VSCROLL from a control), offered here before the parent handles it.
  // Returning true takes it; *result is then the parent's answer.
  virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // Offers a message sent to `parent` to the object of the child it comes
  // from. True when the child took it.
  static BOOL ReflectChildNotify(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Offers msg to the objects of msg->hwnd and its parents, up to and
  // including stop. True when one took it.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
  // The message this thread's dispatch is handling now.
  static const MSG* GetCurrentMessage();

  Wnd* GetParent() const;
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;

 protected:
  HWND hwnd_ = nullptr;
  WNDPROC superProc_ = nullptr;

 private:
  friend LRESULT CALLBACK FrameworkWndProc(HWND, UINT, WPARAM, LPARAM);
  friend struct WndDispatch;
  int dispatchDepth_ = 0;
  bool postNcDestroyPending_ = false;
  bool temporary_ = false;
};

// ---------------------------------------------------------------- the device-context wrapper

// Owns or borrows an HDC. Objects selected through it are put back when it is
// destroyed (or on RestoreObjects), in reverse order, so the DC leaves with
// the objects it came with; then an owned DC is released as it was obtained.
class DC {
 public:
  enum class Ownership { Borrowed, Delete, Release };

  DC() = default;
  explicit DC(HDC dc, Ownership ownership = Ownership::Borrowed, HWND window = nullptr);
  ~DC();
  DC(DC&& other) noexcept;
  DC& operator=(DC&& other) noexcept;
  DC(const DC&) = delete;
  DC& operator=(const DC&) = delete;

  HDC Handle() const { return dc_; }
  operator HDC() const { return dc_; }
  HGDIOBJ SelectObject(HGDIOBJ object);
  void RestoreObjects();
  HDC Detach();

 private:
  void Release();
  HDC dc_ = nullptr;
  Ownership ownership_ = Ownership::Borrowed;
  HWND window_ = nullptr;
  std::vector<HGDIOBJ> previous_;
};

// BeginPaint in the constructor, EndPaint in the destructor.
class PaintDC {
 public:
  explicit PaintDC(HWND hwnd);
  ~PaintDC();
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  DC& dc() { return dc_; }
  operator HDC() const { return dc_.Handle(); }
  const PAINTSTRUCT& Paint() const { return ps_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  DC dc_;
};

// ---------------------------------------------------------------- the archive

class ArchiveException : public std::runtime_error {
 public:
  enum class Cause { EndOfFile, BadFormat, ReadOnly, WriteOnly };
  ArchiveException(Cause cause, const char* what) : std::runtime_error(what), cause_(cause) {}
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

// A growable byte buffer with a position.
class MemFile {
 public:
  MemFile() = default;
  MemFile(const void* data, std::size_t size);  // copies the bytes

  // Reads up to n bytes at the position; returns how many.
  std::size_t Read(void* out, std::size_t n);
  void Write(const void* data, std::size_t n);  // at the position, growing the buffer
  std::size_t Seek(std::size_t position);       // clamped to the length
  std::size_t GetPosition() const { return pos_; }
  std::size_t GetLength() const { return bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  const std::vector<BYTE>& Bytes() const { return bytes_; }

 private:
  std::vector<BYTE> bytes_;
  std::size_t pos_ = 0;
};

// Reads or writes little-endian values on a MemFile. Reads go through the
// checked ByteReader (platform/byte_reader.h); this face throws at its
// boundary instead: every read that cannot be satisfied in full throws
// ArchiveException(EndOfFile) and leaves the value and the position untouched; writing to a loading archive or reading from a storing one
// throws too.
class Archive {
  static_assert(std::endian::native == std::endian::little, "values are copied as they lie in memory");

 public:
  enum class Mode { Load, Store };
  Archive(MemFile& file, Mode mode) : file_(file), mode_(mode) {}

  bool IsLoading() const { return mode_ == Mode::Load; }
  bool IsStoring() const { return mode_ == Mode::Store; }
  MemFile& File() { return file_; }

  void Read(void* out, std::size_t n);
  void Write(const void* data, std::size_t n);

  Archive& operator>>(BYTE& v) { return Get(v); }
  Archive& operator>>(char& v) { return Get(v); }
  Archive& operator>>(WORD& v) { return Get(v); }
  Archive& operator>>(SHORT& v) { return Get(v); }
  Archive& operator>>(DWORD& v) { return Get(v); }
  Archive& operator>>(int& v) { return Get(v); }  // also LONG
  Archive& operator>>(std::int64_t& v) { return Get(v); }
  Archive& operator>>(std::uint64_t& v) { return Get(v); }
  Archive& operator>>(float& v) { return Get(v); }
  Archive& operator>>(double& v) { return Get(v); }

  Archive& operator<<(BYTE v) { return Put(v); }
  Archive& operator<<(char v) { return Put(v); }
  Archive& operator<<(WORD v) { return Put(v); }
  Archive& operator<<(SHORT v) { return Put(v); }
  Archive& operator<<(DWORD v) { return Put(v); }
  Archive& operator<<(int v) { return Put(v); }
  Archive& operator<<(std::int64_t v) { return Put(v); }
  Archive& operator<<(std::uint64_t v) { return Put(v); }
  Archive& operator<<(float v) { return Put(v); }
  Archive& operator<<(double v) { return Put(v); }

  // The framework's string form: a byte length below 0xFF; else 0xFF and a
  // WORD length below 0xFFFE; else 0xFF, 0xFFFF and a DWORD length; then the
  // bytes. A WORD of 0xFFFE (a wide-string marker) and a DWORD of 0xFFFFFFFF
  // are refused as BadFormat; a length beyond the data is EndOfFile.
  std::string ReadString();
  void WriteString(const std::string& s);
  Archive& operator>>(std::string& s) {
    s = ReadString();
    return *this;
  }
  Archive& operator<<(const std::string& s) {
    WriteString(s);
    return *this;
  }

  // An element count: a WORD below 0xFFFF, else 0xFFFF and a DWORD.
  DWORD ReadCount();
  void WriteCount(DWORD count);

 private:
  template <class T>
  Archive& Get(T& v) {
    BYTE raw[sizeof(T)];
    Read(raw, sizeof raw);
    std::memcpy(&v, raw, sizeof raw);
    return *this;
  }
  template <class T>
  Archive& Put(T v) {
    BYTE raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof raw);
    Write(raw, sizeof raw);
    return *this;
  }

  MemFile& file_;
  Mode mode_;
};

}  // namespace platform
