// EDIT driven by injected input: typing GBK text, deleting, selecting by
// keyboard and mouse, the limit, password display, the clipboard, undo, the
// styles that filter input, line messages, notifications, and a subclass
// that moves the client area.
#include <cstring>

#include "controls_fixture.h"

namespace controlstest {
namespace {

class EditTest : public ControlsTest {
 protected:
  HWND Edit(DWORD style, int w = 200, int h = 22, const char* text = "") {
    HWND e = Child(WC_EDITA, text, style, 10, 10, w, h, 5, nullptr, WS_EX_CLIENTEDGE);
    SetFocus(e);
    hl->RunUntilIdle();
    return e;
  }
  static DWORD SelStart(HWND e) {
    DWORD a = 0, b = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return a;
  }
  static DWORD SelEnd(HWND e) {
    DWORD a = 0, b = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return b;
  }
};

TEST_F(EditTest, TypingMixedChineseAndAsciiThenBackspace) {
  HWND e = Edit(ES_AUTOHSCROLL);
  Type("ab中文c");
  EXPECT_EQ(Text(e), Gbk("ab中文c"));
  EXPECT_EQ(SendMessageA(e, WM_GETTEXTLENGTH, 0, 0), 7);
  EXPECT_EQ(Rec().Count(EN_CHANGE, e), 5);  // one per character, not per byte

  Key(VK_BACK);
  Key(VK_BACK);  // over 文: two bytes go
  EXPECT_EQ(Text(e), Gbk("ab中"));
  // The caret steps over a whole character, never into one.
  Key(VK_LEFT);
  EXPECT_EQ(SelStart(e), 2u);
  SendMessageA(e, EM_SETSEL, 3, 3);
  EXPECT_EQ(SelStart(e), 2u);
  Key(VK_DELETE);
  EXPECT_EQ(Text(e), "ab");
}

TEST_F(EditTest, KeyboardAndMouseSelectionReplacedByTyping) {
  HWND e = Edit(ES_AUTOHSCROLL);
  Type("hello world");
  hl->KeyDown(VK_SHIFT);
  Key(VK_HOME);
  hl->KeyUp(VK_SHIFT);
  hl->RunUntilIdle();
  EXPECT_EQ(SelStart(e), 0u);
  EXPECT_EQ(SelEnd(e), 11u);
  Type("你好");
  EXPECT_EQ(Text(e), Gbk("你好"));

  SetWindowTextA(e, "one two three");
  hl->RunUntilIdle();
  // Double-click selects the word under the pointer.
  POINT p{0, 0};
  SendMessageA(e, EM_SETSEL, 5, 5);  // learn where "two" is drawn from the caret
  GetCaretPos(&p);
  Click(e, p.x + 4, p.y + 4);
  Click(e, p.x + 4, p.y + 4);
  EXPECT_EQ(SelStart(e), 4u);
  EXPECT_EQ(SelEnd(e), 7u);
  // A drag with the button held selects from the press to the pointer.
  Press(e, 2, p.y + 4);
  Move(e, p.x + 4, p.y + 4);
  EXPECT_EQ(GetCapture(), e);
  Release(e, p.x + 4, p.y + 4);
  EXPECT_EQ(SelStart(e), 0u);
  EXPECT_EQ(SelEnd(e), 5u);
  Chord(VK_CONTROL, 'A');
  EXPECT_EQ(SelEnd(e), 13u);
}

TEST_F(EditTest, LimitCutsTypingAndPastingAndReportsMaxText) {
  HWND e = Edit(ES_AUTOHSCROLL);
  SendMessageA(e, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 5);
  Type("abcdef");
  EXPECT_EQ(Text(e), "abcde");
  EXPECT_GE(Rec().Count(EN_MAXTEXT, e), 1);

  SetWindowTextA(e, "a");
  SendMessageA(e, EM_SETSEL, 1, 1);
  platform::SetClipboardText(Gbk("中文字"));
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(Text(e), Gbk("a中文"));  // the third character would pass the limit
  SendMessageA(e, EM_LIMITTEXT, 0, 0);
  EXPECT_GT(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 5);
}

TEST_F(EditTest, PasswordShowsMaskAndKeepsTheTextToItself) {
  HWND e = Edit(ES_PASSWORD | ES_AUTOHSCROLL);
  EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), '*');
  Type("pw密");
  EXPECT_EQ(Text(e), Gbk("pw密"));
  // Three characters, three masks of equal width: the caret stands at 3 widths.
  POINT at3;
  GetCaretPos(&at3);
  SendMessageA(e, EM_SETSEL, 1, 1);
  POINT at1;
  GetCaretPos(&at1);
  SendMessageA(e, EM_SETSEL, 0, 0);
  POINT at0;
  GetCaretPos(&at0);
  EXPECT_EQ(at3.x - at0.x, 3 * (at1.x - at0.x));

