// For backends: serving the accessibility bridge from the backend's own wait.
//
// The bridge talks to the bus through the GLib main context. A backend that
// waits with poll() adds the context's descriptors to its own and lets the
// context dispatch afterwards, so the bridge is served exactly when something
// arrives for it, and an idle program stays asleep. Without the bridge both
// calls do nothing.
#pragma once

#include <poll.h>

#include <vector>

namespace platform::a11y {

class BridgeWait {
 public:
  // Before the poll: raises the accessibility events gathered since the last
  // wait, appends the bridge's descriptors to fds and shortens timeout
  // (milliseconds, -1 none) to the bridge's next due time.
  void Prepare(std::vector<pollfd>& fds, int& timeout);
  // After the poll (fds as Prepare left them, with their results).
  void Dispatch(const std::vector<pollfd>& fds);

 private:
  bool active_ = false;
  std::size_t first_ = 0;
  int priority_ = 0;
};

// One pass without waiting, for backends that cannot wait on descriptors.
void ServeBridge();

}  // namespace platform::a11y
