// The window template's bytes, generated at build time from the form
// catalogue.
#pragma once

#include <cstdint>

namespace veldrin {

extern const std::uint8_t kWindowTemplate[];
extern const std::uint32_t kWindowTemplateSize;

}  // namespace veldrin
