// The window on screen: centring, icons, closing with veto, shapes, the
// background painting and the menu bar built from menu-item records.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/core/runtime_app.h"
#include "runtime/core/values.h"
#include "support/shots.h"

namespace wutest {
namespace {

namespace wp = window_property;

// With position 1 and a 700 x 450 window, the test expects the window centred on the test's 1024 x
// 768 screen, at left (1024 - 700) / 2 = 162 and top (768 - 450) / 2 = 159, with its size
// unchanged.
TEST_F(WindowUnitTest, PositionOneCentresTheWindowOnTheScreenAndReadsBackAsZero) {
  Load({MakeWindow({{wp::kCaption, std::string("c")}, {wp::kPosition, std::int64_t{1}}}, 700, 450)});
  RECT r{};
  GetWindowRect(WindowHandle(), &r);
  EXPECT_EQ(r.left, (1024 - 700) / 2);
  EXPECT_EQ(r.top, (768 - 450) / 2);
  EXPECT_EQ(r.right - r.left, 700);
  EXPECT_EQ(r.bottom - r.top, 450);
  // Once the window has been centred, the position property reads back as 0 rather than the 1 it
  // was loaded with.
  EXPECT_EQ(FormManager::Instance().ReadProperty(kMainWindow, 0, 8 + wp::kPosition, -1), 0u);
  // Border 2 with a caption: a fixed dialog frame with a title.
  DWORD style = static_cast<DWORD>(GetWindowLongA(WindowHandle(), GWL_STYLE));
  // WS_CAPTION is WS_BORDER | WS_DLGFRAME, so comparing the masked style with the whole constant
  // checks that both bits are set.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
}

// Position 3 should make the window cover exactly the work area that SPI_GETWORKAREA reports,
// whatever the 300 x 200 size it was given.
TEST_F(WindowUnitTest, PositionThreeFillsTheWorkAreaWhenFirstShown) {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Border 1 (resizable) and border 2 (a fixed frame) alike.
  for (std::int64_t border : {1, 2}) {
    // Each pass loads the window again, and the window from that pass is destroyed at the end of
    // the loop before the next pass.
    Load({MakeWindow({{wp::kBorder, border}, {wp::kPosition, std::int64_t{3}}}, 300, 200)});
    RECT r{};
    GetWindowRect(WindowHandle(), &r);
    EXPECT_EQ(r.left, work.left) << border;
    EXPECT_EQ(r.top, work.top) << border;
    EXPECT_EQ(r.right, work.right) << border;
    EXPECT_EQ(r.bottom, work.bottom) << border;
    EXPECT_TRUE(IsWindowVisible(WindowHandle()));
    // Unlike position 1, position 3 still reads back as 3 after it has been applied.
    EXPECT_EQ(FormManager::Instance().ReadProperty(kMainWindow, 0, 8 + wp::kPosition, -1), 3u) << border;
    DestroyWindow(WindowHandle());
  }
}

TEST_F(WindowUnitTest, UnitCursorsShowOverTheirUnitsFromASystemIdOrCustomBytes) {
  auto word = [](std::uint32_t v) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                     static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  };
  // A cursor file: the 16 x 16 icon file with type 2 and a hot spot of (2, 3).
  std::vector<std::uint8_t> cur = SolidIconFile(0xFF00FF00);
  // Byte 2 is the type word of the icon-file header, where 2 means a cursor; bytes 10-13 are the
  // first entry's planes and bit-count words, which a cursor file uses as the hot spot x and y,
  // here (2, 3).
  cur[2] = 2;
  cur[10] = 2, cur[11] = 0, cur[12] = 3, cur[13] = 0;
  // The cursor data starts with a little-endian word: a nonzero word is a system cursor id, and a
  // zero word is followed by the bytes of a cursor file.
  UnitDescription system = MakeUnit(0x16010001, kPlain, "ibeam");
  system.cursorData = word(32513);  // IDC_IBEAM
  UnitDescription custom = MakeUnit(0x16010002, kPlain, "own");
  custom.cursorData = word(0);
  custom.cursorData.insert(custom.cursorData.end(), cur.begin(), cur.end());
  Load({MakeWindow({}), system, custom, MakeUnit(0x16010003, kPlain, "none")});
  // The custom cursor is built at load and kept on the unit record, so the test compares
  // GetCursor() with that handle.
  HCURSOR own = Form().FindUnit(0x16010002)->cursor;
  ASSERT_NE(own, nullptr);
  // Moves the pointer 5 pixels inside the unit's top-left corner and pumps, so the mouse handling
  // runs before the current cursor is read.
  auto over = [&](std::uint32_t unitId) {
    RECT r{};
    GetWindowRect(FormManager::UnitWindow(*Form().FindUnit(unitId)), &r);
    hl->MoveMouse(r.left + 5, r.top + 5);
    Pump();
    return GetCursor();
  };
  EXPECT_EQ(over(0x16010001), LoadCursorA(nullptr, IDC_IBEAM));
  EXPECT_EQ(over(0x16010002), own);
  // A unit without cursor data shows neither the custom cursor nor the I-beam.
  EXPECT_NE(over(0x16010003), own);
  EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
  // Written at run time through the property: the unit shows it at once.
  void* set = MakeByteSet(word(3).data(), 4);  // pointer style 3, the I-beam
  // Property 7 is written on the unit record itself, not at 8 + index. The byte set is freed
  // straight after the write, so the check that follows depends only on what the write took from
  // it.
  FormManager::Instance().WriteProperty(kMainWindow, 0x16010003, 7, -1, reinterpret_cast<std::uintptr_t>(set));
  FreeMemory(set);
  EXPECT_EQ(over(0x16010003), LoadCursorA(nullptr, IDC_IBEAM));
}

// The 16 x 16 file gives both icons, and the big one's colour bitmap is expected to be as wide as
// SM_CXICON, so it is made at the system size.
TEST_F(WindowUnitTest, IconDataGivesBigAndSmallIconsAndNoDataTheDefault) {
  Load({MakeWindow({{wp::kIcon, SolidIconFile(0xFF0000FF)}})});
  auto big = reinterpret_cast<HICON>(SendMessageA(WindowHandle(), WM_GETICON, ICON_BIG, 0));
  auto small = reinterpret_cast<HICON>(SendMessageA(WindowHandle(), WM_GETICON, ICON_SMALL, 0));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(big, Window()->BigIcon());
  EXPECT_EQ(small, Window()->SmallIcon());
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(big, &info));
  BITMAP bm{};
  GetObjectA(info.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXICON));
  // GetIconInfo hands back bitmaps that the caller owns, so both are deleted here.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);

  // Clearing the data falls back to the program's icons.
  FormManager::Instance().WriteProperty(kMainWindow, 0, 8 + wp::kIcon, -1, 0);
  // After the icon data is cleared, WM_GETICON returns the program's default icons while BigIcon()
  // reports null. The window's own icon and the one it shows are therefore told apart.
  HICON defaultBig = nullptr, defaultSmall = nullptr;
  RuntimeApp::Instance().DefaultIcons(defaultBig, defaultSmall);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(WindowHandle(), WM_GETICON, ICON_BIG, 0)), defaultBig);
  EXPECT_EQ(Window()->BigIcon(), nullptr);
}

