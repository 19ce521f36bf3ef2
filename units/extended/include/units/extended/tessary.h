// The extended-interface library Tessary: its library record with the
// unit-kind table (kind 1 unused, kind 2 the tab control "高级选择夹"), its
// NotifyLibrary entry, and the property-block writer it registers for the
// template writer (runtime/schema/kind_writers.h).
#pragma once

#include <cstdint>

#include "ondra/contract/program_image.h"
#include "ondra/contract/unit_interface.h"
#include "runtime/schema/kind_writers.h"

namespace ondra::tessary {

constexpr std::uint32_t kPageControlKind = 2;
// The tab control's UnitTypeId when Tessary is the second library of the image.
constexpr std::uint32_t kPageControlTypeId = 0x00020002;
constexpr std::uint32_t kPageControlFlags = class_flag::kLinked | class_flag::kNoFocus | class_flag::kPaged |
                                            class_flag::kContainerMark | class_flag::kRaisesEvents;

// The library record; the first call also registers the block writer for
// kPageControlTypeId.
const LibraryRecord& TessaryLibrary();
const UnitClass& PageControlClass();
std::intptr_t TessaryNotifyLibrary(std::int32_t code, std::intptr_t param1, std::intptr_t param2);

// Registers the tab control's block writer for the template writer under
// typeId (Tessary's library number << 16 | 2).
void RegisterTessaryKindWriters(std::uint32_t typeId = kPageControlTypeId);
// The block writer: own property numbers as the unit's (0 HeaderPosition ...
// 54 QuietCurrentHover). HeaderFont takes a 60-byte LOGFONTA (empty: the
// default font), Pages a page list, image lists their byte sets.
std::vector<std::uint8_t> WritePageControlKindData(const KindProperties& properties);

}  // namespace ondra::tessary
