// ReadProperty and WriteProperty: the common properties from the records, menu
// items from their records, own properties through the kind's entries with the
// conversions of the property type.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ondra/contract/notify_codes.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/core/notify_system.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/runtime_texts.h"
#include "runtime/core/values.h"
#include "runtime/windows/form_manager.h"
#include "runtime/windows/win_form.h"

namespace ondra {
namespace {

// The bound for position and size writes: left and top are clamped to -32627..32627, width and
// height to 0..32627.
constexpr std::int32_t kPositionLimit = 32627;

// Pointer style index -> system cursor id.
constexpr std::uint32_t kCursorIds[15] = {0,     32512, 32515, 32513, 32514, 32651, 32650, 32648,
                                          32646, 32643, 32645, 32642, 32644, 32516, 32649};

// Property values travel as 64-bit words holding either a 32-bit value or a pointer, and Low takes
// the lower 32 bits.
std::uint32_t Low(std::uint64_t v) { return static_cast<std::uint32_t>(v); }
template <typename T>
T* AsPointer(std::uint64_t v) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(v));
}
std::uint64_t FromPointer(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// The stock GUI font, used whenever a unit's own font cannot be read and as the source of the
// fallback face name.
LOGFONTA DefaultGuiFont() {
  LOGFONTA lf{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  return lf;
}

// Vertical screen dots per inch, taken as 96 when no screen DC is available or the device reports
// a value that is not positive.
int ScreenPixelsPerInchY() {
  HDC dc = GetDC(nullptr);
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

// The kind's font is used only when its get entry answers true with a non-null pointer of exactly
// sizeof(LOGFONTA) bytes; anything else gives the default GUI font.
LOGFONTA CurrentFont(const UnitClass* cls, void* object, std::int32_t own) {
  auto get = cls ? cls->Entry<GetPropertyFn>(unit_request::kGetProperty) : nullptr;
  PropertyPair pair;
  if (get && get(object, own, &pair) && pair.first && pair.second == sizeof(LOGFONTA)) {
    LOGFONTA lf;
    std::memcpy(&lf, reinterpret_cast<const void*>(pair.first), sizeof lf);
    return lf;
  }
  return DefaultGuiFont();
}

// Face names of 1 to 31 characters are copied zero-padded into the 32-byte field. Null, empty or
// longer names take the default GUI font's face instead.
void SetFaceName(LOGFONTA& lf, const char* face) {
  std::size_t n = face ? std::strlen(face) : 0;
  if (n < 1 || n > 31) {
    std::memcpy(lf.lfFaceName, DefaultGuiFont().lfFaceName, sizeof lf.lfFaceName);
    return;
  }
  std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  std::memcpy(lf.lfFaceName, face, n);
}

// At 96 dpi, an lfHeight of -16 gives 16*72/96 = 12 points, and HeightOf(12) gives -16. Both
// ignore the sign of their input.
std::int32_t PointsOf(const LOGFONTA& lf) { return MulDiv(std::abs(lf.lfHeight), 72, ScreenPixelsPerInchY()); }
std::int32_t HeightOf(std::int32_t points) { return -MulDiv(std::abs(points), ScreenPixelsPerInchY(), 72); }
// Reduces tenths of a degree to 0..3599. For example, -10 gives 3590 and 3700 gives 100.
std::int32_t Angle(std::int32_t tenths) {
  std::int32_t a = tenths % 3600;
  return a < 0 ? a + 3600 : a;
}

// strnlen is bounded by the 32-byte field, so a face without a terminator still stops there.
char* FaceText(const LOGFONTA& lf) { return MakeText(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, 32))); }

// A copy of mouse-pointer data with its first word mapped.
std::vector<std::uint8_t> MapPointerData(const std::uint8_t* data, std::size_t n, bool toCursorId) {
  std::vector<std::uint8_t> out(data, data + n);
  // Data shorter than one word is copied unchanged; otherwise only the first word is converted and
  // the rest is kept.
  if (n >= 4) {
    std::uint32_t w = LoadWord<std::uint32_t>(out.data());
    StoreWord(out.data(), toCursorId ? PointerStyleToCursorId(w) : CursorIdToPointerStyle(w));
  }
  return out;
}

}  // namespace

