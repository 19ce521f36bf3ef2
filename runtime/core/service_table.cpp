/*
 * Builds the fixed table of runtime services that compiled code calls by position, plus the thin
 * entry wrappers behind it. Property access, program end, the message loop and start-window
 * loading go through the RuntimeApp singleton and its WindowManager, and most of them report an
 * error when no window manager exists. A second list of helpers is reached by numeric code through
 * HelperDispatch. Two of those helpers live here: the file-search step, which filters entries by
 * attribute mask, and the step that moves a constant array into allocated memory. A mutex-guarded
 * registry stores each library's command table for lookup by library and index.
 */
#include "runtime/core/service_table.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/kernel.h"
#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/runtime_texts.h"
#include "runtime/core/values.h"
#include "runtime/core/window_manager.h"

namespace ondra {
namespace {

std::mutex g_commandsLock;
// Holds one command vector per library id. RegisterLibraryCommands replaces a library's vector
// wholly, and both it and FindCommand hold g_commandsLock, so a lookup never sees a half-assigned
// table.
std::map<std::uint32_t, std::vector<CommandFn>> g_commands;

// Reads through the window manager. When none is loaded it calls ReportError, which ends the
// program and then blocks the thread, so no value follows that call.
std::uint64_t ReadPropertyEntry(std::uint32_t windowId, std::uint32_t unitId, std::int32_t property,
                                std::int32_t subSelector) {
  if (WindowManager* wm = RuntimeApp::Instance().GetWindowManager()) {
    return wm->ReadProperty(windowId, unitId, property, subSelector);
  }
  ReportError(texts::kUnitWindowNotLoaded, 0);
}

void WritePropertyEntry(std::uint32_t windowId, std::uint32_t unitId, std::int32_t property,
                        std::int32_t subSelector, std::uint64_t value) {
  if (WindowManager* wm = RuntimeApp::Instance().GetWindowManager()) {
    wm->WriteProperty(windowId, unitId, property, subSelector, value);
    return;
  }
  ReportError(texts::kUnitWindowNotLoaded, 0);
}

// Unlike ReadPropertyEntry, a missing window manager is not an error here: the read yields 0, and
// the matching write below is dropped.
std::uint64_t ReadUnitDataPropertyEntry(std::uint32_t unitTypeId, void* unitData, std::int32_t property,
                                        std::int32_t subSelector) {
  if (WindowManager* wm = RuntimeApp::Instance().GetWindowManager()) {
    return wm->ReadUnitDataProperty(unitTypeId, unitData, property, subSelector);
  }
  return 0;
}

void WriteUnitDataPropertyEntry(std::uint32_t unitTypeId, void* unitData, std::int32_t property,
                                std::int32_t subSelector, std::uint64_t value) {
  if (WindowManager* wm = RuntimeApp::Instance().GetWindowManager()) {
    wm->WriteUnitDataProperty(unitTypeId, unitData, property, subSelector, value);
  }
}

void EndProgramEntry(std::int32_t code) { RuntimeApp::Instance().EndProgram(code); }
void RunMessageLoopEntry() { RuntimeApp::Instance().RunMessageLoop(); }

void LoadStartWindowEntry(std::uint32_t windowId) {
  if (WindowManager* wm = RuntimeApp::Instance().GetWindowManager()) {
    wm->LoadStartWindow(windowId);
    return;
  }
  ReportError(texts::kStartWindowFailed, 0);
}

void ReportRuntimeErrorEntry(std::int32_t number) { ReportRuntimeError(number); }

// An entry's position is the helper code HelperDispatch accepts, so the seven entries are codes 0
// to 6; code 2, for example, is PrivatizeConstantArray. Inserting an entry shifts every later
// code. The cast erases each signature, so a caller must cast back to the helper's real type.
const HelperEntry kHelpers[] = {
    reinterpret_cast<HelperEntry>(&FindFileStep),
    reinterpret_cast<HelperEntry>(&CloseFindHandle),
    reinterpret_cast<HelperEntry>(&PrivatizeConstantArray),
    reinterpret_cast<HelperEntry>(&RegisterExitRoutine),
    reinterpret_cast<HelperEntry>(&ReadUnitDataPropertyEntry),
    reinterpret_cast<HelperEntry>(&WriteUnitDataPropertyEntry),
    reinterpret_cast<HelperEntry>(&InitRuntime),
};

void ReportExternalPackageCallEntry() { ReportExternalPackageCall(); }

// Compiled code calls these slots by position, so their order is fixed. CallCommand fills two
// consecutive slots.
const RuntimeServiceTable kRuntimeTable = {
    {
        &ReportRuntimeErrorEntry,
        &CallDllCommand,
        &CallCommand,
        &CallCommand,
        &ReadPropertyEntry,
        &WritePropertyEntry,
        &AllocMemory,
        &ReallocMemory,
        &FreeMemory,
        &EndProgramEntry,
        &RunMessageLoopEntry,
        &LoadStartWindowEntry,
        &HelperDispatch,
    },
    &ReportExternalPackageCallEntry,
};

// Attribute bits the mask may test: read-only, hidden, system, directory, archive.
constexpr DWORD kTestedAttributes = 0x37;

// Mask 0xFFFFFFFF accepts any entry that is not a directory. Mask 0 accepts only entries with no
// attribute bits set. Any other mask accepts on any shared bit: mask 0x10 with attributes 0x30
// passes.
bool Accepts(const WIN32_FIND_DATAA& data, DWORD mask) {
  if (mask == 0xFFFFFFFF) return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (mask == 0) return data.dwFileAttributes == 0;
  return (data.dwFileAttributes & mask) != 0;
}

}  // namespace

// Hands out only the services part of kRuntimeTable, without the external-package entry.
const ServiceTable& GetServiceTable() { return kRuntimeTable.services; }
const RuntimeServiceTable& GetRuntimeServiceTable() { return kRuntimeTable; }

ArgRecord CallCommand(CommandFn command, std::int32_t argc, ArgRecord* args) {
  ArgRecord result{};  // all 12 bytes zero: a command that sets nothing yields no value
  // ReportError does not return, so the call below only runs with a non-null command.
  if (!command) ReportError(texts::kCommandMissing, 0);
  command(&result, argc, args);
  return result;
}

FARPROC CallDllCommand(std::int32_t number) { return RuntimeApp::Instance().DllCommands().Resolve(number); }

// Valid codes run from 0 to 6. Code 7, for example, reports the unknown-helper text with "7" put
// in place of its first %d or %s.
HelperEntry HelperDispatch(std::int32_t code) {
  if (code < 0 || code >= static_cast<std::int32_t>(sizeof kHelpers / sizeof kHelpers[0])) {
    ReportError(FormatRuntimeText(texts::kUnknownHelperCode, {std::to_string(code)}).c_str(), 0);
  }
  return kHelpers[code];
}

void ReportExternalPackageCall() { ReportError(texts::kExternalPackageCall, 0); }

// A non-empty pattern starts a new search and closes any handle already in *slot. A null or empty
// pattern continues the search held in *slot. filesOnly overrides the mask with 0xFFFFFFFF, so
// only non-directories pass. Otherwise the mask is cut to the tested bits: a mask of 0x40 becomes
// 0, which matches only entries with no attributes at all. Entries that Accepts rejects are
// skipped. The name is returned as a new text from MakeText.
char* FindFileStep(const char* pattern, std::int32_t mask, std::int32_t filesOnly, HANDLE* slot) {
  if (!slot) return nullptr;
  DWORD effective = filesOnly ? 0xFFFFFFFF : (static_cast<DWORD>(mask) & kTestedAttributes);
  WIN32_FIND_DATAA data{};
  bool found;
  if (pattern && *pattern) {
    if (*slot) FindClose(*slot);
    *slot = FindFirstFileA(pattern, &data);
    // A failed first search is stored as null, so every later test treats the slot as holding no
    // search.
    if (*slot == INVALID_HANDLE_VALUE) *slot = nullptr;
    found = *slot != nullptr;
  } else {
    found = *slot && FindNextFileA(*slot, &data);
  }
  while (found && !Accepts(data, effective)) found = FindNextFileA(*slot, &data) != 0;
  // Once the search runs out, the handle is closed and the slot cleared, so a later call with an
  // empty pattern returns null at once.
  if (!found) {
    if (*slot) FindClose(*slot);
    *slot = nullptr;
    return nullptr;
  }
  return MakeText(data.cFileName, std::strlen(data.cFileName));
}

void CloseFindHandle(HANDLE handle) {
  if (handle) FindClose(handle);
}

// Replaces an array variable that points into constant data with a writable heap copy. The header
// is a dimension count d followed by d 32-bit sizes. For example, d=2 with sizes 3 and 4 and
// elementSize 4 gives a 12-byte header and 12 elements, so 60 bytes. If only 30 bytes remain in
// the segment, those 30 are copied and the other 30 are zeroed. Nothing changes when the pointer
// is not constant, elementSize is negative, or the header overruns the segment.
void PrivatizeConstantArray(std::int32_t elementSize, void** arrayVariable) {
  if (!arrayVariable || !IsConstantAddress(*arrayVariable) || elementSize < 0) return;
  auto block = static_cast<const std::uint8_t*>(*arrayVariable);
  std::size_t available = ConstantBytesFrom(block);
  if (available < 4) return;
  std::uint64_t d = LoadWord<std::uint32_t>(block);
  std::uint64_t size = 4 + 4 * d;
  if (size > available) return;  // a header that runs past the segment is not an array
  // With d=0 the element count is 0, so the copy is just the 4-byte header.
  std::uint64_t count = d ? 1 : 0;
  for (std::uint64_t i = 0; i < d && count; ++i) {
    count *= LoadWord<std::uint32_t>(block + 4 + 4 * i);
    // The loop stops once the product passes the block limit, which keeps later multiplications
    // from overflowing; the size check below then rejects it.
    if (count > 0x7FFFFFFF) break;
  }
  std::uint64_t bytes = size + count * static_cast<std::uint64_t>(elementSize);
  if (bytes == 0) return;
  if (count > 0x7FFFFFFF || bytes > 0x7FFFFFFF) AllocMemory(-1);  // reports the failure
  void* copy = AllocMemory(static_cast<std::int32_t>(bytes));
  // Elements may lie beyond the segment when only the header is constant;
  // what the segment does not hold starts zeroed.
  std::size_t fromSegment = std::min<std::uint64_t>(bytes, available);
  std::memcpy(copy, block, fromSegment);
  std::memset(static_cast<std::uint8_t*>(copy) + fromSegment, 0, static_cast<std::size_t>(bytes - fromSegment));
  *arrayVariable = copy;
}

void RegisterExitRoutine(ExitRoutine routine) { RuntimeApp::Instance().RegisterExitRoutine(routine); }

void InitRuntime() { RuntimeApp::Instance().InitRuntime(); }

// Copies count entries, so the caller's table need not outlive the call. Registering the same
// library again replaces its earlier table.
void RegisterLibraryCommands(std::uint32_t library, const CommandFn* table, std::uint32_t count) {
  std::lock_guard<std::mutex> lock(g_commandsLock);
  g_commands[library].assign(table, table + count);
}

CommandFn FindCommand(std::uint32_t library, std::uint32_t index) {
  std::lock_guard<std::mutex> lock(g_commandsLock);
  auto it = g_commands.find(library);
  // Unknown libraries and indexes past the table's end both yield null.
  if (it == g_commands.end() || index >= it->second.size()) return nullptr;
  return it->second[index];
}

}  // namespace ondra
