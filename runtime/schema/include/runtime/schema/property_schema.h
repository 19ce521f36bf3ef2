// Property tables: every unit kind (the window unit included) lists its own
// properties once, as rows of a table, and the table drives everything that
// used to name each property by hand: reading and writing the KindData, the
// Put and Get entries, the kind's property descriptors and the template
// writer, and what a property write does to the live unit (WriteProperty).
// Both sides of the unit interface use it; it is all in this header, reading
// through the platform's checked byte reader and writing with its byte writer.
//
// A row gives the own property number (property number - 8), the English
// name, the descriptor type, the field of the kind's property record, the
// default, the clamp rule, what a change does to the live unit, and the first
// KindData version that stores it. The rows stand in KindData stream order;
// properties that the block does not hold (kNotStored) come last, and
// reserved words of the block are rows with no field (own number kReserved).
//
// Malformed input policy of ReadKindData: an empty block gives the
// defaults; a version above the table's, or a block shorter than its
// version's fields, fails the read and leaves the record as it was; a length
// prefix larger than the bytes left fails the same way (platform::ByteReader
// is bounds-checked and sticky: after its first failed read every read fails,
// and Ok() says so once at the end). A text ends at its first zero byte.
// Clamp rules are applied to what was read, exactly as a property write
// applies them, unless the table says that only writes clamp.
//
// Adding a property: one row in the kind's table (and the field in its record).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "ondra/contract/unit_interface.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/wintypes.h"
#include "runtime/schema/kind_writers.h"

namespace ondra::schema {

namespace detail {
// A property value as bytes or as a zero-terminated text: (address, length)
// and (address); a null address is empty.
inline std::vector<std::uint8_t> BytesOf(const PropertyPair& v) {
  if (!v.first || !v.second) return {};
  const auto* p = reinterpret_cast<const std::uint8_t*>(v.first);
  return std::vector<std::uint8_t>(p, p + v.second);
}
inline std::string TextOf(const PropertyPair& v) {
  return v.first ? std::string(reinterpret_cast<const char*>(v.first)) : std::string();
}
inline void PairOf(const std::vector<std::uint8_t>& bytes, PropertyPair* out) {
  out->first = bytes.empty() ? 0 : reinterpret_cast<std::uintptr_t>(bytes.data());
  out->second = bytes.size();
}
}  // namespace detail

// What a change of the property does to a live unit.
enum class OnChange : std::uint8_t {
  kNone,      // nothing to show (data binding names, ranges read later)
  kRepaint,   // the unit paints again
  kRelayout,  // the frame, font or parts inside the unit change, then it paints again
  kRecreate,  // the window cannot take it live: every write answers 1 and the runtime re-creates the unit
  kRecreateIfChanged,  // as kRecreate, for a write that changed the stored value
};

// How a number is brought into range, on reading a block and on a write.
struct ClampRule {
  // kIgnoreOutside: a write outside 0..limit is ignored (the value stays).
  enum Rule : std::uint8_t { kKept, kChoice, kAtLeast, kLogical, kIgnoreOutside };
  Rule rule = kKept;
  std::int32_t limit = 0;

