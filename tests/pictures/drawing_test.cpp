// Drawing decoded pictures: the bitmap each kind makes, transparent drawing,
// and the conversions between bytes, bitmaps and icons.
#include <gtest/gtest.h>

#include <cstring>

#include "picture_fixtures.h"
#include "pictures/byte_reader.h"
#include "pictures/decoders.h"
#include "pictures/drawing.h"
#include "platform/gdi.h"

using namespace pictures;
using namespace picture_fixtures;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kGrey = RGB(128, 128, 128);

class Canvas {
 public:
  Canvas(int w, int h, COLORREF fill) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bitmap);
    HBRUSH b = CreateSolidBrush(fill);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  COLORREF Px(int x, int y) const { return GetPixel(dc, x, y); }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// The 2x2 BMP of the decoder tests: red green / blue white.
Bytes TwoByTwoBmp() {
  return MakeBmp(2, 2, 24, {}, {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, /**/ 0, 0, 0xFF, 0, 0xFF, 0, 0, 0});
}

// An icon file with one 2x2 32-bit image: colour rows bottom-up, then the
// AND mask rows (all 0: opaque).
Bytes TwoByTwoIcon(int type) {
  Bytes image;
  Put32(image, 40);
  Put32(image, 2);
  Put32(image, 4);  // colour and mask rows
  Put16(image, 1);
  Put16(image, 32);
  image.insert(image.end(), 24, 0);
  Append(image, {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0xFF});
  Append(image, {0, 0, 0, 0, 0, 0, 0, 0});  // mask rows, 4 bytes each
  Bytes file;
  Append(file, {0, 0, type, 0, 1, 0, 2, 2, 0, 0});
  Put16(file, type == 2 ? 1 : 1);  // planes, or hot spot x
  Put16(file, type == 2 ? 1 : 32);  // bit count, or hot spot y
  Put32(file, static_cast<std::uint32_t>(image.size()));
  Put32(file, 22);
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

}  // namespace

TEST(Drawing, BmpDrawsAsIsAndStretched) {
  const Bytes file = TwoByTwoBmp();
  PicturePtr p = DecodeBytes(file.data(), file.size());
  ASSERT_TRUE(p);
  Canvas c(6, 4, kGrey);
  DrawablePtr d = MakeDrawable(c.dc, p.get(), kWhite);
  ASSERT_TRUE(d);
  Draw(*d, 0, 0, kNaturalSize, kNaturalSize, SRCCOPY);
  EXPECT_EQ(c.Px(0, 0), kRed);
  EXPECT_EQ(c.Px(1, 0), kGreen);
  EXPECT_EQ(c.Px(0, 1), kBlue);
  EXPECT_EQ(c.Px(1, 1), kWhite);
  EXPECT_EQ(c.Px(2, 0), kGrey);
  Draw(*d, 2, 0, 4, 4, SRCCOPY);  // doubled: corners keep their colours
  EXPECT_EQ(c.Px(2, 0), kRed);
  EXPECT_EQ(c.Px(5, 3), kWhite);
}

TEST(Drawing, TransparentColourLeavesTheTarget) {
  const Bytes file = TwoByTwoBmp();
  PicturePtr p = DecodeBytes(file.data(), file.size());
  Canvas c(2, 2, kGrey);
  DrawablePtr d = MakeDrawable(c.dc, p.get(), kWhite);
  ASSERT_TRUE(d);
  const COLORREF oldText = SetTextColor(c.dc, kBlue);
  Draw(*d, 0, 0, kNaturalSize, kNaturalSize, -static_cast<RasterOrTransparent>(kRed));
  EXPECT_EQ(c.Px(0, 0), kGrey);  // red was transparent
  EXPECT_EQ(c.Px(1, 0), kGreen);
  EXPECT_EQ(c.Px(0, 1), kBlue);
  EXPECT_EQ(c.Px(1, 1), kWhite);
  EXPECT_EQ(GetTextColor(c.dc), kBlue);  // the target's colours are restored
  SetTextColor(c.dc, oldText);
}