// Styles 0..14 map through the table, and any larger value passes through unchanged. For example,
// style 1 gives 32512.
std::uint32_t PointerStyleToCursorId(std::uint32_t style) { return style < 15 ? kCursorIds[style] : style; }
// The search starts at 1, and an id not in the table comes back unchanged, so 32512 gives 1 and 0
// gives 0.
std::uint32_t CursorIdToPointerStyle(std::uint32_t id) {
  for (std::uint32_t i = 1; i < 15; ++i) {
    if (kCursorIds[i] == id) return i;
  }
  return id;
}

// Bytes are zero-extended and shorts sign-extended. Integer and long keep the low 32 bits, so a
// long whose low word is 0xFFFFFFFF gives -1. Reals are truncated, and any other type reports
// kNotANumber.
std::int32_t CoerceToInteger(const ArgRecord& v) {
  switch (v.type) {
    case type_code::kByte:
      return v.As<std::uint8_t>();
    case type_code::kShort:
      return v.As<std::int16_t>();
    case type_code::kInteger:
    case type_code::kLong:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v.value));
    case type_code::kSingle:
      return static_cast<std::int32_t>(TruncateReal(v.As<float>()));
    case type_code::kDouble:
      return static_cast<std::int32_t>(TruncateReal(v.As<double>()));
    default:
      ReportError(texts::kNotANumber, 0);
  }
}

// ---------------------------------------------------------------- own properties

std::uint64_t FormManager::ReadOwn(const UnitClass* cls, void* object, std::int32_t own, std::uint16_t type,
                                   std::int32_t sub) {
  // Fonts are read by sub-selector: 0 angle, 1 bold (weight 700 or more), 2 italic, 3 strike-out,
  // 4 underline, 5 points and 6 a new text of the face. -1 gives a FontRecord allocated with
  // AllocMemory that holds all of them.
  if (type == property_type::kFont) {
    LOGFONTA lf = CurrentFont(cls, object, own);
    switch (sub) {
      case 0: return static_cast<std::uint32_t>(lf.lfEscapement);
      case 1: return lf.lfWeight >= 700 ? 1 : 0;
      case 2: return lf.lfItalic ? 1 : 0;
      case 3: return lf.lfStrikeOut ? 1 : 0;
      case 4: return lf.lfUnderline ? 1 : 0;
      case 5: return static_cast<std::uint32_t>(PointsOf(lf));
      case 6: return FromPointer(FaceText(lf));
      case -1: {
        auto* record = static_cast<FontRecord*>(AllocMemory(sizeof(FontRecord)));
        *record = FontRecord{lf.lfEscapement, lf.lfWeight >= 700, lf.lfItalic != 0, lf.lfStrikeOut != 0,
                             lf.lfUnderline != 0, PointsOf(lf), FaceText(lf)};
        return FromPointer(record);
      }
      default:
        return 0;  // no such aspect of a font
    }
  }
  PropertyPair pair;
  auto get = cls ? cls->Entry<GetPropertyFn>(unit_request::kGetProperty) : nullptr;
  // Without a get entry, the pair is left as declared.
  if (get) get(object, own, &pair);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pair.first);
  const auto length = static_cast<std::uint32_t>(pair.second);
  if (property_type::IsWord(type)) return Low(pair.first);
  // The second half of the pair becomes the high 32 bits and the first half the low 32 bits.
  if (property_type::IsLongValue(type)) return (std::uint64_t{Low(pair.second)} << 32) | Low(pair.first);
  // A logical property reads 1 only when the kind answers exactly 1; any other value reads 0.
  if (type == property_type::kLogical) return Low(pair.first) == 1 ? 1 : 0;
  if (property_type::IsByteData(type)) return FromPointer(bytes ? MakeByteSet(bytes, length) : nullptr);
  if (type == property_type::kMousePointer) {
    // An empty pointer property reads as 0 rather than as an empty byte set. Otherwise the first
    // word is mapped from cursor id back to pointer style.
    if (!bytes || !length) return 0;
    std::vector<std::uint8_t> mapped = MapPointerData(bytes, length, false);
    return FromPointer(MakeByteSet(mapped.data(), length));
  }
  // Any other type is read as text, and a null answer becomes an empty text.
  return FromPointer(MakeText(reinterpret_cast<const char*>(pair.first) ? reinterpret_cast<const char*>(pair.first) : ""));
}

