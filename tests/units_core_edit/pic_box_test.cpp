// The picture box unit on a headless form: its KindData, painting in the
// three modes at known pixels, painting into a given device context, the
// container service for child units, and animated GIF playback in virtual
// time.
#include "units/core/pic_box.h"

#include <future>

#include "picture_bytes.h"
#include "unit_fixture.h"
#include "units/core/check_box.h"

namespace unitstest {
namespace {

using namespace ondra::units;
namespace P = pic_box_property;
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kGrey = 0x808080;

std::vector<std::uint8_t> PicData(std::int32_t mode, const std::vector<std::uint8_t>& picture,
                                  std::uint32_t back = kGrey, std::uint32_t version = 2, std::int32_t animate = 1) {
  Bytes d;
  d.U32(version).U32(0).U32(back).U32(static_cast<std::uint32_t>(mode)).U32(static_cast<std::uint32_t>(animate));
  d.Block(std::string(picture.begin(), picture.end()));
  if (version == 2) d.Block("").Block("");
  return d.b;
}

// Frames: all red for 50 ms; one blue pixel at (1, 1) for 100 ms that is
// undone afterwards (disposal 3); then green at (0, 0) with a transparent
// white neighbour for 20 ms.
std::vector<std::uint8_t> ThreeFrameGif() {
  return SmallGif(2, 2, {{0, 0, 2, 2, 1, 0, -1, {0, 0, 0, 0}},
                         {1, 1, 1, 1, 3, 10, -1, {1}},
                         {0, 0, 2, 1, 0, 2, 3, {2, 3}}});
}

class PicBoxTest : public UnitTest {
 protected:
  void* Box(const std::vector<std::uint8_t>& data, int w = 60, int h = 60, std::uint32_t key = 0x06010020) {
    void* unit = Create(&PicBoxUnitInterface, data, 10, 10, w, h, key);
    EXPECT_NE(unit, nullptr);
    return unit;
  }
  PicBox* As(void* unit) { return UnitBase::From<PicBox>(unit); }
  // Waits (on the worker, not on time) until it has composed n frames, then
  // lets the box repaint.
  void AwaitFrames(pictures::GifPlayer* player, int n) {
    ASSERT_TRUE(player->AwaitFramesComposed(n));
    hl->RunUntilIdle();
  }
};

TEST_F(PicBoxTest, KindDataVersionsAndBadBlocks) {
  void* unit = Box({});
  EXPECT_EQ(static_cast<std::uint32_t>(GetInt(&PicBoxUnitInterface, unit, P::kBackColor)), 0xFF000000u);
  EXPECT_EQ(GetInt(&PicBoxUnitInterface, unit, P::kAnimate), 1);
  EXPECT_EQ(Get(&PicBoxUnitInterface, unit, P::kPicture).first, 0u);
  EXPECT_EQ(At(Hwnd(unit), 30, 30), GetSysColor(COLOR_BTNFACE));

  std::vector<std::uint8_t> bmp = SolidBmp(4, 4, 255, 0, 0);
  void* v1 = Box(PicData(7, bmp, kGrey, 1), 60, 60, 2);
  EXPECT_EQ(GetInt(&PicBoxUnitInterface, v1, P::kPictureMode), 2);  // clamped as it is read
  EXPECT_EQ(GetBytes(&PicBoxUnitInterface, v1, P::kPicture), bmp);
  EXPECT_EQ(Create(&PicBoxUnitInterface, PicData(0, bmp, kGrey, 3), 0, 0, 10, 10, 3), nullptr);
  std::vector<std::uint8_t> full = PicData(0, bmp);
  for (std::size_t cut : {std::size_t{2}, std::size_t{19}, std::size_t{30}, full.size() - 1}) {
    std::vector<std::uint8_t> part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(Create(&PicBoxUnitInterface, part, 0, 0, 10, 10, 4), nullptr) << cut;
  }
  // Saved and read again, every property comes back.
  auto saved = Save(&PicBoxUnitInterface, v1);
  EXPECT_EQ(saved, PicData(2, bmp));
}

TEST_F(PicBoxTest, PaintingModesAtKnownPixels) {
  struct Case {
    std::int32_t mode;
    int pw, ph;
    POINT inside[2];
    POINT outside[2];
  } cases[] = {
      {0, 10, 10, {{0, 0}, {9, 9}}, {{10, 5}, {5, 10}}},       // own size at the top-left
      {1, 10, 10, {{0, 0}, {59, 59}}, {{-1, -1}, {-1, -1}}},   // stretched over all of it
      {2, 100, 50, {{0, 15}, {59, 44}}, {{30, 14}, {30, 45}}},  // shrunk to 60 x 30, 15 from the top
      {2, 20, 10, {{20, 25}, {39, 34}}, {{19, 25}, {40, 35}}},  // fits: own size, centred
  };
  std::uint32_t key = 50;
  for (const Case& c : cases) {
    void* unit = Box(PicData(c.mode, SolidBmp(c.pw, c.ph, 255, 0, 0)), 60, 60, ++key);
    HWND h = Hwnd(unit);
    for (POINT p : c.inside) EXPECT_EQ(At(h, p.x, p.y), kRed) << c.mode << " " << p.x << "," << p.y;
    for (POINT p : c.outside) {
      if (p.x < 0) continue;
      EXPECT_EQ(At(h, p.x, p.y), kGrey) << c.mode << " " << p.x << "," << p.y;
    }
    DestroyWindow(h);
  }
}

TEST_F(PicBoxTest, PropertyWritesRepaint) {
  void* unit = Box(PicData(0, SolidBmp(10, 10, 255, 0, 0)));
  HWND h = Hwnd(unit);
  EXPECT_EQ(Put(&PicBoxUnitInterface, unit, P::kPictureMode, 3), 0);
  EXPECT_EQ(GetInt(&PicBoxUnitInterface, unit, P::kPictureMode), 2);
  EXPECT_EQ(At(h, 30, 30), kRed);  // repainted at once, centred
  Put(&PicBoxUnitInterface, unit, P::kBackColor, kBlue);
  hl->RunUntilIdle();
  EXPECT_EQ(At(h, 2, 2), kBlue);
  // An empty picture clears the box; bytes that do not decode show none.
  PutBytes(&PicBoxUnitInterface, unit, P::kPicture, {});
  hl->RunUntilIdle();
  EXPECT_EQ(At(h, 30, 30), kBlue);
  EXPECT_EQ(Get(&PicBoxUnitInterface, unit, P::kPicture).first, 0u);
  std::vector<std::uint8_t> junk = SolidBmp(10, 10, 0, 255, 0);
  junk.resize(40);
  PutBytes(&PicBoxUnitInterface, unit, P::kPicture, junk);
  hl->RunUntilIdle();
  EXPECT_FALSE(As(unit)->HasPicture());
  EXPECT_EQ(At(h, 30, 30), kBlue);
  EXPECT_EQ(GetBytes(&PicBoxUnitInterface, unit, P::kPicture), junk);
}

TEST_F(PicBoxTest, PaintsIntoAGivenDeviceContext) {
  void* unit = Box(PicData(1, SolidBmp(4, 4, 0, 255, 0)), 20, 20);
  HDC screen = GetDC(top);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
  HGDIOBJ old = SelectObject(mem, bitmap);
  EXPECT_EQ(SendMessageA(Hwnd(unit), ondra::kPaintIntoMessage, reinterpret_cast<WPARAM>(mem), 0), ondra::kPaintIntoAnswer);
  EXPECT_EQ(GetPixel(mem, 10, 10), kGreen);
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(top, screen);
}

// A child that sends its own command notification to its parent again while
// it is being handed one.
class EchoChild : public platform::Wnd {
 public:
  int calls = 0;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (msg != WM_COMMAND) return FALSE;
    ++calls;
    SendMessageA(::GetParent(hwnd_), WM_COMMAND, wParam, lParam);
    *result = 0;
    return TRUE;
  }
};

TEST_F(PicBoxTest, ChildNotificationsComeBackOnceEach) {
  void* unit = Box(PicData(0, {}));
  EchoChild child;
  ASSERT_TRUE(child.CreateEx(0, WC_BUTTONA, "b", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, Hwnd(unit),
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(5))));
  SendMessageA(Hwnd(unit), WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), reinterpret_cast<LPARAM>(child.Handle()));
  EXPECT_EQ(child.calls, 1);
  SendMessageA(Hwnd(unit), WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), reinterpret_cast<LPARAM>(child.Handle()));
  EXPECT_EQ(child.calls, 2);
  child.DestroyWindow();
}

