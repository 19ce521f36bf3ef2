// The picture box: its window class, properties, painting, the container
// service for child units, and the entries of its UnitInterface.
#include "units/core/pic_box.h"

#include <algorithm>

#include "pictures/drawing.h"
#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace ondra::units {
namespace {

namespace P = pic_box_property;

// Posted by the picture player after each frame; the box repaints.
constexpr UINT kFrameReadyMessage = WM_USER + 1;

// Registered on every Create. Horizontal and vertical redraw repaint the whole client area on
// resize, which the stretched and centred picture modes need. The null brush leaves all background
// filling to PaintInto.
void RegisterPicBoxClass() {
  platform::RegisterFrameworkClass(kPicBoxClass, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                   static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
}

}  // namespace

// ---------------------------------------------------------------- creation

PicBox::~PicBox() {
  ReleasePicture();
  if (brush_) DeleteObject(brush_);
}

// Builds the box in a fixed order: properties, keys, bound source and column, the window, then the
// subclass, colour, picture and border. Null data or a length below 1 keeps the constructor's
// defaults, while an unreadable stream fails. Until release, the unique_ptr deletes the box on any
// failure, so a failed read or CreateEx returns null without leaking.
PicBox* PicBox::Create(const void* kindData, std::int32_t length, DWORD baseStyle, HWND parent, UINT controlId,
                       int left, int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey,
                       std::int32_t designFlag) {
  std::unique_ptr<PicBox> box(new PicBox);
  if (kindData && length >= 1 && !box->props_.Read(kindData, static_cast<std::size_t>(length))) return nullptr;
  box->SetKeys(windowKey, unitKey, designFlag);
  box->dataSource_ = box->props_.dataSource;
  box->dataColumn_ = box->props_.dataColumn;
  RegisterPicBoxClass();
  if (!box->CreateEx(0, kPicBoxClass, "", baseStyle | WS_CHILD | WS_CLIPSIBLINGS, left, top, width, height, parent,
                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId))))
    return nullptr;
  PicBox* made = box.release();  // the window owns it now
  // Command notifications of children pass through the re-entrancy guard
  // before the framework hands them back to the child.
  SetWindowLongPtrA(made->hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GuardProc));
  // animation_ and background_ must be set before LoadPicture, which reads the first to choose the
  // GIF path and hands the second to a new player.
  made->animation_ = made->props_.animate != 0;
  made->ApplyBackColour();
  made->LoadPicture();
  ApplyBorder(made->hwnd_, made->props_.border);
  return made;
}

// Keeps a set of child windows whose WM_COMMAND is being handled. A second command from the same
// child during that handling goes to DefWindowProcA instead of re-entering the framework. Commands
// with no child handle, or to a window that is not a PicBox, pass straight through.
LRESULT CALLBACK PicBox::GuardProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && lParam) {
    auto* box = dynamic_cast<PicBox*>(platform::Wnd::FromHandlePermanent(hwnd));
    HWND child = reinterpret_cast<HWND>(lParam);
    if (box) {
      if (box->passing_.count(child)) return DefWindowProcA(hwnd, msg, wParam, lParam);
      box->passing_.insert(child);
      LRESULT r = CallWindowProcA(&platform::FrameworkWndProc, hwnd, msg, wParam, lParam);
      // The box may be destroyed while the framework handles the command, so the child is removed
      // only if the handle still maps to the same object.
      if (platform::Wnd::FromHandlePermanent(hwnd) == box) box->passing_.erase(child);
      return r;
    }
  }
  return CallWindowProcA(&platform::FrameworkWndProc, hwnd, msg, wParam, lParam);
}

// The new brush is made before the old one is deleted, so brush_ never holds a freed handle.
// ResolveColour turns the default marker into the button-face colour.
void PicBox::ApplyBackColour() {
  background_ = ResolveColour(props_.backColor);
  HBRUSH fresh = CreateSolidBrush(background_);
  if (brush_) DeleteObject(brush_);
  brush_ = fresh;
  if (player_) player_->SetBackground(background_);
}

