// Fuzz target: one kind's KindData reader on any bytes (the kind is chosen
// when the target is built). A block that reads must write back to a block
// that reads to the same properties.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "units/core/kind_data.h"

namespace {

using namespace ondra::units;

template <class Props>
void RoundTrip(const std::uint8_t* data, std::size_t size, Props first, Props second) {
  if (!first.Read(data, size)) return;
  const std::vector<std::uint8_t> bytes = first.Write();
  if (!second.Read(bytes.data(), bytes.size()) || second.Write() != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#if ONDRA_FUZZ_KIND == 10
  RoundTrip(data, size, LabelProperties{}, LabelProperties{});
#elif ONDRA_FUZZ_KIND == 11
  RoundTrip(data, size, ButtonProperties{}, ButtonProperties{});
#elif ONDRA_FUZZ_KIND == 12
  RoundTrip(data, size, CheckProperties(CheckKind::kCheckBox), CheckProperties(CheckKind::kCheckBox));
#elif ONDRA_FUZZ_KIND == 13
  RoundTrip(data, size, CheckProperties(CheckKind::kRadioBox), CheckProperties(CheckKind::kRadioBox));
#elif ONDRA_FUZZ_KIND == 32
  RoundTrip(data, size, TimerProperties{}, TimerProperties{});
#else
#error "ONDRA_FUZZ_KIND names the kind whose reader is fuzzed"
#endif
  return 0;
}
