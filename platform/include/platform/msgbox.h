// Message boxes: a modal dialog built from the layer's own windows.
//
// MessageBoxA opens a top-level window (caption, system menu, modal frame)
// holding an icon, the text (GBK, several lines, wrapped) and one of the
// standard button sets, and runs its own message loop until a button is
// chosen; other windows keep receiving their messages, timers included. While
// it is open the thread's other enabled top-level windows are disabled. It
// returns IDOK, IDCANCEL, IDYES, ... or 0 when the box could not be opened.
#pragma once

#include <functional>
#include <string>

#include "platform/wintypes.h"

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

namespace platform {

// Called on the box's thread each time a box opens, before its loop starts.
// Drivers print it; tests answer the box from it or later.
using MessageBoxObserver = std::function<void(HWND box, const std::string& gbkTitle, const std::string& gbkText)>;
void SetMessageBoxObserver(MessageBoxObserver observer);

// The innermost message box open on the calling thread, or null.
HWND CurrentMessageBox();
// Ends an open box as if the button with this id had been chosen. False when
// box is not an open message box or has no such button.
bool AnswerMessageBox(HWND box, int id);

}  // namespace platform
