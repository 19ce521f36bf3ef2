/*
 * Parses a BITMAPINFO into a DibLayout and converts single pixels between DIB storage and 0xRRGGBB
 * surface pixels. ParseDib has to succeed first: it fixes the stride, the palette padded to the
 * full index range, and the channel masks that Read and Write then use for each pixel. Read and
 * Write take a pointer to one row, found through RowOffset, plus an x below width; they check no
 * bounds of their own.
 */
#include "dib.h"

#include <cstring>

namespace platform::gdi_internal {
namespace {

// Counts the zero bits below the lowest set bit, so 0x03E0 gives 5; a zero mask gives 0.
int MaskShift(std::uint32_t m) {
  int s = 0;
  while (m && !(m & 1)) m >>= 1, ++s;
  return s;
}
// Length of the lowest run of ones in the mask: 0x03E0 gives 5, and a zero mask gives 0.
int MaskBits(std::uint32_t m) {
  m >>= MaskShift(m);
  int n = 0;
  while (m & 1) m >>= 1, ++n;
  return n;
}
// Scales a masked channel to 8 bits. For a 5-bit channel, 31 becomes (31*255+15)/31 = 255 and 16
// becomes 132. Channels of 8 bits or more keep only their top 8 bits.
std::uint32_t Expand(std::uint32_t v, std::uint32_t mask) {
  int bits = MaskBits(mask);
  if (bits == 0) return 0;
  v = (v & mask) >> MaskShift(mask);
  if (bits >= 8) return v >> (bits - 8);
  return (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}
// Rounds an 8-bit channel down to the mask's width and puts it in place. For a 5-bit mask, 255
// becomes (255*31+127)/255 = 31.
std::uint32_t Pack(std::uint32_t c8, std::uint32_t mask) {
  int bits = MaskBits(mask);
  if (bits == 0) return 0;
  std::uint32_t v = bits >= 8 ? c8 << (bits - 8) : (c8 * ((1u << bits) - 1) + 127) / 255;
  return (v << MaskShift(mask)) & mask;
}

}  // namespace

// Each side may be at most 65536 and the area at most 2^28 pixels.
bool ValidSize(long long width, long long height) {
  return width > 0 && height > 0 && width <= 65536 && height <= 65536 && width * height <= (1LL << 28);
}

// Only DIB_RGB_COLORS is accepted. A negative biHeight marks rows stored top-down, and its
// absolute value is the row count.
bool ParseDib(const BITMAPINFO* info, UINT usage, DibLayout* out) {
  if (!info || usage != DIB_RGB_COLORS) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096) return false;
  long long height = h.biHeight;
  out->topDown = height < 0;
  if (height < 0) height = -height;
  if (!ValidSize(h.biWidth, height)) return false;
  out->width = h.biWidth;
  out->height = static_cast<int>(height);
  out->bitCount = h.biBitCount;
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  // tail is the first byte after the header, where the masks or the colour table start.
  const auto* tail = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
  if (h.biCompression == BI_BITFIELDS) {
    if (h.biBitCount != 16 && h.biBitCount != 32) return false;
    // A 40-byte header is followed by the three masks; larger headers hold them.
    const auto* m = h.biSize == sizeof(BITMAPINFOHEADER) ? tail : reinterpret_cast<const std::uint8_t*>(info) + 40;
    std::memcpy(out->masks, m, sizeof out->masks);
    if (h.biSize == sizeof(BITMAPINFOHEADER)) tail += 12;
  } else if (h.biCompression != BI_RGB) {
    return false;
  } else if (h.biBitCount == 32) {
    // Uncompressed 32-bit pixels use fixed 8-8-8 masks. Uncompressed 16-bit pixels keep the
    // struct's default 5-5-5 masks.
    out->masks[0] = 0xFF0000, out->masks[1] = 0xFF00, out->masks[2] = 0xFF;
  }
  // Each row is padded to whole 32-bit words: 3 pixels at 24 bits is 72 bits, which rounds up to 3
  // words, or 12 bytes.
  out->stride = ((static_cast<std::size_t>(out->width) * h.biBitCount + 31) / 32) * 4;
  out->palette.clear();
  if (h.biBitCount <= 8) {
    // A zero biClrUsed means a full table, and counts above the full table are capped. Indices
    // past the entries read stay black (0).
    std::size_t n = h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount);
    if (n > (1u << h.biBitCount)) n = 1u << h.biBitCount;
    const auto* q = reinterpret_cast<const RGBQUAD*>(tail);
    out->palette.resize(1u << h.biBitCount, 0);
    for (std::size_t i = 0; i < n; ++i)
      out->palette[i] = (std::uint32_t(q[i].rgbRed) << 16) | (std::uint32_t(q[i].rgbGreen) << 8) | q[i].rgbBlue;
  }
  return true;
}

