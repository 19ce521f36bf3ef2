// The commands that the application calls through CallCommand, in the order
// of the core library's command table: 0 Destroy, 1 ToNumber,
// 2 ShowMessageBox, 3 ToText, 4 TextLength, 5 TrimSpaces.
#pragma once

#include <cstdint>

#include "ondra/contract/arg_record.h"
#include "ondra/contract/program_image.h"
#include "platform/wintypes.h"

namespace ondra {

void DestroyCommand(ArgRecord* result, std::int32_t argc, ArgRecord* args);
void ToNumberCommand(ArgRecord* result, std::int32_t argc, ArgRecord* args);
void ShowMessageBoxCommand(ArgRecord* result, std::int32_t argc, ArgRecord* args);
void ToTextCommand(ArgRecord* result, std::int32_t argc, ArgRecord* args);
void TextLengthCommand(ArgRecord* result, std::int32_t argc, ArgRecord* args);
void TrimSpacesCommand(ArgRecord* result, std::int32_t argc, ArgRecord* args);

// The table itself, for the core library's record.
constexpr std::uint32_t kCoreCommandCount = 6;
extern const CommandFn kCoreCommands[kCoreCommandCount];
// Registers the table as the commands of the given library number.
void RegisterCoreCommands(std::uint32_t library = 1);

// Destroy reaches loaded windows and units through the window manager, which
// installs this when it creates its first window; until then no unit is
// loaded and Destroy does nothing. atOnce: the window closes now instead of
// after the current event.
using DestroyUnitHook = void (*)(std::uint32_t windowId, std::uint32_t unitId, bool atOnce);
void SetDestroyUnitHook(DestroyUnitHook hook);

// The message box that ShowMessageBox calls; null restores MessageBoxA.
using MessageBoxFn = int (*)(HWND parent, LPCSTR text, LPCSTR title, UINT style);
void SetCommandMessageBox(MessageBoxFn box);

}  // namespace ondra
