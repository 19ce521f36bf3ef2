// Accessibility events: windows and the layer raise them, listeners (the
// bridge, tests) take them. Nobody listening is the common case and costs
// one atomic load.
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/accessible.h"

namespace platform::a11y {
namespace {

struct Listeners {
  std::mutex mutex;
  std::vector<std::pair<int, Listener>> list;
  int next = 1;
};

Listeners& TheListeners() {
  static Listeners* listeners = new Listeners;  // outlives every window, even at exit
  return *listeners;
}

std::atomic<int> listening{0};

}  // namespace

void Notify(HWND hwnd, Event e) {
  if (listening.load(std::memory_order_relaxed) == 0) return;
  std::vector<Listener> copy;
  {
    Listeners& l = TheListeners();
    std::lock_guard<std::mutex> g(l.mutex);
    for (auto& [id, f] : l.list) copy.push_back(f);
  }
  // A listener may add or remove listeners; this round goes to the ones
  // there when the event was raised.
  for (auto& f : copy) f(hwnd, e);
}

int AddListener(Listener listener) {
  Listeners& l = TheListeners();
  std::lock_guard<std::mutex> g(l.mutex);
  const int id = l.next++;
  l.list.emplace_back(id, std::move(listener));
  listening.store(static_cast<int>(l.list.size()));
  return id;
}

void RemoveListener(int id) {
  Listeners& l = TheListeners();
  std::lock_guard<std::mutex> g(l.mutex);
  std::erase_if(l.list, [id](const auto& p) { return p.first == id; });
  listening.store(static_cast<int>(l.list.size()));
}

}  // namespace platform::a11y
