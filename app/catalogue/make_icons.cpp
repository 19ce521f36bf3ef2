// Build-time tool: writes the program's icon for the desktop's icon theme.
//
//   veldrin-icons DIR NAME
//
// DIR/48x48/apps/NAME.png holds the window icon exactly as the program image
// carries it (its 24-bit colours and its transparency mask); the icon file
// holds that one size only, so DIR/256x256/apps/NAME.png is the same design
// drawn afresh at 256 pixels for launchers and software centres.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "icon.h"

namespace {

std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The pixels of the window icon as RGBA rows, top down: the one image of the
// icon file, 24-bit colour rows bottom up followed by the AND mask. Empty if
// the icon is not of that shape.
std::vector<std::uint8_t> IconFileToRgba(const std::vector<std::uint8_t>& file, int& size) {
  constexpr std::size_t kDirectory = 22, kHeader = 40;
  if (file.size() < kDirectory + kHeader || file[2] != 1 || file[4] != 1) return {};
  size = file[6] == 0 ? 256 : file[6];
  const std::size_t image = Read32(file, 18);
  if (image + kHeader > file.size() || Read32(file, image + 4) != static_cast<std::uint32_t>(size) ||
      file[image + 14] != 24) {
    return {};
  }
  const std::size_t row = (static_cast<std::size_t>(size) * 3 + 3) / 4 * 4;
  const std::size_t mask_row = (static_cast<std::size_t>(size) + 31) / 32 * 4;
  const std::size_t colours = image + kHeader, mask = colours + row * size;
  if (mask + mask_row * size > file.size()) return {};
  std::vector<std::uint8_t> out;
  for (int y = 0; y < size; ++y) {
    const std::size_t from = size - 1 - y;
    for (int x = 0; x < size; ++x) {
      const std::uint8_t* bgr = &file[colours + from * row + x * 3];
      const bool clear = file[mask + from * mask_row + x / 8] & (0x80 >> (x % 8));
      out.insert(out.end(), {bgr[2], bgr[1], bgr[0], static_cast<std::uint8_t>(clear ? 0 : 255)});
    }
  }
  return out;
}

bool WritePng(const std::filesystem::path& path, int size, const std::vector<std::uint8_t>& rgba) {
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
  if (!written) std::fprintf(stderr, "veldrin-icons: cannot write %s: %s\n", path.c_str(), image.message);
  png_image_free(&image);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: veldrin-icons DIR NAME\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string name = std::string(argv[2]) + ".png";
  int size = 0;
  const std::vector<std::uint8_t> carried = IconFileToRgba(veldrin::catalogue::DrawWindowIcon(), size);
  if (carried.empty()) {
    std::fprintf(stderr, "veldrin-icons: the window icon is not a single 24-bit image\n");
    return 1;
  }
  const std::string carried_size = std::to_string(size) + "x" + std::to_string(size);
  if (!WritePng(dir / carried_size / "apps" / name, size, carried)) return 1;
  if (!WritePng(dir / "256x256" / "apps" / name, 256, veldrin::catalogue::DrawIconRgba(256))) return 1;
  return 0;
}
