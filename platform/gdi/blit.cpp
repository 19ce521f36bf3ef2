// Blits: BitBlt, StretchBlt and PatBlt through the
// ternary raster operations, with the monochrome conversions and the stretch
// modes, and a straight row copy for the common SRCCOPY case.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "blit.h"

namespace platform::gdi_internal {
namespace {

// A pixel of the source in the destination's colour terms.
struct Converter {
  enum Mode { kStraight, kMonoToColor, kColorToMono } mode = kStraight;
  std::uint32_t one = 0, zero = 0;  // mono to colour
  std::uint32_t srcBack = 0;        // colour to mono
  std::uint32_t operator()(std::uint32_t p) const {
    p &= 0xFFFFFF;
    switch (mode) {
      case kMonoToColor: return MonoBit(p) ? one : zero;
      case kColorToMono: return p == srcBack ? 0xFFFFFF : 0;
      default: return p;
    }
  }
};

Converter MakeConverter(const BlitSource& src, DC& dest, bool destMono) {
  Converter c;
  if (src.mono && !destMono) {
    c.mode = Converter::kMonoToColor;
    c.one = PixelFromColor(dest.state.bkColor & 0xFFFFFF);
    c.zero = PixelFromColor(dest.state.textColor & 0xFFFFFF);
  } else if (!src.mono && destMono && src.byBrightness) {
    c.mode = Converter::kMonoToColor;
    c.one = 0xFFFFFF;
    c.zero = 0;
  } else if (!src.mono && destMono) {
    c.mode = Converter::kColorToMono;
    c.srcBack = PixelFromColor(src.bkColor & 0xFFFFFF);
  } else if (src.mono) {
    c.mode = Converter::kMonoToColor;
    c.one = 0xFFFFFF;
    c.zero = 0;
  }
  return c;
}

struct Tap {
  int index;
  float weight;
};

// For output positions first .. first + count - 1 of n, the source taps along
// one axis. With smoothing, shrinking averages the covered source pixels and
// growing interpolates between the two nearest; without, the nearest pixel
// is taken.
std::vector<std::vector<Tap>> Taps(int n, int srcN, bool flip, bool smooth, int first, int count) {
  std::vector<std::vector<Tap>> out(count);
  double scale = static_cast<double>(srcN) / n;
  for (int k = 0; k < count; ++k) {
    const int i = first + k;
    int u = flip ? n - 1 - i : i;
    auto& t = out[k];
    if (!smooth || srcN == n) {
      int s = static_cast<int>((u + 0.5) * scale);
      t.push_back({std::clamp(s, 0, srcN - 1), 1.0f});
    } else if (srcN > n) {
      double a = u * scale, b = (u + 1) * scale;
      for (int s = static_cast<int>(a); s < b && s < srcN; ++s) {
        double w = std::min<double>(s + 1, b) - std::max<double>(s, a);
        if (w > 0) t.push_back({s, static_cast<float>(w / scale)});
      }
    } else {
      double f = (u + 0.5) * scale - 0.5;
      f = std::clamp(f, 0.0, static_cast<double>(srcN - 1));
      int s0 = static_cast<int>(f);
      int s1 = std::min(s0 + 1, srcN - 1);
      float w1 = static_cast<float>(f - s0);
      t.push_back({s0, 1.0f - w1});
      if (w1 > 0) t.push_back({s1, w1});
    }
  }
  return out;
}

// The source rectangle of a stretch, read in place: pixel (i, j) of the
// rectangle is the source pixel at (x0 + i, y0 + j), clamped to the source,
// converted into destination colours.
struct StretchSource {
  const BlitSource* source;
  int x0, y0;
  Converter conv;
  const std::uint32_t* Row(int j) const { return source->Row(std::clamp(y0 + j, 0, source->Height() - 1)); }
  std::uint32_t At(const std::uint32_t* row, int i) const {
    return conv(row[std::clamp(x0 + i, 0, source->Width() - 1)]);
  }
};

// The part of a w x h target a blit computes: `visible`, in target
// coordinates (0, 0 is the target's top-left corner).
struct Window {
  int left, top, width, height;
};

// Resamples the source (sw x sh) as if into a w x h image, of which only the
// window `part` is made (part.width x part.height pixels).
std::vector<std::uint32_t> Resample(const StretchSource& src, int sw, int sh, int w, int h, bool flipX, bool flipY,
                                    bool smooth, const Window& part) {
  auto tx = Taps(w, sw, flipX, smooth, part.left, part.width);
  auto ty = Taps(h, sh, flipY, smooth, part.top, part.height);
  w = part.width;
  h = part.height;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  if (!smooth) {
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* row = src.Row(ty[y][0].index);
      std::uint32_t* o = out.data() + static_cast<std::size_t>(y) * w;
      for (int x = 0; x < w; ++x) o[x] = src.At(row, tx[x][0].index);
    }
    return out;
  }
  // Horizontal pass into float channels, then vertical. Each output row
  // reads a run of consecutive source rows, and runs move one way, so only
  // the horizontal results of the longest run are kept, in a ring: source
  // row s lives in slot s % ring until a row of another run takes the slot.
  int ring = 1;
  for (const auto& taps : ty) ring = std::max(ring, taps.back().index - taps.front().index + 1);
  std::vector<float> mid(static_cast<std::size_t>(w) * ring * 3);
  std::vector<int> held(static_cast<std::size_t>(ring), -1);
  auto horizontal = [&](int s) -> const float* {
    const std::size_t slot = static_cast<std::size_t>(s % ring);
    float* m = mid.data() + slot * w * 3;
    if (held[slot] == s) return m;
    held[slot] = s;
    const std::uint32_t* row = src.Row(s);
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0;
      for (const Tap& t : tx[x]) {
        std::uint32_t p = src.At(row, t.index);
        r += t.weight * ((p >> 16) & 0xFF);
        g += t.weight * ((p >> 8) & 0xFF);
        b += t.weight * (p & 0xFF);
      }
      m[x * 3] = r, m[x * 3 + 1] = g, m[x * 3 + 2] = b;
    }
    return m;
  };
  auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
  std::vector<const float*> rows;
  for (int y = 0; y < h; ++y) {
    rows.clear();
    for (const Tap& t : ty[y]) rows.push_back(horizontal(t.index));
    std::uint32_t* o = out.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0;
      for (std::size_t k = 0; k < rows.size(); ++k) {
        const float weight = ty[y][k].weight;
        const float* m = rows[k] + static_cast<std::size_t>(x) * 3;
        r += weight * m[0];
        g += weight * m[1];
        b += weight * m[2];
      }
      o[x] = (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
  }
  return out;
}

bool MaskBit(const Surface* mask, int x, int y) {
  if (!mask || x < 0 || y < 0 || x >= mask->width || y >= mask->height) return true;
  return MonoBit(mask->Row(y)[x]);
}

}  // namespace

