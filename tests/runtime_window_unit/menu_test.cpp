// The visible menu bar and popup menus: the bar's room in the frame, opening
// popups by mouse and keyboard, choosing, dismissing and greyed items.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "fixture.h"
#include "platform/accessible.h"
#include "platform/menu.h"
#include "platform/user.h"
#include "support/shots.h"

namespace wutest {
namespace {

constexpr std::uint32_t kFile = 0x26010001, kNew = 0x26010002, kOpen = 0x26010003, kRecent = 0x26010005,
                        kFirstRecent = 0x26010006, kHelp = 0x26010007, kGone = 0x26010008;

UnitDescription Item(std::uint32_t id, const std::string& caption, std::uint32_t level, std::uint32_t state = 0,
                     std::uint32_t shortcut = 0) {
  UnitDescription u;
  u.unitId = id;
  u.typeId = kMenuItemTypeId;
  u.menuCaption = caption;
  u.menuLevel = level;
  u.menuState = state;
  u.menuShortcut = shortcut;
  u.menuHandler = static_cast<std::uint32_t>((0 + 12) * sizeof(HandlerFn));  // logs event 0
  return u;
}

class MenuTest : public WindowUnitTest {
 protected:
  void TearDown() override {
    hl->SetBlockHandler(nullptr);
    WindowUnitTest::TearDown();
  }

  // File (New  Ctrl+N, greyed Open, separator, Recent > One), Help (a command), greyed Gone.
  void LoadMenuForm() {
    constexpr std::uint32_t kCtrlN = 'N' | (std::uint32_t{FCONTROL} << 16);
    Load({MakeWindow({}), Item(kFile, "&File", 0), Item(kNew, "&New", 1, 4, kCtrlN), Item(kOpen, "&Open", 1, 2),
          Item(0x26010004, "-", 1), Item(kRecent, "&Recent", 1), Item(kFirstRecent, "One", 2),
          Item(kHelp, "&Help", 0), Item(kGone, "Gone", 0, 2)});
  }

  // A screen point on the bar, dx pixels from its left end.
  POINT OnBar(int dx) {
    POINT p{0, 0};
    ClientToScreen(WindowHandle(), &p);
    return POINT{p.x + dx, p.y - platform::MenuBarHeight() / 2};
  }

  // A screen point on the item at position index of the open popup.
  static POINT OnPopupItem(int index, int separatorsBefore = 0) {
    RECT r{};
    GetWindowRect(platform::OpenPopupMenu(), &r);
    const int itemHeight = 18;
    return POINT{r.left + 30, r.top + 3 + (index - separatorsBefore) * itemHeight + separatorsBefore * 8 + 9};
  }

  // Runs the steps one per wait of the open menu's loop; a loop that waits
  // after the last step is closed with Esc and reported.
  void Script(std::vector<std::function<void()>> steps) {
    auto queue = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
    hl->SetBlockHandler([this, queue](DWORD, DWORD) {
      if (queue->empty()) {
        ADD_FAILURE() << "the menu was still open after the last step";
        hl->KeyDown(VK_ESCAPE);
        hl->KeyUp(VK_ESCAPE);
        return;
      }
      auto step = queue->front();
      queue->pop_front();
      step();
    });
  }

