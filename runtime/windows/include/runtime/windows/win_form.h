// WTWindow: the live window of a loaded form and the window unit's own
// behaviour: its properties and KindData, the frame styles, painting of the
// background, activation, closing with veto, keyboard navigation and
// mnemonics, the common mouse and key events of its units, shapes, the menu
// bar, the tray icon, help and the background sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ondra/contract/events.h"
#include "ondra/contract/unit_interface.h"
#include "pictures/picture.h"
#include "platform/framework.h"
#include "runtime/schema/window_properties.h"

namespace ondra {

struct WindowForm;
struct UnitRecord;

// Events of the window unit.
namespace window_event {
constexpr std::int32_t kCreated = 0, kCloseQuery = 1, kDestroyed = 2, kMoved = 3, kResized = 4, kActivated = 5,
                       kDeactivated = 6, kIdle = 7, kFirstActivation = 8, kTrayAction = 9, kShown = 10,
                       kHidden = 11, kCloseRequest = 12;
}  // namespace window_event


// One accelerator: the key with its modifier bits and the command it sends.
struct Accelerator {
  std::uint32_t shortcut = 0;
  std::uint32_t command = 0;
};

// The tray icon's id in its notifications (kTrayCallbackMessage).
constexpr UINT kTrayIconId = 100;

// Shapes 4 to 29 as polygon outlines: (x, y) pairs of 16-bit values in
// 0..32767, each outline closed by 0xFFFF. Shape n is outline n - 4.
std::vector<POINT> ShapeOutline(int shape, int width, int height);
// The window region of a shape for a window of this size; null for shape 0.
HRGN MakeShapeRegion(int shape, int width, int height);

class WTWindow : public platform::Wnd {
 public:
  static WTWindow* FromObject(void* unit) { return static_cast<WTWindow*>(static_cast<platform::Wnd*>(unit)); }
  ~WTWindow() override;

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
  // Set once the window has received WM_DESTROY.
  bool Destroyed() const { return destroyed_; }
  void SetClosing(bool closing) { closing_ = closing; }
  std::vector<Accelerator>& Accelerators() { return accelerators_; }

  // Sets the closing state and posts the deferred destroy, so that a window can
  // be destroyed from inside one of its own handlers.
  void RequestDeferredDestroy();
  // Sets the closing state, ends the modal state and destroys the window now.
  void DestroyNow();
  // The user's close request: events 12 and then 1 may veto it.
  void Close();

  // The position property as it reads back: 2 minimised, 3 maximised, else 0.
  std::int32_t LivePosition() const;

  // ---- applying properties to the live window
  void ApplyFrameStyles();
  void ApplyIcon();
  void ApplyShape();
  void ApplyAlwaysOnTop();
  void ApplyPosition();
  void Maximise();
  void StartSound();
  void StopSound();
  bool SoundPlaying() const { return soundPlaying_; }
  // After a change of the background colour or picture.
  void BackgroundChanged();
  HICON BigIcon() const { return bigIcon_; }
  HICON SmallIcon() const { return smallIcon_; }

  // ---- the tray icon: adds, replaces (icon) or removes (null icon) it. The
  // icon passes to the window, which destroys it when it is replaced.
  void SetTrayIcon(HICON icon, const char* tip);
  bool HasTrayIcon() const { return trayIcon_ != nullptr; }
  const std::string& TrayTip() const { return trayTip_; }

  // ---- the menu bar, built from the form's menu-item records
  void RebuildMenu();
  HMENU Menu() const { return menu_; }

  // ---- keyboard navigation
  // The component records that Tab reaches, in focus order.
  std::vector<UnitRecord*> FocusOrder();
  // Moves the focus to the next (or previous) component; false when there is none.
  bool MoveFocus(bool forward);
  // The component record whose window is or contains hwnd; null for none.
  UnitRecord* ComponentOf(HWND hwnd);

  // ---- the window kind's UnitInterface
  static void* UnitInterface(std::int32_t request);

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;

 private:
  friend struct WindowKind;
  WTWindow() = default;
  bool Create(DWORD style, HWND owner, HMENU menu, int left, int top, int width, int height);
  WindowForm* Form() const;
  void Paint();
  void OnActivate(bool active);
  void OnSetFocus();
  void OnCommand(WPARAM wParam);
  void OnTrayMessage(LPARAM lParam);
  void OnDestroy();
  // Keyboard and mouse handling of PreTranslateMessage.
  bool PreTranslateKeys(MSG* msg);
  bool RaiseCommonEvent(MSG* msg);
  bool HandleNavigationKey(MSG* msg, UnitRecord* focused);
  bool HandleEnter(UnitRecord* focused);
  bool HandleRadioArrow(UnitRecord* focused, bool forward);
  bool HandleMnemonic(UINT vk);
  void OpenHelp();
  // A radio box reached by keys: its group unchecked, itself checked, event 0, focus.
  void SelectRadio(UnitRecord& radio);
  void Click(UnitRecord& unit);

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
  bool destroyed_ = false;
  std::vector<Accelerator> accelerators_;
  HWND lastFocus_ = nullptr;
  HICON bigIcon_ = nullptr;    // made from the icon data, owned
  HICON smallIcon_ = nullptr;  // made from the icon data, owned
  HMENU menu_ = nullptr;
  HICON trayIcon_ = nullptr;
  std::string trayTip_;
  bool helpOpened_ = false;
  bool soundPlaying_ = false;
  std::uint32_t sound_ = 0;  // the handle of the sound this window started
  std::unique_ptr<pictures::DecodedPicture> picture_;  // decoded on first paint
  bool pictureTried_ = false;
};

}  // namespace ondra
