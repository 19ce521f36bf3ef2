// Pieces of the message box: its push buttons and its icons.
#pragma once

#include "platform/wintypes.h"

namespace platform::msgbox {

// The box's own push-button class. A click (press and release inside, or
// Space) sends WM_COMMAND (id, BN_CLICKED) to the parent. The button drawn
// as the default (thick frame) is the one the parent names with
// SetDefaultLook; it follows the focus.
extern const char kButtonClass[];
void RegisterButtonClass();
// Tells the buttons of a box which one looks like the default button.
void SetDefaultLook(HWND box, HWND button);
HWND DefaultLook(HWND box);

enum class Icon { None, Error, Question, Warning, Information };
Icon IconOf(UINT type);
// Draws a 32 x 32 icon with its top-left corner at (x, y).
void DrawBoxIcon(HDC dc, int x, int y, Icon icon);

}  // namespace platform::msgbox
