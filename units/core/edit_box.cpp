// The edit box: creation, its properties, the KindData round trip and the
// entries of its UnitInterface. The messages live in edit_box_window.cpp.
#include "units/core/edit_box.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/user.h"
#include "units/core/edit_box_input.h"
#include "edit_box_spin.h"

namespace ondra::units {
namespace {

namespace P = edit_box_property;

// Moves and sizes nothing; SWP_FRAMECHANGED makes the window recompute its frame after a style or
// font change.
constexpr UINT kFrameChange =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER;

// "吴" in GBK: the tallest kind of character the box must show in full.
constexpr char kMeasureText[] = "\xCE\xE2";

// A missing value reads as 0.
std::int32_t Int(const PropertyPair* v) { return v ? static_cast<std::int32_t>(v->first) : 0; }

}  // namespace

EditBox::EditBox() = default;

EditBox::~EditBox() {
  // The spin is released before the brush is deleted.
  spin_.reset();
  if (brush_) DeleteObject(brush_);
}

// The character that masks a password: a stored block may carry none (or a
// lead byte), which would clear the password style, so "*" stands in.
WPARAM EditBox::MaskChar() const {
  // For example 'x' (0x78) is used as is, while 0 or any byte from 0x81 up gives '*'.
  const auto c = static_cast<unsigned char>(props_.passwordChar);
  return c != 0 && c < 0x81 ? c : static_cast<unsigned char>('*');
}

HWND EditBox::SpinWindow() const { return spin_ ? spin_->Handle() : nullptr; }

// ---------------------------------------------------------------- creation

DWORD EditBox::EditStyle(DWORD baseStyle) const {
  DWORD style = baseStyle | WS_CHILD | WS_CLIPSIBLINGS;
  // hideSelection 0 keeps the selection visible while the box lacks the focus.
  if (props_.hideSelection == 0) style |= ES_NOHIDESEL;
  if (props_.multiline) {
    style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    // scrollBars 1 adds a horizontal bar, 2 a vertical one and 3 both; single-line boxes get none
    // and always scroll sideways.
    if (props_.scrollBars == 1 || props_.scrollBars == 3) style |= ES_AUTOHSCROLL | WS_HSCROLL;
    if (props_.scrollBars == 2 || props_.scrollBars == 3) style |= WS_VSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  // hAlign 1 centres and 2 right-aligns; any other value leaves the text left-aligned.
  if (props_.hAlign == 1) style |= ES_CENTER;
  if (props_.hAlign == 2) style |= ES_RIGHT;
  if (props_.inputMode == static_cast<std::int32_t>(InputMode::kReadOnly)) style |= ES_READONLY;
  if (props_.inputMode == static_cast<std::int32_t>(InputMode::kPassword)) style |= ES_PASSWORD;
  if (props_.caseConversion == 1) style |= ES_LOWERCASE;
  if (props_.caseConversion == 2) style |= ES_UPPERCASE;
  return style;
}

EditBox* EditBox::Create(const void* kindData, std::int32_t length, DWORD baseStyle, HWND parent, UINT controlId,
                         int left, int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey,
                         std::int32_t designFlag) {
  std::unique_ptr<EditBox> box(new EditBox);
  // Null data or a length below 1 keeps the default properties; only data that fails to read
  // rejects the box.
  if (kindData && length >= 1 && !box->props_.Read(kindData, static_cast<std::size_t>(length))) return nullptr;
  box->SetKeys(windowKey, unitKey, designFlag);
  // If the windows fail, the unique_ptr deletes the box.
  if (!box->CreateWindows(baseStyle, parent, controlId, left, top, width, height)) return nullptr;
  // From here the window owns the object: it deletes itself after WM_NCDESTROY.
  return box.release();
}

bool EditBox::CreateWindows(DWORD baseStyle, HWND parent, UINT controlId, int left, int top, int width,
                            int height) {
  // The brush exists before CreateEx, so colour messages during creation can use it.
  brush_ = CreateSolidBrush(ResolveColour(props_.backColor));
  if (!CreateEx(0, WC_EDITA, props_.content.c_str(), EditStyle(baseStyle), left, top, width, height, parent,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId))))
    return false;
  ApplyFont();
  // maxLength goes straight to EM_LIMITTEXT, where 0 means the control's largest limit.
  SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(props_.maxLength), 0);
  if (props_.inputMode == static_cast<std::int32_t>(InputMode::kPassword))
    SendMessage(EM_SETPASSWORDCHAR, MaskChar(), 0);
  // A spin is only made for a single-line box; if it cannot be made, spinType becomes 0 so the box
  // and its saved data agree.
  if (!props_.multiline && props_.spinType != 0 && !CreateSpin(baseStyle, controlId)) props_.spinType = 0;
  // The stored selection is applied after the text is in the window, so the indexes refer to it.
  ApplySelection();
  ApplyBorder(hwnd_, props_.border);
  return true;
}