TEST(Drawing, PngIsCompositedOverTheBackground) {
  const Bytes file = MakePng(2, 1, {0, 0, 0, 128, 10, 20, 30, 0});
  PicturePtr p = DecodeBytes(file.data(), file.size());
  ASSERT_TRUE(p);
  Canvas c(2, 1, kGrey);
  DrawDecoded(c.dc, *p, 0, 0, kNaturalSize, kNaturalSize, kWhite);
  EXPECT_EQ(c.Px(0, 0), RGB(126, 126, 126));
  EXPECT_EQ(c.Px(1, 0), kWhite);
  // The decoded picture itself is not changed by drawing.
  EXPECT_EQ(p->pixels[0], 0);

  // Bytes to bitmap decodes into the bitmap itself and composites there.
  HBITMAP bitmap = BytesToBitmap(file.data(), file.size(), kGrey);
  ASSERT_TRUE(bitmap);
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, bitmap);
  EXPECT_EQ(GetPixel(src, 0, 0), RGB(63, 63, 63));
  EXPECT_EQ(GetPixel(src, 1, 0), kGrey);
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(bitmap);
  const Bytes cut(file.begin(), file.end() - 20);
  EXPECT_EQ(BytesToBitmap(cut.data(), cut.size()), nullptr);
}

TEST(Drawing, GifFrameLandsAtTheOriginOfTheScreen) {
  GifFrameDesc f;
  f.left = 2;  // offsets are not applied when drawing the still picture
  f.width = 1;
  f.height = 1;
  f.indices = {1};
  const Bytes file = MakeGif(3, 2, {0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0}, {f});
  PicturePtr p = DecodeBytes(file.data(), file.size());
  ASSERT_TRUE(p);
  Canvas c(3, 2, kGrey);
  DrawablePtr d = MakeDrawable(c.dc, p.get(), kWhite);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->width, 3);
  EXPECT_EQ(d->height, 2);
  Draw(*d, 0, 0, kNaturalSize, kNaturalSize, SRCCOPY);
  EXPECT_EQ(c.Px(0, 0), kBlue);
}

// A GIF whose screen is far larger than its frame: the drawable keeps only
// the frame's part, yet draws what a bitmap of the whole screen (the frame's
// rows at the origin, black elsewhere) draws, plain, stretched and with a
// transparent colour, and hands out a bitmap of the whole screen.
TEST(Drawing, GifScreenLargerThanItsFrameKeepsOnlyTheFrame) {
  GifFrameDesc f;
  f.width = 3;
  f.height = 2;
  f.indices = {0, 1, 2, 2, 1, 0};
  const Bytes file = MakeGif(1200, 900, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}, {f});
  PicturePtr p = DecodeBytes(file.data(), file.size());
  ASSERT_TRUE(p);
  Canvas c(64, 48, kGrey), reference(64, 48, kGrey);
  DrawablePtr d = MakeDrawable(c.dc, p.get(), kWhite);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->width, 1200);
  EXPECT_EQ(d->height, 900);
  EXPECT_EQ(d->bitmapWidth, 3);
  EXPECT_EQ(d->bitmapHeight, 2);

  // What the whole-screen bitmap drew: the same DrawablePicture over a bitmap
  // of the screen's size.
  DrawablePicture whole;
  whole.dc = reference.dc;
  whole.kind = kGif;
  whole.width = whole.bitmapWidth = 1200;
  whole.height = whole.bitmapHeight = 900;
  whole.bitmap = CreateCompatibleBitmap(reference.dc, 1200, 900);
  SetDIBits(reference.dc, whole.bitmap, 0, 2, p->pixels + kDib8PixelOffset,
            reinterpret_cast<const BITMAPINFO*>(p->pixels), DIB_RGB_COLORS);

  struct Case {
    int x, y, width, height;
    RasterOrTransparent rop;
    std::vector<POINT> points;
  };
  // Points next to the frame's edge on a stretched target are left out: a
  // smoothing stretch blends the edge with what lies beyond it.
  const Case cases[] = {
      {0, 0, 64, 48, SRCCOPY, {{20, 20}, {63, 47}}},
      {1, 1, kNaturalSize, kNaturalSize, SRCCOPY, {{1, 1}, {2, 1}, {3, 2}, {4, 1}, {1, 3}, {63, 47}}},
      {0, 0, 2400, 1800, SRCCOPY, {{0, 0}, {2, 0}, {4, 2}, {8, 0}, {0, 5}, {40, 40}}},
      {2, 2, kNaturalSize, kNaturalSize, -static_cast<RasterOrTransparent>(kRed), {{2, 2}, {3, 2}, {2, 3}, {9, 9}}},
      {2, 2, kNaturalSize, kNaturalSize, -static_cast<RasterOrTransparent>(kBlack), {{2, 2}, {3, 2}, {2, 3}, {9, 9}}},
      {0, 0, 2400, 1800, SRCINVERT, {{0, 0}, {4, 2}, {30, 30}}},
  };
  for (const Case& k : cases) {
    Draw(*d, k.x, k.y, k.width, k.height, k.rop);
    Draw(whole, k.x, k.y, k.width, k.height, k.rop);
    for (POINT pt : k.points) EXPECT_EQ(c.Px(pt.x, pt.y), reference.Px(pt.x, pt.y)) << k.rop << " " << pt.x << "," << pt.y;
  }

  HBITMAP taken = d->TakeBitmap();
  ASSERT_TRUE(taken);
  BITMAP bm{};
  GetObjectA(taken, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 1200);
  EXPECT_EQ(bm.bmHeight, 900);
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, taken);
  EXPECT_EQ(GetPixel(src, 0, 0), kRed);
  EXPECT_EQ(GetPixel(src, 2, 1), kRed);
  EXPECT_EQ(GetPixel(src, 3, 0), kBlack);
  EXPECT_EQ(GetPixel(src, 1199, 899), kBlack);
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(taken);
}

