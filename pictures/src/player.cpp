// The animated GIF player: composing frames on the canvas, the worker loop
// and presenting the canvas in a window's paint.
#include "pictures/player.h"

#include <algorithm>
#include <cstring>

#include "pictures/drawing.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace pictures {
namespace {

constexpr DWORD kZeroDelay = 50;

}  // namespace

RECT PlacePicture(int mode, int width, int height, const RECT& client) {
  const int cw = client.right - client.left, ch = client.bottom - client.top;
  switch (mode) {
    case 1:
    case 3: return client;
    case 2: {
      int w = width, h = height;
      if ((w > cw || h > ch) && w > 0 && h > 0) {
        const double scale = std::min(static_cast<double>(cw) / w, static_cast<double>(ch) / h);
        w = static_cast<int>(w * scale);
        h = static_cast<int>(h * scale);
      }
      const int x = client.left + (cw - w) / 2, y = client.top + (ch - h) / 2;
      return RECT{x, y, x + w, y + h};
    }
    default: return RECT{client.left, client.top, client.left + width, client.top + height};
  }
}

std::unique_ptr<GifPlayer> GifPlayer::Load(const void* data, std::size_t length) {
  std::optional<GifStream> stream = GifStream::Open(static_cast<const std::uint8_t*>(data), length);
  if (!stream || stream->ScreenWidth() <= 0 || stream->ScreenHeight() <= 0) return nullptr;
  // A stream that never reaches a frame has nothing to play. A large frame
  // is only checked, and the scratch space of the probe does not stay.
  GifFrame probe;
  DroppedRows checkOnly;
  if (stream->Next(probe, &checkOnly) != GifStep::kFrame) return nullptr;
  stream->Rewind();
  stream->ReleaseScratch();
  return std::unique_ptr<GifPlayer>(new GifPlayer(std::move(*stream)));
}

// The stop event is reset by hand: it stays set from a stop request until the
// next start.
GifPlayer::GifPlayer(GifStream stream)
    : stream_(std::move(stream)), canvas_(stream_, background_), stopEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

GifPlayer::~GifPlayer() {
  Stop();
  if (stopEvent_) CloseHandle(stopEvent_);
}

void GifPlayer::ResetCanvas() {
  stream_.Rewind();
  canvas_.Reset(background_);
  framesShown_ = false;
  std::lock_guard<std::mutex> lock(shownLock_);
  shown_.clear();
}

COLORREF GifPlayer::CanvasPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return CLR_INVALID;
  std::uint32_t p = canvas_.Background();
  std::lock_guard<std::mutex> lock(shownLock_);
  if (x < canvas_.StoredWidth() && y < canvas_.StoredHeight() && !shown_.empty())
    p = shown_[static_cast<std::size_t>(y) * canvas_.StoredWidth() + x];
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// The decode happens off the lock; only the swap of the finished frame with
// the one shown takes it. The canvas then goes on from a copy of the frame
// it handed over (painting only reads that one, so the copy needs no lock).
std::optional<DWORD> GifPlayer::ComposeNextFrame() {
  if (!canvas_.Advance(stream_)) return std::nullopt;
  const int delay = canvas_.Frame().delay;
  if (composedHook_) composedHook_();
  {
    std::lock_guard<std::mutex> lock(shownLock_);
    canvas_.SwapPixels(shown_);
  }
  canvas_.CopyPixels(shown_);
  framesShown_ = true;
  return delay == 0 ? kZeroDelay : static_cast<DWORD>(delay) * 10;
}

// The canvas keeps only the part of the screen its frames reach; the rest of
// the placed picture is the background.
bool GifPlayer::Paint(HDC dc, const RECT& client, int mode) {
  std::lock_guard<std::mutex> lock(shownLock_);
  if (!framesShown_ || shown_.empty() || !dc) return false;
  const RECT at = PlacePicture(mode, Width(), Height(), client);
  int w = at.right - at.left, h = at.bottom - at.top;
  const int sw = canvas_.StoredWidth(), sh = canvas_.StoredHeight();
  if (!canvas_.KeepsWholeScreen()) {
    const std::uint32_t b = canvas_.Background();
    HBRUSH brush = CreateSolidBrush(RGB((b >> 16) & 0xFF, (b >> 8) & 0xFF, b & 0xFF));
    FillRect(dc, &at, brush);
    DeleteObject(brush);
    if (sw == 0 || sh == 0) return true;
    // The stored part's share of the placed rectangle.
    w = static_cast<int>(static_cast<std::int64_t>(w) * sw / Width());
    h = static_cast<int>(static_cast<std::int64_t>(h) * sh / Height());
  }
  BITMAPINFO info = platform::TopDownDib32(sw, sh);
  const std::uint32_t* pixels = shown_.data();
  if (w == sw && h == sh) {
    SetDIBitsToDevice(dc, at.left, at.top, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                      static_cast<UINT>(sh), pixels, &info, DIB_RGB_COLORS);
  } else if (w > 0 && h > 0) {
    const int old = SetStretchBltMode(dc, PictureStretchMode());
    StretchDIBits(dc, at.left, at.top, w, h, 0, 0, sw, sh, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, old);
  }
  return true;
}

void GifPlayer::Start(HWND window, UINT message) {
  if (running_ || !IsWindow(window)) return;
  if (worker_.joinable()) worker_.join();  // a worker that ended on a damaged stream
  ResetCanvas();
  stop_ = false;
  if (stopEvent_) ResetEvent(stopEvent_);
  running_ = true;
  worker_ = std::thread([this, window, message] { Run(window, message); });
}

void GifPlayer::Stop() {
  if (!worker_.joinable()) return;
  stop_ = true;
  if (stopEvent_) SetEvent(stopEvent_);
  worker_.join();
  running_ = false;
}

// Compose, tell the window, wait; until asked to stop or the stream breaks.
//
// The wait is for a deadline on the platform clock, not for a span: under
// the virtual clock, time that moves on between our reading of the clock and
// the wait's own would restart a span, and with nobody moving the clock any
// further it would never end. A stop request sets the event and ends the
// wait at once.
void GifPlayer::Run(HWND window, UINT message) {
  while (!stop_) {
    std::optional<DWORD> stay = ComposeNextFrame();
    if (!stay) break;
    if (IsWindow(window)) PostMessageA(window, message, 0, 0);
    const DWORD deadline = GetTickCount() + *stay;
    // Only now is the frame announced: whoever waits for it may move the
    // clock on at once, and the frame's time must already have started and
    // its repaint already be queued by then.
    ++framesComposed_;
    ++progress_;
    progress_.notify_all();
    if (platform::WaitForSingleObjectUntil(stopEvent_, deadline) != WAIT_TIMEOUT) break;
  }
  running_ = false;
  ++progress_;
  progress_.notify_all();
}

bool GifPlayer::AwaitFramesComposed(int n) {
  for (;;) {
    const unsigned seen = progress_.load();
    if (framesComposed_ >= n) return true;
    if (!running_) return false;
    progress_.wait(seen);
  }
}

}  // namespace pictures
