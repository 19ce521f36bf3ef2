// ATK objects over window handles: one GObject type per set of interfaces
// (every object is a component; buttons add actions, labels text, entries
// editable text, spin buttons a value, page tab lists a selection). The
// interfaces other than the component live in atk_actions.cpp and
// atk_text.cpp.
#include "atk_object.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/gbk.h"
#include "platform/user.h"

namespace platform::a11y {

// An empty string is returned as is, without calling the converter.
std::string Utf8(const std::string& gbk) { return gbk.empty() ? std::string() : Utf8FromGbk(gbk); }

// The description of an object: the window's, or the item's in it.
bool Query(OndraAccessible* self, AccessibleInfo* info, AccessibleItem* item) {
  // Item 0 stands for the window itself; items are numbered from 1, so item n is info->items[n-1],
  // and a negative number or one past the list fails. Passing no item pointer still checks the
  // range.
  if (!Describe(self->hwnd, info)) return false;
  if (self->item == 0) return true;
  if (self->item < 0 || static_cast<std::size_t>(self->item) > info->items.size()) return false;
  if (item) *item = info->items[static_cast<std::size_t>(self->item - 1)];
  return true;
}

// The class name is read into a zeroed 16-byte buffer, so a longer name is cut to 15 characters
// before the comparison.
bool IsEditBox(HWND hwnd) {
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  return std::string(cls) == WC_EDITA;
}

namespace {

// Role::Unknown, and any value not listed, becomes ATK_ROLE_UNKNOWN.
AtkRole AtkRoleOf(Role role) {
  switch (role) {
    case Role::Application: return ATK_ROLE_APPLICATION;
    case Role::Frame: return ATK_ROLE_FRAME;
    case Role::Alert: return ATK_ROLE_ALERT;
    case Role::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case Role::ToggleButton: return ATK_ROLE_TOGGLE_BUTTON;
    case Role::CheckBox: return ATK_ROLE_CHECK_BOX;
    case Role::RadioButton: return ATK_ROLE_RADIO_BUTTON;
    case Role::Entry: return ATK_ROLE_ENTRY;
    case Role::PasswordText: return ATK_ROLE_PASSWORD_TEXT;
    case Role::SpinButton: return ATK_ROLE_SPIN_BUTTON;
    case Role::Label: return ATK_ROLE_LABEL;
    case Role::Panel: return ATK_ROLE_PANEL;
    case Role::Image: return ATK_ROLE_IMAGE;
    case Role::PageTabList: return ATK_ROLE_PAGE_TAB_LIST;
    case Role::PageTab: return ATK_ROLE_PAGE_TAB;
    case Role::ToolTip: return ATK_ROLE_TOOL_TIP;
    case Role::MenuBar: return ATK_ROLE_MENU_BAR;
    case Role::Menu: return ATK_ROLE_MENU;
    case Role::MenuItem: return ATK_ROLE_MENU_ITEM;
    case Role::Unknown: break;
  }
  return ATK_ROLE_UNKNOWN;
}

// ---------------------------------------------------------------- AtkObject

const gchar* GetName(AtkObject* obj) {
  // The converted name is kept in seen->name because ATK takes a const pointer it does not free;
  // the pointer stays good until the next call on the same object. An item object answers with its
  // item's name, a window object with the window's.
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  AccessibleItem item;
  if (!Query(self, &info, &item)) return nullptr;
  self->seen->name = Utf8(self->item ? item.name : info.name);
  return self->seen->name.c_str();
}

// Only a window object has a description; an item object, or a window that cannot be described,
// gives null.
const gchar* GetDescription(AtkObject* obj) {
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  if (self->item || !Query(self, &info)) return nullptr;
  self->seen->description = Utf8(info.description);
  return self->seen->description.c_str();
}

// The items whose parent is `parent` (0: the window), as item numbers.
std::vector<int> ItemsUnder(const AccessibleInfo& info, int parent) {
  // The list index i becomes item number i+1. For example, items with parents {0, 1, 0} give {1,
  // 3} under 0 and {2} under 1.
  std::vector<int> out;
  for (std::size_t i = 0; i < info.items.size(); ++i)
    if (info.items[i].parent == parent) out.push_back(static_cast<int>(i) + 1);
  return out;
}

// An item's parent is another item only when that item's number is smaller than its own, so
// following parents always ends at the window; otherwise it is the window's object. A child window
// hangs under its parent window, or under the page object when it is shown in a paged panel. A
// top-level window, or a child without a parent, hangs under the root.
AtkObject* GetParent(AtkObject* obj) {
  OndraAccessible* self = Self(obj);
  if (!IsWindow(self->hwnd)) return nullptr;
  if (self->item) {
    AccessibleInfo info;
    AccessibleItem item;
    if (Query(self, &info, &item) && item.parent > 0 && item.parent < self->item) return ObjectFor(self->hwnd, item.parent);
    return ObjectFor(self->hwnd);
  }
  if (GetWindowLongA(self->hwnd, GWL_STYLE) & WS_CHILD) {
    HWND parent = GetParent(self->hwnd);
    if (!parent) return RootObject();
    // A shown window of a paged panel is on its page.
    if (IsWindowVisible(self->hwnd))
      if (AtkObject* page = PageOf(parent)) return page;
    return ObjectFor(parent);
  }
  return RootObject();
}

// The count follows the order RefChild uses: one slot for the page, if any, then the child
// windows, then the items directly under the window. An item object counts only its own sub-items.
gint GetNChildren(AtkObject* obj) {
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  if (!Query(self, &info)) return 0;
  if (self->item) return static_cast<gint>(ItemsUnder(info, self->item).size());
  const ReaderChildren kids = ChildrenForReaders(self->hwnd);
  return static_cast<gint>((kids.page ? 1 : 0) + kids.windows.size() + ItemsUnder(info, 0).size());
}

// Children are indexed page first, then windows, then items. For example, with a page, 2 windows
// and 3 items, i=0 is the page, i=1 and 2 are windows, and i=3 gives at=2, which selects items[0].
// An item object gets no reader children, so its sub-items start at 0. The caller gets a new
// reference.
AtkObject* RefChild(AtkObject* obj, gint i) {
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  if (i < 0 || !Query(self, &info)) return nullptr;
  ReaderChildren kids;
  if (!self->item) kids = ChildrenForReaders(self->hwnd);
  const std::vector<int> items = ItemsUnder(info, self->item);
  AtkObject* child = nullptr;
  auto at = static_cast<std::size_t>(i);
  if (kids.page) {
    if (at == 0) child = PageOf(self->hwnd);
    else --at;
  }
  // The page was taken at index 0; nothing more to look up.
  if (child) {
  } else if (at < kids.windows.size()) {
    child = ObjectFor(kids.windows[at]);
  } else if (at - kids.windows.size() < items.size()) {
    child = ObjectFor(self->hwnd, items[at - kids.windows.size()]);
  }
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// The index matches RefChild's order. A top-level item comes after the page slot and the child
// windows. A shown window of a paged panel is counted among the page's children. Other child
// windows are counted among their parent's reader children, after its page slot. A top-level
// window is counted among TopLevelWindows. When nothing matches, the result is -1.
gint GetIndexInParent(AtkObject* obj) {
  OndraAccessible* self = Self(obj);
  if (!IsWindow(self->hwnd)) return -1;
  if (self->item) {
    AccessibleInfo info;
    AccessibleItem item;
    if (!Query(self, &info, &item)) return -1;
    const std::vector<int> siblings = ItemsUnder(info, item.parent);
    gint before = 0;
    if (!item.parent) {
      const ReaderChildren kids = ChildrenForReaders(self->hwnd);
      before = static_cast<gint>((kids.page ? 1 : 0) + kids.windows.size());
    }
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i] == self->item) return before + static_cast<gint>(i);
    return -1;
  }
  std::vector<HWND> siblings;
  gint before = 0;
  if (GetWindowLongA(self->hwnd, GWL_STYLE) & WS_CHILD) {
    const HWND parent = GetParent(self->hwnd);
    if (IsWindowVisible(self->hwnd) && IsPaged(parent)) {
      siblings = PageChildren(parent);
    } else {
      const ReaderChildren kids = ChildrenForReaders(parent);
      siblings = kids.windows;
      before = kids.page ? 1 : 0;
    }
  } else {
    siblings = TopLevelWindows();
  }
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i] == self->hwnd) return before + static_cast<gint>(i);
  return -1;
}

