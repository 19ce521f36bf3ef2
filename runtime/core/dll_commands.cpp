/*
 * Maps each declared DLL command number to an entry address. It loads the library on first use and
 * caches the module handle and address in parallel arrays that Assign sizes and Release empties.
 * Resolve first serves a pending by-handle request, then a cached address, and otherwise searches
 * the system libraries or the named library, reporting failures through ReportError.
 */
#include "runtime/core/dll_commands.h"

#include <cstdlib>

#include "platform/kernel.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/runtime_texts.h"

namespace ondra {
namespace {

// Searched in this order when a DLL command names no library.
constexpr const char* kSystemLibraries[] = {"Kernel32.dll", "Gdi32.dll", "User32.dll",
                                            "Advapi32.dll", "Mpr.dll",   "Shell32.dll"};

// A name that already says where it lives is loaded as given: a drive-style
// name with ':' or an absolute path.
bool IsPlacedName(const std::string& name) {
  return name.find(':') != std::string::npos || (!name.empty() && name[0] == '/');
}

}  // namespace

void DllCommandTable::Assign(std::uint32_t count, const char* const* libraryNames, const char* const* exportNames) {
  libraries_.assign(count, std::string());
  exports_.assign(count, std::string());
  modules_.assign(count, nullptr);
  addresses_.assign(count, nullptr);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (libraryNames && libraryNames[i]) libraries_[i] = libraryNames[i];
    if (exportNames && exportNames[i]) exports_[i] = exportNames[i];
  }
}

void DllCommandTable::SetPendingByHandle(HMODULE module, std::string exportName) {
  pendingModule_ = module;
  pendingExport_ = std::move(exportName);
}

// "#n" names ordinal n (its low 16 bits); anything else is an export name.
FARPROC DllCommandTable::LookUp(HMODULE module, const std::string& exportName) const {
  if (!module) return nullptr;
  if (!exportName.empty() && exportName[0] == '#') {
    // strtoul stops at the first non-digit, so "#12x" names ordinal 12 and a bare "#" names 0;
    // only the low 16 bits are kept, so #65537 becomes 1.
    unsigned long ordinal = std::strtoul(exportName.c_str() + 1, nullptr, 10);
    return GetProcAddress(module, MAKEINTRESOURCEA(ordinal & 0xFFFF));
  }
  return GetProcAddress(module, exportName.c_str());
}

FARPROC DllCommandTable::Resolve(std::int32_t number) {
  // The pending request is cleared before lookup, so it serves exactly one call whether or not the
  // export is found, and its module is neither stored nor freed here.
  if (pendingModule_ && !pendingExport_.empty()) {
    std::string name = std::move(pendingExport_);
    HMODULE module = pendingModule_;
    pendingModule_ = nullptr;
    pendingExport_.clear();
    FARPROC fn = LookUp(module, name);
    if (!fn) ReportError(FormatRuntimeText(texts::kDllExportMissing, {name}).c_str(), 0);
    return fn;
  }
  if (number < 0 || static_cast<std::size_t>(number) >= libraries_.size()) {
    // Compiled code only passes declared numbers; anything else has no export.
    ReportError(FormatRuntimeText(texts::kDllExportMissing, {"#" + std::to_string(number)}).c_str(), 0);
  }
  const auto n = static_cast<std::size_t>(number);
  // A resolved address is cached, so later calls for the same command skip loading.
  if (addresses_[n]) return addresses_[n];

  const std::string& library = libraries_[n];
  const std::string& exportName = exports_[n];
  HMODULE module = nullptr;
  FARPROC fn = nullptr;
  if (library.empty()) {
    // System libraries are tried in list order; one without the export is freed again, and the one
    // that has it stays loaded in modules_.
    for (const char* system : kSystemLibraries) {
      module = LoadLibraryA(system);
      if (!module) continue;
      fn = LookUp(module, exportName);
      if (fn) break;
      FreeLibrary(module);
      module = nullptr;
    }
  } else {
    if (!IsPlacedName(library)) {
      // Directories come before the bare name: extraDir_ and supportDir_ are plain prefixes,
      // skipped when empty, and exeDir_ is joined with '/'.
      std::vector<std::string> candidates;
      if (!extraDir_.empty()) candidates.push_back(extraDir_ + library);
      candidates.push_back(exeDir_ + "/" + library);
      if (!supportDir_.empty()) candidates.push_back(supportDir_ + library);
      for (const std::string& path : candidates) {
        module = LoadLibraryA(path.c_str());
        if (module) break;
      }
    }
    if (!module) module = LoadLibraryA(library.c_str());
    fn = LookUp(module, exportName);
  }
  if (!fn) {
    // A library without the export is freed, so nothing stays loaded for a failed command.
    if (module) FreeLibrary(module);
    if (library.empty()) {
      ReportError(FormatRuntimeText(texts::kDllExportMissing, {exportName}).c_str(), 0);
    }
    ReportError(FormatRuntimeText(texts::kDllLibraryExportMissing, {library, exportName}).c_str(), 0);
  }
  addresses_[n] = fn;
  modules_[n] = module;
  return fn;
}

void DllCommandTable::Release() {
  // Only modules the table loaded itself are freed; a by-handle module is the program's own. The
  // executable and support directories survive Release.
  for (HMODULE module : modules_) {
    if (module) FreeLibrary(module);
  }
  libraries_.clear();
  exports_.clear();
  modules_.clear();
  addresses_.clear();
  pendingModule_ = nullptr;
  pendingExport_.clear();
  extraDir_.clear();
}

}  // namespace ondra
