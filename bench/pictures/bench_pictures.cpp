// Decoder speed. Each format is measured beside a reference run on the same
// bytes in the same process: stb_image and giflib (plus the conversion to
// the same 8-bit bitmap our decoder gives) for GIF, stb_image for BMP, a plain
// run-length loop for PCX, and libpng / libjpeg called directly for PNG and
// JPEG. items_per_second is pixels per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include "inputs.h"
#include "pictures/decoders.h"
#include "pictures/gif.h"
#include "stb_image.h"

using bench_inputs::Bytes;

namespace {

// The statics are built on the first call only, which each benchmark makes before its timed loop,
// so generating a file is never timed. The order of `all` must match the enum below.
const Bytes& Input(int which) {
  static const Bytes gif = bench_inputs::GifStill(false);
  static const Bytes gifInterlaced = bench_inputs::GifStill(true);
  static const Bytes animation = bench_inputs::GifAnimation();
  static const Bytes bmp24 = bench_inputs::Bmp24();
  static const Bytes bmp8 = bench_inputs::Bmp8();
  static const Bytes pcx8 = bench_inputs::Pcx8();
  static const Bytes png = bench_inputs::Png();
  static const Bytes jpeg = bench_inputs::Jpeg();
  const Bytes* all[] = {&gif, &gifInterlaced, &animation, &bmp24, &bmp8, &pcx8, &png, &jpeg};
  return *all[which];
}
// These values index the array in Input, so the order of the two must stay in step.
enum { kGif, kGifInterlaced, kAnimation, kBmp24, kBmp8, kPcx8, kPng, kJpeg };

// 1024 x 1024 = 1,048,576 pixels per still decode, and 320 x 240 x 30 = 2,304,000 per animation;
// 64 bits keep iterations times pixels from overflowing.
constexpr std::int64_t kStillPixels = std::int64_t{bench_inputs::kSide} * bench_inputs::kSide;
constexpr std::int64_t kAnimationPixels =
    std::int64_t{bench_inputs::kAnimationWidth} * bench_inputs::kAnimationHeight * bench_inputs::kAnimationFrames;

void Finish(benchmark::State& state, std::int64_t pixelsPerRun, const Bytes& input) {
  // items_per_second becomes pixels per second; for example, 50 runs of a still give 52,428,800
  // items. input_kb is the file size divided by 1024.
  state.SetItemsProcessed(state.iterations() * pixelsPerRun);
  state.counters["input_kb"] = static_cast<double>(input.size()) / 1024.0;
}

// ---- ours ----

void Ours(benchmark::State& state, int which) {
  // Still formats only: kAnimation has no case in the switch, so p would stay empty and the run
  // would throw.
  const Bytes& in = Input(which);
  for (auto _ : state) {
    pictures::PicturePtr p;
    switch (which) {
      case kGif:
      case kGifInterlaced: p = pictures::DecodeGif(in.data(), in.size()); break;
      case kBmp24:
      case kBmp8: p = pictures::DecodeBmp(in.data(), in.size()); break;
      case kPcx8: p = pictures::DecodePcx(in.data(), in.size()); break;
      case kPng: p = pictures::DecodePng(in.data(), in.size()); break;
      case kJpeg: p = pictures::DecodeJpeg(in.data(), in.size()); break;
    }
    // A failed decode stops the run, so a fast failure is never reported as a fast decode.
    if (!p) throw std::runtime_error("decode failed");
    benchmark::DoNotOptimize(p->pixels);
  }
  Finish(state, kStillPixels, in);
}

void OursAnimation(benchmark::State& state) {
  const Bytes& in = Input(kAnimation);
  for (auto _ : state) {
    // The stream is opened inside the loop, so its setup cost is part of every timed run.
    auto stream = pictures::GifStream::Open(in.data(), in.size(), pictures::GifBytes::kBorrow);
    pictures::GifFrame frame;
    int frames = 0;
    while (stream->Next(frame) == pictures::GifStep::kFrame) ++frames;
    if (frames != bench_inputs::kAnimationFrames) throw std::runtime_error("frames");
    // One frame object is reused by every Next call; touching its dib keeps the last frame's work
    // observable.
    benchmark::DoNotOptimize(frame.dib.data());
  }
  Finish(state, kAnimationPixels, in);
}

// ---- stb_image ----

void Stb(benchmark::State& state, int which) {
  const Bytes& in = Input(which);
  for (auto _ : state) {
    int w, h, n;
    // The last argument, 0, asks stb for the file's own channel count, so no extra channel
    // conversion is timed.
    stbi_uc* p = stbi_load_from_memory(in.data(), static_cast<int>(in.size()), &w, &h, &n, 0);
    if (!p) throw std::runtime_error("stb failed");
    benchmark::DoNotOptimize(p);
    stbi_image_free(p);
  }
  Finish(state, kStillPixels, in);
}

void StbAnimation(benchmark::State& state) {
  const Bytes& in = Input(kAnimation);
  for (auto _ : state) {
    int* delays = nullptr;
    int w, h, frames, n;
    // stb composes every frame into one buffer and fills a delays array; the loop frees both, and
    // checks that all 30 frames arrived.
    stbi_uc* p = stbi_load_gif_from_memory(in.data(), static_cast<int>(in.size()), &delays, &w, &h, &frames, &n, 0);
    if (!p || frames != bench_inputs::kAnimationFrames) throw std::runtime_error("stb failed");
    benchmark::DoNotOptimize(p);
    stbi_image_free(p);
    stbi_image_free(delays);
  }
  Finish(state, kAnimationPixels, in);
}

// ---- giflib, plus the conversion to an 8-bit bitmap with its palette ----

struct Reader {
  // The whole input, shared by reference between runs.
  const Bytes* bytes;
  // Offset of the next byte that giflib will receive.
  std::size_t pos;
};

// The giflib input callback copies min(n, bytes left) from pos and advances it. For example, with
// 10 bytes left and n = 256 it returns 10, and it returns 0 once the input is used up.
int ReadFromBytes(GifFileType* gif, GifByteType* out, int n) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), r->bytes->size() - r->pos);
  std::memcpy(out, r->bytes->data() + r->pos, take);
  r->pos += take;
  return static_cast<int>(take);
}

