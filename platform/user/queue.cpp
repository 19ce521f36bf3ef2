// The per-thread message queue: posting, retrieval, translation, dispatch,
// timers and the get-message hook.
//
// Retrieval order: messages sent from other threads are handled first (never
// returned); then posted and input messages in arrival order; then WM_QUIT;
// then WM_PAINT for the first window needing paint (parents before
// children); then WM_TIMER for the earliest due timer. WM_PAINT and WM_TIMER
// are produced at retrieval and never stored, so neither stands twice in the
// queue; a timer is rescheduled when its WM_TIMER is removed.
#include <algorithm>

#include "platform/kernel.h"
#include "user_internal.h"

namespace platform::user {

POINT CursorPosition();

namespace {

// Process-wide counter, incremented under Lock(). It breaks ties between timers due at the same
// moment: the one set or rescheduled earlier wins.
std::uint64_t& TimerOrder() {
  static std::uint64_t order = 0;
  return order;
}

// min and max both zero accept every message. The filter (HWND)-1 accepts only thread messages,
// those with no window. Any other non-null filter accepts that window and its descendants.
bool Matches(const MSG& m, HWND filter, UINT min, UINT max) {
  if ((min || max) && (m.message < min || m.message > max)) return false;
  if (filter == reinterpret_cast<HWND>(-1)) return m.hwnd == nullptr;
  if (filter) return m.hwnd == filter || IsDescendant(filter, m.hwnd);
  return true;
}

// Each message is stamped with the current time and cursor position.
MSG MakeMsg(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  m.time = Now();
  m.pt = CursorPosition();
  return m;
}

bool Fetch(Queue& q, MSG* out, HWND filter, UINT min, UINT max, UINT flags) {
  bool remove = (flags & PM_REMOVE) != 0;
  // Messages sent from other threads are handled before anything is looked at. Only a thread that
  // owns windows polls the backend for input and checks hover.
  HandleSentMessages(q);
  if (q.ownsWindows) {
    CurrentBackend().Poll();
    HoverCheck(q);
  }
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
      if (!Matches(*it, filter, min, max)) continue;
      *out = *it;
      // The iterator is not used after erase, because the function returns at once.
      if (remove) q.posted.erase(it);
      return true;
    }
    // WM_QUIT is a flag rather than a queued message, so it comes only after every matching posted
    // message.
    if (q.quit && (!(min || max) || (WM_QUIT >= min && WM_QUIT <= max))) {
      *out = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
      if (remove) q.quit = false;
      return true;
    }
  }
  if (!(min || max) || (WM_PAINT >= min && WM_PAINT <= max)) {
    // The filter (HWND)-1 asks only for thread messages. The search then runs unfiltered, but its
    // result is never returned.
    if (HWND p = FindPaintWindow(q, filter == reinterpret_cast<HWND>(-1) ? nullptr : filter)) {
      if (filter != reinterpret_cast<HWND>(-1)) {
        *out = MakeMsg(p, WM_PAINT, 0, 0);
        return true;
      }
    }
  }
  // Reached only when no window of this thread needs paint, or when thread messages were asked
  // for. Only then are changed surfaces presented.
  if (q.ownsWindows) PresentDirty(q);
  if (!(min || max) || (WM_TIMER >= min && WM_TIMER <= max)) {
    DWORD now = Now();
    std::lock_guard<std::recursive_mutex> g(Lock());
    Timer* best = nullptr;
    for (auto& t : q.timers) {
      // Signed differences keep the comparison right across DWORD wraparound. With due 0xFFFFFFF0
      // and now 0x00000010, now - due is 32, so the timer is due.
      if (static_cast<std::int32_t>(now - t.due) < 0) continue;
      MSG probe;
      probe.hwnd = t.hwnd;
      probe.message = WM_TIMER;
      if (!Matches(probe, filter, 0, 0)) continue;
      if (!best || static_cast<std::int32_t>(t.due - best->due) < 0 || (t.due == best->due && t.order < best->order))
        best = &t;
    }
    if (best) {
      *out = MakeMsg(best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc));
      if (remove) {
        // The next deadline counts from now, not from the old deadline, so periods missed while
        // busy are not made up.
        best->due = now + best->elapse;
        best->order = ++TimerOrder();
      }
      return true;
    }
  }
  return false;
}