TEST(Drawing, PcxKinds) {
  Bytes pcx1 = PcxHeader(1, 2, 1, 2, 3);
  Append(pcx1, {0x80, 0});  // white, black
  PicturePtr mono = DecodeBytes(pcx1.data(), pcx1.size());
  ASSERT_TRUE(mono);
  Canvas c(2, 1, kGrey);
  DrawDecoded(c.dc, *mono, 0, 0, kNaturalSize, kNaturalSize, kWhite);
  EXPECT_EQ(c.Px(0, 0), kWhite);
  EXPECT_EQ(c.Px(1, 0), kBlack);

  Bytes pcx8 = PcxHeader(8, 2, 1, 2);
  Append(pcx8, {0, 1, 12});
  for (int i = 0; i < 256; ++i) Append(pcx8, {i == 1 ? 255 : 0, 0, i == 0 ? 255 : 0});
  PicturePtr eight = DecodeBytes(pcx8.data(), pcx8.size());
  ASSERT_TRUE(eight);
  DrawDecoded(c.dc, *eight, 0, 0, kNaturalSize, kNaturalSize, kWhite);
  EXPECT_EQ(c.Px(0, 0), kBlue);
  EXPECT_EQ(c.Px(1, 0), kRed);
}

TEST(Drawing, MakeDrawableRefusesNothingToDraw) {
  Canvas c(1, 1, kGrey);
  EXPECT_FALSE(MakeDrawable(c.dc, nullptr, kWhite));
  const Bytes file = TwoByTwoBmp();
  PicturePtr p = DecodeBytes(file.data(), file.size());
  EXPECT_FALSE(MakeDrawable(nullptr, p.get(), kWhite));
  p->Release();
  EXPECT_FALSE(MakeDrawable(c.dc, p.get(), kWhite));
}

