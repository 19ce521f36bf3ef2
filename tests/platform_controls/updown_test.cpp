// msctls_updown32: range and position messages, stepping by the arrows with
// the parent's veto, wrapping, auto-repeat on the virtual clock, the buddy.
#include "controls_fixture.h"

namespace controlstest {
namespace {

// Spin makes an 18 x 40 vertical control with id 3. Its up arrow is in the upper half (clicked at
// y 5) and its down arrow in the lower half (clicked at y 35).
class UpDownTest : public ControlsTest {
 protected:
  HWND Spin(DWORD style = 0) { return Child(UPDOWN_CLASSA, nullptr, style, 100, 10, 18, 40, 3); }
  void ClickUp(HWND s) { Click(s, 9, 5); }
  void ClickDown(HWND s) { Click(s, 9, 35); }
  static int Pos(HWND s) { return static_cast<int>(SendMessageA(s, UDM_GETPOS32, 0, 0)); }
};

TEST_F(UpDownTest, RangeAndPositionMessages) {
  HWND s = Spin();
  // MAKELPARAM puts the maximum, 10, in the low word and the minimum, -5, in the high word as
  // 0xFFFB. The signed read-back below shows lo -5 and hi 10.
  SendMessageA(s, UDM_SETRANGE, 0, MAKELPARAM(10, static_cast<WORD>(-5)));
  EXPECT_EQ(SendMessageA(s, UDM_GETRANGE, 0, 0), MAKELRESULT(10, static_cast<WORD>(-5)));
  int lo = 0, hi = 0;
  SendMessageA(s, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, -5);
  EXPECT_EQ(hi, 10);
  // 50 lies above the maximum of 10, so the position becomes 10.
  SendMessageA(s, UDM_SETPOS32, 0, 50);  // clamped into the range
  EXPECT_EQ(Pos(s), 10);
  // The new range of 100..200 pulls the old position of 10 up to 100.
  SendMessageA(s, UDM_SETRANGE32, 100, 200);
  EXPECT_EQ(Pos(s), 100);
  EXPECT_EQ(LOWORD(SendMessageA(s, UDM_GETPOS, 0, 0)), 100);
}

// Rec() holds what the parent was sent. A step first asks with the old position 5 and a delta of
// +1. The control then moves to 6 and reports WM_VSCROLL with SB_THUMBPOSITION 6, and finishes
// with SB_ENDSCROLL.
TEST_F(UpDownTest, ArrowsAskTheParentThenReportThePosition) {
  HWND s = Spin();
  SendMessageA(s, UDM_SETRANGE32, 0, 100);
  SendMessageA(s, UDM_SETPOS32, 0, 5);
  ClickUp(s);
  ASSERT_EQ(Rec().deltas.size(), 1u);
  EXPECT_EQ(Rec().deltas[0].iPos, 5);
  EXPECT_EQ(Rec().deltas[0].iDelta, 1);
  EXPECT_EQ(Rec().deltas[0].hdr.hwndFrom, s);
  EXPECT_EQ(Pos(s), 6);
  ASSERT_GE(Rec().scrolls.size(), 1u);
  EXPECT_EQ(Rec().scrolls[0].msg, WM_VSCROLL);
  EXPECT_EQ(Rec().scrolls[0].request, SB_THUMBPOSITION);
  EXPECT_EQ(Rec().scrolls[0].pos, 6);
  EXPECT_EQ(Rec().scrolls.back().request, SB_ENDSCROLL);

  ClickDown(s);
  EXPECT_EQ(Rec().deltas.back().iDelta, -1);
  EXPECT_EQ(Pos(s), 5);

  // A non-zero answer vetoes the step: no move, no report.
  Rec().vetoDelta = 1;
  // The report count is remembered so that only reports after the veto are checked. The vetoed
  // click still sends its question, which is the third delta.
  const std::size_t reports = Rec().scrolls.size();
  ClickUp(s);
  EXPECT_EQ(Pos(s), 5);
  EXPECT_EQ(Rec().deltas.size(), 3u);
  for (std::size_t i = reports; i < Rec().scrolls.size(); ++i)
    EXPECT_NE(Rec().scrolls[i].request, SB_THUMBPOSITION);
}

// With a range of 0..3, UDS_WRAP takes 3 up to 0 and 0 down to 3. Without it, the position stays
// at the end of the range.
TEST_F(UpDownTest, WrapsOnlyWithTheWrapStyle) {
  struct Case {
    DWORD style;
    int start;
    bool up;
    int expect;
  } cases[] = {
      {UDS_WRAP, 3, true, 0}, {UDS_WRAP, 0, false, 3}, {0, 3, true, 3}, {0, 0, false, 0},
  };
  for (const Case& c : cases) {
    HWND s = Spin(c.style);
    SendMessageA(s, UDM_SETRANGE32, 0, 3);
    SendMessageA(s, UDM_SETPOS32, 0, c.start);
    if (c.up) ClickUp(s);
    else ClickDown(s);
    EXPECT_EQ(Pos(s), c.expect) << c.style << " " << c.start;
    // Each case's control is destroyed before the next one is made at the same place with the same
    // id.
    DestroyWindow(s);
  }
}

TEST_F(UpDownTest, HoldingAnArrowRepeatsOnTheClock) {
  HWND s = Spin();
  SendMessageA(s, UDM_SETRANGE32, 0, 100);
  // The press steps at once, from 0 to 1. The first repeat comes at 400 ms, which is why 399 ms
  // still reads 1. Later repeats come every 100 ms, so 300 more ms gives 2 + 3 = 5.
  Press(s, 9, 5);
  EXPECT_EQ(Pos(s), 1);
  hl->AdvanceTime(399);
  EXPECT_EQ(Pos(s), 1);
  hl->AdvanceTime(1);
  EXPECT_EQ(Pos(s), 2);
  hl->AdvanceTime(300);
  EXPECT_EQ(Pos(s), 5);
  // Off the arrow nothing repeats; back on, it goes on.
  Move(s, 60, 60);
  // With the pointer off the arrow, 300 ms adds nothing. Back on the arrow, one 100 ms period adds
  // one step, from 5 to 6.
  hl->AdvanceTime(300);
  EXPECT_EQ(Pos(s), 5);
  Move(s, 9, 5);
  hl->AdvanceTime(100);
  EXPECT_EQ(Pos(s), 6);
  Release(s, 9, 5);
  hl->AdvanceTime(1000);
  EXPECT_EQ(Pos(s), 6);
}

TEST_F(UpDownTest, IntegerBuddyShowsAndSuppliesThePosition) {
  // The edit is created first so that UDS_AUTOBUDDY finds it as the buddy when the spin is made.
  HWND edit = Child(WC_EDITA, "", ES_AUTOHSCROLL, 10, 10, 80, 22, 4, nullptr, WS_EX_CLIENTEDGE);
  HWND s = Child(UPDOWN_CLASSA, nullptr, UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 0, 0, 16, 22, 3);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(s, UDM_GETBUDDY, 0, 0)), edit);
  RECT er, sr;
  GetWindowRect(edit, &er);
  GetWindowRect(s, &sr);
  EXPECT_EQ(sr.left, er.right);  // placed against the buddy's right edge
  SendMessageA(s, UDM_SETRANGE32, 0, 50);
  SendMessageA(s, UDM_SETPOS32, 0, 7);
  EXPECT_EQ(Text(edit), "7");
  // The click reads 20 from the buddy as the current position, steps it to 21 and writes 21 back.
  SetWindowTextA(edit, "20");
  ClickUp(s);
  EXPECT_EQ(Text(edit), "21");
  // Text that is not a number makes UDM_GETPOS32 set the BOOL its lParam points to.
  SetWindowTextA(edit, "abc");
  BOOL error = FALSE;
  SendMessageA(s, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
  EXPECT_TRUE(error);
}

}  // namespace
}  // namespace controlstest
