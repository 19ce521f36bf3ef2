// GBK conversion through glibc iconv ("CP936").
//
// iconv stops at the first byte it cannot convert; the loops here record a
// replacement for the offending character, step over it and carry on, so one
// bad byte never loses the rest of a text. Each thread keeps its own
// converters because an iconv_t carries shift state and is not thread-safe.
#include "platform/gbk.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "gbk_internal.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
  // One iconv step: returns (size_t)-1 with errno set on a stop.
  std::size_t Step(const char** in, std::size_t* inLeft, char** out, std::size_t* outLeft) {
    return iconv(cd_, const_cast<char**>(in), inLeft, out, outLeft);
  }

 private:
  iconv_t cd_;
};

struct ThreadConverters {
  Converter gbkToUtf32{"UTF-32LE", "CP936"};
  Converter utf32ToGbk{"CP936", "UTF-32LE"};
  Converter utf8ToGbk{"CP936", "UTF-8"};
};

ThreadConverters& Converters() {
  thread_local ThreadConverters converters;
  return converters;
}

bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Length of the UTF-8 sequence that starts with b, or 1 for a byte that
// cannot start one (so a malformed sequence is skipped a byte at a time).
std::size_t Utf8SequenceLength(unsigned char b) {
  if (b < 0xC2) return 1;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  if (b < 0xF5) return 4;
  return 1;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::u32string DecodeWith(std::string_view gbk, char32_t replacement) {
  std::u32string result;
  result.reserve(gbk.size());
  Converter& cv = Converters().gbkToUtf32;
  if (!cv.ok()) {
    // No converter at all: keep ASCII, replace the rest character by character.
    for (std::size_t i = 0; i < gbk.size();) {
      std::size_t n = GbkCharLength(gbk.data() + i, gbk.size() - i);
      unsigned char b = static_cast<unsigned char>(gbk[i]);
      result.push_back(b < 0x80 ? b : replacement);
      i += n;
    }
    return result;
  }
  cv.Reset();
  const char* in = gbk.data();
  std::size_t inLeft = gbk.size();
  std::array<char32_t, 256> buffer;
  while (inLeft > 0) {
    char* out = reinterpret_cast<char*>(buffer.data());
    std::size_t outLeft = sizeof(buffer);
    std::size_t rc = cv.Step(&in, &inLeft, &out, &outLeft);
    int err = errno;
    std::size_t produced = (sizeof(buffer) - outLeft) / sizeof(char32_t);
    // UTF-32LE is little-endian, as is every machine we build for.
    result.append(buffer.data(), produced);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (err == E2BIG) continue;
    // EILSEQ or EINVAL: one replacement for the character iconv stopped at.
    // A well-formed lead/trail pair that is merely unmapped is skipped whole,
    // so its trail byte is not misread as a character of its own.
    result.push_back(replacement);
    std::size_t skip = GbkCharLength(in, inLeft);
    in += skip;
    inLeft -= skip;
    cv.Reset();
  }
  return result;
}

// Runs a converter into GBK over in, writing '?' for each character that does
// not convert; unitLength tells how many input bytes such a character spans.
template <typename UnitLength>
std::string EncodeLoop(Converter& cv, const char* in, std::size_t inLeft, UnitLength unitLength) {
  std::string result;
  result.reserve(inLeft);
  if (!cv.ok()) return std::string(inLeft > 0 ? 1 : 0, '?');
  cv.Reset();
  char buffer[512];
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof(buffer);
    std::size_t rc = cv.Step(&in, &inLeft, &out, &outLeft);
    int err = errno;
    result.append(buffer, sizeof(buffer) - outLeft);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (err == E2BIG) continue;
    result.push_back('?');
    std::size_t skip = err == EINVAL ? inLeft : unitLength(in, inLeft);
    in += skip;
    inLeft -= skip;
    cv.Reset();
  }
  // Flush any shift state (CP936 has none, but iconv asks for it).
  char* out = buffer;
  std::size_t outLeft = sizeof(buffer);
  cv.Step(nullptr, nullptr, &out, &outLeft);
  result.append(buffer, sizeof(buffer) - outLeft);
  return result;
}

}  // namespace

std::u32string DecodeGbk(std::string_view gbk) { return DecodeWith(gbk, kReplacement); }

std::string EncodeGbk(std::u32string_view text) {
  return EncodeLoop(Converters().utf32ToGbk, reinterpret_cast<const char*>(text.data()),
                    text.size() * sizeof(char32_t),
                    [](const char*, std::size_t left) { return std::min<std::size_t>(4, left); });
}

std::string GbkFromUtf8(std::string_view utf8) {
  return EncodeLoop(Converters().utf8ToGbk, utf8.data(), utf8.size(),
                    [](const char* p, std::size_t left) {
                      std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(*p));
                      // Stop early at a byte that cannot continue the sequence.
                      std::size_t i = 1;
                      while (i < n && i < left && (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80) ++i;
                      return i;
                    });
}

std::string Utf8FromGbk(std::string_view gbk) {
  std::string result;
  result.reserve(gbk.size() * 3 / 2);
  for (char32_t c : DecodeWith(gbk, U'?')) AppendUtf8(result, c);
  return result;
}

std::size_t GbkCharLength(const char* p, std::size_t remaining) {
  if (remaining == 0) return 0;
  if (remaining >= 2 && IsLead(static_cast<unsigned char>(p[0])) &&
      IsTrail(static_cast<unsigned char>(p[1])))
    return 2;
  return 1;
}

std::size_t GbkCharStart(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = GbkCharLength(text.data() + i, text.size() - i);
    if (pos < i + n) return i;
    i += n;
  }
  return text.size();
}

namespace text_internal {

// Decoded characters keyed by their GBK bytes: single bytes at 0..0xFF, pairs
// at (lead << 8) | trail. 0 means not looked up yet. The values never change
// once set, so relaxed atomics are enough between threads.
static std::array<std::atomic<char32_t>, 0x10000> g_charTable{};

char32_t DecodeGbkChar(const char* p, std::size_t length) {
  unsigned char b0 = static_cast<unsigned char>(p[0]);
  if (length == 1 && b0 < 0x80) return b0;
  unsigned index = length == 2 ? (b0 << 8) | static_cast<unsigned char>(p[1]) : b0;
  char32_t c = g_charTable[index].load(std::memory_order_relaxed);
  if (c != 0) return c;
  std::u32string decoded = DecodeGbk(std::string_view(p, length));
  c = decoded.size() == 1 ? decoded[0] : kReplacement;
  if (c == 0) c = kReplacement;
  g_charTable[index].store(c, std::memory_order_relaxed);
  return c;
}

std::vector<GbkChar> SplitGbk(std::string_view text) {
  std::vector<GbkChar> chars;
  chars.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = GbkCharLength(text.data() + i, text.size() - i);
    chars.push_back({DecodeGbkChar(text.data() + i, n), static_cast<std::uint32_t>(i),
                     static_cast<std::uint8_t>(n)});
    i += n;
  }
  return chars;
}

}  // namespace text_internal
}  // namespace platform
