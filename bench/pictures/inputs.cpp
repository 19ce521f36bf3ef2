/*
 * Makes the benchmark's input files deterministically. PhotoRgb draws a smooth sine pattern with
 * seeded noise, and Quantize maps it onto a fixed 256-colour palette. Each format builder then
 * wraps those pixels. GIFs go through giflib via an in-memory writer, BMP, PNG and JPEG through
 * the picture_fixtures helpers, and the PCX body through a local run-length coder. Fixed seeds and
 * palettes mean each call returns the same bytes.
 */
#include "inputs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>

#include <gif_lib.h>

#include "picture_fixtures.h"

namespace bench_inputs {

// The seed 1234 + phase makes every call repeatable. phase also shifts the pattern 7 pixels per
// unit along x, so animation frame i differs from frame 0; each channel gets noise in -6..6.
Bytes PhotoRgb(int width, int height, int phase) {
  Bytes rgb(static_cast<std::size_t>(width) * height * 3);
  std::mt19937 rng(1234 + phase);
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double fx = (x + phase * 7) / 97.0, fy = y / 131.0;
      const double r = 128 + 90 * std::sin(fx) * std::cos(fy * 0.7);
      const double g = 128 + 80 * std::sin(fx * 0.6 + fy * 1.3);
      const double b = 128 + 100 * std::cos(fx * 0.3 - fy * 0.9);
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      p[0] = static_cast<std::uint8_t>(std::clamp(r + noise(rng), 0.0, 255.0));
      p[1] = static_cast<std::uint8_t>(std::clamp(g + noise(rng), 0.0, 255.0));
      p[2] = static_cast<std::uint8_t>(std::clamp(b + noise(rng), 0.0, 255.0));
    }
  }
  return rgb;
}

// Index bits are rrrgggbb: 8 red levels, 8 green and 4 blue. For example, (128,128,128) rounds to
// r = 1023/255 = 4, g = 4 and b = 511/255 = 2, giving index (4<<5)|(4<<2)|2 = 146.
void Quantize(const Bytes& rgb, Bytes& indices, Bytes& palette) {
  // A fixed 8 x 8 x 4 colour cube.
  palette.resize(768);
  for (int i = 0; i < 256; ++i) {
    palette[i * 3 + 0] = static_cast<std::uint8_t>(((i >> 5) & 7) * 255 / 7);
    palette[i * 3 + 1] = static_cast<std::uint8_t>(((i >> 2) & 7) * 255 / 7);
    palette[i * 3 + 2] = static_cast<std::uint8_t>((i & 3) * 255 / 3);
  }
  indices.resize(rgb.size() / 3);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const int r = (rgb[i * 3] * 7 + 127) / 255, g = (rgb[i * 3 + 1] * 7 + 127) / 255, b = (rgb[i * 3 + 2] * 3 + 127) / 255;
    indices[i] = static_cast<std::uint8_t>((r << 5) | (g << 2) | b);
  }
}

namespace {

// The giflib output callback appends to the Bytes behind UserData and reports all n bytes as
// written.
int WriteToBytes(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

struct GifImage {
  Bytes indices;
  int width, height;
  bool interlaced;
  // Hundredths of a second; -1 writes no graphics control extension for the frame.
  int delay;
};

Bytes WriteGif(int width, int height, const Bytes& palette, const std::vector<GifImage>& images) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToBytes, &error);
  if (!gif) throw std::runtime_error("EGifOpen");
  std::vector<GifColorType> colours(256);
  // Reads 256 R,G,B triples, so the palette must hold 768 bytes.
  for (int i = 0; i < 256; ++i) colours[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  // Selects GIF89, which the graphics control extensions written below require.
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_OK) throw std::runtime_error("screen");
  for (const GifImage& image : images) {
    if (image.delay >= 0) {
      GraphicsControlBlock gcb{};
      // A delay of 4 is 40 ms; frames are not disposed, and no index is transparent.
      gcb.DisposalMode = DISPOSE_DO_NOT;
      gcb.DelayTime = image.delay;
      gcb.TransparentColor = NO_TRANSPARENT_COLOR;
      GifByteType ext[4];
      const std::size_t n = EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
    }
    // Each image sits at 0,0 with no local colour map, so every frame uses the global palette.
    if (EGifPutImageDesc(gif, 0, 0, image.width, image.height, image.interlaced, nullptr) != GIF_OK)
      throw std::runtime_error("image");
    // giflib writes lines in the order it is given them: interlaced pictures
    // are handed over pass by pass.
    std::vector<int> order;
    if (image.interlaced) {
      // For a height of 10, the order is pass 1 rows 0 and 8, pass 2 row 4, pass 3 rows 2 and 6,
      // then pass 4 rows 1, 3, 5, 7 and 9.
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < image.height; y += step[pass]) order.push_back(y);
    } else {
      for (int y = 0; y < image.height; ++y) order.push_back(y);
    }
    for (int y : order) {
      EGifPutLine(gif, const_cast<GifPixelType*>(&image.indices[static_cast<std::size_t>(y) * image.width]),
                  image.width);
    }
  }
  // The file is closed before the colour map is freed.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// PCX run-length coding, with runs capped at 63 so that 192 + run fits in a byte. A lone byte of