AtkRole GetRole(AtkObject* obj) {
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  AccessibleItem item;
  if (!Query(self, &info, &item)) return ATK_ROLE_UNKNOWN;
  return AtkRoleOf(self->item ? item.role : info.role);
}

// A handle that is no longer a window reports only DEFUNCT. Otherwise each state bit up to
// kPressed maps to its ATK state, and enabled also adds SENSITIVE, just as the bridge's state
// events do. The `bit &&` test stops the loop if the shift runs past the top bit.
AtkStateSet* RefStateSet(AtkObject* obj) {
  AtkStateSet* set = atk_state_set_new();
  OndraAccessible* self = Self(obj);
  if (!IsWindow(self->hwnd)) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const std::uint32_t states = CurrentStates(self);
  for (std::uint32_t bit = 1; bit && bit <= kPressed; bit <<= 1) {
    if (!(states & bit)) continue;
    atk_state_set_add_state(set, AtkStateOf(bit));
    if (bit == kEnabled) atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  }
  return set;
}

// Null handles, and handles that give no object, are skipped. With no targets left, no relation is
// added. The set keeps its own reference, so the local one is dropped.
void AddRelation(AtkRelationSet* set, AtkRelationType type, const std::vector<HWND>& to) {
  std::vector<AtkObject*> targets;
  for (HWND h : to)
    if (AtkObject* t = h ? ObjectFor(h) : nullptr) targets.push_back(t);
  if (targets.empty()) return;
  AtkRelation* r = atk_relation_new(targets.data(), static_cast<gint>(targets.size()), type);
  atk_relation_set_add(set, r);
  g_object_unref(r);
}

