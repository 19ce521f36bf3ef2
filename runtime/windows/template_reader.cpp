#include <algorithm>
#include <span>
#include <string_view>

#include "platform/byte_reader.h"

#include "ondra/contract/unit_interface.h"
#include "runtime/windows/window_template.h"

namespace ondra {
namespace {

// The template loader's face on the platform's checked reader: the loader
// reports a damaged template by throwing TemplateError at the first read that
// fails, so each read checks the reader once and no caller ever sees a value
// read past the end.
class TemplateBytes {
 public:
  TemplateBytes(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

  std::size_t Remaining() const { return bytes_.Remaining(); }

  std::uint32_t Word() { return Checked(bytes_.U32()); }
  std::int32_t SignedWord() { return static_cast<std::int32_t>(Word()); }
  const std::uint8_t* Take(std::size_t n) { return Checked(bytes_.Bytes(n)); }
  std::string LengthText() {
    const std::span<const std::uint8_t> text = Checked(bytes_.Block32());
    return std::string(text.begin(), text.end());
  }
  std::vector<std::uint8_t> Block() {
    const std::span<const std::uint8_t> block = Checked(bytes_.Block32());
    return std::vector<std::uint8_t>(block.begin(), block.end());
  }
  std::string ZeroText() {
    const std::string_view text = bytes_.ZeroText();
    if (!bytes_.Ok()) throw TemplateError("unterminated text");
    return std::string(text);
  }
  std::vector<std::uint8_t> Rest() {
    const std::size_t n = Remaining();
    const std::uint8_t* p = Take(n);
    return std::vector<std::uint8_t>(p, p + n);
  }

 private:
  template <class T>
  T Checked(T value) const {
    if (!bytes_.Ok()) throw TemplateError("template read past the end");
    return value;
  }

  platform::ByteReader bytes_;
};

// The bounds that property writes apply to a unit's position and size; a
// template record gets the same, so no load asks for a window larger than a
// write could make it.
constexpr std::int32_t kMaxCoordinate = 32627;

std::int32_t Coordinate(std::int32_t v) { return std::clamp(v, -kMaxCoordinate, kMaxCoordinate); }
std::int32_t Extent(std::int32_t v) { return std::clamp(v, 0, kMaxCoordinate); }

UnitRecord ReadMenuItem(TemplateBytes& r, const CodeTable& code) {
  UnitRecord u;
  u.typeId = r.Word();
  for (std::uint32_t& w : u.reserved) w = r.Word();
  u.name = r.ZeroText();
  u.remark = r.ZeroText();
  u.menuState = r.Word();
  u.menuShortcut = r.Word();
  u.menuLevel = r.Word();
  u.menuCaption = r.ZeroText();
  u.menuHandler = ResolveHandler(code, r.Word());
  u.kindData = r.Rest();
  return u;
}

UnitRecord ReadUnit(TemplateBytes& r, const CodeTable& code) {
  UnitRecord u;
  u.typeId = r.Word();
  u.linkedUnit = r.Word();
  for (int i = 0; i < 4; ++i) u.reserved[i] = r.Word();
  u.name = r.ZeroText();
  u.remark = r.ZeroText();
  r.Word();  // object slot: only meaningful at run time
  u.left = Coordinate(r.SignedWord());
  u.top = Coordinate(r.SignedWord());
  u.width = Extent(r.SignedWord());
  u.height = Extent(r.SignedWord());
  r.Word();  // cursor slot
  u.parent = r.Word();
  std::uint32_t children = r.Word();
  // Each child takes four bytes; a count beyond the record fails before any
  // memory is reserved for it.
  if (children > r.Remaining() / 4) throw TemplateError("child list past the end");
  u.children.reserve(children);
  for (std::uint32_t i = 0; i < children; ++i) u.children.push_back(r.Word());
  u.cursorData = r.Block();
  u.tag = r.ZeroText();
  u.reservedAfterTag = r.Word();
  u.state = r.Word();
  u.focusOrder = r.Word();
  std::uint32_t bindings = r.Word();
  if (bindings > r.Remaining() / 8) throw TemplateError("binding list past the end");
  u.bindings.reserve(bindings);
  for (std::uint32_t i = 0; i < bindings; ++i) {
    EventBinding b;
    b.event = r.SignedWord();
    b.handler = ResolveHandler(code, r.Word());
    u.bindings.push_back(b);
  }
  for (std::uint32_t& w : u.reservedAfterBindings) w = r.Word();
  u.kindData = r.Rest();
  return u;
}

void ReadUnitCollection(TemplateBytes& r, WindowForm& form, const CodeTable& code) {
  std::uint32_t count = r.Word();
  std::vector<std::uint8_t> block = r.Block();
  TemplateBytes index(block.data(), block.size());
  if (count > block.size() / 8) throw TemplateError("unit index past the end");
  std::vector<std::uint32_t> ids(count), offsets(count);
  for (auto& id : ids) id = index.Word();
  for (auto& off : offsets) off = index.Word();
  const std::size_t base = std::size_t{8} * count;
  form.units.reserve(count);
  // Records are reached through offsets, so damaged offsets could name one
  // large record many times over. In a sound collection every record has its
  // own bytes, so together they never hold more than the block does.
  std::size_t recordBytes = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each record is found through its offset and bounded by its own length.
    if (offsets[i] > block.size() - base) throw TemplateError("unit offset past the end");
    TemplateBytes at(block.data() + base + offsets[i], block.size() - base - offsets[i]);
    std::uint32_t length = at.Word();
    recordBytes += std::size_t{4} + length;
    if (recordBytes > block.size() - base) throw TemplateError("unit records larger than their block");
    TemplateBytes record(at.Take(length), length);
    UnitRecord u = IsMenuItemId(ids[i]) ? ReadMenuItem(record, code) : ReadUnit(record, code);
    u.unitId = ids[i];
    form.units.push_back(std::move(u));
  }
  // Everything that loads a form takes record 0 for its window.
  if (!form.units.empty() && (form.units[0].IsMenuItem() || form.units[0].typeId != kWindowTypeId)) {
    throw TemplateError("record 0 is not a window");
  }
}

}  // namespace

bool UnitRecord::IsMenuItem() const { return IsMenuItemId(unitId); }

UnitRecord* WindowForm::FindUnit(std::uint32_t unitId) {
  if (unitId == 0) return units.empty() ? nullptr : &units[0];
  int i = IndexOf(unitId);
  return i < 0 ? nullptr : &units[static_cast<std::size_t>(i)];
}

int WindowForm::IndexOf(std::uint32_t unitId) const {
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i].unitId == unitId) return static_cast<int>(i);
  }
  return -1;
}

