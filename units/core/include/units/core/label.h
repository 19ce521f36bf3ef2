// The Label: a caption the user cannot edit over a plain, picture or
// gradient background, inside an optional border or painted gradient frame.
// Window class "_Ondra_Label"; it paints everything itself and takes no focus.
#pragma once

#include <cstdint>

#include "pictures/picture.h"
#include "units/core/kind_data.h"
#include "units/core/unit_base.h"

namespace ondra::units {

void* LabelUnitInterface(std::int32_t request);


class Label : public UnitBase {
 public:
  static Label* Create(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT id, int left,
                       int top, int width, int height);

  const LabelProperties& Properties() const { return props_; }
  std::int32_t Put(std::int32_t own, const PropertyPair* value);
  // The steps of the write path (schema::WriteProperty): a property's own
  // side effect, and how the unit shows a change.
  void Apply(const PropertyRow<LabelProperties>& row, bool changed);
  void Show(OnChange change);
  bool Get(std::int32_t own, PropertyPair* out);
  // The unit's KindData as it stands.
  std::vector<std::uint8_t> Save() const;

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  Label() = default;
  void Paint();
  // Paints the gradient frame of border 6; returns false when it was not
  // painted (fewer than two colours), so the text area keeps its size.
  bool PaintFrame(HDC dc, const RECT& client);
  // Draws the background picture into area, taking covered parts out of
  // fill (or dropping fill in tiled mode). False when there is no picture.
  bool PaintPicture(HDC dc, const RECT& area, const RECT& update, HRGN& fill);
  void PaintCaption(HDC dc, const RECT& area);

  LabelProperties props_;
  UnitFont font_;
  pictures::PicturePtr picture_;  // decoded on first paint
};

}  // namespace ondra::units
