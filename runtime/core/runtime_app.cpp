/*
 * Holds the process's single application object, which drives the program from framework start-up
 * to exit. InitInstance calls the compiled entry, which is expected to call InitRuntime to read
 * the program header, start the support libraries and load the window template before
 * RunMessageLoop. The loop alternates idle work with message pumping and ends when the last form
 * closes. EndProgram and ExitInstance both funnel into ExitCleanup, which the exiting_ flag limits
 * to one run, tearing down forms, exit routines, libraries and registered objects. A hidden owner
 * window lets other threads hand the end of the program to the main thread.
 */
#include "runtime/core/runtime_app.h"

#include <algorithm>

#include "ondra/contract/notify_codes.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/core/notify_system.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/runtime_texts.h"
#include "runtime/core/window_manager.h"
#include "sound_service.h"

namespace ondra {
namespace {

// The compiled code's empty component routines: nothing to initialise, so the
// slot stays disabled.
std::int32_t EmptyInitialise() { return 0; }
// Returning 0 from EmptyInitialise disables a slot on its first lookup, so these routines make a
// slot present but never usable.
void* EmptyLookUp(const char*) { return nullptr; }

std::string ModulePath(HMODULE module) {
  char buf[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(module, buf, MAX_PATH);
  // GetModuleFileNameA returns MAX_PATH when it truncates, so the length is clamped to the buffer.
  return std::string(buf, std::min<DWORD>(n, MAX_PATH));
}

// A unit's window procedure that runs out of memory ends the program through
// the same report as any other failed allocation; the size is not known here.
// Any other escaping fault is a runtime error without a message.
void ReportCallbackFailure(platform::CallbackFailure kind, const char*) {
  // ReportError does not return, so the second call is reached only for failures other than
  // running out of memory.
  if (kind == platform::CallbackFailure::kOutOfMemory)
    ReportError(FormatRuntimeText(texts::kAllocationFailed, {"0"}).c_str(), 0);
  ReportError(nullptr, 0);
}

}  // namespace

RuntimeApp& RuntimeApp::Instance() {
  static RuntimeApp app;
  return app;
}

// Sound starts with the platform implementation; SetSoundService can replace it later.
RuntimeApp::RuntimeApp() : sound_(&PlatformSound()) {}

// ---------------------------------------------------------------- start and end of the process

void RuntimeApp::SetApplication(const ProgramHeader* header, int (*entry)()) {
  header_ = header;
  entry_ = entry;
}

BOOL RuntimeApp::InitInstance() {
  std::string path = ModulePath(platform::RuntimeModule());
  std::size_t slash = path.rfind('/');
  // The support directory keeps its trailing slash, unlike the executable directory, so names can
  // be appended directly.
  supportDir_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  ResetOptionalComponents();
  // The framework receives the entry's result as its initialisation result; with no entry set it
  // gets 0.
  return entry_ ? entry_() : 0;
}

int RuntimeApp::ExitInstance() {
  // When EndProgram already ran the clean-up, the flag prevents a second run during framework
  // exit.
  if (!exiting_.load()) ExitCleanup(0);
  return FrameworkApp::ExitInstance();
}

void RuntimeApp::InitRuntime() {
  platform::SetCallbackFailureHandler(&ReportCallbackFailure);
  heap_ = GetProcessHeap();
  SetRuntimeHeap(heap_);
  if (header_) {
    runMode_ = header_->runMode;
    headerWord_ = header_->headerWord;
    // The runtime version is one above the image version in the header, so image version 3 gives
    // 4.
    runtimeVersion_ = header_->imageVersion + 1;
  }
  // The flag keeps OLE initialised once per run even if InitRuntime is called again, matching the
  // single OleUninitialize in ExitCleanup.
  if (!oleInitialised_) {
    OleInitialize(nullptr);
    oleInitialised_ = true;
  }

  std::string path = ModulePath(nullptr);
  std::size_t slash = path.rfind('/');
  // A path "/app/x.exe" gives directory "/app" and name "x.exe"; a path without any slash becomes
  // the name alone with an empty directory.
  if (slash == std::string::npos) {
    exeDir_.clear();
    exeName_ = path;
  } else {
    exeDir_ = path.substr(0, slash);
    exeName_ = path.substr(slash + 1);
  }
  // The program always runs in its own folder ("/" for a program at the root).
  if (slash != std::string::npos) SetCurrentDirectoryA(exeDir_.empty() ? "/" : exeDir_.c_str());

  // The hidden owner is created on this thread and mainThread_ is taken here too, so
  // kEndProgramMessage sent from another thread is handled on the thread EndProgram treats as
  // main.
  CreateHiddenOwner();
  mainThread_ = GetCurrentThreadId();
  ResetOptionalComponents();
  if (!header_) return;

  // The constants range must be known before any literal block reaches ReallocMemory or
  // FreeMemory.
  SetConstantsSegment(header_->constants, header_->constantsSize);
  if (header_->dllCommandCount > 0) {
    dll_.Assign(header_->dllCommandCount, header_->dllLibraryNames, header_->dllEntryNames);
  }
  dll_.SetExecutableDirectory(exeDir_);
  dll_.SetSupportLibraryDirectory(supportDir_);

  for (std::uint32_t i = 0; i < header_->libraryCount && header_->libraries; ++i) {
    const LibraryRecord* library = header_->libraries[i];
    if (library && library->notifyLibrary) {
      // Libraries start with NotifySystem as their way back into the runtime; libraries_ is filled
      // only afterwards, so kDescribeType during a start finds no library records.
      library->notifyLibrary(notify_library::kStart, reinterpret_cast<std::intptr_t>(&NotifySystem), 0);
    }
  }
  libraries_.clear();
  for (std::uint32_t i = 0; i < header_->libraryCount && header_->libraries; ++i) {
    libraries_.push_back(header_->libraries[i]);
  }
  // One word per library, all zero, is handed back to each library when it is told the program is
  // ending.
  libraryWords_.assign(libraries_.size(), 0);

  // The core's own tests run without a window manager; there are no forms then.
  if (header_->templateSize != 0 && windowManager_) windowManager_->LoadTemplate(*header_);
}

void RuntimeApp::CreateHiddenOwner() {
  // Only one hidden owner exists at a time; a live one is reused.
  if (hiddenOwner_ && IsWindow(hiddenOwner_)) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = &RuntimeApp::HiddenOwnerProc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszClassName = kHideOwnerClass;
  platform::RegisterClassIfMissing(wc);
  hiddenOwner_ = CreateWindowExA(WS_EX_TOOLWINDOW, kHideOwnerClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                 nullptr);
}

LRESULT RuntimeApp::HiddenOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Another thread's EndProgram sends this message, so the clean-up runs on the main thread that
  // owns the window.
  if (msg == kEndProgramMessage) {
    Instance().EndProgram(static_cast<std::int32_t>(wParam));
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RuntimeApp::EndProgram(std::int32_t code) {
  if (mainThread_ != 0 && GetCurrentThreadId() != mainThread_) {
    // Only the main thread cleans up; this thread waits for it.
    if (hiddenOwner_ && IsWindow(hiddenOwner_)) {
      // SendMessageA blocks until the main thread handles the message; the main thread's
      // EndProgram ends the process there.
      SendMessageA(hiddenOwner_, kEndProgramMessage, static_cast<WPARAM>(static_cast<std::uint32_t>(code)), 0);
    }
    // Without a hidden owner and no clean-up under way, the process ends here with the clean-up
    // skipped; during clean-up this thread returns instead.
    if (!exiting_.load()) ExitProcess(static_cast<UINT>(code));
    return;
  }
  // A second end requested during the clean-up (from an exit routine, say)
  // does not run the clean-up again.
  if (!exiting_.load()) ExitCleanup(code);
  ExitProcess(static_cast<UINT>(code));
}

void RuntimeApp::ExitCleanup(std::int32_t code) {
  (void)code;
  // Suppressing events and setting exiting_ first means form destruction runs no application
  // handler and OnWindowObjectDestroyed posts no quit.
  RaiseEventSuppression();
  exiting_.store(true);
  idleCallbacks_.clear();
  if (windowManager_) windowManager_->DestroyAllForms();

  // Routines registered while the list runs are run too, each once.
  for (std::size_t i = 0; i < exitRoutines_.size(); ++i) exitRoutines_[i](static_cast<std::int32_t>(i));
  exitRoutines_.clear();

  for (std::size_t i = 0; i < libraries_.size(); ++i) {
    // Libraries are told of the end only after exit routines and forms are gone, each with its own
    // word from libraryWords_.
    if (libraries_[i] && libraries_[i]->notifyLibrary) libraries_[i]->notifyLibrary(notify_library::kEnding, libraryWords_[i], 0);
  }
  libraries_.clear();
  libraryWords_.clear();

  dll_.Release();

  if (hiddenOwner_) {
    DestroyWindow(hiddenOwner_);
    hiddenOwner_ = nullptr;
  }

  CloseRegisteredObjects();
  if (sound_) sound_->StopAll();
  // The loop runs over a copy because FreeCursorRecord erases from cursorRecords_.
  for (CursorRecord* record : std::vector<CursorRecord*>(cursorRecords_)) FreeCursorRecord(record);

  // The runtime never starts the socket layer, so there is nothing to clean up there.
  if (oleInitialised_) {
    OleUninitialize();
    oleInitialised_ = false;
  }
}

// ---------------------------------------------------------------- the message loop

void RuntimeApp::RunMessageLoop() {
  loopStarted_ = true;
  // With no form open the loop would never see a last window close, so it is not entered;
  // loopStarted_ is still set so later closes can end a loop.
  if (!windowManager_ || !windowManager_->AnyFormOpen()) return;
  RunLoop(false);
}

void RuntimeApp::RunModalLoop(std::uint32_t windowId) {
  std::uint32_t outer = modalWindow_;
  modalWindow_ = windowId;
  RunLoop(true);
  // The outer modal window is restored only when this window's modal state was cleared, not when
  // the loop left on WM_QUIT or PumpMessage failing.
  if (modalWindow_ == 0) modalWindow_ = outer;
}

void RuntimeApp::OnWindowObjectDestroyed() {
  if (loopStarted_ && !exiting_.load() && (!windowManager_ || !windowManager_->AnyFormOpen())) PostQuitMessage(0);
}

void RuntimeApp::RunLoop(bool modal) {
  MSG& msg = GetCurrentMessage();
  for (;;) {
    bool idle = true;
    LONG count = 0;
    // Idle work repeats while OnIdle asks for more and no message waits; RunIdleCallbacks runs
    // once before each OnIdle call.
    while (idle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      RunIdleCallbacks();
      idle = OnIdle(count) != FALSE;
      if (modal && modalWindow_ == 0) return;
      ++count;
    }
    do {
      // The modal loop leaves WM_QUIT in the queue, unremoved, so the outer loop also sees it and
      // ends.
      if (modal && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message == WM_QUIT) return;
      if (!PumpMessage()) return;
      if (modal && modalWindow_ == 0) return;
      // Messages that count as input start a new idle period with count 0, resetting the
      // idle-event state in OnIdle.
      if (IsIdleMessage(&msg)) {
        idle = true;
        count = 0;
      }
    } while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
}

void RuntimeApp::RunIdleCallbacks() {
  // Walking from the end lets entries be erased without skipping the next one.
  for (std::size_t i = idleCallbacks_.size(); i-- > 0;) {
    if (i >= idleCallbacks_.size()) continue;  // a routine removed entries
    // The entry is copied because the routine may change idleCallbacks_ while it runs.
    IdleCallback entry = idleCallbacks_[i];
    if (IsWindow(entry.window)) {
      entry.routine(entry.argument);
    } else {
      idleCallbacks_.erase(idleCallbacks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

BOOL RuntimeApp::OnIdle(LONG count) {
  // Count 0 starts an idle period: its start time, the forms done so far and the framework's own
  // idle work are reset.
  if (count == 0) {
    idleStart_ = GetTickCount();
    idleDone_.clear();
    frameworkIdleDone_ = false;
  }
  if (!frameworkIdleDone_) {
    // The framework's idle work runs first until it reports nothing left; that call still returns
    // TRUE, so a further pass follows.
    frameworkIdleDone_ = !FrameworkApp::OnIdle(count);
    return TRUE;
  }
  // Form idle events start from the third pass onward; counts 0 and 1 belong to the framework.
  // Each form is raised until its handler returns false and is then skipped for the rest of the
  // period; FALSE, when no form wants more, lets the loop wait for messages.
  if (count >= 2) {
    if (!windowManager_) return FALSE;
    bool more = false;
    DWORD elapsed = GetTickCount() - idleStart_;
    for (std::uint32_t id : windowManager_->LoadedForms()) {
      if (std::find(idleDone_.begin(), idleDone_.end(), id) != idleDone_.end()) continue;
      if (windowManager_->RaiseIdleEvent(id, elapsed)) {
        more = true;
      } else {
        idleDone_.push_back(id);
      }
    }
    return more ? TRUE : FALSE;
  }
  return TRUE;
}

BOOL RuntimeApp::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  // Thread messages have no window to walk, so they go to the framework's thread-message handling.
  if (!msg->hwnd) return PreTranslateThreadMessage(msg);
  HWND stop = MainHwnd();
  // The message is offered to the target window, then to each parent, stopping after the main
  // window.
  for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
    platform::Wnd* object = platform::Wnd::FromHandlePermanent(h);
    if (!object) {
      // A window of another kind may name the object that stands for it.
      object = reinterpret_cast<platform::Wnd*>(SendMessageA(h, kQueryWindowObjectMessage, 0, 0));
    }
    if (object && object->PreTranslateMessage(msg)) return TRUE;
    if (h == stop) break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- shared state

void RuntimeApp::LowerEventSuppression() {
  std::int32_t n = suppression_.load();
  // The compare-exchange loop never takes the counter below 0: lowering at 0 leaves 0.
  while (n > 0 && !suppression_.compare_exchange_weak(n, n - 1)) {
  }
}

void RuntimeApp::RegisterExitRoutine(ExitRoutine routine) {
  if (!routine) return;
  // A routine already registered keeps its first position; a second registration is ignored.
  if (std::find(exitRoutines_.begin(), exitRoutines_.end(), routine) == exitRoutines_.end()) {
    exitRoutines_.push_back(routine);
  }
}

void RuntimeApp::ClearExitRoutines() { exitRoutines_.clear(); }

std::vector<ExitRoutine> RuntimeApp::ExitRoutines() const { return exitRoutines_; }

bool RuntimeApp::AddIdleCallback(const IdleCallback& callback) {
  // Each window holds at most one callback; a second for the same window, or one for a window that
  // no longer exists, is refused.
  if (!callback.window || !callback.routine || !IsWindow(callback.window)) return false;
  for (const IdleCallback& c : idleCallbacks_) {
    if (c.window == callback.window) return false;
  }
  idleCallbacks_.push_back(callback);
  return true;
}

void RuntimeApp::RemoveIdleCallback(HWND window) {
  std::erase_if(idleCallbacks_, [window](const IdleCallback& c) { return c.window == window; });
}

std::int32_t RuntimeApp::ObjectAttribute(RuntimeObject* object) const {
  for (const auto& [o, attribute] : objects_) {
    if (o == object) return attribute;
  }
  // Attributes are single bytes (0..255), so -1 marks an unregistered object without ambiguity.
  return -1;
}

void RuntimeApp::RegisterObject(RuntimeObject* object, std::uint8_t attribute) {
  // A registered object keeps its first attribute; registering it again does nothing.
  if (!object || ObjectAttribute(object) >= 0) return;
  objects_.emplace_back(object, attribute);
}

bool RuntimeApp::UnregisterObject(RuntimeObject* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [object](const auto& e) { return e.first == object; });
  if (it == objects_.end()) return false;
  objects_.erase(it);
  return true;
}

void RuntimeApp::CloseRegisteredObjects() {
  std::vector<std::pair<RuntimeObject*, std::uint8_t>> objects;
  // Swapping out first leaves objects_ empty, so registrations or removals made by Close calls do
  // not disturb this loop.
  objects.swap(objects_);
  // One object that fails to close does not keep the others open.
  for (auto& [object, attribute] : objects) {
    try {
      object->Close();
    } catch (...) {
    }
    delete object;  // destructors do not throw
  }
}

void RuntimeApp::AddCursorRecord(CursorRecord* record) {
  if (record && !HasCursorRecord(record)) cursorRecords_.push_back(record);
}

void RuntimeApp::FreeCursorRecord(CursorRecord* record) {
  auto it = std::find(cursorRecords_.begin(), cursorRecords_.end(), record);
  if (it == cursorRecords_.end()) return;  // not ours: never freed twice
  cursorRecords_.erase(it);
  if (record->icon) DestroyIcon(record->icon);
  FreeMemory(record->buffer);
  delete record;
}

bool RuntimeApp::HasCursorRecord(CursorRecord* record) const {
  return std::find(cursorRecords_.begin(), cursorRecords_.end(), record) != cursorRecords_.end();
}

void RuntimeApp::DefaultIcons(HICON& large, HICON& small) {
  if (!largeIcon_) {
    // The standard application icon; it belongs to the platform, so the
    // runtime has nothing of its own to destroy at exit.
    largeIcon_ = smallIcon_ = LoadIconA(nullptr, IDI_APPLICATION);
  }
  large = largeIcon_;
  small = smallIcon_;
}

void RuntimeApp::ResetOptionalComponents() {
  for (int slot = 0; slot < kOptionalComponentSlots; ++slot) {
    // Every slot gets the empty routines, which makes it present but disables it on first lookup.
    SetOptionalComponent(slot, {&EmptyInitialise, &EmptyLookUp, nullptr});
  }
}

void RuntimeApp::SetOptionalComponent(int slot, const OptionalComponent& component) {
  if (slot < 0 || slot >= kOptionalComponentSlots) return;
  ComponentSlot& s = components_[slot];
  // A previous component is released only if its initialisation ran and succeeded and it supplied
  // a release routine.
  if (s.present && s.initialised && !s.disabled && s.routines.release) s.routines.release();
  s = ComponentSlot{};
  // A component lacking an initialise or lookup routine leaves the slot empty, so lookups answer
  // null.
  if (component.initialise && component.lookUp) {
    s.routines = component;
    s.present = true;
  }
}

void* RuntimeApp::LookUpComponentFunction(int slot, const char* name) {
  if (slot < 0 || slot >= kOptionalComponentSlots) return nullptr;
  ComponentSlot& s = components_[slot];
  if (!s.present || s.disabled) return nullptr;
  // Initialisation runs lazily and at most once; a zero result disables the slot for good, until
  // SetOptionalComponent replaces it.
  if (!s.initialised) {
    s.initialised = true;
    if (s.routines.initialise() == 0) {
      s.disabled = true;
      return nullptr;
    }
  }
  return s.routines.lookUp(name);
}

}  // namespace ondra
