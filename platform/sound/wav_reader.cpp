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
//  - Every read goes through the checked ByteReader: sizes are 32-bit and
//    compared against what remains, never added blindly, and a chunk is read
//    as a reader of its own that ends where its body ends.
#include <cstring>

#include "platform/byte_reader.h"
#include "platform/sound.h"

namespace platform {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kLowestRate = 1000;
constexpr std::uint32_t kHighestRate = 384000;

bool Fail(std::string* reason, const char* text) {
  if (reason) *reason = text;
  return false;
}

// Reads the format chunk's body into out; false with a reason when unsupported.
bool ReadFormat(ByteReader body, WavSound& out, std::string* reason) {
  if (body.Size() < 16) return Fail(reason, "format chunk shorter than 16 bytes");
  std::uint16_t format = body.U16();
  out.channels = body.U16();
  out.sampleRate = body.U32();
  body.Skip(6);  // byte rate and block alignment: not trusted
  out.bitsPerSample = body.U16();
  if (format == kFormatExtensible) {
    // cbSize (2), valid bits (2), channel mask (4), then the sub-format GUID
    // whose first two bytes are the plain format tag.
    if (body.Size() < 40) return Fail(reason, "extensible format chunk shorter than 40 bytes");
    body.Skip(8);
    format = body.U16();
  }
  if (!body.Ok()) return Fail(reason, "format chunk cut short");
  if (format != kFormatPcm) return Fail(reason, "not PCM");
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
  ByteReader r(data, length);
  const std::uint8_t* riff = r.Bytes(4);
  r.Skip(4);
  const std::uint8_t* wave = r.Bytes(4);
  return r.Ok() && std::memcmp(riff, "RIFF", 4) == 0 && std::memcmp(wave, "WAVE", 4) == 0;
}

bool LooksLikeMidi(const void* data, std::size_t length) {
  ByteReader r(data, length);
  const std::uint8_t* magic = r.Bytes(4);
  return r.Ok() && std::memcmp(magic, "MThd", 4) == 0;
}

bool ReadWav(const void* data, std::size_t length, WavSound& out, std::string* reason) {
  out = WavSound{};
  WavSound sound;
  if (!LooksLikeWav(data, length)) return Fail(reason, "no RIFF WAVE header");
  ByteReader file(data, length);
  file.Skip(12);  // "RIFF", the RIFF size (ignored) and "WAVE"

  bool haveFormat = false;
  ByteReader samples;
  bool haveSamples = false;
  while (!(haveFormat && haveSamples)) {
    if (!file.Has(8)) return Fail(reason, haveFormat ? "no data chunk" : "no format chunk");
    const std::uint8_t* id = file.Bytes(4);
    const std::uint32_t size = file.U32();
    ByteReader body = file.Sub(size);
    if (!file.Ok()) return Fail(reason, "chunk runs past the end");
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (haveFormat) return Fail(reason, "second format chunk");
      if (!ReadFormat(body, sound, reason)) return false;
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0 && !haveSamples) {
      samples = body;
      haveSamples = true;
    }
    // The pad byte of an odd chunk; at the very end it may be missing.
    if ((size & 1) && !file.AtEnd()) file.Skip(1);
  }

  std::uint32_t frameBytes = static_cast<std::uint32_t>(sound.channels * sound.bitsPerSample / 8);
  sound.samples = samples.Data();
  sound.frameCount = static_cast<std::uint32_t>(samples.Size() / frameBytes);
  if (sound.frameCount == 0) return Fail(reason, "no sample frames");
  out = sound;
  return true;
}

}  // namespace platform
