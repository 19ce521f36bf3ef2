// Accessibility: what each window tells a screen reader.
//
// Every window answers WM_GETACCESSIBLE (lParam: an AccessibleInfo to fill,
// nonzero result when answered) with its role, name, description, states,
// actions, and whether it shows its window text as text or a value. Windows
// that do not answer get the layer's answer for their class and style (the
// standard controls, message boxes, plain windows). The tree built from these
// answers is served to the desktop's accessibility bus by the platform
// (through ATK and its AT-SPI bridge, when the bus is there) and to tests
// directly, through the functions below; nothing above the platform needs
// more than this header.
//
// Texts are GBK, as everywhere in the layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

// The accessibility query (the object request message of the home platform).
constexpr UINT WM_GETACCESSIBLE = 0x003D;
// Carries out an accessible action: wParam the part (0 the window itself,
// n the n-th item of AccessibleInfo::items, from 1), lParam the action's
// index. Nonzero when done. Windows that do not handle it get the layer's
// default (a click on buttons).
// A system message number (below WM_USER), clear of the runtime's private range.
constexpr UINT WM_ACCESSIBLEACTION = 0x03F0;

namespace platform::a11y {

enum class Role {
  Unknown,
  Application,
  Frame,
  Alert,
  PushButton,
  ToggleButton,
  CheckBox,
  RadioButton,
  Entry,
  PasswordText,
  SpinButton,
  Label,
  Panel,
  Image,
  PageTabList,
  PageTab,
  ToolTip,
  MenuBar,
  Menu,
  MenuItem,
};

// States. Showing, visible, enabled, focusable and focused are worked out by
// the layer from the window itself; answers add the others.
enum State : std::uint32_t {
  kShowing = 1u << 0,
  kVisible = 1u << 1,
  kEnabled = 1u << 2,  // enabled and sensitive
  kFocusable = 1u << 3,
  kFocused = 1u << 4,
  kChecked = 1u << 5,
  kCheckable = 1u << 6,
  kEditable = 1u << 7,
  kModal = 1u << 8,
  kActive = 1u << 9,
  kSelectable = 1u << 10,
  kSelected = 1u << 11,
  kSingleLine = 1u << 12,
  kMultiLine = 1u << 13,
  kDefault = 1u << 14,
  kPressed = 1u << 15,
};

// A part of a window that is no window of its own (a page tab, a menu item).
struct AccessibleItem {
  // Whose child it is: 0 the window, n the n-th item (from 1, an earlier
  // one), as a menu bar holds its menus.
  int parent = 0;
  Role role = Role::Unknown;
  std::string name;
  std::uint32_t states = 0;  // all of them: the layer adds nothing to items
  RECT rect{};               // in the window's client coordinates
  std::vector<std::string> actions;
};

struct AccessibleInfo {
  Role role = Role::Unknown;
  // Empty: no name of its own (an entry then takes the name of the label
  // beside it). Mnemonic ampersands are removed by the layer.
  std::string name;
  std::string description;
  std::string shortcut;  // the mnemonic as a key binding ("Alt+N")
  std::uint32_t states = 0;
  std::vector<std::string> actions;  // "click", "press", ...
  // The window text is the object's text (an entry, a label). A password
  // entry shows one '*' per character instead of its text.
  bool text = false;
  bool password = false;
  bool value = false;  // current, minimum, maximum hold a value
  double current = 0, minimum = 0, maximum = 0;
  std::vector<AccessibleItem> items;
  // Leave the window out of the tree (with everything inside it).
  bool ignored = false;
};

// ---- the tree, for the bridge and for tests

// The answer of a window with the layer's states added and the name worked
// out (mnemonics removed, an entry's label). False for a stale handle and
// for a window of another thread (which is left out of the tree).
bool Describe(HWND hwnd, AccessibleInfo* info);
// The mnemonic of a caption as a key binding ("Alt+N"), empty without one.
std::string MnemonicShortcut(const std::string& caption);
// A caption without its mnemonic ampersands ("&&" stays one '&').
std::string StripMnemonic(const std::string& caption);
// The child windows in the tree, in creation order (ignored ones left out).
std::vector<HWND> Children(HWND hwnd);
// The top-level windows in the tree: shown, not ignored, creation order.
std::vector<HWND> TopLevelWindows();
// The label that names an entry without a name of its own: a label beside
// it on the left, on the same row, else one just above it, shown when the
// entry is shown; of one beside and one above, the closer. Null when there
// is none.
HWND LabelledBy(HWND entry);
// What names a shown entry without a name of its own: the labels to its
// left on its row (back to the nearest other control), in reading order,
// else LabelledBy. Empty for a hidden entry.
std::vector<HWND> EntryLabels(HWND entry);
// A group of radio buttons (a panel holding some) is named by the first
// label of its row, to its left; null when there is none.
HWND RowLabel(HWND hwnd);
bool IsRadioGroup(HWND panel);
// The radio buttons among a radio button's siblings (itself too), shown
// when it is shown, in reading order.
std::vector<HWND> RadioGroup(HWND radio);
// Carries out action `action` of part `item` (0: the window itself).
bool DoAction(HWND hwnd, int item, int action);

// Text of a text object in characters (double-byte characters count once).
std::string WindowText(HWND hwnd);  // GBK, the window text (masked for a password)
int CharCount(const std::string& gbk);
std::size_t ByteOffset(const std::string& gbk, int chars);  // clamped
int CharOffset(const std::string& gbk, std::size_t bytes);  // clamped

// ---- events

enum class Event {
  Created,
  Destroyed,
  Shown,
  Hidden,
  Focus,
  NameChanged,   // caption, label text, heading
  TextChanged,   // an entry's text
  CaretMoved,    // an entry's caret or selection
  StateChanged,  // checked, enabled
  ValueChanged,
  PageChanged,   // a tab control's current page
  Alert,         // a message box opened
};

// Raised by windows and the layer on the window's thread. Cheap when nobody
// listens.
void Notify(HWND hwnd, Event e);

// Listeners: the bridge, and tests (which see every event raised on the
// window thread, in order). Returns an id for RemoveListener.
using Listener = std::function<void(HWND, Event)>;
int AddListener(Listener listener);
void RemoveListener(int id);

// The backend says whether a top-level window holds the desktop's keyboard
// focus (another program's window may have it): a window is active for
// screen readers only while it does. Windows hold it until told otherwise.
void SetDesktopFocus(HWND top, bool focused);

// ---- keys

// A key as the desktop names it, for screen readers: they take every key
// before the window sees it, and may keep it (their own commands).
struct KeyStroke {
  bool down = true;
  unsigned keysym = 0;     // the X11 keysym ("Tab", "KP_Up", 'a')
  unsigned keycode = 0;    // the hardware key code (X11 numbering)
  unsigned modifiers = 0;  // the X11 modifier mask (Shift 1, Lock 2, Control 4, Mod1 8, ...)
  std::string text;        // UTF-8: the character it types, else the keysym's name
  unsigned time = 0;       // milliseconds
};
// Hands the key to the screen reader first. True when the reader kept it:
// the window must not see it. False at once without a screen reader.
bool KeyToScreenReader(const KeyStroke& key);

// ---- the bridge

// Loads the AT-SPI bridge when the desktop's accessibility bus is there (or
// a session bus that can start it); otherwise does nothing, at no cost.
// NO_AT_BRIDGE=1 keeps it off. Call on the window thread.
void StartBridge();
// The device scale of the backend's windows: the bridge gives readers (and
// magnifiers) device pixels, through the one logical-to-device mapping.
void SetScreenScale(double scale);

}  // namespace platform::a11y
