// Crispness at device scales, measured on pixels: text is made at the device
// size (not a magnified 1x picture), a bitmap strike of the device size stays
// bilevel, and frames, buttons and entries are whole device pixels with no
// blended colour and no gap between neighbours.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/frame.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/headless.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"

namespace {

std::string Gbk(const char* utf8) { return platform::GbkFromUtf8(utf8); }

// Black text in the default GUI font on white, at the client's top-left.
LRESULT CALLBACK InkProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  char text[64];
  int n = GetWindowTextA(hwnd, text, sizeof text);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutA(dc, 0, 0, text, n);
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
  return 0;
}

class Crisp : public ::testing::Test {
 protected:
  void Start(double scale) {
    if (top) DestroyWindow(top);
    platform::HeadlessOptions options;
    options.scale = scale;
    screen = &platform::UseHeadlessBackend(options);
    platform::InstallClassicFrames();
    platform::RegisterStandardControls();
    WNDCLASSA ink{};
    ink.lpfnWndProc = &InkProc;
    ink.lpszClassName = "CrispInk";
    ink.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&ink);
    WNDCLASSA red{};
    red.lpfnWndProc = &DefWindowProcA;
    red.lpszClassName = "CrispRed";
    red.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    RegisterClassA(&red);
    top = nullptr;
  }
  void TearDown() override {
    if (IsWindow(top)) DestroyWindow(top);
    screen->RunUntilIdle();
  }
  // A borderless window of text: its surface, device pixels.
  const platform::Surface& Ink(const char* utf8, double scale) {
    Start(scale);
    top = CreateWindowExA(0, "CrispInk", Gbk(utf8).c_str(), WS_POPUP | WS_VISIBLE, 10, 10, 80, 16, nullptr,
                          nullptr, nullptr, nullptr);
    screen->RunUntilIdle();
    return *screen->WindowSurfaceOf(top);
  }
  static bool Dark(std::uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 384; }

  platform::HeadlessBackend* screen = nullptr;
  HWND top = nullptr;
};

TEST_F(Crisp, TextAtTwoIsMadeAtTheDeviceSizeWithTwoPixelStems) {
  const platform::Surface one = Ink("第一个选择", 1.0);
  const platform::Surface& two = Ink("第一个选择", 2.0);
  ASSERT_EQ(two.width, 160);
  ASSERT_EQ(two.height, 32);
  // Not the 1x picture with every pixel doubled.
  int differing = 0;
  for (int y = 0; y < two.height; ++y)
    for (int x = 0; x < two.width; ++x)
      if (Dark(two.Row(y)[x]) != Dark(one.Row(y / 2)[x / 2])) ++differing;
  EXPECT_GT(differing, 100);
  // The stroke of 一 (the second character, logical x 12..24) is two device
  // pixels thick, as its 1x stroke is one.
  const platform::Surface& stroke = Ink("一", 2.0);
  auto thickness = [&](int x) {
    int n = 0;
    for (int y = 0; y < stroke.height; ++y) n += Dark(stroke.Row(y)[x]);
    return n;
  };
  EXPECT_EQ(thickness(12), 2);
  const platform::Surface& stem = Ink("十", 2.0);
  int dark = 0;
  for (int x = 0; x < stem.width; ++x) dark += Dark(stem.Row(6)[x]);
  EXPECT_EQ(dark, 2);
}

TEST_F(Crisp, TwelvePixelTextAtOneAndAQuarterStaysBilevel) {
  const platform::Surface& s = Ink("第二个选择 banana", 1.25);
  int ink = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const std::uint32_t p = s.Row(y)[x] & 0xFFFFFF;
      ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << "grey at " << x << "," << y;
      ink += p == 0;
    }
  EXPECT_GT(ink, 100);
  // The caption (12-pixel bold) likewise: on the gradient bar, every pixel is
  // either the caption text or the bar's colour in that column.
  top = CreateWindowExA(0, "CrispRed", Gbk("提示 Veldrin").c_str(), WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10,
                        200, 60, nullptr, nullptr, nullptr, nullptr);
  screen->RunUntilIdle();
  const platform::Surface& c = *screen->WindowSurfaceOf(top);
  const std::uint32_t text = platform::PixelFromColor(GetSysColor(COLOR_CAPTIONTEXT));
  const platform::DeviceScale scale(1.25);
  int title = 0;
  for (int y = scale.ToDevice(5); y < scale.ToDevice(17); ++y)
    for (int x = scale.ToDevice(22); x < scale.ToDevice(120); ++x) {
      const std::uint32_t p = c.Row(y)[x] & 0xFFFFFF, bar = c.Row(scale.ToDevice(4))[x] & 0xFFFFFF;
      ASSERT_TRUE(p == text || p == bar) << "blended at " << x << "," << y;
      title += p == text;
    }
  EXPECT_GT(title, 50);
}

