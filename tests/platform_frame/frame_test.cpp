#include "fixture.h"

namespace {

constexpr DWORD kFramed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// A 200 x 120 window at (100, 100): frame 3, caption bar rows 3..19, separator
// row 20, client from (3, 21). Close box x 179..194, minimise 147..162 and the
// (disabled) maximise box 163..178, all on rows 4..17.
TEST_F(FrameFixture, CaptionAndBorderPixels) {
  HWND w = Top(kFramed, 0, 100, 100, 200, 120, "Frame");
  SetActiveWindow(w);
  hl_->RunUntilIdle();

  RECT client;
  GetClientRect(w, &client);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  EXPECT_EQ(origin.x, 103);
  EXPECT_EQ(origin.y, 121);
  EXPECT_EQ(client.right, 194);
  EXPECT_EQ(client.bottom, 96);

  EXPECT_EQ(At(w, 0, 0), GetSysColor(COLOR_3DLIGHT));       // raised edge, outer
  EXPECT_EQ(At(w, 1, 1), GetSysColor(COLOR_3DHIGHLIGHT));   // raised edge, inner
  EXPECT_EQ(At(w, 199, 119), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(At(w, 198, 118), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(At(w, 2, 60), GetSysColor(COLOR_BTNFACE));      // the frame's face line
  EXPECT_EQ(At(w, 3, 3), GetSysColor(COLOR_ACTIVECAPTION));  // gradient, left end
  EXPECT_EQ(At(w, 196, 3), GetSysColor(COLOR_GRADIENTACTIVECAPTION));  // right end
  EXPECT_EQ(At(w, 100, 20), GetSysColor(COLOR_BTNFACE));    // separator under the bar

  // The title is drawn in the caption text colour.
  int titlePixels = 0;
  for (int y = 4; y < 19; ++y)
    for (int x = 5; x < 60; ++x) titlePixels += At(w, x, y) == GetSysColor(COLOR_CAPTIONTEXT);
  EXPECT_GT(titlePixels, 10);

  // A second window takes the activation: the first one's caption turns grey.
  HWND other = Top(kFramed, 0, 400, 400, 100, 60);
  SetActiveWindow(other);
  hl_->RunUntilIdle();
  EXPECT_EQ(At(w, 3, 3), GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_EQ(At(w, 196, 3), GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
  EXPECT_EQ(At(other, 3, 3), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(FrameFixture, ControlBorders) {
  HWND top = Top(WS_POPUP, 0, 0, 0, 120, 120);
  struct Case {
    DWORD style, exStyle;
    int inset;                       // client inset on each side
    COLORREF outer, inner, outerBR;  // (0,0), (1,1), bottom-right corner
  } cases[] = {
      {WS_BORDER, 0, 1, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWFRAME)},
      {0, WS_EX_CLIENTEDGE, 2, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DDKSHADOW),
       GetSysColor(COLOR_3DHIGHLIGHT)},
      {0, WS_EX_STATICEDGE, 1, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_BTNFACE),
       GetSysColor(COLOR_3DHIGHLIGHT)},
      {0, WS_EX_DLGMODALFRAME, 3, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DHIGHLIGHT),
       GetSysColor(COLOR_3DDKSHADOW)},
  };
  int y = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(y);
    HWND child = CreateWindowExA(c.exStyle, "FrameTestWindow", "", WS_CHILD | WS_VISIBLE | c.style, 10, y, 40, 20,
                                 top, nullptr, nullptr, nullptr);
    hl_->RunUntilIdle();
    RECT cr;
    GetClientRect(child, &cr);
    EXPECT_EQ(cr.right, 40 - 2 * c.inset);
    EXPECT_EQ(At(top, 10, y), c.outer);
    EXPECT_EQ(At(top, 11, y + 1), c.inner);
    EXPECT_EQ(At(top, 49, y + 19), c.outerBR);
    y += 25;
  }
}

TEST_F(FrameFixture, HitTests) {
  HWND w = Top(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, 0, 100, 100, 200, 120);
  // Thick frame: border 4, bar rows 4..20; close 178..193, max 162..177, min 146..161.
  struct Case {
    int x, y;
    LRESULT hit;
  } cases[] = {
      {100 + 185, 100 + 10, HTCLOSE},      {100 + 170, 100 + 10, HTMAXBUTTON},
      {100 + 150, 100 + 10, HTMINBUTTON},  {100 + 80, 100 + 10, HTCAPTION},
      {100 + 10, 100 + 10, HTSYSMENU},     {100 + 1, 100 + 60, HTLEFT},
      {100 + 198, 100 + 60, HTRIGHT},      {100 + 80, 100 + 1, HTTOP},
      {100 + 80, 100 + 118, HTBOTTOM},     {100 + 1, 100 + 1, HTTOPLEFT},
      {100 + 10, 100 + 1, HTTOPLEFT},      {100 + 198, 100 + 118, HTBOTTOMRIGHT},
      {100 + 80, 100 + 60, HTCLIENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y))), c.hit);
  }
}

TEST_F(FrameFixture, CaptionButtonsActOnlyOnReleaseOverThem) {
  HWND w = Top(kFramed, 0, 100, 100, 200, 120);
  hl_->RunUntilIdle();
  const int closeX = 100 + 186, minX = 100 + 154, y = 100 + 10;

  // Pressed, dragged off and released elsewhere: nothing.
  hl_->MoveMouse(closeX, y);
  hl_->Press(closeX, y);
  hl_->RunUntilIdle();
  EXPECT_EQ(GetCapture(), w);
  hl_->MoveMouse(closeX - 60, y + 40);
  hl_->Release(closeX - 60, y + 40);
  hl_->RunUntilIdle();
  EXPECT_TRUE(sysCommands().empty());
  EXPECT_EQ(GetCapture(), nullptr);

  hl_->Click(closeX, y);
  hl_->RunUntilIdle();
  hl_->Click(minX, y);
  hl_->RunUntilIdle();
  // The maximise box is disabled for this style: pressing it does nothing.
  hl_->Click(100 + 170, y);
  hl_->RunUntilIdle();
  EXPECT_EQ(sysCommands(), (std::vector<WPARAM>{SC_CLOSE, SC_MINIMIZE}));
}

TEST_F(FrameFixture, DraggingTheCaptionMovesTheWindow) {
  HWND w = Top(kFramed, 0, 100, 100, 200, 120);
  hl_->RunUntilIdle();
  hl_->MoveMouse(160, 110);
  hl_->Press(160, 110);
  hl_->RunUntilIdle();
  hl_->MoveMouse(210, 150);
  hl_->Release(210, 150);
  hl_->RunUntilIdle();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.top, 140);
  EXPECT_EQ(r.right - r.left, 200);
}

TEST_F(FrameFixture, WindowRegionClipsTheFrame) {
  HWND w = Top(kFramed, 0, 100, 100, 200, 120);
  hl_->RunUntilIdle();
  HDC dc = GetWindowDC(w);
  RECT all{0, 0, 200, 120};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(w, dc);
  // Keep only the lower half of the window: the frame is drawn there only.
  SetWindowRgn(w, CreateRectRgn(0, 60, 200, 120), TRUE);
  RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  hl_->RunUntilIdle();
  EXPECT_EQ(At(w, 3, 3), RGB(0, 0, 0));
  EXPECT_EQ(At(w, 0, 30), RGB(0, 0, 0));
  EXPECT_EQ(At(w, 0, 80), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(150, 110)), HTCAPTION);
  EXPECT_EQ(WindowFromPoint(POINT{150, 110}), nullptr);
}

}  // namespace
