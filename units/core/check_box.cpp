/*
 * Implements the check box and the radio box as one CheckUnit, with templates on the kind giving
 * each its own UnitInterface table. Each entry checks the unit's kind through Of, so a table only
 * acts on units of its own kind. Create turns the properties into an automatic check or radio
 * button with its own background brush, Apply pushes later property writes into the window, and
 * OnChildNotify colours the control and turns clicks into event 0. WindowProc keeps focus from
 * checking a radio box and wires data binding for check boxes only.
 */
#include "units/core/check_box.h"

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace ondra::units {
namespace {

template <CheckKind kKind>
void* CreateEntry(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT id, HMENU, int left,
                  int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey, std::intptr_t,
                  std::int32_t designFlag) {
  CheckUnit* unit = CheckUnit::Create(kKind, kindData, length, style, parent, id, left, top, width, height);
  if (!unit) return nullptr;
  unit->SetKeys(windowKey, unitKey, designFlag);
  return unit->AsObject();
}

template <CheckKind kKind>
CheckUnit* Of(void* unit) {
  CheckUnit* u = UnitBase::From<CheckUnit>(unit);
  return u && u->Kind() == kKind ? u : nullptr;
}

template <CheckKind kKind>
std::int32_t PutEntry(void* unit, std::int32_t own, const PropertyPair* value, std::int32_t* outWord) {
  // The out word is cleared before the kind check, so the caller sees 0 even for a rejected unit.
  if (outWord) *outWord = 0;
  CheckUnit* u = Of<kKind>(unit);
  return u ? u->Put(own, value) : 0;
}

template <CheckKind kKind>
void* SaveEntry(void* unit, std::int32_t* outLength) {
  CheckUnit* u = Of<kKind>(unit);
  // Writes the stored properties as they stand; the checked value is whatever the last Put or Get
  // left there.
  return u ? KindDataBlock(u->Properties().Write(), outLength) : nullptr;
}

template <CheckKind kKind>
std::int32_t GetEntry(void* unit, std::int32_t own, PropertyPair* out) {
  CheckUnit* u = Of<kKind>(unit);
  return u && u->Get(own, out) ? 1 : 0;
}

template <CheckKind kKind>
void* VisitEntry(const void* kindData, std::int32_t* inOutLength, TextVisitorFn visitor, void* context) {
  // The properties are built for this kind so Read expects the matching layout.
  CheckProperties p(kKind);
  const std::int32_t length = inOutLength ? *inOutLength : 0;
  if (!p.Read(kindData, length > 0 ? static_cast<std::size_t>(length) : 0)) return nullptr;
  VisitText(p.caption, visitor, context);
  VisitFontFace(p.font, visitor, context);
  // Only the check box carries a data source and column, so only it exposes those texts.
  if (kKind == CheckKind::kCheckBox) {
    VisitText(p.dataSource, visitor, context);
    VisitText(p.dataColumn, visitor, context);
  }
  return KindDataBlock(p.Write(), inOutLength);
}

template <CheckKind kKind>
void* Interface(std::int32_t request) {
  switch (request) {
    case unit_request::kCreateUnit: return reinterpret_cast<void*>(&CreateEntry<kKind>);
    case unit_request::kPutProperty: return reinterpret_cast<void*>(&PutEntry<kKind>);
    case unit_request::kSaveKindData: return reinterpret_cast<void*>(&SaveEntry<kKind>);
    case unit_request::kGetProperty: return reinterpret_cast<void*>(&GetEntry<kKind>);
    case unit_request::kVisitTexts: return reinterpret_cast<void*>(&VisitEntry<kKind>);
    default: return nullptr;
  }
}

// Only exactly 1 sets the bit: 1 gives the bit, while 0, -1 or 2 give 0.
DWORD BitIfTrue(DWORD bit, std::int32_t logical) { return logical == 1 ? bit : 0; }

}  // namespace

void* CheckBoxUnitInterface(std::int32_t request) { return Interface<CheckKind::kCheckBox>(request); }
void* RadioBoxUnitInterface(std::int32_t request) { return Interface<CheckKind::kRadioBox>(request); }

CheckUnit* CheckUnit::Create(CheckKind kind, const void* kindData, std::int32_t length, DWORD style, HWND parent,
                             UINT id, int left, int top, int width, int height) {
  auto* unit = new CheckUnit(kind);
  CheckProperties& p = unit->props_;
  if (!p.Read(kindData, length > 0 ? static_cast<std::size_t>(length) : 0)) {
    delete unit;
    return nullptr;
  }
  // The binding copies start equal to the properties and are refreshed together when either
  // changes.
  unit->dataSource_ = p.dataSource;
  unit->dataColumn_ = p.dataColumn;
  DWORD st = style | WS_CHILD | WS_CLIPSIBLINGS | BS_MULTILINE;
  st |= kind == CheckKind::kCheckBox ? BS_AUTOCHECKBOX : BS_AUTORADIOBUTTON;
  st |= BitIfTrue(BS_PUSHLIKE, p.pushLike) | BitIfTrue(BS_FLAT, p.flat) | BitIfTrue(BS_LEFTTEXT, p.leftText);
  st |= ButtonHAlignBits(p.hAlign) | ButtonVAlignBits(p.vAlign);
  // The brush is made before the window, so the first colour message already has one to return.
  unit->ReplaceBrush();
  // The picture is rendered against the unit's own back colour, not the system button face.
  unit->image_.Make(p.picture, ResolveColour(p.backColour));
  st |= unit->image_.StyleBits();
  if (!unit->CreateEx(0, WC_BUTTONA, p.caption.c_str(), st, left, top, width, height, parent,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
    delete unit;
    return nullptr;
  }
  unit->font_.Apply(p.font, unit->Handle());
  unit->image_.SetOn(unit->Handle());
  // The initial check state is set only once the window exists; checked 1 checks it, anything else
  // clears it.
  SendMessageA(unit->Handle(), BM_SETCHECK, p.checked == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
  return unit;
}

CheckUnit::~CheckUnit() {
  if (brush_) DeleteObject(brush_);
}

void CheckUnit::ReplaceBrush() {
  // The old brush is deleted before the new one is made; the destructor deletes whichever is
  // current.
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(ResolveColour(props_.backColour));
}

// Clears the bit, then sets it again only when the value is 1.
void CheckUnit::SetStyleFlag(DWORD bit, std::int32_t value) { ModifyStyle(Handle(), bit, BitIfTrue(bit, value)); }

std::int32_t CheckUnit::Put(std::int32_t own, const PropertyPair* value) {
  // The schema depends on the kind, so a radio box never accepts check-box-only properties.
  return value ? WriteProperty(CheckSchema(props_.kind), props_, own, value, *this) : 0;
}

void CheckUnit::Apply(const PropertyRow<CheckProperties>& row, bool) {
  using namespace check_property;
  CheckProperties& p = props_;
  switch (row.own) {
    case kPushLike: SetStyleFlag(BS_PUSHLIKE, p.pushLike); break;
    case kFlat: SetStyleFlag(BS_FLAT, p.flat); break;
    case kCaption: SetWindowTextA(Handle(), p.caption.c_str()); break;
    case kLeftText: SetStyleFlag(BS_LEFTTEXT, p.leftText); break;
    case kHAlign: ModifyStyle(Handle(), BS_CENTER, ButtonHAlignBits(p.hAlign)); break;
    case kVAlign: ModifyStyle(Handle(), BS_VCENTER, ButtonVAlignBits(p.vAlign)); break;
    // Only the brush changes here; the next colour message hands the new one out, and Show
    // repaints.
    case kBackColour: ReplaceBrush(); break;
    case kFont: font_.Apply(p.font, Handle()); break;
    case kChecked:
      // Only this box changes: its radio siblings keep their state.
      SendMessageA(Handle(), BM_SETCHECK, p.checked == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case kDataSource:
    case kDataColumn:
      // Both copies are taken on either change, then the old binding is dropped.
      dataSource_ = p.dataSource;
      dataColumn_ = p.dataColumn;
      DropDataBinding();
      break;
    default: break;
  }
}

void CheckUnit::Show(OnChange) { InvalidateRect(Handle(), nullptr, TRUE); }

bool CheckUnit::Get(std::int32_t own, PropertyPair* out) {
  const PropertyRow<CheckProperties>* row = CheckSchema(props_.kind).Find(own);
  if (!row || !out) return false;
  if (own == check_property::kChecked) {
    // The control holds the truth; the stored value follows it.
    props_.checked = SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  }
  return LoadValue(*row, props_, out);
}

LRESULT CheckUnit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
    // Check boxes take the shared focus handling unchanged.
    if (props_.kind == CheckKind::kCheckBox) return HandleFocusMessage(msg, wParam, lParam);
    // The focus alone never checks a radio box: a box reached by Tab only
    // takes the focus (the arrow keys and clicks check it). The control would
    // select itself when focused from the keyboard, so it is a plain radio
    // button while the focus arrives, and any notification is held back.
    passingFocus_ = true;
    const LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE);
    // The low four bits hold the button type; only an automatic radio button is switched, and only
    // when the focus arrives.
    const bool automatic = msg == WM_SETFOCUS && (style & 0x0F) == BS_AUTORADIOBUTTON;
    if (automatic) SetWindowLongPtrA(Handle(), GWL_STYLE, (style & ~LONG_PTR{0x0F}) | BS_RADIOBUTTON);
    LRESULT r = DefWindowProc(msg, wParam, lParam);
    // The window may be gone after default handling, so the style is restored only if it still
    // exists.
    if (automatic && IsWindow(Handle())) {
      const LONG_PTR now = GetWindowLongPtrA(Handle(), GWL_STYLE);
      SetWindowLongPtrA(Handle(), GWL_STYLE, (now & ~LONG_PTR{0x0F}) | BS_AUTORADIOBUTTON);
    }
    passingFocus_ = false;
    // The radio box raises its own focus events, since it bypasses the shared handler.
    RaiseEvent(msg == WM_SETFOCUS ? common_event::kFocusGained : common_event::kFocusLost);
    return r;
  }
  if (props_.kind == CheckKind::kCheckBox) {
    // The binding is dropped on WM_DESTROY before the binding handler sees the message.
    if (msg == WM_DESTROY) DropDataBinding();
    LRESULT result = 0;
    if (HandleDataBinding(msg, wParam, lParam, result)) return result;
  }
  return DefWindowProc(msg, wParam, lParam);
}

BOOL CheckUnit::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Text and background colours are set on each paint, and the returned brush fills the rest
      // of the control.
      SetTextColor(dc, ResolveColour(props_.textColour));
      SetBkColor(dc, ResolveColour(props_.backColour));
      *result = reinterpret_cast<LRESULT>(brush_);
      return TRUE;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      *result = 0;
      // A click reported while the focus is passing is swallowed for radio boxes but still
      // claimed.
      if (props_.kind == CheckKind::kCheckBox || !passingFocus_) RaiseEvent(0);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace ondra::units
