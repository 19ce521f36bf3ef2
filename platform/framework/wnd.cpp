// The window wrapper: the per-thread handle-to-object map, the window
// procedure that routes messages to objects, reflection of child
// notifications, and the pre-translation walk.
//
// Lifetime rule: an object is detached from its window as soon as the window
// has handled WM_NCDESTROY, but PostNcDestroy (where an object may delete
// itself) runs only when no message of that object is still being handled
// further up the stack. So a window may destroy itself from inside any of its
// own handlers and still touch its members until the handler returns.
#include <memory>
#include <unordered_map>

#include "platform/framework.h"

namespace platform {
namespace {

// DRAWITEMSTRUCT::CtlType of a menu item, which has no child window.
constexpr UINT kOwnerDrawMenu = 1;

struct ThreadMaps {
  std::unordered_map<HWND, Wnd*> permanent;
  std::unordered_map<HWND, Wnd*> temporary;
  // The object CreateEx is creating a window for; the window's first message
  // attaches it.
  Wnd* pendingCreate = nullptr;
  MSG current{};

  ~ThreadMaps() {
    for (auto& [h, w] : temporary) delete w;
  }
};

thread_local ThreadMaps t_maps;

// The control a parent-bound notification comes from, or null.
HWND NotifyingChild(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:  // lParam is null for menus and accelerators
    case WM_HSCROLL:  // and for a window's own scroll bars
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
      return lParam ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      return item && item->CtlType != kOwnerDrawMenu ? item->hwndItem : nullptr;
    }
    case WM_MEASUREITEM:  // wParam is the control id, 0 for menus
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
      return wParam ? GetDlgItem(parent, static_cast<int>(wParam)) : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

// Brackets every call into an object so that its PostNcDestroy waits for the
// outermost call to return.
struct WndDispatch {
  static void Enter(Wnd* w) { ++w->dispatchDepth_; }
  static void Leave(Wnd* w) {
    if (--w->dispatchDepth_ == 0 && w->postNcDestroyPending_) {
      w->postNcDestroyPending_ = false;
      w->PostNcDestroy();  // may delete w
    }
  }

  static LRESULT Call(Wnd* w, HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG saved = t_maps.current;
    t_maps.current = MSG{h, msg, wParam, lParam, 0, {}};
    Enter(w);
    LRESULT result = 0;
    if (!Wnd::ReflectChildNotify(h, msg, wParam, lParam, &result)) result = w->WindowProc(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
      if (w->hwnd_ == h) {
        w->Detach();
        w->superProc_ = nullptr;
      }
      w->postNcDestroyPending_ = true;
    }
    t_maps.current = saved;
    Leave(w);
    return result;
  }

  static void AttachForCreate(Wnd* w, HWND h) {
    w->Attach(h);
    w->superProc_ = nullptr;  // the class procedure is ours; below it is DefWindowProcA
  }
};

bool RegisterFrameworkClass(LPCSTR name, UINT classStyle, HBRUSH background) {
  WNDCLASSA wc{};
  wc.style = classStyle;
  wc.lpfnWndProc = &FrameworkWndProc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassIfMissing(wc);
}

LRESULT CALLBACK FrameworkWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Wnd* w = Wnd::FromHandlePermanent(hwnd);
  if (!w && t_maps.pendingCreate && !t_maps.pendingCreate->Handle()) {
    w = t_maps.pendingCreate;
    t_maps.pendingCreate = nullptr;
    WndDispatch::AttachForCreate(w, hwnd);
  }
  if (!w) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return WndDispatch::Call(w, hwnd, msg, wParam, lParam);
}

Wnd::Wnd() = default;

Wnd::~Wnd() {
  if (t_maps.pendingCreate == this) t_maps.pendingCreate = nullptr;
  if (!hwnd_ || temporary_) return;
  // Put the window back on its own procedure and out of the map first, so the
  // destruction messages never reach this half-destroyed object.
  HWND h = superProc_ ? UnsubclassWindow() : Detach();
  if (IsWindow(h)) ::DestroyWindow(h);
}

Wnd* Wnd::FromHandlePermanent(HWND hwnd) {
  auto it = t_maps.permanent.find(hwnd);
  return it == t_maps.permanent.end() ? nullptr : it->second;
}

Wnd* Wnd::FromHandle(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd)) return nullptr;
  if (Wnd* w = FromHandlePermanent(hwnd)) return w;
  Wnd*& temp = t_maps.temporary[hwnd];
  if (!temp) {
    temp = new Wnd;
    temp->hwnd_ = hwnd;
    temp->temporary_ = true;
  }
  return temp;
}

