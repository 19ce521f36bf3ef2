#include "units/core/pic_box_data.h"

#include "units/core/unit_base.h"

namespace ondra::units {

bool PicBoxProps::Read(const void* data, std::size_t length) {
  *this = PicBoxProps{};
  KindReader r(data, length);
  std::uint32_t version = 0, back = backColor;
  if (!r.U32(version) || version > kVersion) return false;
  r.I32(border);
  r.U32(back);
  r.I32(pictureMode);
  r.I32(animate);
  r.Bytes(picture);
  if (version == kVersion) {
    r.Text(dataSource);
    r.Text(dataColumn);
  }
  if (!r.Ok()) return false;
  backColor = back;
  border = ClampChoice(border, 5);
  pictureMode = ClampChoice(pictureMode, 2);
  animate = animate != 0 ? 1 : 0;
  return true;
}

std::vector<std::uint8_t> PicBoxProps::Write() const {
  KindWriter w;
  w.U32(kVersion).I32(border).U32(backColor).I32(pictureMode).I32(animate);
  w.Bytes(picture).Text(dataSource).Text(dataColumn);
  return std::move(w.Data());
}

}  // namespace ondra::units
