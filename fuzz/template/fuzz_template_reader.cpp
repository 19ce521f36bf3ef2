// Random bytes as a window template: the reader either returns forms or
// throws TemplateError, and never reads outside the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/windows/window_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so that any read past the end is caught.
  std::vector<std::uint8_t> bytes(data, data + size);
  // A table large enough for the seeds' bindings.
  constexpr std::size_t kSlots = 256;
  static const ondra::HandlerFn table[kSlots] = {};
  try {
    auto forms = ondra::ReadWindowTemplate(bytes.data(), bytes.size(), {table, kSlots});
    for (const auto& form : forms) {
      for (const auto& unit : form->units) {
        // Touch what the reader kept, as the loader will.
        volatile std::size_t n = unit.kindData.size() + unit.children.size() + unit.bindings.size();
        (void)n;
        // A resolved binding is always a slot of the table.
        for (const auto& b : unit.bindings) {
          if (b.handler && (b.handler < table || b.handler >= table + kSlots)) __builtin_trap();
        }
      }
    }
  } catch (const ondra::TemplateError&) {
  }
  return 0;
}