void Wnd::DeleteTempMap() {
  auto temps = std::move(t_maps.temporary);
  t_maps.temporary.clear();
  for (auto& [h, w] : temps) {
    w->hwnd_ = nullptr;  // a temporary never owned the window
    delete w;
  }
}

BOOL Wnd::Attach(HWND hwnd) {
  if (!hwnd || hwnd_ || !IsWindow(hwnd) || FromHandlePermanent(hwnd)) return FALSE;
  auto temp = t_maps.temporary.find(hwnd);
  if (temp != t_maps.temporary.end()) {
    temp->second->hwnd_ = nullptr;
    delete temp->second;
    t_maps.temporary.erase(temp);
  }
  t_maps.permanent[hwnd] = this;
  hwnd_ = hwnd;
  return TRUE;
}

HWND Wnd::Detach() {
  HWND h = hwnd_;
  if (h) {
    auto it = t_maps.permanent.find(h);
    if (it != t_maps.permanent.end() && it->second == this) t_maps.permanent.erase(it);
  }
  hwnd_ = nullptr;
  return h;
}

BOOL Wnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  auto old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWndProc)));
  if (!old) {
    Detach();
    return FALSE;
  }
  // A window of a framework class keeps DefWindowProcA below the object.
  superProc_ = old == &FrameworkWndProc ? nullptr : old;
  return TRUE;
}

HWND Wnd::UnsubclassWindow() {
  if (!hwnd_) return nullptr;
  if (superProc_) SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
  superProc_ = nullptr;
  return Detach();
}

BOOL Wnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                   int height, HWND parent, HMENU menuOrId, LPVOID param) {
  if (hwnd_) return FALSE;
  // Windows of a framework class attach at their first message; the others
  // are subclassed once they exist.
  WNDCLASSA wc{};
  bool frameworkClass = GetClassInfoA(nullptr, className, &wc) && wc.lpfnWndProc == &FrameworkWndProc;
  Wnd* savedPending = t_maps.pendingCreate;
  t_maps.pendingCreate = frameworkClass ? this : nullptr;
  HWND h = CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId, nullptr,
                           param);
  t_maps.pendingCreate = savedPending;
  if (!h) {
    // A failed creation has already sent WM_NCDESTROY, which detached us.
    return FALSE;
  }
  if (hwnd_ == h) return TRUE;
  if (!hwnd_ && !frameworkClass) return SubclassWindow(h);
  return hwnd_ == h;
}

BOOL Wnd::DestroyWindow() { return hwnd_ ? ::DestroyWindow(hwnd_) : FALSE; }

LRESULT Wnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(msg, wParam, lParam); }

LRESULT Wnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (superProc_) return CallWindowProcA(superProc_, hwnd_, msg, wParam, lParam);
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

BOOL Wnd::PreTranslateMessage(MSG*) { return FALSE; }

void Wnd::PostNcDestroy() {}

BOOL Wnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL Wnd::ReflectChildNotify(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HWND child = NotifyingChild(parent, msg, wParam, lParam);
  if (!child || child == parent) return FALSE;
  Wnd* w = FromHandlePermanent(child);
  if (!w) return FALSE;
  LRESULT local = 0;
  WndDispatch::Enter(w);
  BOOL taken = w->OnChildNotify(msg, wParam, lParam, result ? result : &local);
  WndDispatch::Leave(w);
  return taken;
}

BOOL Wnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  if (!msg) return FALSE;
  for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
    if (Wnd* w = FromHandlePermanent(h)) {
      WndDispatch::Enter(w);
      BOOL taken = w->PreTranslateMessage(msg);
      WndDispatch::Leave(w);
      if (taken) return TRUE;
    }
    if (h == stop) break;
  }
  return FALSE;
}

const MSG* Wnd::GetCurrentMessage() { return &t_maps.current; }

Wnd* Wnd::GetParent() const { return hwnd_ ? FromHandle(::GetParent(hwnd_)) : nullptr; }

LRESULT Wnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return SendMessageA(hwnd_, msg, wParam, lParam);
}

BOOL Wnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return PostMessageA(hwnd_, msg, wParam, lParam);
}

}  // namespace platform
