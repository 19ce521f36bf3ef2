// The property tables (runtime/windows/property_schema.h) bound to the unit
// libraries' KindData writer.
#pragma once

#include "runtime/windows/property_schema.h"
#include "units/core/unit_base.h"

namespace ondra::units {

using namespace ondra::schema;

template <class P>
bool ReadKindData(const KindSchema<P>& schema, const void* data, std::size_t length, P& p) {
  return ReadKindDataBlock(schema, data, length, p);
}

template <class P>
std::vector<std::uint8_t> WriteKindData(const KindSchema<P>& schema, const P& p) {
  return WriteKindDataWith<KindWriter>(schema, p);
}

}  // namespace ondra::units
