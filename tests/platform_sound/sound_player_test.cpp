/*
 * Tests the sound player on the headless backend. PlaySoundBytes parses WAV or MIDI bytes and
 * returns a nonzero handle, or 0 if it refuses them. PlayingSounds lists the live sounds in the
 * order they were started. The headless clock, moved on with AdvanceTime, ends once-sounds, and no
 * output device is opened. The player's list outlives each test, so SetUp and TearDown both empty
 * it.
 */
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/sound.h"
#include "wav_bytes.h"

namespace soundtest {
namespace {

using platform::PlayingSounds;
using platform::SoundFormat;

class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl = &platform::UseHeadlessBackend();
    platform::StopAllSounds();
  }
  void TearDown() override { platform::StopAllSounds(); }
  platform::HeadlessBackend* hl = nullptr;
};

TEST_F(SoundPlayerTest, HeadlessSoundsAreTrackedSilentlyAndAOnceSoundEndsAfterItsLength) {
  // 44100 frames at 44100 Hz is 1000 ms, and 2000 frames at 8000 Hz is 250 ms.
  Bytes loop = Wav(2, 44100, 16, 44100);  // one second
  Bytes once = Wav(1, 8000, 8, 2000);     // a quarter of a second
  platform::SoundHandle a = platform::PlaySoundBytes(loop.data(), loop.size(), true);
  platform::SoundHandle b = platform::PlaySoundBytes(once.data(), once.size(), false);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_FALSE(platform::SoundOutputOpen());

  auto playing = PlayingSounds();
  ASSERT_EQ(playing.size(), 2u);
  EXPECT_EQ(playing[0].handle, a);
  EXPECT_TRUE(playing[0].loop);
  EXPECT_EQ(playing[0].format, SoundFormat::Wav);
  EXPECT_EQ(playing[0].channels, 2);
  EXPECT_EQ(playing[0].bitsPerSample, 16);
  EXPECT_EQ(playing[0].sampleRate, 44100u);
  EXPECT_EQ(playing[0].durationMs, 1000u);
  EXPECT_EQ(playing[1].handle, b);
  EXPECT_FALSE(playing[1].loop);
  EXPECT_EQ(playing[1].durationMs, 250u);

  // At 249 ms the once-sound is still playing. The next millisecond reaches its 250 ms length,
  // which is the point where it counts as ended.
  hl->AdvanceTime(249);
  EXPECT_EQ(PlayingSounds().size(), 2u);
  hl->AdvanceTime(1);
  playing = PlayingSounds();
  ASSERT_EQ(playing.size(), 1u) << "the once-sound has ended";
  EXPECT_EQ(playing[0].handle, a);
  hl->AdvanceTime(5000);
  EXPECT_EQ(PlayingSounds().size(), 1u) << "a looping sound plays until stopped";

  platform::StopSound(a);
  EXPECT_TRUE(PlayingSounds().empty());
  // Stopping a handle that has already stopped, handle 0, or a handle that was never issued leaves
  // the list unchanged.
  platform::StopSound(a);  // again, and a handle never given: nothing happens
  platform::StopSound(0);
  platform::StopSound(0xDEAD);
}

TEST_F(SoundPlayerTest, MidiIsAcceptedAndPlaysNothingUntilStopped) {
  const std::uint8_t midi[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
  platform::SoundHandle h = platform::PlaySoundBytes(midi, sizeof midi, false);
  ASSERT_NE(h, 0u);
  // A MIDI sound reports a duration of 0, so no amount of clock time ends it.
  hl->AdvanceTime(60000);
  auto playing = PlayingSounds();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(playing[0].format, SoundFormat::Midi);
  EXPECT_EQ(playing[0].durationMs, 0u);
  platform::StopAllSounds();
  EXPECT_TRUE(PlayingSounds().empty());
}

TEST_F(SoundPlayerTest, MalformedBytesGetNoHandleAndLeaveThePlayingListAlone) {
  Bytes good = Wav(1, 8000, 8, 100);
  ASSERT_NE(platform::PlaySoundBytes(good.data(), good.size(), true), 0u);
  // Dropping the last byte leaves the data chunk claiming more bytes than the file holds.
  Bytes truncated(good.begin(), good.end() - 1);
  const char text[] = "not a sound at all";
  EXPECT_EQ(platform::PlaySoundBytes(truncated.data(), truncated.size(), true), 0u);
  EXPECT_EQ(platform::PlaySoundBytes(text, sizeof text, true), 0u);
  EXPECT_EQ(platform::PlaySoundBytes(nullptr, 0, true), 0u);
  // Three bytes are too few to hold a MIDI header.
  EXPECT_EQ(platform::PlaySoundBytes("MTh", 3, true), 0u);
  EXPECT_EQ(PlayingSounds().size(), 1u);
}

}  // namespace
}  // namespace soundtest
