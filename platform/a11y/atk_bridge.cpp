// The AT-SPI bridge: the toolkit side of ATK (the root object and the event
// listeners the bridge registers), loading the bridge when the accessibility
// bus is there, raising accessibility events on the bus, and serving the
// GLib main context from the backend's wait.
//
// Everything here runs on the window thread. Events are gathered while
// windows change and raised when the thread next waits, so that a screen
// reader asking back about a window never finds it half changed.
#include <atk-bridge.h>
#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "atk_object.h"
#include "platform/internal/a11y_wait.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace platform::a11y {
namespace {

bool running = false;
DeviceScale screenScale;
DWORD bridgeThread = 0;
std::vector<std::pair<HWND, Event>>* pending = nullptr;
AtkObject* root = nullptr;
HWND toldFocus = nullptr;  // the control readers were last told has the focus
// The bridge hooks its listeners only once a screen reader listens (after
// it has registered the application); what was raised before reached
// nobody, so readers then hear where the user is.
bool readersArrived = false;

// ---------------------------------------------------------------- the root

// The application is named as the program is.
const gchar* RootName(AtkObject*) {
  const char* name = g_get_prgname();
  return name ? name : program_invocation_short_name;
}

gint RootNChildren(AtkObject*) { return static_cast<gint>(TopLevelWindows().size()); }

AtkObject* RootRefChild(AtkObject*, gint i) {
  std::vector<HWND> tops = TopLevelWindows();
  if (i < 0 || static_cast<std::size_t>(i) >= tops.size()) return nullptr;
  AtkObject* obj = ObjectFor(tops[static_cast<std::size_t>(i)]);
  return obj ? ATK_OBJECT(g_object_ref(obj)) : nullptr;
}

void RootClassInit(gpointer klass, gpointer) {
  auto* k = ATK_OBJECT_CLASS(klass);
  k->get_name = RootName;
  k->get_n_children = RootNChildren;
  k->ref_child = RootRefChild;
}

GType RootType() {
  static GType type = RegisterType("OndraAccessibleApplication", ATK_TYPE_OBJECT, {RootClassInit});
  return type;
}

// ---------------------------------------------------------------- the toolkit side of ATK

// The bridge listens to "Toolkit:AtkType:signal" by name; the listener
// becomes an emission hook on that signal of that type.
std::map<guint, guint>& Hooks() {  // hook id -> signal id
  static auto* hooks = new std::map<guint, guint>;
  return *hooks;
}

guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* eventType) {
  gchar** parts = g_strsplit(eventType, ":", 3);
  guint id = 0;
  if (g_strv_length(parts) == 3) {
    GType type = g_type_from_name(parts[1]);
    if (type) {
      if (G_TYPE_IS_INTERFACE(type)) g_type_default_interface_ref(type);
      else g_type_class_ref(type);
      guint signal = g_signal_lookup(parts[2], type);
      if (signal) {
        id = static_cast<guint>(g_signal_add_emission_hook(signal, 0, listener, g_strdup(eventType), g_free));
        if (Hooks().empty()) readersArrived = true;
        Hooks()[id] = signal;
      }
    }
  }
  g_strfreev(parts);
  return id;
}

void RemoveGlobalEventListener(guint id) {
  auto it = Hooks().find(id);
  if (it == Hooks().end()) return;
  g_signal_remove_emission_hook(it->second, it->first);
  Hooks().erase(it);
}

// The bridge's key snooper: every key goes to it before the window sees it.
struct KeySnooper {
  AtkKeySnoopFunc func;
  gpointer data;
};
std::map<guint, KeySnooper>& KeySnoopers() {
  static auto* snoopers = new std::map<guint, KeySnooper>;
  return *snoopers;
}

guint AddKeyEventListener(AtkKeySnoopFunc listener, gpointer data) {
  static guint next = 0;
  if (!listener) return 0;
  KeySnoopers()[++next] = KeySnooper{listener, data};
  return next;
}

void RemoveKeyEventListener(guint id) { KeySnoopers().erase(id); }