// Answers with the kind's put result, or 0 when the kind has no put entry or the value names
// nothing to write. The pair points at the locals lf and mapped, which last only for the put call.
std::int32_t FormManager::WriteOwn(const UnitClass* cls, void* object, std::int32_t own, std::uint16_t type,
                                   std::int32_t sub, std::uint64_t value) {
  auto put = cls ? cls->Entry<PutPropertyFn>(unit_request::kPutProperty) : nullptr;
  if (!put) return 0;
  PropertyPair pair;
  LOGFONTA lf{};
  std::vector<std::uint8_t> mapped;
  if (type == property_type::kFont) {
    // Only -1 (the whole record) and 0..6 name something; any other
    // sub-selector carries no value to write.
    if (sub < -1 || sub > 6) return 0;
    // A font write starts from the current font, so changing one aspect keeps all the others.
    lf = CurrentFont(cls, object, own);
    const auto v = static_cast<std::int32_t>(Low(value));
    switch (sub) {
      // Escapement and orientation are set together to the reduced angle.
      case 0: lf.lfEscapement = lf.lfOrientation = Angle(v); break;
      case 1: lf.lfWeight = v ? 700 : 0; break;
      case 2: lf.lfItalic = v ? 1 : 0; break;
      case 3: lf.lfStrikeOut = v ? 1 : 0; break;
      case 4: lf.lfUnderline = v ? 1 : 0; break;
      // Points become a negative pixel height; for example, 12 points at 96 dpi gives -16.
      case 5: lf.lfHeight = HeightOf(v); break;
      case 6: SetFaceName(lf, AsPointer<const char>(value)); break;
      // Because of the range check above, default is reached only for -1.
      case -1:
      default: {
        const FontRecord* record = AsPointer<const FontRecord>(value);
        // A null record writes nothing and answers 0.
        if (!record) return 0;
        lf.lfEscapement = lf.lfOrientation = Angle(record->angle);
        lf.lfWeight = record->bold ? 700 : 0;
        lf.lfItalic = record->italic ? 1 : 0;
        lf.lfStrikeOut = record->strikeOut ? 1 : 0;
        lf.lfUnderline = record->underline ? 1 : 0;
        lf.lfHeight = HeightOf(record->points);
        SetFaceName(lf, record->faceName);
        break;
      }
    }
    pair.first = reinterpret_cast<std::uintptr_t>(&lf);
    pair.second = sizeof lf;
  } else if (property_type::IsWord(type)) {
    auto v = static_cast<std::int32_t>(Low(value));
    // A negative choice is written as 0.
    if (type == property_type::kChoice && v < 0) v = 0;
    pair.first = static_cast<std::uint32_t>(v);
  } else if (property_type::IsLongValue(type)) {
    pair.first = Low(value);
    pair.second = Low(value >> 32);
  } else if (type == property_type::kLogical) {
    pair.first = Low(value) != 0 ? 1 : 0;
  } else if (property_type::IsByteData(type) || type == property_type::kMousePointer) {
    const void* set = AsPointer<const void>(value);
    const std::uint8_t* data = ByteSetData(set);
    std::uint32_t n = ByteSetSize(set);
    // The pointer style in the first word is converted to a cursor id. The mapped copy keeps the
    // bytes alive until put returns.
    if (type == property_type::kMousePointer && data && n) {
      mapped = MapPointerData(data, n, true);
      data = mapped.data();
    }
    // An empty set or a null set writes a null pointer with length 0.
    pair.first = data && n ? reinterpret_cast<std::uintptr_t>(data) : 0;
    pair.second = data ? n : 0;
  } else {
    const char* text = AsPointer<const char>(value);
    // A null text is written as an empty string.
    pair.first = reinterpret_cast<std::uintptr_t>(text ? text : "");
  }
  std::int32_t word = 0;
  return put(object, own, &pair, &word);
}

