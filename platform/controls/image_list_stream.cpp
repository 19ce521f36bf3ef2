// The stream form of an image list: ImageList_Read and ImageList_Write.
//
// Layout (all integers little-endian):
//
//   offset  size  field
//   0       2     magic "IL" (0x4C49)
//   2       2     version: 0x0101 (0x0100 is read too)
//   4       2     number of images
//   6       2     capacity (number of images the bitmaps have room for)
//   8       2     growth step
//   10      2     image width cx
//   12      2     image height cy
//   14      4     background colour (COLORREF; CLR_NONE for none)
//   18      2     flags (ILC_MASK and the ILC_COLOR bits)
//   20      8     four overlay image indices (16-bit, -1 for none); skipped
//   28            the images: a BMP file (file header, info header, palette,
//                 pixels), images standing in rows of (bitmap width / cx),
//                 left to right and top to bottom
//   ...           with ILC_MASK, the mask: a BMP file of the same layout in
//                 which set (white) pixels are transparent
//
// Malformed input: every read goes through the checked ByteReader, so it is
// bounds-checked against the bytes given.
// A wrong magic or version, a zero image size, a count above the capacity,
// an image or pixel count above the list limits, a bitmap other than
// uncompressed 1, 4, 8, 16, 24 or 32 bits (or 16/32 with bit fields), a
// bitmap too small for the images it must hold, or a truncated stream makes
// the whole read fail: null, nothing consumed. A bitmap ends where its pixel
// rows end; its file header's size field is not trusted.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "image_list.h"
#include "platform/byte_reader.h"
#include "platform/controls.h"
#include "platform/internal/gdi_internal.h"

