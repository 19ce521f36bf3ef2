/*
 * Builds the button unit as a Win32 push button from its kind data and hands its entry points out
 * through ButtonUnitInterface, one function pointer per request. Create parses the properties,
 * turns them into style bits, decodes the picture through ButtonImage, then creates the window and
 * applies font and image, which need its handle. Later property writes go through Put, which
 * leaves Apply to change the live window. A reflected click becomes event 0.
 */
#include "units/core/button.h"

#include "pictures/drawing.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace ondra::units {
namespace {

// Adapts the create request's signature to Button::Create; the menu and pointer-sized arguments
// are ignored, and the keys are set only once the window exists.
void* CreateEntry(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT id, HMENU, int left,
                  int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey, std::intptr_t,
                  std::int32_t designFlag) {
  Button* button = Button::Create(kindData, length, style, parent, id, left, top, width, height);
  if (!button) return nullptr;
  button->SetKeys(windowKey, unitKey, designFlag);
  return button->AsObject();
}

// Parses the kind data, lets the visitor see the caption and font face, and serialises the result
// again; a null length pointer is read as a zero-length block.
void* VisitEntry(const void* kindData, std::int32_t* inOutLength, TextVisitorFn visitor, void* context) {
  ButtonProperties p;
  const std::int32_t length = inOutLength ? *inOutLength : 0;
  if (!p.Read(kindData, length > 0 ? static_cast<std::size_t>(length) : 0)) return nullptr;
  VisitText(p.caption, visitor, context);
  VisitFontFace(p.font, visitor, context);
  return KindDataBlock(p.Write(), inOutLength);
}

std::int32_t IsDefaultEntry(void* unit) {
  Button* button = UnitBase::From<Button>(unit);
  // Yields 0 when the pointer is not a Button, so the caller gets no default for other units.
  return button && button->IsDefault() ? 1 : 0;
}

}  // namespace

std::vector<std::uint8_t> Button::Save() const { return props_.Write(); }

void* ButtonUnitInterface(std::int32_t request) {
  // Any request not listed returns nullptr, which tells the caller the button does not support it.
  switch (request) {
    case unit_request::kCreateUnit: return reinterpret_cast<void*>(&CreateEntry);
    case unit_request::kPutProperty: return reinterpret_cast<void*>(&UnitEntries<Button>::Put);
    case unit_request::kSaveKindData: return reinterpret_cast<void*>(&UnitEntries<Button>::Save);
    case unit_request::kGetProperty: return reinterpret_cast<void*>(&UnitEntries<Button>::Get);
    case unit_request::kVisitTexts: return reinterpret_cast<void*>(&VisitEntry);
    case unit_request::kIsDefaultButton: return reinterpret_cast<void*>(&IsDefaultEntry);
    default: return nullptr;
  }
}

// ---------------------------------------------------------------- ButtonImage

bool ButtonImage::Make(const ByteSet& bytes, COLORREF background) {
  // Releasing first means a second Make never leaks the bitmap or picture of the first.
  Release();
  if (bytes.empty()) return false;
  const pictures::PictureKind kind = pictures::RecognizeBytes(bytes.data(), bytes.size());
  // Icons and cursors are kept as a decoded picture; every other format is rendered into a bitmap.
  if (kind == pictures::kIco || kind == pictures::kCur) {
    picture = pictures::DecodeBytes(bytes.data(), bytes.size());
    // A decoded picture without an icon falls through to the final Release and counts as failure.
    if (picture && picture->icon) return true;
  } else {
    // Rendered against the screen; the bitmap is all that is drawn, and the
    // picture is made into it without being held a second time beside it.
    bitmap = pictures::BytesToBitmap(bytes.data(), bytes.size(), background);
    if (bitmap) return true;
  }
  Release();
  return false;
}

void ButtonImage::Release() {
  if (bitmap) DeleteObject(bitmap);
  bitmap = nullptr;
  picture.reset();
}