void EditBox::RecalcFrame() { SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, kFrameChange); }

void EditBox::ApplyFont() {
  font_.Apply(props_.font);
  if (!hwnd_) return;
  SIZE text{0, 0};
  // The sample is measured with the box's own font; if no DC is available the height stays 0.
  if (HDC dc = GetDC(hwnd_)) {
    HGDIOBJ old = SelectObject(dc, font_.Handle());
    GetTextExtentPoint32A(dc, kMeasureText, 2, &text);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
  }
  if (!props_.multiline) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    // With text.cy 16 and SM_CYEDGE 2, needed is 20: an 18-pixel box grows to 20 and keeps its
    // width, and a taller box is never shrunk.
    const int needed = text.cy + 2 * GetSystemMetrics(SM_CYEDGE);
    if (r.bottom - r.top < needed)
      SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, needed, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
  // Single-line boxes recompute their frame after the font change.
  if (!props_.multiline) RecalcFrame();
}

void EditBox::ReplaceBrush() {
  // The new brush is made before the old one is deleted, so brush_ only changes once a replacement
  // exists.
  HBRUSH fresh = CreateSolidBrush(ResolveColour(props_.backColor));
  if (brush_) DeleteObject(brush_);
  brush_ = fresh;
}

// ---------------------------------------------------------------- texts and selection

