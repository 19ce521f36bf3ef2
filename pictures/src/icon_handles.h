// Making and destroying the platform icon handles behind decoded ICO and CUR
// pictures.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/icon_directory.h"
#include "platform/wintypes.h"

namespace pictures {

// Makes an icon from the chosen entry's image bytes; null when the platform
// refuses them.
HICON CreateIconHandle(const std::uint8_t* image, std::size_t imageSize, const IconEntryChoice& entry);
// Makes an icon from the chosen entry of an ICO or CUR file at width x height,
// carrying the file's other images of up to four times that size, which the
// platform draws in its place at device scales (its own image is what
// programs read back). Null when the platform refuses the chosen image.
HICON CreateIconHandleWithSizes(const std::uint8_t* data, std::size_t length, const IconEntryChoice& chosen, int width,
                                int height);
void DestroyIconHandle(HICON icon);

}  // namespace pictures
