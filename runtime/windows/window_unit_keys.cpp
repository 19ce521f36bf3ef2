// The window unit's keyboard and mouse handling, all of it in the window's
// pre-translation: accelerators, the units' message pre-filters, the common
// mouse and key events of the units (which may swallow a message or replace a
// character), dragging by any point, and keyboard navigation.
//
// Focus moves (Tab, Shift+Tab, Enter-moves-focus, arrow keys in radio groups):
//
//   focused component   key          goes to
//   in the list         Tab          the next entry, the last wrapping to the first
//   in the list         Shift+Tab    the previous entry, the first wrapping to the last
//   not in the list     Tab          the first entry
//   not in the list     Shift+Tab    the last entry
//   radio box           Left/Up      the previous radio box with the same parent, wrapping
//   radio box           Right/Down   the next radio box with the same parent, wrapping
//
// Tab and Shift+Tab move the focus only, onto a radio box too; the arrow keys
// check the radio box they reach and raise its Click.
//
// The list holds the components that are live, visible and enabled, that can
// take the focus and have the tab-stop bit, ordered by their focus word with
// the later record first among equal words.
#include <algorithm>
#include <cctype>

#include "platform/menu.h"
#include "platform/user.h"
#include "runtime/core/runtime_app.h"
#include "runtime/windows/form_manager.h"
#include "runtime/windows/win_form.h"

namespace ondra {
namespace {

// Modifier bits ORed onto the key code that HandleNavigationKey passes to a focused unit's
// kWantsKey entry; Ctrl+Tab, for example, is VK_TAB | kCtrlBit.
constexpr std::uint32_t kCtrlBit = 0x2000, kShiftBit = 0x4000, kAltBit = 0x8000;
// Classes with either flag are never placed in the focus list.
constexpr std::uint32_t kNeverFocus = class_flag::kWindowless | class_flag::kNoFocus;
// Classes with either flag own the windows beneath their own, so ComponentOf maps those windows
// back to them.
constexpr std::uint32_t kContainsUnder = class_flag::kHoldsInnerWindows | class_flag::kHoldsInnerWindowsToo;

// GetKeyState sets the high bit while the key is held down.
bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// A unit whose class is not registered has no flags, so every flag test on it fails.
std::uint32_t ClassFlags(const UnitRecord& unit) {
  const UnitClass* cls = FormManager::Instance().FindUnitClass(unit.typeId);
  return cls ? cls->flags : 0;
}

const UnitClass* ClassOf(const UnitRecord& unit) { return FormManager::Instance().FindUnitClass(unit.typeId); }

// The window must exist, be visible and be enabled. A record without a window fails the test.
bool LiveVisibleEnabled(const UnitRecord& unit) {
  HWND h = FormManager::UnitWindow(unit);
  return h && IsWindow(h) && IsWindowVisible(h) && IsWindowEnabled(h);
}

// Ctrl 1, Shift 2, Alt 4.
std::int32_t KeyState() {
  return (Down(VK_CONTROL) ? 1 : 0) | (Down(VK_SHIFT) ? 2 : 0) | (Down(VK_MENU) ? 4 : 0);
}

// The length only sizes the buffer. The string is trimmed to the count that GetWindowTextA
// actually copied, and a negative count becomes an empty string.
std::string WindowText(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  // One extra byte is needed for the terminator that GetWindowTextA writes.
  std::string text(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
  n = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(n, 0)));
  return text;
}

// "&" followed by the character, stepping over double-byte characters.
bool HasMnemonic(const std::string& text, char key) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // A byte of 0x81 or above is taken as the lead byte of a double-byte character, and its trail
    // byte is skipped, so a trail byte equal to '&' is never read as a marker.
    if (c >= 0x81 && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (c == '&' && i + 1 < text.size()) {
      char next = text[i + 1];
      // The character after '&' matches the key itself or, when the key is a letter, its
      // lower-case form. Alt+S, for example, matches both "&S" and "&s".
      if (next == key || (std::isalpha(static_cast<unsigned char>(key)) &&
                          next == static_cast<char>(std::tolower(static_cast<unsigned char>(key))))) {
        return true;
      }
      ++i;  // "&&" is a literal ampersand
    }
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- focus order

std::vector<UnitRecord*> WTWindow::FocusOrder() {
  std::vector<std::pair<std::size_t, UnitRecord*>> entries;
  WindowForm* form = Form();
  if (!form) return {};
  // Record 0 is skipped here, as in every scan of the units in this file. Menu items and records
  // without the tab-stop bit are never in the list.
  for (std::size_t i = 1; i < form->units.size(); ++i) {
    UnitRecord& unit = form->units[i];
    if (unit.IsMenuItem() || !(unit.state & unit_state::kTabStop)) continue;
    if (ClassFlags(unit) & kNeverFocus) continue;
    if (!LiveVisibleEnabled(unit)) continue;
    entries.emplace_back(i, &unit);
  }
  // Entries sort by ascending focus word, and equal words put the higher record index first.
  // Records 3 and 5 with word 2 come out as 5, then 3.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    if (a.second->focusOrder != b.second->focusOrder) return a.second->focusOrder < b.second->focusOrder;
    return a.first > b.first;
  });
  std::vector<UnitRecord*> order;
  for (auto& e : entries) order.push_back(e.second);
  return order;
}

