// The template writer's view of the kinds built here: a property map (own
// number to value) becomes the kind's KindData through its property table,
// the same writer that SaveKindData uses.
#include <stdexcept>
#include <string>

#include "runtime/schema/kind_writers.h"
#include "units/core/edit_box_data.h"
#include "units/core/kind_data.h"
#include "units/core/korvel.h"
#include "units/core/pic_box_data.h"

namespace ondra::units {
namespace {

// p is taken by value: each writer passes a freshly defaulted properties object. Anything the map
// leaves untouched is written with its default, and no state carries over between calls.
template <class P>
std::vector<std::uint8_t> WriteWith(const KindSchema<P>& schema, P p, const KindProperties& properties) {
  SetFromMap(schema, p, properties);
  return WriteKindData(schema, p);
}

std::vector<std::uint8_t> LabelWriter(const KindProperties& props) {
  return WriteWith(LabelSchema(), LabelProperties{}, props);
}
std::vector<std::uint8_t> ButtonWriter(const KindProperties& props) {
  return WriteWith(ButtonSchema(), ButtonProperties{}, props);
}
std::vector<std::uint8_t> CheckBoxWriter(const KindProperties& props) {
  return WriteWith(CheckSchema(CheckKind::kCheckBox), CheckProperties(CheckKind::kCheckBox), props);
}
std::vector<std::uint8_t> RadioBoxWriter(const KindProperties& props) {
  return WriteWith(CheckSchema(CheckKind::kRadioBox), CheckProperties(CheckKind::kRadioBox), props);
}
std::vector<std::uint8_t> TimerWriter(const KindProperties& props) {
  return WriteWith(TimerSchema(), TimerProperties{}, props);
}
std::vector<std::uint8_t> EditBoxWriter(const KindProperties& props) {
  EditBoxProperties p;
  // Uses the handler form of SetFromMap. The handler keeps only the first byte of a text value, so
  // "*" gives '*' and an empty text gives '\0'. A value that is not a text fails with the kind
  // name and the row's own number.
  SetFromMap(EditBoxSchema(), p, props, [](const PropertyRow<EditBoxProperties>& row, const KindValue& v,
                                           EditBoxProperties& q) {
    // PasswordChar: a text whose first byte is the character.
    const auto* s = std::get_if<std::string>(&v);
    if (!s) FailProperty("EditBox", row.own, "needs a text");
    q.passwordChar = s->empty() ? '\0' : (*s)[0];
  });
  // p was filled in place by the handler form, so it is serialised through its own Write.
  return p.Write();
}
std::vector<std::uint8_t> PicBoxWriter(const KindProperties& props) {
  return WriteWith(PicBoxSchema(), PicBoxProperties{}, props);
}

}  // namespace

// Each key is kLibrary, 1 shifted into the upper 16 bits, ORed with the kind number; a kind number
// of 3, for example, would give 0x10003. Seven kinds are registered, and the window kind is not
// among them.
void RegisterKorvelKindWriters() {
  constexpr std::uint32_t kLibrary = 1u << 16;
  RegisterKindDataWriter(kLibrary | korvel_kind::kLabel, &LabelWriter);
  RegisterKindDataWriter(kLibrary | korvel_kind::kButton, &ButtonWriter);
  RegisterKindDataWriter(kLibrary | korvel_kind::kCheckBox, &CheckBoxWriter);
  RegisterKindDataWriter(kLibrary | korvel_kind::kRadioBox, &RadioBoxWriter);
  RegisterKindDataWriter(kLibrary | korvel_kind::kTimer, &TimerWriter);
  RegisterKindDataWriter(kLibrary | korvel_kind::kEditBox, &EditBoxWriter);
  RegisterKindDataWriter(kLibrary | korvel_kind::kPicBox, &PicBoxWriter);
}

}  // namespace ondra::units