// ---------------------------------------------------------------- the services

UnitRecord& FormManager::UnitForProperty(std::uint32_t windowId, std::uint32_t unitId, WindowForm*& form) {
  // An unknown window reports kUnitWindowNotLoaded.
  form = FindForm(windowId);
  if (!form) ReportError(texts::kUnitWindowNotLoaded, 0);
  UnitRecord* unit = form->FindUnit(unitId);
  // A unit the form does not have can only be reached through a damaged call.
  if (!unit) ReportError(texts::kWindowOrUnitMissing, 0);
  return *unit;
}

namespace {
// The type is looked up by the number the caller passes. A missing class, a missing table, or a
// number that is negative or past the count reads as an integer.
std::uint16_t TypeOf(const UnitClass* cls, std::int32_t number) {
  // A number beyond the table reads and writes as an integer.
  if (!cls || !cls->properties || number < 0 || static_cast<std::uint32_t>(number) >= cls->propertyCount) {
    return property_type::kInteger;
  }
  return cls->properties[number].type;
}
}  // namespace

// Menu items go by their own numbers, and 0..7 are the common properties. Numbers from 8 up need a
// live unit and reach the kind as own number property - 8, so 10 becomes own property 2.
std::uint64_t FormManager::ReadProperty(std::uint32_t windowId, std::uint32_t unitId, std::int32_t property,
                                        std::int32_t sub) {
  WindowForm* form = nullptr;
  UnitRecord& unit = UnitForProperty(windowId, unitId, form);
  if (unit.IsMenuItem()) return ReadMenuItem(unit, property);
  if (property >= 0 && property < 8) return ReadCommon(*form, unit, property);
  if (!IsLive(unit)) ReportError(texts::kWindowNotLoaded, 0);
  const UnitClass* cls = FindUnitClass(unit.typeId);
  return ReadOwn(cls, unit.object, property - 8, TypeOf(cls, property), sub);
}

// Writes follow the same split as ReadProperty. A put that answers 1 recreates the unit, except
// for the window's own record 0 and except while the form is closed.
void FormManager::WriteProperty(std::uint32_t windowId, std::uint32_t unitId, std::int32_t property,
                                std::int32_t sub, std::uint64_t value) {
  WindowForm* form = nullptr;
  UnitRecord& unit = UnitForProperty(windowId, unitId, form);
  if (unit.IsMenuItem()) return WriteMenuItem(*form, unit, property, value);
  if (property >= 0 && property < 8) return WriteCommon(*form, unit, property, value);
  if (!IsLive(unit)) ReportError(texts::kWindowNotLoaded, 0);
  const UnitClass* cls = FindUnitClass(unit.typeId);
  std::int32_t answer = WriteOwn(cls, unit.object, property - 8, TypeOf(cls, property), sub, value);
  const std::uint32_t id = unit.unitId;
  if (answer == 1 && &unit != &form->units[0] && IsOpen(*form)) {
    // The handler may have changed the records; find the unit again.
    if (UnitRecord* again = form->FindUnit(id)) RecreateUnit(*form, *again);
  }
}

// Reads a kind's own property straight from an object. No record is involved, there are no common
// properties and no live check, and the number is used unchanged.
std::uint64_t FormManager::ReadUnitDataProperty(std::uint32_t typeId, void* object, std::int32_t property,
                                                std::int32_t sub) {
  const UnitClass* cls = FindUnitClass(typeId);
  return ReadOwn(cls, object, property, TypeOf(cls, property), sub);
}

void FormManager::WriteUnitDataProperty(std::uint32_t typeId, void* object, std::int32_t property, std::int32_t sub,
                                        std::uint64_t value) {
  const UnitClass* cls = FindUnitClass(typeId);
  WriteOwn(cls, object, property, TypeOf(cls, property), sub, value);
}

// ---------------------------------------------------------------- common properties