// A window that is exactly a unit's window wins over any container. The second pass then returns
// the first container, in record order, whose window has the given window as a descendant.
UnitRecord* WTWindow::ComponentOf(HWND hwnd) {
  WindowForm* form = Form();
  if (!form || !hwnd) return nullptr;
  for (std::size_t i = 1; i < form->units.size(); ++i) {
    UnitRecord& unit = form->units[i];
    if (!unit.IsMenuItem() && unit.object && FormManager::UnitWindow(unit) == hwnd) return &unit;
  }
  for (std::size_t i = 1; i < form->units.size(); ++i) {
    UnitRecord& unit = form->units[i];
    if (unit.IsMenuItem() || !unit.object || !(ClassFlags(unit) & kContainsUnder)) continue;
    HWND h = FormManager::UnitWindow(unit);
    if (h && IsChild(h, hwnd)) return &unit;
  }
  return nullptr;
}

bool WTWindow::MoveFocus(bool forward) {
  std::vector<UnitRecord*> order = FocusOrder();
  // An empty list returns false, so Tab is left for later handling.
  if (order.empty()) return false;
  UnitRecord* focused = ComponentOf(GetFocus());
  auto it = std::find(order.begin(), order.end(), focused);
  UnitRecord* target;
  // Focus held outside the list, or by no component at all, enters the list at its front for Tab
  // and at its back for Shift+Tab.
  if (it == order.end()) {
    target = forward ? order.front() : order.back();
  } else if (forward) {
    target = std::next(it) == order.end() ? order.front() : *std::next(it);
  } else {
    target = it == order.begin() ? order.back() : *std::prev(it);
  }
  // Tab only moves the focus; a radio box is checked by the arrow keys.
  SetFocus(FormManager::UnitWindow(*target));
  return true;
}

void WTWindow::SelectRadio(UnitRecord& radio) {
  HWND h = FormManager::UnitWindow(radio);
  HWND parent = ::GetParent(h);
  WindowForm* form = Form();
  if (!form) return;
  for (std::size_t i = 1; i < form->units.size(); ++i) {
    UnitRecord& other = form->units[i];
    // Every other live radio box that shares this one's parent window is unchecked, whether or not
    // it is in the focus list.
    if (&other == &radio || other.IsMenuItem() || !FormManager::IsLive(other)) continue;
    if (!(ClassFlags(other) & class_flag::kRadioBox)) continue;
    HWND oh = FormManager::UnitWindow(other);
    if (::GetParent(oh) == parent) SendMessageA(oh, BM_SETCHECK, BST_UNCHECKED, 0);
  }
  // The raised event runs only after the group has been unchecked and this box checked.
  SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
  const std::uint32_t unitId = radio.unitId;
  FormManager::Instance().Raise(windowId_, unitId, 0);
  // The Raise handler may have destroyed the box, so the focus is set only if its window still
  // exists.
  if (IsWindow(h)) SetFocus(h);
}

