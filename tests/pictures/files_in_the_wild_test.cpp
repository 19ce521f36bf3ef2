// Inputs that once cost gigabytes, and valid files that once came out wrong:
// tiny files claiming huge pictures, the pixel budget, a GIF whose frames
// reach only a corner of its screen, frames wholly off the screen, an icon
// whose chosen entry is PNG, an untagged 16-bit PNG, LZW with minimum code
// size 1 and a version-5 one-bit PCX.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

#include "picture_fixtures.h"
#include "pictures/byte_reader.h"
#include "pictures/decoders.h"
#include "pictures/drawing.h"
#include "pictures/gif.h"
#include "pictures/gif_canvas.h"
#include "pictures/player.h"
#include "platform/gdi.h"

using namespace pictures;
using namespace picture_fixtures;

namespace {

void PutBe32(Bytes& b, std::uint32_t v) { Append(b, {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)}); }

// A one-pixel PNG with a chunk after IHDR that claims 2,000,000,000 bytes
// and holds a few: about 50 bytes in all.
Bytes PngWithHugeChunk(const char* type) {
  const Bytes valid = MakePng(1, 1, {0, 0, 0, 255});
  Bytes b(valid.begin(), valid.begin() + 33);  // signature and IHDR
  PutBe32(b, 2000000000u);
  b.insert(b.end(), type, type + 4);
  Append(b, {'T', 'i', 't', 'l', 'e', 0, 'x', 'y', 'z'});
  return b;
}

// A 16-bit grey PNG without gAMA, sRGB, cHRM or iCCP chunks.
Bytes UntaggedGrey16(std::uint16_t value) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<Bytes*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, 1, 1, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_byte row[2] = {static_cast<png_byte>(value >> 8), static_cast<png_byte>(value & 0xFF)};
  png_write_row(png, row);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The 32 x 32 grey-level pixel of a bitmap at (x, y).
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

}  // namespace

TEST(FilesInTheWild, PngChunkClaimingMoreThanTheFileFailsAtOnce) {
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT"}) {
    const Bytes b = PngWithHugeChunk(type);
    EXPECT_LT(b.size(), 60u);
    EXPECT_EQ(DecodeBytes(b.data(), b.size()), nullptr) << type;
    EXPECT_EQ(BytesToBitmap(b.data(), b.size()), nullptr) << type;
    const Bytes cut(b.begin(), b.begin() + 33 + 8 + 3);  // ends before a CRC would fit
    EXPECT_EQ(DecodeBytes(cut.data(), cut.size()), nullptr) << type;
  }
  // A text chunk that is really there is no reason to fail.
  const Bytes valid = MakePng(1, 1, {0, 0, 0, 255});
  Bytes withText(valid.begin(), valid.begin() + 33);
  const Bytes text = {'t', 'E', 'X', 't', 'a', 0, 'b'};
  PutBe32(withText, 3);
  withText.insert(withText.end(), text.begin(), text.end());
  const auto crc = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), text.data(), static_cast<uInt>(text.size())));
  PutBe32(withText, crc);
  withText.insert(withText.end(), valid.begin() + 33, valid.end());
  EXPECT_NE(DecodeBytes(withText.data(), withText.size()), nullptr);
}

TEST(FilesInTheWild, ScreenPastThePixelBudgetIsRefusedOnEveryPath) {
  // 35 bytes: a 16384 x 16384 screen and one 1 x 1 frame.
  const Bytes gif = MakeGif(16384, 16384, {0, 0, 0, 255, 255, 255}, {{0, 0, 1, 1, -1, 0, -1, false, {}, {1}}});
  EXPECT_LE(gif.size(), 40u);
  EXPECT_FALSE(GifStream::Open(gif.data(), gif.size()));
  EXPECT_EQ(DecodeBytes(gif.data(), gif.size()), nullptr);
  EXPECT_EQ(BytesToBitmap(gif.data(), gif.size()), nullptr);
  EXPECT_EQ(GifPlayer::Load(gif.data(), gif.size()), nullptr);
}

