// Creation and destruction sequences, the handle table, window data and the tree.
#include <algorithm>
#include <atomic>
#include <thread>

#include "fixture.h"
#include "platform/kernel.h"

using namespace usertest;

namespace {
using Log = std::vector<std::string>;

// The empty fixture gives these tests the UserTest setup under their own suite name.
class Lifecycle : public UserTest {};

TEST_F(Lifecycle, CreationSendsNcCreateCalcSizeCreateInOrder) {
  g_logged = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SHOWWINDOW};
  // The window rectangle is the requested one as given: left 10, and bottom 20 + 150 = 170.
  HWND a = Make("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 200, 150);
  ASSERT_TRUE(a);
  EXPECT_EQ(g_log, (Log{"a:NCCREATE", "a:NCCALCSIZE", "a:CREATE", "a:SHOWWINDOW"}));
  RECT wr, cr;
  GetWindowRect(a, &wr);
  GetClientRect(a, &cr);
  EXPECT_EQ(wr.left, 10);
  EXPECT_EQ(wr.bottom, 170);
  // Thick frame 4 on each side, caption 18 on top.
  EXPECT_EQ(cr.right, 200 - 8);
  // Client height is 150 less 4 + 4 for the frame and 18 for the caption, which is 124.
  EXPECT_EQ(cr.bottom, 150 - 8 - 18);
  POINT p{0, 0};
  ClientToScreen(a, &p);
  // The client origin on screen is the window origin moved in by the frame, and down by the
  // caption as well: x = 10 + 4 = 14, y = 20 + 4 + 18 = 42.
  EXPECT_EQ(p.x, 14);
  EXPECT_EQ(p.y, 42);
  // AdjustWindowRectEx inverts the step above: a 192 x 124 client grows by 8 across and 26 down,
  // to the 200 x 150 window.
  RECT adj{0, 0, 192, 124};
  AdjustWindowRectEx(&adj, WS_OVERLAPPEDWINDOW, FALSE, 0);
  EXPECT_EQ(adj.right - adj.left, 200);
  EXPECT_EQ(adj.bottom - adj.top, 150);
}

TEST_F(Lifecycle, CreateReturningMinusOneDestroysTheWindowAndReturnsNull) {
  // It is static because the handler lambda captures nothing and still has to hand the handle back
  // to the test body.
  static HWND seen;
  g_logged = {WM_CREATE, WM_DESTROY, WM_NCDESTROY};
  // The handler is set before Make, because WM_CREATE arrives while the window is still being
  // created and before its handle could be used as a key in g_handlers.
  g_nextHandler = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_CREATE) return false;
    seen = h;
    *r = -1;
    return true;
  };
  EXPECT_EQ(Make("bad", WS_POPUP, 0, 0, 10, 10), nullptr);
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_EQ(g_log, (Log{"bad:CREATE", "bad:DESTROY", "bad:NCDESTROY"}));
  // An unknown class fails before any message is sent and sets the last error.
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(Lifecycle, DestroyOrderParentsFirstForDestroyChildrenFirstForNcDestroyOwnedWindowsBefore) {
  HWND top = Make("top", WS_OVERLAPPED, 0, 0, 100, 100);
  HWND c1 = Make("c1", WS_CHILD, 0, 0, 10, 10, top);
  Make("c1a", WS_CHILD, 0, 0, 5, 5, c1);
  Make("c2", WS_CHILD, 0, 0, 10, 10, top);
  HWND owned = Make("owned", WS_POPUP, 0, 0, 10, 10, c1);  // owner is c1's top-level window
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  g_logged = {WM_DESTROY, WM_NCDESTROY};
  EXPECT_TRUE(DestroyWindow(top));
  // Owned windows are torn down whole, one at a time, before anything else; then WM_DESTROY goes
  // parent first in tree order (top, c1, c1a, c2), and WM_NCDESTROY goes children first (c1a, c1,
  // c2, top).
  EXPECT_EQ(g_log, (Log{"owned:DESTROY", "owned:NCDESTROY", "top:DESTROY", "c1:DESTROY", "c1a:DESTROY",
                        "c2:DESTROY", "c1a:NCDESTROY", "c1:NCDESTROY", "c2:NCDESTROY", "top:NCDESTROY"}));
  EXPECT_FALSE(IsWindow(c1));
  EXPECT_FALSE(IsWindow(owned));
}

