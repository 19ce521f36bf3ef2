// The window unit's menu bar and commands, tray icon and background sound.
#include "runtime/windows/window_unit_menu.h"

#include <algorithm>
#include <cstring>

#include "platform/menu.h"
#include "platform/user.h"
#include "runtime/core/runtime_app.h"
#include "runtime/windows/form_manager.h"
#include "runtime/windows/win_form.h"

namespace ondra {
namespace {

// The shell's tray-icon record, kept by the window: there is no tray on this
// platform, so the record is what the window's events and clean-up need.
struct NotifyIconRecord {
  DWORD size = 88;
  HWND window = nullptr;
  UINT id = kTrayIconId;
  UINT flags = 7;  // message, icon, tip
  UINT callbackMessage = kTrayCallbackMessage;
  HICON icon = nullptr;
  char tip[64] = {};
};

bool IsWav(const std::vector<std::uint8_t>& d) {
  return d.size() >= 12 && std::memcmp(d.data(), "RIFF", 4) == 0 && std::memcmp(d.data() + 8, "WAVE", 4) == 0;
}
bool IsMidi(const std::vector<std::uint8_t>& d) { return d.size() >= 4 && std::memcmp(d.data(), "MThd", 4) == 0; }

}  // namespace

std::string ShortcutName(std::uint32_t shortcut) {
  std::string name;
  const std::uint32_t modifiers = shortcut >> 16;
  if (modifiers & FCONTROL) name += "Ctrl+";
  if (modifiers & FSHIFT) name += "Shift+";
  if (modifiers & FALT) name += "Alt+";
  const UINT vk = shortcut & 0xFFFF;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    name += static_cast<char>(vk);
  } else if (vk >= VK_F1 && vk < VK_F1 + 24) {
    name += "F" + std::to_string(vk - VK_F1 + 1);
  } else {
    switch (vk) {
      case VK_RETURN: name += "Enter"; break;
      case VK_ESCAPE: name += "Esc"; break;
      case VK_TAB: name += "Tab"; break;
      case VK_SPACE: name += "Space"; break;
      case VK_BACK: name += "Backspace"; break;
      case VK_DELETE: name += "Del"; break;
      case VK_INSERT: name += "Ins"; break;
      case VK_HOME: name += "Home"; break;
      case VK_END: name += "End"; break;
      case VK_PRIOR: name += "PgUp"; break;
      case VK_NEXT: name += "PgDn"; break;
      case VK_LEFT: name += "Left"; break;
      case VK_RIGHT: name += "Right"; break;
      case VK_UP: name += "Up"; break;
      case VK_DOWN: name += "Down"; break;
      default: name += "#" + std::to_string(vk); break;
    }
  }
  return name;
}

// ---------------------------------------------------------------- the window's menu bar

