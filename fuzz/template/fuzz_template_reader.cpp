// Random bytes as a window template: the reader either returns forms or
// throws TemplateError, and never reads outside the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/windows/window_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so that any read past the end is caught.
  std::vector<std::uint8_t> bytes(data, data + size);
  static const int codeBase = 0;
  try {
    auto forms = ondra::ReadWindowTemplate(bytes.data(), bytes.size(), &codeBase);
    for (const auto& form : forms) {
      for (const auto& unit : form->units) {
        // Touch what the reader kept, as the loader will.
        volatile std::size_t n = unit.kindData.size() + unit.children.size() + unit.bindings.size();
        (void)n;
      }
    }
  } catch (const ondra::TemplateError&) {
  }
  return 0;
}
