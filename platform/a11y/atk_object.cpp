// ATK objects over window handles: one GObject type per set of interfaces
// (every object is a component; buttons add actions, labels text, entries
// editable text, spin buttons a value, page tab lists a selection).
#include "atk_object.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/gbk.h"
#include "platform/user.h"

namespace platform::a11y {
namespace {

OndraAccessible* Self(gpointer p) { return reinterpret_cast<OndraAccessible*>(p); }

std::string Utf8(const std::string& gbk) { return gbk.empty() ? std::string() : Utf8FromGbk(gbk); }

// The description of an object: the window's, or the item's in it.
bool Query(OndraAccessible* self, AccessibleInfo* info, AccessibleItem* item = nullptr) {
  if (!Describe(self->hwnd, info)) return false;
  if (self->item == 0) return true;
  if (self->item < 0 || static_cast<std::size_t>(self->item) > info->items.size()) return false;
  if (item) *item = info->items[static_cast<std::size_t>(self->item - 1)];
  return true;
}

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
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  AccessibleItem item;
  if (!Query(self, &info, &item)) return nullptr;
  self->seen->name = Utf8(self->item ? item.name : info.name);
  return self->seen->name.c_str();
}

const gchar* GetDescription(AtkObject* obj) {
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  if (self->item || !Query(self, &info)) return nullptr;
  self->seen->description = Utf8(info.description);
  return self->seen->description.c_str();
}

// The items whose parent is `parent` (0: the window), as item numbers.
std::vector<int> ItemsUnder(const AccessibleInfo& info, int parent) {
  std::vector<int> out;
  for (std::size_t i = 0; i < info.items.size(); ++i)
    if (info.items[i].parent == parent) out.push_back(static_cast<int>(i) + 1);
  return out;
}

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
    if (parent) return ObjectFor(parent);
  }
  return RootObject();
}

gint GetNChildren(AtkObject* obj) {
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  if (!Query(self, &info)) return 0;
  if (self->item) return static_cast<gint>(ItemsUnder(info, self->item).size());
  return static_cast<gint>(Children(self->hwnd).size() + ItemsUnder(info, 0).size());
}

AtkObject* RefChild(AtkObject* obj, gint i) {
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  if (i < 0 || !Query(self, &info)) return nullptr;
  std::vector<HWND> kids;
  if (!self->item) kids = Children(self->hwnd);
  const std::vector<int> items = ItemsUnder(info, self->item);
  AtkObject* child = nullptr;
  if (static_cast<std::size_t>(i) < kids.size()) {
    child = ObjectFor(kids[static_cast<std::size_t>(i)]);
  } else if (static_cast<std::size_t>(i) - kids.size() < items.size()) {
    child = ObjectFor(self->hwnd, items[static_cast<std::size_t>(i) - kids.size()]);
  }
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint GetIndexInParent(AtkObject* obj) {
  OndraAccessible* self = Self(obj);
  if (!IsWindow(self->hwnd)) return -1;
  if (self->item) {
    AccessibleInfo info;
    AccessibleItem item;
    if (!Query(self, &info, &item)) return -1;
    const std::vector<int> siblings = ItemsUnder(info, item.parent);
    const gint before = item.parent ? 0 : static_cast<gint>(Children(self->hwnd).size());
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i] == self->item) return before + static_cast<gint>(i);
    return -1;
  }
  std::vector<HWND> siblings;
  if (GetWindowLongA(self->hwnd, GWL_STYLE) & WS_CHILD) siblings = Children(GetParent(self->hwnd));
  else siblings = TopLevelWindows();
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i] == self->hwnd) return static_cast<gint>(i);
  return -1;
}

AtkRole GetRole(AtkObject* obj) {
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  AccessibleItem item;
  if (!Query(self, &info, &item)) return ATK_ROLE_UNKNOWN;
  return AtkRoleOf(self->item ? item.role : info.role);
}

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

AtkRelationSet* RefRelationSet(AtkObject* obj) {
  AtkRelationSet* set = atk_relation_set_new();
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  if (self->item || !Query(self, &info)) return set;
  if (info.role == Role::Entry || info.role == Role::PasswordText || info.role == Role::SpinButton) {
    if (HWND label = LabelledBy(self->hwnd)) {
      if (AtkObject* target = ObjectFor(label)) {
        AtkObject* targets[] = {target};
        AtkRelation* r = atk_relation_new(targets, 1, ATK_RELATION_LABELLED_BY);
        atk_relation_set_add(set, r);
        g_object_unref(r);
      }
    }
  }
  return set;
}