  constexpr std::int32_t Apply(std::int32_t v) const {
    switch (rule) {
      case kChoice: return v < 0 ? 0 : (v > limit ? limit : v);
      case kAtLeast: return v < limit ? limit : v;
      case kLogical: return v != 0 ? 1 : 0;
      default: return v;
    }
  }
  constexpr bool Accepts(std::int32_t v) const { return rule != kIgnoreOutside || (v >= 0 && v <= limit); }
};
inline constexpr ClampRule kKept{};
inline constexpr ClampRule kAsLogical{ClampRule::kLogical, 0};
constexpr ClampRule Choice(std::int32_t largest) { return {ClampRule::kChoice, largest}; }
constexpr ClampRule AtLeast(std::int32_t least) { return {ClampRule::kAtLeast, least}; }
constexpr ClampRule IgnoreOutside(std::int32_t largest) { return {ClampRule::kIgnoreOutside, largest}; }

// The default of a row: a number, or a text (GBK). Byte sets start empty.
struct DefaultValue {
  std::int64_t number = 0;
  const char* text = nullptr;
};
constexpr DefaultValue DefaultNumber(std::int64_t n) { return {n, nullptr}; }
constexpr DefaultValue DefaultText(const char* t) { return {0, t}; }

// A record with a bare LOGFONTA field says so (static constexpr bool
// kHoldsFontRecord = true); only such records can name one in a row.
template <class P>
concept HoldsFontRecord = requires { P::kHoldsFontRecord; };

// The stored form of a field follows its type: 32-bit words for int32 and
// uint32, a length-prefixed byte run for texts and byte sets, one 16-bit word
// (the character in the low byte) for a char, a bare 60-byte record for a
// LOGFONTA. A stored row without a field is a reserved word, written 0 and
// skipped on reading; a row that is not stored and has no field is served by
// the kind itself (the edit box's SelText, the tab control's page rectangle).
// A LOGFONTA field is one of the choices only in a record that holds a font
// record, so a row naming one elsewhere does not compile.
template <class P>
struct FieldChoices {
  using type = std::variant<std::monostate, std::int32_t P::*, std::uint32_t P::*, std::string P::*,
                            std::vector<std::uint8_t> P::*, char P::*>;
};
template <HoldsFontRecord P>
struct FieldChoices<P> {
  using type = std::variant<std::monostate, std::int32_t P::*, std::uint32_t P::*, std::string P::*,
                            std::vector<std::uint8_t> P::*, char P::*, LOGFONTA P::*>;
};
template <class P>
using FieldRef = typename FieldChoices<P>::type;

constexpr std::uint32_t kNotStored = 0xFFFFFFFF;  // since: the block does not hold the property
constexpr std::int32_t kReserved = -1;            // own: a reserved word of the block
constexpr std::int32_t kNoProperty = -2;          // own: a stored field that is no property

template <class P>
struct PropertyRow {
  std::int32_t own = kReserved;
  const char* name = nullptr;
  std::uint16_t type = 0;
  FieldRef<P> field{};
  DefaultValue initial{};
  ClampRule clamp{};
  OnChange change = OnChange::kNone;
  std::uint32_t since = 0;

  bool Stored() const { return since != kNotStored; }
};

template <class P>
struct KindSchema {
  const char* kind = nullptr;  // English kind name, for messages
  std::uint32_t version = 0;   // the version that WriteKindData writes
  std::int32_t ownCount = 0;   // own property numbers run 0 .. ownCount - 1 (gaps allowed)
  std::span<const PropertyRow<P>> rows;
  // Clamp rules also apply to what a block holds (else only to writes).
  bool clampOnRead = true;
  // The template writer takes a text for a byte-set property (as its bytes).
  bool bytesTakeTexts = false;