TEST_F(PicBoxTest, RadioBoxesInsideFormTheirOwnGroup) {
  void* box = Box(PicData(0, {}), 200, 100);
  std::vector<void*> inside;
  for (int i = 0; i < 3; ++i) {
    void* r = Create(&RadioBoxUnitInterface, {}, 5, 5 + 25 * i, 90, 20, 0x06010100 + i, WS_TABSTOP, nullptr,
                     200 + 10 * i);
    ASSERT_NE(r, nullptr);
    SetParent(Hwnd(r), Hwnd(box));
    MoveWindow(Hwnd(r), 5, 5 + 25 * i, 90, 20, TRUE);
    inside.push_back(r);
  }
  void* outside = Create(&RadioBoxUnitInterface, {}, 250, 10, 90, 20, 0x06010200, WS_TABSTOP, nullptr, 300);
  ASSERT_NE(outside, nullptr);
  hl->RunUntilIdle();
  auto checked = [](void* r) { return SendMessageA(Hwnd(r), BM_GETCHECK, 0, 0) == BST_CHECKED; };
  Click(Hwnd(outside), 8, 10);
  Click(Hwnd(inside[0]), 8, 10);
  EXPECT_TRUE(checked(outside));
  EXPECT_TRUE(checked(inside[0]));
  Click(Hwnd(inside[2]), 8, 10);
  EXPECT_FALSE(checked(inside[0]));
  EXPECT_FALSE(checked(inside[1]));
  EXPECT_TRUE(checked(inside[2]));
  EXPECT_TRUE(checked(outside));
}

