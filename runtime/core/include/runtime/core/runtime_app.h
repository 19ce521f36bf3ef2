// The runtime's single application object: start-up, the message loop, the
// two ways the program ends, and the state the other runtime services share.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "ondra/contract/messages.h"
#include "ondra/contract/notify_codes.h"
#include "ondra/contract/program_image.h"
#include "platform/framework.h"
#include "platform/wintypes.h"
#include "runtime/core/dll_commands.h"

namespace ondra {

class WindowManager;

// An exit routine gets its 0-based position in the list.
using ExitRoutine = void (*)(std::int32_t position);

// Sound playback lives outside the core; until one is installed no data is
// recognised.
class SoundService {
 public:
  virtual ~SoundService() = default;
  // Starts a sound; its handle, or 0 when the data was not recognised.
  virtual std::uint32_t Play(const void* data, std::uint32_t length, bool playOnce) = 0;
  // Stops the one sound that Play started (a sound that has ended is ignored).
  virtual void Stop(std::uint32_t handle) = 0;
  virtual void StopAll() = 0;
};

// An optional component: initialise, look up a function by name, release.
struct OptionalComponent {
  std::int32_t (*initialise)() = nullptr;
  void* (*lookUp)(const char* name) = nullptr;
  void (*release)() = nullptr;
};

constexpr char kHideOwnerClass[] = "_Ondra_HideOwner";

// The process's single application object. The program starts it with
// platform::RunFramework after SetApplication.
class RuntimeApp : public platform::FrameworkApp {
 public:
  static RuntimeApp& Instance();

  // ---- the program
  // The application's image and entry; set before the framework starts.
  void SetApplication(const ProgramHeader* header, int (*entry)());
  // The framework's hooks: initialisation calls the application's entry and
  // returns its result; exit runs the exit clean-up with code 0, then the
  // framework's own exit processing.
  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG count) override;
  // Offers a message to the window objects on its way up; true when taken.
  BOOL PreTranslateMessage(MSG* msg) override;

  // ---- services
  void InitRuntime();
  void RunMessageLoop();
  // The same loop for a modal window; returns when the window's modal state is
  // cleared or WM_QUIT arrives.
  void RunModalLoop(std::uint32_t windowId);
  // Ends the program with the exit code. On a thread other than the main
  // thread it hands the exit to the main thread and returns only when the
  // main thread is already exiting.
  void EndProgram(std::int32_t code);

  // Called by the window manager after a window object has been destroyed:
  // once the loop has started, the last closed window ends it.
  void OnWindowObjectDestroyed();

  // ---- parts installed by other layers
  void SetWindowManager(WindowManager* manager) { windowManager_ = manager; }
  WindowManager* GetWindowManager() const { return windowManager_; }
  void SetSoundService(SoundService* sound) { sound_ = sound; }
  SoundService* GetSoundService() const { return sound_; }

  // ---- state
  std::uint32_t RunMode() const { return runMode_; }
  std::uint32_t HeaderWord() const { return headerWord_; }
  std::uint32_t RuntimeVersion() const { return runtimeVersion_; }
  const std::string& ExecutableDirectory() const { return exeDir_; }
  const std::string& ExecutableFileName() const { return exeName_; }
  const std::string& SupportLibraryDirectory() const { return supportDir_; }
  HWND HiddenOwner() const { return hiddenOwner_; }
  DWORD MainThread() const { return mainThread_; }
  bool LoopStarted() const { return loopStarted_; }
  bool Exiting() const { return exiting_.load(); }
  const ProgramHeader* Header() const { return header_; }
  const std::vector<const LibraryRecord*>& Libraries() const { return libraries_; }
  DllCommandTable& DllCommands() { return dll_; }

  // Event suppression (no application handler runs while it is positive).
  void RaiseEventSuppression() { ++suppression_; }
  void LowerEventSuppression();
  std::int32_t EventSuppression() const { return suppression_.load(); }

  std::uint32_t CurrentModalWindow() const { return modalWindow_; }
  void SetCurrentModalWindow(std::uint32_t windowId) { modalWindow_ = windowId; }

  // Exit routines: no duplicates, called in registration order.
  void RegisterExitRoutine(ExitRoutine routine);
  void ClearExitRoutines();
  std::vector<ExitRoutine> ExitRoutines() const;

  // Idle callbacks, one per window.
  bool AddIdleCallback(const IdleCallback& callback);
  void RemoveIdleCallback(HWND window);
  std::size_t IdleCallbackCount() const { return idleCallbacks_.size(); }

  // Library objects.
  std::int32_t ObjectAttribute(RuntimeObject* object) const;
  void RegisterObject(RuntimeObject* object, std::uint8_t attribute);
  bool UnregisterObject(RuntimeObject* object);
  void CloseRegisteredObjects();

  // Cursor records.
  void AddCursorRecord(CursorRecord* record);
  void FreeCursorRecord(CursorRecord* record);
  bool HasCursorRecord(CursorRecord* record) const;

  // The program's default icons (notify_system::kDefaultIcons), made on first request.
  void DefaultIcons(HICON& large, HICON& small);

  // Optional components.
  static constexpr int kOptionalComponentSlots = 3;
  void SetOptionalComponent(int slot, const OptionalComponent& component);
  void* LookUpComponentFunction(int slot, const char* name);

  // The idle phase's visit of the idle callbacks, last first: a callback whose
  // window is gone is dropped instead of called.
  void RunIdleCallbacks();

 private:
  RuntimeApp();
  void ExitCleanup(std::int32_t code);
  // Start-up fills every optional-component slot with the compiled code's
  // empty routines, so that no component is present.
  void ResetOptionalComponents();
  void RunLoop(bool modal);
  void CreateHiddenOwner();
  static LRESULT HiddenOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  const ProgramHeader* header_ = nullptr;
  int (*entry_)() = nullptr;
  WindowManager* windowManager_ = nullptr;
  SoundService* sound_ = nullptr;

  std::uint32_t runMode_ = 0;
  std::uint32_t headerWord_ = 0;
  std::uint32_t runtimeVersion_ = 0;
  std::string exeDir_;
  std::string exeName_;
  std::string supportDir_;
  HANDLE heap_ = nullptr;
  bool oleInitialised_ = false;
  HWND hiddenOwner_ = nullptr;
  DWORD mainThread_ = 0;
  std::vector<const LibraryRecord*> libraries_;
  std::vector<std::intptr_t> libraryWords_;
  DllCommandTable dll_;
  std::vector<ExitRoutine> exitRoutines_;
  std::vector<IdleCallback> idleCallbacks_;
  bool loopStarted_ = false;
  std::atomic<bool> exiting_{false};
  std::atomic<std::int32_t> suppression_{0};
  std::uint32_t modalWindow_ = 0;

  // Idle period state.
  DWORD idleStart_ = 0;
  std::vector<std::uint32_t> idleDone_;

  std::vector<std::pair<RuntimeObject*, std::uint8_t>> objects_;
  std::vector<CursorRecord*> cursorRecords_;
  HICON largeIcon_ = nullptr;
  HICON smallIcon_ = nullptr;

  struct ComponentSlot {
    OptionalComponent routines;
    bool present = false;
    bool initialised = false;
    bool disabled = false;
  };
  ComponentSlot components_[kOptionalComponentSlots];

  bool frameworkIdleDone_ = false;
};

}  // namespace ondra