// With g_returnValue set and g_value 0, the handler for event 12 answers 0, which vetoes the
// close. Only event 12 is logged, and the window remains.
TEST_F(WindowUnitTest, CloseRequestVetoedByEventTwelveKeepsTheWindowWithoutEventOne) {
  Load({MakeWindow({})});
  g_returnValue = true;
  g_value = 0;
  SendMessageA(WindowHandle(), WM_CLOSE, 0, 0);
  Pump();
  ASSERT_TRUE(IsWindow(WindowHandle()));
  EXPECT_EQ(g_log, (std::vector<std::string>{"6010000:12"}));

  // A true answer, or none at all, lets the close go ahead: the window is
  // deactivated as it goes and raises its destroyed event.
  g_log.clear();
  g_returnValue = false;
  // The handle is saved before the close so that IsWindow can be asked about it once the window is
  // gone.
  HWND hwnd = WindowHandle();
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(g_log, (std::vector<std::string>{"6010000:12", "6010000:1", "6010000:6", "6010000:2"}));
}

// The shape functions are tested on their own, without a window.
TEST(WindowShapes, CornerSizeOutlinesAndRing) {
  // Shape 2 on 200 x 100: corners of min(40, 20).
  HRGN rounded = MakeShapeRegion(2, 200, 100);
  HRGN expected = CreateRoundRectRgn(0, 0, 200, 100, 20, 20);
  EXPECT_TRUE(EqualRgn(rounded, expected));
  DeleteObject(rounded);
  DeleteObject(expected);

  // Shape 0 gives no region at all.
  EXPECT_EQ(MakeShapeRegion(0, 200, 100), nullptr);
  // Shape 3 is a ring: the centre (100, 50) falls in the hole, while (30, 50), nearer the left
  // edge, lies in the band.
  HRGN ring = MakeShapeRegion(3, 200, 100);
  EXPECT_FALSE(PtInRegion(ring, 100, 50));  // the hole
  EXPECT_TRUE(PtInRegion(ring, 30, 50));
  DeleteObject(ring);

  // The given outlines, scaled.
  std::vector<POINT> triangle = ShapeOutline(5, 200, 100);
  // Shape 5 on 200 x 100 is a triangle whose third point (100, 100) is the middle of the bottom
  // edge.
  ASSERT_EQ(triangle.size(), 3u);
  EXPECT_EQ(triangle[2].x, 100);
  EXPECT_EQ(triangle[2].y, 100);
  // Shape 10 keeps six points even at the 32767 x 32767 extreme.
  EXPECT_EQ(ShapeOutline(10, 32767, 32767).size(), 6u);
  // Every outline is a proper polygon inside the window that covers its centre area.
  for (int shape = 4; shape < kShapeCount; ++shape) {
    std::vector<POINT> points = ShapeOutline(shape, 320, 240);
    ASSERT_GE(points.size(), 3u) << shape;
    for (POINT p : points) {
      EXPECT_TRUE(p.x >= 0 && p.x <= 320 && p.y >= 0 && p.y <= 240) << shape;
    }
    HRGN region = MakeShapeRegion(shape, 320, 240);
    ASSERT_NE(region, nullptr) << shape;
    RECT box{};
    GetRgnBox(region, &box);
    EXPECT_GT((box.right - box.left) * (box.bottom - box.top), 320 * 240 / 4) << shape;
    DeleteObject(region);
  }
}

