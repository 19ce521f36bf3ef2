// BMP files: uncompressed 1, 4, 8, 24 and 32 bits per pixel.
#include <algorithm>
#include <cstring>

#include "pictures/byte_reader.h"
#include "pictures/decoders.h"

namespace pictures {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Turns one row of palette indices (bits per pixel 1, 4 or 8, most
// significant bits first) into B,G,R pixels.
template <int Bits>
void ExpandIndexedRow(const std::uint8_t* src, std::uint8_t* dst, std::size_t width, const std::uint32_t* palette) {
  constexpr int kPerByte = 8 / Bits;
  constexpr unsigned kMask = (1u << Bits) - 1;
  // Pixels are written 4 bytes at a time, one byte overlapping the next pixel,
  // except the row's last one, which must not run past the row.
  auto put = [&](std::size_t x, unsigned index) {
    if (x + 1 < width) {
      std::memcpy(dst + x * 3, &palette[index], 4);
    } else {
      std::memcpy(dst + x * 3, &palette[index], 3);
    }
  };
  std::size_t x = 0;
  if constexpr (Bits == 8) {
    for (; x < width; ++x) put(x, src[x]);
  } else {
    for (std::size_t i = 0; x < width; ++i) {
      const unsigned byte = src[i];
      for (int k = 0; k < kPerByte && x < width; ++k, ++x) put(x, (byte >> (8 - Bits * (k + 1))) & kMask);
    }
  }
}

}  // namespace

PicturePtr DecodeBmp(const std::uint8_t* data, std::size_t length) {
  ByteReader r(data, length);
  const std::uint8_t* magic = r.Bytes(2);
  if (!magic || magic[0] != 'B' || magic[1] != 'M') return nullptr;
  r.U32();  // file size: not trusted, the data's own length counts
  r.U32();  // reserved words
  const std::uint32_t pixelOffset = r.U32();
  const std::uint32_t headerSize = r.U32();
  const std::int64_t rawWidth = r.I32();
  const std::int64_t rawHeight = r.I32();
  r.U16();  // planes
  const int bitCount = r.U16();
  const std::uint32_t compression = r.U32();
  r.U32();  // image size
  r.U32();  // resolution
  r.U32();
  const std::uint32_t colorsUsed = r.U32();
  r.U32();  // important colours
  if (!r.Ok() || compression != 0) return nullptr;
  // Larger headers (V4, V5) keep the fields above in place and put the
  // palette after themselves; a smaller one has another layout altogether.
  if (headerSize < kInfoHeaderSize) return nullptr;

  int paletteCount = 0;
  switch (bitCount) {
    case 1:
    case 4:
    case 8: paletteCount = colorsUsed != 0 ? static_cast<int>(std::min<std::uint32_t>(colorsUsed, 257)) : 1 << bitCount; break;
    case 24:
    case 32: break;
    default: return nullptr;
  }
  if (paletteCount > 256) return nullptr;

  // Palette entries are B,G,R,x; keep them as 4-byte words so a pixel can be
  // stored with one 4-byte copy. Entries the file does not give stay black.
  std::uint32_t palette[256] = {};
  if (paletteCount > 0) {
    if (!r.Seek(kFileHeaderSize + static_cast<std::size_t>(headerSize))) return nullptr;
    const std::uint8_t* table = r.Bytes(static_cast<std::size_t>(paletteCount) * 4);
    if (!table) return nullptr;
    for (int i = 0; i < paletteCount; ++i) palette[i] = LoadU32(table + i * 4) & 0x00FFFFFF;
  } else if (!r.Seek(kFileHeaderSize + static_cast<std::size_t>(headerSize))) {
    return nullptr;
  }
  if (r.Position() > pixelOffset) return nullptr;

  const std::int64_t width = rawWidth < 0 ? -rawWidth : rawWidth;
  const std::int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (!SaneSize(width, height)) return nullptr;
  const std::int64_t rowBytes = (width * bitCount + 7) / 8;
  const std::int64_t stride = (rowBytes + 3) & ~std::int64_t{3};
  // Every row must be in the data (the last one need not be padded).
  if (static_cast<std::int64_t>(pixelOffset) + stride * (height - 1) + rowBytes > static_cast<std::int64_t>(length))
    return nullptr;

  const std::int64_t outStride = width * 3;
  const std::int64_t size = outStride * height;
  std::uint8_t* block = NewPixelBlock(size, BlockFill::kUninitialised);
  if (!block) return nullptr;

  // The output is bottom-up. A positive height stores the rows bottom-up too;
  // a negative one stores them top-down, so they are turned over.
  const bool topDown = rawHeight < 0;
  const std::uint8_t* src = data + pixelOffset;
  const std::size_t w = static_cast<std::size_t>(width);
  for (std::int64_t y = 0; y < height; ++y, src += stride) {
    std::uint8_t* dst = block + (topDown ? height - 1 - y : y) * outStride;
    switch (bitCount) {
      case 24: std::memcpy(dst, src, w * 3); break;
      case 32:
        for (std::size_t x = 0; x < w; ++x) {
          dst[x * 3 + 0] = src[x * 4 + 0];
          dst[x * 3 + 1] = src[x * 4 + 1];
          dst[x * 3 + 2] = src[x * 4 + 2];
        }
        break;
      case 8: ExpandIndexedRow<8>(src, dst, w, palette); break;
      case 4: ExpandIndexedRow<4>(src, dst, w, palette); break;
      case 1: ExpandIndexedRow<1>(src, dst, w, palette); break;
    }
  }

  auto picture = std::make_unique<DecodedPicture>();
  picture->kind = kBmp;
  picture->width = static_cast<std::int32_t>(width);
  picture->height = static_cast<std::int32_t>(height);
  picture->AdoptPixels(block, static_cast<std::int32_t>(size));
  return picture;
}

}  // namespace pictures
