// What the runtime core asks of the window manager. The window manager
// installs its implementation with RuntimeApp::SetWindowManager; until then the
// core behaves as a program without loaded windows.
#pragma once

#include <cstdint>
#include <vector>

#include "ondra/contract/program_image.h"
#include "platform/wintypes.h"

namespace ondra {

class WindowManager {
 public:
  virtual ~WindowManager() = default;

  // Reads the template segment into the window-form list and makes the event
  // bindings absolute; a damaged segment is reported, which ends the program.
  virtual void LoadTemplate(const ProgramHeader& header) = 0;
  // True while some loaded form's window object exists and IsWindow holds.
  virtual bool AnyFormOpen() = 0;
  virtual void DestroyAllForms() = 0;
  // Fails with "载入启动窗口失败".
  virtual void LoadStartWindow(std::uint32_t windowId) = 0;

  virtual std::uint64_t ReadProperty(std::uint32_t windowId, std::uint32_t unitId, std::int32_t property,
                                     std::int32_t subSelector) = 0;
  virtual void WriteProperty(std::uint32_t windowId, std::uint32_t unitId, std::int32_t property,
                             std::int32_t subSelector, std::uint64_t value) = 0;
  virtual std::uint64_t ReadUnitDataProperty(std::uint32_t unitTypeId, void* unitData, std::int32_t property,
                                             std::int32_t subSelector) = 0;
  virtual void WriteUnitDataProperty(std::uint32_t unitTypeId, void* unitData, std::int32_t property,
                                     std::int32_t subSelector, std::uint64_t value) = 0;

  // The forms that are loaded now, for the idle event.
  virtual std::vector<std::uint32_t> LoadedForms() = 0;
  // Raises the window's idle event with the milliseconds since the idle period
  // began; true when its handler returned a true value.
  virtual bool RaiseIdleEvent(std::uint32_t windowId, DWORD elapsedMs) = 0;

  // The NotifySystem codes that the window manager serves (forms, unit
  // classes, events, properties, menus). Returns false for a code it does not
  // serve; the core then answers 0.
  virtual bool Notify(std::int32_t code, std::intptr_t param1, std::intptr_t param2, std::intptr_t& result) = 0;
};

}  // namespace ondra
