// A Wayland connection that the compositor ends for an error, on demand: a
// proxy between clients and the compositor that passes everything on (file
// descriptors too) and, on a signal, gives each client connected then the
// error event a compositor sends, at the next message boundary, then closes
// its connection, as a compositor does. SIGUSR1: a core error on the display
// itself ("invalid method"); SIGUSR2: a protocol error on object 2 (the first
// object a client makes, its registry).
//
//   wl-test-proxy NAME    listens on $XDG_RUNTIME_DIR/NAME and connects each
//                         client to $WAYLAND_DISPLAY; prints "ready" once
//                         listening
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t g_fail = 0;  // the object the error is on; 0: none

constexpr std::size_t kMaxFds = 28;  // what one message may carry

bool Address(const std::string& name, sockaddr_un* a) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string path = name.find('/') == std::string::npos && dir ? std::string(dir) + "/" + name : name;
  if (path.size() >= sizeof a->sun_path) return false;
  std::memset(a, 0, sizeof *a);
  a->sun_family = AF_UNIX;
  std::memcpy(a->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Reads what is there, with the descriptors that came with it.
ssize_t Receive(int fd, std::vector<char>* bytes, std::vector<int>* fds) {
  char buf[65536];
  char control[CMSG_SPACE(sizeof(int) * kMaxFds)];
  iovec io{buf, sizeof buf};
  msghdr m{};
  m.msg_iov = &io;
  m.msg_iovlen = 1;
  m.msg_control = control;
  m.msg_controllen = sizeof control;
  ssize_t n = recvmsg(fd, &m, MSG_CMSG_CLOEXEC);
  if (n <= 0) return n;
  bytes->insert(bytes->end(), buf, buf + n);
  for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    const int* in = reinterpret_cast<const int*>(CMSG_DATA(c));
    fds->insert(fds->end(), in, in + count);
  }
  return n;
}

