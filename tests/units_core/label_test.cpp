// The Label on a headless form: properties, painting at known pixels, the
// custom message and the destruction notice.
#include "units/core/label.h"

#include "units_fixture.h"

namespace {

using namespace unitstest;
using namespace ondra::units;
namespace lp = label_property;
constexpr std::uint32_t kLabel = korvel_kind::kLabel;

// An empty caption means the painting tests see only the background, frame or picture; the
// callback then changes whatever the test needs.
std::vector<std::uint8_t> LabelData(const std::function<void(LabelProperties&)>& edit) {
  LabelProperties p;
  p.caption = "";
  edit(p);
  return p.Write();
}

class LabelTest : public UnitsTest {};

TEST_F(LabelTest, DefaultsAndClampedWrites) {
  void* label = Create(kLabel, {}, 10, 10, 80, 30);
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(Get(kLabel, label, lp::kCaption).first), default_caption::kLabel);
  EXPECT_EQ(GetWord(kLabel, label, lp::kBorderWidth), 8);
  EXPECT_EQ(GetWord(kLabel, label, lp::kVAlign), 1);
  EXPECT_EQ(GetWord(kLabel, label, lp::kPictureMode), 1);
  EXPECT_EQ(static_cast<std::uint32_t>(GetWord(kLabel, label, lp::kBackColour)), 0xFF000000u);
  struct Case {
    std::int32_t own;
    std::int32_t written, read;
  };
  // Choices are clamped into range on the write, a border width below 5 becomes 5, and WordWrap
  // keeps 2 as written, like the CheckBox logicals.
  const Case cases[] = {
      {lp::kBorderWidth, 0, 5},    {lp::kBorderWidth, 6, 6}, {lp::kEffect, -5, 0},     {lp::kEffect, 1000, 3},
      {lp::kBorder, 7, 6},         {lp::kGradientMode, 9, 8}, {lp::kHAlign, -1, 0},    {lp::kVAlign, 3, 2},
      {lp::kPictureMode, 1000, 2}, {lp::kWordWrap, 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PutWord(kLabel, label, c.own, c.written), 0);
    EXPECT_EQ(GetWord(kLabel, label, c.own), c.read) << "own " << c.own << " written " << c.written;
  }
  PropertyPair none;
  auto get = reinterpret_cast<ondra::GetPropertyFn>(Kind(kLabel)(ondra::unit_request::kGetProperty));
  // One past the last own number, and a null unit, both give 0.
  EXPECT_EQ(get(label, lp::kCount, &none), 0);
  EXPECT_EQ(get(nullptr, 0, &none), 0);
}

TEST_F(LabelTest, FutureOrShortDataCreatesNothing) {
  auto bytes = LabelData([](LabelProperties&) {});
  std::vector<std::uint8_t> future = bytes;
  // A version byte newer than the reader knows makes creation fail.
  future[0] = 3;
  EXPECT_EQ(Create(kLabel, future, 0, 0, 10, 10), nullptr);
  // A block one byte short is refused too.
  bytes.pop_back();
  EXPECT_EQ(Create(kLabel, bytes, 0, 0, 10, 10), nullptr);
  // A unit that was never created sends no destruction notice.
  EXPECT_TRUE(Rt().destroyed.empty());
}

TEST_F(LabelTest, CaptionWriteSetsWindowTextAndSaveRoundTrips) {
  void* label = Create(kLabel, {}, 10, 10, 80, 30);
  const char text[] = "hello";
  // A text property is passed as a pointer in the pair's first member.
  Put(kLabel, label, lp::kCaption, PropertyPair{reinterpret_cast<std::uintptr_t>(text), 0});
  char buffer[16] = {};
  GetWindowTextA(Hwnd(label), buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "hello");
  PutWord(kLabel, label, lp::kBorderWidth, 0);
  LabelProperties saved;
  const auto bytes = Save(kLabel, label);
  ASSERT_TRUE(saved.Read(bytes.data(), bytes.size()));
  EXPECT_EQ(saved.caption, "hello");
  // The 0 written above was stored as 5, so the saved block shows the clamped value.
  EXPECT_EQ(saved.borderWidth, 5);
}

TEST_F(LabelTest, PlainBackgroundUsesButtonFaceForTheDefaultColour) {
  void* label = Create(kLabel, LabelData([](auto&) {}), 10, 10, 40, 20);
  // The default colour marker paints as the system button face.
  EXPECT_EQ(At(Hwnd(label), 5, 5), GetSysColor(COLOR_BTNFACE));
  PutWord(kLabel, label, lp::kBackColour, RGB(10, 20, 30));
  EXPECT_EQ(At(Hwnd(label), 5, 5), RGB(10, 20, 30));
}

