// The one rounding rule between logical and device pixels, over the scales a
// desktop offers, and the choice of a scale from what the desktop publishes.
#include "platform/device_scale.h"

#include <gtest/gtest.h>

namespace {

using platform::DesktopScaleSources;
using platform::DeviceScale;

class MappingTable : public ::testing::TestWithParam<double> {};

TEST_P(MappingTable, InverseEdgesAndOutwardRounding) {
  const DeviceScale s(GetParam());
  ASSERT_DOUBLE_EQ(s.Value(), GetParam());
  for (int x = -50; x <= 400; ++x) {
    // Adjacent logical pixels tile the device line: each covers at least one
    // device pixel, and the next one starts where this one ends.
    const int d0 = s.ToDevice(x), d1 = s.ToDevice(x + 1);
    ASSERT_GE(d1 - d0, 1) << x;
    ASSERT_LE(d1 - d0, static_cast<int>(GetParam()) + 1) << x;
    // Every device pixel of the span maps back to x, and only those do.
    for (int d = d0; d < d1; ++d) ASSERT_EQ(s.ToLogical(d), x) << d;
  }
  // Rectangles side by side share their device edge: no gap, no overlap.
  for (int a = -7; a < 60; a += 3) {
    RECT left = s.ToDevice(RECT{a, a, a + 5, a + 7}), right = s.ToDevice(RECT{a + 5, a, a + 11, a + 7});
    EXPECT_EQ(left.right, right.left);
    EXPECT_EQ(left.top, right.top);
    EXPECT_EQ(left.bottom, right.bottom);
  }
  // A device rectangle maps back to the smallest logical rectangle covering it.
  for (int l = 0; l < 40; ++l)
    for (int r = l + 1; r < l + 9; ++r) {
      RECT back = s.ToLogicalOutward(RECT{l, 3, r, 4});
      RECT dev = s.ToDevice(back);
      EXPECT_LE(dev.left, l);
      EXPECT_GE(dev.right, r);
      EXPECT_LE(dev.top, 3);
      EXPECT_GE(dev.bottom, 4);
      // one logical pixel less on either side no longer covers it
      EXPECT_GT(s.ToDevice(back.left + 1), l);
      EXPECT_LT(s.ToDevice(back.right - 1), r);
    }
  // A mapped logical rectangle maps back to itself.
  RECT r{13, -4, 171, 29};
  RECT back = s.ToLogicalOutward(s.ToDevice(r));
  EXPECT_EQ(back.left, r.left);
  EXPECT_EQ(back.top, r.top);
  EXPECT_EQ(back.right, r.right);
  EXPECT_EQ(back.bottom, r.bottom);
}

INSTANTIATE_TEST_SUITE_P(DesktopScales, MappingTable, ::testing::Values(1.0, 1.25, 1.5, 1.75, 2.0, 3.0));

TEST(DeviceScale, SnapsToEighthsWithinOneToFour) {
  EXPECT_DOUBLE_EQ(DeviceScale(1.3).Value(), 1.25);
  EXPECT_DOUBLE_EQ(DeviceScale(1.33).Value(), 1.375);
  EXPECT_DOUBLE_EQ(DeviceScale(0.5).Value(), 1.0);
  EXPECT_DOUBLE_EQ(DeviceScale(9).Value(), 4.0);
  EXPECT_EQ(DeviceScale(1.5).ToDevice(700), 1050);
  EXPECT_EQ(DeviceScale(1.5).ToDevice(450), 675);
  EXPECT_EQ(DeviceScale(1.5).Length(1), 2);  // half rounds up: a 1-pixel pen stays solid
  EXPECT_EQ(DeviceScale(1.25).Length(1), 1);
  EXPECT_EQ(DeviceScale(1.75).Length(2), 4);
}

TEST(DesktopScale, FirstSourceThatGivesAScale) {
  struct Case {
    const char* ondra;
    const char* gdk;
    const char* resources;
    int xsettings;
    double compositor;
    double want;
    const char* source;
  };
  const Case cases[] = {
      {"", "", "", 0, 0, 1.0, "default"},
      {"1.5", "", "", 0, 0, 1.5, "ONDRA_SCALE=1.5"},
      {"1.75", "3", "Xft.dpi:\t96\n", 0, 0, 1.75, "ONDRA_SCALE=1.75"},
      {"", "2", "Xft.dpi:\t96\n", 0, 0, 2.0, "GDK_SCALE=2"},
      {"", "1.75", "", 0, 0, 1.75, "GDK_SCALE=1.75"},
      {"wide", "2", "", 0, 0, 2.0, "GDK_SCALE=2"},  // not a number: passed over
      {"", "", "Xcursor.size:\t24\nXft.dpi:\t192\nXft.antialias:\t1\n", 0, 0, 2.0, "Xft.dpi 192"},
      {"", "", "Xft.dpi: 120", 0, 0, 1.25, "Xft.dpi 120"},
      {"", "", "Xft.dpi:\t130\n", 0, 0, 1.375, "Xft.dpi 130"},  // 1.354 snaps to eighths
      {"", "", "Xft.dpi:\t96\n", 2, 0, 2.0, "XSETTINGS Gdk/WindowScalingFactor 2"},
      {"", "", "Xft.dpi:\t288\n", 2, 0, 3.0, "Xft.dpi 288"},
      {"", "", "Xft.dpi:\t192\n", 0, 1.5, 1.5, "the compositor's preferred scale"},
      {"", "", "Xft.dpi:\tlarge\n", 0, 0, 1.0, "default"},
      {"7", "", "", 0, 0, 4.0, "ONDRA_SCALE=7"},
  };
  for (const Case& c : cases) {
    DesktopScaleSources s;
    s.ondraScale = c.ondra;
    s.gdkScale = c.gdk;
    s.resourceManager = c.resources;
    s.xsettingsWindowScale = c.xsettings;
    s.compositorScale = c.compositor;
    platform::DesktopScale got = platform::ChooseDesktopScale(s);
    EXPECT_DOUBLE_EQ(got.scale.Value(), c.want) << c.ondra << "|" << c.gdk << "|" << c.resources;
    EXPECT_EQ(got.source, c.source);
  }
}

}  // namespace

