// A golden screenshot of a small dialog: a framed window with a label and two
// push buttons, all with Chinese text in the default GUI font. Any change to
// how frames, fills, text or buttons are drawn shows up here.
//
// The drawing is compared with the committed dialog.png within the tolerance
// of support/picture_file.h. After an intended change of the drawing,
// regenerate the picture with
//   ONDRA_UPDATE_GOLDEN=1 build/tests/platform_golden/test_platform_golden
// and look at it before committing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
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
#include "support/shots.h"

namespace {

using testsupport::CountDiffering;
using testsupport::Picture;
using testsupport::WithinTolerance;

Picture FromSurface(const platform::Surface& s) {
  Picture p;
  p.width = s.width;
  p.height = s.height;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) p.pixels.push_back(platform::ColorFromPixel(s.Row(y)[x]));
  return p;
}

// A static-like label: button-face background, left-aligned text that wraps.
LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  char text[256];
  int n = GetWindowTextA(hwnd, text, sizeof text);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextA(dc, text, n, &r, DT_LEFT | DT_WORDBREAK);
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
  return 0;
}

class GoldenDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(1.0); }
  void Start(double scale) {
    platform::HeadlessOptions options;
    options.scale = scale;
    screen = &platform::UseHeadlessBackend(options);
    platform::InstallClassicFrames();
    platform::RegisterStandardControls();
    WNDCLASSA dialog{};
    dialog.lpfnWndProc = &DefWindowProcA;
    dialog.lpszClassName = "GoldenDialog";
    dialog.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    RegisterClassA(&dialog);
    WNDCLASSA label{};
    label.lpfnWndProc = &LabelProc;
    label.lpszClassName = "GoldenLabel";
    label.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    RegisterClassA(&label);
  }
  void TearDown() override {
    if (IsWindow(top)) DestroyWindow(top);
    screen->RunUntilIdle();
  }

  // 提示: "确定要放弃这次选择吗？这一步的分数不会保留。" with 确定 and 取消.
  Picture Draw(int labelTop = 12) {
    auto gbk = [](const char* utf8) { return platform::GbkFromUtf8(utf8); };
    top = CreateWindowExA(0, "GoldenDialog", gbk("提示").c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                          100, 100, 260, 130, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExA(0, "GoldenLabel", gbk("确定要放弃这次选择吗？这一步的分数不会保留。").c_str(),
                    WS_CHILD | WS_VISIBLE, 14, labelTop, 226, 32, top, nullptr, nullptr, nullptr);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HWND ok = CreateWindowExA(0, WC_BUTTONA, gbk("确定").c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                              58, 58, 66, 24, top, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), nullptr,
                              nullptr);
    HWND cancel = CreateWindowExA(0, WC_BUTTONA, gbk("取消").c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 134,
                                  58, 66, 24, top, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)), nullptr,
                                  nullptr);
    SendMessageA(ok, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(cancel, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetFocus(ok);
    screen->RunUntilIdle();
    const platform::Surface* s = screen->WindowSurfaceOf(top);
    return s ? FromSurface(*s) : Picture{};
  }

  platform::HeadlessBackend* screen = nullptr;
  HWND top = nullptr;
};

TEST_F(GoldenDialogTest, MatchesTheCommittedScreenshot) {
  Picture drawn = Draw();
  ASSERT_EQ(drawn.width, 260);
  ASSERT_EQ(drawn.height, 130);
  // The window as a PNG file, read back, is what was drawn.
  const Picture shot = testsupport::Shoot(*screen, top, "dialog.png");
  EXPECT_EQ(CountDiffering(shot, drawn), 0);
  testsupport::ExpectMatchesGolden(shot, std::string(GOLDEN_DIR) + "/dialog.png");
}

// The tolerance is tight enough to catch a real change: the label drawn one
// pixel lower is well over it.
TEST_F(GoldenDialogTest, ToleranceCatchesAShiftedLabel) {
  Picture expected;
  ASSERT_TRUE(testsupport::ReadPng(std::string(GOLDEN_DIR) + "/dialog.png", &expected));
  Picture drawn = Draw(13);
  EXPECT_FALSE(WithinTolerance(drawn, expected)) << CountDiffering(drawn, expected) << " pixels differ";
}

// The same dialog drawn at device scales: a golden each at 1.5 and 2 (the
// frame, edges, buttons and text at device resolution).
class ScaledDialogTest : public GoldenDialogTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { Start(std::atof(GetParam())); }
};

TEST_P(ScaledDialogTest, MatchesTheCommittedScreenshot) {
  const platform::DeviceScale scale(std::atof(GetParam()));
  Picture drawn = Draw();
  ASSERT_EQ(drawn.width, scale.ToDevice(260));
  ASSERT_EQ(drawn.height, scale.ToDevice(130));
  const Picture shot = testsupport::Shoot(*screen, top, std::string("dialog@") + GetParam() + ".png");
  EXPECT_EQ(CountDiffering(shot, drawn), 0);
  testsupport::ExpectMatchesGolden(shot, std::string(GOLDEN_DIR) + "/dialog@" + GetParam() + ".png");
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledDialogTest, ::testing::Values("1.5", "2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "2" ? std::string("Two") : std::string("OneAndAHalf");
                         });

}  // namespace
