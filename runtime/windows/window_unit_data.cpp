// The window kind's entries that create the window and get, put and save its
// own properties (its table and KindData: runtime/schema/window_properties.h).
#include <cstring>

#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/windows/win_form.h"

namespace ondra {

// The window kind's entries.
struct WindowKind {
  // Parses the KindData into the new window's properties before the platform window exists, and
  // returns null after deleting the object if either step fails.
  static void* Create(const void* kindData, std::int32_t length, DWORD style, HWND owner, UINT, HMENU menu,
                      int left, int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey,
                      std::intptr_t, std::int32_t) {
    auto* window = new WTWindow();
    // A negative or zero length is read as no bytes.
    if (!window->props_.Read(kindData, length > 0 ? static_cast<std::size_t>(length) : 0)) {
      delete window;
      return nullptr;
    }
    // The ids are set before Create, because messages sent during creation raise events keyed by
    // windowId_.
    window->windowId_ = windowKey;
    window->unitId_ = unitKey;
    if (!window->Create(style, owner, menu, left, top, width, height)) {
      delete window;
      return nullptr;
    }
    // The caller gets the object as its platform::Wnd base; the other entries turn that pointer
    // back with FromObject.
    return static_cast<platform::Wnd*>(window);
  }

  // Returns 1 with the value in out, or 0 for a null argument, a property the window schema lacks
  // or a failed load.
  static std::int32_t Get(void* unit, std::int32_t own, PropertyPair* out) {
    if (!unit || !out) return 0;
    WTWindow* w = WTWindow::FromObject(unit);
    const schema::PropertyRow<WindowProperties>* row = WindowSchema().Find(own);
    if (!row) return 0;
    // Position is read from the live window rather than the stored value, so a user's minimise or
    // maximise is reported: 2 when minimised, 3 when maximised, else 0.
    if (own == window_property::kPosition) {
      out->first = static_cast<std::uint32_t>(w->LivePosition());
      return 1;
    }
    return schema::LoadValue(*row, w->props_, out) ? 1 : 0;
  }

  // The window's steps of the write path (schema::WriteProperty): a
  // property's own side effect on the live window, and how it shows a change.
  // A window that is not live only stores the value.
  struct Writer {
    WTWindow& w;
    bool live;

    // Runs only for a live window; otherwise the schema's stored value is all that changes. The
    // second argument is not used.
    void Apply(const schema::PropertyRow<WindowProperties>& row, bool) {
      namespace wp = window_property;
      if (!live) return;
      WindowProperties& p = w.props_;
      switch (row.own) {
        case wp::kBackgroundColour: w.BackgroundChanged(); break;
        case wp::kBorder:
        case wp::kControlBox:
        case wp::kMaximiseBox:
        case wp::kMinimiseBox: w.ApplyFrameStyles(); break;
        case wp::kPictureMode:
          // Only a window showing a picture needs repainting when the mode changes.
          if (!p.picture.empty()) InvalidateRect(w.Handle(), nullptr, TRUE);
          break;
        case wp::kSoundPlayMode:
          w.StopSound();
          w.StartSound();
          break;
        case wp::kPosition:
          // A hidden window keeps the new mode and applies nothing until it is shown.
          if (IsWindowVisible(w.Handle())) w.ApplyPosition();
          break;
        case wp::kShape: w.ApplyShape(); break;
        case wp::kAlwaysOnTop: w.ApplyAlwaysOnTop(); break;
        case wp::kTitleStaysActive:
          // SWP_FRAMECHANGED redraws the title bar, which WM_NCACTIVATE keeps active according to
          // titleStaysActive.
          SetWindowPos(w.Handle(), nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
          break;
        case wp::kPicture:
          // Dropping the decoded picture and clearing pictureTried_ makes the next paint decode
          // the new bytes instead of reusing the old picture or giving up after an earlier
          // failure.
          w.picture_.reset();
          w.pictureTried_ = false;
          w.BackgroundChanged();
          break;
        case wp::kSound: w.StartSound(); break;
        case wp::kIcon: w.ApplyIcon(); break;
        case wp::kCaption: SetWindowTextA(w.Handle(), p.caption.c_str()); break;
        default: break;
      }
    }
    // A change shows when the window paints again.
    void Show(schema::OnChange) {
      if (live) InvalidateRect(w.Handle(), nullptr, TRUE);
    }
  };

  static std::int32_t Put(void* unit, std::int32_t own, const PropertyPair* value, std::int32_t* outWord) {
    if (outWord) *outWord = 0;
    if (!unit || !value) return 0;
    WTWindow* w = WTWindow::FromObject(unit);
    // Live means a handle that still names a window, so writes to an unloaded or destroyed window
    // only store the value.
    Writer writer{*w, w->Handle() && IsWindow(w->Handle())};
    // The old sound stops before the new one is stored.
    if (own == window_property::kSound && writer.live) w->StopSound();
    return schema::WriteProperty(WindowSchema(), w->props_, own, value, writer);
  }

  // Copies the window's serialised properties into a block from AllocMemory and reports its
  // length; returns null only for a null unit.
  static void* Save(void* unit, std::int32_t* outLength) {
    if (!unit) return nullptr;
    std::vector<std::uint8_t> bytes = WTWindow::FromObject(unit)->props_.Write();
    void* block = AllocMemory(static_cast<std::int32_t>(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    if (outLength) *outLength = static_cast<std::int32_t>(bytes.size());
    return block;
  }

  // Parses KindData into a temporary set of properties with no window, and copies out the picture,
  // sound or icon bytes. Any other property, an empty field or bytes that fail to parse give null
  // with a length of 0.
  static void* ReadEmbeddedBytes(const void* kindData, std::int32_t length, std::int32_t own,
                                 std::int32_t* outLength) {
    if (outLength) *outLength = 0;
    WindowProperties props;
    if (!props.Read(kindData, length > 0 ? static_cast<std::size_t>(length) : 0)) return nullptr;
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

// Hands out each entry as an untyped pointer; the caller must call it through the signature that
// matches the request. Unknown requests get null.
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