std::uint64_t FormManager::ReadCommon(WindowForm&, UnitRecord& unit, std::int32_t property) {
  // Live units report their window's current geometry and state; units that are not live report
  // their record.
  const bool live = IsLive(unit);
  HWND hwnd = UnitWindow(unit);
  RECT rect{};
  if (live && property <= 3) {
    GetWindowRect(hwnd, &rect);
    HWND parent = GetParent(hwnd);
    // A child window's screen rectangle is mapped into its parent's client coordinates. A
    // top-level window keeps screen coordinates.
    if (parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) {
      MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    }
  }
  switch (property) {
    case 0: return static_cast<std::uint32_t>(live ? rect.left : unit.left);
    case 1: return static_cast<std::uint32_t>(live ? rect.top : unit.top);
    case 2: return static_cast<std::uint32_t>(live ? rect.right - rect.left : unit.width);
    case 3: return static_cast<std::uint32_t>(live ? rect.bottom - rect.top : unit.height);
    case 4: return FromPointer(MakeText(unit.tag));
    case 5: return live ? (IsWindowVisible(hwnd) ? 1 : 0) : (unit.state & unit_state::kVisible ? 1 : 0);
    // Property 6 means disabled, so a live window that is disabled reads 1.
    case 6: return live ? (IsWindowEnabled(hwnd) ? 0 : 1) : (unit.state & unit_state::kDisabled ? 1 : 0);
    default: {
      // The stored cursor ids are mapped back to pointer styles, and no data reads as 0.
      if (unit.cursorData.empty()) return 0;
      std::vector<std::uint8_t> mapped = MapPointerData(unit.cursorData.data(), unit.cursorData.size(), false);
      return FromPointer(MakeByteSet(mapped.data(), static_cast<std::uint32_t>(mapped.size())));
    }
  }
}

void FormManager::ShowUnit(WindowForm& form, UnitRecord& unit) {
  HWND hwnd = UnitWindow(unit);
  // Showing record 0 shows the whole form.
  if (&unit == &form.units[0]) {
    ShowForm(form, true);
    return;
  }
  const UnitClass* kind = FindUnitClass(unit.typeId);
  // A windowless kind has no window to show.
  if (kind && (kind->flags & class_flag::kWindowless)) return;
  // A unit on a page of a paged container shows only while its page is current.
  for (UnitRecord& container : form.units) {
    const UnitClass* ck = FindUnitClass(container.typeId);
    if (container.IsMenuItem() || !ck || !(ck->flags & class_flag::kPaged) || !IsLive(container)) continue;
    LRESULT page = 0;
    for (std::uint32_t child : container.children) {
      // A 0 entry starts the next page. In the children list {5, 6, 0, 7}, unit 7 is on page 1 and
      // shows only while TCM_GETCURSEL answers 1; no selection (-1) counts as page 0.
      if (child == 0) {
        ++page;
      } else if (child == unit.unitId) {
        LRESULT current = SendMessageA(UnitWindow(container), TCM_GETCURSEL, 0, 0);
        if (page != std::max<LRESULT>(current, 0)) return;
      }
    }
  }
  // A unit found on no page of a live paged container is shown without being activated.
  ShowWindow(hwnd, SW_SHOWNA);
}

