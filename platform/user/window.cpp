// Window classes, creation and destruction, window data and the window tree.
#include <algorithm>
#include <cstring>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/accessible.h"
#include "user_internal.h"

namespace platform::user {
namespace {

// Lowercases ASCII letters only and leaves every other byte as it is, so class and property names
// match without regard to case; a null pointer gives an empty string.
std::string Lower(const char* s) {
  std::string r = s ? s : "";
  for (auto& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Each class is stored twice in this registry: once under its lowercased name and once under "#"
// plus its atom. Both entries share one WindowClass object. Callers take Lock() before touching
// the map.
std::map<std::string, std::shared_ptr<WindowClass>>& Classes() {
  static std::map<std::string, std::shared_ptr<WindowClass>> classes;
  return classes;
}
// Holds the atom that the next registration will get. RegisterClassExA increments it under Lock()
// only after the duplicate check passes, so a failed registration uses up no atom.
ATOM& NextAtom() {
  static ATOM atom = 0xC000;
  return atom;
}

// Builds the registry key. A null pointer gives an empty key, and an integer resource value gives
// "#" plus its decimal value. For example, MAKEINTATOM(0xC000) becomes "#49152", which is the
// second key stored for the first registered class. The same keys are used for window properties.
std::string ClassKey(LPCSTR name) {
  if (!name) return {};
  if (IS_INTRESOURCE(name)) {
    // An atom: find the class registered under it.
    return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  }
  return Lower(name);
}

// Returns a shared pointer copy, or null, under Lock(), so the caller can use the class after the
// lock is released.
std::shared_ptr<WindowClass> FindRegisteredClass(LPCSTR name) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto& classes = Classes();
  auto it = classes.find(ClassKey(name));
  return it == classes.end() ? nullptr : it->second;
}

// The standard controls (BUTTON, EDIT, the up-down control) are global
// classes that exist without anyone registering them; they are registered on
// the first lookup that misses.
std::shared_ptr<WindowClass> FindClass(LPCSTR name) {
  // Each miss calls RegisterStandardControls and then looks the name up once more. An unknown name
  // therefore gives null only after that second lookup.
  if (auto cls = FindRegisteredClass(name)) return cls;
  platform::RegisterStandardControls();
  return FindRegisteredClass(name);
}

// Removes the handle from its parent's child list, or from the top-level list, and moves the
// layout generation on. It does not clear w->parent; SetParent sets the new parent itself, and
// FinishDestroy frees the window. FindAnyThread is used because Lock() is held here.
void Unlink(Window* w) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (w->parent) {
    Window* p = FindAnyThread(w->parent);
    if (p) p->children.erase(std::remove(p->children.begin(), p->children.end(), w->handle), p->children.end());
  } else {
    auto& tops = TopLevels();
    tops.erase(std::remove(tops.begin(), tops.end(), w->handle), tops.end());
  }
  LayoutChanged();
}

// Every window that hwnd owns, directly or not.
std::vector<HWND> OwnedWindows(HWND hwnd) {
  // Only top-level windows are scanned, because only non-child windows ever get an owner. Windows
  // already being destroyed are skipped. Owners of owners are reached when DestroyWindow recurses
  // over this list.
  std::vector<HWND> out;
  std::lock_guard<std::recursive_mutex> g(Lock());
  for (HWND t : TopLevels()) {
    Window* w = FindAnyThread(t);
    if (w && w->owner == hwnd && !w->destroying) out.push_back(t);
  }
  return out;
}

// Sends WM_DESTROY top-down: the parent first, then each child and its subtree. The child list is
// copied and every handle is looked up again, because any handler may destroy windows. Marking a
// child destroying before its message makes a nested DestroyWindow on it return at once.
void SendDestroy(HWND hwnd) {
  Send(hwnd, WM_DESTROY);
  Window* w = Find(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    Window* cw = Find(c);
    if (!cw) continue;
    cw->destroying = true;
    SendDestroy(c);
  }
}

// Works bottom-up: children are torn down before this window gets WM_NCDESTROY. Timers, queued
// messages, input state, DCs, tree links, region and backend state are released in that order.
// FreeWindow comes last so every earlier step can still resolve the handle. IsTop is read after
// Unlink, which is still correct because Unlink leaves the parent field alone.
void FinishDestroy(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) FinishDestroy(c);
  Send(hwnd, WM_NCDESTROY);
  w = Find(hwnd);
  if (!w) return;
  KillWindowTimers(hwnd);
  PurgeWindowMessages(hwnd);
  ForgetWindowState(hwnd);
  CloseWindowDCs(hwnd);
  Unlink(w);
  bool top = w->IsTop();
  HRGN region = w->region;
  w->region = nullptr;
  if (region) DeleteObject(region);
  if (top) CurrentBackend().WindowDestroyed(hwnd);
  platform::a11y::Notify(hwnd, platform::a11y::Event::Destroyed);
  FreeWindow(hwnd);
}

}  // namespace

