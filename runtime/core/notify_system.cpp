/*
 * Answers the notification calls that support libraries make into the runtime, each code mapped to
 * a RuntimeApp service, the heap or a value routine. Codes the core does not handle go to the
 * installed window manager. Without one, form and unit requests behave as if nothing is loaded.
 * Several codes first pump this thread's pending messages so that queued input is handled before
 * the event-suppression counter changes.
 */
#include "runtime/core/notify_system.h"

#include <algorithm>
#include <cstring>

#include "ondra/contract/notify_codes.h"
#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/core/runtime_app.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/runtime_texts.h"
#include "runtime/core/values.h"
#include "runtime/core/window_manager.h"

namespace ondra {
namespace {

// Handles whatever is waiting for this thread, without blocking.
void PumpPendingMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Removing WM_QUIT here would swallow it, so it is posted again and pumping stops.
    if (msg.message == WM_QUIT) {
      // The loop that owns the program's end must still see it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Messages go through the application's pre-translation first, as in the main loop, so window
    // objects keep their accelerator and dialog handling.
    if (!RuntimeApp::Instance().PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// Path buffers of the libraries hold MAX_PATH bytes; a longer path is cut
// rather than written past the end.
std::intptr_t CopyPath(const std::string& text, std::intptr_t buffer) {
  if (!buffer) return 0;
  // A 300-byte path is cut to 259 bytes plus the terminator; the result is still 1, so callers
  // cannot tell it was cut.
  std::size_t n = std::min<std::size_t>(text.size(), MAX_PATH - 1);
  std::memcpy(reinterpret_cast<char*>(buffer), text.data(), n);
  reinterpret_cast<char*>(buffer)[n] = '\0';
  return 1;
}

// The interface identifier {00000000-0000-0000-C000-000000000046}.
constexpr std::uint8_t kUnknownInterfaceId[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};

}  // namespace

std::intptr_t NotifySystem(std::int32_t code, std::intptr_t param1, std::intptr_t param2) {
  RuntimeApp& app = RuntimeApp::Instance();
  switch (code) {
    case notify_system::kDefaultIcons: {
      // The buffer must hold two HICON slots: large icon first, small second; both get the same
      // handle from DefaultIcons.
      if (!param1) return 0;
      HICON large = nullptr, small = nullptr;
      app.DefaultIcons(large, small);
      auto buffer = reinterpret_cast<HICON*>(param1);
      buffer[0] = large;
      buffer[1] = small;
      return 0;
    }
    case notify_system::kRuntimePresent:
      return 1;
    case notify_system::kRuntimeVersion:
      return kRuntimeVersionWord;
    case notify_system::kCopyPath:
      // The directory is stored without a trailing slash, so one is added; a program at the root
      // yields "/".
      if (param1 == path_selector::kDirectory || param1 == path_selector::kDirectoryAlso) return CopyPath(app.ExecutableDirectory() + "/", param2);
      if (param1 == path_selector::kFileName) return CopyPath(app.ExecutableFileName(), param2);
      return 0;
    case notify_system::kDeleteObject:
      delete reinterpret_cast<RuntimeObject*>(param1);
      return 0;
    case notify_system::kAddIdleCallback:
      if (param1) app.AddIdleCallback(*reinterpret_cast<const IdleCallback*>(param1));
      return 0;
    case notify_system::kRemoveIdleCallback:
      app.RemoveIdleCallback(reinterpret_cast<HWND>(param1));
      return 0;
    case notify_system::kExecutableDirectory:
      // The pointer refers to the application's own string and stays valid only until InitRuntime
      // assigns the path again.
      return reinterpret_cast<std::intptr_t>(app.ExecutableDirectory().c_str());
    case notify_system::kExecutableFileName:
      return reinterpret_cast<std::intptr_t>(app.ExecutableFileName().c_str());
    case notify_system::kSuppressEvents:
      // Pumping before the counter changes lets already queued messages reach their handlers under
      // the old suppression state.
      PumpPendingMessages();
      app.RaiseEventSuppression();
      return 0;
    case notify_system::kResumeEvents:
      PumpPendingMessages();
      app.LowerEventSuppression();
      return 0;
    case notify_system::kObjectAttribute:
      return app.ObjectAttribute(reinterpret_cast<RuntimeObject*>(param1));
    case notify_system::kRegisterObject:
      app.RegisterObject(reinterpret_cast<RuntimeObject*>(param1), static_cast<std::uint8_t>(param2));
      return 0;
    case notify_system::kUnregisterObject:
      return app.UnregisterObject(reinterpret_cast<RuntimeObject*>(param1)) ? 1 : 0;
    case notify_system::kCloseRegisteredObjects:
      app.CloseRegisteredObjects();
      return 0;
    case notify_system::kPlaySound: {
      auto request = reinterpret_cast<const SoundRequest*>(param1);
      if (!request || !app.GetSoundService()) return 0;
      // Reports only whether playback started (non-zero handle), not the handle itself; without a
      // sound service the answer is 0.
      return app.GetSoundService()->Play(request->data, request->length, request->playOnce != 0) != 0 ? 1 : 0;
    }
    case notify_system::kStopSounds:
      if (app.GetSoundService()) app.GetSoundService()->StopAll();
      return 0;
    case notify_system::kPumpMessages:
      PumpPendingMessages();
      return 0;
    case notify_system::kAddCursorRecord:
      app.AddCursorRecord(reinterpret_cast<CursorRecord*>(param1));
      return 0;
    case notify_system::kFreeCursorRecord:
      app.FreeCursorRecord(reinterpret_cast<CursorRecord*>(param1));
      return 0;
    case notify_system::kHasCursorRecord:
      return app.HasCursorRecord(reinterpret_cast<CursorRecord*>(param1)) ? 1 : 0;
    case notify_system::kFreeValue:
      FreeValue(static_cast<TypeCode>(param1), reinterpret_cast<void*>(param2));
      return 0;
    case notify_system::kAllocate:
      // A non-zero param2 asks for the quiet mode, so the library gets null on failure instead of
      // the program ending.
      return reinterpret_cast<std::intptr_t>(AllocMemoryEx(
          static_cast<std::int32_t>(param1), param2 ? OnAllocFailure::kQuiet : OnAllocFailure::kReport));
    case notify_system::kFree:
      FreeMemory(reinterpret_cast<void*>(param1));
      return 0;
    case notify_system::kReallocate:
      return reinterpret_cast<std::intptr_t>(
          ReallocMemory(reinterpret_cast<void*>(param1), static_cast<std::int32_t>(param2)));
    case notify_system::kReportError:
      // ReportError does not return, so this case never reaches the one below.
      ReportError(reinterpret_cast<const char*>(param1), 0);
    case notify_system::kEndProgram:
      app.EndProgram(static_cast<std::int32_t>(param1));
      return 0;
    case notify_system::kRunMode:
      return app.RunMode();
    case notify_system::kDescribeType: {
      auto type = static_cast<TypeCode>(param1);
      // This one type is answered from the interface identifier above, copied into the 16-byte
      // buffer in param2.
      if (type == kUnknownInterfaceType) {
        if (!param2) return 0;
        std::memcpy(reinterpret_cast<void*>(param2), kUnknownInterfaceId, sizeof kUnknownInterfaceId);
        return 1;
      }
      if (ClassOfType(type) != TypeClass::kLibrary) return 0;
      // The high 16 bits hold the library number from 1, the low 16 the type index from 1: type
      // 0x00020003 selects the second library record and passes index 2 to it.
      std::uint32_t library = type >> 16, index = type & 0xFFFF;
      const auto& libraries = app.Libraries();
      if (library < 1 || library > libraries.size() || index < 1) return 0;
      const LibraryRecord* record = libraries[library - 1];
      if (!record || !record->notifyLibrary) return 0;
      // The library answers for its own types; the result is whatever its notify routine returns.
      return record->notifyLibrary(notify_library::kDescribeType, static_cast<std::intptr_t>(index - 1), param2);
    }
    default:
      break;
  }
  // The window manager serves forms, unit classes, events, properties and
  // menus (the codes notify_codes.h marks as the window manager's).
  std::intptr_t result = 0;
  // A window manager that returns true has served the code, even when its result is 0.
  if (WindowManager* wm = app.GetWindowManager()) {
    if (wm->Notify(code, param1, param2, result)) return result;
  }
  // Without loaded windows every unit is missing.
  if (code == notify_system::kLoadForm) return -1;
  // ReportError ends the program, so a required unit never comes back as 0.
  if (code == notify_system::kRequireUnit) ReportError(texts::kWindowOrUnitMissing, 0);
  return 0;
}

}  // namespace ondra
