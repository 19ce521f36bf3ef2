// Shared state of the windowing core. Only platform/user and the backends
// include this header.
//
// Locking: one mutex (Lock()) guards changes to the handle table, every
// queue and the list of queues; resolving a handle needs no lock. The mutex
// is never held while a window procedure, a hook, a timer procedure or the
// backend is called, so every function that calls out looks
// a window up again by handle afterwards: a window may be destroyed by any
// call out, including its own handler.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <exception>
#include <type_traits>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"

namespace platform::user {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
};

struct Queue;

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  HWND parent = nullptr;  // null for top-level windows
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, topmost first
  RECT rect{};                 // in the parent's client coordinates (screen for top-level)
  RECT client{};               // client area in window coordinates
  UINT_PTR id = 0;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  std::shared_ptr<Queue> queue;
  bool destroying = false;
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  HRGN region = nullptr;
  std::map<std::string, HANDLE> props;
  // painting (client coordinates)
  RECT update{};
  bool erase = false;
  bool frameDirty = false;
  bool internalPaint = false;
  // top-level windows only
  std::unique_ptr<Surface> surface;
  RECT dirty{};  // surface area to present, window coordinates
  bool minimized = false;
  bool maximized = false;
  RECT restoreRect{};
  // The visible area last worked out for the whole window [0] and for the
  // client area [1], valid while the layout generation is unchanged.
  struct VisibleCache {
    std::uint64_t layout = 0;
    std::vector<RECT> rects;
  };
  VisibleCache visible[2];
  bool IsTop() const { return parent == nullptr; }
};

struct SentMessage {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  bool notify = false;  // nobody waits for the result
  std::shared_ptr<Queue> sender;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  DWORD due = 0;
  std::uint64_t order = 0;
};

struct Hook {
  HHOOK handle = nullptr;
  HOOKPROC proc = nullptr;
};

struct Queue {
  DWORD threadId = 0;
  std::deque<MSG> posted;  // posted and input messages, arrival order
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  std::vector<Hook> hooks;  // most recent first
  bool quit = false;
  int quitCode = 0;
  std::atomic<bool> ownsWindows{false};  // read by WakeQueue on posting threads
  std::condition_variable_any cv;
  bool wake = false;
  bool dead = false;
  int inSend = 0;  // handling a message sent from another thread
  MSG current;
  // per-thread input state
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
};

std::recursive_mutex& Lock();

// ---- handle table
// Resolving a handle takes no lock and is safe from any thread. A window's
// state belongs to the thread that created it (its queue's thread): only that
// thread reads or changes it. The entry points that other threads may call
// (IsWindow, PostMessageA, PostThreadMessageA, SendMessageA,
// GetWindowThreadProcessId) look windows up with
// FindAnyThread and read only their queue, which never changes after
// creation, and what Lock() guards. Debug and sanitizer builds check the rule
// on every Find and stop the program, naming the caller, when it is broken.
#if !defined(NDEBUG) || defined(ONDRA_THREAD_CHECKS)
#define ONDRA_WINDOW_THREAD_CHECKS 1
Window* Find(HWND hwnd, const char* caller = __builtin_FUNCTION());  // null for stale handles
Window* FindOrFail(HWND hwnd, const char* caller = __builtin_FUNCTION());  // sets ERROR_INVALID_WINDOW_HANDLE
#else
#define ONDRA_WINDOW_THREAD_CHECKS 0
Window* Find(HWND hwnd);           // null for stale handles
Window* FindOrFail(HWND hwnd);     // sets ERROR_INVALID_WINDOW_HANDLE on failure
#endif
Window* FindAnyThread(HWND hwnd);  // Find without the thread check, also for callers that hold Lock()
bool OnWindowThread(const Window* w);
HWND AllocWindow(std::unique_ptr<Window> w);
void FreeWindow(HWND hwnd);
std::vector<HWND>& TopLevels();    // z-order, topmost first

// ---- layout generation
// Moves on with every change that can alter which part of a window is
// visible: position, size, client area, showing and hiding, z-order, parent,
// creation and destruction, window region, style and surface size. What is
// worked out from the window tree (the visible-rect lists) stays valid while
// it is unchanged. Call after the change.
void LayoutChanged();
std::uint64_t LayoutGeneration();