TEST_F(Lifecycle, AWindowMayDestroyItselfInsideItsOwnHandler) {
  HWND a = Make("a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, a);
  g_logged = {WM_DESTROY, WM_NCDESTROY};
  g_handlers[child] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_USER) {
      DestroyWindow(GetParent(h));  // takes itself down with its parent
      EXPECT_FALSE(IsWindow(h));
      // A second destroy of a handle that is already gone fails and is not acted on.
      EXPECT_FALSE(DestroyWindow(h));
      // Logged after every destroy message, this shows that the handler runs on to its end after
      // its own window has gone.
      g_log.push_back("still running");
    }
    return false;
  };
  PostMessageA(child, WM_USER, 0, 0);
  PostMessageA(child, WM_USER, 0, 0);  // dropped: its window is gone
  hl->RunUntilIdle();
  EXPECT_EQ(g_log, (Log{"a:DESTROY", "child:DESTROY", "child:NCDESTROY", "a:NCDESTROY", "still running"}));
  EXPECT_FALSE(IsWindow(a));
}

TEST_F(Lifecycle, StaleHandlesAreRecognisedAndEveryCallFailsCleanly) {
  HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
  DestroyWindow(a);
  HWND b = Make("b", WS_POPUP, 0, 0, 10, 10);  // likely reuses the slot
  // Even if the slot is reused, the new window gets a handle value different from the stale one,
  // so a stays unresolvable.
  EXPECT_NE(a, b);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_TRUE(IsWindow(b));
  RECT r{1, 2, 3, 4};
  char buf[8] = "x";
  EXPECT_FALSE(GetWindowRect(a, &r));
  // A failed call leaves the caller's rectangle untouched.
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(GetWindowTextA(a, buf, sizeof buf), 0);
  // On failure the text buffer is still set to an empty string.
  EXPECT_EQ(buf[0], 0);
  EXPECT_FALSE(ShowWindow(a, SW_SHOW));
  EXPECT_FALSE(SetWindowPos(a, nullptr, 0, 0, 1, 1, 0));
  EXPECT_EQ(SetFocus(a), nullptr);
  EXPECT_EQ(GetParent(a), nullptr);
  EXPECT_EQ(SetWindowLongPtrA(a, GWLP_USERDATA, 5), 0);
  EXPECT_EQ(GetDC(a), nullptr);
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(0x123456789)));
  EXPECT_FALSE(IsWindow(nullptr));
}

