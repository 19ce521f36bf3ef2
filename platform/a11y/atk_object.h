// ATK objects for windows. Only the bridge's sources include this header.
//
// Each object names its window by handle (checked with IsWindow on every
// call), never by pointer: a screen reader may ask about a window long after
// it is gone, and then hears that the object is defunct. A part of a window
// that is no window (a page tab) is the window's object with an item number.
#pragma once

#include <atk/atk.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/accessible.h"
#include "platform/device_scale.h"

namespace platform::a11y {

// What an object last told the bus, to raise only real changes.
struct Remembered {
  std::uint32_t states = 0;
  std::string text;  // UTF-8
  int caret = -1;
  int selStart = -1, selEnd = -1;
  std::string name;
  std::string description;
  std::string actionNames[4];
  std::string keyBinding;
};

// Registers a GObject type under parent with these class and instance
// initialisers (none: the parent's), instance size (0: the parent's) and
// interfaces. Every accessible type of the bridge is made this way.
struct TypeParts {
  GClassInitFunc classInit = nullptr;
  std::size_t instanceSize = 0;
  GInstanceInitFunc instanceInit = nullptr;
};
GType RegisterType(const char* name, GType parent, const TypeParts& parts,
                   std::initializer_list<std::pair<GType, GInterfaceInitFunc>> interfaces = {});

struct OndraAccessible {
  AtkObject parent;
  HWND hwnd;
  int item;  // 0: the window itself; n: its n-th item
  Remembered* seen;
};

inline OndraAccessible* Self(gpointer p) { return reinterpret_cast<OndraAccessible*>(p); }

// GBK to UTF-8, the empty text staying empty.
std::string Utf8(const std::string& gbk);
// The description of an object: the window's, and the item's in it when the
// object is an item (item may be null). False for a stale window or item.
bool Query(OndraAccessible* self, AccessibleInfo* info, AccessibleItem* item = nullptr);
bool IsEditBox(HWND hwnd);

// The interfaces' tables (atk_actions.cpp, atk_text.cpp).
void InitAction(gpointer iface, gpointer);
void InitValue(gpointer iface, gpointer);
void InitSelection(gpointer iface, gpointer);
void InitText(gpointer iface, gpointer);
void InitEditableText(gpointer iface, gpointer);

// The object of a window (item 0) or of one of its items; created on first
// use and kept until the window is destroyed. Null for a stale handle.
AtkObject* ObjectFor(HWND hwnd, int item = 0);
// The object if it exists already, without creating one.
AtkObject* ExistingObject(HWND hwnd, int item = 0);
// Drops the objects of a destroyed window (they turn defunct).
void ForgetObjects(HWND hwnd);
// The backend's magnification (SetScreenScale).
DeviceScale ScreenScale();
// The application object at the root of the tree.
AtkObject* RootObject();

// Every object by window and item (kPageItem: the window's page).
std::map<std::pair<HWND, int>, AtkObject*>& Objects();
// The component's extents (shared with page objects).
void GetExtents(AtkComponent* c, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords);

// Pages (atk_page.cpp). A panel that shows some of its child windows and
// hides others (a wizard's steps, each a set of controls over one panel)
// holds one page for readers: an object named by the page's heading (its
// topmost shown label) with the shown windows in it. A new page object
// stands for each change of page, so that readers hear the new heading
// once as the focus enters it.
constexpr int kPageItem = -1;
bool IsPaged(HWND panel);
std::vector<HWND> PageChildren(HWND panel);  // the shown ones, in reading order
struct ReaderChildren {
  bool page = false;          // the page comes first
  std::vector<HWND> windows;  // the others (all of them without a page)
};
ReaderChildren ChildrenForReaders(HWND hwnd);
// The page object of a paged panel (made on first use), else null.
AtkObject* PageOf(HWND panel);
// The page changed: the old page object goes (defunct), a new one is told.
void TurnPage(HWND panel);

// The states of an object as ATK states (DEFUNCT when the window is gone).
std::uint32_t CurrentStates(OndraAccessible* self);
AtkStateType AtkStateOf(std::uint32_t bit);
// The window text as it is (a password too), GBK.
std::string TextOf(HWND hwnd);
// The UTF-8 text of a text object, and the caret and selection in characters.
std::string CurrentText(HWND hwnd);
void CurrentSelection(HWND hwnd, const std::string& gbk, int* start, int* end);

}  // namespace platform::a11y
