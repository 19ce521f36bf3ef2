// Random bytes as a tab control property block: the read either fails or
// gives a block that writes back and reads again to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "units/extended/page_control_block.h"
#include "units/extended/page_list.h"

using namespace ondra::tessary;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PageControlBlock block;
  if (!block.Read(data, size)) return 0;
  ReadPageList(block.pages.data(), block.pages.size());
  const auto bytes = block.Write();
  PageControlBlock again;
  if (!again.Read(bytes.data(), bytes.size())) std::abort();
  if (again.Write() != bytes) std::abort();
  return 0;
}