TEST_F(LabelTest, GradientBackgroundColoursAtKnownPixels) {
  void* label = Create(kLabel, LabelData([](LabelProperties& p) {
                         p.gradientMode = 1;  // top to bottom, over 100 pixels
                         p.gradientColour1 = RGB(0, 0, 0);
                         p.gradientColour2 = RGB(255, 255, 255);
                         // The third colour is the default marker, so only two colours are used
                         // and one segment spans the full 100 pixels.
                         p.gradientColour3 = 0xFF000000;
                       }),
                       10, 10, 60, 100);
  HWND h = Hwnd(label);
  EXPECT_EQ(At(h, 30, 0), RGB(0, 0, 0));
  EXPECT_EQ(At(h, 30, 50), RGB(127, 127, 127));
  EXPECT_EQ(At(h, 59, 99), RGB(252, 252, 252));
  // Right to left: the rightmost column is the first colour.
  PutWord(kLabel, label, lp::kGradientMode, 6);
  EXPECT_EQ(At(h, 59, 10), RGB(0, 0, 0));
  // In mode 6 the position is measured from the right edge: x = 29 lies 30 pixels in, so 255 * 30
  // / 60 = 127.
  EXPECT_EQ(At(h, 29, 10), RGB(127, 127, 127));  // 30 pixels from the right of 60
  // Diagonal from the top-left: L = 2 * 60, so the far bottom shows the last colour.
  PutWord(kLabel, label, lp::kGradientMode, 3);
  EXPECT_EQ(At(h, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(At(h, 30, 30), RGB(127, 127, 127));
  EXPECT_EQ(At(h, 40, 95), RGB(255, 255, 255));  // 135 from the corner, past 120
  // The position is x + y: 10 + 95 = 105, so 255 * 105 / 120 = 223.
  EXPECT_EQ(At(h, 10, 95), RGB(223, 223, 223));
  // One colour is no gradient: the plain background.
  PutWord(kLabel, label, lp::kGradientColour2, 0xFF000000);
  EXPECT_EQ(At(h, 30, 50), GetSysColor(COLOR_BTNFACE));
}

TEST_F(LabelTest, GradientFrameNeedsTwoColoursAndShrinksTheArea) {
  void* label = Create(kLabel, LabelData([](LabelProperties& p) {
                         p.border = 6;
                         p.borderWidth = 10;
                         p.borderColour1 = RGB(255, 0, 0);
                         p.borderColour2 = RGB(0, 0, 255);
                         p.borderColour3 = 0xFF000000;
                         p.backColour = RGB(0, 255, 0);
                       }),
                       10, 10, 60, 40);
  HWND h = Hwnd(label);
  EXPECT_EQ(At(h, 30, 0), RGB(255, 0, 0));       // top strip starts with colour 1
  // At position 9 of 10, red is 255 * 1 / 10 = 25 and blue is 255 * 9 / 10 = 229, each part
  // truncated.
  EXPECT_EQ(At(h, 30, 39), RGB(25, 0, 229));     // bottom strip, 9 of 10 towards colour 2
  EXPECT_EQ(At(h, 0, 20), RGB(255, 0, 0));       // left strip runs left to right
  EXPECT_EQ(At(h, 59, 20), RGB(25, 0, 229));     // right strip
  EXPECT_EQ(At(h, 10, 10), RGB(0, 255, 0));      // inside the frame: the background
  // At (2, 1) the pixel lies above the corner's diagonal, so the top strip paints it at position
  // 1: red 229, blue 25.
  EXPECT_EQ(At(h, 2, 1), RGB(229, 0, 25));       // top-left corner belongs to the top strip above the diagonal
  PutWord(kLabel, label, lp::kBorderColour2, 0xFF000000);
  // With a single border colour not even the edge pixel is framed.
  EXPECT_EQ(At(h, 0, 0), RGB(0, 255, 0));  // one colour: no frame, the background fills everything
}

TEST_F(LabelTest, PictureWinsOverGradientAndBadPicturesReadBackEmpty) {
  const auto red = SolidBmp(4, 4, RGB(255, 0, 0));
  void* label = Create(kLabel, LabelData([&](LabelProperties& p) {
                         p.backPicture = red;
                         p.pictureMode = 0;
                         p.gradientMode = 1;
                         p.backColour = RGB(0, 0, 255);
                       }),
                       10, 10, 40, 20);
  HWND h = Hwnd(label);
  EXPECT_EQ(At(h, 1, 1), RGB(255, 0, 0));
  // When a picture is set, the plain fill surrounds it, even though a gradient mode is chosen.
  EXPECT_EQ(At(h, 20, 10), RGB(0, 0, 255));  // outside the picture: the fill, not the gradient
  PutWord(kLabel, label, lp::kPictureMode, 1);  // tiled covers everything
  EXPECT_EQ(At(h, 37, 17), RGB(255, 0, 0));
  PutWord(kLabel, label, lp::kPictureMode, 2);  // 4 x 4 centred in 40 x 20
  // Mode 2 centres the 4 x 4 picture at (40 - 4) / 2 = 18 and (20 - 4) / 2 = 8, covering x 18 to
  // 21 and y 8 to 11; x = 15 falls outside.
  EXPECT_EQ(At(h, 19, 9), RGB(255, 0, 0));
  EXPECT_EQ(At(h, 15, 9), RGB(0, 0, 255));

  // The bytes start like a bitmap but are far too short to be one.
  const std::vector<std::uint8_t> junk = {'B', 'M', 1, 2, 3, 4, 5, 6, 7};
  PutBytes(kLabel, label, lp::kBackPicture, junk);
  // With the picture gone, gradient mode 1 would paint a gradient, so mode 0 is set to make the
  // plain fill the expected colour.
  PutWord(kLabel, label, lp::kGradientMode, 0);
  EXPECT_EQ(At(h, 19, 9), RGB(0, 0, 255));
  EXPECT_EQ(Get(kLabel, label, lp::kBackPicture).first, 0u);
}

TEST_F(LabelTest, CustomMessageRaisesEventZeroAndReturnsTheResult) {
  void* label = Create(kLabel, {}, 10, 10, 40, 20);
  EXPECT_EQ(SendMessageA(Hwnd(label), ondra::kLabelCustomMessage, 7, 9), 0);  // no handler ran
  Rt().handler = [](const RaisedEvent& e, std::int32_t& result) {
    // For wParam 7 and lParam 9 this gives 7 * 100 + 9 = 709.
    result = e.args[0] * 100 + e.args[1];
    return true;
  };
  EXPECT_EQ(SendMessageA(Hwnd(label), ondra::kLabelCustomMessage, 7, 9), 709);
  // Both sends raised event 0, including the first one, which had no handler to set a result.
  ASSERT_EQ(Rt().Count(Key(label), 0), 2);
  EXPECT_EQ(Rt().events.back().windowKey, kWindowKey);
}

TEST_F(LabelTest, DestroyingTheWindowSendsTheNoticeOnce) {
  // The extra argument comes back in the destruction notice.
  void* label = Create(kLabel, {}, 10, 10, 40, 20, nullptr, 0x16010042);
  DestroyWindow(Hwnd(label));
  // The notice is checked only after pending messages have run.
  hl->RunUntilIdle();
  ASSERT_EQ(Rt().destroyed.size(), 1u);
  EXPECT_EQ(Rt().destroyed[0].first, kWindowKey);
  EXPECT_EQ(Rt().destroyed[0].second, 0x16010042u);
}

TEST_F(LabelTest, DataBindingWithoutASourceIsIgnored) {
  void* label = Create(kLabel, {}, 10, 10, 40, 20);
  // With or without a data source, both binding messages answer 0, and the source name stays
  // stored.
  EXPECT_EQ(SendMessageA(Hwnd(label), ondra::kBindDataSourceMessage, 0, 0), 0);
  EXPECT_EQ(SendMessageA(Hwnd(label), ondra::kBoundDataSourceMessage, 0, 0), 0);
  const char name[] = "db";
  Put(kLabel, label, lp::kDataSource, PropertyPair{reinterpret_cast<std::uintptr_t>(name), 0});
  EXPECT_EQ(SendMessageA(Hwnd(label), ondra::kBindDataSourceMessage, 0, 0), 0);
  EXPECT_EQ(SendMessageA(Hwnd(label), ondra::kBoundDataSourceMessage, 0, 0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(Get(kLabel, label, lp::kDataSource).first), "db");
}

TEST_F(LabelTest, VisitTextsVisitsInOrderAndRewritesTheBlock) {
  LabelProperties p;
  p.caption = "cap";
  p.font.assign(60, 0);
  // In LOGFONTA, lfFaceName starts at byte 28, after five LONGs and eight BYTEs, so the reader
  // finds the face "Face" there.
  std::memcpy(p.font.data() + 28, "Face", 4);
  p.dataSource = "src";
  p.dataColumn = "col";
  const auto bytes = p.Write();
  auto visit = reinterpret_cast<ondra::VisitTextsFn>(Kind(kLabel)(ondra::unit_request::kVisitTexts));
  std::vector<std::pair<std::string, int>> seen;
  std::int32_t length = static_cast<std::int32_t>(bytes.size());
  // The visitor gives back a new block, freed below with std::free, and sets length to its size;
  // the callback leaves every text unchanged, so the block matches the input.
  void* block = visit(
      bytes.data(), &length,
      [](const char* text, std::int32_t flag, void* ctx) {
        static_cast<std::vector<std::pair<std::string, int>>*>(ctx)->emplace_back(text, flag);
      },
      &seen);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(static_cast<std::uint8_t*>(block), static_cast<std::uint8_t*>(block) + length),
            bytes);
  std::free(block);
  // Texts come in block order, and only the font's face name carries flag 1.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"cap", 0}, {"Face", 1}, {"src", 0}, {"col", 0}}));
}

}  // namespace