// 192 or more goes out as a run of 1, or the reader would take it for a count. For example,
// {5,5,5,200} becomes C3 05 C1 C8.
Bytes RunLength(const std::uint8_t* row, int n) {
  Bytes out;
  for (int i = 0; i < n;) {
    int run = 1;
    while (i + run < n && run < 63 && row[i + run] == row[i]) ++run;
    if (run > 1 || row[i] >= 192) {
      out.push_back(static_cast<std::uint8_t>(192 + run));
      out.push_back(row[i]);
    } else {
      out.push_back(row[i]);
    }
    i += run;
  }
  return out;
}

}  // namespace

Bytes GifStill(bool interlaced) {
  Bytes indices, palette;
  Quantize(PhotoRgb(kSide, kSide), indices, palette);
  return WriteGif(kSide, kSide, palette, {{indices, kSide, kSide, interlaced, -1}});
}

Bytes GifAnimation() {
  std::vector<GifImage> frames;
  Bytes palette;
  for (int i = 0; i < kAnimationFrames; ++i) {
    Bytes indices;
    // Quantize writes the same fixed palette on every frame, so the palette left after the last
    // frame serves them all.
    Quantize(PhotoRgb(kAnimationWidth, kAnimationHeight, i), indices, palette);
    frames.push_back({indices, kAnimationWidth, kAnimationHeight, false, 4});
  }
  return WriteGif(kAnimationWidth, kAnimationHeight, palette, frames);
}

Bytes Bmp24() {
  const Bytes rgb = PhotoRgb(kSide, kSide);
  Bytes rows(rgb.size());
  // BMP stores each pixel as B,G,R, so the first and third bytes swap.
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rows[i] = rgb[i + 2];
    rows[i + 1] = rgb[i + 1];
    rows[i + 2] = rgb[i];
  }
  return picture_fixtures::MakeBmp(kSide, kSide, 24, {}, rows);
}

Bytes Bmp8() {
  Bytes indices, palette;
  Quantize(PhotoRgb(kSide, kSide), indices, palette);
  Bytes quads(1024);
  for (int i = 0; i < 256; ++i) {
    // Palette quads are B,G,R, with the fourth byte left at the zero from construction.
    quads[i * 4] = palette[i * 3 + 2];
    quads[i * 4 + 1] = palette[i * 3 + 1];
    quads[i * 4 + 2] = palette[i * 3];
  }
  return picture_fixtures::MakeBmp(kSide, kSide, 8, quads, indices);
}

Bytes Pcx8() {
  Bytes indices, palette;
  Quantize(PhotoRgb(kSide, kSide), indices, palette);
  Bytes file = picture_fixtures::PcxHeader(8, kSide, kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    const Bytes row = RunLength(&indices[static_cast<std::size_t>(y) * kSide], kSide);
    file.insert(file.end(), row.begin(), row.end());
  }
  // A 12 byte followed by the 768-byte palette ends an 8-bit PCX.
  file.push_back(12);
  file.insert(file.end(), palette.begin(), palette.end());
  return file;
}

Bytes Png() {
  const Bytes rgb = PhotoRgb(kSide, kSide);
  Bytes rgba(static_cast<std::size_t>(kSide) * kSide * 4);
  for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
    std::memcpy(&rgba[i * 4], &rgb[i * 3], 3);
    // Alpha cycles through 200..255 with the pixel index, so the alpha channel is not constant.
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(200 + (i % 56));
  }
  return picture_fixtures::MakePng(kSide, kSide, rgba);
}

Bytes Jpeg() { return picture_fixtures::MakeJpeg(kSide, kSide, 3, PhotoRgb(kSide, kSide), 90); }

}  // namespace bench_inputs
