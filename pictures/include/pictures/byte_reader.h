// A bounds-checked reader over a block of picture bytes.
//
// Policy for malformed input, shared by every decoder in this folder:
//  - Outside bytes are only ever read through ByteReader (or through spans whose
//    bounds were checked with Has/Bytes first). A read past the end does not
//    touch memory: it yields zero and makes the reader fail, and the failure
//    sticks, so a decoder may read a whole header and check Ok() once.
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

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}

  std::size_t Size() const { return size_; }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return pos_ <= size_ ? size_ - pos_ : 0; }
  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  bool Has(std::size_t n) const { return ok_ && n <= Remaining(); }
  const std::uint8_t* Data() const { return data_; }

  std::uint8_t U8() {
    if (!Has(1)) return Failed();
    return data_[pos_++];
  }
  std::uint16_t U16() {
    if (!Has(2)) return Failed();
    std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::uint32_t U32() {
    if (!Has(4)) return Failed();
    std::uint32_t v = static_cast<std::uint32_t>(data_[pos_]) | (static_cast<std::uint32_t>(data_[pos_ + 1]) << 8) |
                      (static_cast<std::uint32_t>(data_[pos_ + 2]) << 16) |
                      (static_cast<std::uint32_t>(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  // Returns a pointer to the next n bytes and moves past them, or null (and
  // fails) when fewer remain.
  const std::uint8_t* Bytes(std::size_t n) {
    if (!Has(n)) {
      Failed();
      return nullptr;
    }
    const std::uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  bool Skip(std::size_t n) { return Bytes(n) != nullptr || n == 0; }
  // Moves to an absolute position; positions past the end fail.
  bool Seek(std::size_t pos) {
    if (!ok_ || pos > size_) {
      Failed();
      return false;
    }
    pos_ = pos;
    return true;
  }

 private:
  std::uint8_t Failed() {
    ok_ = false;
    return 0;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Little-endian loads from bytes whose bounds the caller has checked.
inline std::uint16_t LoadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t LoadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// True when width x height is a picture size every decoder accepts: both
// sides positive and at most kMaxPictureSide, and within the pixel budget.
inline bool SaneSize(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= PixelBudget();
}

}  // namespace pictures
