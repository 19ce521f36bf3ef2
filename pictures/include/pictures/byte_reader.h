// The bounds-checked reader over a block of picture bytes, and the size rules
// every decoder shares.
//
// Policy for malformed input, shared by every decoder in this folder:
//  - Outside bytes are only ever read through ByteReader (or through spans whose
//    bounds were checked with Has/Bytes first). A read past the end does not
//    touch memory: it yields zero and makes the reader fail, and the failure
//    sticks, so a decoder may read a whole header and check Ok() once (the
//    rules of platform/byte_reader.h).
//  - Every size taken from the data is checked before anything is allocated:
//    the arithmetic is done in 64 bits, each side is capped at
//    kMaxPictureSide, the pixel count of any picture, frame or canvas at the
//    pixel budget (PixelBudget, 64 megapixels unless set otherwise), and
//    where the format allows it the claimed size must be plausible for the
//    number of bytes that carry it (a 30-byte file never makes us allocate
//    gigabytes). Libraries are held to the same rule: a PNG chunk that claims
//    more bytes than the file has fails before libpng sees it, and libjpeg's
//    working memory is capped.
//  - A decoder that meets bad data returns null and frees what it allocated;
//    it never returns a half-filled picture as success, and never aborts.
//  - Tolerated quirks are listed where they are tolerated: a GIF frame whose
//    code stream ends without an end code keeps the pixels decoded so far
//    (the rest are index 0); a GIF whose bytes stop where the next block would
//    start ends there as if the trailer were present; a JPEG that ends early
//    is completed by the library with an end marker; BMP palette entries the
//    file does not give are black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/byte_reader.h"

namespace pictures {

// The largest width or height any decoder accepts.
inline constexpr std::int64_t kMaxPictureSide = 16384;

// The most pixels a picture (or a GIF frame or canvas) may have, checked
// before its pixels are allocated; ImageMagick and other tools ship with
// resource limits of this order. SetPixelBudget changes it for the whole
// process (a value of 0 or less brings back the default).
inline constexpr std::int64_t kDefaultPixelBudget = 64'000'000;
std::int64_t PixelBudget();
void SetPixelBudget(std::int64_t pixels);

// The platform's checked reader (platform/byte_reader.h), under the name the
// decoders have always used.
using ByteReader = platform::ByteReader;
using platform::LoadU16;
using platform::LoadU32;

// True when width x height is a picture size every decoder accepts: both
// sides positive and at most kMaxPictureSide, and within the pixel budget.
inline bool SaneSize(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= PixelBudget();
}

}  // namespace pictures