  const PropertyRow<P>* Find(std::int32_t own) const {
    if (own < 0) return nullptr;
    for (const PropertyRow<P>& row : rows)
      if (row.own == own) return &row;
    return nullptr;
  }
};

// ---------------------------------------------------------------- defaults

template <class P>
void ApplyDefaults(const KindSchema<P>& schema, P& p) {
  for (const PropertyRow<P>& row : schema.rows) {
    const DefaultValue& d = row.initial;
    std::visit(
        [&](auto member) {
          using M = decltype(member);
          if constexpr (std::is_same_v<M, std::int32_t P::*>) p.*member = static_cast<std::int32_t>(d.number);
          else if constexpr (std::is_same_v<M, std::uint32_t P::*>) p.*member = static_cast<std::uint32_t>(d.number);
          else if constexpr (std::is_same_v<M, std::string P::*>) p.*member = d.text ? d.text : "";
          else if constexpr (std::is_same_v<M, std::vector<std::uint8_t> P::*>) (p.*member).clear();
          else if constexpr (std::is_same_v<M, char P::*>) p.*member = static_cast<char>(d.number);
        },
        row.field);
  }
}

// ---------------------------------------------------------------- the KindData

namespace detail {
// Reads the fields of a block of the given version into q.
template <class P>
bool ReadFields(const KindSchema<P>& schema, platform::ByteReader& r, std::uint32_t version, P& q) {
  for (const PropertyRow<P>& row : schema.rows) {
    if (row.since > version) continue;
    std::visit(
        [&](auto member) {
          using M = decltype(member);
          if constexpr (std::is_same_v<M, std::monostate>) {
            r.Skip(4);
          } else if constexpr (std::is_same_v<M, std::int32_t P::*>) {
            q.*member = r.I32();
          } else if constexpr (std::is_same_v<M, std::uint32_t P::*>) {
            q.*member = r.U32();
          } else if constexpr (std::is_same_v<M, std::string P::*>) {
            // A text is zero-terminated for the platform; an embedded zero ends it.
            const std::span<const std::uint8_t> text = r.Block32();
            (q.*member).assign(text.begin(), std::find(text.begin(), text.end(), std::uint8_t{0}));
          } else if constexpr (std::is_same_v<M, std::vector<std::uint8_t> P::*>) {
            const std::span<const std::uint8_t> bytes = r.Block32();
            (q.*member).assign(bytes.begin(), bytes.end());
          } else if constexpr (std::is_same_v<M, char P::*>) {
            // The one 16-bit field: a character in its low byte.
            q.*member = static_cast<char>(r.U16() & 0xFF);
          } else if constexpr (std::is_same_v<M, LOGFONTA P::*>) {
            std::uint32_t words[sizeof(LOGFONTA) / 4];
            for (std::uint32_t& w : words) w = r.U32();
            LOGFONTA font;
            std::memcpy(&font, words, sizeof font);
            q.*member = font;
          }
        },
        row.field);
  }
  return r.Ok();
}
}  // namespace detail

// Reads a block over the values p holds (the caller resets it to the
// defaults first). False, with p untouched, for a damaged block.
template <class P>
bool ReadKindData(const KindSchema<P>& schema, const void* data, std::size_t length, P& p) {
  if (!data || length == 0) return true;
  platform::ByteReader r(data, length);
  const std::uint32_t version = r.U32();
  if (!r.Ok() || version > schema.version) return false;
  P q = p;
  if (!detail::ReadFields(schema, r, version, q)) return false;
  if (schema.clampOnRead) {
    for (const PropertyRow<P>& row : schema.rows)
      if (const auto* member = std::get_if<std::int32_t P::*>(&row.field)) q.**member = row.clamp.Apply(q.**member);
  }
  p = std::move(q);
  return true;
}

// The block in the table's version, every stored field in order.
template <class P>
std::vector<std::uint8_t> WriteKindData(const KindSchema<P>& schema, const P& p) {
  platform::ByteWriter w;
  w.U32(schema.version);
  for (const PropertyRow<P>& row : schema.rows) {
    if (row.since > schema.version) continue;
    std::visit(
        [&](auto member) {
          using M = decltype(member);
          if constexpr (std::is_same_v<M, std::monostate>) {
            w.U32(0);
          } else if constexpr (std::is_same_v<M, std::int32_t P::*>) {
            w.I32(p.*member);
          } else if constexpr (std::is_same_v<M, std::uint32_t P::*>) {
            w.U32(p.*member);
          } else if constexpr (std::is_same_v<M, std::string P::*>) {
            w.Text(p.*member);
          } else if constexpr (std::is_same_v<M, std::vector<std::uint8_t> P::*>) {
            w.Bytes(p.*member);
          } else if constexpr (std::is_same_v<M, char P::*>) {
            w.U16(static_cast<std::uint8_t>(p.*member));
          } else if constexpr (std::is_same_v<M, LOGFONTA P::*>) {
            const LOGFONTA font = p.*member;
            std::uint32_t words[sizeof(LOGFONTA) / 4];
            std::memcpy(words, &font, sizeof words);
            for (std::uint32_t word : words) w.U32(word);
          }
        },
        row.field);
  }
  return std::move(w.Data());
}

// ---------------------------------------------------------------- Put and Get

// Stores a written value into the row's number, text or byte-set field, with
// the row's clamp rule (a value the rule does not accept is not stored). True
// when the stored value changed. Fields of other sorts are the kind's to
// store (false).
template <class P>
bool StoreValue(const PropertyRow<P>& row, P& p, const PropertyPair* value) {
  const PropertyPair v = value ? *value : PropertyPair{};
  return std::visit(
      [&](auto member) -> bool {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, std::int32_t P::*>) {
          if (!row.clamp.Accepts(static_cast<std::int32_t>(v.first))) return false;
          const std::int32_t n = row.clamp.Apply(static_cast<std::int32_t>(v.first));
          const bool changed = p.*member != n;
          p.*member = n;
          return changed;
        } else if constexpr (std::is_same_v<M, std::uint32_t P::*>) {
          const auto n = static_cast<std::uint32_t>(v.first);
          const bool changed = p.*member != n;
          p.*member = n;
          return changed;
        } else if constexpr (std::is_same_v<M, std::string P::*>) {
          std::string s = detail::TextOf(v);
          const bool changed = p.*member != s;
          p.*member = std::move(s);
          return changed;
        } else if constexpr (std::is_same_v<M, std::vector<std::uint8_t> P::*>) {
          std::vector<std::uint8_t> b = detail::BytesOf(v);
          const bool changed = p.*member != b;
          p.*member = std::move(b);
          return changed;
        } else {
          return false;
        }
      },
      row.field);
}