// Item objects, and windows that cannot be described, get an empty set.
AtkRelationSet* RefRelationSet(AtkObject* obj) {
  AtkRelationSet* set = atk_relation_set_new();
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  if (self->item || !Query(self, &info)) return set;
  if (info.role == Role::Entry || info.role == Role::PasswordText || info.role == Role::SpinButton) {
    AddRelation(set, ATK_RELATION_LABELLED_BY, EntryLabels(self->hwnd));
  } else if (info.role == Role::RadioButton) {
    // The whole group, last first, as toolkits list it (readers count from
    // the end).
    std::vector<HWND> group = RadioGroup(self->hwnd);
    std::reverse(group.begin(), group.end());
    AddRelation(set, ATK_RELATION_MEMBER_OF, group);
  } else if (info.role == Role::Panel && IsRadioGroup(self->hwnd)) {
    // A radio group panel is labelled by its row label. The nearer label is added as a description
    // only when both exist and differ.
    const HWND row = RowLabel(self->hwnd), nearer = LabelledBy(self->hwnd);
    AddRelation(set, ATK_RELATION_LABELLED_BY, {row});
    if (row && nearer && nearer != row) AddRelation(set, ATK_RELATION_DESCRIBED_BY, {nearer});
  }
  return set;
}

// ---------------------------------------------------------------- AtkComponent

}  // namespace

