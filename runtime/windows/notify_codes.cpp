// The NotifySystem codes that belong to the window manager.
#include <algorithm>
#include <cstring>

#include "ondra/contract/notify_codes.h"
#include "pictures/drawing.h"
#include "platform/user.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/runtime_texts.h"
#include "runtime/windows/form_manager.h"
#include "runtime/windows/win_form.h"

namespace ondra {
// Answers the window manager's NotifySystem codes. For most codes p1 and p2 arrive as a window id
// and a unit id, but several read them as pointers, a type id or an index instead. The result is
// cleared first, so any code that finds nothing answers 0. Every handled code returns true, and
// unknown codes return false.
bool FormManager::Notify(std::int32_t code, std::intptr_t p1, std::intptr_t p2, std::intptr_t& result) {
  auto windowId = static_cast<std::uint32_t>(p1);
  auto unitId = static_cast<std::uint32_t>(p2);
  result = 0;
  switch (code) {
    // The result is the address of the form list itself, not a copy of it.
    case notify_system::kFormList:
      result = reinterpret_cast<std::intptr_t>(&forms_);
      return true;
    case notify_system::kUnitClass:
      result = reinterpret_cast<std::intptr_t>(FindUnitClass(static_cast<std::uint32_t>(p1)));
      return true;
    case notify_system::kPictureToBitmap:
      // Picture file bytes to a bitmap drawn on white; the caller owns it.
      if (p1 && p2 > 0) {
        result = reinterpret_cast<std::intptr_t>(
            pictures::BytesToBitmap(reinterpret_cast<const void*>(p1), static_cast<std::size_t>(p2), 0xFFFFFF));
      }
      return true;
    case notify_system::kDetachWindow: {
      auto* object = reinterpret_cast<platform::Wnd*>(p1);
      result = object ? reinterpret_cast<std::intptr_t>(object->Detach()) : 0;
      return true;
    }
    case notify_system::kWindowHandle: {
      auto* object = reinterpret_cast<platform::Wnd*>(p1);
      result = object ? reinterpret_cast<std::intptr_t>(object->Handle()) : 0;
      return true;
    }
    // Attaching happens only when the object has no handle yet and hwnd is not already bound
    // permanently to an object. The result is 1 only when Attach succeeds and stays 0 in every
    // other case.
    case notify_system::kAttachWindow: {
      HWND hwnd = reinterpret_cast<HWND>(p1);
      auto* object = reinterpret_cast<platform::Wnd*>(p2);
      if (object && hwnd && !object->Handle() && !platform::Wnd::FromHandlePermanent(hwnd)) {
        result = object->Attach(hwnd) ? 1 : 0;
      }
      return true;
    }
    case notify_system::kUnitDestroyed:
      OnUnitGone(windowId, unitId);
      return true;
    case notify_system::kCoerceToInteger:
      // A null argument record reports kNotANumber before any coercion is tried.
      if (!p1) ReportError(texts::kNotANumber, 0);
      result = CoerceToInteger(*reinterpret_cast<const ArgRecord*>(p1));
      return true;
    // A missing request, an unknown form or a failed load all answer -1. After a successful load,
    // ShowForm is passed whether record 0's visible bit is set.
    case notify_system::kLoadForm: {
      const auto* request = reinterpret_cast<const LoadFormRequest*>(p1);
      WindowForm* form = request ? FindForm(request->windowId) : nullptr;
      HWND owner = request && request->owner ? request->owner->Handle() : nullptr;
      if (!form || !LoadForm(*form, LoadMode::kLoad, request->modal ? Modality::kModal : Modality::kModeless, owner)) {
        result = -1;
        return true;
      }
      ShowForm(*form, (form->units[0].state & unit_state::kVisible) != 0);
      return true;
    }
    // Both codes accept only a live unit that is not a menu item, on an open form, and answer with
    // its object. Only kRequireUnit reports an error on a miss; kFindUnit just answers 0.
    case notify_system::kFindUnit:
    case notify_system::kRequireUnit: {
      WindowForm* form = FindForm(windowId);
      UnitRecord* unit = form && IsOpen(*form) ? form->FindUnit(unitId) : nullptr;
      if (unit && !unit->IsMenuItem() && IsLive(*unit)) {
        result = reinterpret_cast<std::intptr_t>(unit->object);
      } else if (code == notify_system::kRequireUnit) {
        ReportError(texts::kWindowOrUnitMissing, 0);
      }
      return true;
    }
    case notify_system::kRaiseEvent:
      result = p1 && RaiseEvent(*reinterpret_cast<EventRequest*>(p1)) ? 1 : 0;
      return true;
    case notify_system::kRaiseTypedEvent:
      result = p1 && RaiseTypedEvent(*reinterpret_cast<TypedEventRequest*>(p1)) ? 1 : 0;
      return true;
    // Writes two u32 words at p1, the source window and then the source unit. With no source
    // window, nothing is written and the result stays 0.
    case notify_system::kEventSource:
      if (sourceWindow_ == 0 || !p1) return true;
      reinterpret_cast<std::uint32_t*>(p1)[0] = sourceWindow_;
      reinterpret_cast<std::uint32_t*>(p1)[1] = sourceUnit_;
      result = 1;
      return true;
    case notify_system::kUnitTypeId: {
      WindowForm* form = FindForm(windowId);
      UnitRecord* unit = form ? form->FindUnit(unitId) : nullptr;
      result = unit ? unit->typeId : 0;
      return true;
    }
    // Here p1 is a type id. A kind with both flags answers 2, because typed events are checked
    // first, and an unknown kind answers 0.
    case notify_system::kEventStyle: {
      const UnitClass* kind = FindUnitClass(static_cast<std::uint32_t>(p1));
      std::uint32_t flags = kind ? kind->flags : 0;
      result = (flags & class_flag::kRaisesTypedEvents) ? 2 : (flags & class_flag::kRaisesEvents) ? 1 : 0;
      return true;
    }
    case notify_system::kFormCount:
      result = static_cast<std::intptr_t>(forms_.size());
      return true;
    // Here p1 is an index into the form list, not a window id. A negative index, an index out of
    // range or a closed form answers 0.
    case notify_system::kFormWindow:
      if (p1 >= 0 && static_cast<std::size_t>(p1) < forms_.size() && IsOpen(*forms_[p1])) {
        result = reinterpret_cast<std::intptr_t>(UnitWindow(forms_[p1]->units[0]));
      }
      return true;
    // The marked bit is set on record 0 even while the form is closed, and an open window rebuilds
    // its menu bar at once.
    case notify_system::kMarkMenu:
      if (WindowForm* form = FindForm(windowId); form && !form->units.empty()) {
        form->units[0].state |= unit_state::kMenuMarked;
        if (IsOpen(*form)) form->Window()->RebuildMenu();
      }
      return true;
    // Menu commands count from kMenuCommandBase. For example, command kMenuCommandBase + 5 names
    // units[5], and it is answered only when that record is a menu item.
    case notify_system::kMenuItem: {
      auto* query = reinterpret_cast<MenuItemQuery*>(p1);
      WindowForm* form = query ? FindForm(query->windowId) : nullptr;
      if (!form || query->command < kMenuCommandBase) return true;
      std::size_t k = query->command - kMenuCommandBase;
      if (k >= form->units.size() || !form->units[k].IsMenuItem()) return true;
      const UnitRecord& item = form->units[k];
      query->unitId = item.unitId;
      query->state = item.menuState;
      // The caption is cut to 250 bytes and then zero-terminated, so caption must hold 251 bytes.
      // A 300-byte caption keeps its first 250.
      std::size_t n = std::min<std::size_t>(item.menuCaption.size(), 250);
      std::memcpy(query->caption, item.menuCaption.data(), n);
      query->caption[n] = 0;
      result = 1;
      return true;
    }
    case notify_system::kRefreshPagedUnits: {
      WindowForm* form = FindForm(windowId);
      UnitRecord* container = form ? form->FindUnit(unitId) : nullptr;
      // Pages are refreshed only for a container that has a live object.
      if (container && IsLive(*container)) RefreshPages(*form, *container);
      return true;
    }
    case notify_system::kRebuildMenu:
      // The window rebuilds its menu bar and the accelerator table from the
      // menu items' records.
      if (WindowForm* form = FindForm(windowId); form && IsOpen(*form)) form->Window()->RebuildMenu();
      return true;
    default:
      return false;
  }
}

}  // namespace ondra