// Hands out the row's number (in the low 32 bits), text (its address; it
// stays the unit's) or byte set (address and length). False for fields of
// other sorts, which the kind serves.
template <class P>
bool LoadValue(const PropertyRow<P>& row, const P& p, PropertyPair* out) {
  if (!out) return false;
  return std::visit(
      [&](auto member) -> bool {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, std::int32_t P::*>) {
          out->first = static_cast<std::uint32_t>(p.*member);
          return true;
        } else if constexpr (std::is_same_v<M, std::uint32_t P::*>) {
          out->first = p.*member;
          return true;
        } else if constexpr (std::is_same_v<M, std::string P::*>) {
          out->first = reinterpret_cast<std::uintptr_t>((p.*member).c_str());
          return true;
        } else if constexpr (std::is_same_v<M, std::vector<std::uint8_t> P::*>) {
          detail::PairOf(p.*member, out);
          return true;
        } else {
          return false;
        }
      },
      row.field);
}

// ---------------------------------------------------------------- a property write

// The one write path of every kind (its PutProperty). The row of the own
// number decides what a write does:
//  - without a row nothing happens (0); a number that the row's clamp rule
//    does not accept is ignored (0);
//  - the value is stored with the row's clamp rule (StoreValue);
//  - kRecreate answers 1 (the runtime re-creates the unit), kRecreateIfChanged
//    answers 1 when the stored value changed;
//  - otherwise the kind carries out the property's own side effect,
//    kind.Apply(row, changed) (a style, a message to its control, a new GDI
//    object), and for kRepaint and kRelayout kind.Show(change) shows the
//    change; 0.
// Properties that are no plain field of the record (a character, a font
// record, a selection of the live control) stay the kind's, before this path.
template <class P, class Kind>
std::int32_t WriteProperty(const KindSchema<P>& schema, P& p, std::int32_t own, const PropertyPair* value,
                           Kind& kind) {
  const PropertyRow<P>* row = schema.Find(own);
  if (!row) return 0;
  const auto number = static_cast<std::int32_t>(value ? value->first : 0);
  if (std::holds_alternative<std::int32_t P::*>(row->field) && !row->clamp.Accepts(number)) return 0;
  const bool changed = StoreValue(*row, p, value);
  switch (row->change) {
    case OnChange::kRecreate: return 1;
    case OnChange::kRecreateIfChanged: return changed ? 1 : 0;
    default: break;
  }
  kind.Apply(*row, changed);
  if (row->change == OnChange::kRepaint || row->change == OnChange::kRelayout) kind.Show(row->change);
  return 0;
}

