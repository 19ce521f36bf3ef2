// Background sound: WAV and MIDI bytes played in the background.
//
// WAV (PCM, 8 or 16 bits, mono or stereo, any common rate) is converted to the
// output format when it starts and mixed with the other playing sounds in the
// audio thread. MIDI is recognised and accepted but plays nothing.
//
// Output exists only after the sdl backend has enabled it, and the audio
// device is opened by the first sound, never at start. Without output (the
// headless backend, or no audio device) sounds are kept as silent records: a
// looping one plays until stopped, one played once ends when its length has
// passed on the platform clock (GetTickCount), so tests see what is playing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// 0 is never a handle.
using SoundHandle = std::uint32_t;

// Starts playing WAV or MIDI bytes (copied; the caller keeps its buffer).
// Returns 0 when the bytes are neither a well-formed WAV nor MIDI.
SoundHandle PlaySoundBytes(const void* data, std::size_t length, bool loop);
// Stopping a sound that has ended or was never played does nothing.
void StopSound(SoundHandle handle);
void StopAllSounds();

enum class SoundFormat { Wav, Midi };

struct PlayingSound {
  SoundHandle handle = 0;
  SoundFormat format = SoundFormat::Wav;
  bool loop = false;
  // WAV only.
  int channels = 0;
  int bitsPerSample = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t frameCount = 0;
  std::uint32_t durationMs = 0;
};

// The sounds that are playing now, oldest first.
std::vector<PlayingSound> PlayingSounds();

// Called by the sdl backend when it is installed: from then on the first
// sound starts SDL's audio subsystem and opens one device. Costs nothing.
void EnableSoundOutput();
// True once a device has been opened for playback.
bool SoundOutputOpen();

// ---- the WAV reader

// A WAV file's sample data, pointing into the bytes it was read from.
struct WavSound {
  int channels = 0;       // 1 or 2
  int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
  std::uint32_t sampleRate = 0;
  const std::uint8_t* samples = nullptr;
  std::uint32_t frameCount = 0;  // whole frames of channels * bitsPerSample / 8 bytes
  std::uint32_t DurationMs() const;
};

// Reads the RIFF chunks of a WAV file. On malformed or unsupported input
// returns false and, when reason is given, sets it to a short description.
bool ReadWav(const void* data, std::size_t length, WavSound& out, std::string* reason = nullptr);
// "RIFF" .... "WAVE" at the start.
bool LooksLikeWav(const void* data, std::size_t length);
// "MThd" at the start.
bool LooksLikeMidi(const void* data, std::size_t length);

}  // namespace platform
