// Helpers every standard control shares: its per-window state, talking to
// the parent, colours and fonts.
#pragma once

#include <memory>

#include "platform/user.h"
#include "platform/wintypes.h"

namespace platform::controls {

// Per-window state lives behind a window property owned by the control: it is
// made at WM_NCCREATE and deleted at WM_NCDESTROY, so a stale handle never
// reaches it. Each control class uses its own property name.
template <typename State>
State* StateOf(HWND hwnd, const char* prop) {
  return static_cast<State*>(GetPropA(hwnd, prop));
}
template <typename State>
State* AttachState(HWND hwnd, const char* prop, std::unique_ptr<State> state) {
  State* raw = state.release();
  if (!SetPropA(hwnd, prop, raw)) {
    delete raw;
    return nullptr;
  }
  return raw;
}
template <typename State>
void DetachState(HWND hwnd, const char* prop) {
  delete static_cast<State*>(RemovePropA(hwnd, prop));
}

DWORD StyleOf(HWND hwnd);
// WM_COMMAND(MAKEWPARAM(id, code), hwnd) to the parent. Returns false when
// the control was destroyed while the parent handled it.
bool NotifyParent(HWND hwnd, WORD code);

// Asks the parent (or the control itself when it has none) for the colours of
// a control: msg is one of the WM_CTLCOLOR messages. The DC gets the default
// colours first, so a parent that leaves them alone still gets a sane result;
// a null answer falls back to the default brush.
HBRUSH ControlColors(HWND hwnd, UINT msg, HDC dc);

// The font a control draws with: its own, or the default GUI font.
HFONT FontOrDefault(HFONT font);

// A 1-pixel line of a system colour, and a filled rectangle of one.
void FillSys(HDC dc, const RECT& r, int colorIndex);
void FillColor(HDC dc, const RECT& r, COLORREF color);

int Width(const RECT& r);
int Height(const RECT& r);

}  // namespace platform::controls
