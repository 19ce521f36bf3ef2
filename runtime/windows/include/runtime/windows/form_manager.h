// The window manager: the window-form list read from the template, the unit
// registry, loading, showing and destroying forms, event dispatch and
// property access. One instance serves the runtime (Install hands it to
// RuntimeApp).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "ondra/contract/arg_record.h"
#include "ondra/contract/events.h"
#include "ondra/contract/unit_interface.h"
#include "platform/framework.h"
#include "runtime/core/window_manager.h"
#include "runtime/windows/window_template.h"

namespace ondra {

class WTWindow;

enum class LoadMode { kLoad, kReload };
enum class Modality { kModeless, kModal };
// How a load that did not leave the window open ended.
enum class LoadEnd { kOpen, kFailed, kClosedByItsHandlers };

// The record that property font sub-selector -1 reads and writes.
struct FontRecord {
  std::int32_t angle = 0;
  std::int32_t bold = 0;
  std::int32_t italic = 0;
  std::int32_t strikeOut = 0;
  std::int32_t underline = 0;
  std::int32_t points = 0;
  char* faceName = nullptr;  // a runtime text, owned with the record
};

class FormManager : public WindowManager {
 public:
  static FormManager& Instance();
  // Makes this the runtime's window manager.
  static void Install();

  // ---- WindowManager
  void LoadTemplate(const ProgramHeader& header) override;
  bool AnyFormOpen() override;
  void DestroyAllForms() override;
  void LoadStartWindow(std::uint32_t windowId) override;
  std::uint64_t ReadProperty(std::uint32_t windowId, std::uint32_t unitId, std::int32_t property,
                             std::int32_t subSelector) override;
  void WriteProperty(std::uint32_t windowId, std::uint32_t unitId, std::int32_t property, std::int32_t subSelector,
                     std::uint64_t value) override;
  std::uint64_t ReadUnitDataProperty(std::uint32_t unitTypeId, void* unitData, std::int32_t property,
                                     std::int32_t subSelector) override;
  void WriteUnitDataProperty(std::uint32_t unitTypeId, void* unitData, std::int32_t property,
                             std::int32_t subSelector, std::uint64_t value) override;
  std::vector<std::uint32_t> LoadedForms() override;
  bool RaiseIdleEvent(std::uint32_t windowId, DWORD elapsedMs) override;
  bool Notify(std::int32_t code, std::intptr_t param1, std::intptr_t param2, std::intptr_t& result) override;

  // ---- the form list
  // Adds forms read from a template; a form whose WindowId is already listed
  // replaces the listed one when that one is not open.
  void MergeForms(std::vector<std::unique_ptr<WindowForm>> forms);
  // Destroys every window and forgets every form.
  void ClearForms();
  std::vector<std::unique_ptr<WindowForm>>& Forms() { return forms_; }
  WindowForm* FindForm(std::uint32_t windowId);
  WindowForm* FindFormOf(const WTWindow* window);
  bool IsOpen(const WindowForm& form) const;

  // ---- the unit registry
  const UnitClass* FindUnitClass(std::uint32_t unitTypeId) const;

  // ---- forms
  // True when the window is loaded and alive. `end` tells a failure apart
  // from a window that was made and then closed by its own created, moved or
  // resized event.
  bool LoadForm(WindowForm& form, LoadMode mode, Modality modality, HWND owner, LoadEnd* end = nullptr);
  // After a load: clears the show-pending state, shows when asked and, for a
  // modal window, runs the modal loop until the window ends its modal state.
  void ShowForm(WindowForm& form, bool showRequested);
  // True while a modal load is creating its window unit.
  bool CreatingModal() const { return creatingModal_; }

