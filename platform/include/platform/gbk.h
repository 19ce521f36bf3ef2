// GBK text at the platform edge.
//
// Every text above the platform layer is GBK bytes with byte-count lengths;
// these helpers convert at the places that need Unicode (glyph lookup, window
// titles, clipboard, typed input). None of them fails as a whole: a byte
// sequence that does not convert becomes a replacement and the rest of the
// text converts normally.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// GBK bytes to code points. An invalid byte, an unmapped double-byte character
// and a lone lead byte at the end each become U+FFFD; a lead byte followed by
// a byte that cannot trail it becomes U+FFFD and the following byte is read
// afresh, so ASCII after a broken character survives.
std::u32string DecodeGbk(std::string_view gbk);

// Code points to GBK bytes; a code point GBK cannot hold becomes '?'.
std::string EncodeGbk(std::u32string_view text);

// UTF-8 to GBK; an unconvertible character or a malformed UTF-8 sequence
// becomes '?'.
std::string GbkFromUtf8(std::string_view utf8);

// GBK to UTF-8; a byte sequence that does not convert becomes '?'.
std::string Utf8FromGbk(std::string_view gbk);

// Length in bytes of the character starting at p: 2 for a lead byte
// (0x81..0xFE) followed by a trail byte (0x40..0xFE except 0x7F), else 1.
// Returns 0 when remaining is 0.
std::size_t GbkCharLength(const char* p, std::size_t remaining);

// Start of the character that contains byte offset pos (scanning from the
// start of the text, the only reliable way in GBK). pos >= size gives size.
std::size_t GbkCharStart(std::string_view text, std::size_t pos);

}  // namespace platform