// Mnemonic and Enter actions on buttons, check boxes and radio boxes.
void WTWindow::Click(UnitRecord& unit) {
  // Push buttons and any other class fall through to the plain raise. A check box is toggled
  // first, so its handler already sees the new state.
  std::uint32_t flags = ClassFlags(unit);
  HWND h = FormManager::UnitWindow(unit);
  if (flags & class_flag::kRadioBox) {
    SelectRadio(unit);
    return;
  }
  if (flags & class_flag::kCheckBox) {
    LRESULT checked = SendMessageA(h, BM_GETCHECK, 0, 0);
    SendMessageA(h, BM_SETCHECK, checked == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  }
  FormManager::Instance().Raise(windowId_, unit.unitId, 0);
}

// ---------------------------------------------------------------- pre-translation

BOOL WTWindow::PreTranslateMessage(MSG* msg) {
  // Messages for windows that are neither this window nor one of its descendants are not handled
  // here.
  if (!msg || !hwnd_ || (msg->hwnd != hwnd_ && !IsChild(hwnd_, msg->hwnd))) return FALSE;
  // Every handler below can run user events that destroy the window. Each step therefore checks
  // the saved handle and returns TRUE once it is gone, so the message is never dispatched to a
  // dead window.
  const HWND self = hwnd_;
  const bool keyboard = msg->message >= WM_KEYFIRST && msg->message <= 0x108;
  const bool mouse = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSEWHEEL;
  if (keyboard || mouse) platform::NoteMenuBarInput(hwnd_, *msg);
  if (keyboard) {
    // A disabled window lets keyboard messages pass without accelerators, filters or navigation.
    if (!IsWindowEnabled(hwnd_)) return FALSE;
    if (PreTranslateKeys(msg)) return TRUE;
    if (!IsWindow(self)) return TRUE;
  }
  if (keyboard || mouse) {
    // Pre-filters of the units see keyboard and mouse messages first.
    if (WindowForm* form = Form()) {
      for (std::size_t i = 1; i < form->units.size(); ++i) {
        UnitRecord& unit = form->units[i];
        // A nonzero kPreFilter flag implies a registered class, so ClassOf below does not return
        // null.
        if (unit.IsMenuItem() || !unit.object || !(ClassFlags(unit) & class_flag::kPreFilter)) continue;
        auto filter = ClassOf(unit)->Entry<PreFilterFn>(unit_request::kPreFilter);
        if (filter && filter(unit.object, msg)) return TRUE;
        if (!IsWindow(self)) return TRUE;
        // A filter may change the form, so it is fetched again before the next record is read.
        form = Form();
        if (!form) return TRUE;
      }
    }
    // The common events run after the pre-filters, and navigation runs only for key-downs that no
    // earlier step took.
    if (RaiseCommonEvent(msg)) return TRUE;
    if (!IsWindow(self)) return TRUE;
  }
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
    UnitRecord* focused = ComponentOf(GetFocus());
    if (HandleNavigationKey(msg, focused)) return TRUE;
    if (!IsWindow(self)) return TRUE;
  }
  // What nothing else took may open the menu bar from the keyboard.
  return (keyboard || mouse) && platform::MenuBarKeyboard(hwnd_, *msg) ? TRUE : FALSE;
}

// The accelerator table: a key-down whose key and modifiers match an entry
// sends its command.
bool WTWindow::PreTranslateKeys(MSG* msg) {
  // A key-down is matched against the table only when the table is non-empty. WM_SYSKEYDOWN is
  // included so that Alt shortcuts can match.
  if (accelerators_.empty() || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return false;
  std::uint32_t modifiers = (Down(VK_SHIFT) ? FSHIFT : 0) | (Down(VK_CONTROL) ? FCONTROL : 0) |
                            (Down(VK_MENU) ? FALT : 0);
  auto key = static_cast<std::uint32_t>(msg->wParam & 0xFFFF);
  for (const Accelerator& a : accelerators_) {
    // The shortcut keeps its key in the low 16 bits and its modifiers above them. Modifiers must
    // match exactly, so a Ctrl+S entry does not fire on Ctrl+Shift+S. Only the first matching
    // entry sends its command.
    if ((a.shortcut & 0xFFFF) == key && ((a.shortcut >> 16) & (FSHIFT | FCONTROL | FALT)) == modifiers) {
      // A high word of 1 marks the command as coming from an accelerator.
      SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(a.command), 1), 0);
      return true;
    }
  }
  return false;
}

