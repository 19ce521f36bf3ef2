// Image lists: reading the stream form (a small annotated stream), drawing
// with and without transparency, building from a strip with a colour key,
// writing and reading back, and refusing damaged streams.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/headless.h"

namespace controlstest {
namespace {

// Two 2 x 2 images with a mask, side by side in a 4 x 2 sheet.
//   image 0: red, green / blue, (transparent)
//   image 1: (transparent), white / white, white
const std::vector<BYTE> kStream = {
    // header
    0x49, 0x4C,              // "IL"
    0x01, 0x01,              // version 0x0101
    0x02, 0x00,              // 2 images
    0x02, 0x00,              // room for 2
    0x04, 0x00,              // grow by 4
    0x02, 0x00, 0x02, 0x00,  // 2 x 2
    0xFF, 0xFF, 0xFF, 0xFF,  // no background colour
    0x19, 0x00,              // ILC_MASK | ILC_COLOR24
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // no overlays
    // images: BMP file, 4 x 2, 24 bits, bottom-up
    'B', 'M', 0x4E, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,  // file size 78, pixels at 54
    0x28, 0, 0, 0, 0x04, 0, 0, 0, 0x02, 0, 0, 0,         // header 40, width 4, height 2
    0x01, 0x00, 0x18, 0x00, 0, 0, 0, 0, 0x18, 0, 0, 0,   // 1 plane, 24 bits, BI_RGB, 24 bytes
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // row 1: blue, magenta, white, white
    0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // row 0: red, green, white, white
    // mask: BMP file, 4 x 2, 1 bit, set = transparent
    'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x3E, 0, 0, 0,  // file size 70, pixels at 62
    0x28, 0, 0, 0, 0x04, 0, 0, 0, 0x02, 0, 0, 0,
    0x01, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0x08, 0, 0, 0,  // 1 bit, 8 bytes
    0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0,   // 2 colours
    0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00,      // black, white
    0x40, 0, 0, 0,  // row 1: x = 1 transparent
    0x20, 0, 0, 0,  // row 0: x = 2 transparent
};

constexpr COLORREF kGrey = RGB(128, 128, 128);

// A 4 x 2 memory surface filled with grey.
struct Canvas {
  Canvas(int w = 4, int h = 2) {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bmp);
    HBRUSH grey = CreateSolidBrush(kGrey);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, grey);
    DeleteObject(grey);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
};

class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::UseHeadlessBackend(); }
};

TEST_F(ImageListTest, ReadsTheStreamAndDrawsWithTransparency) {
  std::vector<BYTE> bytes = kStream;
  bytes.insert(bytes.end(), {0xAA, 0xBB});  // whatever follows is left alone
  std::size_t consumed = 0;
  HIMAGELIST list = ImageList_Read(bytes.data(), bytes.size(), &consumed);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(consumed, kStream.size());
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 2);
  EXPECT_EQ(cy, 2);

  Canvas canvas;
  ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_TRANSPARENT));
  ASSERT_TRUE(ImageList_Draw(list, 1, canvas.dc, 2, 0, ILD_TRANSPARENT));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kGrey);  // transparent
  EXPECT_EQ(GetPixel(canvas.dc, 2, 0), kGrey);  // transparent
  EXPECT_EQ(GetPixel(canvas.dc, 3, 1), RGB(255, 255, 255));

  // With a background colour, ILD_NORMAL fills the transparent parts with it.
  ImageList_SetBkColor(list, RGB(255, 255, 0));
  ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_NORMAL));
  EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(255, 255, 0));
  ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_MASK));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(255, 255, 255));

  EXPECT_FALSE(ImageList_Draw(list, 2, canvas.dc, 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));  // a stale handle is recognised
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
}

TEST_F(ImageListTest, DamagedStreamsFailCleanly) {
  // Every truncation fails and consumes nothing.
  for (std::size_t n = 0; n < kStream.size(); ++n) {
    std::size_t consumed = 99;
    EXPECT_EQ(ImageList_Read(kStream.data(), n, &consumed), nullptr) << n;
    EXPECT_EQ(consumed, 0u) << n;
  }
  struct Patch {
    const char* what;
    std::size_t at;
    std::vector<BYTE> bytes;
  } patches[] = {
      {"magic", 0, {'X', 'L'}},
      {"version", 2, {0x00, 0x02}},
      {"more images than room", 4, {0x03, 0x00}},
      {"more images than the sheet holds", 4, {0x05, 0x00, 0x05, 0x00}},
      {"zero width", 10, {0x00, 0x00}},
      {"huge size", 10, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"bitmap signature", 28, {'X'}},
      {"bit count", 28 + 14 + 14, {0x07}},
      {"compression", 28 + 14 + 16, {0x01}},
      {"negative width", 28 + 14 + 4, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"pixel offset past the end", 28 + 10, {0xF0, 0xFF, 0xFF, 0xFF}},
      {"pixel offset inside the headers", 28 + 10, {0x10, 0x00, 0x00, 0x00}},
      {"header size past the end", 28 + 14, {0xF0, 0xFF, 0xFF, 0xFF}},
      {"header size below 40", 28 + 14, {0x0C, 0x00, 0x00, 0x00}},
  };
  for (const Patch& p : patches) {
    std::vector<BYTE> bytes = kStream;
    std::memcpy(bytes.data() + p.at, p.bytes.data(), p.bytes.size());
    EXPECT_EQ(ImageList_Read(bytes.data(), bytes.size(), nullptr), nullptr) << p.what;
  }
  EXPECT_EQ(ImageList_Read(nullptr, 10, nullptr), nullptr);
}

TEST_F(ImageListTest, StripWithColourKeyWritesAndReadsBack) {
  // A 6 x 3 strip of two 3 x 3 images; magenta is the transparent colour.
  BITMAPINFO info = platform::TopDownDib32(6, 3);
  void* bits = nullptr;
  HBITMAP strip = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(strip, nullptr);
  auto* px = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < 18; ++i) px[i] = (i % 2) ? 0xFF00FF : 0x0000FF00 * ((i / 6) + 1) / 3;
  px[4] = 0x123456;

  HIMAGELIST list = ImageList_Create(3, 3, ILC_MASK | ILC_COLOR24, 2, 2);
  ASSERT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  std::vector<BYTE> stream;
  ASSERT_TRUE(ImageList_Write(list, &stream));
  std::size_t consumed = 0;
  HIMAGELIST back = ImageList_Read(stream.data(), stream.size(), &consumed);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(consumed, stream.size());
  EXPECT_EQ(ImageList_GetImageCount(back), 2);

  Canvas a(6, 3), b(6, 3);
  for (int i = 0; i < 2; ++i) {
    ImageList_Draw(list, i, a.dc, 3 * i, 0, ILD_TRANSPARENT);
    ImageList_Draw(back, i, b.dc, 3 * i, 0, ILD_TRANSPARENT);
  }
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(GetPixel(a.dc, x, y), GetPixel(b.dc, x, y)) << x << "," << y;
      if ((y * 6 + x) % 2) {
        EXPECT_EQ(GetPixel(a.dc, x, y), kGrey) << x << "," << y;
      }
    }
  EXPECT_EQ(GetPixel(a.dc, 4, 0), RGB(0x12, 0x34, 0x56));
  ImageList_Destroy(list);
  ImageList_Destroy(back);
  DeleteObject(strip);
}

}  // namespace
}  // namespace controlstest
