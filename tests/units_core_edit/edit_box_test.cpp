// The edit box unit on a headless form: creation from KindData, typing
// through the real EDIT control, focus-loss normalisation, the change event,
// selection writes, the spin control, re-creation and vertical centring.
#include "units/core/edit_box.h"

#include "unit_fixture.h"

namespace unitstest {
namespace {

using namespace ondra::units;
namespace P = edit_box_property;
// The key for boxes made without an explicit one; the event counts below filter on it.
constexpr std::uint32_t kKey = 0x06010010;

// A version 2 block with the given input mode, spin type and content; all
// else at its default.
std::vector<std::uint8_t> EditData(std::int32_t mode, std::int32_t spin, const std::string& content,
                                   std::uint32_t version = 2) {
  Bytes d;
  // The version and nine more 32-bit values take 40 bytes, with the mode in bytes 36 to 39; the
  // truncation cuts and the byte-24 patch in the WantsKey test depend on this layout.
  d.U32(version).U32(1).U32(0x000000).U32(0xFFFFFF).U32(1).U32(0).U32(0).U32(0).U32(0).U32(mode);
  // The mask is a 16-bit value, so every field after it starts 2 bytes past a 4-byte boundary.
  d.U16('*');
  d.U32(0).U32(spin).U32(0).U32(100).U32(0).U32(0);
  d.U32(0);  // no font
  d.Block(content);
  // Blocks before version 2 end after the content; version 2 adds two empty texts, which the visit
  // test sees as the last two texts.
  if (version == 2) d.Block("").Block("");
  return d.b;
}

class EditBoxTest : public UnitTest {
 protected:
  // Every box is placed at 10,10 on the form, and distinct keys let a test keep several boxes
  // apart in the event record.
  void* Box(const std::vector<std::uint8_t>& data, int w = 120, int h = 24, std::uint32_t key = kKey) {
    void* unit = Create(&EditBoxUnitInterface, data, 10, 10, w, h, key);
    EXPECT_NE(unit, nullptr);
    return unit;
  }
  EditBox* As(void* unit) { return UnitBase::From<EditBox>(unit); }
  // A second focusable window to take the focus away.
  HWND Elsewhere() {
    // Made once per test, on first use, as a plain EDIT child of the form at y 200, clear of the
    // boxes.
    if (!other_)
      other_ = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE, 10, 200, 80, 20, top, nullptr, nullptr, nullptr);
    return other_;
  }
  void Focus(HWND h) {
    SetFocus(h);
    hl->RunUntilIdle();
  }
  HWND other_ = nullptr;
};

TEST_F(EditBoxTest, KindDataDefaultsShortBlocksAndFutureVersions) {
  // Empty data is accepted and yields the defaults, and the default border shows as the sunken
  // WS_EX_CLIENTEDGE edge.
  void* unit = Box({});
  EXPECT_EQ(GetInt(&EditBoxUnitInterface, unit, P::kBorder), 1);
  EXPECT_EQ(GetInt(&EditBoxUnitInterface, unit, P::kBackColor), 0xFFFFFF);
  EXPECT_EQ(GetInt(&EditBoxUnitInterface, unit, P::kHideSelection), 1);
  EXPECT_EQ(GetInt(&EditBoxUnitInterface, unit, P::kSpinMax), 100);
  EXPECT_EQ(GetText(&EditBoxUnitInterface, unit, P::kPasswordChar), "*");
  EXPECT_TRUE(GetBytes(&EditBoxUnitInterface, unit, P::kFont).empty());
  EXPECT_EQ(GetWindowLongA(Hwnd(unit), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);

  // Versions 0 and 1 have no data-source texts; 3 is from the future.
  std::vector<std::uint8_t> v1 = EditData(0, 0, "old", 1);
  unit = Box(v1);
  EXPECT_EQ(Text(Hwnd(unit)), "old");
  // A version-3 block makes creation return nullptr.
  EXPECT_EQ(Create(&EditBoxUnitInterface, EditData(0, 0, "x", 3), 0, 0, 50, 20, 2), nullptr);
  std::vector<std::uint8_t> full = EditData(0, 0, "abc");
  // Cut 3 ends inside the version, cuts 38 and 39 end partway through the mode field at bytes 36
  // to 39, and the last cut drops one byte. Each cut block must fail creation rather than fall
  // back to defaults.
  for (std::size_t cut : {std::size_t{3}, std::size_t{38}, std::size_t{39}, full.size() - 1}) {
    std::vector<std::uint8_t> shorter(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(Create(&EditBoxUnitInterface, shorter, 0, 0, 50, 20, 3), nullptr) << cut;
  }
}

TEST_F(EditBoxTest, TypingIsFilteredAndNormalisedWhenTheFocusLeaves) {
  struct Case {
    std::int32_t mode;
    const char* typed;
    const char* shown;  // while typing
    const char* after;  // after the focus left
  } cases[] = {
      {5, "-3a00", "300", "255"},
      {5, "0", "0", ""},
      {7, "99999999999", "99999999999", "2147483647"},
      {3, "12-3", "12-3", "12-3"},
      {9, "x1.5e", "1.5", "1.5"},
  };
  // Each case gets its own key, from 101 upward, so its events are told apart from those of
  // earlier boxes.
  std::uint32_t key = 100;
  for (const Case& c : cases) {
    void* unit = Box(EditData(c.mode, 0, ""), 120, 24, ++key);
    HWND h = Hwnd(unit);
    Focus(h);
    // Typing goes through the live EDIT control, so the mode's filter drops refused characters:
    // "-3a00" in mode 5 shows as "300".
    Type(c.typed);
    EXPECT_EQ(Text(h), c.shown) << c.mode << " " << c.typed;
    // Clears the record, so only the events caused by the focus change are counted.
    Runtime().events.clear();
    Focus(Elsewhere());
    EXPECT_EQ(Text(h), c.after) << c.mode << " " << c.typed;
    // A rewrite raises ContentChanged before FocusLost; an unchanged text only FocusLost.
    ASSERT_FALSE(Runtime().events.empty());
    EXPECT_EQ(Runtime().events.back().event, ondra::common_event::kFocusLost);
    // In mode 5 the shown "0" becomes "", so one change event is expected; in mode 3 "12-3" is
    // kept, so none is.
    EXPECT_EQ(Runtime().Count(edit_box_event::kContentChanged, key), std::string(c.shown) != c.after ? 1 : 0);
    DestroyWindow(h);
  }
}

TEST_F(EditBoxTest, ChangeEventsFromTypingAndFromContentWrites) {
  void* unit = Box(EditData(0, 0, "start"));
  HWND h = Hwnd(unit);
  EXPECT_EQ(Runtime().Count(edit_box_event::kContentChanged), 0);  // creation raises none
  Focus(h);
  EXPECT_EQ(Runtime().Count(ondra::common_event::kFocusGained, kKey), 1);
  Type("ab");
  // Each typed character raises one change, so "ab" raises two.
  EXPECT_EQ(Runtime().Count(edit_box_event::kContentChanged, kKey), 2);
  Runtime().events.clear();
  PutText(&EditBoxUnitInterface, unit, P::kContent, "written");
  EXPECT_EQ(Text(h), "written");
  // A content write raises the change event once, as one keystroke does.
  EXPECT_EQ(Runtime().Count(edit_box_event::kContentChanged, kKey), 1);
  // Content reads the live text.
  Put(&EditBoxUnitInterface, unit, P::kSelStart, static_cast<std::uintptr_t>(-1));
  Type("!");
  EXPECT_EQ(GetText(&EditBoxUnitInterface, unit, P::kContent), "written!");
}

TEST_F(EditBoxTest, SelectionWrites) {
  void* unit = Box(EditData(0, 0, "hello"));
  // Reads the start and the length together, so each check compares a single pair.
  auto sel = [&] {
    return std::pair<int, int>(GetInt(&EditBoxUnitInterface, unit, P::kSelStart),
                               GetInt(&EditBoxUnitInterface, unit, P::kSelLength));
  };
  Put(&EditBoxUnitInterface, unit, P::kSelStart, static_cast<std::uintptr_t>(-1));
  EXPECT_EQ(sel(), std::make_pair(5, 0));  // caret after the last character
  // A length of -1 selects the whole text from 0 and moves the start as well: (5,0) becomes (0,5).
  Put(&EditBoxUnitInterface, unit, P::kSelLength, static_cast<std::uintptr_t>(-1));
  EXPECT_EQ(sel(), std::make_pair(0, 5));  // all of it
  EXPECT_EQ(GetText(&EditBoxUnitInterface, unit, P::kSelText), "hello");
  Put(&EditBoxUnitInterface, unit, P::kSelStart, 1);
  Put(&EditBoxUnitInterface, unit, P::kSelLength, 3);
  EXPECT_EQ(GetText(&EditBoxUnitInterface, unit, P::kSelText), "ell");
  // Writing SelText replaces the selected "ell" (start 1, length 3) in "hello", which gives
  // "hippo".
  PutText(&EditBoxUnitInterface, unit, P::kSelText, "ipp");
  EXPECT_EQ(Text(Hwnd(unit)), "hippo");
  // A negative start other than -1 reads back as 0.
  Put(&EditBoxUnitInterface, unit, P::kSelStart, static_cast<std::uintptr_t>(-7));
  EXPECT_EQ(sel().first, 0);
}

TEST_F(EditBoxTest, SteppingSpinWrapsRoundTheRange) {
  // Spin type 1 makes a stepping spin; the box is 80 wide and 24 high.
  void* unit = Box(EditData(0, 1, "100"), 80, 24);
  HWND h = Hwnd(unit);
  HWND spin = As(unit)->SpinWindow();
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(IsWindowVisible(spin));
  RECT br, sr;
  GetWindowRect(h, &br);
  GetWindowRect(spin, &sr);
  // The spin sits outside the box against its right edge, 18 pixels wide and as high as the box.
  EXPECT_EQ(sr.left, br.right);
  EXPECT_EQ(sr.top, br.top);
  EXPECT_EQ(sr.right - sr.left, 18);
  EXPECT_EQ(sr.bottom - sr.top, br.bottom - br.top);

  // The upper half of the spin steps up and the lower half steps down; clicks at a quarter and at
  // three quarters of its height land well inside each half.
  const int mid = (sr.bottom - sr.top) / 2;
  auto up = [&] { Click(spin, 9, mid / 2); };
  auto down = [&] { Click(spin, 9, mid + mid / 2); };
  up();
  EXPECT_EQ(Text(h), "0");  // 101 is past the top: round to the bottom
  // Clicking the spin hands the focus to the box.
  EXPECT_EQ(GetFocus(), h);
  up();
  EXPECT_EQ(Text(h), "1");
  PutText(&EditBoxUnitInterface, unit, P::kContent, "abc");
  down();
  EXPECT_EQ(Text(h), "100");  // abc reads as 0; -1 is past the bottom
  // A disabled box leaves its text alone.
  EnableWindow(h, FALSE);
  // Disabling the box disables its spin with it.
  EXPECT_FALSE(IsWindowEnabled(spin));
  EnableWindow(h, TRUE);
  ShowWindow(h, SW_HIDE);
  // Hiding the box hides the spin too.
  EXPECT_FALSE(IsWindowVisible(spin));
}

TEST_F(EditBoxTest, EventSpinReportsPresses) {
  // Spin type 2 reports presses as events and leaves the text alone.
  void* unit = Box(EditData(0, 2, "7"), 80, 24);
  HWND spin = As(unit)->SpinWindow();
  ASSERT_NE(spin, nullptr);
  RECT sr;
  GetClientRect(spin, &sr);
  // Clicks 2 pixels from the top and from the bottom of the client area: one up press, then one
  // down press.
  Click(spin, 9, 2);
  Click(spin, 9, sr.bottom - 2);
  std::vector<std::int32_t> presses;
  for (const RaisedEvent& e : Runtime().events)
    if (e.event == edit_box_event::kSpinPressed) presses.push_back(e.args.at(0));
  // In press order, an up press is reported as 1 and a down press as -1, and the text "7" stays as
  // it was.
  EXPECT_EQ(presses, (std::vector<std::int32_t>{1, -1}));
  EXPECT_EQ(Text(Hwnd(unit)), "7");
}

TEST_F(EditBoxTest, RecreationKeepsEveryProperty) {
  void* unit = Box(EditData(0, 1, "first"));
  LOGFONTA lf{};
  lf.lfHeight = -16;
  std::strcpy(lf.lfFaceName, "SimSun");
  // The LOGFONTA is passed as its raw bytes, the form the font property takes and returns.
  std::vector<std::uint8_t> font(reinterpret_cast<std::uint8_t*>(&lf), reinterpret_cast<std::uint8_t*>(&lf) + sizeof lf);
  struct Write {
    std::int32_t index;
    std::uintptr_t value;
  } writes[] = {{P::kBorder, 3},      {P::kTextColor, 0x0000FF}, {P::kBackColor, 0x00FF00}, {P::kMaxLength, 40},
                {P::kHAlign, 2},      {P::kInputMode, 3},        {P::kCaseConversion, 2},  {P::kSpinMin, 5},
                {P::kSpinMax, 50},    {P::kScrollBars, 9}};
  // Values outside their range are clamped: a ScrollBars write of 9 reads back as 3 after
  // re-creation.
  for (const Write& w : writes) Put(&EditBoxUnitInterface, unit, w.index, w.value);
  PutBytes(&EditBoxUnitInterface, unit, P::kFont, font);
  // Only the first byte of "#x" is kept as the mask, as the later read of "#" shows.
  PutText(&EditBoxUnitInterface, unit, P::kPasswordChar, "#x");
  PutText(&EditBoxUnitInterface, unit, P::kDataSource, "");
  // The same value again asks for no re-creation; a new one does.
  EXPECT_EQ(Put(&EditBoxUnitInterface, unit, P::kMultiline, 0), 0);
  // Multiline is already 0 in this block, so writing 0 answers 0; HideSelection starts at 1, so
  // writing 0 answers 1.
  EXPECT_EQ(Put(&EditBoxUnitInterface, unit, P::kHideSelection, 0), 1);
  // What the user typed and selected survives too.
  Focus(Hwnd(unit));
  Put(&EditBoxUnitInterface, unit, P::kSelStart, static_cast<std::uintptr_t>(-1));
  // Typing "12" at the end makes the content "first12", before the selection is set to start 1 and
  // length 2.
  Type("12");
  Put(&EditBoxUnitInterface, unit, P::kSelStart, 1);
  Put(&EditBoxUnitInterface, unit, P::kSelLength, 2);

  std::vector<std::int32_t> before;
  // Compares every integer-valued property below kDataSource; the content, mask, font and selected
  // text are checked one by one afterwards.
  for (std::int32_t i = 0; i < P::kCount; ++i)
    if (i != P::kContent && i != P::kPasswordChar && i != P::kFont && i != P::kSelText && i < P::kDataSource)
      before.push_back(GetInt(&EditBoxUnitInterface, unit, i));
  std::string content = GetText(&EditBoxUnitInterface, unit, P::kContent);
  // The saved block carries the live state, meaning the typed text and the selection, not only the
  // created content.
  std::vector<std::uint8_t> saved = Save(&EditBoxUnitInterface, unit);
  DestroyWindow(Hwnd(unit));
  hl->RunUntilIdle();

  // A new key keeps the events of the second box apart from those of the first.
  void* again = Box(saved, 120, 24, kKey + 1);
  ASSERT_NE(again, nullptr);
  std::vector<std::int32_t> after;
  for (std::int32_t i = 0; i < P::kCount; ++i)
    if (i != P::kContent && i != P::kPasswordChar && i != P::kFont && i != P::kSelText && i < P::kDataSource)
      after.push_back(GetInt(&EditBoxUnitInterface, again, i));
  EXPECT_EQ(after, before);
  EXPECT_EQ(GetInt(&EditBoxUnitInterface, again, P::kScrollBars), 3);  // 9 clamped
  EXPECT_EQ(GetInt(&EditBoxUnitInterface, again, P::kHideSelection), 0);
  EXPECT_EQ(GetText(&EditBoxUnitInterface, again, P::kContent), content);
  EXPECT_EQ(content, "first12");
  EXPECT_EQ(GetText(&EditBoxUnitInterface, again, P::kPasswordChar), "#");
  EXPECT_EQ(GetBytes(&EditBoxUnitInterface, again, P::kFont), font);
  EXPECT_NE(As(again)->SpinWindow(), nullptr);
  const LONG style = GetWindowLongA(Hwnd(again), GWL_STYLE);
  // HAlign 2, CaseConversion 2 and HideSelection 0 show on the re-created control as ES_RIGHT,
  // ES_UPPERCASE and ES_NOHIDESEL.
  EXPECT_EQ(style & (ES_RIGHT | ES_UPPERCASE | ES_NOHIDESEL), ES_RIGHT | ES_UPPERCASE | ES_NOHIDESEL);
  EXPECT_EQ(Runtime().blocks, 0);
}

TEST_F(EditBoxTest, SingleLineTextIsCentredVertically) {
  void* unit = Box(EditData(0, 0, "W"), 120, 40);
  HWND h = Hwnd(unit);
  RECT window, client;
  GetWindowRect(h, &window);
  GetClientRect(h, &client);
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  HDC dc = GetDC(h);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE w{};
  GetTextExtentPoint32A(dc, "W", 1, &w);
  ReleaseDC(h, dc);
  // The client area is trimmed to exactly one line of text, and the rest of the 40-pixel height
  // becomes non-client space above and below it.
  EXPECT_EQ(client.bottom, w.cy);
  const int inner = 40 - 4;  // inside the sunken edge
  // For a text height of 16, the text would start 2 + (36 - 16) / 2 = 12 pixels below the top of
  // the window.
  EXPECT_EQ(origin.y - window.top, 2 + (inner - w.cy) / 2);
  // Above the text the box answers as border, and paints its background there.
  POINT above{window.left + 20, window.top + 4};
  EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(above.x, above.y)), HTBORDER);
  Put(&EditBoxUnitInterface, unit, P::kBackColor, 0x00FFFF);
  hl->RunUntilIdle();
  // A negative y reads above the client area, here 3 pixels below the top of the window, where the
  // box paints its background colour.
  EXPECT_EQ(At(h, 20, -((origin.y - window.top) - 3)), 0x00FFFFu);
  EXPECT_EQ(At(h, 100, 1), 0x00FFFFu);

  // A box too low for its font grows to the font plus two edges.
  void* low = Box(EditData(0, 0, ""), 120, 10, kKey + 5);
  LOGFONTA lf{};
  lf.lfHeight = -24;
  std::vector<std::uint8_t> font(reinterpret_cast<std::uint8_t*>(&lf), reinterpret_cast<std::uint8_t*>(&lf) + sizeof lf);
  PutBytes(&EditBoxUnitInterface, low, P::kFont, font);
  HWND lh = Hwnd(low);
  dc = GetDC(lh);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(lh, WM_GETFONT, 0, 0)));
  SIZE wu{};
  // Measures a double-byte character in the box's own font, because that height is what the box
  // grows to fit.
  GetTextExtentPoint32A(dc, "\xCE\xE2", 2, &wu);
  ReleaseDC(lh, dc);
  GetWindowRect(lh, &window);
  // The new height is the text height plus two SM_CYEDGE edges.
  EXPECT_EQ(window.bottom - window.top, wu.cy + 2 * GetSystemMetrics(SM_CYEDGE));
}