// Handles are resolved without the lock, from any thread. While the owning
// thread creates and destroys hundreds of windows (more than one block of
// slots, with reuse), another thread keeps resolving windows that stay and
// posts to one of them: they never look gone, and every post arrives.
TEST_F(Lifecycle, HandlesResolveFromAnotherThreadWhileWindowsComeAndGo) {
  // Every window made below is a child of kept, so destroying kept at the end must take all of
  // them with it.
  HWND kept = Make("kept", WS_POPUP, 0, 0, 10, 10);
  static int received;
  received = 0;
  g_handlers[kept] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_USER) ++received;
    return false;
  };
  std::vector<HWND> first;
  // The loops below recreate only indices 0 to 598, so first[599] lives for the whole test and the
  // reader may check it at any moment.
  for (int i = 0; i < 600; ++i) first.push_back(Make("w", WS_CHILD, 0, 0, 10, 10, kept));

  std::atomic<bool> stop{false};
  std::atomic<int> missed{0}, posted{0};
  std::thread reader([&] {
    while (!stop.load()) {
      if (!IsWindow(kept) || !IsWindow(first[599])) ++missed;
      // Posts stop at 200, so that the count received can be compared exactly with the count
      // posted.
      if (posted.load() < 200) {
        if (PostMessageA(kept, WM_USER, 0, 0)) ++posted;
        else ++missed;
      }
    }
  });
  // Three rounds of destroying and recreating 599 windows make slots get freed and reused while
  // the reader is running.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 599; ++i) DestroyWindow(first[i]);
    for (int i = 0; i < 599; ++i) first[i] = Make("w", WS_CHILD, 0, 0, 10, 10, kept);
  }
  std::vector<HWND> second;
  // 300 more windows push the table past what the first 600 used, so it grows under the reader
  // too.
  for (int i = 0; i < 300; ++i) second.push_back(Make("more", WS_CHILD, 0, 0, 10, 10, kept));
  stop = true;
  reader.join();
  // The posted WM_USER messages are delivered only here, on this thread, by the pump.
  hl->RunUntilIdle();

  EXPECT_EQ(missed.load(), 0);
  EXPECT_EQ(received, posted.load());
  std::vector<HWND> all = first;
  all.insert(all.end(), second.begin(), second.end());
  std::sort(all.begin(), all.end());
  // After sorting, adjacent_find finds no neighbours that are equal, so the 899 live windows all
  // have distinct handles.
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  for (HWND h : all) EXPECT_TRUE(IsWindow(h));
  DestroyWindow(kept);
  for (HWND h : all) EXPECT_FALSE(IsWindow(h));
}

TEST_F(Lifecycle, WindowDataTextAndSubclassing) {
  HWND top = Make("top", WS_POPUP, 0, 0, 100, 100);
  // The last argument, 77, becomes the control id that GetDlgCtrlID and GetDlgItem find.
  HWND c = Make("child", WS_CHILD, 0, 0, 10, 10, top, 0, 77);
  EXPECT_EQ(GetDlgCtrlID(c), 77);
  EXPECT_EQ(GetDlgItem(top, 77), c);
  EXPECT_EQ(GetParent(c), top);
  EXPECT_TRUE(IsChild(top, c));
  EXPECT_EQ(GetAncestor(c, GA_ROOT), top);
  EXPECT_TRUE(SetWindowTextA(c, "hello"));
  EXPECT_EQ(GetWindowTextLengthA(c), 5);
  char buf[4];
  // A 4-byte buffer holds 3 characters and the terminator; the count returned leaves the
  // terminator out.
  EXPECT_EQ(GetWindowTextA(c, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "hel");
  SetWindowLongPtrA(c, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrA(c, GWLP_USERDATA), 1234);

  // It is static so the capture-free procedure can reach the old one; the unary + turns the lambda
  // into the plain function pointer that GWLP_WNDPROC stores.
  static WNDPROC previous;
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER) return 99;
        // Every message except WM_USER reaches the previous procedure, so text and other default
        // handling keep working.
        return CallWindowProcA(previous, h, m, w, l);
      })));
  ASSERT_TRUE(previous);
  EXPECT_EQ(SendMessageA(c, WM_USER, 0, 0), 99);
  EXPECT_EQ(GetWindowTextLengthA(c), 5);  // the rest reaches the old procedure

  char cls[32];
  // The length returned, 11, leaves out the terminator.
  EXPECT_EQ(GetClassNameA(c, cls, sizeof cls), 11);
  EXPECT_STREQ(cls, "UserTestLog");
  // The class name matches regardless of case: "usertestlog" finds the class registered as
  // "UserTestLog".
  EXPECT_EQ(FindWindowA("usertestlog", "top"), top);
  EXPECT_EQ(FindWindowA(nullptr, "child"), nullptr);  // children are not searched
}

