// Fuzz target: everything a picture goes through after its bytes arrive —
// recognition, decoding, making it drawable, drawing it plainly, stretched
// and with a transparent colour, bytes to bitmap, and for a GIF the
// animation canvas and the player's composing and painting. The platform's
// drawing code is built with the same instrumentation.
#include <cstddef>
#include <cstdint>

#include "pictures/byte_reader.h"
#include "pictures/drawing.h"
#include "pictures/gif.h"
#include "pictures/gif_canvas.h"
#include "pictures/picture.h"
#include "pictures/player.h"
#include "platform/gdi.h"

namespace {

// A small 32-bit target to draw on.
struct Target {
  Target() : dc(CreateCompatibleDC(nullptr)), bitmap(CreateBitmap(48, 40, 1, 32, nullptr)) {
    old = SelectObject(dc, bitmap);
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A smaller budget keeps each run quick; the limits themselves are what
  // the other targets and the tests check.
  static const bool budgetSet = [] {
    pictures::SetPixelBudget(1 << 20);
    return true;
  }();
  (void)budgetSet;
  Target target;
  pictures::RecognizeBytes(data, size);
  if (pictures::PicturePtr picture = pictures::DecodeBytes(data, size)) {
    if (pictures::DrawablePtr d = pictures::MakeDrawable(target.dc, picture.get(), RGB(10, 20, 30))) {
      pictures::Draw(*d, 0, 0, pictures::kNaturalSize, pictures::kNaturalSize, SRCCOPY);
      pictures::Draw(*d, -3, 5, 61, 17, SRCCOPY);
      pictures::Draw(*d, 2, -2, 30, 50, -static_cast<pictures::RasterOrTransparent>(RGB(255, 255, 255)));
    }
    pictures::DrawDecoded(target.dc, *picture, 1, 1, 20, 20, RGB(0, 0, 0));
    pictures::DrawDecoded(target.dc, *picture, 3, 40, -25, -33, RGB(9, 9, 9));
  }
  if (HBITMAP bitmap = pictures::BytesToBitmap(data, size)) DeleteObject(bitmap);

  if (pictures::RecognizeBytes(data, size) != pictures::kGif) return 0;
  if (std::optional<pictures::GifStream> stream = pictures::GifStream::Open(data, size)) {
    pictures::GifCanvas canvas(*stream, RGB(255, 255, 255));
    for (int i = 0; i < 8 && canvas.Advance(*stream); ++i) {
    }
  }
  if (std::unique_ptr<pictures::GifPlayer> player = pictures::GifPlayer::Load(data, size)) {
    player->SetBackground(RGB(1, 2, 3));
    player->ResetCanvas();
    for (int i = 0; i < 8 && player->ComposeNextFrame(); ++i) player->Paint(target.dc, RECT{0, 0, 48, 40}, i % 4);
  }
  return 0;
}
