// Invalidation, WM_PAINT order and drawing into the top-level surface.
#include <functional>

#include "fixture.h"
#include "platform/gdi.h"
#include "platform/internal/gdi_internal.h"

using namespace usertest;

namespace {
using Log = std::vector<std::string>;

// Empty fixture: the tests use UserTest's Make, hl, g_logged, g_log and g_handlers directly.
class Paint : public UserTest {};

// Paints the client area with the colour in GWLP_USERDATA.
Handler FillWithUserColour() {
  // Returns false for every message but WM_PAINT, leaving the others to the default path.
  return [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    // The colour comes from GWLP_USERDATA, so one handler serves every window and each test
    // chooses the colour through that slot.
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(h, GWLP_USERDATA)));
    RECT c;
    GetClientRect(h, &c);
    FillRect(dc, &c, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    *r = 0;
    return true;
  };
}

TEST_F(Paint, ParentsPaintBeforeChildrenAndOnlyWhenNothingElseIsQueued) {
  HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND a = Make("a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  Make("a1", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
  Make("b", WS_CHILD | WS_VISIBLE, 50, 0, 50, 50, top);
  g_logged = {WM_PAINT, WM_USER};
  // The posted WM_USER is logged before any WM_PAINT, because paints are produced only once the
  // posted queue is empty. The paints then run parent first: top, down through a to a1, then b.
  PostMessageA(a, WM_USER, 0, 0);
  hl->RunUntilIdle();
  EXPECT_EQ(g_log, (Log{"a:USER", "top:PAINT", "a:PAINT", "a1:PAINT", "b:PAINT"}));
  g_log.clear();
  hl->RunUntilIdle();
  EXPECT_TRUE(g_log.empty());  // everything validated
}

TEST_F(Paint, InvalidatingAParentReachesTheChildrenItCoversUnlessItClipsChildren) {
  HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Make("a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  HWND b = Make("b", WS_CHILD | WS_VISIBLE, 50, 0, 50, 50, top);
  hl->RunUntilIdle();
  g_logged = {WM_PAINT};
  // The rectangle is in top's client coordinates and lies wholly inside b, which starts at x = 50.
  // a spans x 0 to 50 and gets no WM_PAINT below.
  RECT r{60, 10, 70, 20};
  InvalidateRect(top, &r, TRUE);
  RECT u;
  EXPECT_TRUE(GetUpdateRect(b, &u, FALSE));
  // 60 in top minus b's left edge of 50 gives 10.
  EXPECT_EQ(u.left, 10);  // in b's client coordinates
  hl->RunUntilIdle();
  EXPECT_EQ(g_log, (Log{"top:PAINT", "b:PAINT"}));
  g_log.clear();
  // A style change made afterwards takes effect at once: the next full invalidation of top no
  // longer reaches a or b.
  SetWindowLongPtrA(top, GWL_STYLE, GetWindowLongPtrA(top, GWL_STYLE) | WS_CLIPCHILDREN);
  InvalidateRect(top, nullptr, TRUE);
  hl->RunUntilIdle();
  EXPECT_EQ(g_log, (Log{"top:PAINT"}));
}

TEST_F(Paint, ChildrenDrawIntoTheTopLevelSurfaceClippedToTheirVisibleArea) {
  HWND top = Make("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 8, 4);
  // a covers x 1 to 4 and y 1 to 2, and over covers x 4 to 7 on every row, so the two overlap in
  // column 4 of rows 1 and 2.
  HWND a = Make("a", WS_CHILD | WS_VISIBLE, 1, 1, 4, 2, top);
  HWND over = Make("over", WS_CHILD | WS_VISIBLE, 4, 0, 4, 4, top);
  for (auto [h, c] : {std::pair{top, RGB(0, 0, 255)}, {a, RGB(255, 0, 0)}, {over, RGB(0, 255, 0)}}) {
    SetWindowLongPtrA(h, GWLP_USERDATA, c);
    g_handlers[h] = FillWithUserColour();
  }
  SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  InvalidateRect(top, nullptr, TRUE);
  hl->RunUntilIdle();
  const platform::Surface* s = hl->WindowSurfaceOf(top);
  ASSERT_TRUE(s);
  std::string rows;
  for (int y = 0; y < s->height; ++y) {
    for (int x = 0; x < s->width; ++x) {
      uint32_t p = s->Row(y)[x];
      // Surface pixels are packed as 0xRRGGBB. RGB(255, 0, 0), a COLORREF with red in its low
      // byte, therefore reads back as 0xFF0000.
      rows += p == 0xFF0000 ? 'R' : p == 0x00FF00 ? 'G' : p == 0x0000FF ? 'B' : '?';
    }
    rows += '\n';
  }
  // "a" is below "over" and loses its right column to it.
  EXPECT_EQ(rows, "BBBBGGGG\nBRRRGGGG\nBRRRGGGG\nBBBBGGGG\n");
  EXPECT_GT(hl->PresentCount(), 0);
}

// The visible area of a window is worked out once and kept; every change of
// place, size, z-order, visibility or shape must make the next paint use the
// new layout. Each step changes one thing and repaints everything.
TEST_F(Paint, ClipFollowsEveryLayoutChange) {
  HWND top = Make("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 8, 4);
  HWND a = Make("a", WS_CHILD | WS_VISIBLE, 1, 1, 4, 2, top);
  HWND over = Make("over", WS_CHILD | WS_VISIBLE, 4, 0, 4, 4, top);
  for (auto [h, c] : {std::pair{top, RGB(0, 0, 255)}, {a, RGB(255, 0, 0)}, {over, RGB(0, 255, 0)}}) {
    SetWindowLongPtrA(h, GWLP_USERDATA, c);
    g_handlers[h] = FillWithUserColour();
  }
  // Builds one character per pixel with '|' after each row; if the surface is missing, the string
  // is empty and every step fails.
  auto rows = [&] {
    const platform::Surface* s = hl->WindowSurfaceOf(top);
    std::string out;
    for (int y = 0; s && y < s->height; ++y) {
      for (int x = 0; x < s->width; ++x) {
        uint32_t p = s->Row(y)[x];
        out += p == 0xFF0000 ? 'R' : p == 0x00FF00 ? 'G' : p == 0x0000FF ? 'B' : p == 0xFFFF00 ? 'Y' : '?';
      }
      out += '|';
    }
    return out;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* expected;
  };
  // The steps run in order on the same windows, so each one starts from the layout the step before
  // left.
  const Step steps[] = {
      {"over raised", [&] { SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
       "BBBBGGGG|BRRRGGGG|BRRRGGGG|BBBBGGGG|"},
      {"a raised", [&] { SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
       "BBBBGGGG|BRRRRGGG|BRRRRGGG|BBBBGGGG|"},
      {"over raised, moved and narrowed",
       [&] {
         SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
         // over now covers x 5 to 7, which frees column 4: it shows a's red in rows 1 and 2 and
         // top's blue in rows 0 and 3.
         MoveWindow(over, 5, 0, 3, 4, TRUE);
       },
       "BBBBBGGG|BRRRRGGG|BRRRRGGG|BBBBBGGG|"},
      {"a widened under over", [&] { SetWindowPos(a, nullptr, 1, 1, 6, 2, SWP_NOZORDER); },
       "BBBBBGGG|BRRRRGGG|BRRRRGGG|BBBBBGGG|"},
      {"over hidden", [&] { ShowWindow(over, SW_HIDE); }, "BBBBBBBB|BRRRRRRB|BRRRRRRB|BBBBBBBB|"},
      {"a cut to its left two columns",
       [&] {
         // The new colour sets the area a draws after the cut apart from red pixels left over from
         // the previous step.
         SetWindowLongPtrA(a, GWLP_USERDATA, RGB(255, 255, 0));
         // The region is in a's own coordinates, so its columns 0 to 1 are top's columns 1 to 2.
         // The expected rows keep the earlier red in columns 3 to 6, since nothing in this step
         // paints over them.
         SetWindowRgn(a, CreateRectRgn(0, 0, 2, 2), TRUE);
       },
       "BBBBBBBB|BYYRRRRB|BYYRRRRB|BBBBBBBB|"},
  };
  for (const Step& step : steps) {
    step.change();
    // RDW_ALLCHILDREN invalidates the children as well, so every window repaints even though top
    // clips its children.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    hl->RunUntilIdle();
    EXPECT_EQ(rows(), step.expected) << step.what;
  }
}
}  // namespace