// A backend changes a window's scale at run time (a window moved to another
// output): the surface is made again at the new device size, the whole window
// is repainted and presented, and what the program sees stays logical.
#include "platform/headless.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"

namespace {

LRESULT CALLBACK BluePaint(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &r, blue);
  DeleteObject(blue);
  EndPaint(hwnd, &ps);
  return 0;
}

TEST(WindowScale, ABackendChangesItAtRunTime) {
  platform::HeadlessBackend& hl = platform::UseHeadlessBackend();
  WNDCLASSA c{};
  c.lpfnWndProc = &BluePaint;
  c.lpszClassName = "ScaleChangeBlue";
  RegisterClassA(&c);
  HWND top = CreateWindowExA(0, "ScaleChangeBlue", "", WS_POPUP | WS_VISIBLE, 10, 10, 101, 51, nullptr, nullptr,
                             nullptr, nullptr);
  hl.RunUntilIdle();
  EXPECT_EQ(platform::WindowScale(top), 1.0);
  const int presents = hl.PresentCount();
  for (double scale : {1.75, 1.0, 3.0}) {
    platform::SetWindowScale(top, scale);
    hl.RunUntilIdle();
    const platform::Surface* s = hl.WindowSurfaceOf(top);
    ASSERT_NE(s, nullptr);
    const DeviceScale d(scale);
    EXPECT_EQ(platform::WindowScale(top), scale);
    EXPECT_EQ(s->width, d.ToDevice(101));
    EXPECT_EQ(s->height, d.ToDevice(51));
    // Repainted whole: the last device pixel is the program's blue.
    EXPECT_EQ(s->Row(s->height - 1)[s->width - 1] & 0xFFFFFF, platform::PixelFromColor(RGB(0, 0, 255)));
    RECT r;
    GetClientRect(top, &r);
    EXPECT_EQ(r.right, 101);
    HDC dc = GetDC(top);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    ReleaseDC(top, dc);
  }
  EXPECT_GT(hl.PresentCount(), presents + 2);
  // The same scale again, or a window that is not top-level: nothing happens.
  hl.RunUntilIdle();
  const int before = hl.PresentCount();
  platform::SetWindowScale(top, 3.0);
  platform::SetWindowScale(nullptr, 2.0);
  hl.RunUntilIdle();
  EXPECT_EQ(hl.PresentCount(), before);
  DestroyWindow(top);
}

}  // namespace