// Builds the same 8-bit DIB that our GIF decoder gives: a header, a B,G,R,0 palette at
// kDib8PaletteOffset, and rows padded to Dib8Stride at kDib8PixelOffset. assign() zero-fills, so
// the reserved palette bytes, any unused palette entries and the row padding are 0, as the
// byte-for-byte check needs.
void ConvertToDib(const GifFileType* gif, const SavedImage& image, std::vector<std::uint8_t>& dib) {
  const int w = image.ImageDesc.Width, h = image.ImageDesc.Height;
  const std::size_t stride = static_cast<std::size_t>(pictures::Dib8Stride(w));
  dib.assign(pictures::kDib8PixelOffset + stride * h, 0);
  pictures::WriteDib8Header(dib.data(), w, h);
  // A frame's local colour map takes precedence over the global one; with neither, the palette
  // stays all zero.
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
  for (int i = 0; map && i < map->ColorCount; ++i) {
    std::uint8_t* q = dib.data() + pictures::kDib8PaletteOffset + i * 4;
    q[0] = map->Colors[i].Blue;
    q[1] = map->Colors[i].Green;
    q[2] = map->Colors[i].Red;
  }
  // Each row copies exactly w index bytes; the stride - w padding bytes keep the zeros from
  // assign.
  for (int y = 0; y < h; ++y)
    std::memcpy(dib.data() + pictures::kDib8PixelOffset + y * stride, image.RasterBits + static_cast<std::size_t>(y) * w, w);
}

// Our frames must equal giflib's, byte for byte, or the race means nothing.
void CheckAgainstGiflib(const Bytes& in) {
  // Runs untimed. giflib reads everything with DGifSlurp, and then each of its frames is converted
  // and compared with the next frame from our stream. It throws on the first difference, or if our
  // stream stops before giflib's frame count.
  Reader reader{&in, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromBytes, &error);
  if (!gif || DGifSlurp(gif) != GIF_OK) throw std::runtime_error("giflib failed");
  auto stream = pictures::GifStream::Open(in.data(), in.size(), pictures::GifBytes::kBorrow);
  pictures::GifFrame frame;
  std::vector<std::uint8_t> dib;
  for (int i = 0; i < gif->ImageCount; ++i) {
    ConvertToDib(gif, gif->SavedImages[i], dib);
    if (stream->Next(frame) != pictures::GifStep::kFrame || frame.dib != dib)
      throw std::runtime_error("our GIF frame differs from giflib's");
  }
  DGifCloseFile(gif, &error);
}

void Giflib(benchmark::State& state, int which) {
  const Bytes& in = Input(which);
  // Checked before the loop, so a mismatch aborts the benchmark and the comparison cost is not
  // timed.
  CheckAgainstGiflib(in);
  std::vector<std::uint8_t> dib;
  int frames = 0;
  for (auto _ : state) {
    Reader reader{&in, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromBytes, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) throw std::runtime_error("giflib failed");
    // Taken from the last run and reported as the frames counter after timing.
    frames = gif->ImageCount;
    // Every frame is converted into the same vector, each one overwriting the previous; the
    // conversion is timed so that both sides end with the same kind of bitmap.
    for (int i = 0; i < gif->ImageCount; ++i) ConvertToDib(gif, gif->SavedImages[i], dib);
    benchmark::DoNotOptimize(dib.data());
    DGifCloseFile(gif, &error);
  }
  // The animation input counts 320 x 240 x 30 pixels per run, and the stills count 1024 x 1024.
  Finish(state, which == kAnimation ? kAnimationPixels : kStillPixels, in);
  state.counters["frames"] = frames;
}

