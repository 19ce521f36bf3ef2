// WAV files for the tests, built field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A chunk: id, size (the body's unless given), body, pad byte when odd.
inline Bytes Chunk(const char* id, const Bytes& body, std::int64_t size = -1) {
  Bytes b(id, id + 4);
  Put32(b, size < 0 ? static_cast<std::uint32_t>(body.size()) : static_cast<std::uint32_t>(size));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
  return b;
}

// The 16-byte PCM format body.
inline Bytes Format(std::uint32_t format, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits) {
  Bytes b;
  Put16(b, format);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * bits / 8);  // byte rate
  Put16(b, channels * bits / 8);         // block align
  Put16(b, bits);
  return b;
}

// "RIFF", size, "WAVE" and the chunks.
inline Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b = {'R', 'I', 'F', 'F'};
  Put32(b, static_cast<std::uint32_t>(body.size() + 4));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// frames of silence in the given format.
inline Bytes Wav(std::uint32_t channels, std::uint32_t rate, std::uint32_t bits, std::uint32_t frames) {
  return Riff({Chunk("fmt ", Format(1, channels, rate, bits)), Chunk("data", Bytes(frames * channels * bits / 8))});
}

}  // namespace soundtest