EventHandler ResolveHandler(const CodeTable& code, std::uint32_t offset) {
  if (offset == 0xFFFFFFFFu) return nullptr;
  // A binding is called through, so it must name a whole slot of the table.
  if (offset % sizeof(HandlerFn) != 0 || offset / sizeof(HandlerFn) >= code.count) {
    throw TemplateError("binding outside the table of subroutines");
  }
  return code.base + offset / sizeof(HandlerFn);
}

std::vector<std::unique_ptr<WindowForm>> ReadWindowTemplate(const std::uint8_t* data, std::size_t size,
                                                            const CodeTable& code) {
  std::vector<std::unique_ptr<WindowForm>> forms;
  if (size == 0) return forms;
  if (!data) throw TemplateError("no template data");
  TemplateBytes r(data, size);
  std::vector<std::uint8_t> index = r.Block();
  std::size_t count = index.size() / 8;
  TemplateBytes ids(index.data(), index.size());
  for (std::size_t i = 0; i < count; ++i) {
    auto form = std::make_unique<WindowForm>();
    form->windowId = ids.Word();
    forms.push_back(std::move(form));
  }
  for (auto& form : forms) {
    form->wordA = r.Word();
    form->wordB = r.Word();
    form->text1 = r.LengthText();
    form->text2 = r.LengthText();
    ReadUnitCollection(r, *form, code);
  }
  return forms;
}

}  // namespace ondra
