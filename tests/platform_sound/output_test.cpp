// Playback through a real SDL audio device, SDL's dummy driver standing in
// for a sound card. A process of its own: once output is enabled, sounds end
// by the audio thread's pace, not by the virtual clock the other tests use.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sound.h"
#include "wav_bytes.h"

namespace soundtest {
namespace {

TEST(SoundOutput, TheFirstSoundOpensTheDeviceAndSoundsOfAnyFormatPlayTogether) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::EnableSoundOutput();
  EXPECT_FALSE(platform::SoundOutputOpen()) << "nothing is opened before a sound plays";

  Bytes stereo = Wav(2, 44100, 16, 44100 * 30);  // thirty seconds each, so neither ends during the test
  Bytes mono = Wav(1, 11025, 8, 11025 * 30);
  platform::SoundHandle a = platform::PlaySoundBytes(stereo.data(), stereo.size(), true);
  platform::SoundHandle b = platform::PlaySoundBytes(mono.data(), mono.size(), false);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_TRUE(platform::SoundOutputOpen());
  stereo.assign(stereo.size(), 0xEE);  // the player keeps its own copy
  ASSERT_EQ(platform::PlayingSounds().size(), 2u);

  const std::uint8_t midi[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  EXPECT_NE(platform::PlaySoundBytes(midi, sizeof midi, true), 0u);
  EXPECT_EQ(platform::PlayingSounds().size(), 3u);

  platform::StopSound(a);
  EXPECT_EQ(platform::PlayingSounds().size(), 2u);
  platform::StopAllSounds();
  EXPECT_TRUE(platform::PlayingSounds().empty());
}

}  // namespace
}  // namespace soundtest
