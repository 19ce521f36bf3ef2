// The BUTTON class: push buttons, check boxes, radio buttons and group boxes.
#pragma once

#include "platform/wintypes.h"

namespace platform::controls {

struct ButtonState {
  WPARAM check = BST_UNCHECKED;  // BST_CHECKED / BST_INDETERMINATE
  bool pushed = false;           // drawn pressed
  bool focused = false;
  bool hot = false;              // the mouse is over it
  bool tracking = false;         // left button went down on it; capture held
  bool spaceDown = false;        // Space went down while focused
  bool trackingLeave = false;    // TrackMouseEvent asked for WM_MOUSELEAVE
  bool focusByMouse = false;     // the focus is being taken for a press
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;  // BM_SETIMAGE; owned by the caller
  HICON icon = nullptr;
};

// What a button looks like, from its style.
enum class ButtonKind { Push, CheckBox, Radio, GroupBox };
ButtonKind KindOf(DWORD style);
bool IsPushLike(DWORD style);  // drawn as a push button (also BS_PUSHLIKE boxes)

void PaintButton(HWND hwnd, HDC dc, const ButtonState& state);

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
