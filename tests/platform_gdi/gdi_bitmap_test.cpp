// Bitmaps and DIBs, icons from resources, PNG output.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gdi_fixture.h"
#include "platform/internal/gdi_internal.h"
#include "support/shots.h"

using gdi_test::MemoryCanvas;

namespace {

struct Info {
  BITMAPINFOHEADER h{};
  RGBQUAD palette[256]{};
  Info(int w, int hgt, int bpp) {
    h.biSize = sizeof h;
    h.biWidth = w;
    h.biHeight = hgt;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bpp);
  }
  BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

TEST(GdiBitmap, DibRoundTripsBottomUpAndTopDown) {
  MemoryCanvas screen(1, 1);
  // A 3 x 2 24-bit bottom-up DIB: rows padded to 12 bytes, the last row first.
  const BYTE bits24[] = {
      0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,          // bottom row: red, green, blue
      255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0,    // top row: white, black, grey
  };
  Info in(3, 2, 24);
  HBITMAP bm = CreateDIBitmap(screen.dc, &in.h, CBM_INIT, bits24, in.get(), DIB_RGB_COLORS);
  ASSERT_NE(bm, nullptr);
  HGDIOBJ old = SelectObject(screen.dc, bm);
  EXPECT_EQ(GetPixel(screen.dc, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(GetPixel(screen.dc, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(screen.dc, 2, 1), RGB(0, 0, 255));
  SelectObject(screen.dc, old);

  // Read back as 32-bit top-down and as 24-bit bottom-up.
  Info top(3, -2, 32);
  std::uint32_t out32[6] = {};
  EXPECT_EQ(GetDIBits(screen.dc, bm, 0, 2, out32, top.get(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(out32[0], 0xFFFFFFu);
  EXPECT_EQ(out32[3], 0xFF0000u);  // red as B, G, R, x bytes
  EXPECT_EQ(out32[5], 0x0000FFu);
  Info bottom(3, 2, 24);
  BYTE out24[sizeof bits24] = {};
  EXPECT_EQ(GetDIBits(screen.dc, bm, 0, 2, out24, bottom.get(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(0, std::memcmp(out24, bits24, sizeof bits24));
  // Only the second scan line of a bottom-up DIB: the top row.
  BYTE line[12] = {};
  EXPECT_EQ(GetDIBits(screen.dc, bm, 1, 1, line, bottom.get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(0, std::memcmp(line, bits24 + 12, 12));
  // A header query fills in the size.
  Info query(0, 0, 0);
  EXPECT_NE(GetDIBits(screen.dc, bm, 0, 0, nullptr, query.get(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(query.h.biWidth, 3);
  EXPECT_EQ(query.h.biHeight, 2);
  DeleteObject(bm);

  // 8-bit top-down with a palette, and 4-bit.
  Info pal8(2, -1, 8);
  pal8.palette[7] = RGBQUAD{1, 2, 3, 0};
  const BYTE idx8[] = {7, 0, 0, 0};
  bm = CreateDIBitmap(screen.dc, &pal8.h, CBM_INIT, idx8, pal8.get(), DIB_RGB_COLORS);
  EXPECT_EQ(GetDIBits(screen.dc, bm, 0, 1, out32, top.get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(out32[0] & 0xFFFFFF, 0x030201u);
  DeleteObject(bm);
  Info pal4(2, 1, 4);
  pal4.palette[0xA] = RGBQUAD{9, 9, 9, 0};
  const BYTE idx4[] = {0xA0, 0, 0, 0};
  bm = CreateDIBitmap(screen.dc, &pal4.h, CBM_INIT, idx4, pal4.get(), DIB_RGB_COLORS);
  old = SelectObject(screen.dc, bm);
  EXPECT_EQ(GetPixel(screen.dc, 0, 0), RGB(9, 9, 9));
  SelectObject(screen.dc, old);
  DeleteObject(bm);

  // Bad headers are refused, not read.
  Info bad(2, 1, 7);
  EXPECT_EQ(CreateDIBitmap(screen.dc, &bad.h, CBM_INIT, idx4, bad.get(), DIB_RGB_COLORS), nullptr);
  Info huge(1 << 20, 1 << 20, 32);
  EXPECT_EQ(CreateDIBSection(screen.dc, huge.get(), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(GdiBitmap, DibSectionBitsAreLive) {
  MemoryCanvas screen(1, 1);
  Info top(2, -2, 32);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen.dc, top.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bits, nullptr);
  static_cast<std::uint32_t*>(bits)[1] = 0x00112233;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x11, 0x22, 0x33));
  SelectObject(dc, old);
  DeleteObject(dib);

  // A 24-bit bottom-up section sees drawing at once.
  Info bottom(2, 2, 24);
  dib = CreateDIBSection(screen.dc, bottom.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
  old = SelectObject(dc, dib);
  RECT r{0, 0, 1, 1};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &r, red);
  const BYTE* b = static_cast<const BYTE*>(bits);
  EXPECT_EQ(b[8 + 2], 255);  // top-left pixel lives in the second stored row
  EXPECT_EQ(b[8 + 0], 0);
  BITMAP bm;
  GetObjectA(dib, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 24);
  EXPECT_EQ(bm.bmWidthBytes, 8);
  EXPECT_EQ(bm.bmBits, bits);
  SelectObject(dc, old);
  DeleteObject(red);
  DeleteObject(dib);
  DeleteDC(dc);
}

TEST(GdiBitmap, StretchDIBitsMeasuresBottomUpSourcesFromTheBottom) {
  Info in(1, 2, 32);
  const std::uint32_t px[] = {0x0000FF, 0xFF0000};  // bottom blue, top red
  MemoryCanvas c(1, 1);
  StretchDIBits(c.dc, 0, 0, 1, 1, 0, 0, 1, 1, px, in.get(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(c.Px(0, 0), RGB(0, 0, 255));
  MemoryCanvas d(1, 2);
  SetDIBitsToDevice(d.dc, 0, 0, 1, 2, 0, 0, 0, 2, px, in.get(), DIB_RGB_COLORS);
  EXPECT_EQ(d.Px(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(d.Px(0, 1), RGB(0, 0, 255));
}

// A 2 x 2 one-bit icon resource: palette black and red; AND mask keeps the
// destination at (0, 0) and inverts it at (1, 0) (XOR bit 1 over AND bit 1 with
// palette index 1 = red, so the destination is XORed with red there).
std::vector<BYTE> IconResource() {
  std::vector<BYTE> v(40 + 8 + 8 + 8, 0);
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = 2;
  h.biHeight = 4;  // both masks
  h.biPlanes = 1;
  h.biBitCount = 1;
  std::memcpy(v.data(), &h, 40);
  v[40 + 4 + 2] = 255;  // palette[1] = red (B, G, R, 0)
  // XOR rows, bottom-up: bottom row = (1, 0), top row = (0, 1)
  v[48] = 0x80;
  v[52] = 0x40;
  // AND rows, bottom-up: bottom row = (0, 0), top row = (1, 1)
  v[56] = 0x00;
  v[60] = 0xC0;
  return v;
}

TEST(GdiBitmap, IconFromResourceDrawsThroughItsMask) {
  std::vector<BYTE> res = IconResource();
  HICON icon = CreateIconFromResourceEx(res.data(), static_cast<DWORD>(res.size()), TRUE, 0x30000, 0, 0, 0);
  ASSERT_NE(icon, nullptr);
  const COLORREF back = RGB(0, 0, 200);
  MemoryCanvas c(2, 2, back);
  EXPECT_TRUE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(c.Px(0, 0), back);                  // transparent
  EXPECT_EQ(c.Px(1, 0), RGB(255, 0, 200));      // inverted by red
  EXPECT_EQ(c.Px(0, 1), RGB(255, 0, 0));        // opaque red
  EXPECT_EQ(c.Px(1, 1), 0u);                    // opaque black
  // Stretched to 4 x 4, each pixel becomes a block.
  MemoryCanvas big(4, 4, back);
  DrawIconEx(big.dc, 0, 0, icon, 4, 4, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(big.Px(1, 3), RGB(255, 0, 0));
  EXPECT_EQ(big.Px(1, 1), back);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bm;
  GetObjectA(info.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidth, 2);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));

  // Truncated or PNG-compressed data is refused.
  EXPECT_EQ(CreateIconFromResourceEx(res.data(), 50, TRUE, 0x30000, 0, 0, 0), nullptr);
  BYTE png[48] = {0x89, 'P', 'N', 'G'};
  EXPECT_EQ(CreateIconFromResource(png, sizeof png, TRUE, 0x30000), nullptr);
}

TEST(GdiBitmap, PngWrittenAndReadBack) {
  platform::Surface s;
  s.Resize(3, 2, 0x123456);
  s.Row(1)[2] = 0xFF0000;
  std::string path = testsupport::OutputPath("gdi_png_test.png");
  ASSERT_TRUE(platform::WriteSurfacePng(s, path.c_str()));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(rgb[0], 0x12);
  EXPECT_EQ(rgb[1], 0x34);
  EXPECT_EQ(rgb[2], 0x56);
  EXPECT_EQ(rgb[15], 0xFF);
  EXPECT_EQ(rgb[16], 0x00);
  std::remove(path.c_str());
  EXPECT_FALSE(platform::WriteSurfacePng(s, "/nonexistent-dir/x.png"));
  EXPECT_FALSE(platform::WriteBitmapPng(nullptr, path.c_str()));
}

}  // namespace