TEST(Drawing, BitmapToBmpBytesRoundTripsAndScales) {
  const Bytes file = TwoByTwoBmp();
  HBITMAP bitmap = BytesToBitmap(file.data(), file.size());
  ASSERT_TRUE(bitmap);
  const std::vector<std::uint8_t> bmp = BitmapToBmpBytes(bitmap);
  ASSERT_EQ(bmp.size(), 14u + 40 + 16);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(LoadU32(&bmp[2]), bmp.size());
  EXPECT_EQ(LoadU32(&bmp[10]), 54u);
  PicturePtr back = DecodeBytes(bmp.data(), bmp.size());
  ASSERT_TRUE(back);
  PicturePtr original = DecodeBytes(file.data(), file.size());
  EXPECT_EQ(Bytes(back->pixels, back->pixels + back->size), Bytes(original->pixels, original->pixels + original->size));

  struct Case {
    int askW, askH, w, h;
  };
  HBITMAP big = CreateBitmap(40, 20, 1, 32, nullptr);
  for (const Case& c : {Case{0, 0, 40, 20}, Case{-50, -50, 20, 10}, Case{-5, -200, 4, 40}, Case{7, 3, 7, 3}}) {
    const std::vector<std::uint8_t> out = BitmapToBmpBytes(big, c.askW, c.askH);
    ASSERT_FALSE(out.empty());
    PicturePtr q = DecodeBytes(out.data(), out.size());
    ASSERT_TRUE(q);
    EXPECT_EQ(q->width, c.w) << c.askW;
    EXPECT_EQ(q->height, c.h) << c.askH;
  }
  DeleteObject(big);
  DeleteObject(bitmap);
  EXPECT_TRUE(BitmapToBmpBytes(nullptr).empty());
}

// JPEG and PNG bytes become a bitmap without a decoded picture in between;
// the pixels are those of the decoded picture made drawable.
TEST(Drawing, BytesToBitmapDecodesStraightIntoTheBitmap) {
  Bytes rgb, rgba, cmyk;
  for (int i = 0; i < 7 * 5; ++i) {
    Append(rgb, {i * 7 & 0xFF, 255 - i * 5, i * 11 & 0xFF});
    Append(rgba, {i * 7 & 0xFF, 255 - i * 5, i * 11 & 0xFF, i * 29 & 0xFF});
    Append(cmyk, {i * 3, i * 5, 255 - i * 2, i});
  }
  Bytes grey(rgb.begin(), rgb.begin() + 35);
  const Bytes files[] = {MakeJpeg(7, 5, 3, rgb), MakeJpeg(7, 5, 1, grey), MakeJpeg(7, 5, 4, cmyk), MakePng(7, 5, rgba)};
  for (const Bytes& file : files) {
    PicturePtr p = DecodeBytes(file.data(), file.size());
    ASSERT_TRUE(p);
    Canvas drawn(7, 5, kBlack);
    DrawDecoded(drawn.dc, *p, 0, 0, kNaturalSize, kNaturalSize, kGrey);
    HBITMAP bitmap = BytesToBitmap(file.data(), file.size(), kGrey);
    ASSERT_TRUE(bitmap);
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 5);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, bitmap);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) EXPECT_EQ(GetPixel(src, x, y), drawn.Px(x, y)) << p->kind << " " << x << "," << y;
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(bitmap);
    const Bytes cut(file.begin(), file.begin() + 40);
    EXPECT_EQ(BytesToBitmap(cut.data(), cut.size()), nullptr) << p->kind;
  }
}

TEST(Drawing, IconsBecomeIconHandlesAndWhiteBackedBitmaps) {
  const Bytes ico = TwoByTwoIcon(1);
  PicturePtr p = DecodeBytes(ico.data(), ico.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, kIco);
  EXPECT_NE(p->icon, nullptr);
  EXPECT_EQ(p->width, 2);
  EXPECT_EQ(p->height, 2);

  HBITMAP bitmap = BytesToBitmap(ico.data(), ico.size());
  ASSERT_TRUE(bitmap);
  Canvas c(2, 2, kGrey);
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, bitmap);
  EXPECT_EQ(GetPixel(src, 0, 0), kRed);    // top row: red, green
  EXPECT_EQ(GetPixel(src, 1, 1), kWhite);  // bottom row: blue, white
  EXPECT_EQ(GetPixel(src, 0, 1), kBlue);
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(bitmap);

  const Bytes cur = TwoByTwoIcon(2);
  PicturePtr asCursor = DecodeBytes(cur.data(), cur.size());
  ASSERT_TRUE(asCursor);
  EXPECT_EQ(asCursor->kind, kCur);
  HCURSOR cursor = CursorFromBytes(cur.data(), cur.size());
  EXPECT_NE(cursor, nullptr);
  if (cursor) DestroyCursor(cursor);
  EXPECT_EQ(CursorFromBytes(ico.data(), ico.size()), nullptr);  // type 1 is not a cursor
  EXPECT_EQ(CursorFromBytes(cur.data(), 22), nullptr);
}

