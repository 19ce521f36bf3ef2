// Character-by-character GBK decoding for text layout, which needs to know
// which bytes each character came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::text_internal {

struct GbkChar {
  char32_t code;        // U+FFFD when the bytes do not convert
  std::uint32_t offset;  // byte offset in the text
  std::uint8_t length;   // 1 or 2 bytes
};

// Decodes one character of length 1 or 2 (as GbkCharLength measured it),
// through a process-wide table filled on first use of each character.
char32_t DecodeGbkChar(const char* p, std::size_t length);

std::vector<GbkChar> SplitGbk(std::string_view text);

}  // namespace platform::text_internal