// ---------------------------------------------------------------- AtkComponent

void GetExtents(AtkComponent* c, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  OndraAccessible* self = Self(c);
  RECT r{};
  if (self->item) {
    AccessibleInfo info;
    AccessibleItem item;
    if (Query(self, &info, &item)) {
      r = item.rect;
      POINT tl{r.left, r.top};
      ClientToScreen(self->hwnd, &tl);
      OffsetRect(&r, tl.x - r.left, tl.y - r.top);
    }
  } else {
    GetWindowRect(self->hwnd, &r);
  }
  if (coords != ATK_XY_SCREEN) {
    RECT top{};
    GetWindowRect(GetAncestor(self->hwnd, GA_ROOT), &top);
    OffsetRect(&r, -top.left, -top.top);
  }
  const int scale = ScreenScale();
  r = RECT{r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
  if (x) *x = r.left;
  if (y) *y = r.top;
  if (width) *width = r.right - r.left;
  if (height) *height = r.bottom - r.top;
}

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

// ---------------------------------------------------------------- AtkAction

std::vector<std::string> ActionsOf(OndraAccessible* self, std::string* shortcut = nullptr) {
  AccessibleInfo info;
  AccessibleItem item;
  if (!Query(self, &info, &item)) return {};
  if (shortcut) *shortcut = self->item ? std::string() : info.shortcut;
  return self->item ? item.actions : info.actions;
}

gboolean DoActionOf(AtkAction* a, gint i) { return DoAction(Self(a)->hwnd, Self(a)->item, i) ? TRUE : FALSE; }

gint GetNActions(AtkAction* a) { return static_cast<gint>(ActionsOf(Self(a)).size()); }

const gchar* GetActionName(AtkAction* a, gint i) {
  OndraAccessible* self = Self(a);
  std::vector<std::string> actions = ActionsOf(self);
  if (i < 0 || static_cast<std::size_t>(i) >= actions.size() || i >= 4) return nullptr;
  self->seen->actionNames[i] = actions[static_cast<std::size_t>(i)];
  return self->seen->actionNames[i].c_str();
}

// The mnemonic in the form toolkits give it: "<Alt>n;;".
const gchar* GetKeyBinding(AtkAction* a, gint i) {
  OndraAccessible* self = Self(a);
  std::string shortcut;
  std::vector<std::string> actions = ActionsOf(self, &shortcut);
  if (i != 0 || actions.empty() || shortcut.rfind("Alt+", 0) != 0) return nullptr;
  self->seen->keyBinding = "<Alt>" + shortcut.substr(4) + ";;";
  for (char& ch : self->seen->keyBinding)
    if (ch >= 'A' && ch <= 'Z' && &ch > self->seen->keyBinding.data() + 4) ch = static_cast<char>(ch - 'A' + 'a');
  return self->seen->keyBinding.c_str();
}

void InitAction(gpointer iface, gpointer) {
  auto* i = static_cast<AtkActionIface*>(iface);
  i->do_action = DoActionOf;
  i->get_n_actions = GetNActions;
  i->get_name = GetActionName;
  i->get_keybinding = GetKeyBinding;
}

// ---------------------------------------------------------------- AtkText

// Offsets are characters of the UTF-8 text; each GBK character is one.
glong Length(const std::string& utf8) { return g_utf8_strlen(utf8.c_str(), static_cast<gssize>(utf8.size())); }

std::string Slice(const std::string& utf8, glong start, glong end) {
  const glong n = Length(utf8);
  if (end < 0 || end > n) end = n;
  if (start < 0) start = 0;
  if (start >= end) return {};
  const char* b = g_utf8_offset_to_pointer(utf8.c_str(), start);
  const char* e = g_utf8_offset_to_pointer(utf8.c_str(), end);
  return std::string(b, static_cast<const char*>(e));
}

gchar* GetText(AtkText* t, gint start, gint end) {
  return g_strdup(Slice(CurrentText(Self(t)->hwnd), start, end).c_str());
}

gint GetCharacterCount(AtkText* t) { return static_cast<gint>(Length(CurrentText(Self(t)->hwnd))); }

gunichar GetCharacterAt(AtkText* t, gint offset) {
  const std::string s = Slice(CurrentText(Self(t)->hwnd), offset, offset + 1);
  return s.empty() ? 0 : g_utf8_get_char(s.c_str());
}

// Single lines and short texts: a word, line, sentence or paragraph is the
// whole text; a character is itself.
gchar* GetStringAt(AtkText* t, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
  const std::string s = CurrentText(Self(t)->hwnd);
  const glong n = Length(s);
  glong b = 0, e = n;
  if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
    b = std::min<glong>(std::max(0, offset), n);
    e = std::min<glong>(b + 1, n);
  }
  if (start) *start = static_cast<gint>(b);
  if (end) *end = static_cast<gint>(e);
  return g_strdup(Slice(s, b, e).c_str());
}