  platform::SetClipboardText("before");
  Chord(VK_CONTROL, 'A');
  Chord(VK_CONTROL, 'C');
  EXPECT_EQ(platform::GetClipboardText(), "before");

  SendMessageA(e, EM_SETPASSWORDCHAR, '#', 0);
  EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), '#');
  SendMessageA(e, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(GetWindowLongA(e, GWL_STYLE) & ES_PASSWORD, 0);
}

TEST_F(EditTest, ClipboardRoundTripOfChineseTextAndUndo) {
  HWND e = Edit(ES_AUTOHSCROLL);
  Type("你好abc");
  Chord(VK_CONTROL, 'A');
  Chord(VK_CONTROL, 'C');
  EXPECT_EQ(platform::GetClipboardText(), Gbk("你好abc"));
  Chord(VK_CONTROL, 'X');
  EXPECT_EQ(Text(e), "");
  Chord(VK_CONTROL, 'V');
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(Text(e), Gbk("你好abc你好abc"));
  EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
  Chord(VK_CONTROL, 'Z');
  EXPECT_EQ(Text(e), Gbk("你好abc"));
  SendMessageA(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageA(e, EM_UNDO, 0, 0));
  // WM_CLEAR and WM_CUT work on the selection.
  SendMessageA(e, EM_SETSEL, 0, 4);
  SendMessageA(e, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(e), "abc");
}

TEST_F(EditTest, StylesShapeWhatIsTyped) {
  struct Case {
    DWORD style;
    const char* typed;
    const char* expect;
  } cases[] = {
      {ES_UPPERCASE, "abC中", "ABC中"},
      {ES_LOWERCASE, "AbC", "abc"},
      {ES_NUMBER, "1a2中3", "123"},
      {ES_READONLY, "abc", ""},
      {0, "a\tb", "ab"},  // a single-line box takes no tabs
  };
  for (const Case& c : cases) {
    HWND e = Edit(c.style | ES_AUTOHSCROLL);
    Type(c.typed);
    EXPECT_EQ(Text(e), Gbk(c.expect)) << std::hex << c.style;
    DestroyWindow(e);
  }
  HWND e = Edit(ES_AUTOHSCROLL);
  SendMessageA(e, EM_SETREADONLY, TRUE, 0);
  Type("x");
  EXPECT_EQ(Text(e), "");
  SendMessageA(e, EM_SETREADONLY, FALSE, 0);
  Type("x");
  EXPECT_EQ(Text(e), "x");
}

TEST_F(EditTest, SingleLineWithoutAutoScrollRefusesTextPastItsWidth) {
  HWND e = Edit(0, 40);
  Type("wwwwwwwwwwwwwwwwwwww");
  const std::string kept = Text(e);
  EXPECT_GT(kept.size(), 0u);
  EXPECT_LT(kept.size(), 20u);
  EXPECT_GE(Rec().Count(EN_MAXTEXT, e), 1);
  HWND scrolling = Edit(ES_AUTOHSCROLL, 40);
  Type("wwwwwwwwwwwwwwwwwwww");
  EXPECT_EQ(Text(scrolling).size(), 20u);
}

TEST_F(EditTest, SetSelRulesAndLineMessages) {
  HWND e = Edit(ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 200, 80);
  Type("ab");
  Key(VK_RETURN);
  Type("中d");
  EXPECT_EQ(Text(e), Gbk("ab\r\n中d"));
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 1, 0), 4);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 5, 0), -1);
  EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 4, 0), 3);
  EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, 5, 0), 1);
  char line[16] = {};
  *reinterpret_cast<WORD*>(line) = sizeof line;
  EXPECT_EQ(SendMessageA(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 3);
  EXPECT_EQ(std::string(line, 3), Gbk("中d"));

  struct Case {
    int start, end;
    DWORD selStart, selEnd;
  } cases[] = {
      {0, -1, 0, 7},   // all
      {2, 5, 2, 4},    // the end inside 中 moves to its start
      {5, 2, 2, 4},    // reversed
      {-1, 0, 2, 2},   // deselect; the caret stays where the last selection put it
      {3, 100, 3, 7},  // past the end
  };
  for (const Case& c : cases) {
    SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(c.start), static_cast<LPARAM>(c.end));
    EXPECT_EQ(SelStart(e), c.selStart) << c.start << "," << c.end;
    EXPECT_EQ(SelEnd(e), c.selEnd) << c.start << "," << c.end;
  }
  // Up keeps the column, Home and End go to the line's ends.
  SendMessageA(e, EM_SETSEL, 7, 7);
  Key(VK_HOME);
  EXPECT_EQ(SelStart(e), 4u);
  Key(VK_UP);
  EXPECT_EQ(SelStart(e), 0u);
  Key(VK_END);
  EXPECT_EQ(SelStart(e), 2u);
  EXPECT_EQ(SendMessageA(e, WM_GETDLGCODE, 0, 0),
            DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
}

