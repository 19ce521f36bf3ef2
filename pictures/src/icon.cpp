// ICO and CUR files: the directory, the choice of entry, and the icon made
// from the chosen image (carrying the file's other sizes).
#include <algorithm>
#include <cstring>

#include "pictures/byte_reader.h"
#include "pictures/decoders.h"
#include "pictures/icon_directory.h"
#include "src/icon_handles.h"

namespace pictures {
namespace {

constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kEntrySize = 16;
const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

// Returns 0 unless reserved is 0, the type is 1 or 2, the count is nonzero and every entry fits
// after the header; a count of 3, for example, needs 48 bytes after the 6-byte header.
std::size_t IconEntryCount(const std::uint8_t* data, std::size_t length) {
  ByteReader r(data, length);
  const int reserved = r.U16();
  const int type = r.U16();
  const std::size_t count = r.U16();
  if (!r.Ok() || reserved != 0 || (type != 1 && type != 2) || count == 0) return 0;
  if (!r.Has(count * kEntrySize)) return 0;
  return count;
}

// Because the index must be below a count whose entries all fit, the entry's 16 bytes lie inside
// the data.
std::optional<IconEntryChoice> ReadIconEntry(const std::uint8_t* data, std::size_t length, std::size_t index) {
  if (index >= IconEntryCount(data, length)) return std::nullopt;
  const std::uint8_t* e = data + kDirectoryHeader + index * kEntrySize;
  IconEntryChoice c;
  c.type = LoadU16(data + 2);
  c.index = static_cast<int>(index);
  c.entryWidth = e[0];
  c.entryHeight = e[1];
  c.colorCount = e[2];
  c.hotspotX = LoadU16(e + 4);
  c.hotspotY = LoadU16(e + 6);
  c.imageSize = LoadU32(e + 8);
  c.offset = LoadU32(e + 12);
  // The offset is checked first so that length - offset cannot wrap; the whole image must lie
  // inside the file.
  if (c.offset > length || c.imageSize > length - c.offset) return std::nullopt;

  const std::uint8_t* image = data + c.offset;
  // 33 bytes is the 8-byte signature plus a whole header chunk (length, type, 13 data bytes, check
  // value), so the reads up to byte 23 stay inside.
  if (c.imageSize >= 33 && std::memcmp(image, kPngSignature, 8) == 0) {
    // A PNG image: its size is in the header chunk that must come first.
    if (std::memcmp(image + 12, "IHDR", 4) != 0) return std::nullopt;
    auto be32 = [](const std::uint8_t* p) {
      return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    };
    c.isPng = true;
    // Sizes are capped at the largest int so that they cannot turn negative; SaneSize then judges
    // them.
    c.width = static_cast<int>(std::min<std::uint32_t>(be32(image + 16), 0x7FFFFFFF));
    c.height = static_cast<int>(std::min<std::uint32_t>(be32(image + 20), 0x7FFFFFFF));
    c.bitCount = 32;
  } else {
    if (c.imageSize < 40) return std::nullopt;
    c.width = static_cast<std::int32_t>(LoadU32(image + 4));
    // The bitmap header's height counts the colour image and its mask together, so it is halved:
    // 64 becomes 32.
    c.height = static_cast<std::int32_t>(LoadU32(image + 8)) / 2;
    c.bitCount = LoadU16(image + 14);
  }
  if (!SaneSize(c.width, c.height)) return std::nullopt;
  return c;
}

std::optional<IconEntryChoice> ChooseIconEntry(const std::uint8_t* data, std::size_t length) {
  const std::size_t count = IconEntryCount(data, length);
  if (count == 0) return std::nullopt;
  // If no entry qualifies, the last one is used.
  std::size_t chosen = count - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = data + kDirectoryHeader + i * kEntrySize;
    // The first entry listed as 32 wide with more than 15 colours is taken.
    if (e[0] == 32 && e[2] > 15) {
      chosen = i;
      break;
    }
  }
  return ReadIconEntry(data, length, chosen);
}

PicturePtr DecodeIcon(const std::uint8_t* data, std::size_t length) {
  std::optional<IconEntryChoice> entry = ChooseIconEntry(data, length);
  if (!entry) return nullptr;
  HICON icon = CreateIconHandleWithSizes(data, length, *entry, entry->width, entry->height);
  if (!icon) return nullptr;
  auto picture = std::make_unique<DecodedPicture>();
  // Type 2 is the only other type the directory accepts, so it means CUR.
  picture->kind = entry->type == 1 ? kIco : kCur;
  picture->width = entry->width;
  picture->height = entry->height;
  picture->icon = icon;
  return picture;
}

}  // namespace pictures
