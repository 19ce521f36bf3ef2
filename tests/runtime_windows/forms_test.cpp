#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/user.h"
#include "runtime/core/notify_system.h"
#include "runtime/core/runtime_app.h"
#include "runtime/windows/win_form.h"

namespace wmtest {
namespace {

class Forms : public WindowManagerTest {
 protected:
  std::string Title() {
    char buf[64] = {};
    GetWindowTextA(WindowOf(), buf, sizeof buf);
    return buf;
  }
  // A window with three boxes, the window's created event bound.
  FormDescription ThreeBoxes() {
    FormDescription f;
    f.windowId = kMainWindow;
    UnitDescription w = Window("Main");
    w.bindings = {{0, HandlerOffset(kLogCreated)}, {3, HandlerOffset(kLogEvent)}, {4, HandlerOffset(kLogEvent)}};
    f.units.push_back(w);
    for (std::uint32_t id : {0x16010002u, 0x16010003u, 0x16010004u}) {
      UnitDescription b = Box(id, "B" + std::to_string(id & 0xF));
      // Events the units raise while the form is created must reach nobody.
      b.bindings = {{0, HandlerOffset(kLogEvent)}, {1, HandlerOffset(kLogEvent)}};
      f.units.push_back(b);
    }
    return f;
  }
};

TEST_F(Forms, ComponentsAreCreatedLastRecordFirstWithIdsInStepsOfTen) {
  Install({ThreeBoxes()});
  fm().LoadStartWindow(kMainWindow);
  EXPECT_EQ(Unit(0x16010004)->controlId, 100u);
  EXPECT_EQ(Unit(0x16010003)->controlId, 110u);
  EXPECT_EQ(Unit(0x16010002)->controlId, 120u);
  // The window first, then the last record.
  EXPECT_EQ(Unit(0x16010004)->created, 1);
  EXPECT_EQ(Unit(0x16010002)->created, 3);
  EXPECT_EQ(GetParent(Unit(0x16010002)->Handle()), WindowOf());
  EXPECT_TRUE(IsWindowVisible(WindowOf()));
  EXPECT_TRUE(IsWindowVisible(Unit(0x16010002)->Handle()));
  EXPECT_EQ(GetWindowTextLengthA(WindowOf()), 4);
}

TEST_F(Forms, NoEventDuringCreationAndTheCreatedEventAfterEveryUnitExists) {
  Install({ThreeBoxes()});
  ASSERT_TRUE(fm().LoadForm(Form(), LoadMode::kLoad, Modality::kModeless, nullptr));
  // Created (with all four units live), then moved and resized; nothing the
  // units raised during creation.
  EXPECT_EQ(g_log, (std::vector<std::string>{"created:4", "event", "event"}));
  EXPECT_EQ(RuntimeApp::Instance().EventSuppression(), 0);
  EXPECT_TRUE(Form().Window()->Ready());
  EXPECT_TRUE(Form().Window()->ShowPending());
  fm().ShowForm(Form(), true);
  EXPECT_FALSE(Form().Window()->ShowPending());
}

TEST_F(Forms, LoadingAnOpenFormRestoresItAndCreatesNothingNew) {
  Install({ThreeBoxes()});
  fm().LoadStartWindow(kMainWindow);
  TestUnit* first = Unit(0x16010002);
  ShowWindow(WindowOf(), SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(WindowOf()));
  EXPECT_TRUE(fm().LoadForm(Form(), LoadMode::kLoad, Modality::kModeless, nullptr));
  EXPECT_FALSE(IsIconic(WindowOf()));
  EXPECT_EQ(Unit(0x16010002), first);
}

TEST_F(Forms, ComponentFailureLeavesNothingBehind) {
  FormDescription f = ThreeBoxes();
  f.units[2].properties = {{0, std::string("fail")}};
  Install({f});
  EXPECT_FALSE(fm().LoadForm(Form(), LoadMode::kLoad, Modality::kModeless, nullptr));
  EXPECT_FALSE(fm().IsOpen(Form()));
  for (auto& u : Form().units) EXPECT_EQ(u.object, nullptr);
  EXPECT_EQ(RuntimeApp::Instance().EventSuppression(), 0);
  EXPECT_TRUE(g_log.empty());
  // A non-modal load with an owner that is not a window fails before anything is made.
  EXPECT_FALSE(fm().LoadForm(Form(), LoadMode::kLoad, Modality::kModeless, reinterpret_cast<HWND>(0x7777)));
}

TEST_F(Forms, PagesAfterTheFirstStartHiddenAndWindowlessUnitsStayHidden) {
  FormDescription f;
  f.windowId = kMainWindow;
  f.units.push_back(Window("Main"));
  UnitDescription pages = Box(0x16010002, "pages", kPages);
  pages.width = 200;
  pages.height = 150;
  pages.children = {0x16010003, 0, 0x16010004, 0x16010005};
  f.units.push_back(pages);
  for (std::uint32_t id : {0x16010003u, 0x16010004u, 0x16010005u}) {
    UnitDescription b = Box(id, "on page");
    b.parent = 0x16010002;
    b.focusOrder = 10 - (id & 0xF);
    f.units.push_back(b);
  }
  UnitDescription timer = Box(0x16010006, "timer", kWindowless);
  timer.state = 1 | 2;
  f.units.push_back(timer);
  Install({f});
  fm().LoadStartWindow(kMainWindow);

  HWND container = Unit(0x16010002)->Handle();
  EXPECT_EQ(GetParent(Unit(0x16010003)->Handle()), container);
  EXPECT_TRUE(IsWindowVisible(Unit(0x16010003)->Handle()));
  EXPECT_FALSE(IsWindowVisible(Unit(0x16010004)->Handle()));
  EXPECT_FALSE(IsWindowVisible(Unit(0x16010005)->Handle()));
  // Windowless: hidden and enabled whatever its flags say.
  EXPECT_FALSE(IsWindowVisible(Unit(0x16010006)->Handle()));
  EXPECT_TRUE(IsWindowEnabled(Unit(0x16010006)->Handle()));

  // The container turns to page 2 and asks for the refresh: the lowest focus
  // order among its units takes the focus.
  Unit(0x16010002)->page = 1;
  NotifySystem(2039, kMainWindow, 0x16010002);
  EXPECT_FALSE(IsWindowVisible(Unit(0x16010003)->Handle()));
  EXPECT_TRUE(IsWindowVisible(Unit(0x16010004)->Handle()));
  EXPECT_TRUE(IsWindowVisible(Unit(0x16010005)->Handle()));
  EXPECT_EQ(GetFocus(), Unit(0x16010005)->Handle());
  // Showing a unit of a page that is not current keeps it hidden.
  fm().WriteProperty(kMainWindow, 0x16010003, 5, -1, 1);
  EXPECT_FALSE(IsWindowVisible(Unit(0x16010003)->Handle()));
}

TEST_F(Forms, SnapshotPutsBackWhatChangedWhileLoadedButKeepsWhatChangedWhileClosed) {
  Install({ThreeBoxes()});
  // Closed: the change is kept for the next load.
  fm().WriteProperty(kMainWindow, 0x16010002, 2, -1, 33);
  fm().LoadStartWindow(kMainWindow);
  RECT r{};
  GetWindowRect(Unit(0x16010002)->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 33);

  // Loaded: caption of the window and width of a unit change, then the window closes.
  char caption[] = "Changed";
  fm().WriteProperty(kMainWindow, 0, 8, -1, reinterpret_cast<std::uintptr_t>(caption));
  fm().WriteProperty(kMainWindow, 0x16010002, 2, -1, 77);
  EXPECT_EQ(Title(), "Changed");
  DestroyWindow(WindowOf());
  EXPECT_FALSE(fm().IsOpen(Form()));
  EXPECT_EQ(Form().FindUnit(0x16010002)->width, 33);

  ASSERT_TRUE(fm().LoadForm(Form(), LoadMode::kLoad, Modality::kModeless, nullptr));
  EXPECT_EQ(Title(), "Main");
  GetWindowRect(Unit(0x16010002)->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 33);
}

TEST_F(Forms, DestroyStopsUnitsThatAskItThenRaisesEventTwoAndForgetsTheUnits) {
  FormDescription f = ThreeBoxes();
  f.units[0].bindings.push_back({2, HandlerOffset(kLogOther)});
  f.units[2].typeId = kStoppable;
  Install({f});
  fm().LoadStartWindow(kMainWindow);
  g_log.clear();
  DestroyWindow(WindowOf());
  // Only the unit whose class asks to be stopped, while its window still stands.
  EXPECT_EQ(g_log, (std::vector<std::string>{"stop:16010003:window", "other"}));
  for (auto& u : Form().units) EXPECT_EQ(u.object, nullptr);
  EXPECT_FALSE(fm().AnyFormOpen());
}

TEST_F(Forms, CloseAndReloadFromAClickLeavesTheRecordsWithTheNewWindow) {
  FormDescription f = ThreeBoxes();
  f.units[1].bindings = {{0, HandlerOffset(kCloseAndReload)}};
  Install({f});
  fm().LoadStartWindow(kMainWindow);
  TestUnit* old = Unit(0x16010002);
  HWND oldWindow = WindowOf();
  // A property changed while loaded must not carry over to the reload.
  fm().WriteProperty(kMainWindow, 0x16010003, 2, -1, 77);
  SendMessageA(oldWindow, WM_COMMAND, MAKEWPARAM(old->controlId, BN_CLICKED),
               reinterpret_cast<LPARAM>(old->Handle()));
  hl->RunUntilIdle();
  EXPECT_EQ(g_log.back(), "reload:0");
  EXPECT_FALSE(IsWindow(oldWindow));
  ASSERT_TRUE(fm().IsOpen(Form()));
  EXPECT_TRUE(fm().AnyFormOpen());  // so the loop is not told to quit
  EXPECT_NE(WindowOf(), oldWindow);
  EXPECT_FALSE(Form().Window()->Closing());
  for (std::size_t i = 1; i < Form().units.size(); ++i) {
    const UnitRecord& u = Form().units[i];
    ASSERT_TRUE(FormManager::IsLive(u)) << i;
    EXPECT_EQ(GetParent(FormManager::UnitWindow(u)), WindowOf()) << i;
  }
  EXPECT_EQ(fm().ReadProperty(kMainWindow, 0x16010003, 2, -1), 50u);
  // The reloaded window still answers, and closes as any window does.
  SendMessageA(WindowOf(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(fm().IsOpen(Form()));
  for (const UnitRecord& u : Form().units) EXPECT_EQ(u.object, nullptr);
}

TEST_F(Forms, AStartWindowThatClosesItselfWhenCreatedEndsTheProgramAsACloseDoes) {
  FormDescription f = ThreeBoxes();
  f.units[0].bindings = {{0, HandlerOffset(kCloseNow)}};
  Install({f});
  test::CatchErrorBox noBox;  // a box would fail the test by its exception
  fm().LoadStartWindow(kMainWindow);
  EXPECT_FALSE(fm().IsOpen(Form()));
  EXPECT_FALSE(fm().AnyFormOpen());
  // So the message loop finds no window open and returns at once.
  for (const UnitRecord& u : Form().units) EXPECT_EQ(u.object, nullptr);
}

TEST_F(Forms, DeferredDestroyOnlyForAClosingWindow) {
  Install({ThreeBoxes()});
  fm().LoadStartWindow(kMainWindow);
  PostMessageA(WindowOf(), kWindowDeferredDestroyMessage, 0, 0);
  hl->RunUntilIdle();
  EXPECT_TRUE(fm().IsOpen(Form()));
  Form().Window()->RequestDeferredDestroy();
  EXPECT_TRUE(fm().IsOpen(Form()));
  hl->RunUntilIdle();
  EXPECT_FALSE(fm().IsOpen(Form()));
}

TEST_F(Forms, CloseVetoedByEventTwelve) {
  FormDescription f = ThreeBoxes();
  f.units[0].bindings.push_back({12, HandlerOffset(kReturnFalse)});
  Install({f});
  fm().LoadStartWindow(kMainWindow);
  SendMessageA(WindowOf(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(fm().IsOpen(Form()));
  EXPECT_EQ(g_log.back(), "false");
}

TEST_F(Forms, ModalWindowDisablesTheOthersAndEnablesExactlyThoseAgain) {
  constexpr std::uint32_t kSecond = 0x52010002, kThird = 0x52010003;
  FormDescription a = ThreeBoxes(), b = ThreeBoxes(), c = ThreeBoxes();
  b.windowId = kSecond;
  c.windowId = kThird;
  Install({a, b, c});
  fm().LoadStartWindow(kMainWindow);
  ASSERT_TRUE(fm().LoadForm(Form(kSecond), LoadMode::kLoad, Modality::kModeless, nullptr));
  EnableWindow(WindowOf(kSecond), FALSE);  // already disabled: stays so
  ASSERT_TRUE(fm().LoadForm(Form(kThird), LoadMode::kLoad, Modality::kModal, nullptr));
  EXPECT_TRUE(Form(kThird).Window()->Modal());
  EXPECT_FALSE(IsWindowEnabled(WindowOf()));
  DestroyWindow(WindowOf(kThird));
  EXPECT_TRUE(IsWindowEnabled(WindowOf()));
  EXPECT_FALSE(IsWindowEnabled(WindowOf(kSecond)));
}

TEST_F(Forms, ModalShowRunsItsOwnLoopUntilTheWindowCloses) {
  constexpr std::uint32_t kDialog = 0x52010002;
  FormDescription a = ThreeBoxes(), b = ThreeBoxes();
  b.windowId = kDialog;
  Install({a, b});
  fm().LoadStartWindow(kMainWindow);
  ASSERT_TRUE(fm().LoadForm(Form(kDialog), LoadMode::kLoad, Modality::kModal, nullptr));
  Form(kDialog).Window()->RequestDeferredDestroy();
  fm().ShowForm(Form(kDialog), true);  // returns once the deferred destroy has run
  EXPECT_FALSE(fm().IsOpen(Form(kDialog)));
  EXPECT_EQ(RuntimeApp::Instance().CurrentModalWindow(), 0u);
}

}  // namespace
}  // namespace wmtest