// The pointer stays valid as long as the class object lives. A window without a class gives an
// empty string.
LPCSTR ClassNameOf(const Window* w) { return w->cls ? w->cls->name.c_str() : ""; }

}  // namespace platform::user

using namespace platform::user;
using platform::CurrentBackend;

// ---------------------------------------------------------------- classes

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  // A class registered under an atom value keeps an empty name but is still found through its "#"
  // key.
  cls->name = IS_INTRESOURCE(wc->lpszClassName) ? "" : wc->lpszClassName;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->instance = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->iconSmall = wc->hIconSm;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  // Only string menu names are kept; integer menu resource ids are dropped.
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) cls->menuName = wc->lpszMenuName;
  // The lock covers both the duplicate check and the insert, so two threads cannot register the
  // same key.
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto& classes = Classes();
  std::string key = ClassKey(wc->lpszClassName);
  if (classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  ATOM atom = NextAtom()++;
  classes[key] = cls;
  // The class can now be found by name and by atom, for example "myclass" and "#49152" for the
  // first registration.
  classes["#" + std::to_string(atom)] = cls;
  return atom;
}

// Forwards to RegisterClassExA, so both entry points share its validation, duplicate check and
// atom numbering.
ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) return 0;
  WNDCLASSEXA ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassExA(&ex);
}

// The instance argument is ignored. Lookup goes through FindClass, so the standard controls
// resolve too. The returned string pointers point into the shared class object, and extra byte
// counts are always reported as 0.
BOOL GetClassInfoExA(HINSTANCE, LPCSTR lpClassName, WNDCLASSEXA* out) {
  auto cls = FindClass(lpClassName);
  if (!cls || !out) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  out->style = cls->style;
  out->lpfnWndProc = cls->proc;
  out->cbClsExtra = 0;
  out->cbWndExtra = 0;
  out->hInstance = cls->instance;
  out->hIcon = cls->icon;
  out->hIconSm = cls->iconSmall;
  out->hCursor = cls->cursor;
  out->hbrBackground = cls->background;
  out->lpszMenuName = cls->menuName.empty() ? nullptr : cls->menuName.c_str();
  out->lpszClassName = cls->name.c_str();
  return TRUE;
}

// Reads through the extended form and drops the small icon, which WNDCLASSA has no field for.
BOOL GetClassInfoA(HINSTANCE inst, LPCSTR lpClassName, WNDCLASSA* out) {
  WNDCLASSEXA ex;
  if (!out || !GetClassInfoExA(inst, lpClassName, &ex)) return FALSE;
  out->style = ex.style;
  out->lpfnWndProc = ex.lpfnWndProc;
  out->cbClsExtra = 0;
  out->cbWndExtra = 0;
  out->hInstance = ex.hInstance;
  out->hIcon = ex.hIcon;
  out->hCursor = ex.hCursor;
  out->hbrBackground = ex.hbrBackground;
  out->lpszMenuName = ex.lpszMenuName;
  out->lpszClassName = ex.lpszClassName;
  return TRUE;
}

// Succeeds if the class is already found (a lookup may itself register the standard controls) or
// if a new registration gets an atom.
bool platform::RegisterClassIfMissing(const WNDCLASSA& wc) {
  WNDCLASSA existing{};
  return GetClassInfoA(nullptr, wc.lpszClassName, &existing) || RegisterClassA(&wc) != 0;
}

// Copies at most n-1 bytes and always adds a terminator. For example, n=4 with the name "MyWindow"
// copies "MyW" and returns 3. The name keeps the case it was registered with.
int GetClassNameA(HWND hWnd, LPSTR buf, int n) {
  Window* w = FindOrFail(hWnd);
  if (!w || !buf || n <= 0) return 0;
  int len = std::min<int>(static_cast<int>(w->cls->name.size()), n - 1);
  std::memcpy(buf, w->cls->name.data(), len);
  buf[len] = 0;
  return len;
}