  void Click(POINT p) { hl->Click(p.x, p.y); }
  void Press(UINT vk) {
    hl->KeyDown(vk);
    hl->KeyUp(vk);
  }
};

TEST_F(MenuTest, TheBarTakesItsHeightFromTheTopOfTheClientArea) {
  Load({MakeWindow({}, 300, 200)});
  RECT plain{};
  GetClientRect(WindowHandle(), &plain);
  POINT plainOrigin{0, 0};
  ClientToScreen(WindowHandle(), &plainOrigin);
  StopWindowManager();

  LoadMenuForm();
  RECT withBar{};
  GetClientRect(WindowHandle(), &withBar);
  POINT origin{0, 0};
  ClientToScreen(WindowHandle(), &origin);
  RECT window{};
  GetWindowRect(WindowHandle(), &window);
  EXPECT_EQ(platform::MenuBarHeight(), 19);
  EXPECT_EQ(withBar.bottom, plain.bottom - 19);
  EXPECT_EQ(origin.y - window.top, plainOrigin.y - window.top + 19);

  const POINT bar = OnBar(10);
  EXPECT_EQ(SendMessageA(WindowHandle(), WM_NCHITTEST, 0, MAKELPARAM(bar.x, bar.y)), HTMENU);
  EXPECT_EQ(SendMessageA(WindowHandle(), WM_NCHITTEST, 0, MAKELPARAM(origin.x + 5, origin.y + 5)), HTCLIENT);

  // Taking the bar away gives the room back.
  SetMenu(WindowHandle(), nullptr);
  RECT after{};
  GetClientRect(WindowHandle(), &after);
  EXPECT_EQ(after.bottom, plain.bottom);
}

TEST_F(MenuTest, ClickingABarItemOpensItsPopupAndClickingAnItemRaisesItsEvent) {
  LoadMenuForm();
  HWND seen = nullptr;
  Script({[&] {
    seen = platform::OpenPopupMenu();
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(IsWindowVisible(seen));
    EXPECT_TRUE(GetWindowLongA(seen, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetActiveWindow(), WindowHandle());  // the popup does not take activation
    Click(OnPopupItem(0));
  }});
  Click(OnBar(10));
  Pump();
  EXPECT_NE(seen, nullptr);
  EXPECT_EQ(platform::OpenPopupMenu(), nullptr);
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_EQ(g_log, (std::vector<std::string>{"26010002:0"}));
}

// What a screen reader sees: the frame holds a menu bar of menus; the bar
// entry's action opens its popup, a menu of items whose actions open a
// sub-menu and choose, exactly as clicks do.
TEST_F(MenuTest, ScreenReadersOpenAndChooseThroughActions) {
  using namespace platform::a11y;
  LoadMenuForm();
  AccessibleInfo frame;
  ASSERT_TRUE(Describe(WindowHandle(), &frame));
  ASSERT_EQ(frame.items.size(), 4u);  // the bar, File, Help, Gone
  EXPECT_EQ(frame.items[0].role, Role::MenuBar);
  EXPECT_EQ(frame.items[1].role, Role::Menu);
  EXPECT_EQ(frame.items[1].name, "File");
  EXPECT_EQ(frame.items[1].parent, 1);
  EXPECT_EQ(frame.items[2].role, Role::MenuItem);
  EXPECT_FALSE(frame.items[3].states & kEnabled);
  EXPECT_FALSE(DoAction(WindowHandle(), 4, 0));  // greyed
  std::vector<AccessibleItem> popup, sub;
  Script({[&] {
            AccessibleInfo menu;
            ASSERT_TRUE(Describe(platform::OpenPopupMenu(), &menu));
            EXPECT_EQ(menu.role, Role::Menu);
            popup = menu.items;
            EXPECT_TRUE(DoAction(platform::OpenPopupMenu(), 3, 0));  // Recent: its sub-menu opens
          },
          [&] {
            AccessibleInfo menu;
            ASSERT_TRUE(Describe(platform::OpenPopupMenu(), &menu));
            sub = menu.items;
            EXPECT_TRUE(DoAction(platform::OpenPopupMenu(), 1, 0));  // One
          }});
  EXPECT_TRUE(DoAction(WindowHandle(), 2, 0));  // File, through the queue
  Pump();
  ASSERT_EQ(popup.size(), 3u);  // New, Open, Recent (the separator left out)
  EXPECT_EQ(popup[0].name, "New");
  EXPECT_FALSE(popup[1].states & kEnabled);
  EXPECT_EQ(popup[2].role, Role::Menu);
  ASSERT_EQ(sub.size(), 1u);
  EXPECT_EQ(sub[0].name, "One");
  EXPECT_EQ(platform::OpenPopupMenu(), nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"26010006:0"}));
}

TEST_F(MenuTest, DismissingChoosesNothing) {
  for (const bool byClickOutside : {false, true}) {
    const char* what = byClickOutside ? "click outside" : "Esc";
    LoadMenuForm();
    Script({[&] {
      if (!byClickOutside) {
        Press(VK_ESCAPE);
        return;
      }
      RECT r{};
      GetWindowRect(WindowHandle(), &r);
      Click(POINT{r.right - 5, r.bottom - 5});
    }});
    Click(OnBar(10));
    Pump();
    EXPECT_EQ(platform::OpenPopupMenu(), nullptr) << what;
    EXPECT_TRUE(g_log.empty()) << what;
    StopWindowManager();
  }
}

TEST_F(MenuTest, GreyedItemsCannotBeChosen) {
  LoadMenuForm();
  bool stillOpen = false;
  Script({[&] { Click(OnPopupItem(1)); },  // the greyed Open
          [&] {
            stillOpen = platform::OpenPopupMenu() != nullptr;
            Press(VK_RETURN);  // Open is selected under the pointer: Enter does nothing either
          },
          [&] {
            stillOpen = stillOpen && platform::OpenPopupMenu() != nullptr;
            Press(VK_ESCAPE);
          }});
  Click(OnBar(10));
  Pump();
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(g_log.empty());

  // A greyed bar item opens nothing and sends nothing.
  hl->SetBlockHandler([](DWORD, DWORD) { FAIL() << "a menu opened"; });
  for (int x = 60; x < 200; x += 4) {
    Click(OnBar(x));
    Pump();
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"26010007:0"}));  // only Help, which has no popup
}

