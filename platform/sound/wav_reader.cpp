// The WAV reader: the RIFF chunk walk and the format chunk.
//
// What it accepts and what it refuses:
//  - "RIFF", a 32-bit size, "WAVE", then chunks of a four-byte id, a 32-bit
//    little-endian size and the body, padded to an even length. The RIFF size
//    itself is ignored: streaming writers leave it 0 or stale, and the chunks
//    say enough. A missing pad byte after the last chunk is not an error.
//  - The walk stops as soon as both "fmt " and "data" have been seen, so junk
//    after the samples does no harm. Any chunk met before that whose body runs
//    past the end of the bytes makes the file malformed; so does running out
//    of chunks without both.
//  - "fmt " must hold at least 16 bytes: format 1 (PCM), or 0xFFFE
//    (extensible) whose sub-format is PCM; 1 or 2 channels; 8 or 16 bits; a
//    rate from 1000 to 384000 Hz. The block alignment and byte rate in the
//    header are not trusted; the frame size comes from channels and bits.
//  - "data" is cut to whole frames; a file without a single frame is refused.
//  - Every offset is checked against the bytes left before it is used; sizes
//    are 32-bit and compared against what remains, never added blindly.
#include <cstring>

#include "platform/sound.h"

namespace platform {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kLowestRate = 1000;
constexpr std::uint32_t kHighestRate = 384000;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool Fail(std::string* reason, const char* text) {
  if (reason) *reason = text;
  return false;
}

// Reads the format chunk's body into out; false with a reason when unsupported.
bool ReadFormat(const std::uint8_t* body, std::uint32_t size, WavSound& out, std::string* reason) {
  if (size < 16) return Fail(reason, "format chunk shorter than 16 bytes");
  std::uint16_t format = U16(body);
  if (format == kFormatExtensible) {
    // cbSize (2), valid bits (2), channel mask (4), then the sub-format GUID
    // whose first two bytes are the plain format tag.
    if (size < 40) return Fail(reason, "extensible format chunk shorter than 40 bytes");
    format = U16(body + 24);
  }
  if (format != kFormatPcm) return Fail(reason, "not PCM");
  out.channels = U16(body + 2);
  out.sampleRate = U32(body + 4);
  out.bitsPerSample = U16(body + 14);
  if (out.channels != 1 && out.channels != 2) return Fail(reason, "channels other than 1 or 2");
  if (out.bitsPerSample != 8 && out.bitsPerSample != 16) return Fail(reason, "bits per sample other than 8 or 16");
  if (out.sampleRate < kLowestRate || out.sampleRate > kHighestRate) return Fail(reason, "sample rate out of range");
  return true;
}

}  // namespace

std::uint32_t WavSound::DurationMs() const {
  if (sampleRate == 0) return 0;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(frameCount) * 1000 / sampleRate);
}

bool LooksLikeWav(const void* data, std::size_t length) {
  auto p = static_cast<const std::uint8_t*>(data);
  return p && length >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0;
}

bool LooksLikeMidi(const void* data, std::size_t length) {
  auto p = static_cast<const std::uint8_t*>(data);
  return p && length >= 4 && std::memcmp(p, "MThd", 4) == 0;
}

bool ReadWav(const void* data, std::size_t length, WavSound& out, std::string* reason) {
  out = WavSound{};
  WavSound sound;
  if (!LooksLikeWav(data, length)) return Fail(reason, "no RIFF WAVE header");
  auto bytes = static_cast<const std::uint8_t*>(data);

  bool haveFormat = false;
  const std::uint8_t* samples = nullptr;
  std::uint32_t sampleBytes = 0;
  std::size_t at = 12;
  while (!(haveFormat && samples)) {
    if (length - at < 8) return Fail(reason, haveFormat ? "no data chunk" : "no format chunk");
    const std::uint8_t* header = bytes + at;
    std::uint32_t size = U32(header + 4);
    at += 8;
    if (size > length - at) return Fail(reason, "chunk runs past the end");
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (haveFormat) return Fail(reason, "second format chunk");
      if (!ReadFormat(bytes + at, size, sound, reason)) return false;
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0 && !samples) {
      samples = bytes + at;
      sampleBytes = size;
    }
    at += size;
    // The pad byte of an odd chunk; at the very end it may be missing.
    if ((size & 1) && at < length) ++at;
  }

  std::uint32_t frameBytes = static_cast<std::uint32_t>(sound.channels * sound.bitsPerSample / 8);
  sound.samples = samples;
  sound.frameCount = sampleBytes / frameBytes;
  if (sound.frameCount == 0) return Fail(reason, "no sample frames");
  out = sound;
  return true;
}

}  // namespace platform
