// Picture recognition and decoding: the bytes of a picture file become a
// decoded picture, a small record with pixel data (or an icon handle) that the
// drawing code turns into a bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace pictures {

// Format codes, as recognition reports them and as the decoded picture's kind.
enum PictureKind : std::int32_t {
  kNotAPicture = 0,
  kJpeg = 1,
  kBmp = 2,
  kIco = 3,
  kCur = 4,
  kGif = 5,
  kPcx8 = 6,
  kPcx1 = 7,
  kPng = 8,
};

// A decoded picture. The pixel block depends on the kind:
//  - kJpeg, kBmp: 24-bit B,G,R pixels, rows bottom-up, packed (width * 3 bytes);
//  - kIco, kCur: none, the icon handle holds the picture;
//  - kGif, kPcx8: an 8-bit device-independent bitmap: a BITMAPINFOHEADER with
//    a negative height (rows top-down), 256 RGBQUAD palette entries, then the
//    pixel rows each padded to a multiple of 4 bytes (for a GIF, the DIB is the
//    first frame; width and height are the logical screen size);
//  - kPcx1: monochrome rows top-down, each padded to a multiple of 2 bytes, 1 = white;
//  - kPng: 32-bit B,G,R,A pixels, rows top-down, packed (width * 4 bytes).
// The record owns its pixel block and icon; Release() frees both and sets the
// kind to 0, and the destructor releases.
struct DecodedPicture {
  std::int32_t kind = kNotAPicture;
  std::int32_t width = 0;
  std::int32_t height = 0;
  HICON icon = nullptr;
  std::uint8_t* pixels = nullptr;
  std::int32_t size = 0;

  DecodedPicture() = default;
  DecodedPicture(const DecodedPicture&) = delete;
  DecodedPicture& operator=(const DecodedPicture&) = delete;
  ~DecodedPicture() { Release(); }

  // Takes ownership of a pixel block made with NewPixelBlock.
  void AdoptPixels(std::uint8_t* block, std::int32_t bytes);
  void Release();
};

using PicturePtr = std::unique_ptr<DecodedPicture>;

// Allocates a pixel block for a decoded picture, or returns null when the
// size is not positive, does not fit the record's 32-bit size or memory is
// short. Free it with FreePixelBlock (Release does). Decoders that write
// every byte skip the clearing.
enum class BlockFill { kZeroed, kUninitialised };
std::uint8_t* NewPixelBlock(std::int64_t bytes, BlockFill fill = BlockFill::kZeroed);
void FreePixelBlock(std::uint8_t* block);

// The format of the bytes, by their first bytes; 0 for 5 bytes or fewer or
// when nothing matches.
PictureKind RecognizeBytes(const void* data, std::size_t length);
// The format of a file's first 8 bytes; 0 when it cannot be read or is shorter.
PictureKind RecognizeFile(const std::string& path);

// Decodes picture bytes of any recognised format; null on any failure.
PicturePtr DecodeBytes(const void* data, std::size_t length);
// Reads the whole file and decodes it; null for an empty or missing name.
PicturePtr DecodeFile(const std::string& path);
// Appends a file's bytes to out; false for an empty or missing name or a read
// error.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

}  // namespace pictures
