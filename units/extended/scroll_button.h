// One of the tab control's two scroll buttons: four looks (normal, hot,
// pressed, disabled), built in (an arrow drawn as a shape at the device size)
// or from the program's scroll image list, or its caption on the control's
// background with a 3-D edge when that list has no image for it. It becomes
// hot when the pointer enters, and tells the control on button-up.
//
//   state     event                      next      effect
//   normal    pointer enters             hot       track leave
//   hot       pointer leaves             normal
//   hot       left button down           pressed   capture
//   pressed   left button up inside      hot       release, kScrollClickMessage to the control
//   pressed   left button up outside     normal    release
#pragma once

#include "platform/framework.h"

namespace ondra::tessary {

class CPageControl;

class ScrollButton : public platform::Wnd {
 public:
  enum class Side { Left, Right };
  ScrollButton(CPageControl& control, Side side) : control_(control), side_(side) {}

  bool Create(HWND parent, int id, const char* caption);
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  CPageControl& control_;
  Side side_;
  bool hot_ = false;
  bool pressed_ = false;
};

}  // namespace ondra::tessary