void PicBox::ReleasePicture() {
  if (player_) player_->Stop();
  player_.reset();
  decoded_.reset();
}

// An animated GIF goes to the player; anything else is decoded at once. What
// cannot be decoded leaves the box without a picture.
void PicBox::LoadPicture() {
  ReleasePicture();
  const std::vector<std::uint8_t>& bytes = props_.picture;
  if (bytes.empty()) return;
  // With animation off, bytes that are not a GIF, or a GIF the player cannot load, control falls
  // through to a one-time decode.
  if (animation_ && pictures::RecognizeBytes(bytes.data(), bytes.size()) == pictures::kGif) {
    player_ = pictures::GifPlayer::Load(bytes.data(), bytes.size());
    if (player_) {
      player_->SetBackground(background_);
      return;
    }
  }
  decoded_ = pictures::DecodeBytes(bytes.data(), bytes.size());
}

// ---------------------------------------------------------------- painting

void PicBox::PaintInto(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  if (player_) {
    // Taken before the player is started, so this paint uses the state the player had going in.
    const bool pending = player_->FirstFramePending();
    // The player starts lazily, on the first paint that has a live window and a device context.
    // Its frames then arrive as kFrameReadyMessage.
    if (!player_->Running() && IsWindow(hwnd_) && dc) player_->Start(hwnd_, kFrameReadyMessage);
    if (pending) {
      // Until the first frame arrives, its place is not filled, so it does not
      // flash with the background first.
      const RECT frame = pictures::PlacePicture(props_.pictureMode, player_->Width(), player_->Height(), client);
      const int saved = SaveDC(dc);
      ExcludeClipRect(dc, frame.left, frame.top, frame.right, frame.bottom);
      FillRect(dc, &client, brush_);
      RestoreDC(dc, saved);
    } else {
      FillRect(dc, &client, brush_);
    }
    player_->Paint(dc, client, props_.pictureMode);
    return;
  }
  FillRect(dc, &client, brush_);
  if (!decoded_) return;
  // Drawn from the decoded pixels: a large picture is not held a second time
  // as a bitmap while it is painted.
  const pictures::DecodedPicture& picture = *decoded_;
  // Mode 1 stretches the picture over the client area. Mode 2 fits and centres it with
  // FitAndCentre. Any other mode draws it at kNaturalSize from the top-left corner.
  switch (props_.pictureMode) {
    case 1: pictures::DrawDecoded(dc, picture, 0, 0, client.right, client.bottom, background_); break;
    case 2: {
      const RECT at = FitAndCentre(picture.width, picture.height, client);
      pictures::DrawDecoded(dc, picture, at.left, at.top, at.right - at.left, at.bottom - at.top, background_);
      break;
    }
    default:
      pictures::DrawDecoded(dc, picture, 0, 0, pictures::kNaturalSize, pictures::kNaturalSize, background_);
      break;
  }
}

// Data-binding messages are taken first. Painting happens only in PaintInto, either for WM_PAINT
// or into a device context handed over in wParam.
LRESULT PicBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT bound = 0;
  if (HandleDataBinding(msg, wParam, lParam, bound)) return bound;
  switch (msg) {
    case WM_PAINT: {
      platform::PaintDC dc(hwnd_);
      PaintInto(dc);
      return 0;
    }
    case kPaintIntoMessage:
      if (wParam) PaintInto(reinterpret_cast<HDC>(wParam));
      // The answer is given even when wParam carries no device context and nothing is painted.
      return kPaintIntoAnswer;
    case WM_GETACCESSIBLE: {
      // A frame that holds other units; an image when it shows a picture.
      auto* info = reinterpret_cast<platform::a11y::AccessibleInfo*>(lParam);
      info->role = HasPicture() ? platform::a11y::Role::Image : platform::a11y::Role::Panel;
      return 1;
    }
    case kFrameReadyMessage:
      // No erase is asked for, since PaintInto fills the background itself.
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    // The player is stopped while the window still exists; the message then reaches default
    // handling.
    case WM_DESTROY:
      DropDataBinding();
      if (player_) player_->Stop();
      break;
    default: break;
  }
  return DefWindowProc(msg, wParam, lParam);
}

