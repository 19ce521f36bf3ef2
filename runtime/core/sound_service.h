// The runtime's sound playback: WAV and MIDI bytes handed to the platform's
// background sound player.
#pragma once

#include "runtime/core/runtime_app.h"

namespace ondra {

class PlatformSoundService : public SoundService {
 public:
  // The sound's handle when the bytes were recognised as WAV or MIDI and
  // started, else 0.
  std::uint32_t Play(const void* data, std::uint32_t length, bool playOnce) override;
  void Stop(std::uint32_t handle) override;
  void StopAll() override;
};

// The process's one instance, installed in RuntimeApp when it is constructed.
SoundService& PlatformSound();

}  // namespace ondra