// The record always takes the clamped value, and a live window follows. For example, left 40000 is
// stored as 32627.
void FormManager::WriteCommon(WindowForm& form, UnitRecord& unit, std::int32_t property, std::uint64_t value) {
  const bool live = IsLive(unit);
  HWND hwnd = UnitWindow(unit);
  const auto v = static_cast<std::int32_t>(Low(value));
  switch (property) {
    case 0:
    case 1: {
      std::int32_t& field = property == 0 ? unit.left : unit.top;
      field = std::clamp(v, -kPositionLimit, kPositionLimit);
      if (live) {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        HWND parent = GetParent(hwnd);
        if (parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) {
          MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        }
        // The other coordinate comes from the current rectangle in the same coordinates, so moving
        // left keeps top.
        int x = property == 0 ? field : rect.left;
        int y = property == 1 ? field : rect.top;
        SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return;
    }
    case 2:
    case 3: {
      std::int32_t& field = property == 2 ? unit.width : unit.height;
      // A negative width such as -5 becomes 0.
      field = std::clamp(v, 0, kPositionLimit);
      if (live) {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        int w = property == 2 ? field : rect.right - rect.left;
        int h = property == 3 ? field : rect.bottom - rect.top;
        SetWindowPos(hwnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return;
    }
    case 4: {
      const char* text = AsPointer<const char>(value);
      unit.tag = text ? text : "";
      return;
    }
    // Hiding hides at once. Showing goes through ShowUnit so that the window-record and page rules
    // apply.
    case 5:
      if (v) {
        unit.state |= unit_state::kVisible;
      } else {
        unit.state &= ~unit_state::kVisible;
      }
      if (live) {
        if (!v) {
          ShowWindow(hwnd, SW_HIDE);
        } else {
          ShowUnit(form, unit);
        }
      }
      return;
    case 6:
      if (v) {
        unit.state |= unit_state::kDisabled;
      } else {
        unit.state &= ~unit_state::kDisabled;
      }
      // The disabled bit is the inverse of EnableWindow's argument.
      if (live) EnableWindow(hwnd, v ? FALSE : TRUE);
      return;
    // Property 7, the pointer. The old cursor is destroyed, and records keep cursor ids that reads
    // map back to styles.
    default: {
      if (unit.cursor) DestroyCursor(unit.cursor);
      unit.cursor = nullptr;
      const void* set = AsPointer<const void>(value);
      const std::uint8_t* data = ByteSetData(set);
      std::uint32_t n = ByteSetSize(set);
      unit.cursorData = data && n ? MapPointerData(data, n, true) : std::vector<std::uint8_t>{};
      // A unit that is not live gets its cursor when its window is loaded.
      if (live) {
        unit.cursor = MakeUnitCursor(unit.cursorData);
        POINT at{};
        GetCursorPos(&at);
        // The pointer is set to its own position only while it is over this window, so the new
        // cursor can take effect without any mouse movement.
        if (WindowFromPoint(at) == hwnd) SetCursorPos(at.x, at.y);
      }
      return;
    }
  }
}

// ---------------------------------------------------------------- menu items

std::uint64_t FormManager::ReadMenuItem(UnitRecord& unit, std::int32_t property) {
  // 0 caption, 1 checked, 2 disabled, 3 visible (the inverse of the hidden bit); any other number
  // reads 0.
  switch (property) {
    case 0: return FromPointer(MakeText(unit.menuCaption));
    case 1: return unit.menuState & menu_state::kChecked ? 1 : 0;
    case 2: return unit.menuState & menu_state::kDisabled ? 1 : 0;
    case 3: return unit.menuState & menu_state::kHidden ? 0 : 1;
    default: return 0;
  }
}

// Writing visible 0 sets the hidden bit. An unchanged caption or an unknown number returns with no
// rebuild.
void FormManager::WriteMenuItem(WindowForm& form, UnitRecord& unit, std::int32_t property, std::uint64_t value) {
  std::uint32_t before = unit.menuState;
  bool on = Low(value) != 0;
  auto setBit = [&](std::uint32_t bit, bool set) { unit.menuState = set ? (unit.menuState | bit) : (unit.menuState & ~bit); };
  switch (property) {
    case 0: {
      const char* text = AsPointer<const char>(value);
      std::string caption = text ? text : "";
      if (caption == unit.menuCaption) return;
      unit.menuCaption = caption;
      break;
    }
    case 1: setBit(menu_state::kChecked, on); break;
    case 2: setBit(menu_state::kDisabled, on); break;
    case 3: setBit(menu_state::kHidden, !on); break;
    default: return;
  }
  // A state write that leaves the bits as they were posts nothing. Otherwise kRebuildMenu reaches
  // Notify, which rebuilds only an open form's bar.
  if (property != 0 && unit.menuState == before) return;
  NotifySystem(notify_system::kRebuildMenu, static_cast<std::intptr_t>(form.windowId), 0);
}

}  // namespace ondra
