/*
 * Builds small picture files in memory for the tests. BMP and PCX headers are written byte by
 * byte, with Put16 and Put32 storing little-endian words. GIF data goes through LzwEncode, then
 * SubBlocks, inside MakeGif. JPEG and PNG are written by libjpeg and libpng into memory buffers.
 * Every function returns a new vector and no state is shared between calls.
 */
#include "picture_fixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace picture_fixtures {

void Put16(Bytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// Low half first, so 0x12345678 is stored as 78 56 34 12.
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Each int is cut to its low 8 bits, so 256 is stored as 0 and -1 as 0xFF.
void Append(Bytes& b, std::initializer_list<int> bytes) {
  for (int v : bytes) b.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t Hash(const std::uint8_t* p, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  // An empty block hashes to the starting constant.
  return h;
}

Bytes MakeBmp(int width, int height, int bitCount, const Bytes& palette, const Bytes& rows,
              std::uint32_t compression, std::size_t gap, std::uint32_t colorsUsed) {
  // 14-byte file header plus 40-byte info header, then the palette and gap; a 16-byte palette puts
  // the pixels at 70.
  const std::uint32_t offset = static_cast<std::uint32_t>(54 + palette.size() + gap);
  Bytes b{'B', 'M'};
  Put32(b, offset + static_cast<std::uint32_t>(rows.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  // A negative height is stored as its two's complement, which is how the top-down case (-2) is
  // written.
  Put32(b, static_cast<std::uint32_t>(height));
  Put16(b, 1);
  Put16(b, bitCount);
  Put32(b, compression);
  Put32(b, static_cast<std::uint32_t>(rows.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, colorsUsed);
  Put32(b, 0);
  b.insert(b.end(), palette.begin(), palette.end());
  // The gap is filled with 0xEE rather than zeros, so its bytes differ from blank pixels.
  b.insert(b.end(), gap, 0xEE);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

Bytes LzwEncode(const Bytes& indices, int m) {
  Bytes out;
  std::uint32_t acc = 0;
  int nbits = 0;
  int width = m + 1;
  // Codes start m + 1 bits wide; with m = 8, clear is 256, end is 257, and new entries begin at
  // 258.
  const int clear = 1 << m, end = clear + 1;
  int next = clear + 2;
  std::map<std::pair<int, int>, int> table;
  // Packs each code least-significant bit first and flushes whole bytes; the first 9-bit clear
  // code gives byte 0x00 and leaves one bit pending.
  auto emit = [&](int code) {
    acc |= static_cast<std::uint32_t>(code) << nbits;
    nbits += width;
    while (nbits >= 8) {
      out.push_back(acc & 0xFF);
      acc >>= 8;
      nbits -= 8;
    }
  };
  auto reset = [&] {
    table.clear();
    width = m + 1;
    next = clear + 2;
  };
  emit(clear);
  int current = -1;
  // current holds the code for the longest prefix seen so far. When prefix + p is unknown, the
  // prefix code is emitted and prefix + p becomes a new entry.
  for (std::uint8_t p : indices) {
    if (current < 0) {
      current = p;
      continue;
    }
    auto it = table.find({current, p});
    if (it != table.end()) {
      current = it->second;
      continue;
    }
    emit(current);
    table[{current, p}] = next++;
    // The reader learns this entry one code later, and widens its codes when
    // its own next free code reaches the limit.
    if (next - 1 >= (1 << width) && width < 12) ++width;
    // The clear code goes out at the old width before reset, so no code ever reaches 4096.
    if (next >= 4093) {
      emit(clear);
      reset();
    }
    current = p;
  }
  // Flushes the last prefix; for empty indices only clear and end are written.
  if (current >= 0) emit(current);
  emit(end);
  // The leftover bits form a final byte whose upper bits are zero.
  if (nbits > 0) out.push_back(acc & 0xFF);
  return out;
}

Bytes SubBlocks(const Bytes& data) {
  Bytes b;
  for (std::size_t i = 0; i < data.size(); i += 255) {
    // 600 bytes become blocks of 255, 255 and 90, followed by the 0 terminator.
    const std::size_t n = std::min<std::size_t>(255, data.size() - i);
    b.push_back(static_cast<std::uint8_t>(n));
    b.insert(b.end(), data.begin() + i, data.begin() + i + n);
  }
  b.push_back(0);
  return b;
}

namespace {
// Smallest n with 2 << n >= entries: 256 entries give 7 and 3 entries give 1, which is the GIF
// size field for 2^(n+1) entries.
int TableBits(std::size_t entries) {
  int n = 0;
  while ((2u << n) < entries) ++n;
  return n;
}
}  // namespace

Bytes MakeGif(int screenWidth, int screenHeight, const Bytes& globalPalette,
              const std::vector<GifFrameDesc>& frames) {
  Bytes b{'G', 'I', 'F', '8', '9', 'a'};
  Put16(b, screenWidth);
  Put16(b, screenHeight);
  const std::size_t globalEntries = globalPalette.size() / 3;
  // Bit 0x80 marks a global table, and the low bits give its size; with no palette the whole byte
  // is 0.
  b.push_back(globalEntries ? 0x80 | TableBits(globalEntries) : 0);
  Append(b, {0, 0});
  b.insert(b.end(), globalPalette.begin(), globalPalette.end());
  for (const GifFrameDesc& f : frames) {
    if (f.delay >= 0) {
      Append(b, {0x21, 0xF9, 4});
      // Disposal goes in bits 2 and up; bit 0 says a transparent index follows.
      b.push_back(static_cast<std::uint8_t>((f.disposal << 2) | (f.transparentIndex >= 0 ? 1 : 0)));
      Put16(b, f.delay);
      b.push_back(static_cast<std::uint8_t>(f.transparentIndex >= 0 ? f.transparentIndex : 0));
      b.push_back(0);
    }
    b.push_back(0x2C);
    Put16(b, f.left);
    Put16(b, f.top);
    Put16(b, f.width);
    Put16(b, f.height);
    const std::size_t localEntries = f.localPalette.size() / 3;
    b.push_back(static_cast<std::uint8_t>((localEntries ? 0x80 | TableBits(localEntries) : 0) |
                                          (f.interlaced ? 0x40 : 0)));
    b.insert(b.end(), f.localPalette.begin(), f.localPalette.end());
    Bytes order = f.indices;
    // Rows are reordered into the four interlace passes; a height of 5 gives rows 0, 4, 2, 1, 3.
    if (f.interlaced) {
      order.clear();
      static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < f.height; y += kStep[pass])
          order.insert(order.end(), f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
    }
    // The minimum code size is always 8, whatever the palette size.
    const int m = 8;
    b.push_back(m);
    const Bytes sub = SubBlocks(LzwEncode(order, m));
    b.insert(b.end(), sub.begin(), sub.end());
  }
  b.push_back(0x3B);
  return b;
}

Bytes PcxHeader(int bits, int width, int height, int bytesPerLine, int version, int planes) {
  Bytes b(128, 0);
  // Byte 2 set to 1 marks run-length data; the window runs from 0,0 to width-1, height-1; planes
  // go at 65 and bytes per line at 66.
  b[0] = 10;
  b[1] = static_cast<std::uint8_t>(version);
  b[2] = 1;
  b[3] = static_cast<std::uint8_t>(bits);
  auto put16 = [&](std::size_t at, unsigned v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
  };
  put16(4, 0);
  put16(6, 0);
  put16(8, width - 1);
  put16(10, height - 1);
  b[65] = static_cast<std::uint8_t>(planes);
  put16(66, bytesPerLine);
  return b;
}

Bytes MakeJpeg(int width, int height, int components, const Bytes& samples, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The standard error manager is used, so a libjpeg error ends in its default handler rather than
  // a return value.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  // Any component count other than 1 or 3 is written as CMYK.
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Row y starts at y * width * components, so samples must hold width * height * components
    // bytes.
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + cinfo.next_scanline * width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The output is copied before the compressor is destroyed and the library's buffer is freed.
  Bytes out(mem, mem + memSize);
  jpeg_destroy_compress(&cinfo);
  std::free(mem);
  return out;
}

Bytes MakePng(int width, int height, const Bytes& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The size query writes nothing; a zero row stride means packed RGBA rows.
  if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("png size");
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("png write");
  // Trims the buffer to the size actually written.
  out.resize(size);
  return out;
}

}  // namespace picture_fixtures