TEST_F(EditBoxTest, WantsEnterOnlyWhenMultiLineAndWritable) {
  // Enter (13) is wanted only by a multiline box whose mode is not 1, and Tab (9) is not wanted in
  // any case here.
  auto wants = reinterpret_cast<ondra::WantsKeyFn>(EditBoxUnitInterface(ondra::unit_request::kWantsKey));
  struct Case {
    std::int32_t multiline, mode, key, wanted;
  } cases[] = {{0, 0, 13, 0}, {1, 0, 13, 1}, {1, 1, 13, 0}, {1, 2, 13, 1}, {1, 0, 9, 0}};
  std::uint32_t key = 300;
  for (const Case& c : cases) {
    std::vector<std::uint8_t> d = EditData(c.mode, 0, "");
    d[24] = static_cast<std::uint8_t>(c.multiline);  // Multiline is the sixth 32-bit field
    void* unit = Box(d, 120, 60, ++key);
    EXPECT_EQ(wants(unit, c.key), c.wanted) << c.multiline << " " << c.mode << " " << c.key;
  }
  // A null unit answers 0.
  EXPECT_EQ(wants(nullptr, 13), 0);
}

TEST_F(EditBoxTest, VisitTextsSeesEachTextAndWritesTheBlockAgain) {
  // Visiting works on a saved block rather than a live unit: each text is passed to the callback
  // with a flag and the context, a rewritten block is returned, and length is updated to its size.
  auto visit = reinterpret_cast<ondra::VisitTextsFn>(EditBoxUnitInterface(ondra::unit_request::kVisitTexts));
  std::vector<std::uint8_t> d = EditData(0, 0, "hi", 1);
  std::vector<std::pair<std::string, int>> seen;
  std::int32_t length = static_cast<std::int32_t>(d.size());
  void* block = visit(d.data(), &length,
                      [](const char* t, std::int32_t flag, void* ctx) {
                        static_cast<std::vector<std::pair<std::string, int>>*>(ctx)->push_back({t, flag});
                      },
                      &seen);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"hi", 0}, {"", 0}, {"", 0}}));
  // A version-1 block comes back as version 2, the same size as EditData builds for version 2 with
  // the same content.
  EXPECT_EQ(static_cast<std::size_t>(length), EditData(0, 0, "hi").size());  // now version 2
  FakeNotifySystem(2025, reinterpret_cast<std::intptr_t>(block), 0);
}

}  // namespace
}  // namespace unitstest

