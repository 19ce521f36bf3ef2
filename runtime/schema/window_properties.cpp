// The window unit's KindData (versions 0 to 6) through its property table.
#include "runtime/schema/window_properties.h"

namespace ondra {

bool WindowProperties::Read(const void* data, std::size_t length) {
  *this = WindowProperties{};
  return schema::ReadKindData(WindowSchema(), data, length, *this);
}

std::vector<std::uint8_t> WindowProperties::Write() const { return schema::WriteKindData(WindowSchema(), *this); }

}  // namespace ondra