// ---- a plain run-length loop over the PCX data ----

void PlainRunLength(benchmark::State& state) {
  const Bytes& in = Input(kPcx8);
  // 64 spare bytes absorb the last run. A run may start at any o below the pixel count and write
  // up to 63 bytes, since the count byte is at most 255 - 192, so it can end at most 62 bytes past
  // the end.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kStillPixels) + 64);
  for (auto _ : state) {
    // Skips the 128-byte PCX header. The palette trailer is never reached, because the loop stops
    // once every pixel is written.
    const std::uint8_t* p = in.data() + 128;
    const std::uint8_t* end = in.data() + in.size();
    std::size_t o = 0;
    while (o < static_cast<std::size_t>(kStillPixels) && p < end) {
      const std::uint8_t b = *p++;
      // A count byte above 192 repeats the next byte b - 192 times; for example, 0xC5 (197) writes
      // 5 copies. Anything else is one literal index, which matches how RunLength in inputs.cpp
      // writes these files.
      if (b > 192) {
        std::memset(&out[o], *p++, b - 192u);
        o += b - 192u;
      } else {
        out[o++] = b;
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  Finish(state, kStillPixels, in);
}

// ---- libpng's simplified interface, called directly ----

void LibpngDirect(benchmark::State& state) {
  const Bytes& in = Input(kPng);
  for (auto _ : state) {
    // A caller of the library needs a fresh buffer for each picture too.
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[static_cast<std::size_t>(kStillPixels) * 4]);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, in.data(), in.size())) throw std::runtime_error("png");
    // The output format is chosen between begin_read and finish_read; BGRA uses 4 bytes per pixel,
    // which matches the buffer size above.
    image.format = PNG_FORMAT_BGRA;
    // A row stride of 0 lets libpng use the natural stride of width x 4; no colormap is wanted.
    if (!png_image_finish_read(&image, nullptr, out.get(), 0, nullptr)) throw std::runtime_error("png");
    png_image_free(&image);
    benchmark::DoNotOptimize(out.get());
  }
  Finish(state, kStillPixels, in);
}

// ---- libjpeg, called directly (the library's memory source, RGB out) ----

void LibjpegDirect(benchmark::State& state) {
  const Bytes& in = Input(kJpeg);
  for (auto _ : state) {
    // RGB output is 3 bytes per pixel.
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[static_cast<std::size_t>(kStillPixels) * 3]);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // With the standard error manager, a decode error exits the process instead of returning.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, in.data(), static_cast<unsigned long>(in.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
    while (cinfo.output_scanline < cinfo.output_height) {
      // output_scanline is advanced by jpeg_read_scanlines, so each call writes the next row at
      // its own offset.
      JSAMPROW row = out.get() + cinfo.output_scanline * stride;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(out.get());
  }
  Finish(state, kStillPixels, in);
}

}  // namespace

// Each decoder is registered next to its reference on the same input, so the results read as
// pairs.
BENCHMARK_CAPTURE(Ours, gif_1024, kGif)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Stb, gif_1024, kGif)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Giflib, gif_1024, kGif)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, gif_1024_interlaced, kGifInterlaced)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Stb, gif_1024_interlaced, kGifInterlaced)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Giflib, gif_1024_interlaced, kGifInterlaced)->Unit(benchmark::kMillisecond);
// Name() gives the plain functions the same Kind/input naming that BENCHMARK_CAPTURE produces.
BENCHMARK(OursAnimation)->Name("Ours/gif_30_frames")->Unit(benchmark::kMillisecond);
BENCHMARK(StbAnimation)->Name("Stb/gif_30_frames")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Giflib, gif_30_frames, kAnimation)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, bmp24_1024, kBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Stb, bmp24_1024, kBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, bmp8_1024, kBmp8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Stb, bmp8_1024, kBmp8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, pcx8_1024, kPcx8)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRunLength)->Name("PlainRunLength/pcx8_1024")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, png_1024, kPng)->Unit(benchmark::kMillisecond);
BENCHMARK(LibpngDirect)->Name("LibpngDirect/png_1024")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, jpeg_1024, kJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(LibjpegDirect)->Name("LibjpegDirect/jpeg_1024")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
