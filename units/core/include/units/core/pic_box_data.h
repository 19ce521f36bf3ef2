#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ondra::units {

// The picture box's own properties and their KindData form.
//
// Layout (version 2; versions 0 and 1 stop after Picture): version; Border,
// BackColor, PictureMode, Animate (32-bit); Picture (byte set); DataSource,
// DataColumn (texts).
struct PicBoxProps {
  static constexpr std::uint32_t kVersion = 2;

  std::int32_t border = 0;
  std::uint32_t backColor = 0xFF000000;  // the button face
  std::vector<std::uint8_t> picture;
  std::int32_t pictureMode = 0;
  std::int32_t animate = 1;
  std::string dataSource;
  std::string dataColumn;

  // Resets to the defaults, then reads; false for a short block or a later
  // version. Choices are clamped as a write would clamp them.
  bool Read(const void* data, std::size_t length);
  std::vector<std::uint8_t> Write() const;
};

}  // namespace ondra::units
