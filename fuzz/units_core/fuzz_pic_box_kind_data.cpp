// Random bytes as a picture box's KindData: the reader must fail cleanly or
// give properties that write back to a block reading the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "units/core/pic_box_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ondra::units::PicBoxProperties props;
  if (!props.Read(data, size)) return 0;
  const std::vector<std::uint8_t> once = props.Write();
  ondra::units::PicBoxProperties again;
  if (!again.Read(once.data(), once.size()) || again.Write() != once) std::abort();
  return 0;
}
