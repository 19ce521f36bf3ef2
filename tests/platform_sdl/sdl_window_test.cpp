// Real windows: the window demo on the SDL backend in the real-window tests'
// session (run by tests/app/run_in_x_session.sh: Xvfb and openbox), driven
// with xdotool. Real time is used only to wait for the program's answers.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

pid_t Spawn(const std::vector<std::string>& argv, const std::string& display, int* out = nullptr) {
  int fds[2] = {-1, -1};
  if (out && pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("ONDRA_SCALE");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("ONDRA_BACKEND");
    unsetenv("GDK_SCALE");
    if (out) {
      dup2(fds[1], 1);
      close(fds[0]);
    }
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  if (out) {
    close(fds[1]);
    *out = fds[0];
  }
  return pid;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0, nl;
  while ((nl = text.find('\n', start)) != std::string::npos) {
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The session (X server and window manager) is the real-window tests'
    // shared one: run_in_x_session.sh starts it and names it here.
    const char* display = std::getenv("DISPLAY");
    if (!std::getenv("ONDRA_X_SESSION") || !display) GTEST_SKIP() << "runs inside tests/app/run_in_x_session.sh";
    display_ = display;
    demo_ = Spawn({ONDRA_WINDOW_DEMO}, display_, &out_);
    ASSERT_GT(demo_, 0);
    ASSERT_TRUE(WaitFor("ready")) << buffer_;
    // Its one visible window (the search is asked again until it answers: a
    // window that goes during xdotool's walk of the tree ends that walk).
    for (int i = 0; i < 200 && window_.empty(); ++i) {
      window_ = Shell("DISPLAY=" + display_ + " xdotool search --onlyvisible --pid " + std::to_string(demo_) +
                      " 2>/dev/null | head -1");
      while (!window_.empty() && window_.back() == '\n') window_.pop_back();
      if (window_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(window_.empty());
  }
  void TearDown() override {
    for (pid_t p : {demo_})
      if (p > 0) {
        kill(p, SIGTERM);
        waitpid(p, nullptr, 0);
      }
    if (out_ >= 0) close(out_);
  }

  std::string X(const std::string& args) { return Shell("DISPLAY=" + display_ + " xdotool " + args); }

  // Waits (up to 30 s, the real-window tests' one limit) for a line of the
  // demo's output that starts with prefix.
  bool WaitFor(const std::string& prefix) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      std::size_t nl;
      while ((nl = buffer_.find('\n')) != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        lines_.push_back(line);
        if (line.rfind(prefix, 0) == 0) return true;
      }
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char buf[256];
        ssize_t got = read(out_, buf, sizeof buf);
        if (got <= 0) return false;
        buffer_.append(buf, static_cast<std::size_t>(got));
      }
    }
    return false;
  }

  std::string display_, window_, buffer_;
  std::vector<std::string> lines_;
  pid_t demo_ = -1;
  int out_ = -1;
};

TEST_F(SdlWindowTest, WindowSizeTitleClickAndChineseTyping) {
  EXPECT_NE(X("getwindowgeometry " + window_).find("Geometry: 420x220"), std::string::npos);
  EXPECT_EQ(X("getwindowname " + window_), "Veldrin \xE6\xBC\x94\xE7\xA4\xBA\n");  // UTF-8 of the GBK title

  // The push button (a child window at client 16,120; the client starts at 3,21).
  X("mousemove --window " + window_ + " 60 150 click 1");
  ASSERT_TRUE(WaitFor("click"));
  ASSERT_TRUE(WaitFor("box "));
  // The box is the main window's modal dialog for the window manager.
  if (Exists("/usr/bin/xprop")) {
    std::string box;
    for (int i = 0; i < 50 && box.empty(); ++i) {
      for (const std::string& id : Lines(X("search --onlyvisible --pid " + std::to_string(demo_))))
        if (id != window_) box = id;
      if (box.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(box.empty());
    std::string props =
        Shell("DISPLAY=" + display_ + " xprop -id " + box + " WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE");
    char main[32];
    std::snprintf(main, sizeof main, "0x%lx", std::stoul(window_));
    EXPECT_NE(props.find(std::string("window id # ") + main), std::string::npos) << props;
    EXPECT_NE(props.find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << props;
    EXPECT_NE(props.find("_NET_WM_STATE_MODAL"), std::string::npos) << props;
  }
  X("key Return");  // answers the box
  ASSERT_TRUE(WaitFor("answered 1"));

  // The typing field (client 16,76): the focus turns text input on.
  X("mousemove --window " + window_ + " 60 107 click 1");
  ASSERT_TRUE(WaitFor("focus"));
  X("type --delay 200 \xE4\xB8\xAD\xE6\x96\x87");  // 中文
  std::vector<std::string> expected{"char D6", "char D0", "char CE", "char C4"};
  for (const auto& e : expected) EXPECT_TRUE(WaitFor(e)) << e;
}

}  // namespace
