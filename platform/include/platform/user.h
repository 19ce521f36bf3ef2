// The windowing part of the platform layer: window classes and the window
// tree, show/enable/focus/capture/activation, geometry and coordinate mapping,
// invalidation and painting, the per-thread message queue, timers, mouse
// tracking, hooks, input routing, cursors, system metrics and colours.
//
// Functions carry their familiar Win32 names and signatures. Window handles are
// small opaque values from a table with generation counts: a handle of a
// destroyed window is recognised (IsWindow answers false) and every function
// given one fails cleanly, with ERROR_INVALID_WINDOW_HANDLE as the last error.
//
// Threads: each window belongs to the thread that created it, and its state is
// changed only on that thread. From any thread it is safe to call IsWindow,
// GetWindowThreadProcessId, PostMessageA, PostThreadMessageA and SendMessageA
// (a send to another thread's window waits until that thread handles it inside
// its GetMessageA, PeekMessageA, WaitMessage or own SendMessageA).
#pragma once

#include <string>

#include "platform/wintypes.h"

// ---------------------------------------------------------------- window classes

ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
ATOM RegisterClassExA(const WNDCLASSEXA* lpWndClass);
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASSA* lpWndClass);
BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASSEXA* lpWndClass);
int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex);  // GCLP_HCURSOR, GCLP_HBRBACKGROUND, GCLP_HICON, GCL_STYLE, GCLP_WNDPROC

// ---------------------------------------------------------------- creation and destruction

// Sequence: WM_NCCREATE (false fails), WM_NCCALCSIZE,
// WM_CREATE (-1 fails), WM_SIZE, WM_MOVE, then for a visible window the show
// sequence. When WM_NCCREATE fails only WM_NCDESTROY follows; when WM_CREATE
// fails the window is destroyed as by DestroyWindow. Either way null is
// returned. For child windows hMenu is the control id.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
// Hides the window, destroys the windows it owns, sends WM_DESTROY to the
// window and then to its children (parents first), destroys children before
// their parent and sends WM_NCDESTROY last to each.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* lpdwProcessId);

// ---------------------------------------------------------------- window procedures and data

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
LONG GetWindowLongA(HWND hWnd, int nIndex);
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
int GetWindowTextLengthA(HWND hWnd);
int GetDlgCtrlID(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData);
HANDLE GetPropA(HWND hWnd, LPCSTR lpString);
HANDLE RemovePropA(HWND hWnd, LPCSTR lpString);

// ---------------------------------------------------------------- the window tree

HWND GetParent(HWND hWnd);  // the parent of a child, the owner of a top-level window
HWND GetAncestor(HWND hwnd, UINT gaFlags);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetTopWindow(HWND hWnd);
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
BOOL IsChild(HWND hWndParent, HWND hWnd);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);  // all descendants, depth first
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);                         // top-level windows, z-order
HWND GetDesktopWindow();
HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);

// ---------------------------------------------------------------- state

BOOL ShowWindow(HWND hWnd, int nCmdShow);  // returns whether the window was visible before
BOOL IsWindowVisible(HWND hWnd);           // the window and all its ancestors have WS_VISIBLE
BOOL EnableWindow(HWND hWnd, BOOL bEnable);  // returns whether the window was disabled before
BOOL IsWindowEnabled(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);

// Focus is refused (null returned, nothing changes) for a hidden or disabled window.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hWnd);

// ---------------------------------------------------------------- geometry

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);  // screen coordinates
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);  // (0, 0, width, height) of the client area
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);

// Hidden windows, disabled child windows and windows answering HTTRANSPARENT
// are passed over; a disabled top-level window is found but receives no input.
HWND WindowFromPoint(POINT Point);
HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);  // client coordinates of the parent
HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags);

// The window keeps the region (window coordinates) and deletes it when it is
// replaced or the window is destroyed. Hit testing and painting use it.
int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
int GetWindowRgn(HWND hWnd, HRGN hRgn);  // copies into hRgn; ERROR when the window has none

// ---------------------------------------------------------------- painting

// The update area of a window is kept as a bounding rectangle. Invalidating a
// window without WS_CLIPCHILDREN invalidates the visible children it covers.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);  // null hWnd: every window of the thread
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
BOOL UpdateWindow(HWND hWnd);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);

// Every DC draws into the surface of the window's top-level window, clipped to
// the window's visible area.
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// ---------------------------------------------------------------- messages

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);  // null hWnd posts to the thread
BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
// Order of retrieval: sent messages are handled first (never returned), then
// posted and input messages in arrival order, then WM_PAINT (parents before
// children), then WM_TIMER (due timers in due order). hWnd filters a window
// and its children; (HWND)-1 filters thread messages.
BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);  // 0 for WM_QUIT
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessageA(const MSG* lpMsg);

