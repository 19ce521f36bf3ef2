// The CheckBox and the RadioBox: the platform's automatic check box and
// automatic radio button with a caption or picture, colours and a font. The
// two kinds share this class; the RadioBox has no data binding and keeps a
// focus flag so that a keyboard focus change raises no Click.
#pragma once

#include <cstdint>

#include "units/core/button.h"
#include "units/core/kind_data.h"
#include "units/core/unit_base.h"

namespace ondra::units {

void* CheckBoxUnitInterface(std::int32_t request);
void* RadioBoxUnitInterface(std::int32_t request);


class CheckUnit : public UnitBase {
 public:
  static CheckUnit* Create(CheckKind kind, const void* kindData, std::int32_t length, DWORD style, HWND parent,
                           UINT id, int left, int top, int width, int height);
  ~CheckUnit() override;

  CheckKind Kind() const { return props_.kind; }
  const CheckProperties& Properties() const { return props_; }
  std::int32_t Put(std::int32_t own, const PropertyPair* value);
  // The steps of the write path (schema::WriteProperty): a property's own
  // side effect, and how the unit shows a change.
  void Apply(const PropertyRow<CheckProperties>& row, bool changed);
  void Show(OnChange change);
  bool Get(std::int32_t own, PropertyPair* out);

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  explicit CheckUnit(CheckKind kind) : props_(kind) {}
  void ReplaceBrush();
  void SetStyleFlag(DWORD bit, std::int32_t value);

  CheckProperties props_;
  UnitFont font_;
  ButtonImage image_;
  HBRUSH brush_ = nullptr;
  // Set while the platform handles a focus change of a RadioBox, which may
  // check it and report a click that the user did not make.
  bool passingFocus_ = false;
};

}  // namespace ondra::units
