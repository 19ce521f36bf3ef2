// The window object of an edit box's up-down control. The control reports
// to the box's parent; the parent reflects those reports back here, and this
// object hands them to the box it belongs to.
#pragma once

#include "platform/framework.h"

namespace ondra::units {

class EditBox;

class EditBoxSpin final : public platform::Wnd {
 public:
  explicit EditBoxSpin(EditBox& box) : box_(box) {}
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  EditBox& box_;
};

}  // namespace ondra::units
