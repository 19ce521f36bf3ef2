// WTWindow: the live window of a loaded form. This is the seed of the window
// unit: it creates the top-level window with its frame, caption and size,
// hosts the units, keeps the state that loading, modal state and destruction
// need, and serves the window's own properties that are stored as data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework.h"
#include "runtime/windows/unit_interface.h"

namespace ondra {

// The window unit's own properties as its KindData carries them.
struct WindowProperties {
  std::int32_t border = 2;
  std::int32_t pictureMode = 1;
  std::uint32_t backgroundColour = 0xFF000000;
  std::int32_t maximiseBox = 0;
  std::int32_t minimiseBox = 1;
  std::int32_t controlBox = 1;
  std::int32_t position = 1;
  std::int32_t movable = 1;
  std::int32_t soundPlayMode = 0;
  std::int32_t enterMovesFocus = 0;
  std::int32_t escCloses = 1;
  std::int32_t f1Help = 0;
  std::int32_t helpTopic = 0;
  std::int32_t showInTaskBar = 1;
  std::int32_t dragAnywhere = 0;
  std::int32_t shape = 0;
  std::int32_t alwaysOnTop = 0;
  std::int32_t titleStaysActive = 0;
  std::string className;
  std::vector<std::uint8_t> picture;
  std::vector<std::uint8_t> icon;
  std::vector<std::uint8_t> sound;
  std::string caption;
  std::string helpFile;
};

constexpr std::uint32_t kWindowKindVersion = 6;
// Fills props from a KindData block (defaults first); false for a damaged
// block or a version above the current one.
bool ReadWindowKindData(const void* data, std::int32_t length, WindowProperties& props);
std::vector<std::uint8_t> WriteWindowKindData(const WindowProperties& props);

// One accelerator: the key with its modifier bits and the command it sends.
struct Accelerator {
  std::uint32_t shortcut = 0;
  std::uint32_t command = 0;
};

class WTWindow : public platform::Wnd {
 public:
  static WTWindow* FromObject(void* unit) { return static_cast<WTWindow*>(static_cast<platform::Wnd*>(unit)); }

  std::uint32_t WindowId() const { return windowId_; }
  std::uint32_t UnitId() const { return unitId_; }
  WindowProperties& Properties() { return props_; }

  bool IsChildWindow() const { return child_; }
  bool Reloaded() const { return reload_; }
  void SetReloaded(bool reload) { reload_ = reload; }
  bool Modal() const { return modal_; }
  void SetModal(bool modal) { modal_ = modal; }
  std::vector<std::pair<HWND, bool>>& DisabledByModal() { return disabledByModal_; }
  bool Ready() const { return ready_; }
  bool ShowPending() const { return showPending_; }
  void SetShowPending(bool pending) { showPending_ = pending; }
  bool Closing() const { return closing_; }
  std::vector<Accelerator>& Accelerators() { return accelerators_; }

  // Sets the closing state and posts the deferred destroy, so that a window can
  // be destroyed from inside one of its own handlers.
  void RequestDeferredDestroy();
  // The user's close request: events 12 and then 1 may veto it.
  void Close();

  // The position property as it reads back: 2 minimised, 3 maximised, else 0.
  std::int32_t LivePosition() const;

  // ---- the window kind's UnitInterface
  static void* UnitInterface(std::int32_t request);

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  friend struct WindowKind;
  WTWindow() = default;
  bool Create(DWORD style, HWND owner, HMENU menu, int left, int top, int width, int height);

  std::uint32_t windowId_ = 0;
  std::uint32_t unitId_ = 0;
  WindowProperties props_;
  bool child_ = false;
  bool reload_ = false;
  bool modal_ = false;
  std::vector<std::pair<HWND, bool>> disabledByModal_;
  bool ready_ = false;
  bool showPending_ = false;
  bool firstActivation_ = true;
  bool closing_ = false;
  bool destroyedNotified_ = false;
  std::vector<Accelerator> accelerators_;
};

}  // namespace ondra
