/*
 * Maps unit type ids to KindData writers, seeded with the window kind's writer; the window writer
 * starts from the table defaults, sets the mapped fields unclamped, then writes the current
 * version.
 */
#include "runtime/schema/kind_writers.h"

#include "ondra/contract/unit_interface.h"
#include "runtime/schema/window_properties.h"

namespace ondra {
namespace {

std::map<std::uint32_t, KindDataWriterFn>& Writers() {
  static std::map<std::uint32_t, KindDataWriterFn> writers{{kWindowTypeId, &WriteWindowKindProperties}};
  return writers;
}

}  // namespace

// Registering an id again replaces its earlier writer.
void RegisterKindDataWriter(std::uint32_t unitTypeId, KindDataWriterFn writer) { Writers()[unitTypeId] = writer; }

KindDataWriterFn FindKindDataWriter(std::uint32_t unitTypeId) {
  auto it = Writers().find(unitTypeId);
  return it == Writers().end() ? nullptr : it->second;
}

std::vector<std::uint8_t> WriteWindowKindProperties(const KindProperties& properties) {
  WindowProperties p;
  schema::SetFromMap(WindowSchema(), p, properties);
  return p.Write();
}

}  // namespace ondra