TEST_F(EditTest, NotificationsForFocusTextAndReplaceSel) {
  HWND other = Child(WC_BUTTONA, "x", BS_PUSHBUTTON, 10, 100, 60, 20, 9);
  HWND e = Edit(ES_AUTOHSCROLL);
  EXPECT_EQ(Rec().Count(EN_SETFOCUS, e), 1);
  EXPECT_TRUE(hl->TextInputOn());
  SetWindowTextA(e, "set");
  EXPECT_EQ(Rec().Count(EN_CHANGE, e), 1);
  EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
  SendMessageA(e, EM_SETSEL, 0, 1);
  SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("S"));
  EXPECT_EQ(Text(e), "Set");
  EXPECT_EQ(Rec().Count(EN_CHANGE, e), 2);
  EXPECT_EQ(Rec().Count(EN_UPDATE, e), 2);
  EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
  SetFocus(other);
  hl->RunUntilIdle();
  EXPECT_EQ(Rec().Count(EN_KILLFOCUS, e), 1);
  EXPECT_FALSE(hl->TextInputOn());
  char small[3];
  EXPECT_EQ(GetWindowTextA(e, small, sizeof small), 2);
  EXPECT_STREQ(small, "Se");
}

// A subclass that keeps the client area one text line high, centred in the
// window, as an edit box that centres its text vertically does.
WNDPROC g_editProc = nullptr;
LRESULT CALLBACK CentringProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  LRESULT r = CallWindowProcA(g_editProc, h, m, wp, lp);
  if (m == WM_NCCALCSIZE) {
    RECT* rc = reinterpret_cast<RECT*>(lp);
    const int line = 14;
    rc->top = rc->top + (rc->bottom - rc->top - line) / 2;
    rc->bottom = rc->top + line;
  }
  return r;
}

TEST_F(EditTest, HonoursTheClientAreaOfASubclassAndPlacesTheInputCaret) {
  HWND e = Child(WC_EDITA, "", ES_AUTOHSCROLL, 10, 10, 200, 40, 5, nullptr, WS_EX_CLIENTEDGE);
  g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CentringProc)));
  SetWindowPos(e, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  SetFocus(e);
  hl->RunUntilIdle();
  RECT client;
  GetClientRect(e, &client);
  EXPECT_EQ(client.bottom, 14);
  POINT origin{0, 0};
  ClientToScreen(e, &origin);
  RECT w;
  GetWindowRect(e, &w);
  EXPECT_GT(origin.y - w.top, 10);  // the client area moved down the window
  // The input method is told where the caret is, in screen coordinates.
  Type("ab");
  POINT caret;
  GetCaretPos(&caret);
  RECT ime = hl->TextInputCaret();
  EXPECT_EQ(ime.left, origin.x + caret.x);
  EXPECT_EQ(ime.top, origin.y + caret.y);
  EXPECT_EQ(Text(e), "ab");
}

TEST_F(EditTest, MultiLineWrapsWordsAndScrollsToTheCaret) {
  HWND e = Edit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 120, 50);
  for (int i = 0; i < 12; ++i) Type("word ");
  EXPECT_GT(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
  // Lines break after blanks, so each line starts a word.
  LRESULT lines = SendMessageA(e, EM_GETLINECOUNT, 0, 0);
  for (LRESULT i = 1; i < lines; ++i) {
    LRESULT at = SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
    EXPECT_EQ(Text(e)[static_cast<std::size_t>(at)], 'w') << i;
  }
  EXPECT_GT(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  Chord(VK_CONTROL, VK_HOME);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

}  // namespace
}  // namespace controlstest