gchar* GetTextAt(AtkText* t, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  return GetStringAt(t, offset,
                     boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR : ATK_TEXT_GRANULARITY_LINE,
                     start, end);
}

gint GetCaretOffset(AtkText* t) {
  int start = 0, end = 0;
  HWND hwnd = Self(t)->hwnd;
  CurrentSelection(hwnd, TextOf(hwnd), &start, &end);
  return end;
}

gint GetNSelections(AtkText* t) {
  int start = 0, end = 0;
  HWND hwnd = Self(t)->hwnd;
  CurrentSelection(hwnd, TextOf(hwnd), &start, &end);
  return start != end ? 1 : 0;
}

gchar* GetSelection(AtkText* t, gint n, gint* startOut, gint* endOut) {
  int start = 0, end = 0;
  HWND hwnd = Self(t)->hwnd;
  CurrentSelection(hwnd, TextOf(hwnd), &start, &end);
  if (n != 0 || start == end) {
    if (startOut) *startOut = 0;
    if (endOut) *endOut = 0;
    return nullptr;
  }
  if (startOut) *startOut = std::min(start, end);
  if (endOut) *endOut = std::max(start, end);
  return g_strdup(Slice(CurrentText(hwnd), std::min(start, end), std::max(start, end)).c_str());
}

bool IsEditBox(HWND hwnd) {
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  return std::string(cls) == WC_EDITA;
}

gboolean SetSelection(AtkText* t, gint n, gint start, gint end) {
  HWND hwnd = Self(t)->hwnd;
  if (n != 0 || !IsWindow(hwnd) || !IsEditBox(hwnd)) return FALSE;
  const std::string gbk = TextOf(hwnd);
  SendMessageA(hwnd, EM_SETSEL, ByteOffset(gbk, start), static_cast<LPARAM>(ByteOffset(gbk, end)));
  return TRUE;
}

gboolean AddSelection(AtkText* t, gint start, gint end) { return SetSelection(t, 0, start, end); }

gboolean RemoveSelection(AtkText* t, gint n) {
  const gint caret = GetCaretOffset(t);
  return SetSelection(t, n, caret, caret);
}

gboolean SetCaretOffset(AtkText* t, gint offset) { return SetSelection(t, 0, offset, offset); }

void InitText(gpointer iface, gpointer) {
  auto* i = static_cast<AtkTextIface*>(iface);
  i->get_text = GetText;
  i->get_character_count = GetCharacterCount;
  i->get_character_at_offset = GetCharacterAt;
  i->get_text_at_offset = GetTextAt;
  i->get_string_at_offset = GetStringAt;
  i->get_caret_offset = GetCaretOffset;
  i->set_caret_offset = SetCaretOffset;
  i->get_n_selections = GetNSelections;
  i->get_selection = GetSelection;
  i->set_selection = SetSelection;
  i->add_selection = AddSelection;
  i->remove_selection = RemoveSelection;
}

// ---------------------------------------------------------------- AtkEditableText

bool Editable(HWND hwnd) {
  AccessibleInfo info;
  return Describe(hwnd, &info) && (info.states & kEditable) && (info.states & kEnabled);
}

// Changes go through the box's own messages, so that the application hears
// of them as of typing.
void SetTextContents(AtkEditableText* t, const gchar* text) {
  HWND hwnd = Self(t)->hwnd;
  if (!Editable(hwnd)) return;
  SetWindowTextA(hwnd, GbkFromUtf8(text ? text : "").c_str());
}