bool BlitSourceOf(DC* dc, BlitSource* out) {
  if (!dc) return false;
  Surface* s = dc->Target();
  if (!s) return false;
  BitmapObject* b = dc->TargetBitmap();
  if (b) b->PullFromDib();
  out->surface = s;
  out->mono = b && b->mono;
  out->bkColor = dc->state.bkColor;
  out->offX = dc->OffX();
  out->offY = dc->OffY();
  return true;
}

bool Blit(DC& dest, int x, int y, int w, int h, const BlitSource* src, int xs, int ys, int sw, int sh, DWORD rop,
          BlitKind kind, const Surface* mask, int xm, int ym, DWORD maskBackRop) {
  std::uint8_t fore = static_cast<std::uint8_t>(rop >> 16);
  std::uint8_t back = static_cast<std::uint8_t>(maskBackRop >> 16);
  bool usesSource = RopUsesSource(fore) || (mask && RopUsesSource(back));
  if (usesSource && (!src || !src->Present())) return false;
  if (w == 0 || h == 0) return true;
  bool flipX = false, flipY = false;
  if (kind == BlitKind::kStretch) {
    if (sw == 0 || sh == 0) return true;
    if (w < 0) x += w, w = -w, flipX = !flipX;
    if (h < 0) y += h, h = -h, flipY = !flipY;
    if (sw < 0) xs += sw, sw = -sw, flipX = !flipX;
    if (sh < 0) ys += sh, sh = -sh, flipY = !flipY;
  } else {
    if (w < 0) x += w, xs += w, w = -w;
    if (h < 0) y += h, ys += h, h = -h;
    sw = w, sh = h;
  }
  Canvas canvas(&dest);
  if (!canvas.Ok()) return true;
  Surface& ds = canvas.S();
  bool destMono = canvas.Mono();
  RECT target{x + dest.OffX(), y + dest.OffY(), 0, 0};
  target.right = target.left + w;
  target.bottom = target.top + h;
  int sx0 = usesSource ? xs + src->offX : 0, sy0 = usesSource ? ys + src->offY : 0;

  // On a device surface (or from one) both rectangles go to their surface's
  // pixels; a blit between different sizes becomes a stretch, done once,
  // smooth where a scale is fractional.
  const DeviceScale destScale = ds.scale;
  const DeviceScale srcScale = usesSource && src->surface ? src->surface->scale : DeviceScale();
  bool scaleSmooth = false;
  int maskW = sw, maskH = sh;  // a mask stays in the source's logical pixels
  if (!destScale.IsOne() || !srcScale.IsOne()) {
    target = destScale.ToDevice(target);
    w = target.right - target.left;
    h = target.bottom - target.top;
    if (usesSource) {
      RECT from = srcScale.ToDevice(RECT{sx0, sy0, sx0 + sw, sy0 + sh});
      sx0 = from.left;
      sy0 = from.top;
      sw = from.right - from.left;
      sh = from.bottom - from.top;
      // One scale on both sides: the same number of pixels, whatever the
      // rounding at either end.
      if (srcScale == destScale && kind != BlitKind::kStretch) sw = w, sh = h;
      if (sw != w || sh != h) {
        kind = BlitKind::kStretch;
        scaleSmooth = !(destScale.IsWhole() && srcScale.IsWhole()) && !src->mono && !destMono;
      }
    } else {
      sw = w, sh = h;
    }
    if (w <= 0 || h <= 0) return true;
  }

  if (!usesSource) {
    Paint paint = PaintFromBrush(dest, dest.state.brush, destMono);
    if (!mask) {
      FillSurfaceRect(canvas, target, paint, fore);
      return true;
    }
  }

  // Straight row copy: SRCCOPY at 1:1 between sources of one colour kind.
  if (fore == 0xCC && !mask && (kind != BlitKind::kStretch || (w == sw && h == sh && !flipX && !flipY)) &&
      src->mono == destMono) {
    RECT valid{sx0, sy0, sx0 + w, sy0 + h};
    RECT srcBounds{0, 0, src->Width(), src->Height()};
    if (!IntersectRect(&valid, &valid, &srcBounds)) return true;
    OffsetRect(&valid, target.left - sx0, target.top - sy0);
    bool bottomUp = src->surface == &ds && target.top > sy0;
    for (const RECT& clip : canvas.Clip()) {
      RECT a;
      if (!IntersectRect(&a, &valid, &clip)) continue;
      int n = a.right - a.left;
      for (int i = 0; i < a.bottom - a.top; ++i) {
        int yy = bottomUp ? a.bottom - 1 - i : a.top + i;
        std::memmove(ds.Row(yy) + a.left, src->Row(yy - target.top + sy0) + (a.left - target.left + sx0),
                     static_cast<std::size_t>(n) * sizeof(std::uint32_t));
      }
    }
    return true;
  }

  // Only the part of the target inside the clip's bounds is computed.
  RECT bounds{0, 0, 0, 0};
  for (const RECT& clip : canvas.Clip()) UnionRect(&bounds, &bounds, &clip);
  RECT shown;
  if (!IntersectRect(&shown, &target, &bounds)) return true;
  const Window part{shown.left - target.left, shown.top - target.top, shown.right - shown.left,
                    shown.bottom - shown.top};

  // The source, converted into destination colours and sized to the shown
  // part of the target.
  std::vector<std::uint32_t> image;
  std::vector<std::uint8_t> present;  // 1:1 blits leave out pixels outside the source
  if (usesSource) {
    Converter conv = MakeConverter(*src, dest, destMono);
    if (kind != BlitKind::kStretch) {
      image.resize(static_cast<std::size_t>(part.width) * part.height);
      present.assign(image.size(), 0);
      for (int j = 0; j < part.height; ++j) {
        int sy = sy0 + part.top + j;
        if (sy < 0 || sy >= src->Height()) continue;
        const std::uint32_t* row = src->Row(sy);
        for (int i = 0; i < part.width; ++i) {
          int sx = sx0 + part.left + i;
          if (sx < 0 || sx >= src->Width()) continue;
          image[static_cast<std::size_t>(j) * part.width + i] = conv(row[sx]);
          present[static_cast<std::size_t>(j) * part.width + i] = 1;
        }
      }
    } else {
      // Guard against absurd sizes from bad input before allocating.
      if (static_cast<long long>(sw) * sh > (1LL << 28)) return false;
      bool smooth = dest.state.stretchMode == HALFTONE || scaleSmooth;
      image = Resample(StretchSource{src, sx0, sy0, conv}, sw, sh, w, h, flipX, flipY, smooth, part);
    }
  }

  Paint paint = PaintFromBrush(dest, dest.state.brush, destMono);
  bool needPattern = RopUsesPattern(fore) || (mask && RopUsesPattern(back));
  if (needPattern && paint.kind == Paint::kNone) return true;
  for (const RECT& clip : canvas.Clip()) {
    RECT a;
    if (!IntersectRect(&a, &shown, &clip)) continue;
    for (int yy = a.top; yy < a.bottom; ++yy) {
      std::uint32_t* row = ds.Row(yy);
      int j = yy - target.top;
      for (int xx = a.left; xx < a.right; ++xx) {
        int i = xx - target.left;
        std::size_t k = static_cast<std::size_t>(j - part.top) * part.width + (i - part.left);
        if (!present.empty() && !present[k]) continue;
        std::uint8_t code =
            mask ? (MaskBit(mask, xm + static_cast<int>(static_cast<long long>(i) * maskW / w),
                            ym + static_cast<int>(static_cast<long long>(j) * maskH / h))
                        ? fore
                        : back)
                 : fore;
        std::uint32_t p = 0;
        if (RopUsesPattern(code) && !paint.At(xx, yy, &p)) continue;
        std::uint32_t s = usesSource ? image[k] : 0;
        std::uint32_t v = Rop3(code, p, s, row[xx] & 0xFFFFFF);
        row[xx] = destMono ? MonoPixel(v) : v;
      }
    }
  }
  return true;
}

}  // namespace platform::gdi_internal

using namespace platform;
using namespace platform::gdi_internal;

BOOL BitBlt(HDC hdest, int x, int y, int w, int h, HDC hsrc, int xs, int ys, DWORD rop) {
  DC* dest = FindDC(hdest);
  if (!dest) return FALSE;
  BlitSource src;
  bool haveSource = BlitSourceOf(FindDC(hsrc), &src);
  return Blit(*dest, x, y, w, h, haveSource ? &src : nullptr, xs, ys, w, h, rop, BlitKind::kOneToOne) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC hdest, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int sw, int sh, DWORD rop) {
  DC* dest = FindDC(hdest);
  if (!dest) return FALSE;
  BlitSource src;
  bool haveSource = BlitSourceOf(FindDC(hsrc), &src);
  return Blit(*dest, x, y, w, h, haveSource ? &src : nullptr, xs, ys, sw, sh, rop, BlitKind::kStretch) ? TRUE
                                                                                                       : FALSE;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DC* dc = FindDC(hdc);
  if (!dc || RopUsesSource(static_cast<std::uint8_t>(rop >> 16))) return FALSE;
  return Blit(*dc, x, y, w, h, nullptr, 0, 0, w, h, rop, BlitKind::kOneToOne) ? TRUE : FALSE;
}