namespace platform::controls {
namespace {

constexpr std::uint16_t kMagic = 0x4C49;
constexpr std::uint16_t kVersion = 0x0101;

struct Sheet {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top-down
};

int Shift(std::uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

std::uint32_t Channel(std::uint32_t v, std::uint32_t mask) {
  if (!mask) return 0;
  v = (v & mask) >> Shift(mask);
  std::uint32_t max = mask >> Shift(mask);
  return max ? (v * 255 + max / 2) / max : 0;
}

// Reads one BMP file starting at the reader's position; on success leaves the
// reader at the end of its pixels.
bool ReadBmp(ByteReader& stream, Sheet* out) {
  const std::size_t at = stream.Position();
  const std::uint16_t magic = stream.U16();
  stream.Skip(8);  // file size and reserved words: not trusted
  const std::uint32_t offBits = stream.U32();
  const std::size_t info = stream.Position();
  const std::uint32_t headerSize = stream.U32();
  const std::int32_t width = stream.I32();
  const std::int32_t rawHeight = stream.I32();
  const std::uint16_t planes = stream.U16();
  const std::uint16_t bpp = stream.U16();
  const std::uint32_t compression = stream.U32();
  stream.Skip(12);  // image size and resolution
  std::uint32_t colorsUsed = stream.U32();
  stream.Skip(4);  // important colours
  if (!stream.Ok() || magic != 0x4D42) return false;
  if (headerSize < 40 || !stream.Seek(info) || !stream.Has(headerSize)) return false;
  if (planes != 1 || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
  const bool topDown = rawHeight < 0;
  const std::int32_t height = topDown ? -rawHeight : rawHeight;
  if (width > kMaxImageSide * 64 || height > kMaxImageSide * 64) return false;
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxImagePixels) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  const bool fields = compression == BI_BITFIELDS;
  if (compression != BI_RGB && !(fields && (bpp == 16 || bpp == 32))) return false;

  std::size_t after = info + headerSize;
  std::uint32_t rMask = 0x7C00, gMask = 0x03E0, bMask = 0x001F;
  if (bpp == 32) rMask = 0xFF0000, gMask = 0x00FF00, bMask = 0x0000FF;
  if (fields) {
    // Version 1 headers keep the three masks after the header; later ones inside it.
    if (!stream.Seek(headerSize >= 52 ? info + 40 : after)) return false;
    rMask = stream.U32(), gMask = stream.U32(), bMask = stream.U32();
    if (!stream.Ok()) return false;
    if (headerSize < 52) after += 12;
  }
  std::vector<std::uint32_t> palette;
  if (bpp <= 8) {
    const std::uint32_t most = 1u << bpp;
    if (colorsUsed == 0 || colorsUsed > most) colorsUsed = most;
    if (!stream.Seek(after)) return false;
    for (std::uint32_t i = 0; i < colorsUsed; ++i) palette.push_back(stream.U32() & 0xFFFFFF);
    if (!stream.Ok()) return false;
    after += static_cast<std::size_t>(colorsUsed) * 4;
    palette.resize(most, 0);
  }
  if (offBits && offBits < 14 + headerSize) return false;
  const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  const std::size_t total = stride * static_cast<std::size_t>(height);
  // A pixel offset past the end fails the seek; a sound one is where the rows start.
  if (!stream.Seek(offBits ? at + offBits : after)) return false;
  const BYTE* bits = stream.Bytes(total);
  if (!bits) return false;

  out->width = width;
  out->height = height;
  out->pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (std::int32_t y = 0; y < height; ++y) {
    const BYTE* row = bits + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
    std::uint32_t* dst = out->pixels.data() + static_cast<std::size_t>(y) * width;
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint32_t p = 0;
      switch (bpp) {
        case 1: p = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: p = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
        case 8: p = palette[row[x]]; break;
        case 16: {
          std::uint32_t v = static_cast<std::uint32_t>(row[2 * x] | (row[2 * x + 1] << 8));
          p = (Channel(v, rMask) << 16) | (Channel(v, gMask) << 8) | Channel(v, bMask);
          break;
        }
        case 24: p = static_cast<std::uint32_t>(row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16)); break;
        default: {
          const BYTE* q = row + 4 * x;
          std::uint32_t v = static_cast<std::uint32_t>(q[0] | (q[1] << 8) | (q[2] << 16)) | (static_cast<std::uint32_t>(q[3]) << 24);
          p = (Channel(v, rMask) << 16) | (Channel(v, gMask) << 8) | Channel(v, bMask);
          break;
        }
      }
      dst[x] = p;
    }
  }
  return true;
}

void Put16(std::vector<BYTE>* out, std::uint32_t v) {
  out->push_back(static_cast<BYTE>(v));
  out->push_back(static_cast<BYTE>(v >> 8));
}
void Put32(std::vector<BYTE>* out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Appends a bottom-up BMP file: 24-bit colour, or 1-bit with a black and
// white palette for a mask (bit set = white = transparent).
void WriteBmp(std::vector<BYTE>* out, const Sheet& sheet, bool mono) {
  const int bpp = mono ? 1 : 24;
  const std::size_t stride = ((static_cast<std::size_t>(sheet.width) * bpp + 31) / 32) * 4;
  const std::uint32_t paletteBytes = mono ? 8 : 0;
  const std::uint32_t offBits = 14 + 40 + paletteBytes;
  const std::uint32_t fileSize = offBits + static_cast<std::uint32_t>(stride * sheet.height);
  Put16(out, 0x4D42);
  Put32(out, fileSize);
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(sheet.width));
  Put32(out, static_cast<std::uint32_t>(sheet.height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bpp));
  Put32(out, BI_RGB);
  Put32(out, static_cast<std::uint32_t>(stride * sheet.height));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, mono ? 2 : 0);
  Put32(out, 0);
  if (mono) {
    Put32(out, 0x000000);
    Put32(out, 0xFFFFFF);
  }
  for (int y = sheet.height - 1; y >= 0; --y) {
    std::vector<BYTE> row(stride, 0);
    const std::uint32_t* src = sheet.pixels.data() + static_cast<std::size_t>(y) * sheet.width;
    for (int x = 0; x < sheet.width; ++x) {
      if (mono) {
        if (src[x]) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      } else {
        row[3 * x] = static_cast<BYTE>(src[x]);
        row[3 * x + 1] = static_cast<BYTE>(src[x] >> 8);
        row[3 * x + 2] = static_cast<BYTE>(src[x] >> 16);
      }
    }
    out->insert(out->end(), row.begin(), row.end());
  }
}

}  // namespace
}  // namespace platform::controls

