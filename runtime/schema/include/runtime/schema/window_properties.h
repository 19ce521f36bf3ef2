// The window unit's own properties: the record, their numbers and their
// table (property_schema.h), which gives the KindData layout (version 6),
// the defaults, the clamp rules and the descriptor table that the core
// library's kind record lists. Header-only, so that the library can describe
// the kind without linking the window manager.
//
// Layout: version; Border, PictureMode, BackgroundColour, MaximiseBox,
// MinimiseBox, ControlBox, Position, Movable, SoundPlayMode, EnterMovesFocus,
// EscCloses, F1Help, HelpTopic (32-bit); ShowInTaskBar (version 2 on);
// DragAnywhere, Shape (3 on); AlwaysOnTop (4 on); TitleStaysActive (5 on);
// ClassName (6 on); Picture, Icon, Sound (byte sets); Caption, HelpFile (texts).
//
// Malformed input: a block that ends early or a length that runs past the end
// fails the read (the window is then not created); a version above the
// current one fails too. Values are taken as stored and clamped only when
// they are set at run time, except the choices, which are clamped on reading
// as well, so that a damaged block cannot select a border, mode or shape that
// does not exist.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/schema/property_schema.h"

namespace ondra {

constexpr std::uint32_t kWindowKindVersion = 6;

// Shapes 4 to 29 are polygon outlines (window_unit_shapes.cpp).
constexpr int kShapeCount = 30;

// Own property numbers of the window unit.
namespace window_property {
constexpr std::int32_t kCaption = 0, kBorder = 1, kBackgroundColour = 2, kPicture = 3, kPictureMode = 4,
                       kSound = 5, kSoundPlayMode = 6, kControlBox = 7, kMaximiseBox = 8, kMinimiseBox = 9,
                       kPosition = 10, kMovable = 11, kIcon = 12, kEnterMovesFocus = 13, kEscCloses = 14,
                       kF1Help = 15, kHelpFile = 16, kHelpTopic = 17, kShowInTaskBar = 18, kDragAnywhere = 19,
                       kShape = 20, kAlwaysOnTop = 21, kTitleStaysActive = 22, kClassName = 23, kCount = 24;
}  // namespace window_property

struct WindowProperties {
  WindowProperties();  // the table's defaults

  std::int32_t border = 0;
  std::int32_t pictureMode = 0;
  std::uint32_t backgroundColour = 0;
  std::int32_t maximiseBox = 0;
  std::int32_t minimiseBox = 0;
  std::int32_t controlBox = 0;
  std::int32_t position = 0;
  std::int32_t movable = 0;
  std::int32_t soundPlayMode = 0;
  std::int32_t enterMovesFocus = 0;
  std::int32_t escCloses = 0;
  std::int32_t f1Help = 0;
  std::int32_t helpTopic = 0;
  std::int32_t showInTaskBar = 0;
  std::int32_t dragAnywhere = 0;
  std::int32_t shape = 0;
  std::int32_t alwaysOnTop = 0;
  std::int32_t titleStaysActive = 0;
  std::string className;
  std::vector<std::uint8_t> picture;
  std::vector<std::uint8_t> icon;
  std::vector<std::uint8_t> sound;
  std::string caption;
  std::string helpFile;

  // Resets to the defaults, then reads the block; false for a damaged block
  // or a version above the current one (the record then holds the defaults).
  bool Read(const void* data, std::size_t length);
  std::vector<std::uint8_t> Write() const;
};

inline const schema::KindSchema<WindowProperties>& WindowSchema() {
  using W = WindowProperties;
  using namespace window_property;
  namespace pt = property_type;
  using schema::Choice;
  using schema::DefaultNumber;
  using schema::kKept;
  constexpr schema::OnChange kNone = schema::OnChange::kNone, kRepaint = schema::OnChange::kRepaint,
                             kRelayout = schema::OnChange::kRelayout;
  static const schema::PropertyRow<W> rows[] = {
      {kBorder, "Border", pt::kChoice, &W::border, DefaultNumber(2), Choice(6), kRelayout},
      {kPictureMode, "PictureMode", pt::kChoice, &W::pictureMode, DefaultNumber(1), Choice(3), kRepaint},
      {kBackgroundColour, "BackColor", pt::kBackgroundColour, &W::backgroundColour, DefaultNumber(0xFF000000), kKept,
       kRepaint},
      {kMaximiseBox, "MaxButton", pt::kLogical, &W::maximiseBox, DefaultNumber(0), kKept, kRelayout},
      {kMinimiseBox, "MinButton", pt::kLogical, &W::minimiseBox, DefaultNumber(1), kKept, kRelayout},
      {kControlBox, "ControlBox", pt::kLogical, &W::controlBox, DefaultNumber(1), kKept, kRelayout},
      {kPosition, "Position", pt::kChoice, &W::position, DefaultNumber(1), Choice(3), kRelayout},
      {kMovable, "Movable", pt::kLogical, &W::movable, DefaultNumber(1), kKept, kNone},
      {kSoundPlayMode, "SoundPlayMode", pt::kChoice, &W::soundPlayMode, DefaultNumber(0), Choice(2), kNone},
      {kEnterMovesFocus, "EnterMovesFocus", pt::kLogical, &W::enterMovesFocus, DefaultNumber(0), kKept, kNone},
      {kEscCloses, "EscCloses", pt::kLogical, &W::escCloses, DefaultNumber(1), kKept, kNone},
      {kF1Help, "F1Help", pt::kLogical, &W::f1Help, DefaultNumber(0), kKept, kNone},
      {kHelpTopic, "HelpTopic", pt::kInteger, &W::helpTopic, DefaultNumber(0), kKept, kNone},
      {kShowInTaskBar, "ShowInTaskBar", pt::kLogical, &W::showInTaskBar, DefaultNumber(1), kKept, kNone, 2},
      {kDragAnywhere, "DragAnywhere", pt::kLogical, &W::dragAnywhere, DefaultNumber(0), kKept, kNone, 3},
      {kShape, "Shape", pt::kChoice, &W::shape, DefaultNumber(0), Choice(kShapeCount - 1), kRelayout, 3},
      {kAlwaysOnTop, "AlwaysOnTop", pt::kLogical, &W::alwaysOnTop, DefaultNumber(0), kKept, kRelayout, 4},
      {kTitleStaysActive, "TitleStaysActive", pt::kLogical, &W::titleStaysActive, DefaultNumber(0), kKept, kRepaint,
       5},
      {kClassName, "ClassName", pt::kText, &W::className, {}, kKept, kNone, 6},
      {kPicture, "Picture", pt::kPicture, &W::picture, {}, kKept, kRepaint},
      {kIcon, "Icon", pt::kIcon, &W::icon, {}, kKept, kRepaint},
      {kSound, "Sound", pt::kSound, &W::sound, {}, kKept, kNone},
      {kCaption, "Caption", pt::kText, &W::caption, {}, kKept, kRepaint},
      {kHelpFile, "HelpFile", pt::kFileName, &W::helpFile, {}, kKept, kNone},
  };
  static const schema::KindSchema<W> table{"window", kWindowKindVersion, kCount, rows};
  return table;
}

inline WindowProperties::WindowProperties() { schema::ApplyDefaults(WindowSchema(), *this); }

}  // namespace ondra