// Reads the shared class, so every window of that class gives the same answers. An unknown index
// sets ERROR_INVALID_PARAMETER.
ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex) {
  Window* w = FindOrFail(hWnd);
  if (!w) return 0;
  auto& c = *w->cls;
  switch (nIndex) {
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.iconSmall);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_STYLE: return c.style;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}

// ---------------------------------------------------------------- creation

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  auto cls = FindClass(lpClassName);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // With no parent, the window goes down the top-level path: it gets z-order, a surface and
  // backend notifications. If WS_CHILD is also set, creation fails below.
  if (hWndParent == HWND_MESSAGE) hWndParent = nullptr;
  Window* parent = nullptr;
  if (hWndParent) {
    parent = Find(hWndParent);
    if (!parent || parent->destroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  // A window without WS_CHILD that names a parent gets that parent's root as its owner instead of
  // a parent.
  bool child = (dwStyle & WS_CHILD) != 0;
  if (child && !parent) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto queue = CurrentQueue();
  // ownsWindows is atomic because WakeQueue reads it on posting threads.
  queue->ownsWindows = true;
  auto w = std::make_unique<Window>();
  w->cls = cls;
  w->proc = cls->proc;
  DWORD style = dwStyle;
  if (!child) {
    style |= WS_CLIPSIBLINGS;
    if (!(style & WS_POPUP)) style |= WS_CAPTION;  // overlapped windows always have a caption
  }
  // WS_VISIBLE is held back until the ShowWindow call at the end, so the window is not shown while
  // its creation messages run.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = dwExStyle;
  w->text = lpWindowName && !IS_INTRESOURCE(lpWindowName) ? lpWindowName : "";
  w->instance = hInstance;
  w->queue = queue;
  if (child) {
    w->parent = hWndParent;
    w->id = reinterpret_cast<UINT_PTR>(hMenu);
  } else if (hWndParent) {
    w->owner = RootOf(hWndParent);
  }
  // The comma operator replaces X and Y together whenever X is CW_USEDEFAULT. A top-level window
  // starts at (100,100) with size 400x300; a child starts at 0,0 with size 0x0.
  if (X == CW_USEDEFAULT) X = child ? 0 : 100, Y = child ? 0 : 100;
  if (nWidth == CW_USEDEFAULT) nWidth = child ? 0 : 400, nHeight = child ? 0 : 300;
  nWidth = std::max(0, nWidth);
  nHeight = std::max(0, nHeight);
  // Top-level sizes are clamped to the track maximum. For example, a width of 20000 on a 1920-wide
  // screen becomes 8192.
  if (!child) {
    nWidth = std::min(nWidth, GetSystemMetrics(SM_CXMAXTRACK));
    nHeight = std::min(nHeight, GetSystemMetrics(SM_CYMAXTRACK));
  }
  w->rect = RECT{X, Y, X + nWidth, Y + nHeight};
  // The client area first covers the whole window. ApplyClientArea reshapes it after WM_NCCREATE.
  w->client = RECT{0, 0, nWidth, nHeight};
  // A raw pointer is kept because ownership moves into the handle table. It stays usable until a
  // message handler could destroy the window.
  Window* raw = w.get();
  HWND h = AllocWindow(std::move(w));
  if (!h) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (child) {
      Window* p = FindAnyThread(hWndParent);
      if (p) p->children.push_back(h);  // new children go to the bottom
    }
  }
  LayoutChanged();
  if (!child) {
    // Before any message is sent, a top-level window already has its z-order place, a surface at
    // the backend's default scale and a backend window.
    ZOrderInsert(h, (dwExStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    raw->surface = std::make_unique<platform::Surface>();
    raw->surface->scale = platform::DeviceScale(CurrentBackend().DefaultScale());
    ResizeSurface(raw);
    CurrentBackend().WindowCreated(h, raw->rect, raw->style, raw->exStyle);
  }

  CREATESTRUCTA cs;
  cs.lpCreateParams = lpParam;
  cs.hInstance = hInstance;
  cs.hMenu = hMenu;
  cs.hwndParent = hWndParent;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.x = X;
  cs.y = Y;
  cs.style = static_cast<LONG>(dwStyle);
  cs.lpszName = lpWindowName;
  cs.lpszClass = lpClassName;
  cs.dwExStyle = dwExStyle;

  // A zero from WM_NCCREATE aborts creation. The window is torn down with FinishDestroy alone, so
  // it never gets WM_DESTROY.
  if (!Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (Find(h)) FinishDestroy(h);
    return nullptr;
  }
  if (!Find(h)) return nullptr;
  ApplyClientArea(h);
  // A result of -1 from WM_CREATE goes through the full DestroyWindow path, since the window is
  // fully created by then.
  if (Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  // The handle is looked up again after every Send, because any handler may have destroyed the
  // window.
  Window* cw = Find(h);
  if (!cw) return nullptr;
  Send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(RectWidth(cw->client), RectHeight(cw->client)));
  cw = Find(h);
  if (!cw) return nullptr;
  {
    // Reports the client origin in parent coordinates, with each value cut to 16 bits. For
    // example, rect.left 100 with client.left 4 gives x=104.
    POINT o{cw->rect.left + cw->client.left, cw->rect.top + cw->client.top};
    Send(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(o.x), static_cast<WORD>(o.y)));
  }
  cw = Find(h);
  if (!cw) return nullptr;
  if (child && !(dwExStyle & WS_EX_NOPARENTNOTIFY))
    Send(hWndParent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_CREATE), static_cast<WORD>(cw->id)),
         reinterpret_cast<LPARAM>(h));
  if (!Find(h)) return nullptr;
  platform::a11y::Notify(h, platform::a11y::Event::Created);
  // Maximize takes priority over minimize, and minimize over plain WS_VISIBLE.
  if (dwStyle & WS_MAXIMIZE) ShowWindow(h, SW_SHOWMAXIMIZED);
  else if (dwStyle & WS_MINIMIZE) ShowWindow(h, SW_SHOWMINIMIZED);
  else if (dwStyle & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  // A show handler may have destroyed the window, in which case creation reports null.
  return Find(h) ? h : nullptr;
}

