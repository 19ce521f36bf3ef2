// The handle table, the per-thread queues, the installed backend and the
// calling of window procedures.
#include <algorithm>

#include "platform/headless.h"
#include "platform/kernel.h"
#include "user_internal.h"

namespace platform {

namespace {
std::unique_ptr<Backend>& BackendSlot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
}  // namespace

void SetBackend(std::unique_ptr<Backend> backend) { BackendSlot() = std::move(backend); }

Backend& CurrentBackend() {
  auto& slot = BackendSlot();
  if (!slot) UseHeadlessBackend();
  return *slot;
}

}  // namespace platform

namespace platform::user {

std::recursive_mutex& Lock() {
  static std::recursive_mutex m;
  return m;
}

DWORD Now() { return CurrentBackend().Now(); }

// ---------------------------------------------------------------- handle table
//
// A handle is (generation << 16) | slot, with slot >= 1 and a generation in
// 1..0x7FFF, so it never collides with null, HWND_BOTTOM or the negative
// pseudo-handles, and a freed slot's old handles stop matching.

namespace {
struct Slot {
  std::unique_ptr<Window> window;
  std::uint16_t generation = 1;
};
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never used
  return slots;
}
std::vector<std::uint32_t>& FreeSlots() {
  static std::vector<std::uint32_t> free;
  return free;
}
}  // namespace

std::vector<HWND>& TopLevels() {
  static std::vector<HWND> tops;
  return tops;
}

Window* FindLocked(HWND hwnd) {
  auto v = reinterpret_cast<std::uintptr_t>(hwnd);
  if (v > 0xFFFFFFFFu) return nullptr;
  std::uint32_t slot = v & 0xFFFF;
  std::uint32_t gen = (v >> 16) & 0xFFFF;
  auto& slots = Slots();
  if (slot == 0 || slot >= slots.size()) return nullptr;
  Slot& s = slots[slot];
  if (!s.window || s.generation != gen) return nullptr;
  return s.window.get();
}

Window* Find(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return FindLocked(hwnd);
}

Window* FindOrFail(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

HWND AllocWindow(std::unique_ptr<Window> w) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto& slots = Slots();
  auto& free = FreeSlots();
  std::uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    if (slots.size() > 0xFFFF) return nullptr;
    slots.emplace_back();
    slot = static_cast<std::uint32_t>(slots.size() - 1);
  }
  Slot& s = slots[slot];
  HWND h = reinterpret_cast<HWND>(static_cast<std::uintptr_t>((std::uint32_t{s.generation} << 16) | slot));
  w->handle = h;
  s.window = std::move(w);
  return h;
}

void FreeWindow(HWND hwnd) {
  std::unique_ptr<Window> doomed;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (!FindLocked(hwnd)) return;
    std::uint32_t slot = reinterpret_cast<std::uintptr_t>(hwnd) & 0xFFFF;
    Slot& s = Slots()[slot];
    doomed = std::move(s.window);
    s.generation = static_cast<std::uint16_t>(s.generation >= 0x7FFF ? 1 : s.generation + 1);
    FreeSlots().push_back(slot);
  }
}

// ---------------------------------------------------------------- queues

namespace {
std::map<DWORD, std::weak_ptr<Queue>>& QueueRegistry() {
  static std::map<DWORD, std::weak_ptr<Queue>> reg;
  return reg;
}

// Ends a thread's queue: senders waiting on it get 0 and stop waiting.
struct QueueHolder {
  std::shared_ptr<Queue> q;
  ~QueueHolder() {
    if (!q) return;
    std::lock_guard<std::recursive_mutex> g(Lock());
    q->dead = true;
    for (auto& s : q->sent) {
      s->done = true;
      if (s->sender) s->sender->cv.notify_all();
    }
    q->sent.clear();
    QueueRegistry().erase(q->threadId);
  }
};
}  // namespace

std::shared_ptr<Queue> CurrentQueue() {
  thread_local QueueHolder holder;
  if (!holder.q) {
    auto q = std::make_shared<Queue>();
    q->threadId = GetCurrentThreadId();
    std::lock_guard<std::recursive_mutex> g(Lock());
    QueueRegistry()[q->threadId] = q;
    holder.q = q;
  }
  return holder.q;
}