void InsertText(AtkEditableText* t, const gchar* text, gint length, gint* position) {
  HWND hwnd = Self(t)->hwnd;
  if (!text || !position || !Editable(hwnd)) return;
  const std::string utf8 = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
  const std::string gbk = TextOf(hwnd);
  const std::size_t at = ByteOffset(gbk, *position);
  SendMessageA(hwnd, EM_SETSEL, at, static_cast<LPARAM>(at));
  SendMessageA(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(GbkFromUtf8(utf8).c_str()));
  *position += static_cast<gint>(Length(utf8));
}

void DeleteText(AtkEditableText* t, gint start, gint end) {
  HWND hwnd = Self(t)->hwnd;
  if (!Editable(hwnd)) return;
  const std::string gbk = TextOf(hwnd);
  if (end < 0) end = CharCount(gbk);
  SendMessageA(hwnd, EM_SETSEL, ByteOffset(gbk, start), static_cast<LPARAM>(ByteOffset(gbk, end)));
  SendMessageA(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
}

void InitEditableText(gpointer iface, gpointer) {
  auto* i = static_cast<AtkEditableTextIface*>(iface);
  i->set_text_contents = SetTextContents;
  i->insert_text = InsertText;
  i->delete_text = DeleteText;
}

// ---------------------------------------------------------------- AtkValue

void ValueOf(AtkValue* v, GValue* out, double AccessibleInfo::*field) {
  AccessibleInfo info;
  if (!Query(Self(v), &info) || !info.value) return;
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, info.*field);
}
void GetCurrentValue(AtkValue* v, GValue* out) { ValueOf(v, out, &AccessibleInfo::current); }
void GetMinimumValue(AtkValue* v, GValue* out) { ValueOf(v, out, &AccessibleInfo::minimum); }
void GetMaximumValue(AtkValue* v, GValue* out) { ValueOf(v, out, &AccessibleInfo::maximum); }

void GetValueAndText(AtkValue* v, gdouble* value, gchar** text) {
  AccessibleInfo info;
  Query(Self(v), &info);
  if (value) *value = info.current;
  if (text) *text = nullptr;
}

AtkRange* GetRange(AtkValue* v) {
  AccessibleInfo info;
  if (!Query(Self(v), &info) || !info.value) return nullptr;
  return atk_range_new(info.minimum, info.maximum, nullptr);
}

void SetValue(AtkValue* v, gdouble value) {
  HWND hwnd = Self(v)->hwnd;
  if (IsWindow(hwnd) && IsWindowEnabled(hwnd)) SendMessageA(hwnd, UDM_SETPOS32, 0, static_cast<LPARAM>(value));
}

gboolean SetCurrentValue(AtkValue* v, const GValue* value) {
  if (!G_VALUE_HOLDS_DOUBLE(value) && !G_VALUE_HOLDS_INT(value)) return FALSE;
  SetValue(v, G_VALUE_HOLDS_DOUBLE(value) ? g_value_get_double(value) : g_value_get_int(value));
  return TRUE;
}

void InitValue(gpointer iface, gpointer) {
  auto* i = static_cast<AtkValueIface*>(iface);
  i->get_current_value = GetCurrentValue;
  i->get_minimum_value = GetMinimumValue;
  i->get_maximum_value = GetMaximumValue;
  i->set_current_value = SetCurrentValue;
  i->get_value_and_text = GetValueAndText;
  i->get_range = GetRange;
  i->set_value = SetValue;
}

// ---------------------------------------------------------------- AtkSelection (page tabs)

int SelectedItem(OndraAccessible* self, std::size_t* childCount) {
  AccessibleInfo info;
  if (!Query(self, &info)) return -1;
  *childCount = Children(self->hwnd).size();
  for (std::size_t i = 0; i < info.items.size(); ++i)
    if (info.items[i].states & kSelected) return static_cast<int>(i) + 1;
  return -1;
}

gboolean AddSelectionTab(AtkSelection* s, gint i) {
  OndraAccessible* self = Self(s);
  const int kids = static_cast<int>(Children(self->hwnd).size());
  return i >= kids && DoAction(self->hwnd, i - kids + 1, 0) ? TRUE : FALSE;
}