AtkObject* GetRoot() {
  if (!root) {
    root = ATK_OBJECT(g_object_new(RootType(), nullptr));
    atk_object_initialize(root, nullptr);
    root->role = ATK_ROLE_APPLICATION;
  }
  return root;
}

const gchar* ToolkitName() { return "Ondra"; }
const gchar* ToolkitVersion() { return "1.0"; }

void InstallToolkit() {
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->add_global_event_listener = AddGlobalEventListener;
  util->remove_global_event_listener = RemoveGlobalEventListener;
  util->add_key_event_listener = AddKeyEventListener;
  util->remove_key_event_listener = RemoveKeyEventListener;
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
}

// ---------------------------------------------------------------- is the bus there

// The session bus can start the accessibility bus when the desktop has one
// installed (its D-Bus service file), so that a desktop without one hears
// no complaint from the bridge.
bool AccessibilityBusInstalled() {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  const char* home = std::getenv("XDG_DATA_HOME");
  if (home && *home) list = std::string(home) + ":" + list;
  std::size_t from = 0;
  while (from <= list.size()) {
    std::size_t to = list.find(':', from);
    if (to == std::string::npos) to = list.size();
    struct stat st;
    const std::string file = list.substr(from, to - from) + "/dbus-1/services/org.a11y.Bus.service";
    if (to > from && stat(file.c_str(), &st) == 0) return true;
    from = to + 1;
  }
  return false;
}

bool BusThere() {
  const char* off = std::getenv("NO_AT_BRIDGE");
  if (off && std::strcmp(off, "1") == 0) return false;
  const char* direct = std::getenv("AT_SPI_BUS_ADDRESS");
  if (direct && *direct) return true;
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  bool sessionBus = session && *session;
  if (!sessionBus) {
    // A session bus at its usual place (a systemd user session).
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    sessionBus = runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
  }
  return sessionBus && AccessibilityBusInstalled();
}

// ---------------------------------------------------------------- raising events

void StateChanges(AtkObject* obj) {
  auto* self = reinterpret_cast<OndraAccessible*>(obj);
  const std::uint32_t now = CurrentStates(self);
  const std::uint32_t changed = now ^ self->seen->states;
  self->seen->states = now;
  for (std::uint32_t bit = 1; bit && bit <= kPressed; bit <<= 1) {
    if (!(changed & bit)) continue;
    atk_object_notify_state_change(obj, AtkStateOf(bit), (now & bit) != 0);
    if (bit == kEnabled) atk_object_notify_state_change(obj, ATK_STATE_SENSITIVE, (now & bit) != 0);
    // Screen readers follow the active window by its window events.
    if (bit == kActive && ATK_IS_WINDOW(obj)) g_signal_emit_by_name(obj, (now & bit) ? "activate" : "deactivate");
  }
}

// Activation moves with the focus: the windows' active states follow.
void WindowStates() {
  for (HWND top : TopLevelWindows())
    if (AtkObject* obj = ExistingObject(top)) StateChanges(obj);
}

// The text changed: one removal and one insertion around the common ends.
void TextChanges(AtkObject* obj) {
  auto* self = reinterpret_cast<OndraAccessible*>(obj);
  const std::string now = CurrentText(self->hwnd);
  const std::string& was = self->seen->text;
  if (now == was) return;
  const glong nowLen = g_utf8_strlen(now.c_str(), -1), wasLen = g_utf8_strlen(was.c_str(), -1);
  glong head = 0;
  const char *a = was.c_str(), *b = now.c_str();
  while (head < nowLen && head < wasLen && g_utf8_get_char(a) == g_utf8_get_char(b)) {
    a = g_utf8_next_char(a);
    b = g_utf8_next_char(b);
    ++head;
  }
  glong tail = 0;
  while (tail < nowLen - head && tail < wasLen - head &&
         g_utf8_get_char(g_utf8_offset_to_pointer(was.c_str(), wasLen - tail - 1)) ==
             g_utf8_get_char(g_utf8_offset_to_pointer(now.c_str(), nowLen - tail - 1)))
    ++tail;
  auto slice = [](const std::string& s, glong from, glong to) {
    const char* p = g_utf8_offset_to_pointer(s.c_str(), from);
    return std::string(p, static_cast<const char*>(g_utf8_offset_to_pointer(s.c_str(), to)));
  };
  const std::string removed = slice(was, head, wasLen - tail), inserted = slice(now, head, nowLen - tail);
  self->seen->text = now;
  if (!removed.empty())
    g_signal_emit_by_name(obj, "text-remove::system", static_cast<gint>(head),
                          static_cast<gint>(wasLen - tail - head), removed.c_str());
  if (!inserted.empty())
    g_signal_emit_by_name(obj, "text-insert::system", static_cast<gint>(head),
                          static_cast<gint>(nowLen - tail - head), inserted.c_str());
}