std::shared_ptr<Queue> QueueOfThread(DWORD threadId) {
  auto& reg = QueueRegistry();
  auto it = reg.find(threadId);
  if (it == reg.end()) return nullptr;
  return it->second.lock();
}

std::vector<std::shared_ptr<Queue>> AllQueues() {
  std::vector<std::shared_ptr<Queue>> out;
  for (auto& [id, weak] : QueueRegistry())
    if (auto q = weak.lock()) out.push_back(q);
  return out;
}

void WakeQueue(Queue& q) {
  q.wake = true;
  q.cv.notify_all();
  if (q.ownsWindows) CurrentBackend().Wake();
}

void PostLocked(Queue& q, const MSG& msg) {
  q.posted.push_back(msg);
  WakeQueue(q);
}

void PurgeWindowMessages(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  for (auto& [id, weak] : QueueRegistry()) {
    auto q = weak.lock();
    if (!q) continue;
    q->posted.erase(std::remove_if(q->posted.begin(), q->posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                    q->posted.end());
  }
}

// Handles messages other threads sent to this thread, in arrival order.
void HandleSentMessages(Queue& q) {
  for (;;) {
    std::shared_ptr<SentMessage> s;
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      if (q.sent.empty()) return;
      s = q.sent.front();
      q.sent.pop_front();
    }
    ++q.inSend;
    LRESULT r = CallProc(s->hwnd, s->msg, s->wParam, s->lParam);
    --q.inSend;
    std::lock_guard<std::recursive_mutex> g(Lock());
    s->result = r;
    s->done = true;
    if (s->sender) {
      s->sender->wake = true;
      s->sender->cv.notify_all();
    }
  }
}

// ---------------------------------------------------------------- calling procedures

LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w || !w->proc) return 0;
  WNDPROC proc = w->proc;
  return proc(hwnd, msg, wParam, lParam);
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return SendMessageA(hwnd, msg, wParam, lParam); }

}  // namespace platform::user

using namespace platform::user;

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto me = CurrentQueue();
  std::shared_ptr<SentMessage> s;
  bool sameThread = false;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = FindLocked(hWnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    sameThread = w->queue == me;
  }
  // Same thread: a plain call, without the lock; the window may go away inside.
  if (sameThread) return CallProc(hWnd, Msg, wParam, lParam);
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = FindLocked(hWnd);
    if (!w) return 0;
    if (!w->queue || w->queue->dead) return 0;
    s = std::make_shared<SentMessage>();
    s->hwnd = hWnd;
    s->msg = Msg;
    s->wParam = wParam;
    s->lParam = lParam;
    s->sender = me;
    w->queue->sent.push_back(s);
    WakeQueue(*w->queue);
  }
  // Wait for the answer, handling what is sent to us meanwhile, so two
  // threads sending to each other do not deadlock.
  for (;;) {
    HandleSentMessages(*me);
    std::unique_lock<std::recursive_mutex> g(Lock());
    if (s->done) return s->result;
    if (!me->sent.empty()) continue;
    me->cv.wait(g, [&] { return s->done || !me->sent.empty(); });
    if (s->done) return s->result;
  }
}

BOOL SendNotifyMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto me = CurrentQueue();
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = FindLocked(hWnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (w->queue != me) {
      if (!w->queue || w->queue->dead) return FALSE;
      auto s = std::make_shared<SentMessage>();
      s->hwnd = hWnd;
      s->msg = Msg;
      s->wParam = wParam;
      s->lParam = lParam;
      s->notify = true;
      w->queue->sent.push_back(s);
      WakeQueue(*w->queue);
      return TRUE;
    }
  }
  CallProc(hWnd, Msg, wParam, lParam);
  return TRUE;
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!lpPrevWndFunc) return 0;
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

BOOL IsWindow(HWND hWnd) { return Find(hWnd) != nullptr; }

DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* lpdwProcessId) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = FindLocked(hWnd);
  if (!w) return 0;
  if (lpdwProcessId) *lpdwProcessId = GetCurrentProcessId();
  return w->queue ? w->queue->threadId : 0;
}

BOOL InSendMessage() { return CurrentQueue()->inSend > 0; }
