// The calling boundary between compiled code and the runtime: the service
// table, the command call with its result cell, the helper dispatcher and the
// registry of library commands.
#pragma once

#include <cstdint>

#include "ondra/contract/arg_record.h"
#include "ondra/contract/program_image.h"
#include "platform/wintypes.h"
#include "runtime/core/runtime_app.h"

namespace ondra {

// Helper codes of HelperDispatch, and the signature of each helper.
enum HelperCode : std::int32_t {
  kFindFileStep = 0,
  kCloseFindHandle = 1,
  kPrivatizeConstantArray = 2,
  kRegisterExitRoutine = 3,
  kReadUnitDataProperty = 4,
  kWriteUnitDataProperty = 5,
  kInitRuntime = 6,
};
using HelperEntry = void (*)();
using FindFileStepFn = char* (*)(const char* pattern, std::int32_t mask, std::int32_t filesOnly, HANDLE* slot);
using CloseFindHandleFn = void (*)(HANDLE handle);
using PrivatizeConstantArrayFn = void (*)(std::int32_t elementSize, void** arrayVariable);
using RegisterExitRoutineFn = void (*)(ExitRoutine routine);
using ReadUnitDataPropertyFn = std::uint64_t (*)(std::uint32_t unitTypeId, void* unitData, std::int32_t property,
                                                 std::int32_t subSelector);
using WriteUnitDataPropertyFn = void (*)(std::uint32_t unitTypeId, void* unitData, std::int32_t property,
                                         std::int32_t subSelector, std::uint64_t value);
using InitRuntimeFn = void (*)();

// The thirteen entries, in the order compiled code indexes them. The selector
// services hand back the entry to call: CallDllCommand the resolved DLL
// function, HelperDispatch the helper; the caller then calls it with its own
// arguments.
struct ServiceTable {
  void (*ReportRuntimeError)(std::int32_t number);  // does not return
  FARPROC (*CallDllCommand)(std::int32_t number);
  ArgRecord (*CallCommandFirst)(CommandFn command, std::int32_t argc, ArgRecord* args);
  ArgRecord (*CallCommand)(CommandFn command, std::int32_t argc, ArgRecord* args);
  std::uint64_t (*ReadProperty)(std::uint32_t windowId, std::uint32_t unitId, std::int32_t property,
                                std::int32_t subSelector);
  void (*WriteProperty)(std::uint32_t windowId, std::uint32_t unitId, std::int32_t property, std::int32_t subSelector,
                        std::uint64_t value);
  void* (*AllocMemory)(std::int32_t bytes);
  void* (*ReallocMemory)(void* block, std::int32_t bytes);
  void (*FreeMemory)(void* block);
  void (*EndProgram)(std::int32_t code);  // does not return on the main thread
  void (*RunMessageLoop)();
  void (*LoadStartWindow)(std::uint32_t windowId);
  HelperEntry (*HelperDispatch)(std::int32_t code);
};
static_assert(sizeof(ServiceTable) == 13 * sizeof(void*), "thirteen entries");

// The runtime's own copy carries a fourteenth entry for calls into external
// packages, which a statically built program cannot make.
struct RuntimeServiceTable {
  ServiceTable services;
  void (*ReportExternalPackageCall)();  // does not return
};

const ServiceTable& GetServiceTable();
const RuntimeServiceTable& GetRuntimeServiceTable();

// The entries themselves.
ArgRecord CallCommand(CommandFn command, std::int32_t argc, ArgRecord* args);
FARPROC CallDllCommand(std::int32_t number);
HelperEntry HelperDispatch(std::int32_t code);
[[noreturn]] void ReportExternalPackageCall();

// Typed access to a helper: Helper<InitRuntimeFn>(kInitRuntime)().
template <typename Fn>
Fn Helper(HelperCode code) {
  return reinterpret_cast<Fn>(HelperDispatch(code));
}

// The helpers.
char* FindFileStep(const char* pattern, std::int32_t mask, std::int32_t filesOnly, HANDLE* slot);
void CloseFindHandle(HANDLE handle);
void PrivatizeConstantArray(std::int32_t elementSize, void** arrayVariable);
void RegisterExitRoutine(ExitRoutine routine);
void InitRuntime();

// Library commands by (library number from 1, command index from 0). The
// libraries fill the registry when they start; compiled code takes the entry
// from here and passes it to CallCommand.
void RegisterLibraryCommands(std::uint32_t library, const CommandFn* table, std::uint32_t count);
CommandFn FindCommand(std::uint32_t library, std::uint32_t index);  // null when unknown

}  // namespace ondra
