// The Timer in virtual time: ticks, and the rules of a period write.
#include "units/core/timer.h"

#include "units_fixture.h"

namespace {

using namespace unitstest;
using namespace ondra::units;
constexpr std::uint32_t kTimer = korvel_kind::kTimer;

class TimerTest : public UnitsTest {
 protected:
  // Calls the kind's create entry point directly instead of the fixture's Create, so nothing calls
  // ShowWindow on the timer; it passes the fixed unit key that Ticks counts by, and the id 2000.
  void* Make(std::int32_t period) {
    TimerProperties p;
    p.period = period;
    auto create = reinterpret_cast<ondra::CreateUnitFn>(Kind(kTimer)(ondra::unit_request::kCreateUnit));
    const auto bytes = p.Write();
    return create(bytes.data(), static_cast<std::int32_t>(bytes.size()), 0, form.Handle(), 2000, nullptr, 0, 0, 0, 0,
                  kWindowKey, 0x16010077, 0, 0);
  }
  // Counts recorded events that carry the timer's unit key and event number 0.
  int Ticks() { return Rt().Count(0x16010077, 0); }
  // Moves the clock and returns the ticks raised meanwhile.
  int Advance(DWORD ms) {
    const int before = Ticks();
    hl->AdvanceTime(ms);
    return Ticks() - before;
  }
};

TEST_F(TimerTest, TicksAtItsPeriodAndIsNeverShown) {
  void* timer = Make(500);
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(IsWindowVisible(Hwnd(timer)));
  // At period 500 the first tick comes at 500 ms: 499 ms raise none, one more raises one, and a
  // further 1000 ms raise two.
  EXPECT_EQ(Advance(499), 0);
  EXPECT_EQ(Advance(1), 1);
  EXPECT_EQ(Advance(1000), 2);
  DestroyWindow(Hwnd(timer));
  hl->RunUntilIdle();
  // Once the window is destroyed no tick is raised, and the recorder holds exactly one destruction
  // notice.
  EXPECT_EQ(Advance(2000), 0);
  ASSERT_EQ(Rt().destroyed.size(), 1u);
}

TEST_F(TimerTest, PeriodWriteRules) {
  void* timer = Make(500);
  EXPECT_EQ(Advance(300), 0);
  PutWord(kTimer, timer, 0, 500);  // the same period: the countdown goes on
  // 300 + 200 = 500 ms since creation completes the first period, so rewriting the same value did
  // not restart it.
  EXPECT_EQ(Advance(200), 1);
  // The next tick is due 500 ms after the last one, so 100 ms raise none.
  EXPECT_EQ(Advance(100), 0);
  PutWord(kTimer, timer, 0, 2000);  // a new period restarts from the write
  EXPECT_EQ(Advance(1999), 0);
  EXPECT_EQ(Advance(1), 1);
  // A negative period reads back as 0, and the timer then stays silent, as with a zero period.
  EXPECT_EQ(PutWord(kTimer, timer, 0, -5), 0);
  EXPECT_EQ(GetWord(kTimer, timer, 0), 0);
  EXPECT_EQ(Advance(5000), 0);
}

TEST_F(TimerTest, ZeroPeriodWaitsForAPositiveWrite) {
  void* timer = Make(0);
  EXPECT_EQ(Advance(5000), 0);
  PutWord(kTimer, timer, 0, 100);
  // Counted from the write, 250 ms hold two full 100 ms periods.
  EXPECT_EQ(Advance(250), 2);
  const auto saved = Save(kTimer, timer);
  TimerProperties p;
  // The saved block parses back with the period that was written, not the zero the timer was made
  // with.
  ASSERT_TRUE(p.Read(saved.data(), saved.size()));
  EXPECT_EQ(p.period, 100);
  EXPECT_EQ(Kind(kTimer)(ondra::unit_request::kVisitTexts), nullptr);
}

}  // namespace