// Only the newest hook is called. The hooks after it run only if it calls CallNextHookEx.
void RunGetMessageHooks(Queue& q, MSG* msg) {
  if (q.hooks.empty()) return;
  HOOKPROC proc = q.hooks.front().proc;
  if (proc) CallGuarded(proc, HC_ACTION, static_cast<WPARAM>(PM_REMOVE), reinterpret_cast<LPARAM>(msg));
}

DWORD NextDeadline(Queue& q) {
  DWORD now = Now();
  DWORD best = INFINITE;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    for (auto& t : q.timers) {
      // An overdue timer counts as due now, so a wait on it returns at once. INFINITE is the
      // result when there is no timer and no hover deadline.
      DWORD d = static_cast<std::int32_t>(t.due - now) < 0 ? now : t.due;
      if (best == INFINITE || static_cast<std::int32_t>(d - best) < 0) best = d;
    }
  }
  DWORD hover = HoverDeadline(q);
  if (hover != INFINITE && (best == INFINITE || static_cast<std::int32_t>(hover - best) < 0)) best = hover;
  return best;
}

// A thread owning windows sleeps in the backend until the next timer or hover deadline unless it
// was already woken or has sent messages waiting. Any other thread waits on its condition variable
// for a wake, a sent or posted message, or quit.
void WaitForWork(Queue& q) {
  if (q.ownsWindows) {
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      if (q.wake || !q.sent.empty()) {
        q.wake = false;
        return;
      }
    }
    CurrentBackend().Wait(NextDeadline(q));
    std::lock_guard<std::recursive_mutex> g(Lock());
    q.wake = false;
    return;
  }
  std::unique_lock<std::recursive_mutex> g(Lock());
  q.cv.wait(g, [&] { return q.wake || !q.sent.empty() || !q.posted.empty() || q.quit; });
  q.wake = false;
}

// Ctrl with a letter gives its control code: Ctrl+C is 'C' - 'A' + 1 = 3. Shift and Caps Lock
// cancel each other, so Shift+A with Caps Lock gives 'a'. With Ctrl, only a few keys give a
// character. Any key not listed gives 0, meaning no character.
char CharForKey(UINT vk, bool shift, bool ctrl, bool caps) {
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) return static_cast<char>(vk - 'A' + 1);
    bool upper = shift != caps;
    return static_cast<char>(upper ? vk : vk - 'A' + 'a');
  }
  if (ctrl) {
    if (vk == VK_RETURN) return '\n';
    if (vk == VK_BACK) return 0x7F;
    if (vk == VK_OEM_4) return 0x1B;
    return 0;
  }
  // Shifted digits read from the US layout: Shift+2 is '@'.
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<char>('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
  }
}

}  // namespace

void PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return;
  std::lock_guard<std::recursive_mutex> g(Lock());
  // The window is looked up again under the lock, across all threads, because it may have gone
  // since the first look. Input goes to the queue of the thread that owns the window.
  w = FindAnyThread(hwnd);
  if (!w || !w->queue) return;
  PostLocked(*w->queue, MakeMsg(hwnd, msg, wParam, lParam));
}

// Only the calling thread's queue is searched.
void KillWindowTimers(HWND hwnd) {
  auto q = CurrentQueue();
  std::lock_guard<std::recursive_mutex> g(Lock());
  q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                  q->timers.end());
}

// The earliest due timer of the calling thread, INFINITE when none.
DWORD NextTimerDue() {
  // Also counts the hover deadline.
  auto q = CurrentQueue();
  return NextDeadline(*q);
}

}  // namespace platform::user

using namespace platform::user;

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // With no window, the message goes to the caller's own queue as a thread message.
  if (!hWnd) {
    auto q = CurrentQueue();
    std::lock_guard<std::recursive_mutex> g(Lock());
    PostLocked(*q, MakeMsg(nullptr, Msg, wParam, lParam));
    return TRUE;
  }
  MSG m = MakeMsg(hWnd, Msg, wParam, lParam);
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = FindAnyThread(hWnd);
  // A queue marked dead accepts nothing, and the call fails as if the window were unknown.
  if (!w || !w->queue || w->queue->dead) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  PostLocked(*w->queue, m);
  return TRUE;
}

BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  MSG m = MakeMsg(nullptr, Msg, wParam, lParam);
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto q = QueueOfThread(idThread);
  if (!q || q->dead) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  PostLocked(*q, m);
  return TRUE;
}

void PostQuitMessage(int nExitCode) {
  auto q = CurrentQueue();
  std::lock_guard<std::recursive_mutex> g(Lock());
  // Calling again only replaces the exit code. WaitForWork sees the flag as work.
  q->quit = true;
  q->quitCode = nExitCode;
  WakeQueue(*q);
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT min, UINT max, UINT flags) {
  if (!lpMsg) return FALSE;
  auto q = CurrentQueue();
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    // The wake flag is cleared before fetching. A wake that arrives during Fetch stays set, so the
    // next wait returns at once instead of missing it.
    q->wake = false;
  }
  MSG m;
  if (!Fetch(*q, &m, hWnd, min, max, flags)) return FALSE;
  // Only a removed message becomes current and is shown to the hook. The hook may change it before
  // the caller sees it.
  if (flags & PM_REMOVE) {
    q->current = m;
    RunGetMessageHooks(*q, &m);
  }
  *lpMsg = m;
  return TRUE;
}

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT min, UINT max) {
  // A null pointer returns -1, the error value of the BOOL result. WM_QUIT returns FALSE.
  if (!lpMsg) return -1;
  auto q = CurrentQueue();
  for (;;) {
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      q->wake = false;
    }
    MSG m;
    if (Fetch(*q, &m, hWnd, min, max, PM_REMOVE)) {
      q->current = m;
      RunGetMessageHooks(*q, &m);
      *lpMsg = m;
      return m.message == WM_QUIT ? FALSE : TRUE;
    }
    WaitForWork(*q);
  }
}

BOOL WaitMessage() {
  auto q = CurrentQueue();
  MSG m;
  // Returns at once if anything could be retrieved, without removing it. The Fetch still handles
  // sent messages on the way.
  if (Fetch(*q, &m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
  WaitForWork(*q);
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  if (msg->lParam & (LPARAM{1} << 25)) return FALSE;  // its text comes separately
  UINT vk = static_cast<UINT>(msg->wParam);
  // Injected keys carry the modifiers of their moment in reserved lParam
  // bits 26..28; a key posted by a program is read with no modifiers.
  bool shift = msg->lParam & (LPARAM{1} << 26);
  bool ctrl = msg->lParam & (LPARAM{1} << 27);
  bool caps = msg->lParam & (LPARAM{1} << 28);
  char c = CharForKey(vk, shift, ctrl, caps);
  if (!c) return FALSE;
  UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  auto q = CurrentQueue();
  std::lock_guard<std::recursive_mutex> g(Lock());
  MSG m = *msg;
  m.message = charMsg;
  m.wParam = static_cast<BYTE>(c);
  // Placed at the front, so the character is retrieved before any message posted earlier.
  q->posted.push_front(m);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  auto q = CurrentQueue();
  // A timer message with a callback is run only while that exact timer still exists, so a callback
  // is not called for a timer killed since. It never reaches a window procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    bool known = false;
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      for (auto& t : q->timers)
        if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc) known = true;
    }
    if (known) CallGuarded(proc, msg->hwnd, static_cast<UINT>(WM_TIMER), msg->wParam, Now());
    return 0;
  }
  if (!msg->hwnd) return 0;
  Window* w = Find(msg->hwnd);
  if (!w) return 0;
  // If the handler left the update area exactly as it was, all paint state is cleared. The window
  // is looked up again first, because the handler may have destroyed it.
  if (msg->message == WM_PAINT) {
    RECT before = w->update;
    LRESULT r = CallProc(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    // A handler that did not paint would be asked again forever.
    w = Find(msg->hwnd);
    if (w && NeedsPaint(w) && EqualRect(&before, &w->update)) {
      w->update = RECT{};
      w->erase = w->frameDirty = w->internalPaint = false;
    }
    return r;
  }
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// ---------------------------------------------------------------- timers

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  // A window timer may only be set on a window of the calling thread.
  if (hWnd && !FindOrFail(hWnd)) return 0;
  auto q = CurrentQueue();
  if (hWnd) {
    Window* w = Find(hWnd);
    if (!w || w->queue != q) return 0;
  }
  // Intervals below 10 ms are raised to 10 ms.
  if (elapse < 10) elapse = 10;
  DWORD now = Now();
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (!hWnd) {
    // A thread timer: a fresh id unless an existing one is named.
    bool exists = false;
    for (auto& t : q->timers)
      if (!t.hwnd && t.id == id) exists = true;
    if (!exists) {
      // Takes the lowest id not used by a thread timer: with ids 1 and 2 taken, the result is 3.
      // The break skips the increment, so next is left at the free id.
      UINT_PTR next = 1;
      for (bool taken = true; taken; ++next) {
        taken = false;
        for (auto& t : q->timers)
          if (!t.hwnd && t.id == next) taken = true;
        if (!taken) break;
      }
      id = next;
    }
  }
  // Setting an existing timer again replaces its interval and callback and restarts its deadline.
  for (auto& t : q->timers) {
    if (t.hwnd == hWnd && t.id == id) {
      t.elapse = elapse;
      t.proc = proc;
      t.due = now + elapse;
      t.order = ++TimerOrder();
      return hWnd ? 1 : id;
    }
  }
  Timer t;
  t.hwnd = hWnd;
  t.id = id;
  t.elapse = elapse;
  t.proc = proc;
  t.due = now + elapse;
  t.order = ++TimerOrder();
  q->timers.push_back(t);
  // A new window timer returns its id, or 1 when the id is 0. A new thread timer returns its id.
  return hWnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id) {
  auto q = CurrentQueue();
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto it = std::find_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == hWnd && t.id == id; });
  if (it == q->timers.end()) return FALSE;
  q->timers.erase(it);
  // A WM_TIMER already taken with PM_NOREMOVE and posted copies are dropped.
  q->posted.erase(std::remove_if(q->posted.begin(), q->posted.end(),
                                 [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hWnd && m.wParam == id; }),
                  q->posted.end());
  return TRUE;
}

