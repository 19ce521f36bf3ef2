// Fuzz target: recognition followed by the matching decoder, as units use it.
#include <cstddef>
#include <cstdint>

#include "pictures/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pictures::RecognizeBytes(data, size);
  pictures::PicturePtr picture = pictures::DecodeBytes(data, size);
  if (picture && picture->size > 0) {
    volatile std::uint8_t sink = picture->pixels[0] ^ picture->pixels[picture->size - 1];
    (void)sink;
  }
  return 0;
}
