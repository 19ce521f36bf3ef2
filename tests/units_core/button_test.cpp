// The Button: clicks, styles changed in place, the default-button test on
// the live style, pictures and fonts.
#include "units/core/button.h"

#include "units_fixture.h"

namespace {

using namespace unitstest;
using namespace ondra::units;
namespace bp = button_property;
constexpr std::uint32_t kButton = korvel_kind::kButton;

// Adds a read of the live window style and the kind's default-button query to the units fixture.
class ButtonTest : public UnitsTest {
 protected:
  DWORD Style(void* unit) { return static_cast<DWORD>(GetWindowLongA(Hwnd(unit), GWL_STYLE)); }
  std::int32_t IsDefault(void* unit) {
    // The kind's interface is asked for its kIsDefaultButton entry, which is cast to
    // IsDefaultButtonFn and called on the unit.
    auto fn = reinterpret_cast<ondra::IsDefaultButtonFn>(Kind(kButton)(ondra::unit_request::kIsDefaultButton));
    return fn(unit);
  }
};

TEST_F(ButtonTest, ClickRaisesEventZeroAndFocusEvents) {
  void* button = Create(kButton, {}, 10, 10, 80, 30);
  ASSERT_NE(button, nullptr);
  // (40, 15) is the middle of the 80 by 30 button.
  Click(Hwnd(button), 40, 15);
  EXPECT_EQ(Rt().Count(Key(button), 0), 1);
  // The click also gives the button focus, which is counted as event -7.
  EXPECT_EQ(Rt().Count(Key(button), -7), 1);
  void* other = Create(kButton, {}, 100, 10, 80, 30);
  // SetFocus sends no input through the backend, so the queue is pumped by hand before the counts
  // are read.
  SetFocus(Hwnd(other));
  hl->RunUntilIdle();
  EXPECT_EQ(Rt().Count(Key(button), -8), 1);
  EXPECT_EQ(Rt().Count(Key(other), -7), 1);
  // Moving focus alone raises -8 on the button and -7 on the other button, but never event 0.
  EXPECT_EQ(Rt().Count(Key(other), 0), 0);
}

TEST_F(ButtonTest, ButtonTypeIsClampedAndIsDefaultReadsTheLiveStyle) {
  ButtonProperties p;
  p.buttonType = 1;
  void* button = Create(kButton, p.Write(), 10, 10, 80, 30);
  HWND before = Hwnd(button);
  EXPECT_EQ(IsDefault(button), 1);
  // Out-of-range types are clamped and the write still answers 0: -1 reads back as 0 and 7 as 1,
  // and IsDefault follows each change.
  EXPECT_EQ(PutWord(kButton, button, bp::kButtonType, -1), 0);
  EXPECT_EQ(GetWord(kButton, button, bp::kButtonType), 0);
  EXPECT_EQ(IsDefault(button), 0);
  EXPECT_EQ(PutWord(kButton, button, bp::kButtonType, 7), 0);
  EXPECT_EQ(GetWord(kButton, button, bp::kButtonType), 1);
  EXPECT_EQ(IsDefault(button), 1);
  // The same handle shows the style was changed on the live window, not by making a new one.
  EXPECT_EQ(Hwnd(button), before);
}

TEST_F(ButtonTest, AlignmentBitsAreReplacedInPlace) {
  void* button = Create(kButton, {}, 10, 10, 80, 30);
  EXPECT_EQ(Style(button) & (BS_CENTER | BS_VCENTER), static_cast<DWORD>(BS_CENTER | BS_VCENTER));
  // A button with no properties starts centred both ways and multiline.
  EXPECT_NE(Style(button) & BS_MULTILINE, 0u);
  struct Case {
    std::int32_t own, value;
    DWORD mask, bits;
  };
  const Case cases[] = {{bp::kHAlign, 0, BS_CENTER, BS_LEFT},   {bp::kHAlign, 2, BS_CENTER, BS_RIGHT},
                        {bp::kHAlign, 9, BS_CENTER, BS_RIGHT},  {bp::kVAlign, 0, BS_VCENTER, BS_TOP},
                        {bp::kVAlign, 2, BS_VCENTER, BS_BOTTOM}, {bp::kVAlign, 1, BS_VCENTER, BS_VCENTER}};
  for (const Case& c : cases) {
    EXPECT_EQ(PutWord(kButton, button, c.own, c.value), 0);
    // Only the bits under the mask are compared, so other style bits may change freely.
    EXPECT_EQ(Style(button) & c.mask, c.bits) << "own " << c.own << " value " << c.value;
  }
}

TEST_F(ButtonTest, PictureWriteAsksForRecreationAndBadPicturesShowTheCaption) {
  ButtonProperties p;
  p.picture = SolidBmp(8, 8, RGB(255, 0, 0));
  void* withBitmap = Create(kButton, p.Write(), 10, 10, 80, 30);
  EXPECT_NE(Style(withBitmap) & BS_BITMAP, 0u);
  EXPECT_NE(SendMessageA(Hwnd(withBitmap), BM_GETIMAGE, IMAGE_BITMAP, 0), 0);

  // The BMP signature with nothing after it is not a usable bitmap, so neither image style is set
  // and the caption shows.
  p.picture = {'B', 'M', 0, 0, 0, 0, 0, 0};
  void* broken = Create(kButton, p.Write(), 10, 50, 80, 30);
  EXPECT_EQ(Style(broken) & (BS_BITMAP | BS_ICON), 0u);

  const auto picture = SolidBmp(2, 2, 0);
  // A picture write answers 1, unlike the style writes that answer 0. The stored bytes then come
  // back unchanged both from Get and through Save.
  EXPECT_EQ(PutBytes(kButton, broken, bp::kPicture, picture), 1);
  const PropertyPair read = Get(kButton, broken, bp::kPicture);
  EXPECT_EQ(read.second, picture.size());
  ButtonProperties saved;
  const auto bytes = Save(kButton, broken);
  ASSERT_TRUE(saved.Read(bytes.data(), bytes.size()));
  EXPECT_EQ(saved.picture, picture);
}

TEST_F(ButtonTest, FontBytesOfTheWrongLengthFallBackToTheDefaultGuiFont) {
  void* button = Create(kButton, {}, 10, 10, 80, 30);
  HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(Hwnd(button), WM_GETFONT, 0, 0)), stock);
  LOGFONTA lf{};
  lf.lfHeight = -20;
  // A buffer exactly the size of LOGFONTA is accepted, and the button gets a font of its own.
  std::vector<std::uint8_t> font(sizeof lf);
  std::memcpy(font.data(), &lf, sizeof lf);
  PutBytes(kButton, button, bp::kFont, font);
  EXPECT_NE(reinterpret_cast<HGDIOBJ>(SendMessageA(Hwnd(button), WM_GETFONT, 0, 0)), stock);
  // One byte short, the button falls back to the stock font, yet the bytes are still stored, as
  // the 59-byte read below shows.
  font.pop_back();  // 59 bytes
  PutBytes(kButton, button, bp::kFont, font);
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(Hwnd(button), WM_GETFONT, 0, 0)), stock);
  EXPECT_EQ(Get(kButton, button, bp::kFont).second, 59u);
}

}  // namespace