bool WTWindow::RaiseCommonEvent(MSG* msg) {
  std::uint32_t unitId;
  std::uint32_t flags = 0;
  // Events on the window itself carry unit 0. A message for a window that maps to no component
  // raises nothing.
  if (msg->hwnd == hwnd_) {
    unitId = 0;
  } else {
    UnitRecord* unit = ComponentOf(msg->hwnd);
    if (!unit) return false;
    unitId = unit->unitId;
    flags = ClassFlags(*unit);
  }
  std::int32_t event;
  std::vector<std::int32_t> args;
  // Mouse messages carry Ctrl and Shift in wParam but no Alt flag, so Alt is read from the key
  // state. The encoding is the same as KeyState's.
  auto mouseState = [&] {
    return ((msg->wParam & MK_CONTROL) ? 1 : 0) | ((msg->wParam & MK_SHIFT) ? 2 : 0) | (Down(VK_MENU) ? 4 : 0);
  };
  auto point = [&] {
    // The coordinates are signed 16-bit, so points left of or above the window stay negative.
    args = {static_cast<std::int16_t>(LOWORD(msg->lParam)), static_cast<std::int16_t>(HIWORD(msg->lParam)),
            mouseState()};
  };
  switch (msg->message) {
    case WM_LBUTTONDOWN: event = common_event::kLeftDown; point(); break;
    case WM_LBUTTONUP: event = common_event::kLeftUp; point(); break;
    case WM_LBUTTONDBLCLK: event = common_event::kLeftDoubleClick; point(); break;
    case WM_RBUTTONDOWN: event = common_event::kRightDown; point(); break;
    case WM_RBUTTONUP: event = common_event::kRightUp; point(); break;
    case WM_MOUSEMOVE: event = common_event::kMouseMove; point(); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      event = common_event::kKeyDown;
      args = {static_cast<std::int32_t>(msg->wParam & 0x1FFF), KeyState()};
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      event = common_event::kKeyUp;
      args = {static_cast<std::int32_t>(msg->wParam & 0x1FFF), KeyState()};
      break;
    case WM_CHAR: event = common_event::kCharacter; args = {static_cast<std::int32_t>(msg->wParam)}; break;
    case WM_MOUSEWHEEL:
      event = common_event::kWheel;
      // The wheel delta is counted in steps of 120: 240 gives 2, and -120 gives -1.
      args = {static_cast<std::int16_t>(HIWORD(msg->wParam)) / 120, mouseState()};
      break;
    default: return false;
  }
  EventRequest request;
  request.windowId = windowId_;
  request.unitId = unitId;
  request.event = event;
  request.argumentCount = static_cast<std::int32_t>(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) request.arguments[i] = args[i];
  const HWND self = hwnd_;
  FormManager::Instance().RaiseEvent(request);
  // The window may be destroyed by the event. The message is then treated as handled.
  if (!IsWindow(self)) return true;
  // A result flag of 1 with a result of 0 swallows the message. For a character, a nonzero result
  // replaces it instead, so a handler returning 65 makes the control receive character 65.
  if (request.resultFlag == 1) {
    if (event == common_event::kCharacter) {
      if (request.result == 0) return true;
      msg->wParam = static_cast<WPARAM>(static_cast<std::uint32_t>(request.result));
    } else if (request.result == 0) {
      return true;
    }
  }
  // Only the window itself, or units whose class has kDragsWindow, start a drag.
  if (msg->message == WM_LBUTTONDOWN && props_.dragAnywhere &&
      (unitId == 0 || (flags & class_flag::kDragsWindow))) {
    ReleaseCapture();
    // Releasing the capture and sending a caption click hands the press to the system's move loop,
    // which then drags the window.
    SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), 0);
    return true;
  }
  return false;
}

