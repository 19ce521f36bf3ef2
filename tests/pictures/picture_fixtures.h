// Small picture files made in memory for the tests: byte builders for the
// formats we read ourselves, and the JPEG and PNG writers of the libraries.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace picture_fixtures {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, unsigned v);
void Put32(Bytes& b, std::uint32_t v);
void Append(Bytes& b, std::initializer_list<int> bytes);

// FNV-1a over a block, for golden tables.
std::uint32_t Hash(const std::uint8_t* p, std::size_t n);

// A BMP: headers, palette (B,G,R,0 entries) and the rows as given (the caller
// pads them). A gap puts extra bytes between palette and pixels.
Bytes MakeBmp(int width, int height, int bitCount, const Bytes& palette, const Bytes& rows,
              std::uint32_t compression = 0, std::size_t gap = 0, std::uint32_t colorsUsed = 0);

// GIF LZW code stream for the indices (minimum code size m), as a plain code
// stream without sub-block framing.
Bytes LzwEncode(const Bytes& indices, int minCodeSize);
// Splits a code stream into data sub-blocks, terminator included.
Bytes SubBlocks(const Bytes& data);

struct GifFrameDesc {
  int left = 0, top = 0, width = 1, height = 1;
  int delay = -1;  // -1: no graphic-control extension
  int disposal = 0;
  int transparentIndex = -1;
  bool interlaced = false;
  Bytes localPalette;  // R,G,B triples; empty for none (2^n entries)
  Bytes indices;       // width*height, in row order (interlaced on writing)
};
// GIF89a with a global palette of R,G,B triples (2^n entries, or empty).
Bytes MakeGif(int screenWidth, int screenHeight, const Bytes& globalPalette,
              const std::vector<GifFrameDesc>& frames);

// PCX header (128 bytes) for one plane; data appended by the caller.
Bytes PcxHeader(int bits, int width, int height, int bytesPerLine, int version = 5, int planes = 1);

// JPEG of the given components (1 grey, 3 RGB, 4 CMYK) from interleaved samples.
Bytes MakeJpeg(int width, int height, int components, const Bytes& samples, int quality = 95);
// PNG from R,G,B,A pixels.
Bytes MakePng(int width, int height, const Bytes& rgba);

}  // namespace picture_fixtures
