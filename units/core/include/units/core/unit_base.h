// What every unit kind of the core library shares: the library's line to the
// runtime (NotifySystem), the KindData byte stream, the colour, font and
// border rules, fit-and-centre placement, and UnitBase, the window object
// that each unit is.
//
// A unit kind hands out its entries through one UnitInterface function,
// named <Kind>UnitInterface and declared in the kind's header
// (units/core/<kind>.h), e.g. LabelUnitInterface, EditBoxUnitInterface,
// PicBoxUnitInterface. The library's unit-kind table (korvel.h) picks them up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ondra/contract/events.h"
#include "ondra/contract/messages.h"
#include "ondra/contract/notify_codes.h"
#include "ondra/contract/program_image.h"
#include "ondra/contract/unit_interface.h"
#include "platform/byte_reader.h"
#include "platform/framework.h"
#include "platform/wintypes.h"

namespace ondra::units {

// ---------------------------------------------------------------- the line to the runtime

// The runtime hands its NotifySystem to the library at start-up (NotifyLibrary
// notify_library::kStart); every call goes through this slot and answers 0 while it is empty.
void SetNotifySystem(NotifySystemFn entry);
NotifySystemFn GetNotifySystem();
std::intptr_t CallNotifySystem(std::int32_t code, std::intptr_t param1 = 0, std::intptr_t param2 = 0);

namespace notify = ondra::notify_system;

// An allocation of `bytes` that failed while a unit handled a message ends the
// program the way every failed allocation does: the runtime's error box with
// "分配 N 字节内存失败!". Window procedures catch std::bad_alloc and come here,
// so no exception leaves them.
[[noreturn]] void ReportAllocationFailure(std::size_t bytes);

// ---------------------------------------------------------------- KindData

// Reads the little-endian KindData stream, through the platform's checked
// reader. Malformed input policy: every read is bounds-checked; the first read
// that runs past the end marks the reader failed, leaves its target untouched,
// and every later read fails too, so a kind reads its fields in sequence and
// checks Ok() once at the end. A length prefix larger than the bytes left
// fails the same way.
class KindReader {
 public:
  KindReader(const void* data, std::size_t length) : bytes_(data, length) {}

  bool U32(std::uint32_t& out);
  bool I32(std::int32_t& out);
  bool Bytes(std::vector<std::uint8_t>& out);  // u32 length, then the bytes
  bool Text(std::string& out);                 // u32 length, then GBK bytes, no terminator
  bool Ok() const { return bytes_.Ok(); }
  std::size_t Position() const { return bytes_.Position(); }

 private:
  platform::ByteReader bytes_;
};

// Copies a KindData image into a block of the runtime heap, as
// unit_request::kSaveKindData hands it out (the receiver frees it with
// notify_system::kFree). Null when the
// runtime refuses the memory.
void* KindDataBlock(const std::vector<std::uint8_t>& bytes, std::int32_t* outLength);

// ---------------------------------------------------------------- shared rules

// 0xFF000000: the system button-face colour wherever a colour becomes a brush
// or a text colour; in optional colours it means "not used".
constexpr std::uint32_t kDefaultColour = 0xFF000000;
COLORREF ResolveColour(std::uint32_t colour);

// A font property of exactly 60 bytes is a LOGFONTA; the font is made from a
// copy with the character set, precisions, quality and pitch forced. Null for
// any other length or a failed creation: the unit then uses DEFAULT_GUI_FONT.
HFONT CreateUnitFont(const std::vector<std::uint8_t>& fontBytes);

// Owns a unit's font handle.
class UnitFont {
 public:
  UnitFont() = default;
  ~UnitFont() { Reset(); }
  UnitFont(const UnitFont&) = delete;
  UnitFont& operator=(const UnitFont&) = delete;

  // Makes the font from the bytes (deleting the previous one) and, when
  // window is given, sends it WM_SETFONT with redraw on.
  void Apply(const std::vector<std::uint8_t>& fontBytes, HWND window = nullptr);
  void Reset();
  // The unit's font, or the stock DEFAULT_GUI_FONT.
  HFONT Handle() const;
  bool IsOwn() const { return font_ != nullptr; }