HIMAGELIST ImageList_Read(const BYTE* data, std::size_t size, std::size_t* consumed) {
  using namespace platform::controls;
  platform::RegisterStandardControls();
  if (consumed) *consumed = 0;
  if (!data) return nullptr;
  platform::ByteReader r(data, size);
  const std::uint16_t magic = r.U16();
  const std::uint16_t version = r.U16();
  const int count = r.U16();
  const int capacity = r.U16();
  const int grow = r.U16();
  const int cx = r.U16();
  const int cy = r.U16();
  const COLORREF background = r.U32();
  const UINT flags = r.U16();
  r.Skip(8);  // overlay indices
  if (!r.Ok() || magic != kMagic) return nullptr;
  if (version != kVersion && version != 0x0100) return nullptr;
  if (cx <= 0 || cy <= 0 || cx > kMaxImageSide || cy > kMaxImageSide)
    return nullptr;
  if (count > capacity && capacity != 0) return nullptr;
  if (static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(cx) * static_cast<std::uint64_t>(cy) >
      kMaxImagePixels)
    return nullptr;

  Sheet images;
  if (!ReadBmp(r, &images)) return nullptr;
  Sheet mask;
  if (flags & ILC_MASK) {
    if (!ReadBmp(r, &mask)) return nullptr;
    if (mask.width < images.width || mask.height < images.height) return nullptr;
  }
  const std::size_t end = r.Position();

  auto list = std::make_unique<_IMAGELIST>();
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  list->grow = grow > 0 ? grow : 4;
  list->background = background;
  if (count > 0) {
    std::vector<std::uint8_t> bits;
    if (flags & ILC_MASK) {
      bits.resize(images.pixels.size());
      for (int y = 0; y < images.height; ++y)
        for (int x = 0; x < images.width; ++x)
          bits[static_cast<std::size_t>(y) * images.width + x] =
              mask.pixels[static_cast<std::size_t>(y) * mask.width + x] != 0 ? 1 : 0;
    }
    if (AddStrip(*list, images.pixels, bits, images.width, images.height, count) < 0) return nullptr;
  }
  if (consumed) *consumed = end;
  return RegisterImageList(list.release());
}

BOOL ImageList_Write(HIMAGELIST himl, std::vector<BYTE>* out) {
  using namespace platform::controls;
  _IMAGELIST* list = LookupImageList(himl);
  if (!list || !out || list->images.size() > 0xFFFF || list->cx > 0xFFFF || list->cy > 0xFFFF) return FALSE;
  constexpr int kColumns = 4;
  const int count = static_cast<int>(list->images.size());
  const int rows = std::max(1, (count + kColumns - 1) / kColumns);
  Sheet images, mask;
  images.width = mask.width = kColumns * list->cx;
  images.height = mask.height = rows * list->cy;
  images.pixels.assign(static_cast<std::size_t>(images.width) * images.height, 0);
  mask.pixels.assign(images.pixels.size(), 0);
  for (int i = 0; i < count; ++i) {
    const int ox = (i % kColumns) * list->cx, oy = (i / kColumns) * list->cy;
    const auto& img = list->images[static_cast<std::size_t>(i)];
    const auto& m = list->masks[static_cast<std::size_t>(i)];
    for (int y = 0; y < list->cy; ++y)
      for (int x = 0; x < list->cx; ++x) {
        const std::size_t src = static_cast<std::size_t>(y) * list->cx + x;
        const std::size_t dst = static_cast<std::size_t>(oy + y) * images.width + (ox + x);
        images.pixels[dst] = img[src];
        if (!m.empty() && m[src]) mask.pixels[dst] = 0xFFFFFF;
      }
  }
  Put16(out, kMagic);
  Put16(out, kVersion);
  Put16(out, static_cast<std::uint32_t>(count));
  Put16(out, static_cast<std::uint32_t>(rows * kColumns));
  Put16(out, static_cast<std::uint32_t>(list->grow));
  Put16(out, static_cast<std::uint32_t>(list->cx));
  Put16(out, static_cast<std::uint32_t>(list->cy));
  Put32(out, list->background);
  Put16(out, list->flags & 0xFFFF);
  for (int i = 0; i < 4; ++i) Put16(out, 0xFFFF);
  WriteBmp(out, images, false);
  if (list->Masked()) WriteBmp(out, mask, true);
  return TRUE;
}
