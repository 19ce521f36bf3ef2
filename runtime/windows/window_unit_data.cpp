// The window unit's data: its KindData (versions 0 to 6), and the kind's
// entries that create the window and get, put and save its own properties.
#include <algorithm>
#include <cstring>

#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/windows/win_form.h"

namespace ondra {
namespace {

void ReadBytes(platform::Archive& ar, std::vector<std::uint8_t>& out) {
  DWORD n = 0;
  ar >> n;
  if (n > ar.File().Remaining()) throw platform::ArchiveException(platform::ArchiveException::Cause::EndOfFile, "");
  out.resize(n);
  if (n) ar.Read(out.data(), n);
}
void ReadText(platform::Archive& ar, std::string& out) {
  std::vector<std::uint8_t> bytes;
  ReadBytes(ar, bytes);
  // A text ends at its first zero byte, whatever its stored length says.
  auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  out.assign(bytes.begin(), end);
}
void WriteBytes(platform::Archive& ar, const void* data, std::size_t n) {
  ar << static_cast<DWORD>(n);
  if (n) ar.Write(data, n);
}

}  // namespace

// Malformed input: a block that ends early or a length that runs past the end
// fails the read (the window is then not created); a version above the
// current one fails too. Values are taken as stored and clamped only when
// they are set at run time, except the choices, which are clamped here so
// that a damaged block cannot select a border, mode or shape that does not
// exist.
bool ReadWindowKindData(const void* data, std::int32_t length, WindowProperties& props) {
  props = WindowProperties{};
  if (!data || length <= 0) return true;
  platform::MemFile file(data, static_cast<std::size_t>(length));
  platform::Archive ar(file, platform::Archive::Mode::Load);
  try {
    DWORD version = 0;
    ar >> version;
    if (version > kWindowKindVersion) return false;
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
    ReadBytes(ar, props.picture);
    ReadBytes(ar, props.icon);
    ReadBytes(ar, props.sound);
    ReadText(ar, props.caption);
    ReadText(ar, props.helpFile);
  } catch (const platform::ArchiveException&) {
    return false;
  }
  props.border = std::clamp(props.border, 0, 6);
  props.pictureMode = std::clamp(props.pictureMode, 0, 3);
  props.soundPlayMode = std::clamp(props.soundPlayMode, 0, 2);
  props.position = std::clamp(props.position, 0, 3);
  props.shape = std::clamp(props.shape, 0, kShapeCount - 1);
  return true;
}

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
    namespace wp = window_property;
    largest = -1;
    switch (own) {
      case wp::kBorder: largest = 6; return &p.border;
      case wp::kPictureMode: largest = 3; return &p.pictureMode;
      case wp::kSoundPlayMode: largest = 2; return &p.soundPlayMode;
      case wp::kControlBox: return &p.controlBox;
      case wp::kMaximiseBox: return &p.maximiseBox;
      case wp::kMinimiseBox: return &p.minimiseBox;
      case wp::kPosition: largest = 3; return &p.position;
      case wp::kMovable: return &p.movable;
      case wp::kEnterMovesFocus: return &p.enterMovesFocus;
      case wp::kEscCloses: return &p.escCloses;
      case wp::kF1Help: return &p.f1Help;
      case wp::kHelpTopic: return &p.helpTopic;
      case wp::kShowInTaskBar: return &p.showInTaskBar;
      case wp::kDragAnywhere: return &p.dragAnywhere;
      case wp::kShape: largest = kShapeCount - 1; return &p.shape;
      case wp::kAlwaysOnTop: return &p.alwaysOnTop;
      case wp::kTitleStaysActive: return &p.titleStaysActive;
      default: return nullptr;
    }
  }
  static std::vector<std::uint8_t>* BytesField(WindowProperties& p, std::int32_t own) {
    switch (own) {
      case window_property::kPicture: return &p.picture;
      case window_property::kSound: return &p.sound;
      case window_property::kIcon: return &p.icon;
      default: return nullptr;
    }
  }
  static std::string* TextField(WindowProperties& p, std::int32_t own) {
    switch (own) {
      case window_property::kCaption: return &p.caption;
      case window_property::kHelpFile: return &p.helpFile;
      case window_property::kClassName: return &p.className;
      default: return nullptr;
    }
  }

  static std::int32_t Get(void* unit, std::int32_t own, PropertyPair* out) {
    if (!unit || !out) return 0;
    WTWindow* w = WTWindow::FromObject(unit);
    WindowProperties& p = w->props_;
    std::int32_t largest;
    if (own == window_property::kBackgroundColour) {
      out->first = p.backgroundColour;
      return 1;
    }
    if (own == window_property::kPosition) {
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

  static std::int32_t Put(void* unit, std::int32_t own, const PropertyPair* value, std::int32_t* outWord) {
    namespace wp = window_property;
    if (outWord) *outWord = 0;
    if (!unit || !value) return 0;
    WTWindow* w = WTWindow::FromObject(unit);
    WindowProperties& p = w->props_;
    const bool live = w->Handle() && IsWindow(w->Handle());
    std::int32_t largest;
    if (own == wp::kBackgroundColour) {
      p.backgroundColour = static_cast<std::uint32_t>(value->first);
      if (live) w->BackgroundChanged();
      return 0;
    }
    if (std::int32_t* field = IntegerField(p, own, largest)) {
      auto v = static_cast<std::int32_t>(value->first);
      if (largest >= 0) v = std::clamp(v, 0, largest);
      *field = v;
      if (!live) return 0;
      switch (own) {
        case wp::kBorder:
        case wp::kControlBox:
        case wp::kMaximiseBox:
        case wp::kMinimiseBox: w->ApplyFrameStyles(); break;
        case wp::kPictureMode:
          if (!p.picture.empty()) InvalidateRect(w->Handle(), nullptr, TRUE);
          break;
        case wp::kSoundPlayMode:
          w->StopSound();
          w->StartSound();
          break;
        case wp::kPosition:
          if (IsWindowVisible(w->Handle())) w->ApplyPosition();
          break;
        case wp::kShape: w->ApplyShape(); break;
        case wp::kAlwaysOnTop: w->ApplyAlwaysOnTop(); break;
        case wp::kTitleStaysActive: SetWindowPos(w->Handle(), nullptr, 0, 0, 0, 0,
                                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
          break;
        default: break;
      }
      return 0;
    }
    if (auto* bytes = BytesField(p, own)) {
      if (own == wp::kSound && live) w->StopSound();
      auto* data = reinterpret_cast<const std::uint8_t*>(value->first);
      if (data && value->second) {
        bytes->assign(data, data + value->second);
      } else {
        bytes->clear();
      }
      if (!live) return 0;
      if (own == wp::kPicture) {
        w->picture_.reset();
        w->pictureTried_ = false;
        w->BackgroundChanged();
      } else if (own == wp::kSound) {
        w->StartSound();
      } else {
        w->ApplyIcon();
      }
      return 0;
    }
    if (std::string* text = TextField(p, own)) {
      const char* s = reinterpret_cast<const char*>(value->first);
      *text = s ? s : "";
      if (own == wp::kCaption && live) {
        SetWindowTextA(w->Handle(), text->c_str());
        InvalidateRect(w->Handle(), nullptr, TRUE);
      }
    }
    return 0;
  }

  static void* Save(void* unit, std::int32_t* outLength) {
    if (!unit) return nullptr;
    std::vector<std::uint8_t> bytes = WriteWindowKindData(WTWindow::FromObject(unit)->props_);
    void* block = AllocMemory(static_cast<std::int32_t>(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    if (outLength) *outLength = static_cast<std::int32_t>(bytes.size());
    return block;
  }

  static void* ReadEmbeddedBytes(const void* kindData, std::int32_t length, std::int32_t own,
                                 std::int32_t* outLength) {
    if (outLength) *outLength = 0;
    WindowProperties props;
    if (!ReadWindowKindData(kindData, length, props)) return nullptr;
    const std::vector<std::uint8_t>* field = own == window_property::kPicture ? &props.picture
                                             : own == window_property::kSound ? &props.sound
                                             : own == window_property::kIcon  ? &props.icon
                                                                              : nullptr;
    if (!field || field->empty()) return nullptr;
    void* block = AllocMemory(static_cast<std::int32_t>(field->size()));
    std::memcpy(block, field->data(), field->size());
    if (outLength) *outLength = static_cast<std::int32_t>(field->size());
    return block;
  }
};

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
    case unit_request::kReadEmbeddedBytes:
      return reinterpret_cast<void*>(&WindowKind::ReadEmbeddedBytes);
    default:
      return nullptr;
  }
}

}  // namespace ondra
