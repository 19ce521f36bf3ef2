// One form holding every kind of this library, compared with the committed
// picture, with spot checks.
#include "units/core/button.h"
#include "units/core/check_box.h"
#include "units/core/label.h"
#include "support/shots.h"
#include "units_fixture.h"

namespace {

using namespace unitstest;
using namespace ondra::units;

// Adds nothing to the shared fixture; the test uses its headless form, its Create helper and its
// pixel reads.
class ScreenshotTest : public UnitsTest {};

TEST_F(ScreenshotTest, FormWithEveryKind) {
  LabelProperties title;
  title.caption = "\xD1\xA1\xD4\xF1\xC4\xE3\xB5\xC4\xB4\xF0\xB0\xB8";  // 选择你的答案
  title.border = 6;
  title.gradientMode = 2;
  title.gradientColour1 = RGB(40, 80, 160);
  title.gradientColour2 = RGB(200, 220, 255);
  title.gradientColour3 = 0xFF000000;
  title.hAlign = 1;
  title.effect = 3;
  title.textColour = RGB(255, 255, 255);
  // l1 is kept so the pixel checks at the end can read from the title's own window; the other
  // units are made only for the picture. Positions are form client pixels: x 10, y 10, 380 wide,
  // 50 high.
  void* l1 = Create(korvel_kind::kLabel, title.Write(), 10, 10, 380, 50);

  LabelProperties wrapped;
  wrapped.caption = "A label whose caption wraps over several lines inside a sunken border.";
  wrapped.wordWrap = 1;
  wrapped.border = 1;
  wrapped.backColour = RGB(255, 255, 224);
  Create(korvel_kind::kLabel, wrapped.Write(), 10, 70, 180, 60);

  LabelProperties diagonal;
  diagonal.caption = "";
  diagonal.gradientMode = 3;
  diagonal.gradientColour2 = RGB(255, 200, 0);
  // With an empty caption, only the diagonal gradient shows in the picture.
  Create(korvel_kind::kLabel, diagonal.Write(), 200, 70, 190, 60);

  ButtonProperties next;
  next.caption = "\xBD\xF8\xD0\xD0\xCF\xC2\xD2\xBB\xB2\xBD";  // 进行下一步
  next.buttonType = 1;
  Create(korvel_kind::kButton, next.Write(), 290, 250, 100, 30);

  CheckProperties check(CheckKind::kCheckBox);
  check.caption = "Check box";
  check.checked = 1;
  Create(korvel_kind::kCheckBox, check.Write(), 10, 145, 150, 22);
  // Three radio boxes stacked 25 pixels apart at y 175, 200 and 225, below the check box at 145;
  // only the second is checked, and only the third gets a red text colour.
  for (int i = 0; i < 3; ++i) {
    CheckProperties radio(CheckKind::kRadioBox);
    radio.caption = std::string("Score ") + static_cast<char>('1' + i);
    radio.checked = i == 1;
    radio.textColour = i == 2 ? RGB(200, 0, 0) : 0;
    Create(korvel_kind::kRadioBox, radio.Write(), 10, 175 + 25 * i, 150, 22);
  }
  // Lets every unit paint before the capture, so the picture does not catch windows still waiting
  // for WM_PAINT.
  hl->RunUntilIdle();
  testsupport::ExpectMatchesGolden(testsupport::Shoot(*hl, form.Handle(), "units_form.png"),
                                   GOLDEN_DIR "/units_form.png");
  // The title's frame and its gradient background.
  EXPECT_EQ(At(Hwnd(l1), 190, 0), RGB(128, 128, 128));
  EXPECT_EQ(At(Hwnd(l1), 8, 25), RGB(40, 80, 160));  // background starts inside the 8-pixel frame
}

}  // namespace
