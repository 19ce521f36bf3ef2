// Random bytes as a page list: the read either fails or gives pages that
// write back and read again to the same pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "units/extended/page_list.h"

using namespace ondra::tessary;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto pages = ReadPageList(data, size);
  if (!pages) return 0;
  const auto bytes = WritePageList(*pages);
  auto again = ReadPageList(bytes.data(), bytes.size());
  if (!again || *again != *pages) std::abort();
  return 0;
}
