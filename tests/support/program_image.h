// A program image in memory for the window manager's tests: the window kind's
// property list, unit-kind records, and a fixture base that resets the window
// manager on a fresh headless backend and installs a template as the image's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ondra/contract/events.h"
#include "ondra/contract/program_image.h"
#include "ondra/contract/unit_interface.h"
#include "platform/headless.h"

namespace testsupport {

// A nameless property of one type, as a test library declares it.
constexpr ondra::PropertyDescriptor Property(std::uint16_t type) {
  return ondra::PropertyDescriptor{nullptr, nullptr, nullptr, type, 0x8000, nullptr};
}

// The window kind's 32 properties: the eight common ones, then its own.
extern const ondra::PropertyDescriptor kWindowProperties[32];

ondra::UnitClass UnitKind(std::uint32_t flags, const ondra::PropertyDescriptor* properties, std::uint32_t count,
                          ondra::UnitInterfaceFn unitInterface);

// The format mark every library record carries.
constexpr std::uint32_t kLibraryFormatMark = 0x01312D65;

class ProgramImageTest : public ::testing::Test {
 protected:
  // A fresh headless backend and an empty window manager with events let
  // through.
  void StartWindowManager();
  // Drops every form and lets the backend settle.
  void StopWindowManager();
  // Makes `bytes` the image's window template, with the handler table of
  // `subroutineCount` slots and the one library given, and runs InitRuntime.
  void InstallImage(std::vector<std::uint8_t> bytes, const ondra::HandlerFn* codeBase, std::uint32_t subroutineCount,
                    const ondra::LibraryRecord* const* libraries);

  platform::HeadlessBackend* hl = nullptr;
  std::vector<std::uint8_t> templateBytes_;
  ondra::ProgramHeader header_{};
};

}  // namespace testsupport
