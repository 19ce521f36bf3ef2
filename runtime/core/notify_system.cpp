#include "runtime/core/notify_system.h"

#include <algorithm>
#include <cstring>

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
    if (msg.message == WM_QUIT) {
      // The loop that owns the program's end must still see it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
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
    case 1000: {
      if (!param1) return 0;
      HICON large = nullptr, small = nullptr;
      app.DefaultIcons(large, small);
      auto buffer = reinterpret_cast<HICON*>(param1);
      buffer[0] = large;
      buffer[1] = small;
      return 0;
    }
    case 1004:
      return 1;
    case 1005:
      return 0x30005;
    case 1006:
      if (param1 == 1 || param1 == 2001) return CopyPath(app.ExecutableDirectory() + "/", param2);
      if (param1 == 2002) return CopyPath(app.ExecutableFileName(), param2);
      return 0;
    case 1008:
      delete reinterpret_cast<RuntimeObject*>(param1);
      return 0;
    case 1012:
      if (param1) app.AddIdleCallback(*reinterpret_cast<const IdleCallback*>(param1));
      return 0;
    case 1013:
      app.RemoveIdleCallback(reinterpret_cast<HWND>(param1));
      return 0;
    case 2003:
      return reinterpret_cast<std::intptr_t>(app.ExecutableDirectory().c_str());
    case 2004:
      return reinterpret_cast<std::intptr_t>(app.ExecutableFileName().c_str());
    case 2009:
      PumpPendingMessages();
      app.RaiseEventSuppression();
      return 0;
    case 2010:
      PumpPendingMessages();
      app.LowerEventSuppression();
      return 0;
    case 2011:
      return app.ObjectAttribute(reinterpret_cast<RuntimeObject*>(param1));
    case 2012:
      app.RegisterObject(reinterpret_cast<RuntimeObject*>(param1), static_cast<std::uint8_t>(param2));
      return 0;
    case 2013:
      return app.UnregisterObject(reinterpret_cast<RuntimeObject*>(param1)) ? 1 : 0;
    case 2014:
      app.CloseRegisteredObjects();
      return 0;
    case 2015: {
      struct SoundRequest {
        const void* data;
        std::uint32_t length;
        std::int32_t playOnce;
      };
      auto request = reinterpret_cast<const SoundRequest*>(param1);
      if (!request || !app.GetSoundService()) return 0;
      return app.GetSoundService()->Play(request->data, request->length, request->playOnce != 0) != 0 ? 1 : 0;
    }
    case 2016:
      if (app.GetSoundService()) app.GetSoundService()->StopAll();
      return 0;
    case 2018:
      PumpPendingMessages();
      return 0;
    case 2019:
      app.AddCursorRecord(reinterpret_cast<CursorRecord*>(param1));
      return 0;
    case 2020:
      app.FreeCursorRecord(reinterpret_cast<CursorRecord*>(param1));
      return 0;
    case 2021:
      return app.HasCursorRecord(reinterpret_cast<CursorRecord*>(param1)) ? 1 : 0;
    case 2023:
      FreeValue(static_cast<TypeCode>(param1), reinterpret_cast<void*>(param2));
      return 0;
    case 2024:
      return reinterpret_cast<std::intptr_t>(AllocMemoryEx(
          static_cast<std::int32_t>(param1), param2 ? OnAllocFailure::kQuiet : OnAllocFailure::kReport));
    case 2025:
      FreeMemory(reinterpret_cast<void*>(param1));
      return 0;
    case 2026:
      return reinterpret_cast<std::intptr_t>(
          ReallocMemory(reinterpret_cast<void*>(param1), static_cast<std::int32_t>(param2)));
    case 2027:
      ReportError(reinterpret_cast<const char*>(param1), 0);
    case 2028:
      app.EndProgram(static_cast<std::int32_t>(param1));
      return 0;
    case 2030:
      return app.RunMode();
    case 2036: {
      auto type = static_cast<TypeCode>(param1);
      if (type == 0x00010030) {
        if (!param2) return 0;
        std::memcpy(reinterpret_cast<void*>(param2), kUnknownInterfaceId, sizeof kUnknownInterfaceId);
        return 1;
      }
      if (ClassOfType(type) != TypeClass::kLibrary) return 0;
      std::uint32_t library = type >> 16, index = type & 0xFFFF;
      const auto& libraries = app.Libraries();
      if (library < 1 || library > libraries.size() || index < 1) return 0;
      const LibraryRecord* record = libraries[library - 1];
      if (!record || !record->notifyLibrary) return 0;
      return record->notifyLibrary(8, static_cast<std::intptr_t>(index - 1), param2);
    }
    default:
      break;
  }
  // The window manager serves forms, unit classes, events, properties and
  // menus (1001, 1002, 1003, 1009-1011, 2000-2008, 2017, 2022, 2029, 2031-2040).
  std::intptr_t result = 0;
  if (WindowManager* wm = app.GetWindowManager()) {
    if (wm->Notify(code, param1, param2, result)) return result;
  }
  // Without loaded windows every unit is missing.
  if (code == 2005) return -1;
  if (code == 2007) ReportError(texts::kWindowOrUnitMissing, 0);
  return 0;
}

}  // namespace ondra
