// Writes the small files that claim huge pictures, for measuring peak memory
// and time of every picture path with /usr/bin/time -v (see
// measure_hostile.sh): a PNG whose text chunk claims 2 GB, a GIF whose
// screen is 16384 x 16384 with one 1 x 1 frame, JPEGs (sequential and
// progressive) cut short after claiming 16384 x 16384, a 64 KB GIF of garbage
// codes claiming 16384 x 16384; and each claim again at 8000 x 8000, the top
// of the default pixel budget. Beside them, valid 8000 x 8000 pictures of
// each kind that stays under 1 MB at that size: PNG, JPEG, GIF, 1-bit PCX.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "picture_fixtures.h"

using namespace picture_fixtures;

namespace {

Bytes NoiseJpeg(int w, int h, bool progressive) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
  std::srand(1);
  while (c.next_scanline < c.image_height) {
    for (auto& b : row) b = static_cast<unsigned char>(std::rand() & 0xFF);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  Bytes b(out, out + size);
  std::free(out);
  jpeg_destroy_compress(&c);
  return b;
}

// The frame header made to claim w x h, and the end marker cut off.
Bytes ClaimJpeg(Bytes b, int w, int h) {
  for (std::size_t i = 2; i + 9 < b.size(); ++i) {
    if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
      b[i + 5] = static_cast<std::uint8_t>(h >> 8), b[i + 6] = static_cast<std::uint8_t>(h);
      b[i + 7] = static_cast<std::uint8_t>(w >> 8), b[i + 8] = static_cast<std::uint8_t>(w);
      break;
    }
  }
  b.resize(b.size() - 2);
  return b;
}

Bytes GarbageGif(int side, std::size_t bytes) {
  Bytes b{'G', 'I', 'F', '8', '9', 'a'};
  Put16(b, side);
  Put16(b, side);
  Append(b, {0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x2C});
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, side);
  Put16(b, side);
  Append(b, {0, 8});
  std::srand(2);
  Bytes data(bytes);
  for (auto& x : data) x = static_cast<std::uint8_t>(std::rand() & 0xFF);
  const Bytes sub = SubBlocks(data);
  b.insert(b.end(), sub.begin(), sub.end());
  b.push_back(0x3B);
  return b;
}

// A valid PNG of side x side with soft gradients (about 200 KB at 8000 x
// 8000), written a row at a time: the largest picture the default pixel
// budget lets through, for the peak memory of a real one.
Bytes GradientPng(int side) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  Bytes row(static_cast<std::size_t>(side) * 3);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      row[x * 3] = static_cast<std::uint8_t>(x / 32);
      row[x * 3 + 1] = static_cast<std::uint8_t>(y / 32);
      row[x * 3 + 2] = 128;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A valid grey JPEG of side x side with a soft gradient (grey, as the
// smallest JPEG of this size: every 8 x 8 block costs a few bits even when
// flat).
Bytes GradientJpeg(int side) {
  Bytes samples(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      samples[static_cast<std::size_t>(y) * side + x] = static_cast<std::uint8_t>((x + y) / 64);
  return MakeJpeg(side, side, 1, samples, 75);
}

// A valid GIF of side x side, one frame of bands 64 rows high in two
// colours: long runs, so the codes stay few.
Bytes BandedGif(int side) {
  GifFrameDesc frame;
  frame.width = side;
  frame.height = side;
  frame.indices.resize(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    std::fill_n(frame.indices.begin() + static_cast<std::ptrdiff_t>(y) * side, side, static_cast<std::uint8_t>((y / 64) & 1));
  return MakeGif(side, side, {0, 0, 0, 255, 255, 255}, {frame});
}

// A valid 1-bit PCX of side x side (side a multiple of 8): vertical stripes
// 504 pixels wide, run-length coded.
Bytes StripedPcx(int side) {
  const int bytesPerLine = side / 8;
  Bytes b = PcxHeader(1, side, side, bytesPerLine, 5);
  Bytes line;
  for (int i = 0; i < bytesPerLine; ++i) line.push_back((i / 63) & 1 ? 0xFF : 0x00);
  for (int y = 0; y < side; ++y) {
    for (int i = 0; i < bytesPerLine;) {
      int run = 1;
      while (i + run < bytesPerLine && run < 63 && line[i + run] == line[i]) ++run;
      b.push_back(static_cast<std::uint8_t>(0xC0 | run));
      b.push_back(line[i]);
      i += run;
    }
  }
  return b;
}

void Write(const std::string& dir, const std::string& name, const Bytes& b) {
  const std::string path = dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
  std::printf("%s %zu bytes\n", path.c_str(), b.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hostile_inputs DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const Bytes valid = MakePng(1, 1, {0, 0, 0, 255});
  Bytes png(valid.begin(), valid.begin() + 33);  // signature and IHDR
  Append(png, {0x77, 0x35, 0x94, 0x00, 't', 'E', 'X', 't', 'T', 'i', 't', 'l', 'e', 0, 'x', 'y', 'z'});
  Write(dir, "png-text-2g.png", png);
  for (int side : {16384, 8000}) {
    const std::string s = std::to_string(side);
    Write(dir, "gif-screen-" + s + ".gif", MakeGif(side, side, {0, 0, 0, 255, 255, 255}, {{0, 0, 1, 1, -1, 0, -1, false, {}, {1}}}));
    Write(dir, "jpeg-cut-" + s + ".jpg", ClaimJpeg(NoiseJpeg(100, 100, false), side, side));
    Write(dir, "jpeg-progressive-cut-" + s + ".jpg", ClaimJpeg(NoiseJpeg(100, 100, true), side, side));
    Write(dir, "gif-garbage-" + s + ".gif", GarbageGif(side, 64000));
  }
  Write(dir, "png-valid-8000.png", GradientPng(8000));
  Write(dir, "jpeg-valid-8000.jpg", GradientJpeg(8000));
  Write(dir, "gif-valid-8000.gif", BandedGif(8000));
  Write(dir, "pcx1-valid-8000.pcx", StripedPcx(8000));
  return 0;
}