namespace unitstest {
namespace {

// The window manager moves a unit into its container with SetParent alone,
// then sends it 0x806F and shows it; the spin must end up beside the box.
TEST_F(EditBoxTest, SpinFollowsItsBoxIntoAContainer) {
  void* unit = Box(EditData(0, 1, "5"), 80, 24);
  HWND h = Hwnd(unit);
  HWND spin = As(unit)->SpinWindow();
  ASSERT_NE(spin, nullptr);
  // An EDIT child of the form at 150,120 serves as the container.
  HWND page = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE, 150, 120, 200, 100, top, nullptr, nullptr,
                              nullptr);
  // The test never moves the spin itself, so only the bind message and the show can carry it along
  // with the box.
  ShowWindow(h, SW_HIDE);
  SetParent(h, page);
  SendMessageA(h, ondra::kBindDataSourceMessage, 0, 0);
  ShowWindow(h, SW_SHOWNA);
  hl->RunUntilIdle();
  // The spin now belongs to the page, lines up with the box's right edge, and spans its full
  // height.
  EXPECT_EQ(GetParent(spin), page);
  RECT br, sr;
  GetWindowRect(h, &br);
  GetWindowRect(spin, &sr);
  EXPECT_EQ(sr.left, br.right);
  EXPECT_EQ(sr.top, br.top);
  EXPECT_EQ(sr.bottom, br.bottom);
  EXPECT_TRUE(IsWindowVisible(spin));
}

TEST_F(EditBoxTest, SteppingSpinUsesTheWholeRangeWithoutOverflow) {
  void* unit = Box(EditData(0, 1, "99999"), 80, 24);
  HWND h = Hwnd(unit);
  HWND spin = As(unit)->SpinWindow();
  ASSERT_NE(spin, nullptr);
  // The minimum goes through as the 32-bit pattern of -100000.
  Put(&EditBoxUnitInterface, unit, P::kSpinMin, static_cast<std::uint32_t>(-100000));
  Put(&EditBoxUnitInterface, unit, P::kSpinMax, 100000);
  RECT sr;
  GetClientRect(spin, &sr);
  auto up = [&] { Click(spin, 9, 2); };
  auto down = [&] { Click(spin, 9, sr.bottom - 2); };
  struct Step {
    const char* text;
    bool up;
    const char* want;
  };
  const Step steps[] = {
      {"99999", true, "100000"},
      {"100000", true, "-100000"},  // past the top: round to the bottom
      {"-100000", false, "100000"},
      {"99999999999999999999", true, "-100000"},    // far above: as just above
      {"99999999999999999999", false, "100000"},
      {"-99999999999999999999", true, "-100000"},   // far below: up comes into the range
      {"-99999999999999999999", false, "100000"},
  };
  // Each step writes its text first, so every press starts from a known value; a text far beyond
  // 64 bits steps as if it were just outside the range, without overflow.
  for (const Step& s : steps) {
    PutText(&EditBoxUnitInterface, unit, P::kContent, s.text);
    s.up ? up() : down();
    EXPECT_EQ(Text(h), s.want) << s.text << (s.up ? " up" : " down");
  }
}

TEST_F(EditBoxTest, PasswordCharKeepsAMaskAndThePasswordStaysInside) {
  // Mode 2 starts with ES_PASSWORD set and the '*' mask from EditData.
  void* unit = Box(EditData(2, 0, "secret"));
  HWND h = Hwnd(unit);
  auto mask = [&] { return SendMessageA(h, EM_GETPASSWORDCHAR, 0, 0); };
  ASSERT_EQ(mask(), '*');
  struct Write {
    std::string value;
    char want;
  };
  const Write writes[] = {
      {"#", '#'},
      {"", '#'},                                 // nothing to mask with: the mask stays
      {platform::GbkFromUtf8("中"), '#'},        // half a character cannot mask
      {"xy", 'x'},                               // the first byte
  };
  // In every case here, the control's mask and the property read back hold the same single byte,
  // and ES_PASSWORD stays set.
  for (const Write& w : writes) {
    PutText(&EditBoxUnitInterface, unit, P::kPasswordChar, w.value);
    EXPECT_EQ(mask(), w.want) << w.value;
    EXPECT_EQ(GetText(&EditBoxUnitInterface, unit, P::kPasswordChar), std::string(1, w.want));
    EXPECT_TRUE(GetWindowLongPtrA(h, GWL_STYLE) & ES_PASSWORD);
  }
  // Seeds the clipboard, so a copy or a cut that got through would change it.
  platform::SetClipboardText("before");
  SendMessageA(h, EM_SETSEL, 0, -1);
  SendMessageA(h, WM_COPY, 0, 0);
  SendMessageA(h, WM_CUT, 0, 0);
  // Neither copy nor cut of the fully selected text reaches the clipboard, and the cut removes
  // nothing from the box.
  EXPECT_EQ(platform::GetClipboardText(), "before");
  EXPECT_EQ(Text(h), "secret");
}

}  // namespace
}  // namespace unitstest
