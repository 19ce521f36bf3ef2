// The Button: a platform BUTTON push button showing a caption or a picture,
// raising Click (event 0) and the focus events.
#pragma once

#include <cstdint>

#include "pictures/picture.h"
#include "units/core/kind_data.h"
#include "units/core/unit_base.h"

namespace ondra::units {

void* ButtonUnitInterface(std::int32_t request);


// A decoded picture rendered for a BUTTON control: icon and cursor pictures
// become an icon, every other kind a bitmap drawn against a background.
struct ButtonImage {
  pictures::PicturePtr picture;  // owns the icon of icon pictures
  HBITMAP bitmap = nullptr;      // owned

  ButtonImage() = default;
  ButtonImage(const ButtonImage&) = delete;
  ButtonImage& operator=(const ButtonImage&) = delete;
  ~ButtonImage() { Release(); }

  // Decodes and renders the bytes; false (and nothing kept) when they are
  // empty or do not make a picture.
  bool Make(const ByteSet& bytes, COLORREF background);
  void Release();
  HICON Icon() const { return picture && !bitmap ? picture->icon : nullptr; }
  // BS_ICON, BS_BITMAP or 0.
  DWORD StyleBits() const;
  // Sends BM_SETIMAGE with whatever was made.
  void SetOn(HWND button) const;
};

class Button : public UnitBase {
 public:
  static Button* Create(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT id, int left,
                        int top, int width, int height);

  const ButtonProperties& Properties() const { return props_; }
  std::int32_t Put(std::int32_t own, const PropertyPair* value);
  // The steps of the write path (schema::WriteProperty): a property's own
  // side effect, and how the unit shows a change.
  void Apply(const PropertyRow<ButtonProperties>& row, bool changed);
  void Show(OnChange change);
  bool Get(std::int32_t own, PropertyPair* out);
  // The unit's KindData as it stands.
  std::vector<std::uint8_t> Save() const;
  // Whether the live style makes this the default push button.
  bool IsDefault() const;

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  Button() = default;

  ButtonProperties props_;
  UnitFont font_;
  ButtonImage image_;
};

}  // namespace ondra::units