TEST_F(MenuTest, KeyboardWalksIntoSubMenusAndAcrossTheBar) {
  LoadMenuForm();
  Script({[&] {
    Press(VK_DOWN);   // New
    Press(VK_DOWN);   // Open (greyed, but it can be selected)
    Press(VK_DOWN);   // Recent, over the separator
    Press(VK_RIGHT);  // opens Recent, One selected
  },
          [&] {
            Press(VK_LEFT);   // closes Recent
            Press(VK_RIGHT);  // opens it again
            Press(VK_RETURN);
          }});
  Click(OnBar(10));
  Pump();
  EXPECT_EQ(g_log, (std::vector<std::string>{"26010006:0"}));
}

TEST_F(MenuTest, AltAloneMarksTheBarArrowsMoveTheMarkAndDownOpens) {
  LoadMenuForm();
  Script({[&] {
            Press(VK_RIGHT);  // Help
            Press(VK_RIGHT);  // Gone (greyed, but it can be marked)
            Press(VK_RIGHT);  // back round to File
            Press(VK_LEFT);   // Gone
            Press(VK_RIGHT);  // File
            Press(VK_RIGHT);  // Help
          },
          [&] {
            hl->RunUntilIdle();
            testsupport::ExpectMatchesGolden(testsupport::Shoot(*hl, WindowHandle(), "menu_bar_marked.png"), GOLDEN_DIR "/menu_bar_marked.png");
            Press(VK_LEFT);  // File
            Press(VK_DOWN);  // opens File with New selected
          },
          [&] { Press(VK_RETURN); }});
  Press(VK_MENU);
  Pump();
  EXPECT_EQ(g_log, (std::vector<std::string>{"26010002:0"}));
}

TEST_F(MenuTest, F10AndBarMnemonicsOpenItemsAndEscLeaves) {
  LoadMenuForm();
  // F10, then Esc: nothing chosen, and the keys after it reach the window again.
  Script({[&] { Press(VK_ESCAPE); }});
  Press(VK_F10);
  Pump();
  EXPECT_TRUE(g_log.empty());
  // F10, then the mnemonic of Help, a command of the bar itself.
  Script({[&] { Press('H'); }});
  Press(VK_F10);
  Pump();
  EXPECT_EQ(g_log, (std::vector<std::string>{"26010007:0"}));
  // Alt+F opens File at once; the Alt that is let go afterwards opens nothing.
  g_log.clear();
  Script({[&] {
    Press(VK_DOWN);  // Open
    Press(VK_RETURN);  // greyed: nothing
    Press(VK_ESCAPE);
  }});
  hl->KeyDown(VK_MENU);
  Press('F');
  hl->KeyUp(VK_MENU);
  Pump();
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(platform::OpenPopupMenu(), nullptr);
  // Alt with another key between is no menu key either, nor a letter no item marks.
  hl->SetBlockHandler([](DWORD, DWORD) { ADD_FAILURE() << "the bar took the keyboard"; });
  hl->KeyDown(VK_MENU);
  Press('Q');
  hl->KeyUp(VK_MENU);
  Pump();
}

TEST_F(MenuTest, SubMenusOpenOnHover) {
  LoadMenuForm();
  Script({[&] { hl->MoveMouse(OnPopupItem(3, 1).x, OnPopupItem(3, 1).y); },
          [&] {
            HWND sub = platform::OpenPopupMenu();
            RECT r{};
            GetWindowRect(sub, &r);
            Click(POINT{r.left + 20, r.top + 10});
          }});
  Click(OnBar(10));
  Pump();
  EXPECT_EQ(g_log, (std::vector<std::string>{"26010006:0"}));
}

TEST_F(MenuTest, TrackPopupMenuReturnsTheCommandOrPostsIt) {
  Load({MakeWindow({})});
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 101, "A");
  AppendMenuA(menu, MF_STRING, 102, "B");
  Script({[&] {
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);
  }});
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, WindowHandle(), nullptr), 102);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, WindowHandle(), WM_COMMAND, WM_COMMAND, PM_NOREMOVE));

  Script({[&] {
    Press(VK_DOWN);
    Press(VK_RETURN);
  }});
  EXPECT_EQ(TrackPopupMenu(menu, 0, 100, 100, 0, WindowHandle(), nullptr), TRUE);
  ASSERT_TRUE(PeekMessageA(&msg, WindowHandle(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 101u);
  DestroyMenu(menu);
}

TEST_F(MenuTest, OpenMenuScreenshot) {
  LoadMenuForm();
  Script({[&] {
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RIGHT);
  },
          [&] {
            hl->RunUntilIdle();
            testsupport::ExpectMatchesGolden(testsupport::Shoot(*hl, WindowHandle(), "menu_bar_open.png"), GOLDEN_DIR "/menu_bar_open.png");
            Press(VK_LEFT);
          },
          [&] {
            testsupport::ExpectMatchesGolden(testsupport::Shoot(*hl, platform::OpenPopupMenu(), "menu_popup_open.png"), GOLDEN_DIR "/menu_popup_open.png");
            Press(VK_ESCAPE);
          }});
  Click(OnBar(10));
  Pump();
}

}  // namespace
}  // namespace wutest
