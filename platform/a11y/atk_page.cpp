// Page objects: the shown part of a panel that swaps its controls (see
// atk_object.h). A page object names its panel by handle, as every object
// does, and works out its children and heading on each call.
#include <glib.h>

#include "atk_object.h"
#include "platform/user.h"

namespace platform::a11y {
namespace {

// Only a child window described as a panel with no items can hold a page, so a top-level window or
// a window with item parts never does.
bool IsPanel(HWND hwnd) {
  if (!IsWindow(hwnd) || !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) return false;
  AccessibleInfo info;
  return Describe(hwnd, &info) && info.role == Role::Panel && info.items.empty();
}

// The heading: the first shown label in reading order.
HWND Heading(HWND panel) {
  for (HWND c : PageChildren(panel)) {
    AccessibleInfo info;
    // PageChildren gives shown windows in reading order, so the first label with a name is the
    // topmost; a label with an empty name is passed over.
    if (Describe(c, &info) && info.role == Role::Label && !info.name.empty()) return c;
  }
  return nullptr;
}

const gchar* PageName(AtkObject* obj) {
  OndraAccessible* self = Self(obj);
  AccessibleInfo info;
  HWND heading = Heading(self->hwnd);
  // The name is kept in seen so that the returned pointer stays valid after this call. The next
  // call overwrites it, and it is empty when the panel has no heading.
  self->seen->name = heading && Describe(heading, &info) ? Utf8(info.name) : std::string();
  return self->seen->name.c_str();
}

// The page's parent is the panel's own object (item 0), or null once the panel is gone.
AtkObject* PageParent(AtkObject* obj) { return IsWindow(Self(obj)->hwnd) ? ObjectFor(Self(obj)->hwnd) : nullptr; }

gint PageNChildren(AtkObject* obj) { return static_cast<gint>(PageChildren(Self(obj)->hwnd).size()); }

AtkObject* PageRefChild(AtkObject* obj, gint i) {
  // The children are worked out again on each call, so the same index can reach another window
  // after the page changes. An index out of range gives null.
  const std::vector<HWND> kids = PageChildren(Self(obj)->hwnd);
  if (i < 0 || static_cast<std::size_t>(i) >= kids.size()) return nullptr;
  AtkObject* child = ObjectFor(kids[static_cast<std::size_t>(i)]);
  // The child gets an added reference for the caller to release.
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// The page sits first among the panel's children (see ChildrenForReaders), so its index is 0.
gint PageIndexInParent(AtkObject* obj) { return IsWindow(Self(obj)->hwnd) ? 0 : -1; }

AtkRole PageRole(AtkObject*) { return ATK_ROLE_PANEL; }

AtkStateSet* PageStates(AtkObject* obj) {
  AtkStateSet* set = atk_state_set_new();
  HWND panel = Self(obj)->hwnd;
  // A page is defunct once its panel is gone or once the map holds another object for the panel's
  // page. TurnPage does that on each change. The count check comes first so that at() cannot
  // throw.
  if (!IsWindow(panel) || Objects().count({panel, kPageItem}) == 0 || Objects().at({panel, kPageItem}) != obj) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  atk_state_set_add_state(set, ATK_STATE_VISIBLE);
  if (IsWindowVisible(panel)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
  if (IsWindowEnabled(panel)) {
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  }
  return set;
}

// The page is labelled by its heading.
AtkRelationSet* PageRelations(AtkObject* obj) {
  AtkRelationSet* set = atk_relation_set_new();
  if (HWND heading = Heading(Self(obj)->hwnd))
    if (AtkObject* target = ObjectFor(heading)) {
      AtkObject* targets[] = {target};
      AtkRelation* r = atk_relation_new(targets, 1, ATK_RELATION_LABELLED_BY);
      atk_relation_set_add(set, r);
      g_object_unref(r);
    }
  return set;
}

void PageInstanceInit(GTypeInstance* instance, gpointer) {
  OndraAccessible* self = Self(instance);
  // PageOf sets hwnd before atk_object_initialize; seen is freed in PageFinalize.
  self->hwnd = nullptr;
  self->item = kPageItem;
  self->seen = new Remembered;
}

GObjectClass* pageParentClass = nullptr;

void PageFinalize(GObject* obj) {
  delete Self(obj)->seen;
  Self(obj)->seen = nullptr;
  pageParentClass->finalize(obj);
}

void PageClassInit(gpointer klass, gpointer) {
  pageParentClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
  G_OBJECT_CLASS(klass)->finalize = PageFinalize;
  auto* k = ATK_OBJECT_CLASS(klass);
  k->get_name = PageName;
  k->get_parent = PageParent;
  k->get_n_children = PageNChildren;
  k->ref_child = PageRefChild;
  k->get_index_in_parent = PageIndexInParent;
  k->get_role = PageRole;
  k->ref_state_set = PageStates;
  k->ref_relation_set = PageRelations;
}

void PageComponentInit(gpointer iface, gpointer) { static_cast<AtkComponentIface*>(iface)->get_extents = GetExtents; }

// The static local registers the type once, on the first call.
GType PageType() {
  static GType type = RegisterType("OndraAccessiblePage", ATK_TYPE_OBJECT,
                                   {PageClassInit, sizeof(OndraAccessible), PageInstanceInit},
                                   {{ATK_TYPE_COMPONENT, PageComponentInit}});
  return type;
}

}  // namespace

std::vector<HWND> PageChildren(HWND panel) {
  std::vector<HWND> shown;
  for (HWND c : Children(panel))
    if (IsWindowVisible(c)) shown.push_back(c);
  return shown;
}

bool IsPaged(HWND panel) {
  if (!IsPanel(panel)) return false;
  bool hidden = false;
  for (HWND c : Children(panel))
    if (!(GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE)) hidden = true;
  return hidden && Heading(panel) != nullptr;
}

ReaderChildren ChildrenForReaders(HWND hwnd) {
  ReaderChildren out;
  out.windows = Children(hwnd);
  if (!IsPaged(hwnd)) return out;
  out.page = true;
  // With a page, the windows whose style is visible become the page's children, so only those with
  // WS_VISIBLE cleared stay directly under the panel.
  std::erase_if(out.windows, [](HWND c) { return (GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE) != 0; });
  return out;
}

AtkObject* PageOf(HWND panel) {
  // An existing page is returned without checking again that the panel is still paged.
  if (AtkObject* page = ExistingObject(panel, kPageItem)) return page;
  if (!IsPaged(panel)) return nullptr;
  AtkObject* page = ATK_OBJECT(g_object_new(PageType(), nullptr));
  Self(page)->hwnd = panel;
  atk_object_initialize(page, nullptr);
  // The map keeps the reference from g_object_new; TurnPage releases it.
  Objects()[{panel, kPageItem}] = page;
  return page;
}

void TurnPage(HWND panel) {
  AtkObject* container = ExistingObject(panel);
  if (AtkObject* old = ExistingObject(panel, kPageItem)) {
    // The entry is erased before the DEFUNCT notice, so PageStates already answers DEFUNCT when
    // readers ask in response.
    Objects().erase({panel, kPageItem});
    if (container) g_signal_emit_by_name(container, "children-changed::remove", 0, old);
    atk_object_notify_state_change(old, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(old);
  }
  // With no panel object, no page is made now; PageOf makes one on first use.
  if (!container) return;
  AtkObject* page = PageOf(panel);
  if (page) g_signal_emit_by_name(container, "children-changed::add", 0, page);
  // Windows that readers know moved onto the new page, or off the page.
  for (HWND c : Children(panel))
    if (AtkObject* obj = ExistingObject(c)) g_object_notify(G_OBJECT(obj), "accessible-parent");
}

}  // namespace platform::a11y
