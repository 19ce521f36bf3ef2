// Writes the seed corpus of the picture fuzzers: small valid pictures of each
// format, made in memory, one folder per target.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "picture_fixtures.h"

using namespace picture_fixtures;

namespace {

// Set once by main from its one argument; every path Write builds starts with it.
std::string root;

// Makes the target's folder first, ignoring mkdir's result so an existing folder is fine; a file
// that cannot be opened is skipped without a message, and an existing one is overwritten.
void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
  const std::string dir = root + "/" + target;
  mkdir(dir.c_str(), 0755);
  const std::string path = dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Each seed goes to its decoder's folder and to the recognition-and-decode
// and deep ones.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  Write(target, name, bytes);
  // The target name is prefixed so seeds of different formats with the same name stay apart in the
  // shared folders, e.g. "gif-still.gif" beside "bmp-24bit.bmp".
  Write("decode", target + "-" + name, bytes);
  Write("deep", target + "-" + name, bytes);
}

// Byte i is i*step cut to 8 bits: Ramp(4, 100) gives 0, 100, 200, 44.
Bytes Ramp(int n, int step) {
  Bytes b(n);
  for (int i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * step);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_picture_seeds DIR\n");
    return 2;
  }
  root = argv[1];
  mkdir(root.c_str(), 0755);

  const Bytes palette4 = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  // BMP rows are padded to 4 bytes: 3 pixels of 3 bytes make 9, padded to 12, so 2 rows take 24
  // bytes.
  Seed("bmp", "24bit.bmp", MakeBmp(3, 2, 24, {}, Ramp(24, 9)));
  // A negative height stores rows top down; 2 x 2 pixels of 4 bytes is 16.
  Seed("bmp", "32bit-topdown.bmp", MakeBmp(2, -2, 32, {}, Ramp(16, 13)));
  // Ramp(1024, 1) is a full palette of 256 four-byte entries; each 3-pixel row pads to 4 bytes, 12
  // in all.
  Seed("bmp", "8bit.bmp", MakeBmp(3, 3, 8, Ramp(1024, 1), Ramp(12, 40)));
  Seed("bmp", "4bit.bmp", MakeBmp(5, 2, 4, palette4, {0x01, 0x23, 0x10, 0, 0x32, 0x10, 0x30, 0}, 0, 0, 4));
  // Ten 1-bit pixels fill 2 bytes, padded to 4, so two rows are 8 bytes.
  Seed("bmp", "1bit.bmp", MakeBmp(10, 2, 1, {0, 0, 0, 0, 255, 255, 255, 0}, {0xA5, 0x40, 0, 0, 0x5A, 0x80, 0, 0}));

  GifFrameDesc a;
  a.width = 6, a.height = 5, a.delay = 10, a.disposal = 2, a.transparentIndex = 3;
  a.indices = Ramp(30, 3);
  GifFrameDesc b;
  b.left = 1, b.top = 1, b.width = 3, b.height = 9, b.delay = 0, b.disposal = 3, b.interlaced = true;
  b.localPalette = Ramp(12, 20);
  b.indices = Ramp(27, 1);
  // The local palette is 12 bytes, four RGB entries, so indices are kept to 0..3.
  for (auto& v : b.indices) v &= 3;
  Seed("gif", "still.gif", MakeGif(6, 5, Ramp(48, 5), {a}));
  Seed("gif", "animated.gif", MakeGif(6, 10, Ramp(48, 5), {a, b}));
  // Write alone, since Seed already put these bytes in the decode and deep folders.
  Write("gif_frames", "animated.gif", MakeGif(6, 10, Ramp(48, 5), {a, b}));
  Write("gif_frames", "still.gif", MakeGif(6, 5, Ramp(48, 5), {a}));

  Bytes pcx8 = PcxHeader(8, 5, 3, 6);
  // In PCX run-length data a byte with both top bits set is a count for the next byte (0xC6
  // repeats it six times); the final 12 is the marker before a 256-colour palette.
  Append(pcx8, {1, 2, 0xC0, 4, 5, 0, 0xC6, 9, 0xC3, 7, 0xC3, 8, 12});
  const Bytes pal = Ramp(768, 3);
  // 768 bytes: 256 RGB entries.
  pcx8.insert(pcx8.end(), pal.begin(), pal.end());
  Seed("pcx", "8bit.pcx", pcx8);
  Bytes pcx1 = PcxHeader(1, 10, 2, 2, 3);
  Append(pcx1, {0xC2, 0xF0, 0x0F, 0xC1, 0xFF});
  Seed("pcx", "1bit.pcx", pcx1);

  Seed("png", "rgba.png", MakePng(4, 3, Ramp(48, 17)));
  Seed("jpeg", "colour.jpg", MakeJpeg(16, 8, 3, Ramp(16 * 8 * 3, 7), 75));
  Seed("jpeg", "grey.jpg", MakeJpeg(8, 8, 1, Ramp(64, 3), 75));
  Seed("jpeg", "cmyk.jpg", MakeJpeg(8, 8, 4, Ramp(256, 5), 75));

  Bytes ico;
  Append(ico, {0, 0, 1, 0, 2, 0});
  // Each directory entry is 16 bytes; image offsets 38 = 6 + 2 * 16 and 78 = 38 + 40.
  Append(ico, {16, 16, 16, 0, 1, 0, 4, 0, 40, 0, 0, 0, 38, 0, 0, 0});
  Append(ico, {32, 32, 16, 0, 1, 0, 4, 0, 40, 0, 0, 0, 78, 0, 0, 0});
  for (int size : {16, 32}) {
    // A 40-byte bitmap header whose height is twice the side, as icon images give it.
    Append(ico, {40, 0, 0, 0, size, 0, 0, 0, size * 2, 0, 0, 0, 1, 0, 4, 0});
    ico.insert(ico.end(), 24, 0);
  }
  Seed("icon", "two.ico", ico);
  Bytes cur = ico;
  // Type 2 turns the icon into a cursor.
  cur[2] = 2;
  Seed("icon", "two.cur", cur);

  // Small files that claim far more than they hold: each must fail (or
  // draw) at once, without the memory its claim would take.
  const Bytes valid = MakePng(1, 1, {0, 0, 0, 255});
  // 8 signature bytes plus the 25-byte IHDR chunk.
  Bytes textClaim(valid.begin(), valid.begin() + 33);  // signature and IHDR
  Append(textClaim, {0x77, 0x35, 0x94, 0x00, 't', 'E', 'X', 't', 'T', 'i', 't', 'l', 'e', 0, 'x', 'y', 'z'});
  Seed("png", "text-claims-2g.png", textClaim);
  GifFrameDesc dot;
  dot.indices = {1};
  Seed("gif", "screen-8000-frame-1.gif", MakeGif(8000, 8000, {0, 0, 0, 255, 255, 255}, {dot}));
  // 16384 is the largest side, but 16384 * 16384 is over the 64,000,000-pixel budget, while 8000 *
  // 8000 sits exactly at it.
  Seed("gif", "screen-16384-frame-1.gif", MakeGif(16384, 16384, {0, 0, 0, 255, 255, 255}, {dot}));
  GifFrameDesc away = dot;
  away.left = 9000, away.top = 9000, away.disposal = 2, away.delay = 1;
  const Bytes offScreen = MakeGif(8000, 8000, {0, 0, 0, 255, 255, 255}, {dot, away, dot});
  Seed("gif", "off-screen-disposal-2.gif", offScreen);
  Write("gif_frames", "off-screen-disposal-2.gif", offScreen);
  // Width and height 0x1F40 = 8000 little endian, a two-entry global palette, then an image
  // separator.
  Bytes garbage{'G', 'I', 'F', '8', '9', 'a', 0x40, 0x1F, 0x40, 0x1F, 0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x2C};
  Append(garbage, {0, 0, 0, 0, 0x40, 0x1F, 0x40, 0x1F, 0, 8});
  const Bytes codes = SubBlocks(Ramp(2000, 77));
  garbage.insert(garbage.end(), codes.begin(), codes.end());
  garbage.push_back(0x3B);
  Seed("gif", "garbage-codes-8000.gif", garbage);
  Write("gif_frames", "garbage-codes-8000.gif", garbage);
  // A JPEG whose frame header claims 8000 x 8000 and whose data stops early.
  Bytes jpegClaim = MakeJpeg(16, 8, 3, Ramp(16 * 8 * 3, 7), 75);
  // Finds the SOF0 marker; bytes 5 to 8 after it hold height and width big endian, set to 0x1F40 =
  // 8000.
  for (std::size_t i = 2; i + 9 < jpegClaim.size(); ++i) {
    if (jpegClaim[i] == 0xFF && jpegClaim[i + 1] == 0xC0) {
      jpegClaim[i + 5] = 0x1F, jpegClaim[i + 6] = 0x40, jpegClaim[i + 7] = 0x1F, jpegClaim[i + 8] = 0x40;
      break;
    }
  }
  // Drops the last two bytes, where a JPEG's end marker sits.
  jpegClaim.resize(jpegClaim.size() - 2);
  Seed("jpeg", "cut-claims-8000.jpg", jpegClaim);
  return 0;
}