class CrispFrames : public Crisp, public ::testing::WithParamInterface<double> {};

TEST_P(CrispFrames, NoBlendedPixelAndNoGap) {
  Start(GetParam());
  const platform::DeviceScale scale(GetParam());
  top = CreateWindowExA(0, "CrispRed", "", WS_POPUP | WS_VISIBLE, 0, 0, 177, 97, nullptr, nullptr, nullptr, nullptr);
  struct Child {
    const char* cls;
    DWORD style, exStyle;
    RECT r;
  };
  const Child children[] = {
      {WC_BUTTONA, BS_PUSHBUTTON, 0, {7, 5, 70, 28}},
      {WC_BUTTONA, BS_DEFPUSHBUTTON, 0, {70, 5, 131, 28}},  // sharing an edge with the first
      {WC_EDITA, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, {7, 33, 131, 54}},
      {WC_EDITA, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, {7, 54, 131, 75}},
      {WC_BUTTONA, BS_AUTOCHECKBOX, 0, {135, 5, 150, 20}},
      {WC_BUTTONA, BS_AUTORADIOBUTTON, 0, {135, 25, 150, 40}},
  };
  for (const Child& c : children) {
    HWND h = CreateWindowExA(c.exStyle, c.cls, "", WS_CHILD | WS_VISIBLE | c.style, c.r.left, c.r.top,
                             c.r.right - c.r.left, c.r.bottom - c.r.top, top, nullptr, nullptr, nullptr);
    if (c.style == BS_AUTOCHECKBOX) SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
  }
  screen->RunUntilIdle();
  const platform::Surface& s = *screen->WindowSurfaceOf(top);
  ASSERT_EQ(s.width, scale.ToDevice(177));
  std::set<std::uint32_t> palette{platform::PixelFromColor(RGB(255, 0, 0))};
  for (int c : {COLOR_3DFACE, COLOR_3DHIGHLIGHT, COLOR_3DLIGHT, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_WINDOW,
                COLOR_WINDOWFRAME, COLOR_WINDOWTEXT, COLOR_BTNTEXT})
    palette.insert(platform::PixelFromColor(GetSysColor(c)));
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      ASSERT_TRUE(palette.count(s.Row(y)[x] & 0xFFFFFF)) << "blended pixel at " << x << "," << y;
  // Nothing of the red background shows inside a control: its edges meet its
  // neighbours' and its own interior without a gap.
  for (const Child& c : children) {
    if (c.style == BS_AUTOCHECKBOX || c.style == BS_AUTORADIOBUTTON) continue;  // drawn on the parent's colour
    const RECT d = scale.ToDevice(c.r);
    for (int y = d.top; y < d.bottom; ++y)
      for (int x = d.left; x < d.right; ++x)
        ASSERT_NE(s.Row(y)[x] & 0xFFFFFF, 0xFF0000u) << "gap at " << x << "," << y << " in " << c.cls;
  }
  // The edges are whole device pixels: the first button's outer line is
  // round(scale) pixels of one colour across its whole top.
  const RECT b = scale.ToDevice(children[0].r);
  const std::uint32_t outer = s.Row(b.top)[b.left + 4 * scale.Length(1)];
  for (int k = 0; k < scale.Length(1); ++k)
    for (int x = b.left + 4 * scale.Length(1); x < b.right - 4 * scale.Length(1); ++x)
      ASSERT_EQ(s.Row(b.top + k)[x], outer) << x << "," << b.top + k;
}

INSTANTIATE_TEST_SUITE_P(Fractional, CrispFrames, ::testing::Values(1.5, 1.75));

}  // namespace
