// Tiny picture files built in memory: a solid 24-bit BMP and a small
// animated GIF written field by field.
#pragma once

#include <cstdint>
#include <vector>

namespace unitstest {

// A w x h 24-bit BMP of one colour (r, g, b).
inline std::vector<std::uint8_t> SolidBmp(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int stride = (w * 3 + 3) & ~3;
  const std::uint32_t size = 54 + static_cast<std::uint32_t>(stride * h);
  std::vector<std::uint8_t> f;
  auto u16 = [&](std::uint32_t v) { f.push_back(v & 0xFF), f.push_back((v >> 8) & 0xFF); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  f.push_back('B'), f.push_back('M');
  u32(size), u32(0), u32(54);                              // file header: size, reserved, pixel offset
  u32(40), u32(static_cast<std::uint32_t>(w)), u32(static_cast<std::uint32_t>(h));  // info header
  u16(1), u16(24), u32(0), u32(0), u32(0), u32(0), u32(0), u32(0);  // planes, bits, no compression
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f.push_back(b), f.push_back(g), f.push_back(r);
    for (int p = w * 3; p < stride; ++p) f.push_back(0);
  }
  return f;
}

struct GifFrameSpec {
  int left, top, width, height;
  int disposal;
  int delay;             // hundredths of a second
  int transparentIndex;  // -1: none
  std::vector<std::uint8_t> pixels;  // indices into the four-colour table
};

// A GIF89a with a four-entry global table: 0 red, 1 blue, 2 green, 3 white.
// Codes are written 3 bits wide, with a clear code before every second pixel
// so the width never grows.
inline std::vector<std::uint8_t> SmallGif(int w, int h, const std::vector<GifFrameSpec>& frames) {
  std::vector<std::uint8_t> f = {'G', 'I', 'F', '8', '9', 'a'};
  auto u16 = [&](int v) { f.push_back(v & 0xFF), f.push_back((v >> 8) & 0xFF); };
  u16(w), u16(h);
  f.push_back(0x81), f.push_back(0), f.push_back(0);  // global table of 2^(1+1) entries, background 0
  for (std::uint8_t c : {255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 255, 255}) f.push_back(c);
  for (const GifFrameSpec& s : frames) {
    f.push_back(0x21), f.push_back(0xF9), f.push_back(4);  // graphic control
    f.push_back(static_cast<std::uint8_t>((s.disposal << 2) | (s.transparentIndex >= 0 ? 1 : 0)));
    u16(s.delay);
    f.push_back(static_cast<std::uint8_t>(s.transparentIndex >= 0 ? s.transparentIndex : 0));
    f.push_back(0);
    f.push_back(0x2C), u16(s.left), u16(s.top), u16(s.width), u16(s.height), f.push_back(0);
    f.push_back(2);  // minimum code size: clear 4, end 5
    std::vector<int> codes;
    for (std::size_t i = 0; i < s.pixels.size(); ++i) {
      if (i % 2 == 0) codes.push_back(4);
      codes.push_back(s.pixels[i]);
    }
    codes.push_back(5);
    std::vector<std::uint8_t> data;
    std::uint32_t acc = 0;
    int bits = 0;
    for (int c : codes) {
      acc |= static_cast<std::uint32_t>(c) << bits;
      bits += 3;
      while (bits >= 8) data.push_back(acc & 0xFF), acc >>= 8, bits -= 8;
    }
    if (bits) data.push_back(acc & 0xFF);
    f.push_back(static_cast<std::uint8_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(0);
  }
  f.push_back(0x3B);
  return f;
}

}  // namespace unitstest
