// CheckBox and RadioBox: the check state read from the control, styles,
// colours, radio groups per parent and the RadioBox's focus flag.
#include "units/core/check_box.h"

#include "units_fixture.h"

namespace {

using namespace unitstest;
using namespace ondra::units;
namespace cp = check_property;
// Kind numbers passed to the fixture's Create, Get and Put helpers to pick the CheckBox or
// RadioBox entries.
constexpr std::uint32_t kCheckBox = korvel_kind::kCheckBox;
constexpr std::uint32_t kRadioBox = korvel_kind::kRadioBox;

class CheckTest : public UnitsTest {
 protected:
  // Reads the live window style, so the tests can check which BS_ bits a property write has set on
  // the existing control.
  DWORD Style(void* unit) { return static_cast<DWORD>(GetWindowLongA(Hwnd(unit), GWL_STYLE)); }
  // Asks the control itself through BM_GETCHECK, not the unit's stored property, so it shows what
  // the user or a re-created window sees.
  bool Checked(void* unit) { return SendMessageA(Hwnd(unit), BM_GETCHECK, 0, 0) == BST_CHECKED; }
};

// The stored check state is refreshed only when the property is read; a save made after the user
// changes the box again keeps the older value.
TEST_F(CheckTest, CheckedFollowsTheUserAndRecreationKeepsTheLastReadState) {
  void* box = Create(kCheckBox, {}, 10, 10, 100, 20);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Style(box) & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX));
  // A click on the box area toggles the auto check box and raises event 0 once.
  Click(Hwnd(box), 8, 10);
  EXPECT_EQ(Rt().Count(Key(box), 0), 1);
  EXPECT_EQ(GetWord(kCheckBox, box, cp::kChecked), 1);  // no write happened
  Click(Hwnd(box), 8, 10);                                // the user unchecks it again...
  const auto saved = Save(kCheckBox, box);                // ...but the save keeps the state last read
  CheckProperties p(CheckKind::kCheckBox);
  ASSERT_TRUE(p.Read(saved.data(), saved.size()));
  EXPECT_EQ(p.checked, 1);
  // Re-creating from the saved block starts the new control checked, because the block holds the
  // checked state of 1 read at the first GetWord.
  void* again = Create(kCheckBox, saved, 10, 40, 100, 20);
  EXPECT_TRUE(Checked(again));
}

