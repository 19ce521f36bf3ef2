#include <cstring>

#include "runtime/windows/unit_interface.h"
#include "runtime/windows/window_template.h"

namespace ondra {
namespace {

// A forward-only reader over bytes that it does not own. Every read that would
// run past the end throws, so no caller ever indexes outside the data.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t Remaining() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ == size_; }

  std::uint32_t Word() {
    std::uint32_t v;
    std::memcpy(&v, Take(4), 4);
    return v;
  }
  std::int32_t SignedWord() { return static_cast<std::int32_t>(Word()); }
  const std::uint8_t* Take(std::size_t n) {
    if (n > Remaining()) throw TemplateError("template read past the end");
    const std::uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  std::string LengthText() {
    std::uint32_t n = Word();
    const std::uint8_t* p = Take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
  }
  std::vector<std::uint8_t> Block() {
    std::uint32_t n = Word();
    const std::uint8_t* p = Take(n);
    return std::vector<std::uint8_t>(p, p + n);
  }
  std::string ZeroText() {
    const void* end = std::memchr(data_ + pos_, 0, Remaining());
    if (!end) throw TemplateError("unterminated text");
    std::size_t n = static_cast<const std::uint8_t*>(end) - (data_ + pos_);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n + 1;
    return s;
  }
  std::vector<std::uint8_t> Rest() {
    const std::uint8_t* p = Take(Remaining());
    return std::vector<std::uint8_t>(p, data_ + size_);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

UnitRecord ReadMenuItem(ByteReader& r, const void* codeBase) {
  UnitRecord u;
  u.typeId = r.Word();
  for (std::uint32_t& w : u.reserved) w = r.Word();
  u.name = r.ZeroText();
  u.remark = r.ZeroText();
  u.menuState = r.Word();
  u.menuShortcut = r.Word();
  u.menuLevel = r.Word();
  u.menuCaption = r.ZeroText();
  u.menuHandler = ResolveHandler(codeBase, r.Word());
  u.kindData = r.Rest();
  return u;
}

UnitRecord ReadUnit(ByteReader& r, const void* codeBase) {
  UnitRecord u;
  u.typeId = r.Word();
  u.linkedUnit = r.Word();
  for (int i = 0; i < 4; ++i) u.reserved[i] = r.Word();
  u.name = r.ZeroText();
  u.remark = r.ZeroText();
  r.Word();  // object slot: only meaningful at run time
  u.left = r.SignedWord();
  u.top = r.SignedWord();
  u.width = r.SignedWord();
  u.height = r.SignedWord();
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
    b.handler = ResolveHandler(codeBase, r.Word());
    u.bindings.push_back(b);
  }
  for (std::uint32_t& w : u.reservedAfterBindings) w = r.Word();
  u.kindData = r.Rest();
  return u;
}

void ReadUnitCollection(ByteReader& r, WindowForm& form, const void* codeBase) {
  std::uint32_t count = r.Word();
  std::vector<std::uint8_t> block = r.Block();
  ByteReader index(block.data(), block.size());
  if (count > block.size() / 8) throw TemplateError("unit index past the end");
  std::vector<std::uint32_t> ids(count), offsets(count);
  for (auto& id : ids) id = index.Word();
  for (auto& off : offsets) off = index.Word();
  const std::size_t base = std::size_t{8} * count;
  form.units.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each record is found through its offset and bounded by its own length.
    if (offsets[i] > block.size() - base) throw TemplateError("unit offset past the end");
    ByteReader at(block.data() + base + offsets[i], block.size() - base - offsets[i]);
    std::uint32_t length = at.Word();
    ByteReader record(at.Take(length), length);
    UnitRecord u = IsMenuItemId(ids[i]) ? ReadMenuItem(record, codeBase) : ReadUnit(record, codeBase);
    u.unitId = ids[i];
    form.units.push_back(std::move(u));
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

EventHandler ResolveHandler(const void* codeBase, std::uint32_t offset) {
  if (offset == 0xFFFFFFFFu) return nullptr;
  // The address is formed as an integer: it is only ever dereferenced when a
  // unit raises the bound event.
  return reinterpret_cast<EventHandler>(reinterpret_cast<std::uintptr_t>(codeBase) + offset);
}

std::vector<std::unique_ptr<WindowForm>> ReadWindowTemplate(const std::uint8_t* data, std::size_t size,
                                                            const void* codeBase) {
  std::vector<std::unique_ptr<WindowForm>> forms;
  if (size == 0) return forms;
  if (!data) throw TemplateError("no template data");
  ByteReader r(data, size);
  std::vector<std::uint8_t> index = r.Block();
  std::size_t count = index.size() / 8;
  ByteReader ids(index.data(), index.size());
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
    ReadUnitCollection(r, *form, codeBase);
  }
  return forms;
}

}  // namespace ondra