// ---------------------------------------------------------------- properties

std::int32_t PicBox::Put(std::int32_t index, const PropertyPair* value) {
  // Hands the write to WriteProperty, with the box's schema and this box as the object that
  // applies it.
  return WriteProperty(PicBoxSchema(), props_, index, value, *this);
}

// Reacts to one written row, chosen by its own id. Border, colour and picture take effect at once,
// and PictureMode repaints only when the value changed. The data rows copy the bound names and ask
// for the binding again.
void PicBox::Apply(const PropertyRow<PicBoxProperties>& row, bool changed) {
  switch (row.own) {
    case P::kBorder: ApplyBorder(hwnd_, props_.border); break;
    case P::kBackColor: ApplyBackColour(); break;
    case P::kPicture: LoadPicture(); break;
    case P::kPictureMode:
      // A new mode shows at once.
      if (changed && hwnd_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
        UpdateWindow(hwnd_);
      }
      break;
    case P::kAnimate: {
      // Animate reloads the picture only when the stored bytes are a GIF; otherwise animation_
      // keeps its value.
      const bool gif = !props_.picture.empty() &&
                       pictures::RecognizeBytes(props_.picture.data(), props_.picture.size()) == pictures::kGif;
      if (gif) {
        animation_ = props_.animate != 0;
        LoadPicture();
      }
      break;
    }
    case P::kDataSource:
    case P::kDataColumn:
      dataSource_ = props_.dataSource;
      dataColumn_ = props_.dataColumn;
      if (hwnd_) SendMessage(kBindDataSourceMessage, 0, 0);
      break;
    default: break;
  }
}

void PicBox::Show(OnChange) {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// False for an index the schema does not list, or a value LoadValue cannot give.
bool PicBox::Get(std::int32_t index, PropertyPair* out) {
  const PropertyRow<PicBoxProperties>* row = PicBoxSchema().Find(index);
  return row && LoadValue(*row, props_, out);
}

// ---------------------------------------------------------------- the UnitInterface

namespace {

// Adapts Create to the shared creation signature. The menu handle and the pointer-sized argument
// go unused, and a failed creation gives null.
void* CreateEntry(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT controlId, HMENU,
                  int left, int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey,
                  std::intptr_t, std::int32_t designFlag) {
  PicBox* box =
      PicBox::Create(kindData, length, style, parent, controlId, left, top, width, height, windowKey, unitKey, designFlag);
  return box ? box->AsObject() : nullptr;
}

// A null length pointer counts as length 0, so the defaults are used. The data source and column
// names go to the visitor, and a freshly written block comes back with its length in inOutLength.
// An unreadable block returns null and leaves the length untouched.
void* VisitTextsEntry(const void* kindData, std::int32_t* inOutLength, TextVisitorFn visitor, void* context) {
  const std::int32_t length = inOutLength ? *inOutLength : 0;
  PicBoxProperties props;
  if (kindData && length >= 1 && !props.Read(kindData, static_cast<std::size_t>(length))) return nullptr;
  VisitText(props.dataSource, visitor, context);
  VisitText(props.dataColumn, visitor, context);
  return KindDataBlock(props.Write(), inOutLength);
}

}  // namespace

// Maps a request code to an entry point, and unknown requests get null. Unlike the timer, the box
// also answers kVisitTexts.
void* PicBoxUnitInterface(std::int32_t request) {
  switch (request) {
    case unit_request::kCreateUnit: return reinterpret_cast<void*>(&CreateEntry);
    case unit_request::kPutProperty: return reinterpret_cast<void*>(&UnitEntries<PicBox>::Put);
    case unit_request::kSaveKindData: return reinterpret_cast<void*>(&UnitEntries<PicBox>::Save);
    case unit_request::kGetProperty: return reinterpret_cast<void*>(&UnitEntries<PicBox>::Get);
    case unit_request::kVisitTexts: return reinterpret_cast<void*>(&VisitTextsEntry);
    default: return nullptr;
  }
}

}  // namespace ondra::units