 private:
  HFONT font_ = nullptr;
};

// Border styles 0 to 5; any other value removes every border bit and adds
// none. Applied with a frame change.
void ApplyBorder(HWND window, std::int32_t border);
// The extended and plain style bits of a border value.
void BorderBits(std::int32_t border, DWORD& exStyle, DWORD& style);

// Replaces the bits of mask in the window's style with bits, and makes the
// platform recompute the frame.
void ModifyStyle(HWND window, DWORD mask, DWORD bits);

// Fit-and-centre placement of a w x h picture in the room: fits are centred at
// their own size, larger pictures shrunk proportionally until they fit, then
// centred. Returns the picture's rectangle.
RECT FitAndCentre(int width, int height, const RECT& room);

// The horizontal and vertical alignment bits of a BUTTON control.
DWORD ButtonHAlignBits(std::int32_t hAlign);
DWORD ButtonVAlignBits(std::int32_t vAlign);

// A byte-set property value: (address, length) to bytes and back.
std::vector<std::uint8_t> BytesFromPair(const PropertyPair* value);
void PairFromBytes(const std::vector<std::uint8_t>& bytes, PropertyPair* out);
std::string TextFromPair(const PropertyPair* value);

// VisitTexts: the visitor gets a font's face name (flag 1) when the font byte
// set is a whole 60-byte record; a text (flag 0) when asked.
void VisitText(const std::string& text, TextVisitorFn visitor, void* context);
void VisitFontFace(const std::vector<std::uint8_t>& fontBytes, TextVisitorFn visitor, void* context);

// ---------------------------------------------------------------- the unit object

// Raises an event of the unit named by the two keys with up to five integer
// arguments (notify_system::kRaiseEvent). True when a handler ran and
// returned a value, which is then stored in *result.
bool RaiseUnitEvent(std::uint32_t windowKey, std::uint32_t unitKey, std::int32_t event,
                    std::initializer_list<std::int32_t> args, std::int32_t* result);

// The unit base of both libraries: the window object of a unit, on whatever
// window class the kind builds (platform::Wnd for the core kinds, the tab
// control's CPageControl). A unit lives from CreateUnit until its window is
// gone; then it tells the runtime (notify_system::kUnitDestroyed) and deletes
// itself.
template <class Window>
class Unit : public Window {
 public:
  // Recovers the unit from the object pointer the runtime passes to entries.
  template <class T>
  static T* From(void* unit) {
    return unit ? dynamic_cast<T*>(static_cast<platform::Wnd*>(unit)) : nullptr;
  }
  // The pointer handed to the runtime.
  void* AsObject() { return static_cast<platform::Wnd*>(this); }

  std::uint32_t WindowKey() const { return windowKey_; }
  std::uint32_t UnitKey() const { return unitKey_; }
  std::int32_t DesignFlag() const { return designFlag_; }
  void SetKeys(std::uint32_t windowKey, std::uint32_t unitKey, std::int32_t designFlag) {
    windowKey_ = windowKey;
    unitKey_ = unitKey;
    designFlag_ = designFlag;
  }

  // Raises an event with up to five integer arguments. True when a handler
  // ran and returned a value, which is then stored in *result.
  bool RaiseEvent(std::int32_t event, std::initializer_list<std::int32_t> args = {}, std::int32_t* result = nullptr) {
    return RaiseUnitEvent(windowKey_, unitKey_, event, args, result);
  }

  void PostNcDestroy() override {
    CallNotifySystem(notify::kUnitDestroyed, static_cast<std::intptr_t>(windowKey_),
                     static_cast<std::intptr_t>(unitKey_));
    delete this;
  }

 protected:
  Unit() = default;

 private:
  std::uint32_t windowKey_ = 0;
  std::uint32_t unitKey_ = 0;
  std::int32_t designFlag_ = 0;
};

// The base of the core kinds: a unit on a plain framework window, with the
// focus events and data binding that several of them share.
class UnitBase : public Unit<platform::Wnd> {
 protected:
  UnitBase() = default;

  // Raises FocusGained (-7) or FocusLost (-8) after the platform has handled
  // WM_SETFOCUS or WM_KILLFOCUS; other messages pass. For units that take the
  // focus.
  LRESULT HandleFocusMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  // Data binding (kBindDataSourceMessage: bind to a source,
  // kBoundDataSourceMessage: the bound source). With an
  // empty data source name both are ignored. Data-source units are not part
  // of this system, so a named source finds nothing to bind to. True when msg
  // was one of the two.
  bool HandleDataBinding(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void DropDataBinding() { boundSource_ = nullptr; }

  std::string dataSource_;
  std::string dataColumn_;

 private:
  void* boundSource_ = nullptr;
};

// The UnitInterface entries that put and get a unit's own properties and save
// its KindData, the same for every kind whose object T answers Put(own, value),
// Get(own, out) and Save() (its KindData as bytes). An object that is not a T
// gets 0, or no block.
template <class T>
struct UnitEntries {
  static std::int32_t Put(void* unit, std::int32_t own, const PropertyPair* value, std::int32_t* outWord) {
    if (outWord) *outWord = 0;
    T* u = UnitBase::From<T>(unit);
    return u ? u->Put(own, value) : 0;
  }
  static void* Save(void* unit, std::int32_t* outLength) {
    if (outLength) *outLength = 0;
    T* u = UnitBase::From<T>(unit);
    return u ? KindDataBlock(u->Save(), outLength) : nullptr;
  }
  static std::int32_t Get(void* unit, std::int32_t own, PropertyPair* out) {
    T* u = UnitBase::From<T>(unit);
    return u && u->Get(own, out) ? 1 : 0;
  }
};

}  // namespace ondra::units