TEST_F(CheckTest, LogicalsAreStoredAsWrittenButOnlyOneSetsAStyle) {
  void* box = Create(kCheckBox, {}, 10, 10, 100, 20);
  HWND before = Hwnd(box);
  struct Case {
    std::int32_t own, value, read;
    DWORD bit;
    bool set;
  };
  // Each logical is stored exactly as written, 2 and -1 included, but only the value 1 sets its
  // style bit; 0, 2 and -1 all leave it clear.
  const Case cases[] = {{cp::kFlat, 2, 2, BS_FLAT, false},         {cp::kFlat, 1, 1, BS_FLAT, true},
                        {cp::kPushLike, 1, 1, BS_PUSHLIKE, true},  {cp::kPushLike, 0, 0, BS_PUSHLIKE, false},
                        {cp::kLeftText, 1, 1, BS_LEFTTEXT, true},  {cp::kLeftText, -1, -1, BS_LEFTTEXT, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(PutWord(kCheckBox, box, c.own, c.value), 0);
    EXPECT_EQ(GetWord(kCheckBox, box, c.own), c.read);
    EXPECT_EQ((Style(box) & c.bit) != 0, c.set) << "own " << c.own << " value " << c.value;
  }
  // HAlign 9 is clamped to 2 on the write, and masking with BS_CENTER (BS_LEFT | BS_RIGHT)
  // isolates the alignment bits, which then hold BS_RIGHT.
  PutWord(kCheckBox, box, cp::kHAlign, 9);
  EXPECT_EQ(GetWord(kCheckBox, box, cp::kHAlign), 2);
  EXPECT_EQ(Style(box) & BS_CENTER, static_cast<DWORD>(BS_RIGHT));
  PutWord(kCheckBox, box, cp::kChecked, 2);  // stored, but not a check
  EXPECT_FALSE(Checked(box));
  // None of the writes above re-created the control: the style changes were applied to the same
  // window.
  EXPECT_EQ(Hwnd(box), before);
  // Unlike the style writes, which answer 0, a picture write answers 1.
  EXPECT_EQ(PutBytes(kCheckBox, box, cp::kPicture, SolidBmp(2, 2, 0)), 1);
}

TEST_F(CheckTest, RadioBoxHasNoDataBindingProperties) {
  void* radio = Create(kRadioBox, {}, 10, 10, 100, 20);
  PropertyPair out;
  // The kind's interface is asked for its get-property entry, which is then called directly so its
  // raw return value can be checked.
  auto get = reinterpret_cast<ondra::GetPropertyFn>(Kind(kRadioBox)(ondra::unit_request::kGetProperty));
  EXPECT_EQ(get(radio, cp::kDataSource, &out), 0);
  EXPECT_EQ(Style(radio) & BS_TYPEMASK, static_cast<DWORD>(BS_AUTORADIOBUTTON));
  // A RadioBox object is not served by the CheckBox's entries.
  auto getCheck = reinterpret_cast<ondra::GetPropertyFn>(Kind(kCheckBox)(ondra::unit_request::kGetProperty));
  EXPECT_EQ(getCheck(radio, cp::kChecked, &out), 0);
}

TEST_F(CheckTest, ColoursComeFromTheUnit) {
  CheckProperties p(CheckKind::kCheckBox);
  p.backColour = RGB(0, 0, 255);
  p.caption = "";
  // An empty caption keeps text away from the sampled pixel, so it shows only the background.
  void* box = Create(kCheckBox, p.Write(), 10, 10, 100, 20);
  EXPECT_EQ(At(Hwnd(box), 90, 10), RGB(0, 0, 255));
  // The 0xFF000000 marker stands for the default colour, which paints as the system button face.
  PutWord(kCheckBox, box, cp::kBackColour, 0xFF000000);
  EXPECT_EQ(At(Hwnd(box), 90, 10), GetSysColor(COLOR_BTNFACE));
}

// Two groups: three radio boxes on the form, two inside a container window.
TEST_F(CheckTest, RadioGroupsArePerParent) {
  HWND container = CreateWindowExA(0, "UnitsTestForm", "", WS_CHILD | WS_VISIBLE, 10, 150, 300, 100, form.Handle(),
                                   nullptr, nullptr, nullptr);
  platform::Wnd containerObject;  // reflects its children's notifications too
  containerObject.SubclassWindow(container);
  void* a = Create(kRadioBox, {}, 10, 10, 100, 20);
  void* b = Create(kRadioBox, {}, 10, 40, 100, 20);
  void* c = Create(kRadioBox, {}, 10, 70, 100, 20);
  void* inner1 = Create(kRadioBox, {}, 10, 10, 100, 20, container);
  void* inner2 = Create(kRadioBox, {}, 10, 40, 100, 20, container);
  PutWord(kRadioBox, inner1, cp::kChecked, 1);
  PutWord(kRadioBox, a, cp::kChecked, 1);
  PutWord(kRadioBox, b, cp::kChecked, 1);  // a write leaves the sibling checked
  EXPECT_TRUE(Checked(a));
  EXPECT_TRUE(Checked(b));

  // Clearing the event log makes the counts below cover only the clicks.
  Rt().events.clear();
  Click(Hwnd(c), 8, 10);
  // Clicking c unchecks a and b because they share its parent, even though the earlier writes left
  // both checked.
  EXPECT_FALSE(Checked(a));
  EXPECT_FALSE(Checked(b));
  EXPECT_TRUE(Checked(c));
  EXPECT_TRUE(Checked(inner1));  // another parent, another group
  EXPECT_EQ(Rt().Count(Key(c), 0), 1);
  // Siblings unchecked by the group raise no event 0; only the clicked box does.
  EXPECT_EQ(Rt().Count(Key(a), 0) + Rt().Count(Key(b), 0), 0);

  Click(Hwnd(inner2), 8, 10);
  EXPECT_FALSE(Checked(inner1));
  EXPECT_TRUE(Checked(c));
  EXPECT_EQ(Rt().Count(Key(inner2), 0), 1);
  // Reading the property now gives 0, because the read follows the control, which the click on
  // inner2 unchecked.
  EXPECT_EQ(GetWord(kRadioBox, inner1, cp::kChecked), 0);
  // The subclass is removed before containerObject goes out of scope.
  containerObject.UnsubclassWindow();
}

TEST_F(CheckTest, KeyboardFocusOnARadioBoxRaisesNoClick) {
  void* a = Create(kRadioBox, {}, 10, 10, 100, 20);
  void* b = Create(kRadioBox, {}, 10, 40, 100, 20);
  SetFocus(Hwnd(a));
  // Pending focus messages are run first, so clearing the log drops the events of focusing a.
  hl->RunUntilIdle();
  Rt().events.clear();
  SetFocus(Hwnd(b));  // as the Tab key does: the focus alone neither checks b nor clicks it
  hl->RunUntilIdle();
  EXPECT_FALSE(Checked(b));
  EXPECT_EQ(GetFocus(), Hwnd(b));
  EXPECT_EQ(Rt().Count(Key(b), 0), 0);
  EXPECT_EQ(Rt().Count(Key(b), -7), 1);
  EXPECT_EQ(Rt().Count(Key(a), -8), 1);
}

}  // namespace
