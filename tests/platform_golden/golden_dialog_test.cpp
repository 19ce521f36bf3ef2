// A golden screenshot of a small dialog: a framed window with a label and two
// push buttons, all with Chinese text in the default GUI font. Any change to
// how frames, fills, text or buttons are drawn shows up here.
//
// The drawing is compared with the committed dialog.png within a small
// tolerance: at most 0.5% of the pixels may differ, and only those by more
// than 8 in some channel count as differing (room for a font package that
// hints a glyph edge one shade differently). After an intended change of the
// drawing, regenerate the picture with
//   ONDRA_UPDATE_GOLDEN=1 build/tests/platform_golden/test_platform_golden
// and look at it before committing it.
#include <gtest/gtest.h>
#include <png.h>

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

namespace {

// 0x00RRGGBB pixels, row-major.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

bool ReadPng(const std::string& path, Picture* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  for (std::uint32_t& p : pixels) p &= 0xFFFFFF;  // BGRA bytes read little-endian: 0xAARRGGBB
  out->pixels = std::move(pixels);
  return true;
}

Picture FromSurface(const platform::Surface& s) {
  Picture p;
  p.width = s.width;
  p.height = s.height;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      COLORREF c = platform::ColorFromPixel(s.Row(y)[x]);
      p.pixels.push_back(static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c));
    }
  return p;
}

// Pixels whose largest channel difference is over 8; -1 when the sizes differ.
long CountDiffering(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    std::uint32_t p = a.pixels[i], q = b.pixels[i];
    for (int shift = 0; shift < 24; shift += 8) {
      int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
      if (d > 8 || d < -8) {
        ++n;
        break;
      }
    }
  }
  return n;
}

bool WithinTolerance(const Picture& a, const Picture& b) {
  long n = CountDiffering(a, b);
  return n >= 0 && n * 1000 <= static_cast<long>(a.pixels.size()) * 5;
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
  void SetUp() override {
    screen = &platform::UseHeadlessBackend();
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
  const std::string golden = std::string(GOLDEN_DIR) + "/dialog.png";
  if (std::getenv("ONDRA_UPDATE_GOLDEN")) {
    ASSERT_TRUE(screen->WritePng(top, golden.c_str()));
    GTEST_SKIP() << "wrote " << golden;
  }
  Picture expected;
  ASSERT_TRUE(ReadPng(golden, &expected)) << "cannot read " << golden;
  bool same = WithinTolerance(drawn, expected);
  if (!same) {
    const std::string actual = std::string(GOLDEN_OUT_DIR) + "/dialog.actual.png";
    screen->WritePng(top, actual.c_str());
    ADD_FAILURE() << CountDiffering(drawn, expected) << " pixels differ from " << golden << "; the drawing is in "
                  << actual;
  }
}

// The tolerance is tight enough to catch a real change: the label drawn one
// pixel lower is well over it.
TEST_F(GoldenDialogTest, ToleranceCatchesAShiftedLabel) {
  Picture expected;
  ASSERT_TRUE(ReadPng(std::string(GOLDEN_DIR) + "/dialog.png", &expected));
  Picture drawn = Draw(13);
  EXPECT_FALSE(WithinTolerance(drawn, expected)) << CountDiffering(drawn, expected) << " pixels differ";
}

}  // namespace
