/*
 * Adapts the platform's sound player to SoundService. Empty input and handle 0 are ignored, and
 * one instance is built on first use as a function-local static.
 */
#include "sound_service.h"

#include "platform/sound.h"

namespace ondra {

std::uint32_t PlatformSoundService::Play(const void* data, std::uint32_t length, bool playOnce) {
  if (!data || length == 0) return 0;
  // Passes the platform the inverse of playOnce.
  return platform::PlaySoundBytes(data, length, !playOnce);
}

void PlatformSoundService::Stop(std::uint32_t handle) {
  if (handle != 0) platform::StopSound(handle);
}

void PlatformSoundService::StopAll() { platform::StopAllSounds(); }

SoundService& PlatformSound() {
  static PlatformSoundService service;
  return service;
}

}  // namespace ondra