void CaretChanges(AtkObject* obj) {
  auto* self = reinterpret_cast<OndraAccessible*>(obj);
  int start = 0, end = 0;
  CurrentSelection(self->hwnd, TextOf(self->hwnd), &start, &end);
  if (end != self->seen->caret) g_signal_emit_by_name(obj, "text-caret-moved", end);
  if (start != self->seen->selStart || end != self->seen->selEnd) {
    if (start != end || self->seen->selStart != self->seen->selEnd) g_signal_emit_by_name(obj, "text-selection-changed");
  }
  self->seen->caret = end;
  self->seen->selStart = start;
  self->seen->selEnd = end;
}

void DescendantStates(HWND hwnd) {
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (AtkObject* obj = ExistingObject(c)) StateChanges(obj);
    DescendantStates(c);
  }
}

void ChildrenChanged(HWND hwnd, bool added) {
  AtkObject* parent = nullptr;
  int index = -1;
  if (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) {
    parent = ExistingObject(GetParent(hwnd));
  } else {
    parent = root;
  }
  AtkObject* obj = ExistingObject(hwnd);
  if (!parent || !obj) return;
  index = atk_object_get_index_in_parent(obj);
  g_signal_emit_by_name(parent, added ? "children-changed::add" : "children-changed::remove", index, obj);
}