// Sends n bytes with the descriptors (at most kMaxFds with each piece; any
// more wait for the next bytes), then closes our copies of the descriptors.
bool Send(int fd, const char* data, std::size_t n, std::vector<int>* fds) {
  while (n > 0) {
    std::size_t count = std::min(fds->size(), kMaxFds);
    char control[CMSG_SPACE(sizeof(int) * kMaxFds)] = {};
    iovec io{const_cast<char*>(data), n};
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    if (count) {
      m.msg_control = control;
      m.msg_controllen = CMSG_SPACE(sizeof(int) * count);
      cmsghdr* c = CMSG_FIRSTHDR(&m);
      c->cmsg_level = SOL_SOCKET;
      c->cmsg_type = SCM_RIGHTS;
      c->cmsg_len = CMSG_LEN(sizeof(int) * count);
      std::memcpy(CMSG_DATA(c), fds->data(), sizeof(int) * count);
    }
    ssize_t sent = sendmsg(fd, &m, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (std::size_t i = 0; i < count; ++i) close((*fds)[i]);
    fds->erase(fds->begin(), fds->begin() + static_cast<std::ptrdiff_t>(count));
    data += sent;
    n -= static_cast<std::size_t>(sent);
  }
  return true;
}

// The length of the whole messages at the front of a compositor's stream.
std::size_t WholeMessages(const std::vector<char>& b) {
  std::size_t at = 0;
  while (b.size() - at >= 8) {
    std::uint32_t word;
    std::memcpy(&word, b.data() + at + 4, 4);
    std::size_t size = word >> 16;
    if (size < 8 || b.size() - at < size) break;
    at += size;
  }
  return at;
}

struct Link {
  int client = -1, compositor = -1;
  std::vector<char> down;  // from the compositor, not yet passed on
  std::vector<int> downFds, upFds;
  std::uint32_t failing = 0;  // the error goes out at the next message boundary
  ~Link() {
    for (int fd : downFds) close(fd);
    for (int fd : upFds) close(fd);
    if (client >= 0) close(client);
    if (compositor >= 0) close(compositor);
  }
};

// wl_display.error(object, code, text): code 1 ("invalid method") on the
// display itself, code 0 on any other object.
void SendError(int fd, std::uint32_t object) {
  const char text[] = "the test proxy ends this connection";
  std::vector<std::uint32_t> m = {1, 0, object, object == 1 ? 1u : 0u, sizeof text};
  std::size_t words = (sizeof text + 3) / 4;
  std::vector<char> body(m.size() * 4 + words * 4, 0);
  std::uint32_t size = static_cast<std::uint32_t>(body.size());
  m[1] = size << 16;  // opcode 0
  std::memcpy(body.data(), m.data(), m.size() * 4);
  std::memcpy(body.data() + m.size() * 4, text, sizeof text);
  std::vector<int> none;
  Send(fd, body.data(), body.size(), &none);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wl-test-proxy NAME\n");
    return 2;
  }
  const char* upstream = std::getenv("WAYLAND_DISPLAY");
  sockaddr_un listenAt{}, compositorAt{};
  if (!upstream || !Address(argv[1], &listenAt) || !Address(upstream, &compositorAt)) {
    std::fprintf(stderr, "wl-test-proxy: needs XDG_RUNTIME_DIR and WAYLAND_DISPLAY\n");
    return 2;
  }
  struct sigaction sa{};
  sa.sa_handler = [](int sig) { g_fail = sig == SIGUSR1 ? 1 : 2; };
  sigaction(SIGUSR1, &sa, nullptr);
  sigaction(SIGUSR2, &sa, nullptr);
  int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  unlink(listenAt.sun_path);
  if (bind(listener, reinterpret_cast<sockaddr*>(&listenAt), sizeof listenAt) != 0 || listen(listener, 8) != 0) {
    std::fprintf(stderr, "wl-test-proxy: cannot listen on %s: %s\n", listenAt.sun_path, std::strerror(errno));
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  std::vector<std::unique_ptr<Link>> links;
  for (;;) {
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    for (auto& l : links) {
      fds.push_back({l->client, POLLIN, 0});
      fds.push_back({l->compositor, POLLIN, 0});
    }
    bool failing = false;
    for (auto& l : links) failing = failing || l->failing != 0;
    if (poll(fds.data(), fds.size(), failing ? 50 : -1) < 0 && errno != EINTR) return 1;
    if (g_fail) {
      for (auto& l : links) l->failing = static_cast<std::uint32_t>(g_fail);
      g_fail = 0;
    }
    std::size_t polled = links.size();  // a link accepted now waits for the next poll
    if (fds[0].revents & POLLIN) {
      auto l = std::make_unique<Link>();
      l->client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      l->compositor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (l->client >= 0 &&
          connect(l->compositor, reinterpret_cast<sockaddr*>(&compositorAt), sizeof compositorAt) == 0)
        links.push_back(std::move(l));
    }
    for (std::size_t i = 0; i < polled; ++i) {
      Link& l = *links[i];
      const pollfd& c = fds[1 + 2 * i];
      const pollfd& s = fds[2 + 2 * i];
      bool gone = false;
      if (c.revents & (POLLIN | POLLHUP | POLLERR)) {
        std::vector<char> up;
        gone = Receive(l.client, &up, &l.upFds) <= 0 || !Send(l.compositor, up.data(), up.size(), &l.upFds);
      }
      if (!gone && (s.revents & (POLLIN | POLLHUP | POLLERR))) {
        gone = Receive(l.compositor, &l.down, &l.downFds) <= 0;
        std::size_t whole = WholeMessages(l.down);
        if (!gone && whole) {
          gone = !Send(l.client, l.down.data(), whole, &l.downFds);
          l.down.erase(l.down.begin(), l.down.begin() + static_cast<std::ptrdiff_t>(whole));
        }
      }
      if (!gone && l.failing && l.down.empty()) {
        SendError(l.client, l.failing);
        gone = true;
      }
      if (gone) {
        links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
        --polled;
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(1 + 2 * i), fds.begin() + static_cast<std::ptrdiff_t>(3 + 2 * i));
        --i;
      }
    }
  }
}
