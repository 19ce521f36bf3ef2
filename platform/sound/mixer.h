// The mixer's arithmetic, apart from the device: sounds are added sample by
// sample into a 32-bit sum, which is then clamped to 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::sound {

// One sound's samples in the output format, interleaved.
struct MixTrack {
  std::vector<std::int16_t> pcm;
  std::size_t position = 0;  // next sample to play
  bool loop = false;
  bool ended = false;  // a sound played once has given its last sample
};

// Adds the next n samples of the track to sum, wrapping to the start when it
// loops; a track played once adds what it has left and is marked ended. An
// empty track ends at once, looping or not.
void AddTrack(MixTrack& track, std::int32_t* sum, std::size_t n);
// Writes the sum as 16-bit samples, clamped.
void ClampSum(const std::int32_t* sum, std::int16_t* out, std::size_t n);

}  // namespace platform::sound
