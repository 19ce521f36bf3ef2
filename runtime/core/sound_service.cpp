#include "sound_service.h"

#include "platform/sound.h"

namespace ondra {

bool PlatformSoundService::Play(const void* data, std::uint32_t length, bool playOnce) {
  if (!data || length == 0) return false;
  return platform::PlaySoundBytes(data, length, !playOnce) != 0;
}

void PlatformSoundService::StopAll() { platform::StopAllSounds(); }

SoundService& PlatformSound() {
  static PlatformSoundService service;
  return service;
}

}  // namespace ondra
