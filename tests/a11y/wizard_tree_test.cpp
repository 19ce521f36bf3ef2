// The wizard's own tree on the headless backend, walked the way a screen
// reader walks it (the real AT-SPI walk is real_atspi.sh): step 1's heading
// and its three entries named by their captions, the alert for an empty
// entry, pressing through actions, and the page change that follows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image.h"
#include "platform/accessible.h"
#include "platform/framework.h"
#include "platform/gbk.h"
#include "platform/headless.h"
#include "platform/msgbox.h"
#include "platform/user.h"

namespace {

using namespace platform::a11y;

std::string G(const char* utf8) { return platform::GbkFromUtf8(utf8); }

AccessibleInfo Info(HWND h) {
  AccessibleInfo info;
  Describe(h, &info);
  return info;
}

void Walk(HWND h, std::vector<HWND>* out) {
  for (HWND c : Children(h)) {
    out->push_back(c);
    Walk(c, out);
  }
}

// Showing descendants of a role (and name, when given).
std::vector<HWND> Shown(HWND root, Role role, const std::string* name = nullptr) {
  std::vector<HWND> all, out;
  Walk(root, &all);
  for (HWND h : all) {
    AccessibleInfo info = Info(h);
    if ((info.states & kShowing) && info.role == role && (!name || info.name == *name)) out.push_back(h);
  }
  return out;
}

HWND MainWindow() {
  for (HWND h : TopLevelWindows())
    if (Info(h).role == Role::Frame) return h;
  return nullptr;
}

TEST(WizardTree, StepOneThroughTheTreeAlone) {
  platform::HeadlessBackend& backend = platform::UseHeadlessBackend();
  std::vector<std::function<void()>> steps;
  std::size_t next = 0;
  std::vector<std::pair<HWND, Event>> events;
  const int listener = AddListener([&](HWND h, Event e) { events.emplace_back(h, e); });
  auto count = [&](Event e) {
    int n = 0;
    for (auto& ev : events) n += ev.second == e;
    return n;
  };
  HWND frame = nullptr, nextButton = nullptr;
  std::vector<HWND> entries;

  steps.push_back([&] {
    frame = MainWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Info(frame).name, G("Veldrin1.0版本"));
    const std::string heading = G("第一步：请给出三个选择");
    EXPECT_EQ(Shown(frame, Role::Label, &heading).size(), 1u);
    entries = Shown(frame, Role::Entry);
    ASSERT_EQ(entries.size(), 3u);
    const char* names[] = {"第一个选择", "第二个选择", "第三个选择"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Info(entries[i]).name, G(names[i]));
      HWND label = LabelledBy(entries[i]);
      EXPECT_EQ(Info(label).role, Role::Label);
      EXPECT_EQ(Info(label).name, G(names[i]));
    }
    // The other pages' units are in the tree, visible to nobody.
    std::vector<HWND> all;
    Walk(frame, &all);
    int step2 = 0;
    for (HWND h : all)
      if (Info(h).name == G("第二步：给三个选择评分")) {
        ++step2;
        EXPECT_FALSE(Info(h).states & kShowing);
      }
    EXPECT_EQ(step2, 1);
    // The tab control with its headers hidden is one panel.
    const std::string go = G("进行下一步");
    std::vector<HWND> buttons = Shown(frame, Role::PushButton, &go);
    ASSERT_EQ(buttons.size(), 1u);
    nextButton = buttons[0];
    EXPECT_EQ(Info(nextButton).actions, std::vector<std::string>{"click"});
    // One entry filled (as EditableText fills it), then pressed: the alert.
    SetWindowTextA(entries[0], G("苹果").c_str());
    EXPECT_TRUE(DoAction(nextButton, 0, 0));
  });
  steps.push_back([&] {
    HWND box = platform::CurrentMessageBox();
    ASSERT_NE(box, nullptr);
    AccessibleInfo info = Info(box);
    EXPECT_EQ(info.role, Role::Alert);
    EXPECT_TRUE(info.states & kModal);
    ASSERT_EQ(info.items.size(), 1u);
    EXPECT_EQ(info.items[0].name, G("请填写完整！"));
    EXPECT_EQ(count(Event::Alert), 1);
    std::vector<HWND> buttons = Children(box);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(DoAction(buttons[0], 0, 0));
  });
  steps.push_back([&] {
    EXPECT_EQ(platform::CurrentMessageBox(), nullptr);
    SetWindowTextA(entries[1], "banana");
    SetWindowTextA(entries[2], G("橙子").c_str());
    EXPECT_GE(count(Event::TextChanged), 3);
    events.clear();
    EXPECT_TRUE(DoAction(nextButton, 0, 0));
  });
  steps.push_back([&] {
    const std::string heading = G("第二步：给三个选择评分");
    EXPECT_EQ(Shown(frame, Role::Label, &heading).size(), 1u);
    const std::string first = G("选择1：苹果");
    EXPECT_EQ(Shown(frame, Role::Label, &first).size(), 1u);
    EXPECT_TRUE(Shown(frame, Role::Entry).empty());
    EXPECT_EQ(Shown(frame, Role::RadioButton).size(), 9u);
    EXPECT_EQ(count(Event::PageChanged), 1);
    EXPECT_GT(count(Event::Hidden), 0);
    EXPECT_GT(count(Event::Shown), 0);
    // 放弃选择 ends the program.
    const std::string quit = G("放弃选择");
    std::vector<HWND> buttons = Shown(frame, Role::PushButton, &quit);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(DoAction(buttons[0], 0, 0));
  });

  backend.SetBlockHandler([&](DWORD, DWORD) {
    if (next < steps.size()) {
      steps[next++]();
      if (::testing::Test::HasFatalFailure()) next = steps.size();
      return;
    }
    // Stuck or done: close whatever is left.
    if (HWND box = platform::CurrentMessageBox()) platform::AnswerMessageBox(box, IDOK);
    if (HWND main = MainWindow()) PostMessageA(main, WM_CLOSE, 0, 0);
  });
  veldrin::PrepareProgram();
  char name[] = "veldrin";
  char* argv[] = {name, nullptr};
  const int code = platform::RunFramework(1, argv);
  RemoveListener(listener);
  EXPECT_EQ(next, steps.size());
  EXPECT_EQ(code, 0);
}

}  // namespace
