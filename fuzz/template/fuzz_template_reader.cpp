// Random bytes as a window template: the reader either returns forms or
// throws TemplateError, and never reads outside the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/windows/window_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so that any read past the end is caught.
  std::vector<std::uint8_t> bytes(data, data + size);
  static const ondra::HandlerFn table[4] = {};
  try {
    auto forms = ondra::ReadWindowTemplate(bytes.data(), bytes.size(), {table, 4});
    for (const auto& form : forms) {
      for (const auto& unit : form->units) {
        // Touch what the reader kept, as the loader will.
        volatile std::size_t n = unit.kindData.size() + unit.children.size() + unit.bindings.size();
        (void)n;
        // A resolved binding is always a slot of the table.
        for (const auto& b : unit.bindings) {
          if (b.handler && (b.handler < table || b.handler >= table + 4)) __builtin_trap();
        }
      }
    }
  } catch (const ondra::TemplateError&) {
  }
  return 0;
}
