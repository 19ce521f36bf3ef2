// Recognition by the first bytes, and the file entry points.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "picture_fixtures.h"
#include "pictures/picture.h"
#include "support/shots.h"

using namespace pictures;
using picture_fixtures::Bytes;

// Each row feeds RecognizeBytes a buffer and names the kind it expects. The "bm before gif" row
// shows the checks run in a fixed order and the first signature that matches decides: 'B','M' wins
// even though a GIF header follows. The rows also pin the accepted cases. An ICO or CUR header
// with an image count of zero is refused. Only GIF87a and GIF89a pass. PCX needs 1 or 8 bits with
// version 0, 3 or 5, and version 6 is refused.
TEST(Recognize, FirstMatchInOrderWins) {
  struct Case {
    const char* name;
    Bytes bytes;
    PictureKind kind;
  };
  const Case cases[] = {
      {"bmp", {'B', 'M', 0, 0, 0, 0}, kBmp},
      {"bm before gif", {'B', 'M', 'G', 'I', 'F', '8', '9', 'a'}, kBmp},
      {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, kJpeg},
      {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A}, kPng},
      {"ico", {0, 0, 1, 0, 1, 0}, kIco},
      {"cur", {0, 0, 2, 0, 3, 0}, kCur},
      {"ico with no images", {0, 0, 1, 0, 0, 0}, kNotAPicture},
      {"gif87a", {'G', 'I', 'F', '8', '7', 'a'}, kGif},
      {"gif89a", {'G', 'I', 'F', '8', '9', 'a'}, kGif},
      {"gif88a", {'G', 'I', 'F', '8', '8', 'a'}, kNotAPicture},
      {"pcx 8-bit v5", {10, 5, 1, 8, 0, 0}, kPcx8},
      {"pcx 8-bit v0", {10, 0, 1, 8, 0, 0}, kPcx8},
      {"pcx 8-bit v6", {10, 6, 1, 8, 0, 0}, kNotAPicture},
      {"pcx 1-bit v3", {10, 3, 1, 1, 0, 0}, kPcx1},
      {"pcx 1-bit v5", {10, 5, 1, 1, 0, 0}, kPcx1},  // what current programs write
      {"pcx 1-bit v6", {10, 6, 1, 1, 0, 0}, kNotAPicture},
      {"pcx 4-bit", {10, 5, 1, 4, 0, 0}, kNotAPicture},
      {"text", {'h', 'e', 'l', 'l', 'o', '!'}, kNotAPicture},
      // Five bytes or fewer are never a picture, whatever they start with.
      {"five bytes of bmp", {'B', 'M', 0, 0, 0}, kNotAPicture},
      {"five bytes of gif", {'G', 'I', 'F', '8', '9'}, kNotAPicture},
      {"empty", {}, kNotAPicture},
  };
  // The row name is streamed into the failure message, so a failing row is identified without a
  // debugger.
  for (const Case& c : cases) EXPECT_EQ(RecognizeBytes(c.bytes.data(), c.bytes.size()), c.kind) << c.name;
  // A null pointer with a nonzero size must be rejected as kNotAPicture, not read.
  EXPECT_EQ(RecognizeBytes(nullptr, 100), kNotAPicture);
}

class PictureFiles : public ::testing::Test {
 protected:
  // Writes the bytes to a file under testsupport::OutputPath and returns its path. Binary mode
  // keeps bytes such as 0x0D and 0x0A unchanged, which the PCX and PNG signatures contain.
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::string path = testsupport::OutputPath(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
};

// RecognizeBytes accepts six bytes, but the file entry point needs eight. A GIF header plus two
// bytes is recognised, while the same header plus one byte is not. A missing file and an empty
// path also give kNotAPicture rather than failing.
TEST_F(PictureFiles, RecognizeFileNeedsEightBytes) {
  EXPECT_EQ(RecognizeFile(Write("gif8", {'G', 'I', 'F', '8', '9', 'a', 1, 0})), kGif);
  EXPECT_EQ(RecognizeFile(Write("gif7", {'G', 'I', 'F', '8', '9', 'a', 1})), kNotAPicture);
  EXPECT_EQ(RecognizeFile(testsupport::OutputPath("no-such-picture")), kNotAPicture);
  EXPECT_EQ(RecognizeFile(""), kNotAPicture);
}

TEST_F(PictureFiles, DecodeFileReadsTheWholeFile) {
  // A 1x1 24-bit BMP: one blue pixel, padded to 4 bytes.
  const Bytes bmp = picture_fixtures::MakeBmp(1, 1, 24, {}, {0xFF, 0, 0, 0});
  PicturePtr p = DecodeFile(Write("one.bmp", bmp));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, kBmp);
  // The stored row is 3 pixel bytes plus 1 padding byte, and pixels[0] is the first stored byte,
  // 0xFF.
  EXPECT_EQ(p->pixels[0], 0xFF);
  EXPECT_FALSE(DecodeFile(""));
  EXPECT_FALSE(DecodeFile(testsupport::OutputPath("no-such-picture")));
  // Nine bytes is enough to be read, but they match no signature, so decoding yields a null
  // pointer.
  EXPECT_FALSE(DecodeFile(Write("text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'})));
}

TEST(DecodedPictureRecord, ReleaseFreesAndClearsKind) {
  const Bytes bmp = picture_fixtures::MakeBmp(2, 1, 24, {}, {1, 2, 3, 4, 5, 6, 0, 0});
  PicturePtr p = DecodeBytes(bmp.data(), bmp.size());
  ASSERT_TRUE(p);
  // Two 24-bit pixels make 6 bytes. The row's 2 padding bytes, which bring it to 8, are not
  // counted in size.
  EXPECT_EQ(p->size, 6);
  p->Release();
  EXPECT_EQ(p->kind, kNotAPicture);
  EXPECT_EQ(p->pixels, nullptr);
  EXPECT_EQ(p->size, 0);
  // Release on an already released record must leave it unchanged and must not free anything
  // twice.
  p->Release();  // a second release is harmless
}