// ---------------------------------------------------------------- descriptors

namespace descriptor_state {
constexpr std::uint16_t kCommon = 0xE000;
constexpr std::uint16_t kOwn = 0x8000;
constexpr std::uint16_t kGap = 0x0010;
}  // namespace descriptor_state

// The eight common properties (Left, Top, Width, Height, Tag, Visible,
// Disabled, Cursor), then own numbers 0 .. ownCount - 1; a number without a
// row is a gap.
template <class P>
std::vector<PropertyDescriptor> MakeDescriptors(const KindSchema<P>& schema) {
  using namespace property_type;
  constexpr std::uint16_t kCommonTypes[8] = {kInteger, kInteger, kInteger, kInteger,
                                             kText,    kLogical, kLogical, kMousePointer};
  std::vector<PropertyDescriptor> table(8 + static_cast<std::size_t>(schema.ownCount));
  for (std::size_t i = 0; i < 8; ++i) {
    table[i].type = kCommonTypes[i];
    table[i].state = descriptor_state::kCommon;
  }
  for (std::int32_t own = 0; own < schema.ownCount; ++own) {
    PropertyDescriptor& d = table[8 + static_cast<std::size_t>(own)];
    if (const PropertyRow<P>* row = schema.Find(own)) {
      d.type = row->type;
      d.state = descriptor_state::kOwn;
    } else {
      d.state = descriptor_state::kGap;
    }
  }
  return table;
}

// ---------------------------------------------------------------- the template writer

[[noreturn]] inline void FailProperty(const char* kind, std::int32_t own, const char* why) {
  throw std::invalid_argument(std::string(kind) + " property " + std::to_string(own) + ": " + why);
}

// Sets the fields named in a template writer's property map, as given (no
// clamping: the block keeps what the author wrote). Throws
// std::invalid_argument for a property the block does not hold or a value of
// the wrong sort. Fields that are not numbers, texts or byte sets go to
// special(row, value, p), which throws when it cannot take them.
template <class P, class Special>
void SetFromMap(const KindSchema<P>& schema, P& p, const KindProperties& properties, Special&& special) {
  for (const auto& [own, value] : properties) {
    const PropertyRow<P>* row = schema.Find(own);
    if (!row) FailProperty(schema.kind, own, "does not exist");
    if (!row->Stored()) FailProperty(schema.kind, own, "is not stored");
    const KindValue& v = value;
    std::visit(
        [&](auto member) {
          using M = decltype(member);
          if constexpr (std::is_same_v<M, std::int32_t P::*> || std::is_same_v<M, std::uint32_t P::*>) {
            const auto* n = std::get_if<std::int64_t>(&v);
            if (!n) FailProperty(schema.kind, row->own, "needs a number");
            p.*member = static_cast<std::remove_reference_t<decltype(p.*member)>>(*n);
          } else if constexpr (std::is_same_v<M, std::string P::*>) {
            const auto* s = std::get_if<std::string>(&v);
            if (!s) FailProperty(schema.kind, row->own, "needs a text");
            p.*member = *s;
          } else if constexpr (std::is_same_v<M, std::vector<std::uint8_t> P::*>) {
            if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&v)) {
              p.*member = *b;
            } else if (const auto* s = std::get_if<std::string>(&v); s && schema.bytesTakeTexts) {
              p.*member = std::vector<std::uint8_t>(s->begin(), s->end());
            } else {
              FailProperty(schema.kind, row->own, "needs bytes");
            }
          } else {
            special(*row, v, p);
          }
        },
        row->field);
  }
}

template <class P>
void SetFromMap(const KindSchema<P>& schema, P& p, const KindProperties& properties) {
  SetFromMap(schema, p, properties, [&](const PropertyRow<P>& row, const KindValue&, P&) {
    FailProperty(schema.kind, row.own, "cannot be written here");
  });
}

}  // namespace ondra::schema