TEST(Drawing, FileFilterText) {
  const std::string filter = PictureFileFilter();
  EXPECT_EQ(filter.substr(0, 12), "\xCB\xF9\xD3\xD0\xCD\xBC\xC6\xAC\xCE\xC4\xBC\xFE");  // 所有图片文件
  EXPECT_NE(filter.find("|*.JPG;*.PNG;*.BMP;*.GIF;*.ICO;*.CUR|"), std::string::npos);
  EXPECT_EQ(filter.substr(filter.size() - 6), "|*.*||");
}

// The drawable bitmap is filled a band of rows at a time where rows must be
// padded or composited: every row lands where it belongs, across band edges
// and for widths with and without padding.
TEST(Drawing, LargePicturesArriveRowForRow) {
  auto colour = [](int x, int y) { return RGB((x * 7 + y) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF); };
  for (int width : {4, 5, 701}) {
    const int height = 600;
    PicturePtr bgr = std::make_unique<DecodedPicture>();
    bgr->kind = kBmp;
    bgr->width = width;
    bgr->height = height;
    std::uint8_t* block = NewPixelBlock(std::int64_t{width} * height * 3);
    bgr->AdoptPixels(block, width * height * 3);
    PicturePtr bgra = std::make_unique<DecodedPicture>();
    bgra->kind = kPng;
    bgra->width = width;
    bgra->height = height;
    std::uint8_t* block4 = NewPixelBlock(std::int64_t{width} * height * 4);
    bgra->AdoptPixels(block4, width * height * 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const COLORREF c = colour(x, y);
        std::uint8_t* p = block + ((height - 1 - y) * width + x) * 3;  // bottom-up
        p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
        std::uint8_t* q = block4 + (y * width + x) * 4;  // top-down
        q[0] = GetBValue(c), q[1] = GetGValue(c), q[2] = GetRValue(c), q[3] = 255;
      }
    for (const DecodedPicture* picture : {bgr.get(), bgra.get()}) {
      Canvas c(width, height, kBlack);
      DrawablePtr d = MakeDrawable(c.dc, picture, kWhite);
      ASSERT_TRUE(d);
      Draw(*d, 0, 0, kNaturalSize, kNaturalSize, SRCCOPY);
      for (POINT p : {POINT{0, 0}, POINT{width - 1, 0}, POINT{width / 2, 435}, POINT{width / 2, 436},
                      POINT{width - 1, 497}, POINT{0, 498}, POINT{width - 1, height - 1}})
        EXPECT_EQ(c.Px(p.x, p.y), colour(p.x, p.y)) << picture->kind << " " << width << " " << p.x << "," << p.y;
    }
  }
}

