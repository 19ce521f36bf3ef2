// Fuzz target: the pcx decoder alone, on any bytes.
#include <cstddef>
#include <cstdint>

#include "pictures/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pictures::PicturePtr picture = pictures::DecodePcx(data, size);
  if (picture && picture->size > 0) {
    // Touch the whole block so a short allocation shows.
    volatile std::uint8_t sink = picture->pixels[0] ^ picture->pixels[picture->size - 1];
    (void)sink;
  }
  return 0;
}