// Shape 1 gives the window a region that leaves out (1, 1). Writing 0 removes it, and then
// GetWindowRgn reports ERROR.
TEST_F(WindowUnitTest, ShapeIsAppliedAsTheWindowRegion) {
  Load({MakeWindow({{wp::kShape, std::int64_t{1}}})});
  // GetWindowRgn copies into a region that already exists, so an empty one is made to receive the
  // copy.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(WindowHandle(), copy), ERROR);
  EXPECT_FALSE(PtInRegion(copy, 1, 1));
  FormManager::Instance().WriteProperty(kMainWindow, 0, 8 + wp::kShape, -1, 0);
  EXPECT_EQ(GetWindowRgn(WindowHandle(), copy), ERROR);
  DeleteObject(copy);
}

// Makes 8-pixel squares: an even (x / 8 + y / 8) gives 0x0000FF. Pixel (1, 1) is therefore
// 0x0000FF in 0x00RRGGBB, which reads as 0x00FF0000 in a COLORREF (0x00BBGGRR).
std::uint32_t Checker(int x, int y) { return ((x / 8 + y / 8) % 2) ? 0xFFFF00 : 0x0000FF; }

// Takes and releases a client-area DC for every single read.
COLORREF ClientPixel(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

// One window is taken through picture modes 2, 1 and 0, and then through the colour-only fallback.
TEST_F(WindowUnitTest, BackgroundColourAndPictureInTheirModes) {
  Load({MakeWindow({{wp::kCaption, std::string("Veldrin1.0\xB0\xE6\xB1\xBE")},
                    {wp::kBackgroundColour, std::int64_t{0x00206020}},
                    {wp::kPicture, BmpFile(32, 32, &Checker)},
                    {wp::kPictureMode, std::int64_t{2}},
                    {wp::kPosition, std::int64_t{0}}},
                   240, 160)});
  HWND hwnd = WindowHandle();
  RECT client{};
  GetClientRect(hwnd, &client);
  // Mode 2: centred at natural size, the colour around it.
  const int cx = (client.right - 32) / 2, cy = (client.bottom - 32) / 2;
  // Pixel (2, 2) lies outside the centred picture. The offsets follow from the client size: for a
  // 232-pixel-wide client, cx = (232 - 32) / 2 = 100.
  EXPECT_EQ(ClientPixel(hwnd, 2, 2), 0x00206020u);
  // Pixel (cx + 1, cy + 1) is picture pixel (1, 1), inside its first 0x0000FF square.
  EXPECT_EQ(ClientPixel(hwnd, cx + 1, cy + 1), 0x00FF0000u);  // BMP red in COLORREF
  testsupport::ExpectMatchesGolden(testsupport::Shoot(*hl, hwnd, "window_centred_picture.png"),
                                   GOLDEN_DIR "/window_centred_picture.png");

  FormManager& fm = FormManager::Instance();
  // When tiled, the bottom-right pixel must equal the pixel at the same position modulo 32 in the
  // first tile. Pump lets the repaint happen before the pixels are read.
  fm.WriteProperty(kMainWindow, 0, 8 + wp::kPictureMode, -1, 1);  // tiled
  Pump();
  EXPECT_EQ(ClientPixel(hwnd, client.right - 1, client.bottom - 1),
            ClientPixel(hwnd, (client.right - 1) % 32, (client.bottom - 1) % 32));
  testsupport::ExpectMatchesGolden(testsupport::Shoot(*hl, hwnd, "window_tiled_picture.png"),
                                   GOLDEN_DIR "/window_tiled_picture.png");

  fm.WriteProperty(kMainWindow, 0, 8 + wp::kPictureMode, -1, 0);  // top-left, natural size
  Pump();
  // In mode 0, (40, 40) lies beyond the 32-pixel picture and shows the colour, while (1, 1) shows
  // the picture.
  EXPECT_EQ(ClientPixel(hwnd, 40, 40), 0x00206020u);
  EXPECT_EQ(ClientPixel(hwnd, 1, 1), 0x00FF0000u);

  fm.WriteProperty(kMainWindow, 0, 8 + wp::kPicture, -1, 0);  // no picture: the colour alone
  // 0xFF000000 is the default colour, as the kind-data test shows, and with no picture it paints
  // COLOR_BTNFACE.
  fm.WriteProperty(kMainWindow, 0, 8 + wp::kBackgroundColour, -1, 0xFF000000u);
  Pump();
  EXPECT_EQ(ClientPixel(hwnd, 1, 1), GetSysColor(COLOR_BTNFACE));
}

TEST_F(WindowUnitTest, MenuBarFollowsTheMenuItemRecordsAndShortcutsRaiseTheirEvents) {
  auto item = [](std::uint32_t id, const std::string& caption, std::uint32_t level, std::uint32_t state,
                 std::uint32_t shortcut) {
    UnitDescription u;
    u.unitId = id;
    u.typeId = kMenuItemTypeId;
    u.menuCaption = caption;
    u.menuLevel = level;
    u.menuState = state;
    u.menuShortcut = shortcut;
    // menuHandler is a byte offset, an entry index times sizeof(HandlerFn); here the index is 12.
    u.menuHandler = static_cast<std::uint32_t>((0 + 12) * sizeof(HandlerFn));  // logs event 0
    return u;
  };
  // The key goes in the low word and the accelerator flag in the high word: 'N' is 0x4E and
  // FCONTROL is 0x08, so the value is 0x0008004E.
  constexpr std::uint32_t kCtrlN = 'N' | (std::uint32_t{FCONTROL} << 16);
  // Level-0 records become bar items, and level-1 records go under the level-0 record before them.
  // State 4 checks an item, 1 hides it and 2 greys it, and a "-" caption makes a separator.
  Load({MakeWindow({}), item(0x26010001, "File", 0, 0, 0), item(0x26010002, "New", 1, 4, kCtrlN),
        item(0x26010003, "-", 1, 0, 0), item(0x26010004, "Secret", 1, 1, 0), item(0x26010005, "Help", 0, 2, 0)});
  HMENU bar = GetMenu(WindowHandle());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  const auto* items = platform::MenuItems(file);
  ASSERT_EQ(items->size(), 2u);  // the hidden item is left out
  // The shortcut word is shown after a tab as "Ctrl+N".
  EXPECT_EQ((*items)[0].text, "New\tCtrl+N");
  EXPECT_TRUE((*items)[0].flags & MF_CHECKED);
  EXPECT_TRUE((*items)[1].flags & MF_SEPARATOR);
  EXPECT_TRUE((*platform::MenuItems(bar))[1].flags & MF_GRAYED);

  // Ctrl+N raises only the New item's handler and logs nothing else.
  hl->KeyDown(VK_CONTROL);
  Key('N');
  hl->KeyUp(VK_CONTROL);
  Pump();
  EXPECT_EQ(g_log, (std::vector<std::string>{"26010002:0"}));

  // Hiding an item through its property rebuilds the bar.
  FormManager::Instance().WriteProperty(kMainWindow, 0x26010005, 3, -1, 0);
  // With Help hidden through property 3 of its record, the rebuilt bar keeps only File.
  EXPECT_EQ(GetMenuItemCount(GetMenu(WindowHandle())), 1);
}

}  // namespace
}  // namespace wutest