std::string EditBox::WindowText() const {
  // Without a window the stored content is the text.
  if (!hwnd_) return props_.content;
  const int n = GetWindowTextLengthA(hwnd_);
  // One extra byte leaves room for the terminator, and the string is then cut to what was actually
  // copied.
  std::string s(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
  const int got = GetWindowTextA(hwnd_, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(std::max(got, 0)));
  return s;
}

void EditBox::SetTextQuietly(const std::string& text) {
  // suppressChange_ is true only while this set runs, so the change it causes can be told apart
  // from one the user makes.
  suppressChange_ = true;
  SetWindowTextA(hwnd_, text.c_str());
  suppressChange_ = false;
}

// The control owns the selection: the stored values follow it.
void EditBox::RefreshSelection() {
  if (!hwnd_) return;
  DWORD start = 0, end = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  props_.selStart = static_cast<std::int32_t>(start);
  // An end before the start gives a length of 0.
  props_.selLength = static_cast<std::int32_t>(end >= start ? end - start : 0);
}

void EditBox::ApplySelection() {
  if (!hwnd_) return;
  SendMessage(EM_SETSEL, static_cast<WPARAM>(props_.selStart),
              static_cast<LPARAM>(static_cast<std::int64_t>(props_.selStart) + props_.selLength));
  SendMessage(EM_SCROLLCARET, 0, 0);
}

// ---------------------------------------------------------------- properties

std::int32_t EditBox::Put(std::int32_t index, const PropertyPair* value) {
  // Properties that are not a plain field of the record.
  switch (index) {
    case P::kPasswordChar: {
      // Only a single-byte character can mask the text. An empty text or a
      // double-byte character would leave no mask (or half of one), so the
      // previous mask stays: a password box never shows its text in clear.
      const std::string mask = TextFromPair(value);
      const unsigned char first = mask.empty() ? 0 : static_cast<unsigned char>(mask[0]);
      // "#" (0x23) is accepted; an empty text or a first byte of 0x81 or more changes nothing.
      if (first == 0 || first >= 0x81) return 0;
      props_.passwordChar = static_cast<char>(first);
      // Without a window or outside password mode the mask is only stored, and it is sent when the
      // box becomes a password box.
      if (hwnd_ && props_.inputMode == static_cast<std::int32_t>(InputMode::kPassword)) {
        SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(props_.passwordChar), 0);
        InvalidateRect(hwnd_, nullptr, TRUE);
      }
      return 0;
    }
    case P::kSelStart:
    case P::kSelLength: {
      // The live selection is read first, so the half not being written keeps its current value.
      RefreshSelection();
      const std::int32_t v = Int(value);
      const std::int32_t textLength = hwnd_ ? GetWindowTextLengthA(hwnd_)
                                            : static_cast<std::int32_t>(props_.content.size());
      if (index == P::kSelStart) {
        // With "hello" (length 5), a start of -1 puts the caret at 5 with nothing selected, and a
        // length of -1 selects all 0 to 5; other negative values clamp to 0.
        if (v == -1) {
          props_.selStart = textLength;
          props_.selLength = 0;
        } else {
          props_.selStart = std::max(v, 0);
        }
      } else if (v == -1) {
        props_.selStart = 0;
        props_.selLength = textLength;
      } else {
        props_.selLength = std::max(v, 0);
      }
      ApplySelection();
      return 0;
    }
    case P::kSelText:
      // EM_REPLACESEL with FALSE replaces the selection without an undo step; without a window the
      // write is ignored.
      if (hwnd_) SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(TextFromPair(value).c_str()));
      return 0;
    default: break;
  }

  // Everything else goes through the schema, with this box passed so the window can follow.
  return WriteProperty(EditBoxSchema(), props_, index, value, *this);
}

void EditBox::Apply(const PropertyRow<EditBoxProperties>& row, bool) {
  switch (row.own) {
    case P::kContent:
      // Without a window the content is just stored, and no change is raised.
      if (!hwnd_) return;
      SetTextQuietly(props_.content);
      OnContentChanged();  // exactly one ContentChanged for the write
      return;
    case P::kBorder:
      ApplyBorder(hwnd_, props_.border);
      // A border change restyles the spin as well, so the two stay matched.
      StyleSpinBorder();
      return;
    case P::kBackColor:
      ReplaceBrush();
      // RDW_FRAME repaints the border area too, not only the client.
      if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
      if (HWND spin = SpinWindow()) InvalidateRect(spin, nullptr, TRUE);
      return;
    case P::kFont: ApplyFont(); return;
    case P::kMaxLength:
      if (hwnd_) SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(props_.maxLength), 0);
      return;
    case P::kInputMode: {
      if (!hwnd_) return;
      const bool password = props_.inputMode == static_cast<std::int32_t>(InputMode::kPassword);
      // Outside password mode the mask is set to 0, which shows the text.
      SendMessage(EM_SETPASSWORDCHAR, password ? MaskChar() : 0, 0);
      SendMessage(EM_SETREADONLY, props_.inputMode == static_cast<std::int32_t>(InputMode::kReadOnly), 0);
      return;
    }
    case P::kSpinMin:
    case P::kSpinMax: SendSpinRange(); return;
    case P::kDataSource:
    case P::kDataColumn:
      dataSource_ = props_.dataSource;
      dataColumn_ = props_.dataColumn;
      // The box is asked to rebind through its own message once both copies are current.
      if (hwnd_) SendMessage(kBindDataSourceMessage, 0, 0);
      return;
    default: return;
  }
}

