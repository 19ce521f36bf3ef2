// Fuzz target: the ICO/CUR directory checks and entry choice.
#include <cstddef>
#include <cstdint>

#include "pictures/icon_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<pictures::IconEntryChoice> entry = pictures::ChooseIconEntry(data, size);
  if (entry && entry->imageSize > 0) {
    // The chosen image must lie inside the data.
    volatile std::uint8_t sink = data[entry->offset] ^ data[entry->offset + entry->imageSize - 1];
    (void)sink;
  }
  return 0;
}
