// Geometry of the classic frame, shared by its painter, its hit test and the
// caption-button tracker. All rectangles are in window coordinates.
#pragma once

#include "platform/wintypes.h"

namespace platform::frame {

enum class CaptionButton { None, Close, Maximize, Minimize };

struct FrameLayout {
  int border = 0;          // width of the outer frame (1, 3 or 4 pixels)
  bool thick = false;      // resizable border
  bool caption = false;
  RECT captionBar{};       // the gradient bar (the separator line lies below it)
  RECT icon{};             // empty when no icon place
  RECT close{};            // empty when absent
  RECT maximize{};
  RECT minimize{};
  bool maximizeEnabled = false;
  bool minimizeEnabled = false;
  RECT title{};            // where the title text goes
};

constexpr int kCaptionBar = 17;    // the caption's bar; one more line separates it from the client
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
constexpr int kSmallIcon = 16;

// Width of the outer frame for these styles (edges excluded).
int OuterFrame(DWORD style, DWORD exStyle);
FrameLayout LayoutFor(DWORD style, DWORD exStyle, int width, int height);
FrameLayout LayoutOf(HWND hwnd);

// The button under a window point, and whether the frame lets it be pressed.
CaptionButton ButtonAt(const FrameLayout& layout, POINT windowPoint);
LRESULT HitOfButton(CaptionButton b);
CaptionButton ButtonOfHit(LRESULT hit);

// The caption button being held down (drawn pressed while the pointer is on it).
struct PressedButton {
  HWND hwnd = nullptr;
  CaptionButton button = CaptionButton::None;
  bool down = false;  // pointer currently over the button
};
PressedButton& Pressed();

// Makes sure the calling thread's messages pass the caption-button tracker.
void EnsureTracker();

}  // namespace platform::frame