TEST_F(Lifecycle, ChildZOrderSetParentAndEnumeration) {
  HWND top = Make("top", WS_POPUP, 0, 0, 100, 100);
  HWND a = Make("a", WS_CHILD, 0, 0, 10, 10, top);
  HWND b = Make("b", WS_CHILD, 0, 0, 10, 10, top);
  HWND c = Make("c", WS_CHILD, 0, 0, 10, 10, b);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);  // creation order from the top
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  // Moving b to the top of its siblings changes both GetTopWindow and the order of enumeration.
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetTopWindow(top), b);
  static std::vector<HWND> seen;
  seen.clear();
  EnumChildWindows(top, [](HWND h, LPARAM) { seen.push_back(h); return TRUE; }, 0);
  // Enumeration is depth-first in z-order: b, then b's child c, then a.
  EXPECT_EQ(seen, (std::vector<HWND>{b, c, a}));
  // SetParent returns the former parent.
  EXPECT_EQ(SetParent(c, a), b);
  EXPECT_TRUE(IsChild(a, c));
  EXPECT_EQ(SetParent(a, c), nullptr);  // a window cannot go under its own descendant
}
}  // namespace

// A top-level window never grows past the largest tracking size, so a huge
// requested size cannot ask for a surface of gigabytes; children may.
TEST_F(Lifecycle, MinimisingAndRestoringSayWhatHappenedWithTheSizeMessage) {
  HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
  std::vector<std::string> sizes;
  g_handlers[top] = [&](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
    if (m == WM_SIZE) sizes.push_back(std::to_string(wp) + " " + std::to_string(LOWORD(lp)) + "x" + std::to_string(HIWORD(lp)));
    return false;
  };
  RECT client;
  GetClientRect(top, &client);
  // A wParam of 0 is SIZE_RESTORED, followed by the client size as it was before any change.
  const std::string restored = "0 " + std::to_string(client.right) + "x" + std::to_string(client.bottom);
  ShowWindow(top, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(top));
  ShowWindow(top, SW_RESTORE);
  EXPECT_FALSE(IsIconic(top));
  ShowWindow(top, SW_MAXIMIZE);
  ShowWindow(top, SW_RESTORE);
  ASSERT_EQ(sizes.size(), 4u) << ::testing::PrintToString(sizes);
  // Minimising sends SIZE_MINIMIZED (1) with a client of 0 x 0.
  EXPECT_EQ(sizes[0], "1 0x0");
  EXPECT_EQ(sizes[1], restored);
  // Maximising sends SIZE_MAXIMIZED (2); the size depends on the screen, so the test checks only
  // that it is not empty.
  EXPECT_EQ(sizes[2].substr(0, 2), "2 ");
  EXPECT_NE(sizes[2], "2 0x0");
  // Restoring after a maximize brings back the remembered size, not the maximised one.
  EXPECT_EQ(sizes[3], restored);
}

TEST_F(Lifecycle, TopLevelWindowsStopAtTheLargestTrackingSize) {
  const int maxW = GetSystemMetrics(SM_CXMAXTRACK), maxH = GetSystemMetrics(SM_CYMAXTRACK);
  // The largest tracking size goes past the screen, so a window can still be larger than the
  // display.
  EXPECT_GT(maxW, GetSystemMetrics(SM_CXSCREEN));
  // Both dimensions of a 32627 x 32627 request are cut down to the largest tracking size.
  HWND top = Make("top", WS_POPUP, 0, 0, 32627, 32627);
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.right - r.left, maxW);
  EXPECT_EQ(r.bottom - r.top, maxH);
  // Only the dimension that is too large is clamped: the width falls to maxW and the height of 50
  // is kept.
  SetWindowPos(top, nullptr, 0, 0, 200000, 50, SWP_NOZORDER | SWP_NOACTIVATE);
  GetWindowRect(top, &r);
  EXPECT_EQ(r.right - r.left, maxW);
  EXPECT_EQ(r.bottom - r.top, 50);
  HWND child = Make("child", WS_CHILD, 0, 0, 32627, 10, top);
  GetWindowRect(child, &r);
  // A child keeps its requested width even when that is past the tracking limit.
  EXPECT_EQ(r.right - r.left, 32627);
}