  // ---- units
  static HWND UnitWindow(const UnitRecord& record);
  static bool IsLive(const UnitRecord& record);
  // The cursor of a unit's mouse-pointer data (as the record keeps it): its
  // first word is a system cursor id (0 for none); bytes after the word, when
  // they hold a cursor file, give the unit a cursor of its own instead. Null
  // for none; the caller destroys it.
  static HCURSOR MakeUnitCursor(const std::vector<std::uint8_t>& data);
  // Re-creates a unit from its saved data in place.
  void RecreateUnit(WindowForm& form, UnitRecord& record);
  // The paged-container refresh (notify_system::kRefreshPagedUnits).
  void RefreshPages(WindowForm& form, UnitRecord& container);

  // ---- events
  bool RaiseEvent(EventRequest& request);
  bool RaiseTypedEvent(TypedEventRequest& request);
  // Convenience for the runtime's own events: integer arguments, result ignored
  // unless asked for.
  bool Raise(std::uint32_t windowId, std::uint32_t unitId, std::int32_t event,
             std::initializer_list<std::int32_t> args = {}, std::int32_t* result = nullptr,
             bool* resultSet = nullptr);
  // The event whose handler is running (window 0 when none).
  std::uint32_t SourceWindow() const { return sourceWindow_; }
  std::uint32_t SourceUnit() const { return sourceUnit_; }

  // ---- called by the window object
  void OnWindowDestroying(WTWindow& window);
  // The window's last message: its form's records are put back.
  void OnWindowDestroyed(WTWindow& window);
  void EndModalState(WTWindow& window);
  // A unit window or the window itself is gone (notify_system::kUnitDestroyed). A record
  // that already holds a live object of a later load is left alone.
  void OnUnitGone(std::uint32_t windowId, std::uint32_t unitId);

 private:
  FormManager() = default;
  EventHandler LookUpHandler(std::uint32_t windowId, std::uint32_t unitId, std::int32_t event, bool& menuItem);
  HandlerResult CallHandler(EventHandler handler, std::uint32_t windowId, std::uint32_t unitId,
                            const std::vector<std::uintptr_t>& stack);
  UnitRecord& UnitForProperty(std::uint32_t windowId, std::uint32_t unitId, WindowForm*& form);
  std::uint64_t ReadCommon(WindowForm& form, UnitRecord& unit, std::int32_t property);
  void WriteCommon(WindowForm& form, UnitRecord& unit, std::int32_t property, std::uint64_t value);
  std::uint64_t ReadMenuItem(UnitRecord& unit, std::int32_t property);
  void WriteMenuItem(WindowForm& form, UnitRecord& unit, std::int32_t property, std::uint64_t value);
  std::uint64_t ReadOwn(const UnitClass* cls, void* object, std::int32_t own, std::uint16_t type,
                        std::int32_t subSelector);
  // Returns PutProperty's answer.
  std::int32_t WriteOwn(const UnitClass* cls, void* object, std::int32_t own, std::uint16_t type,
                        std::int32_t subSelector, std::uint64_t value);
  void ShowUnit(WindowForm& form, UnitRecord& unit);
  void Fail(WindowForm& form, WTWindow* window);

  // The steps of LoadForm that need the unit registry or the form list.
  WTWindow* CreateWindowUnit(WindowForm& form, HWND owner, bool modal);
  bool CreateComponents(WindowForm& form, HWND window);
  // Which components show once the window is ready.
  std::vector<bool> PlaceComponents(WindowForm& form, HWND window);
  // False when the window's own handlers closed it.
  bool RaiseLoadEvents(WindowForm& form, WTWindow& window, LoadMode mode);
  void DisableOtherWindows(WindowForm& form, WTWindow& window);

  std::vector<std::unique_ptr<WindowForm>> forms_;
  bool creatingModal_ = false;
  std::uint32_t sourceWindow_ = 0;
  std::uint32_t sourceUnit_ = 0;
};

// The numeric coercion of notify_system::kCoerceToInteger.
std::int32_t CoerceToInteger(const ArgRecord& value);

// Mouse-pointer style index to system cursor id and back; other values pass.
std::uint32_t PointerStyleToCursorId(std::uint32_t style);
std::uint32_t CursorIdToPointerStyle(std::uint32_t id);

}  // namespace ondra
