// The application's DLL commands: four parallel arrays indexed by the 0-based
// DLL command number, and their resolution to an entry address.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace ondra {

class DllCommandTable {
 public:
  // Sizes the table to the declared commands; handles and addresses start null.
  void Assign(std::uint32_t count, const char* const* libraryNames, const char* const* exportNames);
  std::size_t Count() const { return libraries_.size(); }

  // The directories that resolution searches besides the name as given.
  void SetExecutableDirectory(std::string dir) { exeDir_ = std::move(dir); }     // no trailing '/'
  void SetSupportLibraryDirectory(std::string dir) { supportDir_ = std::move(dir); }  // with trailing '/'
  void SetExtraDirectory(std::string dir) { extraDir_ = std::move(dir); }  // used as a plain prefix

  // A one-shot call through a module the program loaded itself: the next
  // resolution looks the export up in that module only.
  void SetPendingByHandle(HMODULE module, std::string exportName);

  // Resolves command n (reporting a runtime error when the export or library
  // cannot be found, or when n is not a declared command).
  FARPROC Resolve(std::int32_t number);

  // Releases every module the table loaded and empties it; clears the pending
  // by-handle state and the extra directory.
  void Release();

  HMODULE ModuleOf(std::size_t n) const { return n < modules_.size() ? modules_[n] : nullptr; }
  FARPROC AddressOf(std::size_t n) const { return n < addresses_.size() ? addresses_[n] : nullptr; }

 private:
  FARPROC LookUp(HMODULE module, const std::string& exportName) const;

  std::vector<std::string> libraries_;
  std::vector<std::string> exports_;
  std::vector<HMODULE> modules_;
  std::vector<FARPROC> addresses_;
  std::string exeDir_;
  std::string supportDir_;
  std::string extraDir_;
  HMODULE pendingModule_ = nullptr;
  std::string pendingExport_;
};

}  // namespace ondra
