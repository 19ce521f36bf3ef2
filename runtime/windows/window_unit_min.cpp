// The seed of the window unit: creation of the top-level window from the
// window kind's data, the window's own properties as stored values, closing,
// the deferred destroy and the destruction path of a loaded form.
#include <algorithm>
#include <cstring>

#include "platform/gdi.h"
#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/core/runtime_app.h"
#include "runtime/core/values.h"
#include "runtime/windows/form_manager.h"
#include "runtime/windows/win_form.h"

namespace ondra {
namespace {

// Class name used when the stored className property is empty.
constexpr char kDefaultWindowClass[] = "WTWindow";

// Reads a DWORD length prefix, then that many bytes. A length larger than what the memory file
// still holds throws an end-of-file ArchiveException before the vector is resized, and
// ReadWindowKindData turns that into false.
void ReadBytes(platform::Archive& ar, std::vector<std::uint8_t>& out) {
  DWORD n = 0;
  ar >> n;
  if (n > ar.File().Remaining()) throw platform::ArchiveException(platform::ArchiveException::Cause::EndOfFile, "");
  out.resize(n);
  if (n) ar.Read(out.data(), n);
}
// Uses the same length-prefixed layout as ReadBytes and copies it byte for byte, so embedded zero
// bytes stay in the string.
void ReadText(platform::Archive& ar, std::string& out) {
  std::vector<std::uint8_t> bytes;
  ReadBytes(ar, bytes);
  out.assign(bytes.begin(), bytes.end());
}
// Counterpart of ReadBytes. The prefix is written even for an empty block, so a zero-length field
// reads back as an empty vector or string.
void WriteBytes(platform::Archive& ar, const void* data, std::size_t n) {
  ar << static_cast<DWORD>(n);
  if (n) ar.Write(data, n);
}

// A class that is already registered under this name is reused as it stands, whatever its style.
// Otherwise a class is registered with double clicks, redraw on resize, the arrow cursor, the
// framework window procedure and the stock null brush. It returns false only when RegisterClassA
// fails.
bool RegisterWindowClass(const char* name) {
  WNDCLASSA wc;
  if (GetClassInfoA(nullptr, name, &wc)) return true;
  wc = WNDCLASSA{};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = &platform::FrameworkWndProc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

// Resets props to defaults first, so null data or a non-positive length yields a default window
// and true. Fields added in later versions are read only when the version allows them. For
// example, version-4 data reads alwaysOnTop but leaves titleStaysActive and className at their
// defaults. Data that is too new or truncated returns false, and props may then be partly filled.
bool ReadWindowKindData(const void* data, std::int32_t length, WindowProperties& props) {
  props = WindowProperties{};
  if (!data || length <= 0) return true;
  platform::MemFile file(data, static_cast<std::size_t>(length));
  platform::Archive ar(file, platform::Archive::Mode::Load);
  try {
    DWORD version = 0;
    ar >> version;
    if (version > kWindowKindVersion) return false;
    // The colour is read as a DWORD, matching the cast in WriteWindowKindData, and is then stored
    // in backgroundColour.
    DWORD colour = 0;
    ar >> props.border >> props.pictureMode >> colour >> props.maximiseBox >> props.minimiseBox >>
        props.controlBox >> props.position >> props.movable >> props.soundPlayMode >> props.enterMovesFocus >>
        props.escCloses >> props.f1Help >> props.helpTopic;
    props.backgroundColour = colour;
    if (version >= 2) ar >> props.showInTaskBar;
    if (version >= 3) ar >> props.dragAnywhere >> props.shape;
    if (version >= 4) ar >> props.alwaysOnTop;
    if (version >= 5) ar >> props.titleStaysActive;
    if (version >= 6) ReadText(ar, props.className);
    // Byte blocks and texts follow all the version-gated fields, in exactly the order
    // WriteWindowKindData writes them.
    ReadBytes(ar, props.picture);
    ReadBytes(ar, props.icon);
    ReadBytes(ar, props.sound);
    ReadText(ar, props.caption);
    ReadText(ar, props.helpFile);
  } catch (const platform::ArchiveException&) {
    return false;
  }
  return true;
}

// Always writes kWindowKindVersion and every field, so ReadWindowKindData takes all of its version
// branches when reading this back. The order of fields must match the reader's order exactly.
std::vector<std::uint8_t> WriteWindowKindData(const WindowProperties& p) {
  platform::MemFile file;
  platform::Archive ar(file, platform::Archive::Mode::Store);
  ar << static_cast<DWORD>(kWindowKindVersion) << p.border << p.pictureMode << static_cast<DWORD>(p.backgroundColour)
     << p.maximiseBox << p.minimiseBox << p.controlBox << p.position << p.movable << p.soundPlayMode
     << p.enterMovesFocus << p.escCloses << p.f1Help << p.helpTopic << p.showInTaskBar << p.dragAnywhere << p.shape
     << p.alwaysOnTop << p.titleStaysActive;
  WriteBytes(ar, p.className.data(), p.className.size());
  WriteBytes(ar, p.picture.data(), p.picture.size());
  WriteBytes(ar, p.icon.data(), p.icon.size());
  WriteBytes(ar, p.sound.data(), p.sound.size());
  WriteBytes(ar, p.caption.data(), p.caption.size());
  WriteBytes(ar, p.helpFile.data(), p.helpFile.size());
  return file.Bytes();
}

// The window kind's entries.
struct WindowKind {
  // Reads the kind data into the new object and sets both keys before the native window exists, so
  // they are in place before any message reaches WindowProc. On either failure the object is
  // deleted and null is returned. The result is cast to platform::Wnd* first, so the caller
  // receives the base-class address.
  static void* Create(const void* kindData, std::int32_t length, DWORD style, HWND owner, UINT, HMENU menu,
                      int left, int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey,
                      std::intptr_t, std::int32_t) {
    auto* window = new WTWindow();
    if (!ReadWindowKindData(kindData, length, window->props_)) {
      delete window;
      return nullptr;
    }
    window->windowId_ = windowKey;
    window->unitId_ = unitKey;
    if (!window->Create(style, owner, menu, left, top, width, height)) {
      delete window;
      return nullptr;
    }
    return static_cast<platform::Wnd*>(window);
  }

  // Own numbers of the stored integer properties, with their largest value
  // (choices are clamped, logicals and numbers are not).
  static std::int32_t* IntegerField(WindowProperties& p, std::int32_t own, std::int32_t& largest) {
    // -1 marks a logical or a number that Put must not clamp. Own numbers 2 (colour) and 10
    // (position) get special handling in Get and Put.
    largest = -1;
    switch (own) {
      case 1: largest = 6; return &p.border;
      case 4: largest = 3; return &p.pictureMode;
      case 6: largest = 2; return &p.soundPlayMode;
      case 7: return &p.controlBox;
      case 8: return &p.maximiseBox;
      case 9: return &p.minimiseBox;
      case 10: largest = 3; return &p.position;
      case 11: return &p.movable;
      case 13: return &p.enterMovesFocus;
      case 14: return &p.escCloses;
      case 15: return &p.f1Help;
      case 17: return &p.helpTopic;
      case 18: return &p.showInTaskBar;
      case 19: return &p.dragAnywhere;
      case 20: largest = 29; return &p.shape;
      case 21: return &p.alwaysOnTop;
      case 22: return &p.titleStaysActive;
      default: return nullptr;
    }
  }
  // Any other own number yields null, so the caller moves on to the next kind of field.
  static std::vector<std::uint8_t>* BytesField(WindowProperties& p, std::int32_t own) {
    switch (own) {
      case 3: return &p.picture;
      case 5: return &p.sound;
      case 12: return &p.icon;
      default: return nullptr;
    }
  }
  static std::string* TextField(WindowProperties& p, std::int32_t own) {
    switch (own) {
      case 0: return &p.caption;
      case 16: return &p.helpFile;
      case 23: return &p.className;
      default: return nullptr;
    }
  }

  // Returns 1 for a known own number and 0 otherwise. Colour is answered first because
  // IntegerField does not cover it. Position comes from LivePosition rather than the stored value.
  // Byte blocks give their address (0 when empty) and their size. Texts give a c_str pointer into
  // props_, which is only valid until that property changes or the window is deleted.
  static std::int32_t Get(void* unit, std::int32_t own, PropertyPair* out) {
    if (!unit || !out) return 0;
    WTWindow* w = WTWindow::FromObject(unit);
    WindowProperties& p = w->props_;
    std::int32_t largest;
    if (own == 2) {
      out->first = p.backgroundColour;
      return 1;
    }
    if (own == 10) {
      out->first = static_cast<std::uint32_t>(w->LivePosition());
      return 1;
    }
    if (std::int32_t* field = IntegerField(p, own, largest)) {
      out->first = static_cast<std::uint32_t>(*field);
      return 1;
    }
    if (auto* bytes = BytesField(p, own)) {
      out->first = bytes->empty() ? 0 : reinterpret_cast<std::uintptr_t>(bytes->data());
      out->second = bytes->size();
      return 1;
    }
    if (std::string* text = TextField(p, own)) {
      out->first = reinterpret_cast<std::uintptr_t>(text->c_str());
      return 1;
    }
    return 0;
  }

  // Always returns 0 and zeroes *outWord. Choices are clamped, so a border of 9 becomes 6 and -2
  // becomes 0. Only colour and caption act on a live window; the other values are only stored and
  // take effect through a later Create or Save. A null or zero-sized block clears it, and a null
  // text becomes empty.
  static std::int32_t Put(void* unit, std::int32_t own, const PropertyPair* value, std::int32_t* outWord) {
    if (outWord) *outWord = 0;
    if (!unit || !value) return 0;
    WTWindow* w = WTWindow::FromObject(unit);
    WindowProperties& p = w->props_;
    std::int32_t largest;
    if (own == 2) {
      p.backgroundColour = static_cast<std::uint32_t>(value->first);
      if (w->Handle()) InvalidateRect(w->Handle(), nullptr, TRUE);
    } else if (std::int32_t* field = IntegerField(p, own, largest)) {
      auto v = static_cast<std::int32_t>(value->first);
      if (largest >= 0) v = std::clamp(v, 0, largest);
      *field = v;
    } else if (auto* bytes = BytesField(p, own)) {
      auto* data = reinterpret_cast<const std::uint8_t*>(value->first);
      if (data && value->second) {
        bytes->assign(data, data + value->second);
      } else {
        bytes->clear();
      }
    } else if (std::string* text = TextField(p, own)) {
      const char* s = reinterpret_cast<const char*>(value->first);
      *text = s ? s : "";
      if (own == 0 && w->Handle()) {
        SetWindowTextA(w->Handle(), text->c_str());
        InvalidateRect(w->Handle(), nullptr, TRUE);
      }
    }
    return 0;
  }

  // Serialises the current props_ with WriteWindowKindData into a block from AllocMemory, and
  // reports its size through outLength when given.
  static void* Save(void* unit, std::int32_t* outLength) {
    if (!unit) return nullptr;
    std::vector<std::uint8_t> bytes = WriteWindowKindData(WTWindow::FromObject(unit)->props_);
    void* block = AllocMemory(static_cast<std::int32_t>(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    if (outLength) *outLength = static_cast<std::int32_t>(bytes.size());
    return block;
  }
};

// Hands out the WindowKind entry points as untyped pointers. The caller must cast each one back to
// its exact signature. Unknown requests get null.
void* WTWindow::UnitInterface(std::int32_t request) {
  switch (request) {
    case unit_request::kCreateUnit:
      return reinterpret_cast<void*>(&WindowKind::Create);
    case unit_request::kPutProperty:
      return reinterpret_cast<void*>(&WindowKind::Put);
    case unit_request::kSaveKindData:
      return reinterpret_cast<void*>(&WindowKind::Save);
    case unit_request::kGetProperty:
      return reinterpret_cast<void*>(&WindowKind::Get);
    default:
      return nullptr;
  }
}

// A caption bar appears only with a non-zero border and either a caption or a control box, so
// border 0 never has a caption. Borders 0 and 2 add no frame bits of their own.
bool WTWindow::Create(DWORD style, HWND owner, HMENU menu, int left, int top, int width, int height) {
  const char* className = props_.className.empty() ? kDefaultWindowClass : props_.className.c_str();
  if (!RegisterWindowClass(className)) return false;
  style |= WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  if (props_.border != 0 && (!props_.caption.empty() || props_.controlBox)) {
    style |= WS_CAPTION;
    if (props_.controlBox) style |= WS_SYSMENU;
    if (!child_) style |= WS_DLGFRAME;
  }
  switch (props_.border) {
    case 1: style |= WS_THICKFRAME; break;
    case 3: style |= WS_THICKFRAME; exStyle |= WS_EX_TOOLWINDOW; break;
    case 4: exStyle |= WS_EX_TOOLWINDOW; break;
    case 5: style |= WS_THICKFRAME; exStyle |= WS_EX_CLIENTEDGE; break;
    case 6: exStyle |= WS_EX_CLIENTEDGE; break;
    default: break;
  }
  if (props_.minimiseBox) style |= WS_MINIMIZEBOX;
  if (props_.maximiseBox) style |= WS_MAXIMIZEBOX;
  if (props_.position == 1) {
    // Centres on the screen: for a 1024×768 screen and a 400×300 window, left is 312 and top is
    // 234.
    left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  } else if (props_.position == 2) {
    style |= WS_MINIMIZE;
  } else if (props_.position == 3 && (style & WS_THICKFRAME)) {
    style |= WS_MAXIMIZE;
  }
  if (owner) {
    style |= WS_POPUP;
  } else if (!props_.showInTaskBar || FormManager::Instance().CreatingModal()) {
    owner = RuntimeApp::Instance().HiddenOwner();
  }
  if (!CreateEx(exStyle, className, props_.caption.c_str(), style, left, top, width, height, owner, menu)) {
    return false;
  }
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return true;
}

// Without a live window it reports the stored value, with centred (1) folded to 0 because centring
// applies only at creation. With a live window it reports 2 when minimised, 3 when maximised and 0
// otherwise.
std::int32_t WTWindow::LivePosition() const {
  if (!hwnd_ || !IsWindow(hwnd_)) return props_.position == 1 ? 0 : props_.position;
  if (IsIconic(hwnd_)) return 2;
  if (GetWindowLongA(hwnd_, GWL_STYLE) & WS_MAXIMIZE) return 3;
  return 0;
}

// Destruction happens later, from the message loop, when the posted message arrives and closing_
// is still set.
void WTWindow::RequestDeferredDestroy() {
  if (!hwnd_) return;
  closing_ = true;
  PostMessage(kWindowDeferredDestroyMessage);
}

// Raises event 12, then event 1. A handler that set a result of 0 stops the close. If the handle
// is no longer a window after a handler runs, the method returns at once.
void WTWindow::Close() {
  FormManager& fm = FormManager::Instance();
  for (std::int32_t event : {12, 1}) {
    std::int32_t result = 0;
    bool set = false;
    fm.Raise(windowId_, 0, event, {}, &result, &set);
    if (!IsWindow(hwnd_)) return;
    if (set && result == 0) return;  // vetoed
  }
  DestroyWindow();
}

// Move and size events are raised only once the ready message has arrived. The deferred destroy
// clears closing_ first, so a second posted message does nothing. WM_CLOSE is not passed to the
// base, so only Close decides on destruction.
LRESULT WTWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kWindowReadyMessage:
      ready_ = true;
      return 0;
    case kWindowDeferredDestroyMessage:
      if (closing_) {
        closing_ = false;
        FormManager::Instance().EndModalState(*this);
        DestroyWindow();
      }
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_MOVE:
      if (ready_) FormManager::Instance().Raise(windowId_, 0, 3);
      break;
    case WM_SIZE:
      if (ready_) FormManager::Instance().Raise(windowId_, 0, 4);
      break;
    case WM_DESTROY:
      FormManager::Instance().OnWindowDestroying(*this);
      break;
    default:
      break;
  }
  return Wnd::WindowProc(msg, wParam, lParam);
}

void WTWindow::PostNcDestroy() {
  // The id is copied because members can no longer be read after delete this. The app is told only
  // once the object is gone.
  std::uint32_t id = windowId_;
  FormManager::Instance().OnWindowDestroyed(id);
  delete this;
  RuntimeApp::Instance().OnWindowObjectDestroyed();
}

}  // namespace ondra
