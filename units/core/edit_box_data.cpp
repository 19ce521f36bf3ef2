#include "units/core/edit_box_data.h"

#include "units/core/edit_box_input.h"
#include "units/core/unit_base.h"

namespace ondra::units {

bool EditBoxProps::Read(const void* data, std::size_t length) {
  *this = EditBoxProps{};
  KindReader r(data, length);
  std::uint32_t version = 0;
  if (!r.U32(version) || version > kVersion) return false;
  std::uint32_t textColour = textColor, backColour = backColor, passwordWord = 0;
  r.I32(border);
  r.U32(textColour);
  r.U32(backColour);
  r.I32(hideSelection);
  r.I32(maxLength);
  r.I32(multiline);
  r.I32(scrollBars);
  r.I32(hAlign);
  r.I32(inputMode);
  // The password character is the one 16-bit field; the reader takes 32 bits
  // at a time, so the rest is read by a second reader after it.
  const std::size_t at = r.Position();
  if (!r.Ok() || length - at < 2) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  passwordWord = static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8;
  KindReader rest(bytes + at + 2, length - at - 2);
  rest.I32(caseConversion);
  rest.I32(spinType);
  rest.I32(spinMin);
  rest.I32(spinMax);
  rest.I32(selStart);
  rest.I32(selLength);
  rest.Bytes(font);
  rest.Text(content);
  if (version == kVersion) {
    rest.Text(dataSource);
    rest.Text(dataColumn);
  }
  if (!rest.Ok()) return false;

  textColor = textColour;
  backColor = backColour;
  passwordChar = static_cast<char>(passwordWord & 0xFF);
  border = ClampChoice(border, 5);
  scrollBars = ClampChoice(scrollBars, 3);
  hAlign = ClampChoice(hAlign, 2);
  inputMode = ClampChoice(inputMode, kLastInputMode);
  caseConversion = ClampChoice(caseConversion, 2);
  spinType = ClampChoice(spinType, 2);
  hideSelection = hideSelection != 0 ? 1 : 0;
  multiline = multiline != 0 ? 1 : 0;
  if (maxLength < 0) maxLength = 0;
  if (selStart < 0) selStart = 0;
  if (selLength < 0) selLength = 0;
  return true;
}

std::vector<std::uint8_t> EditBoxProps::Write() const {
  KindWriter w;
  w.U32(kVersion).I32(border).U32(textColor).U32(backColor).I32(hideSelection).I32(maxLength).I32(multiline);
  w.I32(scrollBars).I32(hAlign).I32(inputMode);
  w.Data().push_back(static_cast<std::uint8_t>(passwordChar));
  w.Data().push_back(0);
  w.I32(caseConversion).I32(spinType).I32(spinMin).I32(spinMax).I32(selStart).I32(selLength);
  w.Bytes(font).Text(content).Text(dataSource).Text(dataColumn);
  return std::move(w.Data());
}

}  // namespace ondra::units
