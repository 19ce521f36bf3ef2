// Menus: menu objects, the menu bar a top-level window draws in its frame,
// popup menus with their modal loop, and the help call.
//
// Menus live on the user-interface thread only, like the windows they belong
// to. Menu handles are small opaque values from a table, so a destroyed menu
// is recognised (IsMenu) and every call given one fails cleanly.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform::a11y {
struct AccessibleInfo;
}

// ---------------------------------------------------------------- item flags

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

constexpr UINT HELP_CONTEXT = 1;
constexpr UINT HELP_QUIT = 2;
constexpr UINT HELP_FINDER = 11;

// ---------------------------------------------------------------- menu objects

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);
BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// Replaces the item (MF_BYPOSITION or MF_BYCOMMAND, searched in sub-menus
// too) with one made from the new flags, id or sub-menu, and text.
BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
int GetMenuItemCount(HMENU hMenu);
// The item's flags, or 0xFFFFFFFF when there is no such item.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
HMENU GetSubMenu(HMENU hMenu, int nPos);

// ---------------------------------------------------------------- the menu bar

// The menu bar of a window; setting one does not destroy the previous one.
// The frame is recalculated and redrawn (a child window keeps no bar).
BOOL SetMenu(HWND hWnd, HMENU hMenu);
HMENU GetMenu(HWND hWnd);
// Redraws the menu bar of a window after its menu's items changed.
BOOL DrawMenuBar(HWND hWnd);

// ---------------------------------------------------------------- popup menus

// Shows the menu at the screen point and runs a modal loop until an item is
// chosen or the menu is dismissed (a click outside, Esc, the owner losing
// activation). The chosen item's command is posted to the window as
// WM_COMMAND, or returned with TPM_RETURNCMD (0 when nothing was chosen);
// without it the result is TRUE when the menu was shown.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);

// ---------------------------------------------------------------- help

// There is no help viewer on this platform: the call does nothing and
// returns FALSE.
BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);

namespace platform {

struct MenuItem {
  UINT flags = 0;
  UINT_PTR id = 0;  // the command id, or the sub-menu of a popup item
  std::string text;
};

// The items of a menu, or null for no menu.
const std::vector<MenuItem>* MenuItems(HMENU menu);

// The innermost popup menu window open, or null.
HWND OpenPopupMenu();

// The height of a menu bar.
int MenuBarHeight();

// The menu bar's part of a top-level window's procedure, called first:
// WM_NCCALCSIZE takes the bar from the client area, WM_NCPAINT draws it,
// WM_NCHITTEST answers HTMENU over it, a press on an item opens its popup or
// sends its command. Returns true with the result when the message was
// handled here; messages it only watches return false.
bool MenuBarMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Keyboard access to a window's menu bar, as the standard bar behaves. The
// window's pre-translation hands it every keyboard and mouse message that
// nothing of its own has taken. States and transitions:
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

// What screen readers see of a window's menu bar: an item (the bar) holding
// one item per entry, appended to the window's description. The action of
// an entry (the n-th item of the description, counted as there) opens it as
// a click does, through the queue. False when there is no such entry.
void DescribeMenuBar(HWND window, a11y::AccessibleInfo* info);
bool MenuBarAction(HWND window, int item);

}  // namespace platform
