#include "runtime/windows/template_writer.h"

#include <cstring>
#include <mutex>

#include "ondra/contract/unit_interface.h"
#include "runtime/windows/win_form.h"

namespace ondra {
namespace {

std::map<std::uint32_t, KindDataWriterFn>& Writers() {
  static std::map<std::uint32_t, KindDataWriterFn> writers{{kWindowTypeId, &WriteWindowKindProperties}};
  return writers;
}

class ByteWriter {
 public:
  void Word(std::uint32_t v) {
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);
    bytes_.insert(bytes_.end(), b, b + 4);
  }
  void Bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const std::uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  void Block(const void* p, std::size_t n) {
    Word(static_cast<std::uint32_t>(n));
    Bytes(p, n);
  }
  void ZeroText(const std::string& s) {
    if (s.find('\0') != std::string::npos) throw std::invalid_argument("a zero-terminated text holds a zero byte");
    Bytes(s.c_str(), s.size() + 1);
  }
  std::vector<std::uint8_t>& Out() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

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
  ByteWriter w;
  w.Word(u.typeId);
  if (IsMenuItemId(u.unitId)) {
    for (int i = 0; i < 5; ++i) w.Word(0);
    w.ZeroText(u.name);
    w.ZeroText(u.remark);
    w.Word(u.menuState);
    w.Word(u.menuShortcut);
    w.Word(u.menuLevel);
    w.ZeroText(u.menuCaption);
    w.Word(u.menuHandler);
  } else {
    w.Word(u.linkedUnit);
    for (int i = 0; i < 4; ++i) w.Word(0);
    w.ZeroText(u.name);
    w.ZeroText(u.remark);
    w.Word(0);  // object slot
    w.Word(static_cast<std::uint32_t>(u.left));
    w.Word(static_cast<std::uint32_t>(u.top));
    w.Word(static_cast<std::uint32_t>(u.width));
    w.Word(static_cast<std::uint32_t>(u.height));
    w.Word(0);  // cursor slot
    w.Word(u.parent);
    w.Word(static_cast<std::uint32_t>(u.children.size()));
    for (std::uint32_t c : u.children) w.Word(c);
    w.Block(u.cursorData.data(), u.cursorData.size());
    w.ZeroText(u.tag);
    w.Word(0);
    w.Word(u.state);
    w.Word(u.focusOrder);
    w.Word(static_cast<std::uint32_t>(u.bindings.size()));
    for (const auto& [event, offset] : u.bindings) {
      w.Word(static_cast<std::uint32_t>(event));
      w.Word(offset);
    }
    for (int i = 0; i < 5; ++i) w.Word(0);
    std::vector<std::uint8_t> kind = KindDataOf(u);
    w.Bytes(kind.data(), kind.size());
  }
  ByteWriter record;
  record.Block(w.Out().data(), w.Out().size());
  return record.Out();
}

}  // namespace

void RegisterKindDataWriter(std::uint32_t unitTypeId, KindDataWriterFn writer) { Writers()[unitTypeId] = writer; }

KindDataWriterFn FindKindDataWriter(std::uint32_t unitTypeId) {
  auto it = Writers().find(unitTypeId);
  return it == Writers().end() ? nullptr : it->second;
}

std::vector<std::uint8_t> WriteWindowTemplate(const std::vector<FormDescription>& forms) {
  ByteWriter out;
  ByteWriter index;
  for (const FormDescription& f : forms) index.Word(f.windowId);
  for (std::size_t i = 0; i < forms.size(); ++i) index.Word(0);
  out.Block(index.Out().data(), index.Out().size());
  for (const FormDescription& f : forms) {
    out.Word(f.wordA);
    out.Word(f.wordB);
    out.Block(f.text1.data(), f.text1.size());
    out.Block(f.text2.data(), f.text2.size());
    out.Word(static_cast<std::uint32_t>(f.units.size()));
    ByteWriter block;
    std::vector<std::vector<std::uint8_t>> records;
    for (const UnitDescription& u : f.units) records.push_back(UnitRecordBytes(u));
    for (const UnitDescription& u : f.units) block.Word(u.unitId);
    std::uint32_t offset = 0;
    for (const auto& r : records) {
      block.Word(offset);
      offset += static_cast<std::uint32_t>(r.size());
    }
    for (const auto& r : records) block.Bytes(r.data(), r.size());
    out.Block(block.Out().data(), block.Out().size());
  }
  return std::move(out.Out());
}

std::vector<std::uint8_t> WriteWindowKindProperties(const KindProperties& properties) {
  WindowProperties p;
  schema::SetFromMap(WindowSchema(), p, properties);
  return p.Write();
}

}  // namespace ondra