// ---- threads and queues
std::shared_ptr<Queue> CurrentQueue();
std::shared_ptr<Queue> QueueOfThread(DWORD threadId);  // Lock() held
void WakeQueue(Queue& q);                                // Lock() held
std::vector<std::shared_ptr<Queue>> AllQueues();         // Lock() held
void PostLocked(Queue& q, const MSG& msg);               // Lock() held
void PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PurgeWindowMessages(HWND hwnd);
void KillWindowTimers(HWND hwnd);
void HandleSentMessages(Queue& q);
DWORD Now();

// ---- calling window procedures
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls a window, timer or hook procedure; an exception that leaves it goes
// to the installed failure handler and the call answers 0.
template <typename Proc, typename... Args>
LRESULT CallGuarded(Proc proc, Args... args);
void ReportCallbackFailure(CallbackFailure kind, const char* what);
extern std::atomic<CallbackFailureHandler> g_failureHandler;
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// ---- geometry helpers
POINT ScreenOrigin(const Window* w);        // window's top-left on screen
POINT ClientScreenOrigin(const Window* w);  // client area's top-left on screen
POINT OriginInTop(const Window* w);         // window's top-left in its top-level window
Window* TopOf(Window* w);
HWND RootOf(HWND hwnd);
bool IsVisibleChain(const Window* w);
bool IsDescendant(HWND ancestor, HWND hwnd);  // hwnd == ancestor counts
int RectWidth(const RECT& r);
int RectHeight(const RECT& r);
bool PointInWindowShape(const Window* w, POINT screen);
// Visible part of a window (client area or whole window) as disjoint
// rectangles in the top-level surface's coordinates.
std::vector<RECT> VisibleRects(Window* w, bool clientArea);
std::vector<RECT> SubtractRect(const std::vector<RECT>& from, const RECT& r);
std::vector<RECT> IntersectRects(const std::vector<RECT>& from, const RECT& r);
HWND HitTestScreen(POINT screen, LRESULT* hit, bool forInput);
void ZOrderInsert(HWND hwnd, HWND after);
void ApplyClientArea(HWND hwnd);

// ---- painting
enum class Erase { kNo, kYes };
// Invalidates the whole window, frame included, and all its children.
void InvalidateWindow(HWND hwnd, Erase erase);
void InvalidateBehind(Window* w);  // the area the window covered, in its parent
void MarkDirty(Window* w);
bool NeedsPaint(const Window* w);
HWND FindPaintWindow(Queue& q, HWND filter);
void PresentDirty(Queue& q);
// Makes a top-level window's surface match its size at its scale.
void ResizeSurface(Window* w);
// Gives a top-level window's surface a new scale and makes it again.
void SetSurfaceScale(Window* w, DeviceScale scale);

// ---- state changes that other parts trigger
void ActivateOnDestroy(HWND hwnd);
void ForgetWindowState(HWND hwnd);  // focus, capture, tracking and caret that point into the window
HWND SetActiveInternal(HWND hwnd, WPARAM how);
void NotifyBackendShow(Window* w);
void ForgetInputWindow(HWND hwnd);
POINT CursorPosition();
const NonClientPainter& CurrentNonClientPainterRef();
int StandardCursorId(HCURSOR cursor);

// ---- input
void HoverCheck(Queue& q);
DWORD HoverDeadline(Queue& q);
void BeginMoveDrag(HWND hwnd, POINT screen);

// ---- clip and DC plumbing
HDC MakeDC(HWND hwnd, bool windowDC, const RECT* extraClipClient);
void CloseWindowDCs(HWND hwnd);
LPCSTR ClassNameOf(const Window* w);

template <typename Proc, typename... Args>
LRESULT CallGuarded(Proc proc, Args... args) {
  try {
    if constexpr (std::is_void_v<decltype(proc(args...))>) {
      proc(args...);
      return 0;
    } else {
      return static_cast<LRESULT>(proc(args...));
    }
  } catch (const std::bad_alloc& e) {
    ReportCallbackFailure(CallbackFailure::kOutOfMemory, e.what());
  } catch (const std::exception& e) {
    ReportCallbackFailure(CallbackFailure::kOther, e.what());
  } catch (...) {
    ReportCallbackFailure(CallbackFailure::kOther, "unknown exception");
  }
  return 0;
}

}  // namespace platform::user