TEST(FilesInTheWild, PixelBudgetCanBeChanged) {
  const Bytes wide = MakeBmp(20, 10, 24, {}, Bytes(20 * 3 * 10, 0));
  const Bytes square = MakeBmp(10, 10, 24, {}, Bytes(32 * 10, 0));
  SetPixelBudget(100);
  EXPECT_EQ(PixelBudget(), 100);
  EXPECT_EQ(DecodeBytes(wide.data(), wide.size()), nullptr);
  EXPECT_NE(DecodeBytes(square.data(), square.size()), nullptr);
  SetPixelBudget(0);
  EXPECT_EQ(PixelBudget(), kDefaultPixelBudget);
  EXPECT_NE(DecodeBytes(wide.data(), wide.size()), nullptr);
}

TEST(FilesInTheWild, CanvasKeepsOnlyWhatTheFramesReach) {
  // A 7000 x 7000 screen (49 megapixels) whose frames reach 3 x 2 of it.
  const Bytes palette = {0, 0, 0, 255, 0, 0};
  const Bytes gif = MakeGif(7000, 7000, palette,
                            {{0, 0, 2, 1, 1, 0, -1, false, {}, {1, 1}},
                             {2, 1, 1, 1, 1, 0, -1, false, {}, {1}},
                             {9000, 0, 5, 5, 1, 0, -1, false, {}, Bytes(25, 1)}});  // wholly off the screen
  std::optional<GifStream> stream = GifStream::Open(gif.data(), gif.size());
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->CoverWidth(), 3);
  EXPECT_EQ(stream->CoverHeight(), 2);
  GifCanvas canvas(*stream, RGB(255, 255, 255));
  EXPECT_EQ(canvas.Width(), 7000);
  EXPECT_EQ(canvas.Pixels().size(), 6u);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(canvas.Advance(*stream));
  EXPECT_EQ(canvas.Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(canvas.Pixel(2, 1), 0xFF0000u);
  EXPECT_EQ(canvas.Pixel(2, 0), 0xFFFFFFu);
  EXPECT_EQ(canvas.Pixel(6999, 6999), 0xFFFFFFu);

  // The player paints the rest of the screen in its background.
  std::unique_ptr<GifPlayer> player = GifPlayer::Load(gif.data(), gif.size());
  ASSERT_TRUE(player);
  player->SetBackground(RGB(0, 0, 255));
  player->ResetCanvas();
  ASSERT_TRUE(player->ComposeNextFrame());
  EXPECT_EQ(player->CanvasPixel(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(player->CanvasPixel(5000, 5000), RGB(0, 0, 255));
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateBitmap(10, 10, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  ASSERT_TRUE(player->Paint(dc, RECT{0, 0, 10, 10}, 0));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 9, 9), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
}

TEST(FilesInTheWild, DisposalOfAFrameWhollyOffTheScreenTouchesNothing) {
  const Bytes palette = {0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255};  // black red green white
  // Each off-screen frame has disposal 2 and lies right of the last row,
  // below the screen, or past both; then a frame on the screen.
  const Bytes gif = MakeGif(4, 2, palette,
                            {{0, 0, 4, 2, 1, 0, -1, false, {}, Bytes(8, 1)},
                             {4, 1, 2, 1, 1, 2, -1, false, {}, {2, 2}},
                             {0, 2, 1, 3, 1, 3, -1, false, {}, {2, 2, 2}},
                             {7, 9, 1, 1, 1, 2, -1, false, {}, {2}},
                             {3, 1, 1, 1, 1, 0, -1, false, {}, {3}}});
  std::optional<GifStream> stream = GifStream::Open(gif.data(), gif.size());
  ASSERT_TRUE(stream);
  GifCanvas canvas(*stream, RGB(0, 0, 0));
  const std::vector<std::uint32_t> red(8, 0xFF0000);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(canvas.Advance(*stream));
    EXPECT_EQ(canvas.Pixels(), red) << i;
  }
  ASSERT_TRUE(canvas.Advance(*stream));
  EXPECT_EQ(canvas.Pixel(3, 1), 0xFFFFFFu);
}

TEST(FilesInTheWild, IconWhoseChosenEntryIsPng) {
  // A 16 x 16 entry first, then the PNG entry last (width byte 0 for 256,
  // colour count 0), as current icons are written; the PNG is 2 x 2.
  const Bytes png = MakePng(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, /**/ 0, 0, 255, 255, 9, 9, 9, 0});
  Bytes bmpImage;
  Put32(bmpImage, 40);
  Put32(bmpImage, 16);
  Put32(bmpImage, 32);
  Put16(bmpImage, 1);
  Put16(bmpImage, 32);
  bmpImage.resize(40 + 16 * 16 * 4, 0);
  Bytes file;
  Append(file, {0, 0, 1, 0, 2, 0});
  Append(file, {16, 16, 0, 0, 1, 0, 32, 0});
  Put32(file, static_cast<std::uint32_t>(bmpImage.size()));
  Put32(file, 6 + 32);
  Append(file, {0, 0, 0, 0, 1, 0, 32, 0});
  Put32(file, static_cast<std::uint32_t>(png.size()));
  Put32(file, static_cast<std::uint32_t>(6 + 32 + bmpImage.size()));
  file.insert(file.end(), bmpImage.begin(), bmpImage.end());
  file.insert(file.end(), png.begin(), png.end());

  PicturePtr p = DecodeBytes(file.data(), file.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, kIco);
  EXPECT_EQ(p->width, 2);
  EXPECT_EQ(p->height, 2);
  HBITMAP bitmap = BytesToBitmap(file.data(), file.size());
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(BitmapPixel(bitmap, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(BitmapPixel(bitmap, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(BitmapPixel(bitmap, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(BitmapPixel(bitmap, 1, 1), RGB(255, 255, 255));  // transparent over the white
  DeleteObject(bitmap);

  // The PNG inside is held to the same chunk rule as a PNG file.
  Bytes hostile = file;
  hostile.resize(6 + 32 + bmpImage.size() + 33);
  PutBe32(hostile, 2000000000u);
  Append(hostile, {'t', 'E', 'X', 't', 'a', 0, 'b'});
  const std::uint32_t size = static_cast<std::uint32_t>(hostile.size() - (6 + 32 + bmpImage.size()));
  std::memcpy(&hostile[6 + 16 + 8], &size, 4);
  EXPECT_EQ(DecodeBytes(hostile.data(), hostile.size()), nullptr);
}

TEST(FilesInTheWild, UntaggedSixteenBitPngIsSrgb) {
  const Bytes png = UntaggedGrey16(0x7F7F);
  PicturePtr p = DecodeBytes(png.data(), png.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(Bytes(p->pixels, p->pixels + 4), (Bytes{127, 127, 127, 255}));
}

TEST(FilesInTheWild, LzwWithMinimumCodeSizeOne) {
  const Bytes indices = {0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 1};
  const Bytes codes = LzwEncode(indices, 1);
  Bytes out(indices.size() + kLzwSlack);
  ASSERT_TRUE(DecodeLzw(1, codes.data(), codes.size(), out.data(), indices.size()));
  out.resize(indices.size());
  EXPECT_EQ(out, indices);
}

TEST(FilesInTheWild, OneBitPcxVersionFive) {
  Bytes file = PcxHeader(1, 8, 1, 2, 5);
  Append(file, {0xA5, 0});
  EXPECT_EQ(RecognizeBytes(file.data(), file.size()), kPcx1);
  PicturePtr p = DecodeBytes(file.data(), file.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, kPcx1);
  EXPECT_EQ(p->pixels[0], 0xA5);
}
