// The picture box's own properties, their table and their KindData form.
//
// Layout (version 2; versions 0 and 1 stop after Picture): version; Border,
// BackColor, PictureMode, Animate (32-bit); Picture (byte set); DataSource,
// DataColumn (texts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "units/core/property_schema.h"

namespace ondra::units {

// Own property numbers (property number - 8).
namespace pic_box_property {
enum : std::int32_t { kBorder, kBackColor, kPicture, kPictureMode, kAnimate, kDataSource, kDataColumn, kCount };
}  // namespace pic_box_property

struct PicBoxProperties {
  static constexpr std::uint32_t kVersion = 2;

  PicBoxProperties();  // the table's defaults

  std::int32_t border = 0;
  std::uint32_t backColor = 0;  // the button face by default
  std::vector<std::uint8_t> picture;
  std::int32_t pictureMode = 0;
  std::int32_t animate = 0;
  std::string dataSource;
  std::string dataColumn;

  // Resets to the defaults, then reads; false for a short block or a later
  // version. Choices are clamped as a write would clamp them.
  bool Read(const void* data, std::size_t length);
  std::vector<std::uint8_t> Write() const;
};

const KindSchema<PicBoxProperties>& PicBoxSchema();

}  // namespace ondra::units
