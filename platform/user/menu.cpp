// Menu objects, popup menus shown with TrackPopupMenu, and the help call.
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>

#include "menu_internal.h"
#include "menu_popup.h"
#include "platform/menu.h"
#include "platform/user.h"

using platform::MenuItem;

namespace {

// One menu's state: popup is set only by CreatePopupMenu, and items keep insertion order; an item
// flagged MF_POPUP keeps its sub-menu's handle in id, not a command.
struct MenuObject {
  bool popup = false;
  std::vector<MenuItem> items;
};

// Menus live on the user-interface thread only, like the windows they belong to.
struct MenuTable {
  // Handles are the keys themselves, so Find is one map lookup. bars maps each window to the menu
  // shown as its bar, at most one per window.
  std::map<std::uintptr_t, std::unique_ptr<MenuObject>> menus;
  std::map<HWND, HMENU> bars;
  // Each new handle takes the next value of this counter, which only grows, so a destroyed handle
  // is never handed out again and Find rejects it.
  std::uintptr_t next = 0x10;
};
MenuTable& Menus() {
  static MenuTable table;
  return table;
}

// Yields null for handles never made or already destroyed; each public call below checks its menu
// through here first.
MenuObject* Find(HMENU menu) {
  auto it = Menus().menus.find(reinterpret_cast<std::uintptr_t>(menu));
  return it == Menus().menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu(bool popup) {
  MenuTable& t = Menus();
  auto object = std::make_unique<MenuObject>();
  object->popup = popup;
  std::uintptr_t id = t.next++;
  t.menus[id] = std::move(object);
  return reinterpret_cast<HMENU>(id);
}

// The item at a position, or with a command id searched in sub-menus too.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags) {
  // By command, the search is depth first through sub-menus and the first match wins; popup
  // entries never match, since their id is a handle.
  MenuObject* object = Find(menu);
  if (!object) return nullptr;
  // By position, only this menu's own items count, not those of its sub-menus.
  if (flags & MF_BYPOSITION) return item < object->items.size() ? &object->items[item] : nullptr;
  for (MenuItem& entry : object->items) {
    if (entry.flags & MF_POPUP) {
      if (MenuItem* inner = FindItem(reinterpret_cast<HMENU>(entry.id), item, flags)) return inner;
    } else if (entry.id == item) {
      return &entry;
    }
  }
  return nullptr;
}

// An item made from AppendMenuA's or ModifyMenuA's arguments; false when a
// popup item names no menu.
bool MakeItem(UINT flags, UINT_PTR idOrSubMenu, LPCSTR text, MenuItem* item) {
  // MF_BYPOSITION is dropped because it describes the lookup, not the item. Separators and null
  // text both store an empty string.
  if ((flags & MF_POPUP) && !Find(reinterpret_cast<HMENU>(idOrSubMenu))) return false;
  item->flags = flags & ~MF_BYPOSITION;
  item->id = idOrSubMenu;
  item->text = !(flags & MF_SEPARATOR) && text ? text : "";
  return true;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU hMenu) {
  // Sub-menu handles are gathered before the erase, because erasing frees the items vector they
  // live in.
  MenuObject* object = Find(hMenu);
  if (!object) return FALSE;
  std::vector<HMENU> subMenus;
  for (const MenuItem& item : object->items) {
    if (item.flags & MF_POPUP) subMenus.push_back(reinterpret_cast<HMENU>(item.id));
  }
  Menus().menus.erase(reinterpret_cast<std::uintptr_t>(hMenu));
  // Any window showing this menu as its bar loses it.
  for (auto it = Menus().bars.begin(); it != Menus().bars.end();) {
    it = it->second == hMenu ? Menus().bars.erase(it) : std::next(it);
  }
  // A sub-menu shared by two items is destroyed once; the second call finds nothing and returns
  // FALSE, which is ignored.
  for (HMENU sub : subMenus) DestroyMenu(sub);
  return TRUE;
}

BOOL IsMenu(HMENU hMenu) { return Find(hMenu) != nullptr; }

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  MenuObject* object = Find(hMenu);
  MenuItem item;
  if (!object || !MakeItem(uFlags, uIDNewItem, lpNewItem, &item)) return FALSE;
  object->items.push_back(std::move(item));
  return TRUE;
}

BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  MenuItem* target = FindItem(hMnu, uPosition, uFlags);
  MenuItem item;
  if (!target || !MakeItem(uFlags, uIDNewItem, lpNewItem, &item)) return FALSE;
  *target = std::move(item);
  return TRUE;
}

int GetMenuItemCount(HMENU hMenu) {
  MenuObject* object = Find(hMenu);
  // -1 marks an unknown handle, so an empty menu still answers 0.
  return object ? static_cast<int>(object->items.size()) : -1;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  const MenuItem* item = FindItem(hMenu, uId, uFlags);
  // All bits set marks a missing item, as distinct from an item whose flags are 0.
  return item ? item->flags : 0xFFFFFFFF;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  MenuObject* object = Find(hMenu);
  if (!object || nPos < 0 || static_cast<std::size_t>(nPos) >= object->items.size()) return nullptr;
  const MenuItem& item = object->items[static_cast<std::size_t>(nPos)];
  return (item.flags & MF_POPUP) ? reinterpret_cast<HMENU>(item.id) : nullptr;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
  if (!IsWindow(hWnd) || (hMenu && !Find(hMenu))) return FALSE;
  if (hMenu && (GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) return FALSE;
  const HMENU before = GetMenu(hWnd);
  if (hMenu) {
    Menus().bars[hWnd] = hMenu;
  } else {
    Menus().bars.erase(hWnd);
    platform::menu_bar::Forget(hWnd);
  }
  // The bar takes its place from the client area, or gives it back.
  if ((before != nullptr) != (hMenu != nullptr)) {
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  } else if (hMenu) {
    DrawMenuBar(hWnd);
  }
  return TRUE;
}

HMENU GetMenu(HWND hWnd) {
  auto it = Menus().bars.find(hWnd);
  return it == Menus().bars.end() ? nullptr : it->second;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*) {
  if (!Find(hMenu) || !IsWindow(hWnd)) return FALSE;
  const platform::menu_popup::Result r = platform::menu_popup::Track(hMenu, POINT{x, y}, hWnd, {});
  // With TPM_RETURNCMD, both a dismissed menu and command id 0 give 0.
  if (uFlags & TPM_RETURNCMD) return r.chosen ? static_cast<BOOL>(r.command) : 0;
  // Without TPM_RETURNCMD, the result is TRUE whether or not anything was chosen.
  if (r.chosen && !(uFlags & TPM_NONOTIFY)) PostMessageA(hWnd, WM_COMMAND, r.command, 0);
  return TRUE;
}

BOOL WinHelpA(HWND, LPCSTR, UINT, ULONG_PTR) { return FALSE; }

namespace platform {

// The pointer stays valid until the menu is destroyed; its items may still change in between.
const std::vector<MenuItem>* MenuItems(HMENU menu) {
  MenuObject* object = Find(menu);
  return object ? &object->items : nullptr;
}

HWND OpenPopupMenu() { return menu_popup::Current(); }

}  // namespace platform