// An item's rect is in its window's client coordinates and is moved to screen coordinates by the
// client origin. For example, (10,20)-(50,40) with the client origin at screen (100,200) becomes
// (110,220)-(150,240). Window-relative requests are then made relative to the root ancestor's
// window rect, and the result is scaled to device pixels last.
void GetExtents(AtkComponent* c, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  OndraAccessible* self = Self(c);
  RECT r{};
  if (self->item > 0) {
    AccessibleInfo info;
    AccessibleItem item;
    if (Query(self, &info, &item)) {
      r = item.rect;
      POINT tl{r.left, r.top};
      ClientToScreen(self->hwnd, &tl);
      OffsetRect(&r, tl.x - r.left, tl.y - r.top);
    }
  } else if (IsWindowVisible(self->hwnd)) {
    GetWindowRect(self->hwnd, &r);
  } else {
    // Off the screen: a hidden control has no place (and a reader must not
    // take it for the shown one that sits where it sat).
    if (x) *x = 0;
    if (y) *y = 0;
    if (width) *width = 0;
    if (height) *height = 0;
    return;
  }
  if (coords != ATK_XY_SCREEN) {
    RECT top{};
    GetWindowRect(GetAncestor(self->hwnd, GA_ROOT), &top);
    OffsetRect(&r, -top.left, -top.top);
  }
  r = ScreenScale().ToDevice(r);
  if (x) *x = r.left;
  if (y) *y = r.top;
  if (width) *width = r.right - r.left;
  if (height) *height = r.bottom - r.top;
}

namespace {

// Items cannot take the focus. The top-level window is activated first. SetFocus returns the
// previous focus, which may be null even when it succeeds, so the current focus is checked as
// well.
gboolean GrabFocus(AtkComponent* c) {
  OndraAccessible* self = Self(c);
  if (self->item || !IsWindow(self->hwnd)) return FALSE;
  HWND root = GetAncestor(self->hwnd, GA_ROOT);
  if (root && GetActiveWindow() != root) SetActiveWindow(root);
  return SetFocus(self->hwnd) != nullptr || GetFocus() == self->hwnd;
}

void InitComponent(gpointer iface, gpointer) {
  auto* i = static_cast<AtkComponentIface*>(iface);
  i->get_extents = GetExtents;
  i->grab_focus = GrabFocus;
}

// ---------------------------------------------------------------- types

void InstanceInit(GTypeInstance* instance, gpointer) {
  // Every instance gets its own Remembered record; Finalize deletes it.
  OndraAccessible* self = Self(instance);
  self->hwnd = nullptr;
  self->item = 0;
  self->seen = new Remembered;
}

// This is the parent class of the base type, taken in ClassInit. Derived types have no class init
// of their own, so they share Finalize and chain through this same pointer.
GObjectClass* baseParentClass = nullptr;

void Finalize(GObject* obj) {
  delete Self(obj)->seen;
  Self(obj)->seen = nullptr;
  baseParentClass->finalize(obj);
}

void ClassInit(gpointer klass, gpointer) {
  baseParentClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
  G_OBJECT_CLASS(klass)->finalize = Finalize;
  auto* k = ATK_OBJECT_CLASS(klass);
  k->get_name = GetName;
  k->get_description = GetDescription;
  k->get_parent = GetParent;
  k->get_n_children = GetNChildren;
  k->ref_child = RefChild;
  k->get_index_in_parent = GetIndexInParent;
  k->get_role = GetRole;
  k->ref_state_set = RefStateSet;
  k->ref_relation_set = RefRelationSet;
}

// kKinds is the number of kinds and sizes TypeOf's table.
enum Kind { kPlain, kActing, kText, kEntry, kValue, kTabs, kWindow, kKinds };

// Only the base type gets a class init, an instance size and an instance init; derived types take
// their sizes from the parent in RegisterType.
GType Register(const char* name, GType parent, std::initializer_list<std::pair<GType, GInterfaceInitFunc>> ifaces,
               bool base) {
  TypeParts parts;
  if (base) parts = {ClassInit, sizeof(OndraAccessible), InstanceInit};
  return RegisterType(name, parent, parts, ifaces);
}

// All types are registered together on the first call, and a nonzero kPlain marks that as done.
// The entry type derives from the text type, so it has both text and editable text. The window
// type adds AtkWindow with no init function.
GType TypeOf(Kind kind) {
  static GType types[kKinds] = {};
  if (!types[kPlain]) {
    types[kPlain] = Register("OndraAccessible", ATK_TYPE_OBJECT, {{ATK_TYPE_COMPONENT, InitComponent}}, true);
    types[kActing] = Register("OndraAccessibleAction", types[kPlain], {{ATK_TYPE_ACTION, InitAction}}, false);
    types[kText] = Register("OndraAccessibleText", types[kPlain], {{ATK_TYPE_TEXT, InitText}}, false);
    types[kEntry] =
        Register("OndraAccessibleEntry", types[kText], {{ATK_TYPE_EDITABLE_TEXT, InitEditableText}}, false);
    types[kValue] = Register("OndraAccessibleValue", types[kPlain], {{ATK_TYPE_VALUE, InitValue}}, false);
    types[kTabs] = Register("OndraAccessibleTabs", types[kPlain], {{ATK_TYPE_SELECTION, InitSelection}}, false);
    types[kWindow] = Register("OndraAccessibleWindow", types[kPlain], {{ATK_TYPE_WINDOW, nullptr}}, false);
  }
  return types[kind];
}

// The tests run in order, so a window with both text and a value gets a text kind. Editable text
// makes it an entry. Among items, labels get text, items with actions get the action kind, and
// others get the plain kind.
Kind KindOf(const AccessibleInfo& info, int item) {
  if (item) {
    const auto& it = info.items[static_cast<std::size_t>(item - 1)];
    if (it.role == Role::Label) return kText;
    return it.actions.empty() ? kPlain : kActing;
  }
  if (info.text) return (info.states & kEditable) ? kEntry : kText;
  if (info.value) return kValue;
  if (info.role == Role::PageTabList) return kTabs;
  if (info.role == Role::Frame || info.role == Role::Alert) return kWindow;
  return info.actions.empty() ? kPlain : kActing;
}

}  // namespace

