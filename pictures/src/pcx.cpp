// PCX files: one plane of 8 bits (with the palette that follows the image)
// or of 1 bit.
#include <cstring>
#include <vector>

#include "pictures/byte_reader.h"
#include "pictures/decoders.h"

namespace pictures {
namespace {

constexpr std::size_t kHeaderSize = 128;
// A run byte and its value give at most 63 bytes.
constexpr std::int64_t kMaxBytesPerDataByte = 32;
constexpr std::uint8_t kPaletteMarker = 12;

// Run-length decodes exactly n bytes from data[pos..] into out. A run may not
// go past the row; the data may not end inside it.
bool DecodeRow(const std::uint8_t* data, std::size_t length, std::size_t& pos, std::uint8_t* out, std::size_t n) {
  std::size_t i = 0;
  const std::uint8_t* p = data + pos;
  // No byte gives less than half a pixel, so with 2n bytes left the input
  // cannot run out inside the row and only the row's end needs checking.
  if (length - pos >= 2 * n) {
    while (i < n) {
      const std::uint8_t b = *p++;
      if (b > 192) {
        const std::size_t run = b - 192u;
        if (run > n - i) return false;
        std::memset(out + i, *p++, run);
        i += run;
      } else {
        out[i++] = b;
      }
    }
    pos = static_cast<std::size_t>(p - data);
    return true;
  }
  const std::uint8_t* end = data + length;
  while (i < n) {
    if (p >= end) return false;
    const std::uint8_t b = *p++;
    if (b > 192) {
      const std::size_t run = b - 192u;
      if (p >= end || run > n - i) return false;
      std::memset(out + i, *p++, run);
      i += run;
    } else {
      out[i++] = b;
    }
  }
  pos = static_cast<std::size_t>(p - data);
  return true;
}

}  // namespace

PicturePtr DecodePcx(const std::uint8_t* data, std::size_t length) {
  if (!data || length <= kHeaderSize) return nullptr;
  const std::uint8_t* h = data;
  if (h[0] != 10 || h[1] > 5 || h[2] != 1) return nullptr;
  const int bits = h[3];
  const int xmin = LoadU16(h + 4), ymin = LoadU16(h + 6), xmax = LoadU16(h + 8), ymax = LoadU16(h + 10);
  if (xmax < xmin || ymax < ymin) return nullptr;
  const std::int64_t width = xmax - xmin + 1;
  const std::int64_t height = ymax - ymin + 1;
  const int planes = h[65];
  const std::int64_t bytesPerLine = LoadU16(h + 66);
  if (!SaneSize(width, height) || planes != 1 || (bits != 8 && bits != 1)) return nullptr;
  const std::int64_t usedBytes = bits == 8 ? width : (width + 7) / 8;
  if (bytesPerLine < usedBytes) return nullptr;
  const std::int64_t rowLen = bytesPerLine * planes;
  if (rowLen * height > static_cast<std::int64_t>(length - kHeaderSize) * kMaxBytesPerDataByte) return nullptr;

  std::size_t pos = kHeaderSize;
  std::vector<std::uint8_t> scratch;
  auto picture = std::make_unique<DecodedPicture>();
  picture->width = static_cast<std::int32_t>(width);
  picture->height = static_cast<std::int32_t>(height);

  if (bits == 8) {
    const std::int64_t size = Dib8Size(width, height);
    std::uint8_t* block = NewPixelBlock(size, BlockFill::kUninitialised);
    if (!block) return nullptr;
    picture->kind = kPcx8;
    picture->AdoptPixels(block, static_cast<std::int32_t>(size));
    WriteDib8Header(block, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    std::memset(block + kDib8PaletteOffset, 0, kDib8PixelOffset - kDib8PaletteOffset);
    const std::int64_t stride = Dib8Stride(width);
    std::uint8_t* rows = block + kDib8PixelOffset;
    // Rows that fit in the output row are decoded in place; the bytes past
    // the width land in the padding, which is cleared afterwards.
    const bool inPlace = rowLen <= stride;
    if (!inPlace) scratch.resize(static_cast<std::size_t>(rowLen));
    for (std::int64_t y = 0; y < height; ++y) {
      std::uint8_t* dst = rows + y * stride;
      if (inPlace) {
        if (!DecodeRow(data, length, pos, dst, static_cast<std::size_t>(rowLen))) return nullptr;
        std::memset(dst + width, 0, static_cast<std::size_t>(stride - width));
      } else {
        if (!DecodeRow(data, length, pos, scratch.data(), scratch.size())) return nullptr;
        std::memcpy(dst, scratch.data(), static_cast<std::size_t>(width));
        std::memset(dst + width, 0, static_cast<std::size_t>(stride - width));
      }
    }
    if (pos < length && data[pos] == kPaletteMarker && length - pos - 1 >= 768) {
      const std::uint8_t* rgb = data + pos + 1;
      std::uint8_t* quads = block + kDib8PaletteOffset;
      for (int i = 0; i < 256; ++i) {
        quads[i * 4 + 0] = rgb[i * 3 + 2];
        quads[i * 4 + 1] = rgb[i * 3 + 1];
        quads[i * 4 + 2] = rgb[i * 3 + 0];
        quads[i * 4 + 3] = 0;
      }
    }
    return picture;
  }

  const std::int64_t stride = (usedBytes + 1) & ~std::int64_t{1};
  const std::int64_t size = stride * height;
  std::uint8_t* block = NewPixelBlock(size);
  if (!block) return nullptr;
  picture->kind = kPcx1;
  picture->AdoptPixels(block, static_cast<std::int32_t>(size));
  scratch.resize(static_cast<std::size_t>(rowLen));
  for (std::int64_t y = 0; y < height; ++y) {
    if (!DecodeRow(data, length, pos, scratch.data(), scratch.size())) return nullptr;
    std::memcpy(block + y * stride, scratch.data(), static_cast<std::size_t>(usedBytes));
  }
  return picture;
}

}  // namespace pictures
