// The writer beside ByteReader: little-endian words and length-prefixed runs
// appended to a vector, for the byte formats this program writes itself (the
// units' KindData, page lists, the window template).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ByteWriter {
 public:
  ByteWriter& U16(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  ByteWriter& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  ByteWriter& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
  // The bytes as they are.
  ByteWriter& Raw(const void* data, std::size_t length) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (length) out_.insert(out_.end(), p, p + length);
    return *this;
  }
  // A 32-bit length, then the bytes.
  ByteWriter& Bytes(const void* data, std::size_t length) {
    U32(static_cast<std::uint32_t>(length));
    return Raw(data, length);
  }
  ByteWriter& Bytes(const std::vector<std::uint8_t>& bytes) { return Bytes(bytes.data(), bytes.size()); }
  // A text as a byte run: its length, then its bytes without a terminator.
  ByteWriter& Text(const std::string& text) { return Bytes(text.data(), text.size()); }

  std::vector<std::uint8_t>& Data() { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

}  // namespace platform
