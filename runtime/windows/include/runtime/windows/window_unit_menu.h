// Menus of the window unit: menu objects with the shape of the platform's menu
// calls, kept by the runtime because the platform has no menu of its own, the
// menu bar a window draws in its frame, popup menus, and the help call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform::a11y {
struct AccessibleInfo;
}

namespace ondra {

namespace menu_flag {
constexpr UINT kString = 0x0000;
constexpr UINT kGrayed = 0x0001;
constexpr UINT kDisabled = 0x0002;
constexpr UINT kChecked = 0x0008;
constexpr UINT kPopup = 0x0010;
constexpr UINT kSeparator = 0x0800;
constexpr UINT kByCommand = 0x0000;
constexpr UINT kByPosition = 0x0400;
}  // namespace menu_flag

struct MenuItem {
  UINT flags = 0;
  UINT_PTR id = 0;  // the command id, or the sub-menu of a popup item
  std::string text;
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCSTR text);
int GetMenuItemCount(HMENU menu);
// The item's flags, or 0xFFFFFFFF when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
const std::vector<MenuItem>* MenuItems(HMENU menu);
// The menu bar of a window; setting one does not destroy the previous one.
// The frame is recalculated and redrawn (a child window keeps no bar).
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
// Redraws the menu bar of a window after its menu's items changed.
BOOL DrawMenuBar(HWND window);

// What screen readers see of a window's menu bar: an item (the bar) holding
// one item per entry, appended to the window's description. The action of
// an entry (the n-th item of the description, counted as there) opens it as
// a click does, through the queue. False when there is no such entry.
void DescribeMenuBar(HWND window, platform::a11y::AccessibleInfo* info);
bool MenuBarAction(HWND window, int item);

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
// Shows the menu at the screen point and runs a modal loop until an item is
// chosen or the menu is dismissed (a click outside, Esc, the owner losing
// activation). The chosen item's command is posted to the window as
// WM_COMMAND, or returned with TPM_RETURNCMD (0 when nothing was chosen);
// without it the result is TRUE when the menu was shown.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window, const RECT* rect);
// The innermost popup menu window open, or null.
HWND OpenPopupMenu();

// The height of a menu bar.
int MenuBarHeight();
// The menu bar's part of a top-level window's procedure: WM_NCCALCSIZE takes
// the bar from the client area, WM_NCPAINT draws it, WM_NCHITTEST answers
// HTMENU over it, a press on an item opens its popup or sends its command.
// Returns true with the result when the message was handled here; messages
// it only watches return false.
bool MenuBarMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Keyboard access to a window's menu bar, as the standard bar behaves. The
// window's pre-translation hands it every keyboard and mouse message that no
// unit or navigation key has taken (mnemonics of the window's own units come
// first). States and transitions:
//   idle      --Alt down-->            armed (Alt alone so far)
//   armed     --any other key or a mouse button--> idle
//   armed     --Alt up-->              bar mode, first item marked
//   idle      --F10 (no modifiers)-->  bar mode, first item marked
//   idle      --Alt+letter or digit--> the bar item with that mnemonic opens,
//                                      its first entry marked (no match: idle)
//   bar mode  --Left / Right-->        the mark moves, wrapping, over separators
//   bar mode  --Down, Up or Enter-->   the marked item opens (or sends its command)
//   bar mode  --letter or digit-->     the item with that mnemonic opens
//   bar mode  --Esc, Alt, F10, a mouse button, losing activation--> idle
// An open popup has its own keys: arrows, Enter and Esc.
// NoteMenuBarInput sees every keyboard and mouse message of the window first
// and keeps the armed state; MenuBarKeyboard gets what nothing else took and
// returns true when it took the message.
void NoteMenuBarInput(HWND window, const MSG& msg);
bool MenuBarKeyboard(HWND window, const MSG& msg);

// The display name of a shortcut (virtual key in the low word, FSHIFT,
// FCONTROL and FALT in the high word), e.g. "Ctrl+Shift+F5".
std::string ShortcutName(std::uint32_t shortcut);

// Help files. There is no help viewer on this platform: the call is noted
// (for the window's F1 key and its clean-up) and FALSE returned.
constexpr UINT HELP_CONTEXT = 1;
constexpr UINT HELP_QUIT = 2;
constexpr UINT HELP_FINDER = 11;
struct HelpCall {
  HWND window = nullptr;
  std::string file;
  UINT command = 0;
  ULONG_PTR data = 0;
};
BOOL WinHelpA(HWND window, LPCSTR file, UINT command, ULONG_PTR data);
const std::vector<HelpCall>& HelpCalls();
void ClearHelpCalls();

}  // namespace ondra