BOOL DestroyWindow(HWND hWnd) {
  Window* w = FindOrFail(hWnd);
  if (!w) return FALSE;
  // Returning TRUE makes repeated DestroyWindow calls during teardown harmless.
  if (w->destroying) return TRUE;  // already on its way out (a handler destroying itself again)
  w->destroying = true;
  bool top = w->IsTop();
  HWND parent = w->parent;
  UINT_PTR id = w->id;
  if (!top && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
    Send(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_DESTROY), static_cast<WORD>(id)),
         reinterpret_cast<LPARAM>(hWnd));
  // Owned windows go first, and each recursive call also destroys the windows that window owns.
  for (HWND owned : OwnedWindows(hWnd)) DestroyWindow(owned);
  w = Find(hWnd);
  if (!w) return TRUE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  // The window is hidden before any destroy message, so its area is repainted. A child invalidates
  // what it covered in its parent; a top-level window tells the backend.
  if (wasVisible) {
    w->style &= ~WS_VISIBLE;
    LayoutChanged();
    if (!top) InvalidateBehind(w);
    else CurrentBackend().WindowShown(hWnd, platform::ShowState::Hidden);
  }
  ForgetWindowState(hWnd);
  SendDestroy(hWnd);
  FinishDestroy(hWnd);
  // Another window is activated only after this one is gone from the handle table.
  if (top) ActivateOnDestroy(hWnd);
  return TRUE;
}

// ---------------------------------------------------------------- window data

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
  Window* w = FindOrFail(hWnd);
  if (!w) return 0;
  switch (nIndex) {
    // Styles pass through LONG, so a set high bit sign-extends on 64-bit builds.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR v) {
  Window* w = FindOrFail(hWnd);
  if (!w) return 0;
  // The previous value is read first so it can be returned. For an unknown index that read sets
  // ERROR_INVALID_PARAMETER, and the switch returns 0.
  LONG_PTR old = GetWindowLongPtrA(hWnd, nIndex);
  switch (nIndex) {
    case GWL_STYLE: {
      // Showing, hiding and enabling go through their own functions; the bits
      // themselves are taken as given, as Windows does.
      w->style = static_cast<DWORD>(v);
      // Top-level windows keep WS_CLIPSIBLINGS, just as they do at creation. The style can change
      // visibility, so the layout generation moves on.
      if (!w->parent) w->style |= WS_CLIPSIBLINGS;
      LayoutChanged();
      break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(v); break;
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(v); break;
    case GWLP_USERDATA: w->userData = v; break;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(v); break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(v); break;
    // Only top-level windows take an owner, and it is stored as the given window's root. A stale
    // or null handle clears the owner. For a child, nothing changes, but the old value is still
    // returned.
    case GWLP_HWNDPARENT:
      if (w->IsTop()) {
        HWND o = reinterpret_cast<HWND>(v);
        w->owner = o && Find(o) ? RootOf(o) : nullptr;
      }
      break;
    default: return 0;
  }
  return old;
}

// These narrow wrappers truncate values to 32 bits.
LONG GetWindowLongA(HWND hWnd, int nIndex) { return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex)); }
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG v) {
  return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, static_cast<LONG_PTR>(v)));
}