// The map is keyed by (window, item number) and holds one reference to each object.
std::map<std::pair<HWND, int>, AtkObject*>& Objects() {
  static auto* objects = new std::map<std::pair<HWND, int>, AtkObject*>;
  return *objects;
}

AtkObject* ExistingObject(HWND hwnd, int item) {
  auto it = Objects().find({hwnd, item});
  return it == Objects().end() ? nullptr : it->second;
}

// A new object records the current states, text and selection, so later comparisons report only
// changes made after a reader first asked. Frames and alerts have the active bit cleared, so the
// first state pass announces their activation. The map keeps the reference from g_object_new.
AtkObject* ObjectFor(HWND hwnd, int item) {
  if (AtkObject* obj = ExistingObject(hwnd, item)) return obj;
  AccessibleInfo info;
  if (!Describe(hwnd, &info) || item < 0 || static_cast<std::size_t>(item) > info.items.size()) return nullptr;
  AtkObject* obj = ATK_OBJECT(g_object_new(TypeOf(KindOf(info, item)), nullptr));
  OndraAccessible* self = Self(obj);
  self->hwnd = hwnd;
  self->item = item;
  atk_object_initialize(obj, nullptr);
  self->seen->states = CurrentStates(self);
  // A window is told active when it is first asked about, so that readers
  // hear of it before its focused control.
  if (info.role == Role::Frame || info.role == Role::Alert) self->seen->states &= ~kActive;
  if (info.text && !item) {
    self->seen->text = CurrentText(hwnd);
    CurrentSelection(hwnd, TextOf(hwnd), &self->seen->selStart, &self->seen->selEnd);
    self->seen->caret = self->seen->selEnd;
  }
  Objects()[{hwnd, item}] = obj;
  return obj;
}

