// Popup menus: the topmost window that lists a menu's items and the modal
// loop that runs while it is open. Shared by TrackPopupMenu and the menu bar.
#pragma once

#include <functional>
#include <string>

#include "platform/wintypes.h"

namespace platform::menu_popup {

struct Options {
  bool selectFirst = false;  // opened from the keyboard: the first item is selected
  // Set when the popup hangs from a menu bar: the bar item under a screen
  // point (-1 for none) and the bar item that is open.
  std::function<int(POINT)> barItemAt;
  int barItem = -1;
};

struct Result {
  bool chosen = false;
  UINT_PTR command = 0;
  int barMove = 0;     // Left (-1) or Right (+1) asked for the neighbouring bar item
  int switchTo = -1;   // the pointer moved onto another bar item
};

// Shows menu with its top-left corner at the screen point and runs the loop
// until an item is chosen or the menu is dismissed.
Result Track(HMENU menu, POINT at, HWND owner, const Options& options);

// The next message for a menu's own loop (the popup's, the bar's keyboard
// mode); false when that loop must end: on an error, or on WM_QUIT, which is
// posted again so the application's loop ends too.
bool NextMenuMessage(MSG& msg);

// The popup open innermost, or null.
HWND Current();

// The caption before the tab, and the shortcut name after it.
std::string Label(const std::string& text);
std::string Shortcut(const std::string& text);

}  // namespace platform::menu_popup