void Raise(HWND hwnd, Event e) {
  if (!IsWindow(hwnd)) return;
  const bool top = !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD);
  // Objects come into being when a reader first asks; a change to a window
  // nobody has asked about yet needs no event, except the focus and a new
  // top-level window or alert, which readers learn of only this way.
  AtkObject* obj = ExistingObject(hwnd);
  // A new child of a window a reader knows is news to it.
  if (!obj && e == Event::Created && !top && ExistingObject(GetParent(hwnd))) {
    if (ObjectFor(hwnd)) ChildrenChanged(hwnd, true);
    return;
  }
  if (!obj && e != Event::Focus && !(top && (e == Event::Shown || e == Event::Alert))) return;
  const bool fresh = !obj;
  if (!obj) obj = ObjectFor(hwnd);
  if (!obj) return;
  switch (e) {
    case Event::Created: break;
    case Event::Shown:
    case Event::Hidden:
      if (top) ChildrenChanged(hwnd, e == Event::Shown);
      StateChanges(obj);
      // What is inside shows or hides with it.
      DescendantStates(hwnd);
      break;
    case Event::Focus: {
      // In the order readers expect: the window that became active, the
      // control that lost the focus, then the one that gained it.
      WindowStates();
      const HWND now = GetFocus();
      if (toldFocus && toldFocus != now) {
        if (AtkObject* old = ExistingObject(toldFocus)) StateChanges(old);
        toldFocus = nullptr;
      }
      // The focus may have moved on since; only where it is now is news.
      if (now != hwnd) {
        StateChanges(obj);
        break;
      }
      // An object that already counted itself focused (a new one, or one
      // that lost the focus unseen) still tells readers it has it, unless
      // they have just heard it.
      const bool knew = (reinterpret_cast<OndraAccessible*>(obj)->seen->states & kFocused) != 0;
      if (knew && !fresh && toldFocus == hwnd) {
        StateChanges(obj);
        break;
      }
      StateChanges(obj);
      if (fresh || knew) atk_object_notify_state_change(obj, ATK_STATE_FOCUSED, TRUE);
      toldFocus = hwnd;
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      atk_focus_tracker_notify(obj);
      G_GNUC_END_IGNORE_DEPRECATIONS
      break;
    }
    case Event::NameChanged: {
      g_object_notify(G_OBJECT(obj), "accessible-name");
      if (ATK_IS_TEXT(obj)) TextChanges(obj);
      break;
    }
    case Event::TextChanged:
      if (ATK_IS_TEXT(obj)) TextChanges(obj);
      break;
    case Event::CaretMoved:
      if (ATK_IS_TEXT(obj)) CaretChanges(obj);
      break;
    case Event::StateChanged: {
      StateChanges(obj);
      // Its parts too (the marked item of a menu).
      AccessibleInfo info;
      if (Describe(hwnd, &info))
        for (std::size_t i = 1; i <= info.items.size(); ++i)
          if (AtkObject* part = ExistingObject(hwnd, static_cast<int>(i))) StateChanges(part);
      break;
    }
    case Event::ValueChanged: g_object_notify(G_OBJECT(obj), "accessible-value"); break;
    case Event::PageChanged: {
      g_object_notify(G_OBJECT(obj), "accessible-name");
      if (ATK_IS_SELECTION(obj)) g_signal_emit_by_name(obj, "selection-changed");
      AccessibleInfo info;
      if (Describe(hwnd, &info))
        for (std::size_t i = 1; i <= info.items.size(); ++i)
          if (AtkObject* tab = ExistingObject(hwnd, static_cast<int>(i))) StateChanges(tab);
      break;
    }
    case Event::Alert:
      // (Its showing already told the application it has a new window.)
      WindowStates();
      StateChanges(obj);
      atk_object_notify_state_change(obj, ATK_STATE_SHOWING, TRUE);
      break;
    case Event::Destroyed: break;
  }
}

// A panel that showed some of its windows and hid others has a new page:
// readers learn of it before anything on it.
void TurnPages(const std::vector<std::pair<HWND, Event>>& events) {
  std::map<HWND, int> panels;  // bit 1: a window shown, bit 2: one hidden
  for (const auto& [hwnd, e] : events) {
    if ((e != Event::Shown && e != Event::Hidden) || !IsWindow(hwnd)) continue;
    if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) continue;
    panels[GetParent(hwnd)] |= e == Event::Shown ? 1 : 2;
  }
  for (const auto& [panel, seen] : panels)
    if (seen == 3 && ExistingObject(panel)) TurnPage(panel);
}

// The active window and its focused control, told as news.
void AnnounceWhereTheUserIs() {
  const HWND active = GetActiveWindow();
  if (AtkObject* top = active ? ObjectFor(active) : nullptr) {
    auto* self = reinterpret_cast<OndraAccessible*>(top);
    self->seen->states = CurrentStates(self) & ~kActive;
    StateChanges(top);
  }
  toldFocus = nullptr;
  if (HWND focus = GetFocus()) Raise(focus, Event::Focus);
}

void Flush() {
  if (readersArrived) {
    readersArrived = false;
    pending->clear();
    AnnounceWhereTheUserIs();
    return;
  }
  if (!pending || pending->empty()) return;
  std::vector<std::pair<HWND, Event>> events;
  events.swap(*pending);
  TurnPages(events);
  // Several changes of one kind to one window read as one.
  std::vector<std::pair<HWND, Event>> once;
  for (auto& ev : events) {
    bool seen = false;
    for (auto& o : once)
      if (o == ev && ev.second != Event::Focus) seen = true;
    if (!seen) once.push_back(ev);
  }
  for (auto& [hwnd, e] : once) Raise(hwnd, e);
}

