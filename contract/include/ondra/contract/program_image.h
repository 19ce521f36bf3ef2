// The records of the application image that the runtime core reads at start:
// the program header and the library records. Addresses are native pointers;
// the fields keep the image's order.
#pragma once

#include <cstdint>

namespace ondra {

struct UnitClass;  // a unit kind's description, read by the window manager
struct LibraryRecord;
struct ArgRecord;

// A library command: (result cell, argument count, argument 0).
using CommandFn = void (*)(ArgRecord* result, std::int32_t argc, ArgRecord* args);
// The two notification entries between the runtime and the libraries.
using NotifySystemFn = std::intptr_t (*)(std::int32_t code, std::intptr_t param1, std::intptr_t param2);
using NotifyLibraryFn = std::intptr_t (*)(std::int32_t code, std::intptr_t param1, std::intptr_t param2);

struct ProgramHeader {
  std::uint32_t runMode = 0;
  std::uint32_t headerWord = 0;
  std::uint32_t imageVersion = 0;
  const void* codeBase = nullptr;
  const void* constants = nullptr;
  std::uint32_t constantsSize = 0;
  const std::uint8_t* templateData = nullptr;
  std::uint32_t templateSize = 0;
  std::uint32_t libraryCount = 0;
  const LibraryRecord* const* libraries = nullptr;
  std::uint32_t dllCommandCount = 0;
  const char* const* dllLibraryNames = nullptr;
  const char* const* dllEntryNames = nullptr;
  // The number of slots in the table of subroutines at codeBase. A 32-bit
  // image bounds its code by the image itself; here the table is all the
  // code there is, and every binding must name one of its slots.
  std::uint32_t subroutineCount = 0;
};

struct LibraryRecord {
  std::uint32_t formatMark = 0;
  const char* identity = nullptr;
  std::uint32_t majorVersion = 0;
  std::uint32_t minorVersion = 0;
  std::uint32_t buildNumber = 0;
  std::uint32_t versionWords[4] = {};
  const char* displayName = nullptr;
  std::uint32_t languageWord = 0;
  std::uint32_t reserved44 = 0;
  std::uint32_t libraryFlags = 0;
  std::uint32_t reserved52[8] = {};
  std::uint32_t unitKindCount = 0;
  const UnitClass* unitKinds = nullptr;
  std::uint32_t reserved92[2] = {};
  std::uint32_t commandCount = 0;
  std::uint32_t reserved104 = 0;
  const CommandFn* commands = nullptr;
  std::uint32_t reserved112[2] = {};
  NotifyLibraryFn notifyLibrary = nullptr;
  std::uint32_t reserved124[5] = {};
};

}  // namespace ondra
