/*
 * Exercises the window wrapper against real windows of two registered classes: one whose procedure
 * is FrameworkWndProc, so a Wnd object is attached before the first message, and one with its own
 * procedure, which the object subclasses only after creation. LogWnd records what reaches
 * WindowProc, PreTranslateMessage and OnChildNotify, and the tests read those logs to check
 * attachment, subclassing, reflection of child notifications, the pre-translation walk,
 * self-destruction and temporary objects for unowned handles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework.h"

namespace {

using platform::Wnd;

constexpr const char* kFrameworkClass = "FwTestWindow";
constexpr const char* kPlainClass = "FwTestPlain";

// Messages the plain class's own procedure saw, for the subclassing checks.
std::vector<UINT> g_plainSeen;

// Answers WM_USER + 1 with 11 so a test can tell the class procedure's result came back through
// the subclass.
LRESULT CALLBACK PlainProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  g_plainSeen.push_back(msg);
  if (msg == WM_USER + 1) return 11;
  return DefWindowProcA(h, msg, wp, lp);
}

// Registers both classes once per process: SetUp calls this before every test, and registering the
// same class name again would fail. A failed ASSERT returns only from this function, with done
// already set.
void RegisterClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA fw{};
  fw.lpfnWndProc = &platform::FrameworkWndProc;
  fw.lpszClassName = kFrameworkClass;
  ASSERT_NE(RegisterClassA(&fw), 0);
  WNDCLASSA plain{};
  plain.lpfnWndProc = &PlainProc;
  plain.lpszClassName = kPlainClass;
  ASSERT_NE(RegisterClassA(&plain), 0);
}

// A window that logs what reaches its WindowProc and its hooks.
class LogWnd : public Wnd {
 public:
  explicit LogWnd(std::string name, std::vector<std::string>* log = nullptr) : name_(std::move(name)), log_(log) {}

  // With a parent it makes a visible child whose control id travels in the HMENU argument; without
  // one, a top-level overlapped window.
  bool Create(HWND parent, int id = 0, const char* cls = kFrameworkClass) {
    return CreateEx(0, cls, name_.c_str(), parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                    parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
  }

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    received.push_back(msg);
    return Wnd::WindowProc(msg, wp, lp);
  }
  // Logs this window's name; returning TRUE ends the pre-translation walk here.
  BOOL PreTranslateMessage(MSG*) override {
    if (log_) log_->push_back(name_);
    return takePreTranslate;
  }
  // Receives notifications the parent reflects; TRUE with *result set makes that value the answer
  // to the parent's message, FALSE lets the parent handle it.
  BOOL OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override {
    notified.push_back(msg);
    if (!takeNotify) return FALSE;
    *result = notifyResult;
    return TRUE;
  }

  std::vector<UINT> received;
  std::vector<UINT> notified;
  bool takePreTranslate = false;
  bool takeNotify = false;
  LRESULT notifyResult = 0;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

bool Contains(const std::vector<UINT>& v, UINT msg) { return std::find(v.begin(), v.end(), msg) != v.end(); }

class WndTest : public testing::Test {
 protected:
  void SetUp() override { RegisterClasses(); }
};

TEST_F(WndTest, CreateExAttachesBeforeTheFirstMessage) {
  LogWnd w("top");
  ASSERT_TRUE(w.Create(nullptr));
  // The object is found from the handle as soon as CreateEx returns, and it saw WM_NCCREATE, the
  // first message a window gets.
  EXPECT_EQ(Wnd::FromHandlePermanent(w.Handle()), &w);
  EXPECT_TRUE(Contains(w.received, WM_NCCREATE));
  EXPECT_TRUE(Contains(w.received, WM_CREATE));
  HWND h = w.Handle();
  EXPECT_TRUE(w.DestroyWindow());
  EXPECT_EQ(w.Handle(), nullptr);  // detached at WM_NCDESTROY
  EXPECT_EQ(Wnd::FromHandlePermanent(h), nullptr);
  EXPECT_EQ(w.received.back(), WM_NCDESTROY);
}

TEST_F(WndTest, WindowsOfOtherClassesAreSubclassedAndKeepTheirProcedure) {
  LogWnd w("plain");
  g_plainSeen.clear();
  ASSERT_TRUE(w.Create(nullptr, 0, kPlainClass));
  EXPECT_FALSE(Contains(w.received, WM_CREATE));  // came before the subclassing
  EXPECT_EQ(w.SendMessage(WM_USER + 1), 11);     // passed on to the class procedure
  EXPECT_TRUE(Contains(w.received, WM_USER + 1));
  EXPECT_TRUE(Contains(g_plainSeen, WM_USER + 1));

  // Restores the class procedure and hands back the handle, so later messages skip the object and
  // the window must be destroyed through the handle.
  HWND h = w.UnsubclassWindow();
  w.received.clear();
  SendMessageA(h, WM_USER + 1, 0, 0);
  EXPECT_TRUE(w.received.empty());
  DestroyWindow(h);
}

TEST_F(WndTest, ChildNotificationsAreReflectedToTheChild) {
  LogWnd parent("parent");
  LogWnd child("child");
  ASSERT_TRUE(parent.Create(nullptr));
  ASSERT_TRUE(child.Create(parent.Handle(), 7));
  HWND c = child.Handle();
  NMHDR nm{c, 7, 0xFFFFFFF0u};
  DRAWITEMSTRUCT draw{};
  draw.CtlType = 4;  // a button
  draw.hwndItem = c;
  struct Case {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
  };
  // WM_MEASUREITEM and WM_DELETEITEM carry lParam 0 here, so only the id 7 in wParam links them to
  // the child created with that id.
  const Case reflected[] = {
      {WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), reinterpret_cast<LPARAM>(c)},
      {WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&nm)},
      {WM_CTLCOLORBTN, 0, reinterpret_cast<LPARAM>(c)},
      {WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(c)},
      {WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(c)},
      {WM_DRAWITEM, 7, reinterpret_cast<LPARAM>(&draw)},
      {WM_MEASUREITEM, 7, 0},
      {WM_DELETEITEM, 7, 0},
      {WM_HSCROLL, 0, reinterpret_cast<LPARAM>(c)},
      {WM_VSCROLL, 0, reinterpret_cast<LPARAM>(c)},
  };
  for (const Case& k : reflected) {
    // Taken by the child: its result is the answer and the parent never sees it.
    child.takeNotify = true;
    child.notifyResult = 1234;
    parent.received.clear();
    child.notified.clear();
    EXPECT_EQ(SendMessageA(parent.Handle(), k.msg, k.wp, k.lp), 1234) << k.msg;
    EXPECT_EQ(child.notified, std::vector<UINT>{k.msg}) << k.msg;
    EXPECT_FALSE(Contains(parent.received, k.msg)) << k.msg;
    // Declined: the parent handles it as usual.
    child.takeNotify = false;
    SendMessageA(parent.Handle(), k.msg, k.wp, k.lp);
    EXPECT_TRUE(Contains(parent.received, k.msg)) << k.msg;
  }

  // A menu command has no child to reflect to.
  child.notified.clear();
  SendMessageA(parent.Handle(), WM_COMMAND, 7, 0);
  EXPECT_TRUE(child.notified.empty());
  parent.DestroyWindow();
  EXPECT_EQ(child.Handle(), nullptr);  // children go with their parent
}

TEST_F(WndTest, PreTranslationWalksUpToTheStopWindow) {
  std::vector<std::string> log;
  LogWnd top("top", &log), mid("mid", &log), leaf("leaf", &log);
  ASSERT_TRUE(top.Create(nullptr));
  ASSERT_TRUE(mid.Create(top.Handle(), 1));
  ASSERT_TRUE(leaf.Create(mid.Handle(), 2));
  // A window without an object in between is passed over.
  HWND bare = CreateWindowExA(0, kPlainClass, "", WS_CHILD, 0, 0, 10, 10, leaf.Handle(), nullptr, nullptr, nullptr);
  ASSERT_NE(bare, nullptr);

  // The message is addressed to the bare window, so the walk starts at its nearest ancestor with
  // an object, leaf, and climbs parent by parent up to and including the stop window.
  MSG msg{bare, WM_KEYDOWN, 'A', 0, 0, {}};
  EXPECT_FALSE(Wnd::WalkPreTranslateTree(top.Handle(), &msg));
  EXPECT_EQ(log, (std::vector<std::string>{"leaf", "mid", "top"}));

  log.clear();
  // With mid as the stop window, top is never asked.
  EXPECT_FALSE(Wnd::WalkPreTranslateTree(mid.Handle(), &msg));
  EXPECT_EQ(log, (std::vector<std::string>{"leaf", "mid"}));

  log.clear();
  mid.takePreTranslate = true;
  EXPECT_TRUE(Wnd::WalkPreTranslateTree(top.Handle(), &msg));
  EXPECT_EQ(log, (std::vector<std::string>{"leaf", "mid"}));
  top.DestroyWindow();
}

// Destroys its own window from inside a handler, then keeps using itself; it
// lives on the heap and deletes itself in PostNcDestroy.
class SelfDestroying : public Wnd {
 public:
  explicit SelfDestroying(std::vector<std::string>* log) : log_(log) {}
  ~SelfDestroying() override { log_->push_back("deleted"); }

  // After DestroyWindow the handle is already detached, so the log reads "handler done", while
  // PostNcDestroy waits until this handler has returned.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_CLOSE) {
      DestroyWindow();
      handlerFinished_ = true;  // the object is still alive here
      log_->push_back(Handle() ? "still attached" : "handler done");
      return 0;
    }
    return Wnd::WindowProc(msg, wp, lp);
  }
  // Runs only after the handler has returned, as the expected log order shows; after delete this
  // nothing may touch the object, so the test never uses w again.
  void PostNcDestroy() override {
    log_->push_back(handlerFinished_ ? "post-nc-destroy after handler" : "post-nc-destroy inside handler");
    delete this;
  }

 private:
  std::vector<std::string>* log_;
  bool handlerFinished_ = false;
};

TEST_F(WndTest, AWindowMayDestroyItselfInsideItsOwnHandler) {
  std::vector<std::string> log;
  auto* w = new SelfDestroying(&log);
  ASSERT_TRUE(w->CreateEx(0, kFrameworkClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
  HWND h = w->Handle();
  SendMessageA(h, WM_CLOSE, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"handler done", "post-nc-destroy after handler", "deleted"}));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(Wnd::FromHandlePermanent(h), nullptr);
  EXPECT_EQ(SendMessageA(h, WM_CLOSE, 0, 0), 0);  // a stale handle is harmless
}

TEST_F(WndTest, TemporaryObjectsForWindowsWithoutOne) {
  HWND bare = CreateWindowExA(0, kPlainClass, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // FromHandle makes a temporary object for a window with none attached and returns the same one
  // on later calls until DeleteTempMap; FromHandlePermanent still sees none.
  Wnd* temp = Wnd::FromHandle(bare);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(Wnd::FromHandle(bare), temp);
  EXPECT_EQ(Wnd::FromHandlePermanent(bare), nullptr);
  Wnd::DeleteTempMap();  // releases the object, not the window
  EXPECT_TRUE(IsWindow(bare));
  EXPECT_EQ(Wnd::FromHandle(nullptr), nullptr);
  DestroyWindow(bare);
  // Once the window is gone its handle no longer names a window, and no temporary object is made
  // for it.
  EXPECT_EQ(Wnd::FromHandle(bare), nullptr);
}

// Leaving this scope runs the object's destructor, which destroys the attached window.
TEST_F(WndTest, DestroyingAnAttachedObjectDestroysItsWindow) {
  HWND h;
  {
    LogWnd w("scoped");
    ASSERT_TRUE(w.Create(nullptr));
    h = w.Handle();
  }
  EXPECT_FALSE(IsWindow(h));
}

}  // namespace
