/*
 * Drives modal message boxes on the virtual clock against an owner window whose 100 ms timer is
 * counted by the fixture. Run installs a block handler that the backend calls while the box waits.
 * The handler advances time until the owner's timer has ticked three times, checking meanwhile
 * that the owner stays disabled. It then calls the case's answer exactly once, and that answer
 * must end the box. After MessageBoxA returns, Run checks that the owner is enabled again and that
 * no box is current. Answers come from injected keys, clicks, AnswerMessageBox or destroying the
 * owner.
 */
#include <functional>
#include <string>

#include "fixture.h"
#include "platform/msgbox.h"
#include "support/shots.h"

namespace {

class MessageBoxTest : public FrameFixture {
 public:
  void SetUp() override {
    FrameFixture::SetUp();
    other_ = Top(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 10, 10, 300, 200, "Owner");
    // Timer 1 on the owner fires every 100 ms of virtual time, and each tick bumps timerTicks
    // through the fixture's Proc.
    SetTimer(other_, 1, 100, nullptr);
    hl_->RunUntilIdle();
  }
  void TearDown() override {
    // The block handler and observer are cleared before the base class destroys windows, so
    // neither outlives the test.
    hl_->SetBlockHandler(nullptr);
    platform::SetMessageBoxObserver(nullptr);
    FrameFixture::TearDown();
  }

  // Opens a box and answers it with `answer` once the other window's timer
  // has fired three times in virtual time while the box was open.
  int Run(UINT type, const std::function<void(HWND box)>& answer, const char* text = "Text") {
    int ticksAtOpen = timerTicks();
    bool answered = false;
    hl_->SetBlockHandler([&](DWORD now, DWORD deadline) {
      HWND box = platform::CurrentMessageBox();
      ASSERT_NE(box, nullptr);
      if (timerTicks() - ticksAtOpen < 3) {
        EXPECT_FALSE(IsWindowEnabled(other_));  // task modality
        // With no deadline the handler moves the clock one 100 ms timer period ahead; otherwise it
        // jumps straight to the deadline.
        hl_->SetTime(deadline == INFINITE ? now + 100 : deadline);
        return;
      }
      // A second call after answering means the box was still waiting, so the answer failed to
      // close it.
      ASSERT_FALSE(answered) << "the answer did not end the box";
      answered = true;
      answer(box);
    });
    int id = MessageBoxA(other_, text, "Title", type);
    hl_->SetBlockHandler(nullptr);
    // The answer may have destroyed the owner, which is what the DestroyingTheOwnerEndsTheBox test
    // does.
    if (IsWindow(other_)) {
      EXPECT_TRUE(IsWindowEnabled(other_));
    }
    EXPECT_EQ(platform::CurrentMessageBox(), nullptr);
    return id;
  }

  void Key(UINT vk) {
    hl_->KeyDown(vk);
    hl_->KeyUp(vk);
  }

