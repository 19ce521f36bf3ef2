// The accessible tree: each window's answer to WM_GETACCESSIBLE, the layer's
// answers for windows that give none, the states the layer knows better than
// any window (shown, enabled, focused), and the rule that names an entry by
// the label beside it.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "platform/accessible.h"
#include "platform/controls.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace platform::a11y {
namespace {

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  int n = GetClassNameA(hwnd, name, sizeof name);
  return std::string(name, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace

std::string TextOf(HWND hwnd) {
  int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  int n = GetWindowTextA(hwnd, text.data(), length + 1);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

namespace {

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The layer's answer for BUTTON: the role follows the style.
void DescribeButton(HWND hwnd, AccessibleInfo* info) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const std::string caption = TextOf(hwnd);
  info->name = StripMnemonic(caption);
  info->shortcut = MnemonicShortcut(caption);
  info->actions = {"click"};
  const bool checked = SendMessageA(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      info->role = (style & BS_PUSHLIKE) ? Role::ToggleButton : Role::CheckBox;
      info->states |= kCheckable;
      if (checked) info->states |= (style & BS_PUSHLIKE) ? kChecked | kPressed : kChecked;
      break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      info->role = Role::RadioButton;
      info->states |= kCheckable;
      if (checked) info->states |= kChecked;
      break;
    case BS_GROUPBOX:
      info->role = Role::Panel;
      info->actions.clear();
      break;
    case BS_DEFPUSHBUTTON:
      info->role = Role::PushButton;
      info->states |= kDefault;
      break;
    default: info->role = Role::PushButton; break;
  }
}

void DescribeEdit(HWND hwnd, AccessibleInfo* info) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  info->password = (style & ES_PASSWORD) != 0;
  info->role = info->password ? Role::PasswordText : Role::Entry;
  info->text = true;
  if (!(style & ES_READONLY)) info->states |= kEditable;
  info->states |= (style & ES_MULTILINE) ? kMultiLine : kSingleLine;
}

void DescribeUpDown(HWND hwnd, AccessibleInfo* info) {
  info->role = Role::SpinButton;
  info->value = true;
  int low = 0, high = 0;
  SendMessageA(hwnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  info->current = static_cast<double>(static_cast<int>(SendMessageA(hwnd, UDM_GETPOS32, 0, 0)));
  info->minimum = std::min(low, high);
  info->maximum = std::max(low, high);
}

// The answer of windows that give none.
void DescribeByClass(HWND hwnd, AccessibleInfo* info) {
  const std::string cls = ClassOf(hwnd);
  if (cls == WC_BUTTONA) return DescribeButton(hwnd, info);
  if (cls == WC_EDITA) return DescribeEdit(hwnd, info);
  if (cls == UPDOWN_CLASSA) return DescribeUpDown(hwnd, info);
  if (cls == "_Ondra_MsgBoxButton") {
    const std::string caption = TextOf(hwnd);
    info->role = Role::PushButton;
    info->name = StripMnemonic(caption);
    info->shortcut = MnemonicShortcut(caption);
    info->actions = {"click"};
    return;
  }
  if (!GetParent(hwnd) || !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) {
    info->role = Role::Frame;
    info->name = TextOf(hwnd);
    return;
  }
  info->role = Role::Panel;
}

bool NeedsLabel(Role role) {
  return role == Role::Entry || role == Role::PasswordText || role == Role::SpinButton;
}

bool Focusable(HWND hwnd, const AccessibleInfo& info) {
  switch (info.role) {
    case Role::PushButton:
    case Role::ToggleButton:
    case Role::CheckBox:
    case Role::RadioButton:
    case Role::Entry:
    case Role::PasswordText:
    case Role::SpinButton:
    case Role::PageTabList:
    case Role::Frame:
    case Role::Alert: return true;
    default: return (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP) != 0;
  }
}

// The top-level windows that lost the desktop's focus to another program.
std::vector<HWND>& WithoutDesktopFocus() {
  static auto* tops = new std::vector<HWND>;
  return *tops;
}

bool HoldsDesktopFocus(HWND top) {
  const auto& lost = WithoutDesktopFocus();
  return std::find(lost.begin(), lost.end(), top) == lost.end();
}

// The answer with the layer's states, without the label rule.
bool DescribeOwn(HWND hwnd, AccessibleInfo* info) {
  // Only the calling thread's windows are asked: a window of another thread
  // answers only when that thread looks at its queue, and the caller (the
  // bridge, serving a screen reader) must not wait for it.
  if (!IsWindow(hwnd) || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return false;
  *info = AccessibleInfo{};
  if (!SendMessageA(hwnd, WM_GETACCESSIBLE, 0, reinterpret_cast<LPARAM>(info)) || info->role == Role::Unknown) {
    const bool ignored = info->ignored;
    *info = AccessibleInfo{};
    info->ignored = ignored;
    if (!IsWindow(hwnd)) return false;
    DescribeByClass(hwnd, info);
  }
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if (style & WS_VISIBLE) info->states |= kVisible;
  if (IsWindowVisible(hwnd) && !IsIconic(GetAncestor(hwnd, GA_ROOT))) info->states |= kShowing;
  if (IsWindowEnabled(hwnd)) info->states |= kEnabled;
  if (Focusable(hwnd, *info)) info->states |= kFocusable;
  if (GetFocus() == hwnd) info->states |= kFocused;
  if (!(style & WS_CHILD) && GetActiveWindow() == hwnd && HoldsDesktopFocus(hwnd)) info->states |= kActive;
  return true;
}

// Vertical overlap of two rectangles, as a share of the lower one's height.
bool SameRow(const RECT& a, const RECT& b) {
  const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  const int height = std::min(a.bottom - a.top, b.bottom - b.top);
  return height > 0 && overlap * 2 >= height;
}

bool SameColumn(const RECT& a, const RECT& b) {
  return std::min(a.right, b.right) > std::max(a.left, b.left);
}

}  // namespace

std::string StripMnemonic(const std::string& caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(caption[i]);
    if (IsLead(c) && i + 1 < caption.size()) {
      out += caption.substr(i, 2);
      ++i;
    } else if (c == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string MnemonicShortcut(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(caption[i]);
    if (IsLead(c)) {
      ++i;
    } else if (c == '&') {
      const unsigned char next = static_cast<unsigned char>(caption[i + 1]);
      if (next == '&') {
        ++i;
      } else if (next > ' ' && next < 0x80) {
        return std::string("Alt+") + static_cast<char>(std::toupper(next));
      } else {
        return {};
      }
    }
  }
  return {};
}

int CharCount(const std::string& gbk) { return CharOffset(gbk, gbk.size()); }

std::size_t ByteOffset(const std::string& gbk, int chars) {
  std::size_t i = 0;
  for (int n = 0; n < chars && i < gbk.size(); ++n)
    i += (IsLead(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size()) ? 2 : 1;
  return i;
}

int CharOffset(const std::string& gbk, std::size_t bytes) {
  int n = 0;
  for (std::size_t i = 0; i < gbk.size() && i < bytes; ++n)
    i += (IsLead(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size()) ? 2 : 1;
  return n;
}

std::string WindowText(HWND hwnd) {
  std::string text = TextOf(hwnd);
  if (GetWindowLongA(hwnd, GWL_STYLE) & ES_PASSWORD && ClassOf(hwnd) == WC_EDITA)
    text.assign(static_cast<std::size_t>(CharCount(text)), '*');
  return text;
}

// Children are read in rows, top to bottom and left to right in each row,
// the way the eye reads a form (creation order need not follow it). A row
// is what lies level with its first window's middle.
std::vector<HWND> Children(HWND hwnd) {
  struct Placed {
    HWND hwnd;
    RECT rect;
  };
  std::vector<Placed> all;
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    AccessibleInfo info;
    if (!DescribeOwn(c, &info) || info.ignored) continue;
    Placed p{c, {}};
    GetWindowRect(c, &p.rect);
    all.push_back(p);
  }
  auto middle = [](const RECT& r) { return (r.top + r.bottom) / 2; };
  std::stable_sort(all.begin(), all.end(),
                   [&](const Placed& a, const Placed& b) { return middle(a.rect) < middle(b.rect); });
  std::vector<HWND> out;
  for (std::size_t i = 0; i < all.size();) {
    std::size_t j = i + 1;
    while (j < all.size() && middle(all[j].rect) < all[i].rect.bottom) ++j;
    std::stable_sort(all.begin() + static_cast<std::ptrdiff_t>(i), all.begin() + static_cast<std::ptrdiff_t>(j),
                     [](const Placed& a, const Placed& b) { return a.rect.left < b.rect.left; });
    for (std::size_t k = i; k < j; ++k) out.push_back(all[k].hwnd);
    i = j;
  }
  return out;
}

namespace {
BOOL CALLBACK CollectTop(HWND hwnd, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
  return TRUE;
}
}  // namespace

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  EnumWindows(&CollectTop, reinterpret_cast<LPARAM>(&all));
  std::vector<HWND> out;
  // EnumWindows goes topmost first; the newest window is on top.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (GetWindowThreadProcessId(*it, nullptr) != GetCurrentThreadId() || !IsWindowVisible(*it)) continue;
    AccessibleInfo info;
    if (DescribeOwn(*it, &info) && !info.ignored) out.push_back(*it);
  }
  return out;
}

void SetDesktopFocus(HWND top, bool focused) {
  auto& lost = WithoutDesktopFocus();
  std::erase(lost, top);
  if (!focused) lost.push_back(top);
}

HWND LabelledBy(HWND entry) {
  HWND parent = GetParent(entry);
  if (!parent || !(GetWindowLongA(entry, GWL_STYLE) & WS_CHILD)) return nullptr;
  RECT me{};
  GetWindowRect(entry, &me);
  const bool shown = IsWindowVisible(entry) != FALSE;
  HWND beside = nullptr, above = nullptr;
  int besideGap = 0, aboveGap = 0;
  // A little slack: a label may reach a few pixels into its entry's frame.
  constexpr int kSlack = 4;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c == entry || (IsWindowVisible(c) != FALSE) != shown) continue;
    AccessibleInfo info;
    if (!DescribeOwn(c, &info) || info.ignored || info.role != Role::Label || info.name.empty()) continue;
    RECT r{};
    GetWindowRect(c, &r);
    if (r.right <= me.left + kSlack && SameRow(r, me)) {
      const int gap = me.left - r.right;
      if (!beside || gap < besideGap) beside = c, besideGap = gap;
    } else if (r.bottom <= me.top + kSlack && SameColumn(r, me)) {
      const int gap = me.top - r.bottom;
      if (gap <= me.bottom - me.top && (!above || gap < aboveGap)) above = c, aboveGap = gap;
    }
  }
  // The closer one; as close, the one beside.
  if (beside && above) return besideGap <= aboveGap ? beside : above;
  return beside ? beside : above;
}

std::vector<HWND> RadioGroup(HWND radio) {
  std::vector<HWND> group;
  HWND parent = GetParent(radio);
  if (!parent) return group;
  const bool shown = IsWindowVisible(radio) != FALSE;
  for (HWND c : Children(parent)) {
    AccessibleInfo info;
    if ((IsWindowVisible(c) != FALSE) == shown && DescribeOwn(c, &info) && info.role == Role::RadioButton)
      group.push_back(c);
  }
  return group;
}

bool IsRadioGroup(HWND panel) {
  for (HWND c = GetWindow(panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    AccessibleInfo info;
    if (DescribeOwn(c, &info) && info.role == Role::RadioButton) return true;
  }
  return false;
}

HWND RowLabel(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent || !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) return nullptr;
  RECT me{};
  GetWindowRect(hwnd, &me);
  const bool shown = IsWindowVisible(hwnd) != FALSE;
  HWND first = nullptr;
  RECT firstRect{};
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c == hwnd || (IsWindowVisible(c) != FALSE) != shown) continue;
    AccessibleInfo info;
    if (!DescribeOwn(c, &info) || info.ignored || info.role != Role::Label || info.name.empty()) continue;
    RECT r{};
    GetWindowRect(c, &r);
    if (r.right <= me.left + 4 && SameRow(r, me) && (!first || r.left < firstRect.left)) first = c, firstRect = r;
  }
  return first;
}

