// Fuzz target: the animation player's walk over a GIF, a few laps round.
#include <cstddef>
#include <cstdint>

#include "pictures/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<pictures::GifStream> stream = pictures::GifStream::Open(data, size);
  if (!stream) return 0;
  pictures::GifFrame frame;
  int ends = 0;
  for (int step = 0; step < 64 && ends < 2; ++step) {
    const pictures::GifStep result = stream->Next(frame);
    if (result == pictures::GifStep::kError) break;
    if (result == pictures::GifStep::kEnd) ++ends;
  }
  return 0;
}
