// The handle table, the per-thread queues, the installed backend and the
// calling of window procedures.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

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
//
// Handles are resolved on every message and every paint, from any thread
// (IsWindow, PostMessageA, SendMessageA), so resolving takes no lock. The
// slots live in chunks that never move once made; each slot publishes the
// handle it currently answers to and its window. Allocation and release
// still happen under Lock(). Publishing order: a new window is stored before
// its handle, and a freed slot drops its handle before its window, so a
// reader that sees the handle it asked for, reads the window, and still sees
// the same handle afterwards holds that handle's window.

namespace {
constexpr std::uint32_t kSlotsPerChunk = 256;
constexpr std::uint32_t kChunks = 0x10000 / kSlotsPerChunk;

struct Slot {
  std::atomic<std::uintptr_t> handle{0};  // the live handle in this slot, 0 when free
  std::atomic<Window*> window{nullptr};
  std::unique_ptr<Window> owned;          // Lock() held
  std::uint16_t generation = 1;           // Lock() held
};

struct Chunk {
  Slot slots[kSlotsPerChunk];
};

struct HandleTable {
  std::atomic<Chunk*> chunks[kChunks] = {};
  std::vector<std::unique_ptr<Chunk>> made;  // owns the chunks; Lock() held
  std::uint32_t used = 1;                     // slots handed out so far; slot 0 is never used
  std::vector<std::uint32_t> free;            // released slots, reused first
};

// Constant-initialised, so it is usable from any static initialiser and
// lookups need no guard.
constinit HandleTable gTable;
HandleTable& Table() { return gTable; }
}  // namespace

std::vector<HWND>& TopLevels() {
  static std::vector<HWND> tops;
  return tops;
}

Window* FindAnyThread(HWND hwnd) {
  auto v = reinterpret_cast<std::uintptr_t>(hwnd);
  if (v > 0xFFFFFFFFu) return nullptr;
  std::uint32_t slot = v & 0xFFFF;
  if (slot == 0) return nullptr;
  Chunk* chunk = Table().chunks[slot / kSlotsPerChunk].load(std::memory_order_acquire);
  if (!chunk) return nullptr;
  Slot& s = chunk->slots[slot % kSlotsPerChunk];
  if (s.handle.load(std::memory_order_acquire) != v) return nullptr;
  Window* w = s.window.load(std::memory_order_acquire);
  if (!w || s.handle.load(std::memory_order_acquire) != v) return nullptr;
  return w;
}

bool OnWindowThread(const Window* w) { return !w->queue || w->queue->threadId == GetCurrentThreadId(); }

#if ONDRA_WINDOW_THREAD_CHECKS
Window* Find(HWND hwnd, const char* caller) {
  Window* w = FindAnyThread(hwnd);
  if (w && !OnWindowThread(w)) {
    std::fprintf(stderr, "window %p of thread %lu used by %s on thread %lu\n", static_cast<void*>(hwnd),
                 static_cast<unsigned long>(w->queue->threadId), caller,
                 static_cast<unsigned long>(GetCurrentThreadId()));
    std::abort();
  }
  return w;
}

Window* FindOrFail(HWND hwnd, const char* caller) {
  Window* w = Find(hwnd, caller);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}
#else
Window* Find(HWND hwnd) { return FindAnyThread(hwnd); }

Window* FindOrFail(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}
#endif

namespace {
std::atomic<std::uint64_t> gLayout{1};  // 0 marks a cache never filled
}  // namespace

void LayoutChanged() { gLayout.fetch_add(1, std::memory_order_acq_rel); }
std::uint64_t LayoutGeneration() { return gLayout.load(std::memory_order_acquire); }

HWND AllocWindow(std::unique_ptr<Window> w) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto& table = Table();
  std::uint32_t slot;
  if (!table.free.empty()) {
    slot = table.free.back();
    table.free.pop_back();
  } else {
    if (table.used > 0xFFFF) return nullptr;
    slot = table.used++;
    auto& chunk = table.chunks[slot / kSlotsPerChunk];
    if (!chunk.load(std::memory_order_relaxed)) {
      table.made.push_back(std::make_unique<Chunk>());
      chunk.store(table.made.back().get(), std::memory_order_release);
    }
  }
  Slot& s = table.chunks[slot / kSlotsPerChunk].load(std::memory_order_relaxed)->slots[slot % kSlotsPerChunk];
  auto v = static_cast<std::uintptr_t>((std::uint32_t{s.generation} << 16) | slot);
  HWND h = reinterpret_cast<HWND>(v);
  w->handle = h;
  s.owned = std::move(w);
  s.window.store(s.owned.get(), std::memory_order_release);
  s.handle.store(v, std::memory_order_release);
  LayoutChanged();
  return h;
}

void FreeWindow(HWND hwnd) {
  std::unique_ptr<Window> doomed;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (!FindAnyThread(hwnd)) return;
    std::uint32_t slot = reinterpret_cast<std::uintptr_t>(hwnd) & 0xFFFF;
    auto& table = Table();
    Slot& s = table.chunks[slot / kSlotsPerChunk].load(std::memory_order_relaxed)->slots[slot % kSlotsPerChunk];
    s.handle.store(0, std::memory_order_release);
    s.window.store(nullptr, std::memory_order_release);
    doomed = std::move(s.owned);
    s.generation = static_cast<std::uint16_t>(s.generation >= 0x7FFF ? 1 : s.generation + 1);
    table.free.push_back(slot);
  }
  LayoutChanged();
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
  return CallGuarded(w->proc, hwnd, msg, wParam, lParam);
}

std::atomic<CallbackFailureHandler> g_failureHandler{nullptr};

void ReportCallbackFailure(CallbackFailure kind, const char* what) {
  if (CallbackFailureHandler handler = g_failureHandler.load()) {
    handler(kind, what);
    return;
  }
  std::fprintf(stderr, "ondra: a window procedure failed: %s\n", what ? what : "");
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
    Window* w = FindAnyThread(hWnd);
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
    Window* w = FindAnyThread(hWnd);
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

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!lpPrevWndFunc) return 0;
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

BOOL IsWindow(HWND hWnd) { return FindAnyThread(hWnd) != nullptr; }

DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* lpdwProcessId) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = FindAnyThread(hWnd);
  if (!w) return 0;
  if (lpdwProcessId) *lpdwProcessId = GetCurrentProcessId();
  return w->queue ? w->queue->threadId : 0;
}

namespace platform {

void SetCallbackFailureHandler(CallbackFailureHandler handler) { user::g_failureHandler.store(handler); }

}  // namespace platform
