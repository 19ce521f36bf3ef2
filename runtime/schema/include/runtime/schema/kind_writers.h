// The KindData writers of the unit kinds, by UnitTypeId: a kind's writer
// turns a property map (own number to value) into the kind's KindData in its
// current version, through the kind's property table, so that the bytes always
// match what the kind's CreateUnit reads. The library that builds a kind
// registers its writer; the window kind's is always known. The template
// writer (runtime/windows/template_writer.h) and the tools that build window
// templates look them up here.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace ondra {

// A property value for a kind's block writer: a number (integers, logicals,
// choices, colours), a text, or bytes (pictures, fonts, icons, sounds).
using KindValue = std::variant<std::int64_t, std::string, std::vector<std::uint8_t>>;
// Own property number (0 = the kind's first own property) to value; every
// property not given keeps the kind's default.
using KindProperties = std::map<std::int32_t, KindValue>;

// Writes a kind's KindData block in its current version. Throws
// std::invalid_argument for a property the kind does not have or a value of
// the wrong sort.
using KindDataWriterFn = std::vector<std::uint8_t> (*)(const KindProperties& properties);

void RegisterKindDataWriter(std::uint32_t unitTypeId, KindDataWriterFn writer);
KindDataWriterFn FindKindDataWriter(std::uint32_t unitTypeId);  // the window kind is always known

// The window kind's writer: own numbers as the window unit's (0 caption, 1
// border, ... 23 class name).
std::vector<std::uint8_t> WriteWindowKindProperties(const KindProperties& properties);

}  // namespace ondra
