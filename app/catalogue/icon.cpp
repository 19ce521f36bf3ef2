#include "icon.h"

#include <algorithm>
#include <cmath>

namespace veldrin::catalogue {
namespace {

constexpr int kSize = 48;

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Coverage of a disc at a point, smoothed over one pixel (PIXEL long, in the
// design's 48-unit coordinates) at the rim.
double Disc(double x, double y, double cx, double cy, double radius, double pixel) {
  const double d = std::hypot(x - cx, y - cy);
  return std::clamp((radius - d) / pixel + 0.5, 0.0, 1.0);
}

const Rgb kBadgeTop{74, 144, 226}, kBadgeBottom{28, 78, 160}, kWhite{255, 255, 255};
const Rgb kMarbles[3] = {{236, 94, 84}, {250, 196, 64}, {88, 190, 120}};
const double kMarbleX[3] = {16.5, 31.5, 24.0}, kMarbleY[3] = {29.0, 29.0, 16.0};

struct Shade {
  Rgb colour;
  double badge;  // how much of the point the badge covers
};

// The design at one point of its 48 x 48 square.
Shade ShadeAt(double px, double py, double pixel) {
  const double badge = Disc(px, py, 24, 24, 22.5, pixel);
  Rgb c = Mix(kBadgeTop, kBadgeBottom, py / kSize);
  // A soft highlight on the upper left of the badge.
  c = Mix(c, kWhite, 0.25 * Disc(px, py, 17, 13, 11, pixel) * (1.0 - py / kSize));
  // The chosen marble (the top one) wears a white ring.
  c = Mix(c, kWhite, Disc(px, py, kMarbleX[2], kMarbleY[2], 9.0, pixel));
  for (int i = 0; i < 3; ++i) {
    Rgb marble = Mix(kMarbles[i], kWhite, 0.45 * Disc(px, py, kMarbleX[i] - 2, kMarbleY[i] - 2, 2.5, pixel));
    c = Mix(c, marble, Disc(px, py, kMarbleX[i], kMarbleY[i], 6.5, pixel));
  }
  // A small smile under the marbles: the wizard is for fun.
  const double smile = std::hypot(px - 24, py - 30);
  if (py > 36 && smile > 8.5 && smile < 10.5) c = Mix(c, kWhite, 0.9);
  return {c, badge};
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> DrawWindowIcon() {
  Rgb pixels[kSize][kSize];
  bool opaque[kSize][kSize];
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Shade shade = ShadeAt(x + 0.5, y + 0.5, 1.0);
      opaque[y][x] = shade.badge >= 0.5;
      pixels[y][x] = opaque[y][x] ? shade.colour : Rgb{0, 0, 0};
    }
  }

  constexpr std::uint32_t kRowBytes = kSize * 3;                 // 144, already a multiple of 4
  constexpr std::uint32_t kMaskRowBytes = ((kSize + 31) / 32) * 4;  // 8
  constexpr std::uint32_t kImageBytes = 40 + kRowBytes * kSize + kMaskRowBytes * kSize;
  std::vector<std::uint8_t> out;
  out.reserve(kIconFileSize);
  // Icon directory with one entry.
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  out.push_back(kSize);
  out.push_back(kSize);
  out.push_back(0);  // no palette
  out.push_back(0);
  Put16(out, 1);   // planes
  Put16(out, 24);  // bits per pixel
  Put32(out, kImageBytes);
  Put32(out, 22);  // the image follows the directory
  // The image's header: twice the height, for the colour rows and the mask.
  Put32(out, 40);
  Put32(out, kSize);
  Put32(out, kSize * 2);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, kImageBytes - 40);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  // Colour rows bottom up, blue first.
  for (int y = kSize - 1; y >= 0; --y) {
    for (int x = 0; x < kSize; ++x) {
      const Rgb& c = pixels[y][x];
      out.push_back(static_cast<std::uint8_t>(std::lround(c.b)));
      out.push_back(static_cast<std::uint8_t>(std::lround(c.g)));
      out.push_back(static_cast<std::uint8_t>(std::lround(c.r)));
    }
  }
  // Mask rows bottom up: a set bit leaves the screen showing through.
  for (int y = kSize - 1; y >= 0; --y) {
    std::uint8_t row[kMaskRowBytes] = {};
    for (int x = 0; x < kSize; ++x) {
      if (!opaque[y][x]) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row, row + kMaskRowBytes);
  }
  return out;
}

std::vector<std::uint8_t> DrawIconRgba(int size) {
  // Four by four samples a pixel, each with sharp edges, so that the hard
  // edge of the smile is smoothed as well as the discs' rims.
  constexpr int kSamples = 4;
  const double step = static_cast<double>(kSize) / (size * kSamples);
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Shade s = ShadeAt((x * kSamples + sx + 0.5) * step, (y * kSamples + sy + 0.5) * step, step);
          r += s.colour.r * s.badge;
          g += s.colour.g * s.badge;
          b += s.colour.b * s.badge;
          a += s.badge;
        }
      }
      const auto channel = [&](double premultiplied) {
        return static_cast<std::uint8_t>(a > 0 ? std::clamp(std::lround(premultiplied / a), 0L, 255L) : 0);
      };
      out.push_back(channel(r));
      out.push_back(channel(g));
      out.push_back(channel(b));
      out.push_back(static_cast<std::uint8_t>(std::lround(255.0 * a / (kSamples * kSamples))));
    }
  }
  return out;
}

}  // namespace veldrin::catalogue
