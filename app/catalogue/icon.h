// The window's icon: a 48 x 48, 24-bit picture in icon-file format, drawn
// here rather than stored, so that the build makes it from source.
#pragma once

#include <cstdint>
#include <vector>

namespace veldrin::catalogue {

constexpr std::size_t kIconFileSize = 7358;

// Three choice marbles on a round blue badge, the chosen one ringed in white.
std::vector<std::uint8_t> DrawWindowIcon();

// The same design drawn at SIZE x SIZE with soft edges and real transparency:
// RGBA rows, top down, for the desktop's icon theme.
std::vector<std::uint8_t> DrawIconRgba(int size);

}  // namespace veldrin::catalogue