DWORD ButtonImage::StyleBits() const {
  // A bitmap wins over an icon; 0 means no image style, so the caption is drawn.
  if (bitmap) return BS_BITMAP;
  if (Icon()) return BS_ICON;
  return 0;
}

void ButtonImage::SetOn(HWND button) const {
  if (bitmap)
    SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  else if (HICON icon = Icon())
    SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

// ---------------------------------------------------------------- Button

Button* Button::Create(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT id, int left,
                       int top, int width, int height) {
  auto* button = new Button();
  ButtonProperties& p = button->props_;
  // A zero or negative length is passed as 0 bytes, leaving the verdict to Read; on failure the
  // object is deleted because no window owns it yet.
  if (!p.Read(kindData, length > 0 ? static_cast<std::size_t>(length) : 0)) {
    delete button;
    return nullptr;
  }
  DWORD st = style | WS_CHILD | WS_CLIPSIBLINGS | BS_MULTILINE;
  // buttonType 1 makes it the default push button; any other value gives a plain one.
  st |= p.buttonType == 1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  st |= ButtonHAlignBits(p.hAlign) | ButtonVAlignBits(p.vAlign);
  // A picture that does not decode leaves the caption showing.
  button->image_.Make(p.picture, GetSysColor(COLOR_BTNFACE));
  st |= button->image_.StyleBits();
  if (!button->CreateEx(0, WC_BUTTONA, p.caption.c_str(), st, left, top, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
    delete button;
    return nullptr;
  }
  // Font and image need the window handle, so they come after CreateEx.
  button->font_.Apply(p.font, button->Handle());
  button->image_.SetOn(button->Handle());
  return button;
}

std::int32_t Button::Put(std::int32_t own, const PropertyPair* value) {
  // A null value writes nothing and returns 0.
  return value ? WriteProperty(ButtonSchema(), props_, own, value, *this) : 0;
}

void Button::Apply(const PropertyRow<ButtonProperties>& row, bool) {
  using namespace button_property;
  switch (row.own) {
    // ModifyStyle clears the mask and sets the new bits: BS_CENTER is BS_LEFT|BS_RIGHT
    // (0x100|0x200) and BS_VCENTER is BS_TOP|BS_BOTTOM, so switching alignment removes the old
    // bits first.
    case kButtonType: ModifyStyle(Handle(), BS_DEFPUSHBUTTON, props_.buttonType == 1 ? BS_DEFPUSHBUTTON : 0); break;
    case kHAlign: ModifyStyle(Handle(), BS_CENTER, ButtonHAlignBits(props_.hAlign)); break;
    case kVAlign: ModifyStyle(Handle(), BS_VCENTER, ButtonVAlignBits(props_.vAlign)); break;
    case kCaption: SetWindowTextA(Handle(), props_.caption.c_str()); break;
    case kFont: font_.Apply(props_.font, Handle()); break;
    default: break;
  }
}

// Properties are already applied; showing only repaints the whole button.
void Button::Show(OnChange) { InvalidateRect(Handle(), nullptr, TRUE); }

bool Button::Get(std::int32_t own, PropertyPair* out) {
  const PropertyRow<ButtonProperties>* row = ButtonSchema().Find(own);
  return row && LoadValue(*row, props_, out);
}

bool Button::IsDefault() const {
  // Reads the live style, not the stored buttonType: with BS_DEFPUSHBUTTON|BS_MULTILINE the low
  // five bits are 1, so the button counts as default.
  return Handle() && (static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE)) & 0x1F) == BS_DEFPUSHBUTTON;
}

LRESULT Button::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Focus changes go through the shared handler; all else is default button behaviour.
  if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) return HandleFocusMessage(msg, wParam, lParam);
  return DefWindowProc(msg, wParam, lParam);
}

BOOL Button::OnChildNotify(UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
  // Only a reflected BN_CLICKED is claimed, raising event 0; other notifications go back to the
  // caller.
  if (msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  *result = 0;
  RaiseEvent(0);
  return TRUE;
}

}  // namespace ondra::units
