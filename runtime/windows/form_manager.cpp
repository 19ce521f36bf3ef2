#include "runtime/windows/form_manager.h"

#include <algorithm>
#include <new>

#include "ondra/contract/notify_codes.h"
#include "pictures/drawing.h"
#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/core/notify_system.h"
#include "runtime/core/runtime_app.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/runtime_texts.h"
#include "runtime/core/values.h"
#include "runtime/windows/win_form.h"

namespace ondra {
namespace {

// The first show of a loaded window, by its position property: a reload
// shows it as it is; position 3 maximises it onto the work area.
void ShowAsPlaced(WTWindow& window, LoadMode mode) {
  HWND hwnd = window.Handle();
  const int position = window.Properties().position;
  if (mode == LoadMode::kReload) {
    ShowWindow(hwnd, SW_SHOW);
  } else if (position == 3) {
    window.Maximise();
  } else {
    ShowWindow(hwnd, position == 2 ? SW_SHOWMINIMIZED : SW_SHOW);
  }
}

}  // namespace

HCURSOR FormManager::MakeUnitCursor(const std::vector<std::uint8_t>& data) {
  if (data.size() < 4) return nullptr;
  // Custom bytes after the word are a cursor file of the unit's own.
  if (data.size() > 4) {
    if (HCURSOR own = pictures::CursorFromBytes(data.data() + 4, data.size() - 4)) return own;
  }
  std::uint32_t id = LoadWord<std::uint32_t>(data.data());
  if (id == 0 || id > 0xFFFF) return nullptr;
  return LoadCursorA(nullptr, MAKEINTRESOURCEA(id));
}

namespace {

void ReleaseUnitCursor(UnitRecord& unit) {
  if (unit.cursor) DestroyCursor(unit.cursor);
  unit.cursor = nullptr;
}

}  // namespace

WTWindow* WindowForm::Window() const {
  return units.empty() || !units[0].object ? nullptr : WTWindow::FromObject(units[0].object);
}

FormManager& FormManager::Instance() {
  static FormManager manager;
  return manager;
}

void FormManager::Install() { RuntimeApp::Instance().SetWindowManager(&Instance()); }

// ---------------------------------------------------------------- the form list

void FormManager::LoadTemplate(const ProgramHeader& header) {
  std::vector<std::unique_ptr<WindowForm>> forms;
  bool damaged = false;
  try {
    const CodeTable code{static_cast<const HandlerFn*>(header.codeBase), header.subroutineCount};
    forms = ReadWindowTemplate(header.templateData, header.templateSize, code);
  } catch (const TemplateError&) {
    damaged = true;
  } catch (const std::bad_alloc&) {
    damaged = true;
  }
  // Reported outside the handler, with everything read so far released.
  if (damaged) ReportError(texts::kTemplateDamaged, 0);
  MergeForms(std::move(forms));
}

void FormManager::MergeForms(std::vector<std::unique_ptr<WindowForm>> forms) {
  for (auto& form : forms) {
    auto it = std::find_if(forms_.begin(), forms_.end(), [&](const auto& f) { return f->windowId == form->windowId; });
    if (it == forms_.end()) {
      forms_.push_back(std::move(form));
    } else if (!IsOpen(**it)) {
      *it = std::move(form);
    }
  }
}

void FormManager::ClearForms() {
  DestroyAllForms();
  forms_.clear();
  sourceWindow_ = sourceUnit_ = 0;
}

WindowForm* FormManager::FindForm(std::uint32_t windowId) {
  for (auto& form : forms_) {
    if (form->windowId == windowId) return form.get();
  }
  return nullptr;
}

WindowForm* FormManager::FindFormOf(const WTWindow* window) {
  for (auto& form : forms_) {
    if (!form->units.empty() && form->units[0].object &&
        WTWindow::FromObject(form->units[0].object) == window) {
      return form.get();
    }
  }
  return nullptr;
}

bool FormManager::IsOpen(const WindowForm& form) const {
  return !form.units.empty() && IsLive(form.units[0]);
}

bool FormManager::AnyFormOpen() {
  return std::any_of(forms_.begin(), forms_.end(), [this](const auto& f) { return IsOpen(*f); });
}

void FormManager::DestroyAllForms() {
  for (std::size_t i = 0; i < forms_.size(); ++i) {
    if (IsOpen(*forms_[i])) DestroyWindow(UnitWindow(forms_[i]->units[0]));
  }
}

std::vector<std::uint32_t> FormManager::LoadedForms() {
  std::vector<std::uint32_t> ids;
  for (auto& form : forms_) {
    if (IsOpen(*form)) ids.push_back(form->windowId);
  }
  return ids;
}

bool FormManager::RaiseIdleEvent(std::uint32_t windowId, DWORD elapsedMs) {
  std::int32_t result = 0;
  bool set = false;
  Raise(windowId, 0, window_event::kIdle, {static_cast<std::int32_t>(elapsedMs)}, &result, &set);
  return set && result != 0;
}

// ---------------------------------------------------------------- the unit registry

const UnitClass* FormManager::FindUnitClass(std::uint32_t typeId) const {
  if (ClassOfType(typeId) != TypeClass::kLibrary) return nullptr;
  const auto& libraries = RuntimeApp::Instance().Libraries();
  std::uint32_t library = typeId >> 16, kind = typeId & 0xFFFF;
  if (library < 1 || library > libraries.size()) return nullptr;
  const LibraryRecord* record = libraries[library - 1];
  if (!record || !record->unitKinds || kind < 1 || kind > record->unitKindCount) return nullptr;
  return &record->unitKinds[kind - 1];
}

// ---------------------------------------------------------------- units

HWND FormManager::UnitWindow(const UnitRecord& record) {
  return record.object ? static_cast<platform::Wnd*>(record.object)->Handle() : nullptr;
}

bool FormManager::IsLive(const UnitRecord& record) {
  HWND hwnd = UnitWindow(record);
  return hwnd && IsWindow(hwnd);
}

// ---------------------------------------------------------------- loading

void FormManager::LoadStartWindow(std::uint32_t windowId) {
  WindowForm* form = FindForm(windowId);
  LoadEnd end = LoadEnd::kFailed;
  bool loaded = false;
  try {
    loaded = form && LoadForm(*form, LoadMode::kLoad, Modality::kModeless, nullptr, &end);
  } catch (const std::bad_alloc&) {
    // A window too large for the memory there is: the start window failed.
    end = LoadEnd::kFailed;
  }
  if (loaded) {
    ShowForm(*form, false);
    return;
  }
  // A start window that closed itself in its created event was loaded; it
  // ends the program as any close of the last window does: the message loop
  // finds no window open and returns, with exit code 0.
  if (end == LoadEnd::kClosedByItsHandlers) return;
  ReportError(texts::kStartWindowFailed, 0);
}

void FormManager::Fail(WindowForm& form, WTWindow* window) {
  if (window && IsWindow(window->Handle())) {
    // The destruction path puts the records back and releases the units.
    window->Accelerators().clear();
    DestroyWindow(window->Handle());
  } else {
    for (UnitRecord& unit : form.units) ReleaseUnitCursor(unit);
    if (form.hasSnapshot) form.units = form.snapshot;
    form.hasSnapshot = false;
  }
  NotifySystem(notify_system::kResumeEvents, 0, 0);
}

namespace {

// Steps of FormManager::LoadForm that need nothing but the form.

void BringForward(WTWindow& open) {
  if (IsIconic(open.Handle())) {
    ShowWindow(open.Handle(), SW_RESTORE);
  } else {
    SetActiveWindow(open.Handle());
  }
}

std::vector<Accelerator> MenuAccelerators(const WindowForm& form) {
  std::vector<Accelerator> accelerators;
  for (std::size_t k = 0; k < form.units.size(); ++k) {
    const UnitRecord& u = form.units[k];
    if (u.IsMenuItem() && u.menuShortcut) {
      accelerators.push_back({u.menuShortcut, static_cast<std::uint32_t>(kMenuCommandBase + k)});
    }
  }
  return accelerators;
}

void MakeUnitCursors(WindowForm& form) {
  for (UnitRecord& unit : form.units) {
    if (!unit.IsMenuItem() && unit.object) unit.cursor = FormManager::MakeUnitCursor(unit.cursorData);
  }
}

void AnnounceUnits(WindowForm& form, HWND window) {
  for (std::size_t i = form.units.size(); i-- > 1;) {
    if (form.units[i].object) SendMessageA(FormManager::UnitWindow(form.units[i]), kBindDataSourceMessage, 0, 0);
  }
  SendMessageA(window, kWindowReadyMessage, 0, 0);
}

void ShowComponents(WindowForm& form, const std::vector<bool>& shown) {
  for (std::size_t i = 1; i < form.units.size(); ++i) {
    if (form.units[i].object && IsWindow(FormManager::UnitWindow(form.units[i]))) {
      ShowWindow(FormManager::UnitWindow(form.units[i]), shown[i] ? SW_SHOWNA : SW_HIDE);
    }
  }
}

void SendAfterShow(WindowForm& form) {
  HWND focus = GetFocus();
  for (std::size_t i = form.units.size(); i-- > 1;) {
    if (form.units[i].object && IsWindow(FormManager::UnitWindow(form.units[i]))) {
      SendMessageA(FormManager::UnitWindow(form.units[i]), kAfterShowMessage, 0, 0);
    }
  }
  if (GetFocus() != focus && focus && IsWindow(focus)) SetFocus(focus);
}

}  // namespace

// A load goes through these steps; any failure before the created event puts
// the form's records back (Fail) and ends the load.
//   1. An open window is brought forward (a load) or destroyed first (a
//      reload, or a window that is closing).
//   2. Events are suppressed and the records are kept as the load snapshot.
//   3. The window unit is created, then the components from the last record
//      to the second.
//   4. Components go into their containers; later pages' units stay hidden.
//   5. Cursors are made; the units hear kBindDataSourceMessage and the window
//      kWindowReadyMessage; components are shown or hidden.
//   6. Events resume; the window raises created, moved and resized, is shown
//      when marked visible, and its focused unit raises got-focus. Any of
//      these handlers may close the window, which ends the load.
//   7. A modal window disables the other top-level windows.
//   8. The components hear kAfterShowMessage, with the focus kept where it
//      was.
bool FormManager::LoadForm(WindowForm& form, LoadMode mode, Modality modality, HWND owner, LoadEnd* end) {
  LoadEnd ignored;
  LoadEnd& outcome = end ? *end : ignored;
  outcome = LoadEnd::kFailed;
  if (form.units.empty()) return false;
  if (IsOpen(form)) {
    WTWindow* open = form.Window();
    if (mode == LoadMode::kLoad && !open->Closing()) {
      BringForward(*open);
      outcome = LoadEnd::kOpen;
      return true;
    }
    // A closing window (or the one being reloaded) goes first.
    DestroyWindow(open->Handle());
    if (IsOpen(form)) return false;
  }
  const bool modal = modality == Modality::kModal;
  if (modal) owner = nullptr;
  if (owner && !IsWindow(owner)) return false;

  NotifySystem(notify_system::kSuppressEvents, 0, 0);
  form.snapshot = form.units;
  form.hasSnapshot = true;
  std::vector<Accelerator> accelerators = MenuAccelerators(form);

  WTWindow* window = CreateWindowUnit(form, owner, modal);
  if (!window) {
    Fail(form, nullptr);
    return false;
  }
  window->SetReloaded(mode == LoadMode::kReload);
  HWND hwnd = window->Handle();
  if (!CreateComponents(form, hwnd)) {
    Fail(form, window);
    return false;
  }

  std::vector<bool> shown = PlaceComponents(form, hwnd);
  MakeUnitCursors(form);
  AnnounceUnits(form, hwnd);
  ShowComponents(form, shown);
  window->Accelerators() = std::move(accelerators);
  NotifySystem(notify_system::kResumeEvents, 0, 0);

  // From here on the window exists; if it goes now, its own handlers closed it.
  outcome = LoadEnd::kClosedByItsHandlers;
  if (!RaiseLoadEvents(form, *window, mode)) return false;
  if (modal) DisableOtherWindows(form, *window);
  SendAfterShow(form);
  window->SetShowPending(true);
  outcome = LoadEnd::kOpen;
  return true;
}

WTWindow* FormManager::CreateWindowUnit(WindowForm& form, HWND owner, bool modal) {
  UnitRecord& self = form.units[0];
  const UnitClass* cls = FindUnitClass(self.typeId);
  auto create = cls ? cls->Entry<CreateUnitFn>(unit_request::kCreateUnit) : nullptr;
  if (!create) return nullptr;
  DWORD style = 0;
  if (self.state & unit_state::kDisabled) style |= WS_DISABLED;
  creatingModal_ = modal;
  void* object = create(self.kindData.empty() ? nullptr : self.kindData.data(),
                        static_cast<std::int32_t>(self.kindData.size()), style, owner, 0, nullptr, self.left, self.top,
                        self.width, self.height, form.windowId, self.unitId, 0, 0);
  creatingModal_ = false;
  if (!object) return nullptr;
  self.object = object;
  return form.Window();
}

bool FormManager::CreateComponents(WindowForm& form, HWND window) {
  UINT controlId = 100;
  for (std::size_t i = form.units.size(); i-- > 1;) {
    UnitRecord& unit = form.units[i];
    if (unit.IsMenuItem()) continue;
    const UnitClass* kind = FindUnitClass(unit.typeId);
    auto createUnit = kind ? kind->Entry<CreateUnitFn>(unit_request::kCreateUnit) : nullptr;
    DWORD style = 0;
    if (!(kind && (kind->flags & class_flag::kWindowless))) {
      if (unit.state & unit_state::kDisabled) style |= WS_DISABLED;
      if (unit.state & unit_state::kTabStop) style |= WS_TABSTOP;
    }
    void* made = createUnit ? createUnit(unit.kindData.empty() ? nullptr : unit.kindData.data(),
                                         static_cast<std::int32_t>(unit.kindData.size()), style, window, controlId,
                                         nullptr, unit.left, unit.top, unit.width, unit.height, form.windowId,
                                         unit.unitId, 0, 0)
                            : nullptr;
    if (!made) return false;
    unit.object = made;
    controlId += 10;
  }
  return true;
}

std::vector<bool> FormManager::PlaceComponents(WindowForm& form, HWND window) {
  // Containment.
  std::vector<bool> shown(form.units.size(), false);
  for (std::size_t i = 1; i < form.units.size(); ++i) {
    UnitRecord& unit = form.units[i];
    if (unit.IsMenuItem() || !unit.object) continue;
    const UnitClass* kind = FindUnitClass(unit.typeId);
    shown[i] = (unit.state & unit_state::kVisible) && !(kind && (kind->flags & class_flag::kWindowless));
    if (unit.parent != 0) {
      UnitRecord* container = form.FindUnit(unit.parent);
      HWND to = container && container->object ? UnitWindow(*container) : window;
      SetParent(UnitWindow(unit), to);
    }
  }
  // Page membership: a paged container's child list holds the first page's
  // units, a zero, then the units of the later pages.
  for (std::size_t i = 1; i < form.units.size(); ++i) {
    UnitRecord& unit = form.units[i];
    const UnitClass* kind = FindUnitClass(unit.typeId);
    if (unit.IsMenuItem() || !kind || !(kind->flags & class_flag::kPaged)) continue;
    bool later = false;
    for (std::uint32_t child : unit.children) {
      if (child == 0) {
        later = true;
        continue;
      }
      int at = later ? form.IndexOf(child) : -1;
      if (at > 0) shown[static_cast<std::size_t>(at)] = false;
    }
  }
  return shown;
}

bool FormManager::RaiseLoadEvents(WindowForm& form, WTWindow& window, LoadMode mode) {
  const std::uint32_t windowId = form.windowId;
  HWND hwnd = window.Handle();
  Raise(windowId, 0, window_event::kCreated);
  if (IsWindow(hwnd)) Raise(windowId, 0, window_event::kMoved);
  if (IsWindow(hwnd)) Raise(windowId, 0, window_event::kResized);
  if (!IsWindow(hwnd)) return false;
  if (form.units[0].state & unit_state::kVisible) {
    ShowAsPlaced(window, mode);
    HWND focus = GetFocus();
    for (std::size_t i = 1; focus && i < form.units.size(); ++i) {
      if (form.units[i].object && UnitWindow(form.units[i]) == focus) {
        Raise(windowId, form.units[i].unitId, common_event::kFocusGained);
        break;
      }
    }
  }
  return IsWindow(hwnd) != FALSE;
}

void FormManager::DisableOtherWindows(WindowForm& form, WTWindow& window) {
  window.SetModal(true);
  for (auto& other : forms_) {
    if (other.get() == &form || !IsOpen(*other)) continue;
    HWND h = UnitWindow(other->units[0]);
    if (!GetParent(h) && IsWindowEnabled(h)) {
      window.DisabledByModal().emplace_back(h, true);
      EnableWindow(h, FALSE);
    }
  }
}

void FormManager::ShowForm(WindowForm& form, bool showRequested) {
  if (!IsOpen(form)) return;
  WTWindow* window = form.Window();
  HWND hwnd = window->Handle();
  if (!window->ShowPending()) {
    ShowWindow(hwnd, SW_SHOW);
    return;
  }
  window->SetShowPending(false);
  if (showRequested) ShowAsPlaced(*window, window->Reloaded() ? LoadMode::kReload : LoadMode::kLoad);
  if (window->Modal()) RuntimeApp::Instance().RunModalLoop(form.windowId);
}

// ---------------------------------------------------------------- destruction

void FormManager::EndModalState(WTWindow& window) {
  if (!window.Modal()) return;
  for (auto& [h, enabled] : window.DisabledByModal()) {
    if (IsWindow(h)) EnableWindow(h, enabled ? TRUE : FALSE);
  }
  window.DisabledByModal().clear();
  window.SetModal(false);
}

void FormManager::OnWindowDestroying(WTWindow& window) {
  EndModalState(window);
  if (WindowForm* form = FindFormOf(&window)) {
    // Collected first: a unit may change the records while it stops.
    std::vector<HWND> stopping;
    for (std::size_t i = 1; i < form->units.size(); ++i) {
      const UnitRecord& unit = form->units[i];
      const UnitClass* kind = unit.IsMenuItem() ? nullptr : FindUnitClass(unit.typeId);
      if (kind && (kind->flags & class_flag::kStopOnDestroy) && IsLive(unit)) stopping.push_back(UnitWindow(unit));
    }
    for (HWND hwnd : stopping) {
      if (IsWindow(hwnd)) SendMessageA(hwnd, kStopUnitMessage, 0, 0);
    }
  }
  Raise(window.WindowId(), 0, window_event::kDestroyed);
}

void FormManager::OnWindowDestroyed(WTWindow& window) {
  window.Accelerators().clear();
  // Only the form whose record holds this very window is put back.
  WindowForm* form = FindFormOf(&window);
  if (!form) return;
  for (UnitRecord& unit : form->units) ReleaseUnitCursor(unit);
  NotifySystem(notify_system::kUnitDestroyed, form->windowId, 0);
}

void FormManager::OnUnitGone(std::uint32_t windowId, std::uint32_t unitId) {
  WindowForm* form = FindForm(windowId);
  if (!form || form->units.empty()) return;
  if (unitId == 0 || unitId == form->units[0].unitId) {
    // The notice may come late, from a window that went while one of its
    // handlers ran; a window loaded since then keeps its records.
    if (form->units[0].object && IsLive(form->units[0]) && !form->Window()->Destroyed()) return;
    for (UnitRecord& unit : form->units) ReleaseUnitCursor(unit);
    // Changes made while the window was loaded do not outlive it.
    if (form->hasSnapshot) form->units = form->snapshot;
    form->snapshot.clear();
    form->hasSnapshot = false;
    form->units[0].object = nullptr;
    RuntimeApp& app = RuntimeApp::Instance();
    if (app.CurrentModalWindow() == windowId) app.SetCurrentModalWindow(0);
    return;
  }
  if (UnitRecord* unit = form->FindUnit(unitId); unit && unit->object && !IsLive(*unit)) {
    ReleaseUnitCursor(*unit);
    unit->object = nullptr;
  }
}

// ---------------------------------------------------------------- units after loading

void FormManager::RecreateUnit(WindowForm& form, UnitRecord& unit) {
  const UnitClass* kind = FindUnitClass(unit.typeId);
  if (!kind || !IsLive(unit)) return;
  auto save = kind->Entry<SaveKindDataFn>(unit_request::kSaveKindData);
  auto create = kind->Entry<CreateUnitFn>(unit_request::kCreateUnit);
  if (!save || !create) return;
  HWND old = UnitWindow(unit);
  HWND parent = GetParent(old);
  std::int32_t length = 0;
  void* block = save(unit.object, &length);
  if (!block) return;
  unit.kindData.assign(static_cast<std::uint8_t*>(block), static_cast<std::uint8_t*>(block) + std::max(length, 0));
  FreeMemory(block);
  RECT rect{};
  GetWindowRect(old, &rect);
  POINT at{rect.left, rect.top};
  ScreenToClient(parent, &at);
  UINT id = static_cast<UINT>(GetWindowLongPtrA(old, GWLP_ID));
  DWORD style = GetWindowLongA(old, GWL_STYLE) & (WS_DISABLED | WS_TABSTOP);
  // The unit's own visible state, not whether it shows just now: a unit
  // re-created while its window is still hidden (in the created event, say)
  // must come back visible.
  const bool visible = (GetWindowLongA(old, GWL_STYLE) & WS_VISIBLE) != 0;
  NotifySystem(notify_system::kPumpMessages, 0, 0);
  NotifySystem(notify_system::kSuppressEvents, 0, 0);
  DestroyWindow(old);
  HWND formWindow = UnitWindow(form.units[0]);
  void* made = create(unit.kindData.empty() ? nullptr : unit.kindData.data(), static_cast<std::int32_t>(unit.kindData.size()),
                      style, formWindow, id, nullptr, at.x, at.y, rect.right - rect.left, rect.bottom - rect.top,
                      form.windowId, unit.unitId, 0, 0);
  if (made) {
    unit.object = made;
    HWND now = UnitWindow(unit);
    if (parent && parent != formWindow) SetParent(now, parent);
    unit.cursor = MakeUnitCursor(unit.cursorData);
    SendMessageA(now, kBindDataSourceMessage, 0, 0);
    ShowWindow(now, visible ? SW_SHOWNA : SW_HIDE);
  }
  NotifySystem(notify_system::kResumeEvents, 0, 0);
}

void FormManager::RefreshPages(WindowForm& form, UnitRecord& container) {
  HWND hwnd = UnitWindow(container);
  if (!hwnd) return;
  LRESULT current = SendMessageA(hwnd, TCM_GETCURSEL, 0, 0);
  if (current < 0) current = 0;
  LRESULT page = 0;
  UnitRecord* focus = nullptr;
  for (std::uint32_t child : container.children) {
    if (child == 0) {
      ++page;
      continue;
    }
    UnitRecord* unit = form.FindUnit(child);
    if (!unit || unit->IsMenuItem() || !IsLive(*unit)) continue;
    HWND h = UnitWindow(*unit);
    if (page != current) {
      if (IsWindowVisible(h)) ShowWindow(h, SW_HIDE);
      continue;
    }
    const UnitClass* kind = FindUnitClass(unit->typeId);
    std::uint32_t flags = kind ? kind->flags : 0;
    if ((flags & class_flag::kWindowless) || !(unit->state & unit_state::kVisible)) continue;
    ShowWindow(h, SW_SHOWNA);
    if (IsWindowEnabled(h) && !(flags & class_flag::kNoFocus) && (!focus || unit->focusOrder < focus->focusOrder)) {
      focus = unit;
    }
  }
  if (focus) SetFocus(UnitWindow(*focus));
}

}  // namespace ondra