void WTWindow::RebuildMenu() {
  WindowForm* form = Form();
  if (!form || !hwnd_) return;
  bool any = std::any_of(form->units.begin(), form->units.end(), [](const UnitRecord& u) { return u.IsMenuItem(); });
  HMENU old = menu_;
  menu_ = nullptr;
  if (any) {
    // Items nest by their level: a level deeper than the item before opens
    // that item's sub-menu. An item's command is kMenuCommandBase plus its record index,
    // the number that its shortcut's accelerator sends too.
    HMENU bar = CreateMenu();
    struct Open {
      HMENU menu;
      std::uint32_t level;
    };
    std::vector<Open> stack{{bar, 0}};
    for (std::size_t k = 0; k < form->units.size(); ++k) {
      const UnitRecord& item = form->units[k];
      if (!item.IsMenuItem()) continue;
      const std::uint32_t level = item.menuLevel;
      while (stack.size() > 1 && stack.back().level > level) stack.pop_back();
      if (level > stack.back().level) {
        // The previous item of the enclosing menu becomes a popup.
        HMENU parent = stack.back().menu;
        const int count = GetMenuItemCount(parent);
        const auto* items = platform::MenuItems(parent);
        if (count > 0 && !(items->back().flags & (MF_POPUP | MF_SEPARATOR))) {
          HMENU sub = CreatePopupMenu();
          const platform::MenuItem last = items->back();
          ModifyMenuA(parent, static_cast<UINT>(count - 1), MF_BYPOSITION | last.flags | MF_POPUP,
                      reinterpret_cast<UINT_PTR>(sub), last.text.c_str());
          stack.push_back({sub, level});
        }
      }
      if (item.menuState & menu_state::kHidden) continue;
      HMENU target = stack.back().menu;
      if (item.menuCaption == "-") {
        AppendMenuA(target, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      UINT flags = MF_STRING;
      if (item.menuState & menu_state::kChecked) flags |= MF_CHECKED;
      if (item.menuState & menu_state::kDisabled) flags |= MF_GRAYED;
      std::string text = item.menuCaption;
      if (item.menuShortcut) text += "\t" + ShortcutName(item.menuShortcut);
      AppendMenuA(target, flags, kMenuCommandBase + k, text.c_str());
    }
    menu_ = bar;
  }
  SetMenu(hwnd_, menu_);
  if (old) DestroyMenu(old);
  std::vector<Accelerator> table;
  for (std::size_t k = 0; k < form->units.size(); ++k) {
    const UnitRecord& u = form->units[k];
    if (u.IsMenuItem() && u.menuShortcut)
      table.push_back({u.menuShortcut, static_cast<std::uint32_t>(kMenuCommandBase + k)});
  }
  accelerators_ = std::move(table);
}

void WTWindow::OnCommand(WPARAM wParam) {
  WindowForm* form = Form();
  std::size_t k = LOWORD(wParam) - kMenuCommandBase;
  if (!form || k >= form->units.size() || !form->units[k].IsMenuItem()) return;
  const UnitRecord& item = form->units[k];
  // Hidden and greyed items cannot be chosen, by their shortcut either.
  if (item.menuState & (menu_state::kHidden | menu_state::kDisabled)) return;
  FormManager::Instance().Raise(windowId_, item.unitId, 0);
}

// ---------------------------------------------------------------- the tray icon

void WTWindow::SetTrayIcon(HICON icon, const char* tip) {
  NotifyIconRecord record;
  record.window = hwnd_;
  record.icon = icon;
  if (tip) std::strncpy(record.tip, tip, 62);
  HICON old = trayIcon_;
  if (!icon) {
    trayIcon_ = nullptr;
    trayTip_.clear();
  } else {
    trayIcon_ = record.icon;
    trayTip_ = record.tip;
  }
  if (old && old != icon) DestroyIcon(old);
}

void WTWindow::OnTrayMessage(LPARAM lParam) {
  std::int32_t action = 0;
  switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONUP: action = 1; break;
    case WM_LBUTTONDBLCLK: action = 2; break;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: action = 3; break;
    default: return;
  }
  FormManager::Instance().Raise(windowId_, 0, window_event::kTrayAction, {action});
}

// ---------------------------------------------------------------- the background sound

void WTWindow::StartSound() {
  // Child windows never play; play mode 2 keeps the sound silent.
  if (child_ || props_.sound.empty() || props_.soundPlayMode == 2) return;
  if (!IsWav(props_.sound) && !IsMidi(props_.sound)) return;
  soundPlaying_ = true;
  if (SoundService* sound = RuntimeApp::Instance().GetSoundService()) {
    sound_ = sound->Play(props_.sound.data(), static_cast<std::uint32_t>(props_.sound.size()),
                         props_.soundPlayMode == 1);
  }
}

void WTWindow::StopSound() {
  if (!soundPlaying_) return;
  soundPlaying_ = false;
  // Only this window's own sound: other windows keep playing theirs.
  const std::uint32_t handle = sound_;
  sound_ = 0;
  if (SoundService* sound = RuntimeApp::Instance().GetSoundService(); sound && handle) sound->Stop(handle);
}

}  // namespace ondra
