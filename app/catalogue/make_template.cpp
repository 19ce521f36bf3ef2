// Build-time tool: writes the window template of the form catalogue as a C++
// source file holding its bytes.
//
//   veldrin-catalogue OUTPUT.cpp [OUTPUT.bin]
#include <cstdio>
#include <exception>
#include <fstream>
#include <vector>

#include "catalogue.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp [OUTPUT.bin]\n", argv[0]);
    return 2;
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ondra::WriteWindowTemplate(veldrin::catalogue::MainWindowForms());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: the catalogue cannot be written: %s\n", argv[0], e.what());
    return 1;
  }

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << "// Generated from the form catalogue by veldrin-catalogue; do not edit.\n"
         "#include \"window_template_data.h\"\n\n"
         "namespace veldrin {\n\n"
         "alignas(8) const std::uint8_t kWindowTemplate[] = {";
  char cell[16];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(cell, sizeof cell, "%s0x%02X,", i % 16 == 0 ? "\n    " : " ", bytes[i]);
    out << cell;
  }
  out << "\n};\nconst std::uint32_t kWindowTemplateSize = " << bytes.size() << ";\n\n}  // namespace veldrin\n";
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  if (argc > 2) {
    std::ofstream bin(argv[2], std::ios::binary | std::ios::trunc);
    bin.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}
