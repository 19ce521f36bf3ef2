/*
 * Adds each track's next samples into a 32-bit sum that the caller zeroes, then clamps that sum to
 * 16 bits.
 */
#include "mixer.h"

#include <algorithm>

namespace platform::sound {

void AddTrack(MixTrack& track, std::int32_t* sum, std::size_t n) {
  if (track.ended) return;
  if (track.pcm.empty()) {
    track.ended = true;
    return;
  }
  std::size_t i = 0;
  while (i < n) {
    if (track.position >= track.pcm.size()) {
      // A one-shot track stops here, and the rest of sum is left as it is.
      if (!track.loop) break;
      track.position = 0;
    }
    // Example: with n = 1000 and 300 samples left on a looping track, 300 are added, position
    // wraps to 0, then 700 more are added.
    std::size_t run = std::min(n - i, track.pcm.size() - track.position);
    const std::int16_t* from = track.pcm.data() + track.position;
    for (std::size_t k = 0; k < run; ++k) sum[i + k] += from[k];
    i += run;
    track.position += run;
  }
  if (!track.loop && track.position >= track.pcm.size()) track.ended = true;
}

void ClampSum(const std::int32_t* sum, std::int16_t* out, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) out[k] = static_cast<std::int16_t>(std::clamp(sum[k], -32768, 32767));
}

}  // namespace platform::sound
