// The one reader of outside bytes: bounds-checked, little-endian, with a
// failure that sticks.
//
// Every format this program reads from bytes it did not write itself (the
// window template, the units' KindData, the archive, image-list streams, WAV
// files, pictures) is read through ByteReader or through a face built on it.
//
// Policy for malformed input:
//  - No read ever touches memory outside the bytes given. A read that needs
//    more bytes than remain does not move the position, yields zero (or null,
//    or leaves the caller's buffer untouched), and fails the reader.
//  - The failure sticks: every later read fails as well, whatever it asks
//    for, so a caller reads a whole header in sequence and checks Ok() once.
//  - Sizes are compared against what remains, never added to the position
//    first, so a length near SIZE_MAX fails like any other length too large
//    for the data instead of wrapping around.
//  - A reader over null data has no bytes, whatever size it was given.
// Faces that must throw (the template loader, the framework's archive) read
// through a ByteReader and turn a failed one into their own exception at
// their own boundary; the reader itself never throws and never allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace platform {

// Little-endian loads from bytes whose bounds the caller has checked.
inline std::uint16_t LoadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t LoadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t LoadU64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(LoadU32(p)) | (static_cast<std::uint64_t>(LoadU32(p + 4)) << 32);
}

class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const void* data, std::size_t size)
      : data_(static_cast<const std::uint8_t*>(data)), size_(data ? size : 0) {}

  std::size_t Size() const { return size_; }
  std::size_t Position() const { return pos_; }
  // The position never passes the size; saying so in the expression lets the
  // compiler keep the decoders' hot loops free of spills.
  std::size_t Remaining() const { return pos_ <= size_ ? size_ - pos_ : 0; }
  bool AtEnd() const { return pos_ == size_; }
  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  // True while the reader has not failed and at least n bytes remain.
  bool Has(std::size_t n) const { return ok_ && n <= Remaining(); }
  const std::uint8_t* Data() const { return data_; }

  std::uint8_t U8() {
    if (!Has(1)) return Failed();
    return data_[pos_++];
  }
  std::uint16_t U16() {
    if (!Has(2)) return Failed();
    const std::uint16_t v = LoadU16(data_ + pos_);
    pos_ += 2;
    return v;
  }
  std::uint32_t U32() {
    if (!Has(4)) return Failed();
    const std::uint32_t v = LoadU32(data_ + pos_);
    pos_ += 4;
    return v;
  }
  std::uint64_t U64() {
    if (!Has(8)) return Failed();
    const std::uint64_t v = LoadU64(data_ + pos_);
    pos_ += 8;
    return v;
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  // A pointer to the next n bytes, moving past them; null (and failed) when
  // fewer remain. (Zero bytes of a reader over null data are null as well,
  // without failing; use Has or Skip to tell.)
  const std::uint8_t* Bytes(std::size_t n) {
    if (!Has(n)) {
      Failed();
      return nullptr;
    }
    const std::uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  // Copies the next n bytes to out; on failure out is left as it was.
  bool Read(void* out, std::size_t n) {
    if (!Has(n)) {
      Failed();
      return false;
    }
    if (n) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  bool Skip(std::size_t n) {
    if (!Has(n)) {
      Failed();
      return false;
    }
    pos_ += n;
    return true;
  }
  // Moves to an absolute position; a position past the end fails.
  bool Seek(std::size_t pos) {
    if (!ok_ || pos > size_) {
      Failed();
      return false;
    }
    pos_ = pos;
    return true;
  }

  // The next n bytes as a reader of their own, moving past them. When fewer
  // remain, this reader fails and the one returned is empty and failed.
  ByteReader Sub(std::size_t n) {
    ByteReader sub;
    if (!Has(n)) {
      Failed();
      sub.Fail();
      return sub;
    }
    sub = ByteReader(data_ + pos_, n);
    pos_ += n;
    return sub;
  }
  // A 32-bit length, then that many bytes. Empty on failure.
  std::span<const std::uint8_t> Block32() {
    const std::uint32_t n = U32();
    if (!Has(n)) {
      Failed();
      return {};
    }
    std::span<const std::uint8_t> block(data_ + pos_, n);
    pos_ += n;
    return block;
  }
  // The bytes up to the next zero byte, moving past the zero. A text with no
  // zero before the end fails.
  std::string_view ZeroText() {
    if (!ok_) return {};
    const void* zero = AtEnd() ? nullptr : std::memchr(data_ + pos_, 0, Remaining());
    if (!zero) {
      Failed();
      return {};
    }
    const std::size_t n = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - (data_ + pos_));
    std::string_view text(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n + 1;
    return text;
  }

 private:
  std::uint8_t Failed() {
    ok_ = false;
    return 0;
  }

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace platform