// Drawing straight from the decoded pixels gives what the drawable bitmap
// gives, for every kind and placement: own size, grown and shrunk with
// smoothing, mirrored, partly off the target and clipped.
TEST(Drawing, DrawDecodedDrawsWhatTheBitmapDraws) {
  Bytes rgb;
  for (int i = 0; i < 16 * 16; ++i) Append(rgb, {i & 0xFF, (i * 7) & 0xFF, (i * 13) & 0xFF});
  Bytes rgba;
  for (int i = 0; i < 7 * 5; ++i) Append(rgba, {(i * 30) & 0xFF, 200, (i * 9) & 0xFF, (i * 40) & 0xFF});
  Bytes bmpRows;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) Append(bmpRows, {x * 50, y * 90, 255 - x * 40});
    Append(bmpRows, {0});  // rows padded to 16 bytes
  }
  GifFrameDesc frame;
  frame.width = 3;
  frame.height = 2;
  frame.indices = {0, 1, 2, 2, 1, 0};
  Bytes pcx1 = PcxHeader(1, 10, 2, 2, 3);
  Append(pcx1, {0xA1, 0xC0, 0x5A, 0x3F});
  Bytes pcx8 = PcxHeader(8, 3, 2, 3);
  Append(pcx8, {0, 1, 2, 2, 1, 0, 12});
  for (int i = 0; i < 256; ++i) Append(pcx8, {i * 100 & 0xFF, 50, 255 - i});
  const std::pair<const char*, Bytes> files[] = {
      {"bmp", MakeBmp(5, 3, 24, {}, bmpRows)},
      {"jpeg", MakeJpeg(16, 16, 3, rgb)},
      {"png", MakePng(7, 5, rgba)},
      {"gif", MakeGif(3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, {frame})},
      {"gif larger than its frame", MakeGif(40, 30, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, {frame})},
      {"pcx 1-bit", pcx1},
      {"pcx 8-bit", pcx8},
  };
  struct Place {
    int x, y, width, height;
  };
  const Place places[] = {{1, 2, kNaturalSize, kNaturalSize}, {0, 0, 47, 35}, {2, 1, 3, 2}, {40, 30, -33, -21},
                          {-4, -3, 60, 50}};
  for (const auto& [name, file] : files) {
    PicturePtr p = DecodeBytes(file.data(), file.size());
    ASSERT_TRUE(p) << name;
    for (const Place& at : places) {
      for (bool clipped : {false, true}) {
        Canvas fromBitmap(48, 36, kGrey), fromPixels(48, 36, kGrey);
        if (clipped) {
          for (HDC dc : {fromBitmap.dc, fromPixels.dc}) {
            HRGN clip = CreateRectRgn(5, 4, 30, 20);
            SelectClipRgn(dc, clip);
            DeleteObject(clip);
          }
        }
        DrawablePtr d = MakeDrawable(fromBitmap.dc, p.get(), kBlue);
        ASSERT_TRUE(d) << name;
        Draw(*d, at.x, at.y, at.width, at.height, SRCCOPY);
        DrawDecoded(fromPixels.dc, *p, at.x, at.y, at.width, at.height, kBlue);
        int differ = 0;
        for (int y = 0; y < 36; ++y)
          for (int x = 0; x < 48; ++x) differ += fromBitmap.Px(x, y) != fromPixels.Px(x, y);
        EXPECT_EQ(differ, 0) << name << " at " << at.x << "," << at.y << " " << at.width << "x" << at.height
                             << (clipped ? " clipped" : "");
      }
    }
  }
}

// A GIF whose first frame is large enough to be decoded row by row goes
// straight into the bitmap that bytes to bitmap hands out, with the pixels
// the drawable's bitmap has: the frame at the screen's origin, black where it
// does not reach, cut where it passes the screen's edge.
TEST(Drawing, BytesToBitmapTakesLargeGifFramesRowByRow) {
  auto pixelsOf = [](HBITMAP bitmap, int width, int height) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    BITMAPINFO info = platform::TopDownDib32(width, height);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), out.data(), &info, DIB_RGB_COLORS), height);
    DeleteDC(dc);
    return out;
  };
  struct Case {
    int screenWidth, screenHeight, frameWidth, frameHeight;
  };
  for (const Case& c : {Case{1200, 1000, 1100, 990}, Case{1200, 1000, 1300, 900}}) {
    GifFrameDesc frame;
    frame.width = c.frameWidth;
    frame.height = c.frameHeight;
    frame.indices.resize(static_cast<std::size_t>(c.frameWidth) * c.frameHeight);
    for (std::size_t i = 0; i < frame.indices.size(); ++i)
      frame.indices[i] = static_cast<std::uint8_t>((i / 13 + i / 7777) % 3);
    const Bytes file = MakeGif(c.screenWidth, c.screenHeight, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, {frame});
    HBITMAP fromRows = BytesToBitmap(file.data(), file.size());
    ASSERT_TRUE(fromRows);
    PicturePtr p = DecodeBytes(file.data(), file.size());
    ASSERT_TRUE(p);
    Canvas screen(1, 1, kWhite);
    DrawablePtr d = MakeDrawable(screen.dc, p.get(), kWhite);
    ASSERT_TRUE(d);
    HBITMAP fromDrawable = d->TakeBitmap();
    ASSERT_TRUE(fromDrawable);
    const auto a = pixelsOf(fromRows, c.screenWidth, c.screenHeight);
    const auto b = pixelsOf(fromDrawable, c.screenWidth, c.screenHeight);
    EXPECT_TRUE(a == b) << c.frameWidth << "x" << c.frameHeight;
    EXPECT_EQ(a.back(), 0u);  // black past the frame
    DeleteObject(fromRows);
    DeleteObject(fromDrawable);
  }
}