int GetWindowTextA(HWND hWnd, LPSTR buf, int n) {
  // The buffer is emptied first, so a failed lookup leaves an empty string. The text comes from
  // WM_GETTEXT, so the window procedure decides what it is.
  if (!buf || n <= 0) return 0;
  buf[0] = 0;
  if (!FindOrFail(hWnd)) return 0;
  return static_cast<int>(Send(hWnd, WM_GETTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(buf)));
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR s) {
  if (!FindOrFail(hWnd)) return FALSE;
  return Send(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s)) ? TRUE : FALSE;
}

int GetWindowTextLengthA(HWND hWnd) {
  if (!FindOrFail(hWnd)) return 0;
  return static_cast<int>(Send(hWnd, WM_GETTEXTLENGTH));
}

// Only child windows report an id; a top-level window gives 0 even if its id field is set.
int GetDlgCtrlID(HWND hWnd) {
  Window* w = FindOrFail(hWnd);
  return w && w->parent ? static_cast<int>(w->id) : 0;
}

// Searches direct children only and returns the first match in z-order, topmost first.
HWND GetDlgItem(HWND hDlg, int id) {
  Window* w = FindOrFail(hDlg);
  if (!w) return nullptr;
  for (HWND c : w->children) {
    Window* cw = Find(c);
    if (cw && static_cast<int>(cw->id) == id) return c;
  }
  return nullptr;
}