// ---------------------------------------------------------------- timers

// One timer per (window, id); setting it again replaces it. With a null window
// a new id is chosen and returned. WM_TIMER is produced only when the timer is
// due and nothing else is queued; it never stands twice in the queue.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// ---------------------------------------------------------------- mouse tracking and hooks

BOOL TrackMouseEvent(TRACKMOUSEEVENT* lpEventTrack);
BOOL _TrackMouseEvent(TRACKMOUSEEVENT* lpEventTrack);

// WH_GETMESSAGE only: the hook sees each message that GetMessageA or
// PeekMessageA(PM_REMOVE) returns, with wParam PM_REMOVE and lParam a MSG* it
// may change. dwThreadId 0 means the calling thread.
HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
BOOL UnhookWindowsHookEx(HHOOK hhk);
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------- keyboard and mouse state

SHORT GetKeyState(int nVirtKey);       // high bit: down; low bit: toggled
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int X, int Y);
UINT GetDoubleClickTime();

// Cursors: the standard IDC_ cursors come from LoadCursorA(null, IDC_...);
// DestroyCursor on them does nothing.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();

// Carets: the layer keeps the caret's place (edit boxes draw it themselves)
// and tells the backend, so that an input method can place its window there.
// A caret shown in the focus window turns text input on.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(LPPOINT lpPoint);
BOOL ShowCaret(HWND hWnd);

BOOL MessageBeep(UINT uType);

// ---------------------------------------------------------------- system

int GetSystemMetrics(int nIndex);
DWORD GetSysColor(int nIndex);           // the classic scheme
HBRUSH GetSysColorBrush(int nIndex);     // stock brushes, never deleted
BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);  // SPI_GETWORKAREA
HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags);
BOOL GetMonitorInfoA(HMONITOR hMonitor, MONITORINFO* lpmi);

// ---------------------------------------------------------------- layer extensions

namespace platform {

// Registers the class unless a class of that name exists already (the
// layer's controls and each library register theirs on first use). True
// when the class exists afterwards.
bool RegisterClassIfMissing(const WNDCLASSA& wc);

// The non-client frame. Top-level windows draw their whole window rectangle;
// the frame itself is drawn by whoever installs a painter. Until then the
// frame has the default thicknesses below and is not drawn.
struct NonClientPainter {
  // Thickness of the frame on each side (left, top, right, bottom) for a
  // window of these styles. Null uses DefaultFrameInsets.
  RECT (*frameInsets)(DWORD style, DWORD exStyle) = nullptr;
  // Draws the frame of hwnd on a window DC (origin at the window's top-left).
  void (*paint)(HWND hwnd, HDC windowDC, BOOL active) = nullptr;
  // Hit test of a screen point inside the window rectangle but outside the
  // client area. Null uses the default (caption, borders, HTBORDER).
  LRESULT (*hitTest)(HWND hwnd, POINT screen) = nullptr;
};
void SetNonClientPainter(const NonClientPainter& painter);
// WS_BORDER 1, WS_DLGFRAME or a caption 3, WS_THICKFRAME 4; a caption adds 18
// on top; WS_EX_CLIENTEDGE adds 2 and WS_EX_STATICEDGE 1 on every side.
RECT DefaultFrameInsets(DWORD style, DWORD exStyle);
RECT FrameInsets(DWORD style, DWORD exStyle);  // through the installed painter
constexpr int kCaptionHeight = 18;

// Clipboard text, GBK bytes; empty when there is none.
std::string GetClipboardText();
bool SetClipboardText(const std::string& gbk);
// The primary selection, GBK bytes: set by selecting text, pasted by a middle click.
std::string GetPrimarySelectionText();
void SetPrimarySelectionText(const std::string& gbk);

// A window, timer or hook procedure that lets an exception out ends here
// instead of unwinding through the message loop or a C library's callback.
// The installed handler decides what the failure means (the runtime reports
// it and ends the program); without one, the failure is logged on stderr and
// the message is answered with 0.
enum class CallbackFailure { kOutOfMemory, kOther };
using CallbackFailureHandler = void (*)(CallbackFailure kind, const char* what);
void SetCallbackFailureHandler(CallbackFailureHandler handler);

// The surface a top-level window draws into (null for child or stale windows).
struct Surface;
Surface* WindowSurface(HWND topLevel);

}  // namespace platform
