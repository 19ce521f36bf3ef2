/*
 * Tests ReadWav, which parses RIFF/WAVE bytes into a WavSound. It fills in the format fields and
 * the whole-frame count, and points samples into the caller's buffer at the first sample byte. The
 * accepted cases cover chunks in any order, padding, extensible PCM and sloppy sizes. The refused
 * cases check three things: ReadWav returns false, writes a reason, and leaves the WavSound as if
 * nothing had been read.
 */
#include <gtest/gtest.h>

#include "platform/sound.h"
#include "wav_bytes.h"

namespace soundtest {
namespace {

using platform::ReadWav;
using platform::WavSound;

// The smallest useful file: 8-bit mono at 8000 Hz, three frames.
const std::uint8_t kTinyWav[] = {
    'R', 'I', 'F', 'F', 39, 0, 0, 0, 'W', 'A', 'V', 'E',  // RIFF size 39 (odd data chunk padded)
    'f', 'm', 't', ' ', 16, 0, 0, 0,                      // format chunk, 16 bytes
    1, 0,                                                 //   PCM
    1, 0,                                                 //   one channel
    0x40, 0x1F, 0, 0,                                     //   8000 Hz
    0x40, 0x1F, 0, 0,                                     //   8000 bytes a second
    1, 0,                                                 //   block align 1
    8, 0,                                                 //   8 bits
    'd', 'a', 't', 'a', 3, 0, 0, 0,                       // data chunk, 3 bytes
    0x80, 0xFF, 0x00,                                     //   silence, top, bottom
    0,                                                    // pad byte
};

TEST(WavReader, ReadsFormatAndPointsAtTheSamples) {
  WavSound wav;
  std::string reason;
  ASSERT_TRUE(ReadWav(kTinyWav, sizeof kTinyWav, wav, &reason)) << reason;
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.bitsPerSample, 8);
  EXPECT_EQ(wav.sampleRate, 8000u);
  EXPECT_EQ(wav.frameCount, 3u);
  // 44 bytes = 12 for the RIFF header + 8+16 for the format chunk + 8 for the data chunk header.
  // The pointer goes into kTinyWav itself, with no copy made.
  EXPECT_EQ(wav.samples, kTinyWav + 44);
  // DurationMs: 12000 frames at 8000 Hz is 1.5 s, which gives 1500.
  EXPECT_EQ((WavSound{.sampleRate = 8000, .frameCount = 12000}.DurationMs()), 1500u);
}

TEST(WavReader, AcceptsTheLayoutsRealFilesHave) {
  // The extensible format body is 16 bytes + a 2-byte extension size + 22 extension bytes
  // (2+4+2+14) = 40 bytes. The sub-format's first two bytes, set to 1, mark it as PCM.
  Bytes extensible = Format(0xFFFE, 2, 22050, 16);
  Put16(extensible, 22);                           // extension size
  Put16(extensible, 16);                           // valid bits
  Put32(extensible, 3);                            // channel mask
  Put16(extensible, 1);                            // sub-format: PCM ...
  extensible.resize(extensible.size() + 14, 0xAA);  // ... and the rest of its GUID
  Bytes noRiffSize = Wav(1, 11025, 16, 5);
  // A RIFF size of zero is still accepted, so the reader walks the chunks by their own sizes.
  noRiffSize[4] = noRiffSize[5] = noRiffSize[6] = noRiffSize[7] = 0;
  Bytes junkAfterData = Wav(1, 8000, 8, 4);
  // A chunk header after the data claims 0xFFFFFFFF bytes. The file is still accepted once both
  // the format and the data have been read.
  junkAfterData.insert(junkAfterData.end(), {'L', 'I', 'S', 'T', 0xFF, 0xFF, 0xFF, 0xFF});

  // Frame counts are data bytes / (channels*bits/8). Extensible: 8/4 = 2. Padded layout: 7/1 = 7.
  // Data before format: 8/4 = 2. Partial frame: 10/4 = 2, and the 2 bytes left over are ignored.
  struct Case {
    const char* name;
    Bytes file;
    int channels, bits;
    std::uint32_t rate, frames;
  } cases[] = {
      {"16-bit stereo", Wav(2, 44100, 16, 10), 2, 16, 44100, 10},
      {"extensible PCM", Riff({Chunk("fmt ", extensible), Chunk("data", Bytes(8))}), 2, 16, 22050, 2},
      {"chunks before and between, odd one padded",
       Riff({Chunk("LIST", Bytes(5)), Chunk("fmt ", Format(1, 1, 8000, 8)), Chunk("fact", Bytes(4)),
             Chunk("data", Bytes(7))}),
       1, 8, 8000, 7},
      {"data before format", Riff({Chunk("data", Bytes(8)), Chunk("fmt ", Format(1, 2, 48000, 16))}), 2, 16, 48000,
       2},
      {"partial last frame dropped", Riff({Chunk("fmt ", Format(1, 2, 8000, 16)), Chunk("data", Bytes(10))}), 2, 16,
       8000, 2},
      {"longer format chunk", Riff({Chunk("fmt ", [] { Bytes f = Format(1, 1, 8000, 8); f.resize(18); return f; }()),
                                    Chunk("data", Bytes(2))}),
       1, 8, 8000, 2},
      {"RIFF size zero", noRiffSize, 1, 16, 11025, 5},
      {"junk after the data", junkAfterData, 1, 8, 8000, 4},
      {"odd data chunk missing its pad at the end",
       [] { Bytes b = Riff({Chunk("fmt ", Format(1, 1, 8000, 8)), Chunk("data", Bytes(3))}); b.pop_back(); return b; }(),
       1, 8, 8000, 3},
  };
  for (const Case& c : cases) {
    WavSound wav;
    std::string reason;
    ASSERT_TRUE(ReadWav(c.file.data(), c.file.size(), wav, &reason)) << c.name << ": " << reason;
    EXPECT_EQ(wav.channels, c.channels) << c.name;
    EXPECT_EQ(wav.bitsPerSample, c.bits) << c.name;
    EXPECT_EQ(wav.sampleRate, c.rate) << c.name;
    EXPECT_EQ(wav.frameCount, c.frames) << c.name;
  }
}

TEST(WavReader, RefusesMalformedAndUnsupportedFiles) {
  Bytes good = Wav(1, 8000, 8, 4);
  // Byte 24 is the first byte of the sub-format GUID: 16 base bytes + 2 extension size + 2 valid
  // bits + 4 channel mask. Setting it to 3 selects float samples.
  Bytes extensibleFloat = Format(0xFFFE, 1, 8000, 16);
  extensibleFloat.resize(40, 0);
  extensibleFloat[24] = 3;  // sub-format: IEEE float

  // The huge sizes (0xFFFFFFFF and 0xFFFFFFF8) must fail the bounds check against the bytes that
  // are really left. "No whole frame" has 3 data bytes, but a stereo 16-bit frame needs 4.
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"truncated header", Bytes(good.begin(), good.begin() + 11)},
      {"not WAVE", [&] { Bytes b = good; b[8] = 'A'; return b; }()},
      {"header only", Bytes(good.begin(), good.begin() + 12)},
      {"truncated chunk header", Bytes(good.begin(), good.begin() + 16)},
      {"format chunk cut short", Bytes(good.begin(), good.begin() + 30)},
      {"data chunk past the end", Bytes(good.begin(), good.end() - 1)},
      {"huge data size", Riff({Chunk("fmt ", Format(1, 1, 8000, 8)), Chunk("data", Bytes(4), 0xFFFFFFFF)})},
      {"huge chunk before the format", Riff({Chunk("LIST", Bytes(4), 0xFFFFFFF8), Chunk("fmt ", Format(1, 1, 8000, 8)),
                                              Chunk("data", Bytes(4))})},
      {"format shorter than 16", Riff({Chunk("fmt ", Bytes(14)), Chunk("data", Bytes(4))})},
      {"zero channels", Riff({Chunk("fmt ", Format(1, 0, 8000, 8)), Chunk("data", Bytes(4))})},
      {"three channels", Riff({Chunk("fmt ", Format(1, 3, 8000, 8)), Chunk("data", Bytes(6))})},
      {"24 bits", Riff({Chunk("fmt ", Format(1, 1, 8000, 24)), Chunk("data", Bytes(6))})},
      {"zero rate", Riff({Chunk("fmt ", Format(1, 1, 0, 8)), Chunk("data", Bytes(4))})},
      {"absurd rate", Riff({Chunk("fmt ", Format(1, 1, 0x7FFFFFFF, 8)), Chunk("data", Bytes(4))})},
      {"not PCM", Riff({Chunk("fmt ", Format(3, 1, 8000, 16)), Chunk("data", Bytes(4))})},
      {"extensible, not PCM", Riff({Chunk("fmt ", extensibleFloat), Chunk("data", Bytes(4))})},
      {"extensible too short", Riff({Chunk("fmt ", Format(0xFFFE, 1, 8000, 16)), Chunk("data", Bytes(4))})},
      {"no data chunk", Riff({Chunk("fmt ", Format(1, 1, 8000, 8))})},
      {"no format chunk", Riff({Chunk("data", Bytes(4))})},
      {"two format chunks", Riff({Chunk("fmt ", Format(1, 1, 8000, 8)), Chunk("fmt ", Format(1, 2, 8000, 8)),
                                  Chunk("data", Bytes(4))})},
      {"no whole frame", Riff({Chunk("fmt ", Format(1, 2, 8000, 16)), Chunk("data", Bytes(3))})},
  };
  for (const Case& c : cases) {
    // Channels starts at 9, so the check below proves that a refusal resets the struct.
    WavSound wav{.channels = 9};
    std::string reason;
    EXPECT_FALSE(ReadWav(c.file.data(), c.file.size(), wav, &reason)) << c.name;
    EXPECT_FALSE(reason.empty()) << c.name;
    EXPECT_EQ(wav.channels, 0) << c.name << ": a refused file leaves nothing behind";
  }
  WavSound wav;
  // A null pointer is refused even with a nonzero size. The reason argument is optional here.
  EXPECT_FALSE(ReadWav(nullptr, 100, wav));
}

}  // namespace
}  // namespace soundtest