  void ClickButton(HWND box, int id) {
    RECT r;
    ASSERT_TRUE(GetWindowRect(GetDlgItem(box, id), &r));
    // GetWindowRect gives screen coordinates, and the click lands on the button's centre.
    hl_->Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  HWND other_ = nullptr;
};

TEST_F(MessageBoxTest, InjectedInputChoosesTheButton) {
  struct Case {
    const char* name;
    UINT type;
    std::function<void(MessageBoxTest*, HWND)> answer;
    int expected;
  } cases[] = {
      {"Enter on OK", MB_OK, [](MessageBoxTest* t, HWND) { t->Key(VK_RETURN); }, IDOK},
      {"Esc with OK alone", MB_OK, [](MessageBoxTest* t, HWND) { t->Key(VK_ESCAPE); }, IDOK},
      {"Esc is Cancel", MB_OKCANCEL, [](MessageBoxTest* t, HWND) { t->Key(VK_ESCAPE); }, IDCANCEL},
      {"Enter on the second default", MB_YESNOCANCEL | MB_DEFBUTTON2,
       [](MessageBoxTest* t, HWND) { t->Key(VK_RETURN); }, IDNO},
      {"Tab then Enter", MB_YESNO, [](MessageBoxTest* t, HWND) { t->Key(VK_TAB); t->Key(VK_RETURN); }, IDNO},
      {"mnemonic", MB_ABORTRETRYIGNORE, [](MessageBoxTest* t, HWND) { t->Key('I'); }, IDIGNORE},
      {"click", MB_RETRYCANCEL, [](MessageBoxTest* t, HWND box) { t->ClickButton(box, IDRETRY); }, IDRETRY},
      {"close box is Cancel", MB_OKCANCEL,
       [](MessageBoxTest* t, HWND box) {
         RECT r;
         GetWindowRect(box, &r);
         // In the 200-wide frame layout the close box spans x 179..194 and rows 4..17. Measuring
         // from the right edge, 200 - 13 = 187 and 3 + 8 = 11 fall inside it.
         t->hl_->Click(r.right - 3 - 2 - 8, r.top + 3 + 8);
       },
       IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case's answer is bound to this fixture so that it can use Key, ClickButton and hl_.
    EXPECT_EQ(Run(c.type, [&](HWND box) { c.answer(this, box); }), c.expected);
  }
}

TEST_F(MessageBoxTest, EscDoesNothingWithoutCancel) {
  bool escSent = false;
  // escSent lets the answer run only once. After Esc and an idle run, the box is still current
  // because it has no Cancel button. AnswerMessageBox then ends it with IDYES.
  int id = Run(MB_YESNO, [&](HWND box) {
    if (!escSent) {
      escSent = true;
      Key(VK_ESCAPE);
      hl_->RunUntilIdle();
      EXPECT_EQ(platform::CurrentMessageBox(), box);
      EXPECT_TRUE(platform::AnswerMessageBox(box, IDYES));
    }
  });
  EXPECT_EQ(id, IDYES);
}

TEST_F(MessageBoxTest, ObserverAndScriptedAnswer) {
  std::string seenTitle, seenText;
  // The observer is called with the box's title and text. IDOK is refused because a Yes/No box has
  // no such button, while IDNO is accepted. The failing block handler proves that the box ended
  // without ever waiting.
  platform::SetMessageBoxObserver([&](HWND box, const std::string& title, const std::string& text) {
    seenTitle = title;
    seenText = text;
    EXPECT_FALSE(platform::AnswerMessageBox(box, IDOK));  // not one of its buttons
    EXPECT_TRUE(platform::AnswerMessageBox(box, IDNO));
  });
  hl_->SetBlockHandler([](DWORD, DWORD) { FAIL() << "the box waited after being answered"; });
  EXPECT_EQ(MessageBoxA(other_, "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!", nullptr, MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(seenTitle, "\xB4\xED\xCE\xF3");  // no caption: the error title
  EXPECT_EQ(seenText, "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!");
  // The owner is enabled again after the answered box closes.
  EXPECT_TRUE(IsWindowEnabled(other_));
}

TEST_F(MessageBoxTest, CentredOnTheOwnerWithItsIconDrawn) {
  int id = Run(MB_OK | MB_ICONERROR, [&](HWND box) {
    RECT owner, r;
    GetWindowRect(other_, &owner);
    GetWindowRect(box, &r);
    // Integer halving of both rectangles allows the centres to differ by one pixel.
    EXPECT_NEAR((r.left + r.right) / 2, (owner.left + owner.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
    EXPECT_EQ(GetActiveWindow(), box);
    hl_->RunUntilIdle();
    POINT icon{12 + 4, 12 + 16};  // left part of the red disc, client coordinates
    ClientToScreen(box, &icon);
    // The icon point is in screen coordinates; subtracting the box's window origin gives the
    // window coordinates that At expects.
    EXPECT_EQ(At(box, icon.x - r.left, icon.y - r.top), RGB(0xFF, 0, 0));
    testsupport::ExpectMatchesGolden(testsupport::Shoot(*hl_, box, "message_box.png"), GOLDEN_DIR "/message_box.png");
    Key(VK_RETURN);
  }, "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n\xB4\xED\xCE\xF3\xB4\xFA\xC2\xEB\xA3\xBA" "1");
  EXPECT_EQ(id, IDOK);
}

TEST_F(MessageBoxTest, DestroyingTheOwnerEndsTheBox) {
  // Destroying the owner ends the box with IDCANCEL. other_ is reset so that nothing later uses
  // the stale handle.
  int id = Run(MB_OKCANCEL, [&](HWND) { DestroyWindow(other_); });
  EXPECT_EQ(id, IDCANCEL);
  other_ = nullptr;
}

}  // namespace
