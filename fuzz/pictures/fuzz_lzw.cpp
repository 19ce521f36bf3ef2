// Fuzz target: the two GIF code decoders side by side. The first three bytes
// choose the minimum code size, the frame's size and interlacing; the rest
// are the codes. Both decoders must accept and refuse the same streams and
// give the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pictures/gif.h"

namespace {

class Collect final : public pictures::GifRowSink {
 public:
  explicit Collect(int width) : width_(static_cast<std::size_t>(width)) {}
  void Begin(const pictures::GifFrame&) override {}
  void Row(int, const std::uint8_t* indices) override { pixels.insert(pixels.end(), indices, indices + width_); }
  std::vector<std::uint8_t> pixels;

 private:
  std::size_t width_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int minCodeSize = 1 + data[0] % 11;
  const int width = 1 + data[1] % 64, height = 1 + (data[2] & 0x7F) % 64;
  const bool interlaced = (data[2] & 0x80) != 0;
  const std::uint8_t* codes = data + 3;
  const std::size_t codeBytes = size - 3;
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> whole(pixels + pictures::kLzwSlack);
  const bool wholeOk = pictures::DecodeLzw(minCodeSize, codes, codeBytes, whole.data(), pixels);
  Collect rows(width);
  const bool rowsOk = pictures::DecodeLzwRows(minCodeSize, codes, codeBytes, width, height, interlaced, &rows);
  if (wholeOk != rowsOk) std::abort();
  if (wholeOk && (rows.pixels.size() != pixels || std::memcmp(rows.pixels.data(), whole.data(), pixels) != 0))
    std::abort();
  return 0;
}
