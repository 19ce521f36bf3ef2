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
void DestroyIconHandle(HICON icon);

}  // namespace pictures