bool WTWindow::HandleNavigationKey(MSG* msg, UnitRecord* focused) {
  const UINT vk = static_cast<UINT>(msg->wParam);
  const bool ctrl = Down(VK_CONTROL), shift = Down(VK_SHIFT), alt = Down(VK_MENU);
  std::uint32_t key = (vk & 0x1FFF) | (ctrl ? kCtrlBit : 0) | (shift ? kShiftBit : 0) | (alt ? kAltBit : 0);
  // Only these keys, and plain Alt with a letter or digit, are navigation. Every other key goes
  // straight on to its control.
  const bool navigation = vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_LEFT || vk == VK_UP ||
                          vk == VK_RIGHT || vk == VK_DOWN || vk == VK_F1 ||
                          (alt && !ctrl && !shift && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')));
  if (!navigation) return false;
  // A focused component can claim any navigation key through kWantsKey. It then receives the key
  // unchanged.
  if (focused && focused->object) {
    const UnitClass* cls = ClassOf(*focused);
    auto wants = cls ? cls->Entry<WantsKeyFn>(unit_request::kWantsKey) : nullptr;
    if (wants && wants(focused->object, static_cast<std::int32_t>(key))) return false;
  }
  // Alt is used only for mnemonics, and only without Ctrl or Shift. No combination with Ctrl ever
  // navigates.
  if (alt) return !ctrl && !shift && HandleMnemonic(vk);
  if (ctrl) return false;
  switch (vk) {
    case VK_TAB: return MoveFocus(!shift);
    // Shift+Enter is never taken.
    case VK_RETURN: return !shift && HandleEnter(focused);
    case VK_ESCAPE:
      if (!props_.escCloses || shift) return false;
      SendMessage(WM_CLOSE);
      return true;
    case VK_LEFT:
    case VK_UP: return !shift && HandleRadioArrow(focused, false);
    case VK_RIGHT:
    case VK_DOWN: return !shift && HandleRadioArrow(focused, true);
    case VK_F1:
      if (!props_.f1Help || shift) return false;
      OpenHelp();
      return true;
    default: return false;
  }
}

bool WTWindow::HandleEnter(UnitRecord* focused) {
  // A default button must be a live, enabled push button whose class reports it as the default.
  auto isDefault = [](UnitRecord& unit) {
    if (!(ClassFlags(unit) & class_flag::kPushButton) || !unit.object) return false;
    HWND h = FormManager::UnitWindow(unit);
    if (!h || !IsWindow(h) || !IsWindowEnabled(h)) return false;
    auto test = ClassOf(unit)->Entry<IsDefaultButtonFn>(unit_request::kIsDefaultButton);
    return test && test(unit.object) != 0;
  };
  // A focused default button always takes Enter, even when Enter normally moves the focus.
  if (focused && isDefault(*focused)) {
    FormManager::Instance().Raise(windowId_, focused->unitId, 0);
    return true;
  }
  if (props_.enterMovesFocus) return MoveFocus(true);
  WindowForm* form = Form();
  if (!form) return false;
  // Otherwise the first default button in record order is raised, whether or not it has the focus.
  for (std::size_t i = 1; i < form->units.size(); ++i) {
    UnitRecord& unit = form->units[i];
    if (unit.IsMenuItem() || !isDefault(unit)) continue;
    FormManager::Instance().Raise(windowId_, unit.unitId, 0);
    return true;
  }
  return false;
}

bool WTWindow::HandleRadioArrow(UnitRecord* focused, bool forward) {
  // The group is the radio boxes of the focus list that share this box's parent window, kept in
  // focus order. Disabled, hidden or non-tab-stop boxes are therefore skipped.
  if (!focused || !(ClassFlags(*focused) & class_flag::kRadioBox)) return false;
  HWND parent = ::GetParent(FormManager::UnitWindow(*focused));
  std::vector<UnitRecord*> group;
  for (UnitRecord* unit : FocusOrder()) {
    if ((ClassFlags(*unit) & class_flag::kRadioBox) && ::GetParent(FormManager::UnitWindow(*unit)) == parent) {
      group.push_back(unit);
    }
  }
  auto it = std::find(group.begin(), group.end(), focused);
  // A focused box outside the list, or one alone in its group, leaves the arrow key to the
  // control.
  if (it == group.end() || group.size() < 2) return false;
  UnitRecord* target;
  if (forward) {
    target = std::next(it) == group.end() ? group.front() : *std::next(it);
  } else {
    target = it == group.begin() ? group.back() : *std::prev(it);
  }
  SelectRadio(*target);
  return true;
}

bool WTWindow::HandleMnemonic(UINT vk) {
  WindowForm* form = Form();
  if (!form) return false;
  const char key = static_cast<char>(vk);
  // The first matching unit in record order wins.
  for (std::size_t i = 1; i < form->units.size(); ++i) {
    UnitRecord& unit = form->units[i];
    if (unit.IsMenuItem() || !unit.object) continue;
    std::uint32_t flags = ClassFlags(unit);
    if (flags & class_flag::kWindowless) continue;
    if (!(flags & (class_flag::kCheckBox | class_flag::kRadioBox | class_flag::kPushButton | class_flag::kLabel |
                   class_flag::kLabelLike))) continue;
    if (!LiveVisibleEnabled(unit) || !HasMnemonic(WindowText(FormManager::UnitWindow(unit)), key)) continue;
    // Buttons, check boxes and radio boxes act as if clicked. Labels only move the focus.
    if (flags & (class_flag::kCheckBox | class_flag::kRadioBox | class_flag::kPushButton)) {
      Click(unit);
      return true;
    }
    // A label hands the focus to the component that follows it in focus order.
    std::vector<UnitRecord*> order = FocusOrder();
    const std::size_t labelIndex = i;
    UnitRecord* target = nullptr;
    for (UnitRecord* candidate : order) {
      // Each entry points into form->units, so the pointer difference gives its record index.
      std::size_t at = static_cast<std::size_t>(candidate - form->units.data());
      // This finds the first entry that the sort places after the label: a higher focus word, or
      // an equal word with a lower index. A label at index 4 with word 3 therefore hands the focus
      // to a record at index 2 with word 3.
      if (candidate->focusOrder > unit.focusOrder || (candidate->focusOrder == unit.focusOrder && at < labelIndex)) {
        target = candidate;
        break;
      }
    }
    // Past the end of the list, the focus wraps to the first entry.
    if (!target && !order.empty()) target = order.front();
    if (target) SetFocus(FormManager::UnitWindow(*target));
    // The key counts as handled even when the list is empty and nothing receives the focus.
    return true;
  }
  return false;
}

void WTWindow::OpenHelp() {
  std::string file = props_.helpFile;
  // With no help file set, the name is taken from the executable's path, as RuntimeApp reports it.
  if (file.empty()) {
    const RuntimeApp& app = RuntimeApp::Instance();
    std::string exe = app.ExecutableDirectory();
    if (!exe.empty() && exe.back() != '/') exe += '/';
    exe += app.ExecutableFileName();
    std::size_t slash = exe.find_last_of('/');
    std::size_t dot = exe.find_last_of('.');
    // The extension is replaced only when the last dot lies in the file name. "C:/apps/demo.exe"
    // gives "C:/apps/demo.hlp", and "/x.d/run" gives "/x.d/run.hlp".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
      file = exe + ".hlp";
    } else {
      file = exe.substr(0, dot + 1) + "hlp";
    }
  }
  // A missing help file opens nothing and leaves helpOpened_ unchanged.
  if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  if (props_.helpTopic != 0) {
    WinHelpA(hwnd_, file.c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(props_.helpTopic));
  } else {
    WinHelpA(hwnd_, file.c_str(), HELP_FINDER, 0);
  }
  // This is set after either help call, without checking that call's result.
  helpOpened_ = true;
}

}  // namespace ondra
