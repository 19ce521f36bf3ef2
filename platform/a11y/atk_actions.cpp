// ATK interfaces of the objects that act or hold a value: actions (buttons,
// tabs, menu items), values (spin buttons) and the selection of a page tab
// list.
#include <string>
#include <vector>

#include "atk_object.h"
#include "platform/controls.h"
#include "platform/user.h"

namespace platform::a11y {
namespace {

// ---------------------------------------------------------------- AtkAction

std::vector<std::string> ActionsOf(OndraAccessible* self, std::string* shortcut = nullptr) {
  // For an item (self->item nonzero) the item's actions are used and the shortcut is empty; for
  // the window itself its own actions and shortcut. A failed query gives no actions.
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
  // Only four name slots exist in seen, so indexes from 4 up give nullptr. The name is kept in
  // seen so the returned pointer outlives the local vector, until the next call for the same index
  // replaces it.
  if (i < 0 || static_cast<std::size_t>(i) >= actions.size() || i >= 4) return nullptr;
  self->seen->actionNames[i] = actions[static_cast<std::size_t>(i)];
  return self->seen->actionNames[i].c_str();
}

// The mnemonic in the form toolkits give it: "<Alt>n;;".
const gchar* GetKeyBinding(AtkAction* a, gint i) {
  OndraAccessible* self = Self(a);
  std::string shortcut;
  std::vector<std::string> actions = ActionsOf(self, &shortcut);
  // Only action 0 carries a binding, and only for Alt+ shortcuts. For "Alt+N": "<Alt>N;;", then
  // letters past index 4 (the closing '>') are lowered, giving "<Alt>n;;" while the A of Alt
  // stays.
  if (i != 0 || actions.empty() || shortcut.rfind("Alt+", 0) != 0) return nullptr;
  self->seen->keyBinding = "<Alt>" + shortcut.substr(4) + ";;";
  for (char& ch : self->seen->keyBinding)
    if (ch >= 'A' && ch <= 'Z' && &ch > self->seen->keyBinding.data() + 4) ch = static_cast<char>(ch - 'A' + 'a');
  return self->seen->keyBinding.c_str();
}

// ---------------------------------------------------------------- AtkValue

void ValueOf(AtkValue* v, GValue* out, double AccessibleInfo::*field) {
  AccessibleInfo info;
  // Without a value the GValue is left untouched and uninitialised.
  if (!Query(Self(v), &info) || !info.value) return;
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, info.*field);
}
void GetCurrentValue(AtkValue* v, GValue* out) { ValueOf(v, out, &AccessibleInfo::current); }
void GetMinimumValue(AtkValue* v, GValue* out) { ValueOf(v, out, &AccessibleInfo::minimum); }
void GetMaximumValue(AtkValue* v, GValue* out) { ValueOf(v, out, &AccessibleInfo::maximum); }

void GetValueAndText(AtkValue* v, gdouble* value, gchar** text) {
  AccessibleInfo info;
  // The query result is not checked; text is always set to nullptr.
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
  // The double is cast to LPARAM, so fractions are dropped; closed or disabled windows are
  // ignored.
  if (IsWindow(hwnd) && IsWindowEnabled(hwnd)) SendMessageA(hwnd, UDM_SETPOS32, 0, static_cast<LPARAM>(value));
}

gboolean SetCurrentValue(AtkValue* v, const GValue* value) {
  // Integer values are accepted too and converted to double before being set.
  if (!G_VALUE_HOLDS_DOUBLE(value) && !G_VALUE_HOLDS_INT(value)) return FALSE;
  SetValue(v, G_VALUE_HOLDS_DOUBLE(value) ? g_value_get_double(value) : g_value_get_int(value));
  return TRUE;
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
  // Child windows come first in ATK's child order, then the tabs: with 2 child windows, i = 2
  // selects item 1. Indexes below the window count name no tab and give FALSE.
  return i >= kids && DoAction(self->hwnd, i - kids + 1, 0) ? TRUE : FALSE;
}

AtkObject* RefSelection(AtkSelection* s, gint i) {
  std::size_t kids = 0;
  const int item = SelectedItem(Self(s), &kids);
  // At most one tab is selected, so only index 0 yields an object.
  if (i != 0 || item < 0) return nullptr;
  AtkObject* obj = ObjectFor(Self(s)->hwnd, item);
  // The reference added here belongs to the caller.
  return obj ? ATK_OBJECT(g_object_ref(obj)) : nullptr;
}

gint GetSelectionCount(AtkSelection* s) {
  std::size_t kids = 0;
  return SelectedItem(Self(s), &kids) < 0 ? 0 : 1;
}

gboolean IsChildSelected(AtkSelection* s, gint i) {
  std::size_t kids = 0;
  const int item = SelectedItem(Self(s), &kids);
  // Maps the 1-based item back to the child index: 2 child windows and item 3 selected gives child
  // 4.
  return item >= 0 && i == static_cast<gint>(kids) + item - 1;
}

}  // namespace

// Fills the interface tables GObject hands over when the type gains each interface; the second
// argument is not used.
void InitAction(gpointer iface, gpointer) {
  auto* i = static_cast<AtkActionIface*>(iface);
  i->do_action = DoActionOf;
  i->get_n_actions = GetNActions;
  i->get_name = GetActionName;
  i->get_keybinding = GetKeyBinding;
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

void InitSelection(gpointer iface, gpointer) {
  auto* i = static_cast<AtkSelectionIface*>(iface);
  i->add_selection = AddSelectionTab;
  i->ref_selection = RefSelection;
  i->get_selection_count = GetSelectionCount;
  i->is_child_selected = IsChildSelected;
}

}  // namespace platform::a11y