void Gather(HWND hwnd, Event e) {
  if (GetCurrentThreadId() != bridgeThread) return;
  // A destroyed window's objects are dropped at once: the handle table may
  // hand out its handle again before the next wait.
  if (e == Event::Destroyed) {
    std::erase_if(*pending, [hwnd](const auto& p) { return p.first == hwnd; });
    if (toldFocus == hwnd) toldFocus = nullptr;
    // A top-level window readers know leaves the application (it is out of
    // the window tree already, so this is told at once).
    if (AtkObject* obj = ExistingObject(hwnd); obj && ATK_IS_WINDOW(obj) && root) {
      g_signal_emit_by_name(root, "children-changed::remove", -1, obj);
      g_signal_emit_by_name(obj, "destroy");
    }
    ForgetObjects(hwnd);
    return;
  }
  // Nobody listens yet.
  if (Hooks().empty()) return;
  pending->emplace_back(hwnd, e);
}

}  // namespace

void StartBridge() {
  if (running || !BusThere()) return;
  InstallToolkit();
  GetRoot();
  pending = new std::vector<std::pair<HWND, Event>>;
  bridgeThread = GetCurrentThreadId();
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    delete pending;
    pending = nullptr;
    return;
  }
  running = true;
  AddListener(&Gather);
}

bool KeyToScreenReader(const KeyStroke& key) {
  if (!running || GetCurrentThreadId() != bridgeThread || KeySnoopers().empty()) return false;
  // What changed before the key (the focus it lands on) is told first.
  Flush();
  AtkKeyEventStruct event{};
  event.type = key.down ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  event.state = key.modifiers;
  event.keyval = key.keysym;
  std::string text = key.text;
  event.string = text.data();
  event.length = static_cast<gint>(text.size());
  event.keycode = static_cast<guint16>(key.keycode);
  event.timestamp = key.time;
  // A snooper waits for the screen reader's answer (serving the bus while it
  // waits); a listener may go away meanwhile, so each round works on a copy.
  const std::map<guint, KeySnooper> snoopers = KeySnoopers();
  bool kept = false;
  for (const auto& [id, s] : snoopers)
    if (s.func(&event, s.data)) kept = true;
  return kept;
}

void SetScreenScale(double scale) { screenScale = DeviceScale(scale); }
DeviceScale ScreenScale() { return screenScale; }

AtkObject* RootObject() { return GetRoot(); }

void BridgeWait::Prepare(std::vector<pollfd>& fds, int& timeout) {
  active_ = running && GetCurrentThreadId() == bridgeThread;
  if (!active_) return;
  Flush();
  GMainContext* context = g_main_context_default();
  if (!g_main_context_acquire(context)) {
    active_ = false;
    return;
  }
  g_main_context_prepare(context, &priority_);
  first_ = fds.size();
  std::vector<GPollFD> mine(8);
  gint wait = -1;
  for (;;) {
    const gint n = g_main_context_query(context, priority_, &wait, mine.data(), static_cast<gint>(mine.size()));
    if (n <= static_cast<gint>(mine.size())) {
      mine.resize(static_cast<std::size_t>(n));
      break;
    }
    mine.resize(static_cast<std::size_t>(n));
  }
  for (const GPollFD& p : mine) fds.push_back(pollfd{p.fd, static_cast<short>(p.events), 0});
  if (wait >= 0 && (timeout < 0 || wait < timeout)) timeout = wait;
}

void BridgeWait::Dispatch(const std::vector<pollfd>& fds) {
  if (!active_) return;
  active_ = false;
  GMainContext* context = g_main_context_default();
  std::vector<GPollFD> mine;
  for (std::size_t i = first_; i < fds.size(); ++i)
    mine.push_back(GPollFD{fds[i].fd, static_cast<gushort>(fds[i].events), static_cast<gushort>(fds[i].revents)});
  if (g_main_context_check(context, priority_, mine.data(), static_cast<gint>(mine.size())))
    g_main_context_dispatch(context);
  g_main_context_release(context);
  // What the bus asked for may have changed windows.
  Flush();
}

void ServeBridge() {
  if (!running || GetCurrentThreadId() != bridgeThread) return;
  Flush();
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  Flush();
}

}  // namespace platform::a11y
