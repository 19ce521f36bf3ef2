// The picture box unit ("图片框", "PicBox"): a picture over a background
// colour, drawn in one of three modes, animated when it is a GIF, and a
// container whose child units get their notifications back as on a form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pictures/picture.h"
#include "pictures/player.h"
#include "units/core/pic_box_data.h"
#include "units/core/unit_base.h"

namespace ondra::units {

// The kind's UnitInterface: unit_request kCreateUnit, kPutProperty,
// kSaveKindData, kGetProperty and kVisitTexts.
void* PicBoxUnitInterface(std::int32_t request);

constexpr char kPicBoxClass[] = "_Ondra_PicBox";

class PicBox final : public UnitBase {
 public:
  ~PicBox() override;

  static PicBox* Create(const void* kindData, std::int32_t length, DWORD baseStyle, HWND parent, UINT controlId,
                        int left, int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey,
                        std::int32_t designFlag);

  std::int32_t Put(std::int32_t index, const PropertyPair* value);
  // The steps of the write path (schema::WriteProperty): a property's own
  // side effect, and how the unit shows a change.
  void Apply(const PropertyRow<PicBoxProperties>& row, bool changed);
  void Show(OnChange change);
  bool Get(std::int32_t index, PropertyPair* out);
  std::vector<std::uint8_t> Save() const { return props_.Write(); }

  const PicBoxProperties& Props() const { return props_; }
  bool HasPicture() const { return decoded_ || player_; }
  pictures::GifPlayer* Player() const { return player_.get(); }

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  PicBox() = default;
  static LRESULT CALLBACK GuardProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  void ApplyBackColour();
  void LoadPicture();
  void ReleasePicture();
  void PaintInto(HDC dc);

  PicBoxProperties props_;
  bool animation_ = true;  // the run-time animation flag
  COLORREF background_ = 0;
  HBRUSH brush_ = nullptr;
  pictures::PicturePtr decoded_;
  std::unique_ptr<pictures::GifPlayer> player_;
  // Children whose command notification is being passed back to them now.
  std::set<HWND> passing_;
};

}  // namespace ondra::units