BOOL SetPropA(HWND hWnd, LPCSTR name, HANDLE data) {
  Window* w = FindOrFail(hWnd);
  if (!w || !name) return FALSE;
  // The name is keyed like a class name: case-insensitive, with atom values becoming "#n". Setting
  // an existing name replaces its value. The get and remove calls use Find, so a stale handle sets
  // no error.
  w->props[ClassKey(name)] = data;
  return TRUE;
}
HANDLE GetPropA(HWND hWnd, LPCSTR name) {
  Window* w = Find(hWnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(ClassKey(name));
  return it == w->props.end() ? nullptr : it->second;
}
HANDLE RemovePropA(HWND hWnd, LPCSTR name) {
  Window* w = Find(hWnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(ClassKey(name));
  if (it == w->props.end()) return nullptr;
  HANDLE h = it->second;
  w->props.erase(it);
  return h;
}

// ---------------------------------------------------------------- the tree

HWND GetParent(HWND hWnd) {
  // The WS_CHILD style decides the answer rather than the parent field. A child whose WS_CHILD bit
  // was cleared with SetWindowLongPtrA reports its owner.
  Window* w = FindOrFail(hWnd);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  return w->owner;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = FindOrFail(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent : GetDesktopWindow();
    case GA_ROOT: return RootOf(hwnd);
    // Starts at the root and follows owner links until a window has no owner or the handle is
    // stale.
    case GA_ROOTOWNER: {
      HWND r = RootOf(hwnd);
      for (;;) {
        Window* rw = Find(r);
        if (!rw || !rw->owner) return r;
        r = rw->owner;
      }
    }
    default: return nullptr;
  }
}

namespace {
// Returns null when the parent handle is stale.
const std::vector<HWND>* SiblingList(Window* w) {
  if (!w->parent) return &TopLevels();
  Window* p = Find(w->parent);
  return p ? &p->children : nullptr;
}
}  // namespace

// GW_CHILD on the desktop gives the topmost top-level window. The sibling commands search the list
// the window sits in; "next" means lower in z-order.
HWND GetWindow(HWND hWnd, UINT cmd) {
  if (cmd == GW_CHILD && hWnd == GetDesktopWindow()) return TopLevels().empty() ? nullptr : TopLevels().front();
  Window* w = FindOrFail(hWnd);
  if (!w) return nullptr;
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  const std::vector<HWND>* sib = SiblingList(w);
  if (!sib || sib->empty()) return nullptr;
  auto it = std::find(sib->begin(), sib->end(), hWnd);
  switch (cmd) {
    case GW_HWNDFIRST: return sib->front();
    case GW_HWNDLAST: return sib->back();
    case GW_HWNDNEXT: return (it == sib->end() || std::next(it) == sib->end()) ? nullptr : *std::next(it);
    case GW_HWNDPREV: return (it == sib->end() || it == sib->begin()) ? nullptr : *std::prev(it);
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hWnd) {
  if (!hWnd) return TopLevels().empty() ? nullptr : TopLevels().front();
  return GetWindow(hWnd, GW_CHILD);
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
  Window* w = FindOrFail(hWndChild);
  if (!w) return nullptr;
  if (hWndNewParent == GetDesktopWindow()) hWndNewParent = nullptr;
  // Rejects a parent that is the window itself or one of its descendants (IsDescendant counts the
  // window itself), which would create a cycle.
  if (hWndNewParent && (!Find(hWndNewParent) || IsDescendant(hWndChild, hWndNewParent))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND old = w->parent ? w->parent : GetDesktopWindow();
  if (w->parent == hWndNewParent) return old;
  bool visible = (w->style & WS_VISIBLE) != 0;
  // The uncovered area is invalidated while the window is still linked under its old parent.
  if (visible) InvalidateBehind(w);
  Unlink(w);
  w->parent = hWndNewParent;
  if (hWndNewParent) {
    Window* p = Find(hWndNewParent);
    // rect is not converted, so its values are read in the new parent's client coordinates.
    p->children.insert(p->children.begin(), hWndChild);  // placed on top of its new siblings
    // Only top-level windows own a surface.
    w->surface.reset();
    LayoutChanged();
    if (!(w->style & WS_CHILD)) {
      // A top-level window becoming a child stops being shown by the backend.
      CurrentBackend().WindowDestroyed(hWndChild);
    }
  } else {
    // Becoming top-level puts the window at the top of the z-order, gives it a surface at the
    // backend's default scale, and tells the backend it exists and what its show state is.
    ZOrderInsert(hWndChild, HWND_TOP);
    w->surface = std::make_unique<platform::Surface>();
    w->surface->scale = platform::DeviceScale(CurrentBackend().DefaultScale());
    ResizeSurface(w);
    CurrentBackend().WindowCreated(hWndChild, w->rect, w->style, w->exStyle);
    NotifyBackendShow(w);
  }
  LayoutChanged();
  // The whole window, frame and children included, repaints in its new place.
  if (visible) InvalidateWindow(hWndChild, Erase::kYes);
  return old;
}

// Follows parent links only, never owner links, so a window is never its own child.
BOOL IsChild(HWND hWndParent, HWND hWnd) {
  Window* w = Find(hWnd);
  while (w && w->parent) {
    if (w->parent == hWndParent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

namespace {
// Walks depth-first: each child, then its subtree, then the next sibling. A false result from the
// callback stops the whole walk. The child list is copied because callbacks may change the tree.
bool EnumTree(HWND parent, WNDENUMPROC fn, LPARAM lp) {
  Window* w = Find(parent);
  if (!w) return true;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    if (!Find(c)) continue;
    if (!fn(c, lp)) return false;
    if (!EnumTree(c, fn, lp)) return false;
  }
  return true;
}
}  // namespace

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC fn, LPARAM lp) {
  if (!fn) return FALSE;
  // A null or desktop parent lists only top-level windows, not their descendants. The return value
  // is TRUE even when the callback stopped early.
  if (!hWndParent || hWndParent == GetDesktopWindow()) return EnumWindows(fn, lp);
  if (!FindOrFail(hWndParent)) return FALSE;
  EnumTree(hWndParent, fn, lp);
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM lp) {
  if (!fn) return FALSE;
  // The list is copied so the callback may create or destroy windows during the loop.
  std::vector<HWND> tops = TopLevels();
  // Every thread's windows, as handles only: the callback may look at a
  // window of another thread only through the calls other threads may make.
  for (HWND t : tops)
    if (FindAnyThread(t) && !fn(t, lp)) break;
  return TRUE;
}

// The desktop handle is a fixed value that is never in the handle table, so Find on it fails.
HWND GetDesktopWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x7FFF0000u)); }

// Returns the first top-level window in z-order that matches. A class matches only if it is the
// same registered class object, and the title is compared exactly, case included. A null argument
// matches anything, and an unknown class name gives null.
HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
  std::string key = lpClassName ? ClassKey(lpClassName) : "";
  std::shared_ptr<WindowClass> cls = lpClassName ? FindClass(lpClassName) : nullptr;
  if (lpClassName && !cls) return nullptr;
  for (HWND t : std::vector<HWND>(TopLevels())) {
    Window* w = Find(t);
    if (!w) continue;
    if (cls && w->cls != cls) continue;
    if (lpWindowName && w->text != lpWindowName) continue;
    return t;
  }
  return nullptr;
}