void EditBox::Show(OnChange) {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

bool EditBox::Get(std::int32_t index, PropertyPair* out) {
  // Indexes outside the schema's range fail before any lookup.
  if (!out || index < 0 || index >= P::kCount) return false;
  // The pointer returned points into a string, so it is only good while that string lives; that is
  // why the password and selected texts are kept in members.
  auto text = [out](const std::string& s) {
    out->first = reinterpret_cast<std::uintptr_t>(s.c_str());
    return true;
  };
  // What the live control holds is fetched first.
  switch (index) {
    // The live text replaces the stored content, then the schema loads it like any field.
    case P::kContent: props_.content = WindowText(); break;
    case P::kSelStart:
    case P::kSelLength: RefreshSelection(); break;
    case P::kPasswordChar:
      // A mask of 0 reads as an empty string.
      passwordOut_.assign(props_.passwordChar ? 1 : 0, props_.passwordChar);
      return text(passwordOut_);
    case P::kSelText: {
      RefreshSelection();
      const std::string all = WindowText();
      // The start is clamped to the text: with "abc" and selStart 5 the result is empty.
      const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(props_.selStart), all.size());
      selTextOut_ = all.substr(start, static_cast<std::size_t>(props_.selLength));
      return text(selTextOut_);
    }
    default: break;
  }
  const PropertyRow<EditBoxProperties>* row = EditBoxSchema().Find(index);
  return row && LoadValue(*row, props_, out);
}

std::vector<std::uint8_t> EditBox::Save() {
  // What the user typed and selected is part of the box: a box re-created
  // from this block shows the same text and selection.
  if (hwnd_) {
    props_.content = WindowText();
    RefreshSelection();
  }
  return props_.Write();
}

bool EditBox::WantsKey(std::int32_t key) const {
  // Return is only wanted by a multiline box that is not read-only.
  return key == VK_RETURN && props_.multiline && props_.inputMode != static_cast<std::int32_t>(InputMode::kReadOnly);
}

// ---------------------------------------------------------------- the UnitInterface

namespace {

void* CreateEntry(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT controlId, HMENU,
                  int left, int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey,
                  std::intptr_t, std::int32_t designFlag) {
  EditBox* box =
      EditBox::Create(kindData, length, style, parent, controlId, left, top, width, height, windowKey, unitKey, designFlag);
  return box ? box->AsObject() : nullptr;
}

std::int32_t WantsKeyEntry(void* unit, std::int32_t key) {
  EditBox* box = UnitBase::From<EditBox>(unit);
  return box && box->WantsKey(key) ? 1 : 0;
}

void* VisitTextsEntry(const void* kindData, std::int32_t* inOutLength, TextVisitorFn visitor, void* context) {
  const std::int32_t length = inOutLength ? *inOutLength : 0;
  EditBoxProperties props;
  // As in Create, null data or a length below 1 visits and writes the default properties.
  if (kindData && length >= 1 && !props.Read(kindData, static_cast<std::size_t>(length))) return nullptr;
  VisitText(props.content, visitor, context);
  VisitFontFace(props.font, visitor, context);
  VisitText(props.dataSource, visitor, context);
  VisitText(props.dataColumn, visitor, context);
  return KindDataBlock(props.Write(), inOutLength);
}

}  // namespace

void* EditBoxUnitInterface(std::int32_t request) {
  // Alongside the common entries, the edit box answers kWantsKey so a multiline box can keep the
  // Return key.
  switch (request) {
    case unit_request::kCreateUnit: return reinterpret_cast<void*>(&CreateEntry);
    case unit_request::kPutProperty: return reinterpret_cast<void*>(&UnitEntries<EditBox>::Put);
    case unit_request::kSaveKindData: return reinterpret_cast<void*>(&UnitEntries<EditBox>::Save);
    case unit_request::kGetProperty: return reinterpret_cast<void*>(&UnitEntries<EditBox>::Get);
    case unit_request::kWantsKey: return reinterpret_cast<void*>(&WantsKeyEntry);
    case unit_request::kVisitTexts: return reinterpret_cast<void*>(&VisitTextsEntry);
    default: return nullptr;
  }
}

}  // namespace ondra::units