TEST_F(PicBoxTest, ComposedFramesFollowDelaysDisposalAndTransparency) {
  auto player = pictures::GifPlayer::Load(ThreeFrameGif().data(), ThreeFrameGif().size());
  ASSERT_NE(player, nullptr);
  player->SetBackground(kGrey);
  player->ResetCanvas();
  struct Step {
    DWORD stay;
    COLORREF p00, p10, p11;
  } steps[] = {
      {50, kRed, kRed, kRed},
      {100, kRed, kRed, kBlue},
      {20, kGreen, kRed, kRed},  // the blue pixel undone, the white one transparent
      {50, kRed, kRed, kRed},    // round again
  };
  for (const Step& s : steps) {
    auto stay = player->ComposeNextFrame();
    ASSERT_TRUE(stay);
    EXPECT_EQ(*stay, s.stay);
    EXPECT_EQ(player->CanvasPixel(0, 0), s.p00);
    EXPECT_EQ(player->CanvasPixel(1, 0), s.p10);
    EXPECT_EQ(player->CanvasPixel(1, 1), s.p11);
  }
  EXPECT_EQ(pictures::GifPlayer::Load(SolidBmp(2, 2, 0, 0, 0).data(), 70), nullptr);
}

TEST_F(PicBoxTest, AnimationStepsInVirtualTime) {
  void* unit = Box(PicData(0, ThreeFrameGif()), 20, 20);
  HWND h = Hwnd(unit);
  pictures::GifPlayer* player = As(unit)->Player();
  ASSERT_NE(player, nullptr);
  AwaitFrames(player, 1);  // the first paint started it
  EXPECT_TRUE(player->Running());
  EXPECT_EQ(At(h, 1, 1), kRed);
  EXPECT_EQ(At(h, 2, 2), kGrey);
  hl->AdvanceTime(40);
  hl->RunUntilIdle();
  EXPECT_EQ(player->FramesComposed(), 1);  // 50 ms have not passed
  hl->AdvanceTime(10);
  AwaitFrames(player, 2);
  EXPECT_EQ(At(h, 1, 1), kBlue);
  EXPECT_EQ(At(h, 0, 0), kRed);
  hl->AdvanceTime(100);
  AwaitFrames(player, 3);
  EXPECT_EQ(At(h, 0, 0), kGreen);
  EXPECT_EQ(At(h, 1, 1), kRed);

  // Animation off: the first frame only, no worker.
  Put(&PicBoxUnitInterface, unit, P::kAnimate, 0);
  hl->RunUntilIdle();
  EXPECT_EQ(As(unit)->Player(), nullptr);
  EXPECT_TRUE(As(unit)->HasPicture());
  EXPECT_EQ(At(h, 1, 1), kRed);
  // Destroying a playing box stops its worker first.
  Put(&PicBoxUnitInterface, unit, P::kAnimate, 1);
  hl->RunUntilIdle();
  ASSERT_NE(As(unit)->Player(), nullptr);
  AwaitFrames(As(unit)->Player(), 1);
  DestroyWindow(h);
  hl->RunUntilIdle();
  EXPECT_FALSE(IsWindow(h));
}

// A paint never waits for a decode: while the worker holds the second frame
// composed but not yet shown, a paint goes through at once and shows the
// first; once the worker goes on, the second is shown. (A paint that waited
// for the worker here would wait for good.)
TEST_F(PicBoxTest, APaintShowsTheLastFrameWhileTheNextIsComposed) {
  auto player = pictures::GifPlayer::Load(ThreeFrameGif().data(), ThreeFrameGif().size());
  ASSERT_NE(player, nullptr);
  std::promise<void> composed, release;
  std::shared_future<void> released = release.get_future().share();
  int frames = 0;
  player->SetComposedHook([&] {
    if (++frames != 2) return;
    composed.set_value();
    released.wait();
  });
  HDC screen = GetDC(top);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT client{0, 0, 2, 2};
  player->Start(top, WM_NULL);
  ASSERT_TRUE(player->AwaitFramesComposed(1));
  hl->AdvanceTime(50);  // the first frame's time is up
  composed.get_future().wait();
  ASSERT_TRUE(player->Paint(dc, client, 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), kRed);
  release.set_value();
  ASSERT_TRUE(player->AwaitFramesComposed(2));
  ASSERT_TRUE(player->Paint(dc, client, 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), kBlue);
  player->Stop();
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(top, screen);
}

}  // namespace
}  // namespace unitstest