AtkObject* RefSelection(AtkSelection* s, gint i) {
  std::size_t kids = 0;
  const int item = SelectedItem(Self(s), &kids);
  if (i != 0 || item < 0) return nullptr;
  AtkObject* obj = ObjectFor(Self(s)->hwnd, item);
  return obj ? ATK_OBJECT(g_object_ref(obj)) : nullptr;
}

gint GetSelectionCount(AtkSelection* s) {
  std::size_t kids = 0;
  return SelectedItem(Self(s), &kids) < 0 ? 0 : 1;
}

gboolean IsChildSelected(AtkSelection* s, gint i) {
  std::size_t kids = 0;
  const int item = SelectedItem(Self(s), &kids);
  return item >= 0 && i == static_cast<gint>(kids) + item - 1;
}

void InitSelection(gpointer iface, gpointer) {
  auto* i = static_cast<AtkSelectionIface*>(iface);
  i->add_selection = AddSelectionTab;
  i->ref_selection = RefSelection;
  i->get_selection_count = GetSelectionCount;
  i->is_child_selected = IsChildSelected;
}

// ---------------------------------------------------------------- types

void InstanceInit(GTypeInstance* instance, gpointer) {
  OndraAccessible* self = Self(instance);
  self->hwnd = nullptr;
  self->item = 0;
  self->seen = new Remembered;
}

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

enum Kind { kPlain, kActing, kText, kEntry, kValue, kTabs, kWindow, kKinds };

GType Register(const char* name, GType parent, std::initializer_list<std::pair<GType, GInterfaceInitFunc>> ifaces,
               bool base) {
  GTypeQuery q;
  g_type_query(parent, &q);
  GTypeInfo info{};
  info.class_size = static_cast<guint16>(q.class_size);
  info.class_init = base ? ClassInit : nullptr;
  info.instance_size = static_cast<guint16>(base ? sizeof(OndraAccessible) : q.instance_size);
  info.instance_init = base ? InstanceInit : nullptr;
  GType type = g_type_register_static(parent, name, &info, GTypeFlags(0));
  for (auto& [iface, init] : ifaces) {
    GInterfaceInfo ii{init, nullptr, nullptr};
    g_type_add_interface_static(type, iface, &ii);
  }
  return type;
}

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

Kind KindOf(const AccessibleInfo& info, int item) {
  if (item) {
    const auto& it = info.items[static_cast<std::size_t>(item - 1)];
    return it.actions.empty() ? kPlain : kActing;
  }
  if (info.text) return (info.states & kEditable) ? kEntry : kText;
  if (info.value) return kValue;
  if (info.role == Role::PageTabList) return kTabs;
  if (info.role == Role::Frame || info.role == Role::Alert) return kWindow;
  return info.actions.empty() ? kPlain : kActing;
}

std::map<std::pair<HWND, int>, AtkObject*>& Objects() {
  static auto* objects = new std::map<std::pair<HWND, int>, AtkObject*>;
  return *objects;
}

}  // namespace

AtkObject* ExistingObject(HWND hwnd, int item) {
  auto it = Objects().find({hwnd, item});
  return it == Objects().end() ? nullptr : it->second;
}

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
  if (info.text && !item) {
    self->seen->text = CurrentText(hwnd);
    CurrentSelection(hwnd, TextOf(hwnd), &self->seen->selStart, &self->seen->selEnd);
    self->seen->caret = self->seen->selEnd;
  }
  Objects()[{hwnd, item}] = obj;
  return obj;
}

void ForgetObjects(HWND hwnd) {
  auto& objects = Objects();
  for (auto it = objects.lower_bound({hwnd, 0}); it != objects.end() && it->first.first == hwnd;) {
    AtkObject* obj = it->second;
    it = objects.erase(it);
    atk_object_notify_state_change(obj, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(obj);
  }
}

std::uint32_t CurrentStates(OndraAccessible* self) {
  AccessibleInfo info;
  AccessibleItem item;
  if (!Query(self, &info, &item)) return 0;
  return self->item ? item.states : info.states;
}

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

void CurrentSelection(HWND hwnd, const std::string& gbk, int* start, int* end) {
  DWORD b = 0, e = 0;
  if (IsWindow(hwnd) && IsEditBox(hwnd)) SendMessageA(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&b), reinterpret_cast<LPARAM>(&e));
  *start = CharOffset(gbk, b);
  *end = CharOffset(gbk, e);
}

}  // namespace platform::a11y