// The walk starts at key (hwnd, kPageItem) and runs while the handle matches. Each entry is erased
// before DEFUNCT is raised, so a lookup during the notification no longer finds it; then the map's
// reference is dropped.
void ForgetObjects(HWND hwnd) {
  auto& objects = Objects();
  for (auto it = objects.lower_bound({hwnd, kPageItem}); it != objects.end() && it->first.first == hwnd;) {
    AtkObject* obj = it->second;
    it = objects.erase(it);
    atk_object_notify_state_change(obj, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(obj);
  }
}

// When the window or item cannot be described, no state bits are reported.
std::uint32_t CurrentStates(OndraAccessible* self) {
  AccessibleInfo info;
  AccessibleItem item;
  if (!Query(self, &info, &item)) return 0;
  return self->item ? item.states : info.states;
}

// A bit without an ATK state gives ATK_STATE_INVALID.
AtkStateType AtkStateOf(std::uint32_t bit) {
  switch (bit) {
    case kShowing: return ATK_STATE_SHOWING;
    case kVisible: return ATK_STATE_VISIBLE;
    case kEnabled: return ATK_STATE_ENABLED;
    case kFocusable: return ATK_STATE_FOCUSABLE;
    case kFocused: return ATK_STATE_FOCUSED;
    case kChecked: return ATK_STATE_CHECKED;
    case kCheckable: return ATK_STATE_CHECKABLE;
    case kEditable: return ATK_STATE_EDITABLE;
    case kModal: return ATK_STATE_MODAL;
    case kActive: return ATK_STATE_ACTIVE;
    case kSelectable: return ATK_STATE_SELECTABLE;
    case kSelected: return ATK_STATE_SELECTED;
    case kSingleLine: return ATK_STATE_SINGLE_LINE;
    case kMultiLine: return ATK_STATE_MULTI_LINE;
    case kDefault: return ATK_STATE_DEFAULT;
    case kPressed: return ATK_STATE_PRESSED;
    default: return ATK_STATE_INVALID;
  }
}

std::string CurrentText(HWND hwnd) { return Utf8(WindowText(hwnd)); }

// Only edit boxes are asked for their selection; any other window reports both ends at offset 0.
// EM_GETSEL offsets are turned into character offsets within the given GBK text by CharOffset.
void CurrentSelection(HWND hwnd, const std::string& gbk, int* start, int* end) {
  DWORD b = 0, e = 0;
  if (IsWindow(hwnd) && IsEditBox(hwnd)) SendMessageA(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&b), reinterpret_cast<LPARAM>(&e));
  *start = CharOffset(gbk, b);
  *end = CharOffset(gbk, e);
}

// Class and instance sizes come from the parent through g_type_query; an instance size of 0 means
// the parent's. Each listed interface is added with its init function. Each name is registered
// once, which the static guards in TypeOf and RootType ensure.
GType RegisterType(const char* name, GType parent, const TypeParts& parts,
                   std::initializer_list<std::pair<GType, GInterfaceInitFunc>> interfaces) {
  GTypeQuery q;
  g_type_query(parent, &q);
  GTypeInfo info{};
  info.class_size = static_cast<guint16>(q.class_size);
  info.class_init = parts.classInit;
  info.instance_size = static_cast<guint16>(parts.instanceSize ? parts.instanceSize : q.instance_size);
  info.instance_init = parts.instanceInit;
  GType type = g_type_register_static(parent, name, &info, GTypeFlags(0));
  for (auto& [iface, init] : interfaces) {
    GInterfaceInfo ii{init, nullptr, nullptr};
    g_type_add_interface_static(type, iface, &ii);
  }
  return type;
}


}  // namespace platform::a11y