namespace wutest {
namespace {

// Records every call, and hands out handles 1, 2, 3 and so on, because handles starts at 0 and is
// incremented before it is returned.
struct RecordingSound : SoundService {
  std::vector<std::string> calls;
  std::uint32_t Play(const void*, std::uint32_t length, bool once) override {
    calls.push_back("play " + std::to_string(length) + (once ? " once" : " loop"));
    return ++handles;
  }
  void Stop(std::uint32_t handle) override { calls.push_back("stop " + std::to_string(handle)); }
  void StopAll() override { calls.push_back("stop all"); }
  std::uint32_t handles = 0;
};

TEST_F(WindowUnitTest, BackgroundSoundIsRecognisedStartedAndRestartedAsItsModeSays) {
  RecordingSound sound;
  RuntimeApp::Instance().SetSoundService(&sound);
  // A bare 12-byte RIFF/WAVE header is enough to be recognised, and the service is given all 12
  // bytes.
  std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
  Load({MakeWindow({{window_property::kSound, wav}})});
  EXPECT_TRUE(Window()->SoundPlaying());
  FormManager& fm = FormManager::Instance();
  // Mode 1 stops handle 1 and plays the sound once as handle 2. Mode 2 then stops handle 2 and
  // plays nothing.
  fm.WriteProperty(kMainWindow, 0, 8 + window_property::kSoundPlayMode, -1, 1);
  fm.WriteProperty(kMainWindow, 0, 8 + window_property::kSoundPlayMode, -1, 2);
  EXPECT_FALSE(Window()->SoundPlaying());
  // Mode 0 plays the sound looping again, as handle 3.
  fm.WriteProperty(kMainWindow, 0, 8 + window_property::kSoundPlayMode, -1, 0);
  void* junk = MakeByteSet("not a sound", 11);
  // Bytes that are not recognised stop handle 3 and start nothing.
  fm.WriteProperty(kMainWindow, 0, 8 + window_property::kSound, -1, reinterpret_cast<std::uintptr_t>(junk));
  FreeMemory(junk);
  EXPECT_FALSE(Window()->SoundPlaying());
  void* midi = MakeByteSet("MThd\0\0\0\6", 8);
  // An 8-byte MThd header is taken as a sound and loops as handle 4.
  fm.WriteProperty(kMainWindow, 0, 8 + window_property::kSound, -1, reinterpret_cast<std::uintptr_t>(midi));
  FreeMemory(midi);
  EXPECT_TRUE(Window()->SoundPlaying());
  // Destroying the window stops handle 4. The service is then unhooked, because `sound` is a local
  // that goes out of scope.
  DestroyWindow(WindowHandle());
  RuntimeApp::Instance().SetSoundService(nullptr);
  EXPECT_EQ(sound.calls, (std::vector<std::string>{"play 12 loop", "stop 1", "play 12 once", "stop 2",
                                                    "play 12 loop", "stop 3", "play 8 loop", "stop 4"}));
}

TEST_F(WindowUnitTest, TrayNotificationsBecomeEventNineAndTheIconGoesWithTheWindow) {
  Load({MakeWindow({})});
  std::vector<std::uint8_t> file = SolidIconFile(0xFF00FF00);
  // The 22 bytes skipped are the 6-byte file header and one 16-byte entry, which leaves the image
  // itself. CreateIconFromResourceEx requires version 0x30000.
  HICON icon = CreateIconFromResourceEx(file.data() + 22, static_cast<DWORD>(file.size() - 22), TRUE, 0x30000, 16, 16, 0);
  ASSERT_NE(icon, nullptr);
  Window()->SetTrayIcon(icon, std::string(80, 't').c_str());
  EXPECT_TRUE(Window()->HasTrayIcon());
  // The 80-character tip is kept as 62 characters.
  EXPECT_EQ(Window()->TrayTip().size(), 62u);
  // The log expects left-up as 1, double-click as 2, and both right-up and context-menu as 3.
  // Mouse-move raises no event.
  for (UINT mouse : {WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP, WM_CONTEXTMENU, WM_MOUSEMOVE}) {
    SendMessageA(WindowHandle(), kTrayCallbackMessage, kTrayIconId, static_cast<LPARAM>(mouse));
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"6010000:9:1", "6010000:9:2", "6010000:9:3", "6010000:9:3"}));
  Window()->SetTrayIcon(nullptr, nullptr);
  EXPECT_FALSE(Window()->HasTrayIcon());
}

}  // namespace
}  // namespace wutest
