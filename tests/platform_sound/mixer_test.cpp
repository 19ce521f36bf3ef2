/*
 * Tests the mixer. AddTrack adds each track's PCM into a 32-bit sum buffer and moves that track's
 * position on. ClampSum then saturates the sum into 16-bit output. A looping track wraps and keeps
 * its position from one call to the next. A once-track sets ended when it runs out, and so does an
 * empty track, even one marked as looping.
 */
#include <gtest/gtest.h>

#include "mixer.h"

namespace soundtest {
namespace {

using platform::sound::AddTrack;
using platform::sound::ClampSum;
using platform::sound::MixTrack;

// The sum is kept in int32, so adding two loud tracks cannot overflow before ClampSum saturates
// the result.
std::vector<std::int16_t> Mix(std::vector<MixTrack*> tracks, std::size_t n) {
  std::vector<std::int32_t> sum(n, 0);
  for (MixTrack* t : tracks) AddTrack(*t, sum.data(), n);
  std::vector<std::int16_t> out(n);
  ClampSum(sum.data(), out.data(), n);
  return out;
}

TEST(Mixer, LoopsWrapOnceSoundsEndAndTheSumIsClamped) {
  MixTrack loop{.pcm = {1, 2, 3}, .loop = true};
  MixTrack once{.pcm = {10, 20}};
  // The loop gives 1,2,3,1,2,3,1 and the once-track adds 10,20 to the first two samples. After
  // seven samples the loop stands at index 7 mod 3 = 1.
  EXPECT_EQ(Mix({&loop, &once}, 7), (std::vector<std::int16_t>{11, 22, 3, 1, 2, 3, 1}));
  EXPECT_TRUE(once.ended);
  EXPECT_FALSE(loop.ended);
  // The loop resumes at index 1, so the next three samples are 2,3,1.
  EXPECT_EQ(Mix({&loop, &once}, 3), (std::vector<std::int16_t>{2, 3, 1})) << "the loop carries on where it was";

  // A once-sound that fills the buffer exactly has ended too.
  MixTrack exact{.pcm = {5, 5}};
  Mix({&exact}, 2);
  EXPECT_TRUE(exact.ended);

  MixTrack loudUp{.pcm = {30000, -30000, 100}};
  MixTrack loudToo{.pcm = {30000, -30000, -50}};
  // 30000+30000 = 60000 clamps to 32767, -60000 clamps to -32768, and 100-50 = 50 passes
  // unchanged.
  EXPECT_EQ(Mix({&loudUp, &loudToo}, 3), (std::vector<std::int16_t>{32767, -32768, 50}));

  MixTrack empty{.pcm = {}, .loop = true};
  EXPECT_EQ(Mix({&empty}, 2), (std::vector<std::int16_t>{0, 0}));
  EXPECT_TRUE(empty.ended) << "an empty loop must not spin";
}

}  // namespace
}  // namespace soundtest