// For 1-bit rows the leftmost pixel is the high bit of each byte; for 4-bit rows it is the high
// nibble.
std::uint32_t DibLayout::Read(const std::uint8_t* row, int x) const {
  switch (bitCount) {
    case 1: return palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4: return palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
    case 8: return palette[row[x]];
    case 16: {
      std::uint32_t v = row[x * 2] | (row[x * 2 + 1] << 8);
      return (Expand(v, masks[0]) << 16) | (Expand(v, masks[1]) << 8) | Expand(v, masks[2]);
    }
    case 24: {
      const std::uint8_t* p = row + x * 3;
      return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    default: {
      std::uint32_t v;
      std::memcpy(&v, row + x * 4, 4);
      // With the standard 8-8-8 masks the value is already a surface pixel once its top byte is
      // dropped.
      if (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF) return v & 0xFFFFFF;
      return (Expand(v, masks[0]) << 16) | (Expand(v, masks[1]) << 8) | Expand(v, masks[2]);
    }
  }
}

// Palette formats store the index of the nearest entry by squared RGB distance; on a tie the
// lowest index wins.
void DibLayout::Write(std::uint8_t* row, int x, std::uint32_t p) const {
  p &= 0xFFFFFF;
  auto nearest = [&] {
    int best = 0;
    long bestDist = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
      long dr = long((palette[i] >> 16) & 0xFF) - long((p >> 16) & 0xFF);
      long dg = long((palette[i] >> 8) & 0xFF) - long((p >> 8) & 0xFF);
      long db = long(palette[i] & 0xFF) - long(p & 0xFF);
      long d = dr * dr + dg * dg + db * db;
      if (bestDist < 0 || d < bestDist) bestDist = d, best = static_cast<int>(i);
    }
    return best;
  };
  switch (bitCount) {
    case 1: {
      // A black-then-white palette takes MonoBit's choice of bit. Any other 1-bit palette goes by
      // the nearest entry.
      int bit = palette.size() >= 2 && palette[0] == 0 && palette[1] == 0xFFFFFF ? MonoBit(p) : nearest();
      std::uint8_t m = static_cast<std::uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = bit ? (row[x >> 3] | m) : (row[x >> 3] & ~m);
      break;
    }
    case 4: {
      int i = nearest();
      std::uint8_t& b = row[x >> 1];
      b = (x & 1) ? ((b & 0xF0) | i) : ((b & 0x0F) | (i << 4));
      break;
    }
    case 8: row[x] = static_cast<std::uint8_t>(nearest()); break;
    case 16: {
      std::uint32_t v = Pack((p >> 16) & 0xFF, masks[0]) | Pack((p >> 8) & 0xFF, masks[1]) | Pack(p & 0xFF, masks[2]);
      row[x * 2] = v & 0xFF;
      row[x * 2 + 1] = (v >> 8) & 0xFF;
      break;
    }
    case 24:
      row[x * 3] = p & 0xFF;
      row[x * 3 + 1] = (p >> 8) & 0xFF;
      row[x * 3 + 2] = (p >> 16) & 0xFF;
      break;
    default: {
      std::uint32_t v = Pack((p >> 16) & 0xFF, masks[0]) | Pack((p >> 8) & 0xFF, masks[1]) | Pack(p & 0xFF, masks[2]);
      std::memcpy(row + x * 4, &v, 4);
      break;
    }
  }
}

}  // namespace platform::gdi_internal
