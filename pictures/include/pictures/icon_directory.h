// ICO and CUR files: the directory of images and the choice of one entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pictures {

// One image of an icon or cursor file, as its directory entry describes it,
// with the size its own image header gives (the header's height counts the
// colour rows and the mask rows, so the icon is half as high).
struct IconEntryChoice {
  int type = 0;               // 1 icon, 2 cursor
  int index = 0;              // entry number in the directory
  int entryWidth = 0;         // the entry's width byte (0 means 256)
  int entryHeight = 0;        // the entry's height byte
  int colorCount = 0;         // the entry's colour-count byte
  int hotspotX = 0;           // cursors: the entry's 16-bit words at 4 and 6
  int hotspotY = 0;
  std::uint32_t offset = 0;   // image bytes: data + offset, imageSize long
  std::uint32_t imageSize = 0;
  int width = 0;              // from the image's own header
  int height = 0;             // half the header's height (or a PNG image's height)
  int bitCount = 0;           // from the image's header (32 for a PNG image)
  bool isPng = false;         // the image is a PNG stream rather than a DIB
};

// Reads the 6-byte directory header (reserved 0, type 1 or 2, count > 0),
// checks that the entries fit, and picks the first entry whose width byte is
// 32 and whose colour-count byte is above 15, or else the last entry. The
// chosen image must lie inside the data and begin with a readable header.
std::optional<IconEntryChoice> ChooseIconEntry(const std::uint8_t* data, std::size_t length);

// How many entries the directory holds: 0 unless its header is valid and all
// its entries fit.
std::size_t IconEntryCount(const std::uint8_t* data, std::size_t length);
// The entry at index, read and checked as the chosen one is.
std::optional<IconEntryChoice> ReadIconEntry(const std::uint8_t* data, std::size_t length, std::size_t index);

}  // namespace pictures
