// The template writer: builds the window template's bytes from a description
// of forms and units. Each unit's KindData comes from its kind's own property
// block writer (runtime/schema/kind_writers.h), registered by the library
// that defines the kind, so that the bytes always match what the kind's
// CreateUnit reads.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/schema/kind_writers.h"

namespace ondra {

struct UnitDescription {
  std::uint32_t unitId = 0;
  std::uint32_t typeId = 0;
  std::uint32_t linkedUnit = 0;
  std::string name;
  std::string remark;
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  std::uint32_t parent = 0;
  std::vector<std::uint32_t> children;  // pages separated by 0 entries for paged kinds
  std::vector<std::uint8_t> cursorData;
  std::string tag;
  std::uint32_t state = 0;  // bit 0 visible, bit 1 disabled, bit 2 tab stop
  std::uint32_t focusOrder = 0;
  std::vector<std::pair<std::int32_t, std::uint32_t>> bindings;  // (event, offset from CodeBase)

  // The KindData: from the kind's writer over these properties, unless raw
  // data is given (tests of damaged blocks use that).
  KindProperties properties;
  bool useRawKindData = false;
  std::vector<std::uint8_t> rawKindData;

  // Menu items (UnitIds 0x26xxxxxx).
  std::uint32_t menuState = 0;
  std::uint32_t menuShortcut = 0;
  std::uint32_t menuLevel = 0;
  std::string menuCaption;
  std::uint32_t menuHandler = 0xFFFFFFFF;
};

struct FormDescription {
  std::uint32_t windowId = 0;
  std::uint32_t wordA = 0x0025B978;
  std::uint32_t wordB = 0x1901003D;
  std::string text1;
  std::string text2;
  std::vector<UnitDescription> units;  // the window's own record first
};

std::vector<std::uint8_t> WriteWindowTemplate(const std::vector<FormDescription>& forms);

}  // namespace ondra