std::vector<HWND> EntryLabels(HWND entry) {
  // Only what is shown names what is shown: hidden steps keep their labels
  // at the same places.
  if (!IsWindowVisible(entry)) return {};
  HWND parent = GetParent(entry);
  RECT me{};
  GetWindowRect(entry, &me);
  // The labels to its left on its row, back to the nearest other control.
  struct Placed {
    HWND hwnd;
    RECT rect;
  };
  std::vector<Placed> labels;
  int wall = INT_MIN;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c == entry || !IsWindowVisible(c)) continue;
    AccessibleInfo info;
    if (!DescribeOwn(c, &info) || info.ignored) continue;
    RECT r{};
    GetWindowRect(c, &r);
    if (r.right > me.left + 4 || !SameRow(r, me)) continue;
    if (info.role == Role::Label && !info.name.empty()) labels.push_back({c, r});
    else wall = std::max(wall, static_cast<int>(r.right));
  }
  std::erase_if(labels, [wall](const Placed& p) { return p.rect.left < wall; });
  std::sort(labels.begin(), labels.end(), [](const Placed& a, const Placed& b) { return a.rect.left < b.rect.left; });
  // When the closest label is one above, it alone names the entry.
  const HWND nearest = LabelledBy(entry);
  std::vector<HWND> out;
  for (const Placed& p : labels) out.push_back(p.hwnd);
  if (std::find(out.begin(), out.end(), nearest) == out.end()) out.assign(nearest ? 1 : 0, nearest);
  return out;
}

