// The property tables (runtime/schema/property_schema.h) as the unit
// libraries name them.
#pragma once

#include "runtime/schema/property_schema.h"
#include "units/core/unit_base.h"

namespace ondra::units {

using namespace ondra::schema;

}  // namespace ondra::units