// ---------------------------------------------------------------- hooks

namespace {
std::uintptr_t& NextHook() {
  // Handles come from an increasing counter, so each one is distinct within the process.
  static std::uintptr_t next = 0x4000;
  return next;
}
}  // namespace

HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD dwThreadId) {
  if (idHook != WH_GETMESSAGE || !lpfn) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Thread 0 means the calling thread. Only WH_GETMESSAGE hooks with a procedure are accepted.
  std::shared_ptr<Queue> q = dwThreadId ? nullptr : CurrentQueue();
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (!q) q = QueueOfThread(dwThreadId);
  if (!q) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Hook h;
  h.handle = reinterpret_cast<HHOOK>(++NextHook());
  h.proc = lpfn;
  // The newest hook goes to the front, which is the one RunGetMessageHooks calls.
  q->hooks.insert(q->hooks.begin(), h);
  return h.handle;
}

namespace {
// Finds the queue holding the hook; Lock() held.
std::shared_ptr<Queue> QueueOfHook(HHOOK hhk) {
  auto me = CurrentQueue();
  // The caller's own queue is searched first, the usual case.
  for (auto& h : me->hooks)
    if (h.handle == hhk) return me;
  for (auto& q : AllQueues()) {
    for (auto& h : q->hooks)
      if (h.handle == hhk) return q;
  }
  return nullptr;
}
}  // namespace

BOOL UnhookWindowsHookEx(HHOOK hhk) {
  CurrentQueue();
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto q = QueueOfHook(hhk);
  if (!q) return FALSE;
  q->hooks.erase(std::remove_if(q->hooks.begin(), q->hooks.end(), [&](const Hook& h) { return h.handle == hhk; }),
                 q->hooks.end());
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam) {
  auto q = CurrentQueue();
  HOOKPROC next = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    // Only the calling thread's hooks are searched. An unknown handle or the last hook in the
    // chain gives 0.
    for (std::size_t i = 0; i < q->hooks.size(); ++i) {
      if (q->hooks[i].handle == hhk) {
        if (i + 1 < q->hooks.size()) next = q->hooks[i + 1].proc;
        break;
      }
    }
  }
  // The next hook is called after the lock is released.
  return next ? next(nCode, wParam, lParam) : 0;
}
