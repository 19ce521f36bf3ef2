/*
 * Turns form descriptions into the byte layout that ReadWindowTemplate parses. The output opens
 * with an index block holding each form's window id and then one zero word per form. Each form
 * follows with its two words, two texts, its unit count and one block of unit ids, record offsets
 * and records. UnitRecordBytes lays out menu items and other units in their two field orders, and
 * KindDataOf supplies a unit's trailing kind bytes.
 */
#include "runtime/windows/template_writer.h"

#include <stdexcept>
#include <string>

#include "ondra/contract/unit_interface.h"
#include "platform/byte_writer.h"
#include "runtime/windows/win_form.h"

namespace ondra {
namespace {

// Texts of the unit records are zero-terminated.
void ZeroText(platform::ByteWriter& w, const std::string& s) {
  // The reader ends a text at its first zero byte, so a zero inside would shift every later field;
  // such a text is refused instead of written.
  if (s.find('\0') != std::string::npos) throw std::invalid_argument("a zero-terminated text holds a zero byte");
  w.Raw(s.c_str(), s.size() + 1);
}

// Raw bytes are used when asked for. Otherwise the kind's writer builds the bytes from the
// properties, and a kind with no writer must have no properties, so none are dropped without
// notice.
std::vector<std::uint8_t> KindDataOf(const UnitDescription& unit) {
  if (unit.useRawKindData) return unit.rawKindData;
  KindDataWriterFn writer = FindKindDataWriter(unit.typeId);
  if (!writer) {
    if (!unit.properties.empty()) throw std::invalid_argument("no KindData writer for this kind");
    return {};
  }
  return writer(unit.properties);
}

std::vector<std::uint8_t> UnitRecordBytes(const UnitDescription& u) {
  platform::ByteWriter w;
  w.U32(u.typeId);
  if (IsMenuItemId(u.unitId)) {
    for (int i = 0; i < 5; ++i) w.U32(0);
    ZeroText(w, u.name);
    ZeroText(w, u.remark);
    w.U32(u.menuState);
    w.U32(u.menuShortcut);
    w.U32(u.menuLevel);
    ZeroText(w, u.menuCaption);
    w.U32(u.menuHandler);
  } else {
    w.U32(u.linkedUnit);
    for (int i = 0; i < 4; ++i) w.U32(0);
    ZeroText(w, u.name);
    ZeroText(w, u.remark);
    w.U32(0);  // object slot
    // Negative coordinates go out as their two's-complement words; the reader takes them back with
    // SignedWord and then clamps them to ±32627.
    w.U32(static_cast<std::uint32_t>(u.left));
    w.U32(static_cast<std::uint32_t>(u.top));
    w.U32(static_cast<std::uint32_t>(u.width));
    w.U32(static_cast<std::uint32_t>(u.height));
    w.U32(0);  // cursor slot
    w.U32(u.parent);
    w.U32(static_cast<std::uint32_t>(u.children.size()));
    for (std::uint32_t c : u.children) w.U32(c);
    w.Bytes(u.cursorData);
    ZeroText(w, u.tag);
    w.U32(0);
    w.U32(u.state);
    w.U32(u.focusOrder);
    w.U32(static_cast<std::uint32_t>(u.bindings.size()));
    for (const auto& [event, offset] : u.bindings) {
      w.U32(static_cast<std::uint32_t>(event));
      w.U32(offset);
    }
    for (int i = 0; i < 5; ++i) w.U32(0);
    std::vector<std::uint8_t> kind = KindDataOf(u);
    w.Raw(kind.data(), kind.size());
  }
  platform::ByteWriter record;
  record.Bytes(w.Data());
  return std::move(record.Data());
}

}  // namespace

std::vector<std::uint8_t> WriteWindowTemplate(const std::vector<FormDescription>& forms) {
  platform::ByteWriter out;
  platform::ByteWriter index;
  for (const FormDescription& f : forms) index.U32(f.windowId);
  for (std::size_t i = 0; i < forms.size(); ++i) index.U32(0);
  out.Bytes(index.Data());
  for (const FormDescription& f : forms) {
    out.U32(f.wordA);
    out.U32(f.wordB);
    out.Text(f.text1);
    out.Text(f.text2);
    out.U32(static_cast<std::uint32_t>(f.units.size()));
    platform::ByteWriter block;
    std::vector<std::vector<std::uint8_t>> records;
    for (const UnitDescription& u : f.units) records.push_back(UnitRecordBytes(u));
    for (const UnitDescription& u : f.units) block.U32(u.unitId);
    std::uint32_t offset = 0;
    // Offsets count from the first record and grow by each record's full size as UnitRecordBytes
    // returns it: records of 20 and 36 bytes get offsets 0 and 20.
    for (const auto& r : records) {
      block.U32(offset);
      offset += static_cast<std::uint32_t>(r.size());
    }
    for (const auto& r : records) block.Raw(r.data(), r.size());
    out.Bytes(block.Data());
  }
  return std::move(out.Data());
}

}  // namespace ondra
