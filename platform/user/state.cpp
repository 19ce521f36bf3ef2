// Show and hide, enable and disable, focus, capture and activation.
//
// Per thread: one focus window, one active top-level window, one capture.
// Activation changes send WM_NCACTIVATE then WM_ACTIVATE, first to the window
// losing it, then to the window gaining it; focus changes send WM_KILLFOCUS to
// the old window, then WM_SETFOCUS to the new one.
#include <algorithm>

#include "platform/kernel.h"
#include "platform/accessible.h"
#include "user_internal.h"

namespace platform::user {

namespace {
// A minimised window keeps its rectangle here, so the move that restores or
// maximises it may not change its size: the window hears of its new state
// all the same (once: a move that sizes it says so itself).
void SendStateSize(HWND hwnd, const Window& w, WPARAM how) {
  // Each dimension is truncated to 16 bits for the lParam.
  Send(hwnd, WM_SIZE, how, MAKELPARAM(static_cast<WORD>(RectWidth(w.client)), static_cast<WORD>(RectHeight(w.client))));
}
}  // namespace

void NotifyBackendShow(Window* w) {
  if (!w || !w->IsTop()) return;
  // Hidden takes precedence over minimised, and minimised over maximised.
  ShowState s = !(w->style & WS_VISIBLE) ? ShowState::Hidden
                : w->minimized           ? ShowState::Minimized
                : w->maximized           ? ShowState::Maximized
                                         : ShowState::Normal;
  CurrentBackend().WindowShown(w->handle, s);
}

namespace {

// The old window is told only if it still exists. Focus then lands on the new window only if that
// still exists after the old window's handler. WM_SETFOCUS names the old window only if it
// survived too.
void KillFocusTo(Queue& q, HWND newFocus) {
  HWND old = q.focus;
  if (old == newFocus) return;
  if (old && Find(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newFocus));
  q.focus = newFocus && Find(newFocus) ? newFocus : nullptr;
  if (q.focus) Send(q.focus, WM_SETFOCUS, reinterpret_cast<WPARAM>(old && Find(old) ? old : nullptr));
  // Screen readers hear of the focus moving, and of it leaving for nowhere.
  if (q.focus && Find(q.focus)) platform::a11y::Notify(q.focus, platform::a11y::Event::Focus);
  else if (!q.focus && old && Find(old)) platform::a11y::Notify(old, platform::a11y::Event::Focus);
}

bool CanActivate(Window* w) {
  // Only visible, enabled top-level windows that are not being destroyed qualify.
  return w && w->IsTop() && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

}  // namespace

// A stale active handle is dropped first. Asking for the window already active sends nothing.
// Focus inside the old window is removed before that window is deactivated. The new window is
// raised to the top of the Z order. Its WM_ACTIVATE high word is 1 when it is minimised. The
// backend is told even when nothing becomes active. The previous active window is returned.
HWND SetActiveInternal(HWND hwnd, WPARAM how) {
  auto q = CurrentQueue();
  HWND old = q->active;
  if (old && !Find(old)) old = q->active = nullptr;
  if (hwnd == old) return old;
  if (old) {
    if (q->focus && IsDescendant(old, q->focus)) KillFocusTo(*q, nullptr);
    Send(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
    Send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  }
  q->active = hwnd && Find(hwnd) ? hwnd : nullptr;
  if (q->active) {
    ZOrderInsert(hwnd, HWND_TOP);
    Send(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
    Window* w = Find(hwnd);
    Send(hwnd, WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(how), w && w->minimized ? 1 : 0),
         reinterpret_cast<LPARAM>(old));
  }
  CurrentBackend().WindowActivated(q->active);
  return old;
}

// After a top-level window went away or was hidden: its owner, or the next
// visible window, becomes active.
void ActivateOnDestroy(HWND hwnd) {
  auto q = CurrentQueue();
  // Does nothing when another live window is already active.
  if (q->active && q->active != hwnd && Find(q->active)) return;
  HWND next = nullptr;
  // Takes the first activatable top-level window of this thread in TopLevels order. If there is
  // none, nothing stays active.
  for (HWND t : TopLevels()) {
    Window* tw = FindAnyThread(t);
    if (t != hwnd && tw && tw->queue == q && CanActivate(tw)) {
      next = t;
      break;
    }
  }
  if (!Find(q->active)) q->active = nullptr;
  SetActiveInternal(next, WA_ACTIVE);
}

void ForgetWindowState(HWND hwnd) {
  auto q = CurrentQueue();
  ForgetInputWindow(hwnd);
  // Focus inside the window goes to its parent if that is alive, visible and not being destroyed,
  // otherwise nowhere.
  if (q->focus && IsDescendant(hwnd, q->focus)) {
    Window* w = Find(hwnd);
    HWND to = w && w->parent && !IsDescendant(hwnd, w->parent) ? w->parent : nullptr;
    Window* tw = Find(to);
    if (tw && (tw->destroying || !IsVisibleChain(tw))) to = nullptr;
    KillFocusTo(*q, to);
  }
  if (q->capture && IsDescendant(hwnd, q->capture)) ReleaseCapture();
  // The active window is deactivated without naming a successor, and no other window is activated
  // here.
  if (q->active == hwnd) {
    Send(hwnd, WM_NCACTIVATE, FALSE);
    Send(hwnd, WM_ACTIVATE, WA_INACTIVE);
    q->active = nullptr;
    CurrentBackend().WindowActivated(nullptr);
  }
}

}  // namespace platform::user

using namespace platform::user;
using platform::CurrentBackend;

BOOL ShowWindow(HWND hWnd, int cmd) {
  Window* w = FindOrFail(hWnd);
  if (!w) return FALSE;
  // The result is whether the window was visible before the call.
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool top = w->IsTop();
  if (cmd == SW_HIDE) {
    if (!wasVisible) return FALSE;
    // WM_SHOWWINDOW comes before the change, and its handler may destroy the window.
    Send(hWnd, WM_SHOWWINDOW, FALSE);
    w = Find(hWnd);
    if (!w) return TRUE;
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    auto q = CurrentQueue();
    if (q->focus && IsDescendant(hWnd, q->focus)) {
      w = Find(hWnd);
      // Focus moves to the parent if the parent can be seen, otherwise nowhere.
      KillFocusTo(*q, w && w->parent && IsVisibleChain(Find(w->parent)) ? w->parent : nullptr);
    }
    if (q->capture && IsDescendant(hWnd, q->capture)) ReleaseCapture();
    if (top && q->active == hWnd) {
      q->active = hWnd;
      // Activation passes to the first other activatable top-level window of this thread.
      HWND next = nullptr;
      for (HWND t : TopLevels()) {
        Window* tw = FindAnyThread(t);
        if (t != hWnd && tw && tw->queue == q && CanActivate(tw)) {
          next = t;
          break;
        }
      }
      SetActiveInternal(next, WA_ACTIVE);
    }
    return TRUE;
  }
  // Only top-level windows are activated, and only by these commands. Commands such as
  // SW_SHOWMINNOACTIVE leave activation alone.
  bool activate = top && (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_RESTORE || cmd == SW_SHOWDEFAULT ||
                          cmd == SW_SHOWMAXIMIZED);
  if (!wasVisible) {
    Send(hWnd, WM_SHOWWINDOW, TRUE);
    w = Find(hWnd);
    if (!w) return FALSE;
  }
  switch (cmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      if (!w->minimized) {
        // The restore rectangle is saved only when the window is not maximised. Minimising a
        // maximised window therefore later restores the size it had before maximising. The
        // rectangle itself is kept while minimised.
        if (!w->maximized) w->restoreRect = w->rect;
        w->minimized = true;
        w->style |= WS_MINIMIZE;
        w->style |= WS_VISIBLE;
        LayoutChanged();
        NotifyBackendShow(w);
        Send(hWnd, WM_SIZE, SIZE_MINIMIZED, 0);
        // Only SW_MINIMIZE hands activation to another window.
        if (cmd == SW_MINIMIZE && CurrentQueue()->active == hWnd) ActivateOnDestroy(hWnd);
      }
      return wasVisible;
    case SW_SHOWMAXIMIZED: {
      if (!w->maximized) {
        if (!w->minimized) w->restoreRect = w->rect;
        w->minimized = false;
        w->maximized = true;
        w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
        LayoutChanged();
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        // A child window fills its parent's client area instead of the work area.
        if (!top) GetClientRect(w->parent, &work);
        bool sameSize = RectWidth(work) == RectWidth(w->rect) && RectHeight(work) == RectHeight(w->rect);
        SetWindowPos(hWnd, nullptr, work.left, work.top, RectWidth(work), RectHeight(work),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        Window* mw = Find(hWnd);
        if (mw) NotifyBackendShow(mw);
        if (mw && sameSize) SendStateSize(hWnd, *mw, SIZE_MAXIMIZED);
      } else if (!wasVisible) {
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      }
      break;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      // A window that is neither minimised nor maximised falls through and is only shown.
      if (w->minimized || w->maximized) {
        RECT r = w->restoreRect;
        bool sameSize = RectWidth(r) == RectWidth(w->rect) && RectHeight(r) == RectHeight(w->rect);
        w->minimized = w->maximized = false;
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        LayoutChanged();
        SetWindowPos(hWnd, nullptr, r.left, r.top, RectWidth(r), RectHeight(r),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        Window* rw = Find(hWnd);
        if (rw) NotifyBackendShow(rw);
        if (rw && sameSize) SendStateSize(hWnd, *rw, SIZE_RESTORED);
        break;
      }
      [[fallthrough]];
    default:
      if (!wasVisible)
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      break;
  }
  // The window is checked again, since the messages above may have destroyed it.
  if (activate && Find(hWnd)) SetActiveInternal(hWnd, WA_ACTIVE);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hWnd) {
  Window* w = Find(hWnd);
  return w && IsVisibleChain(w);
}

BOOL EnableWindow(HWND hWnd, BOOL enable) {
  Window* w = FindOrFail(hWnd);
  if (!w) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Send(hWnd, WM_ENABLE, TRUE);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    // On disabling, focus and capture inside the window are removed before WM_ENABLE is sent.
    auto q = CurrentQueue();
    if (q->focus && IsDescendant(hWnd, q->focus)) KillFocusTo(*q, nullptr);
    if (q->capture && IsDescendant(hWnd, q->capture)) ReleaseCapture();
    Send(hWnd, WM_ENABLE, FALSE);
  }
  // wasDisabled equals the new enabled state only when something changed. For example, a disabled
  // window being enabled, or an enabled window being disabled.
  if (wasDisabled == (enable != FALSE)) platform::a11y::Notify(hWnd, platform::a11y::Event::StateChanged);
  // Returns whether the window was disabled before the call.
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
  Window* w = Find(hWnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hWnd) {
  Window* w = Find(hWnd);
  return w && w->minimized;
}

BOOL IsZoomed(HWND hWnd) {
  Window* w = Find(hWnd);
  return w && w->maximized;
}

HWND SetFocus(HWND hWnd) {
  auto q = CurrentQueue();
  HWND old = q->focus && Find(q->focus) ? q->focus : nullptr;
  if (!hWnd) {
    KillFocusTo(*q, nullptr);
    return old;
  }
  Window* w = FindOrFail(hWnd);
  // Refused for windows of other threads, windows being destroyed, hidden or disabled windows, and
  // any window with a disabled ancestor.
  if (!w || w->queue != q || w->destroying) return nullptr;
  if (!IsVisibleChain(w) || (w->style & WS_DISABLED)) return nullptr;
  for (Window* a = w->parent ? Find(w->parent) : nullptr; a; a = a->parent ? Find(a->parent) : nullptr)
    if (a->style & WS_DISABLED) return nullptr;
  HWND root = RootOf(hWnd);
  // The window's top-level root is activated first. Deactivating the old root may already have
  // moved focus, so the old focus is read again afterwards.
  if (q->active != root) {
    SetActiveInternal(root, WA_ACTIVE);
    if (!Find(hWnd)) return nullptr;
    old = q->focus && Find(q->focus) ? q->focus : old;
  }
  if (q->focus == hWnd) return old;
  KillFocusTo(*q, hWnd);
  return old;
}

HWND GetFocus() {
  auto q = CurrentQueue();
  return q->focus && Find(q->focus) ? q->focus : nullptr;
}

HWND SetCapture(HWND hWnd) {
  auto q = CurrentQueue();
  HWND old = q->capture && Find(q->capture) ? q->capture : nullptr;
  Window* w = FindOrFail(hWnd);
  if (!w || w->queue != q) return nullptr;
  // Setting capture to the window that already holds it sends no message.
  if (old == hWnd) return old;
  q->capture = hWnd;
  if (old) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return old;
}

BOOL ReleaseCapture() {
  auto q = CurrentQueue();
  HWND old = q->capture;
  // Capture is cleared before the old window is told, so its handler sees no capture. The result
  // is always TRUE.
  q->capture = nullptr;
  if (old && Find(old)) Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  auto q = CurrentQueue();
  return q->capture && Find(q->capture) ? q->capture : nullptr;
}

HWND SetActiveWindow(HWND hWnd) {
  if (!hWnd) return SetActiveInternal(nullptr, WA_ACTIVE);
  Window* w = FindOrFail(hWnd);
  if (!w) return nullptr;
  // Activation always goes to the top-level root. A root of another thread, or a disabled root,
  // makes the call fail.
  HWND root = RootOf(hWnd);
  Window* rw = Find(root);
  if (!rw || rw->queue != CurrentQueue() || (rw->style & WS_DISABLED)) return nullptr;
  return SetActiveInternal(root, WA_ACTIVE);
}

HWND GetActiveWindow() {
  auto q = CurrentQueue();
  return q->active && Find(q->active) ? q->active : nullptr;
}

BOOL SetForegroundWindow(HWND hWnd) {
  if (!FindOrFail(hWnd)) return FALSE;
  SetActiveWindow(hWnd);
  // Success is judged afterwards by whether the root is now the active window.
  return GetActiveWindow() == RootOf(hWnd);
}