bool Describe(HWND hwnd, AccessibleInfo* info) {
  if (!DescribeOwn(hwnd, info)) return false;
  if (!info->name.empty()) return true;
  AccessibleInfo named;
  if (NeedsLabel(info->role)) {
    for (HWND l : EntryLabels(hwnd))
      if (DescribeOwn(l, &named)) info->name += (info->name.empty() ? "" : " ") + named.name;
    return true;
  }
  HWND label = nullptr;
  if (info->role == Role::Panel && IsRadioGroup(hwnd)) label = RowLabel(hwnd);
  if (label && DescribeOwn(label, &named)) info->name = named.name;
  // A group's nearer caption, when another label names it, explains it.
  if (info->role == Role::Panel && label && info->description.empty()) {
    HWND nearer = LabelledBy(hwnd);
    if (nearer && nearer != label && DescribeOwn(nearer, &named)) info->description = named.name;
  }
  return true;
}

bool DoAction(HWND hwnd, int item, int action) {
  if (!IsWindow(hwnd) || item < 0 || action < 0) return false;
  if (SendMessageA(hwnd, WM_ACCESSIBLEACTION, static_cast<WPARAM>(item), action)) return true;
  AccessibleInfo info;
  if (item != 0 || !Describe(hwnd, &info) || static_cast<std::size_t>(action) >= info.actions.size()) return false;
  if (!(info.states & kEnabled) || !(info.states & kShowing)) return false;
  const std::string cls = ClassOf(hwnd);
  if (cls == WC_BUTTONA) {
    // Pressed the way a mouse presses it, through the queue, so that the
    // application sees the same messages as for a click and the caller
    // (a screen reader waiting for its answer) is not held up by what the
    // click starts.
    RECT r{};
    GetClientRect(hwnd, &r);
    const LPARAM at = MAKELPARAM(static_cast<WORD>(r.right / 2), static_cast<WORD>(r.bottom / 2));
    PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(hwnd, WM_LBUTTONUP, 0, at);
    return true;
  }
  if (cls == "_Ondra_MsgBoxButton") {
    PostMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
    return true;
  }
  return false;
}

}  // namespace platform::a11y
