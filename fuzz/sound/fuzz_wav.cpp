// Random bytes as a WAV file: the reader either refuses them with a reason or
// returns samples that lie wholly inside the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so that any read past the end is caught.
  std::vector<std::uint8_t> bytes(data, data + size);
  platform::WavSound wav;
  std::string reason;
  if (!platform::ReadWav(bytes.data(), bytes.size(), wav, &reason)) {
    if (reason.empty()) std::abort();
    return 0;
  }
  std::size_t length = std::size_t{wav.frameCount} * wav.channels * (wav.bitsPerSample / 8);
  if (wav.frameCount == 0 || wav.samples < bytes.data() || wav.samples + length > bytes.data() + bytes.size())
    std::abort();
  // Touch every sample, as the converter will.
  unsigned sum = 0;
  for (std::size_t i = 0; i < length; ++i) sum += wav.samples[i];
  volatile unsigned sink = sum + wav.DurationMs();
  (void)sink;
  return 0;
}
