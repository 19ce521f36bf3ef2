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

constexpr DWORD kSleepStep = 10;
constexpr DWORD kZeroDelay = 50;
constexpr std::size_t kDibHeader = 40;
constexpr std::size_t kPaletteBytes = 256 * 4;

std::uint32_t PixelOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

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
  // A stream that never reaches a frame has nothing to play.
  GifFrame probe;
  if (stream->Next(probe) != GifStep::kFrame) return nullptr;
  stream->Rewind();
  return std::unique_ptr<GifPlayer>(new GifPlayer(std::move(*stream)));
}

GifPlayer::~GifPlayer() {
  Stop();
  if (stopEvent_) CloseHandle(stopEvent_);
}

void GifPlayer::ResetCanvas() {
  std::lock_guard<std::mutex> lock(busy_);
  stream_.Rewind();
  canvas_.assign(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()), PixelOf(background_));
  restorePending_ = false;
  framesShown_ = false;
}

COLORREF GifPlayer::CanvasPixel(int x, int y) {
  std::lock_guard<std::mutex> lock(busy_);
  if (x < 0 || y < 0 || x >= Width() || y >= Height() || canvas_.empty()) return CLR_INVALID;
  const std::uint32_t p = canvas_[static_cast<std::size_t>(y) * Width() + x];
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

std::optional<DWORD> GifPlayer::ComposeNextFrame() {
  std::lock_guard<std::mutex> lock(busy_);
  const int cw = Width(), ch = Height();
  if (canvas_.empty()) canvas_.assign(static_cast<std::size_t>(cw) * ch, PixelOf(background_));

  // Undo the previous frame when its disposal method asks for it.
  if (restorePending_) {
    const int w = savedRect_.right - savedRect_.left;
    for (int y = savedRect_.top; y < savedRect_.bottom; ++y)
      std::memcpy(&canvas_[static_cast<std::size_t>(y) * cw + savedRect_.left],
                  &saved_[static_cast<std::size_t>(y - savedRect_.top) * w], static_cast<std::size_t>(w) * 4);
    restorePending_ = false;
  }

  GifFrame frame;
  GifStep step = stream_.Next(frame);
  if (step == GifStep::kEnd) step = stream_.Next(frame);  // round again from the start
  if (step != GifStep::kFrame) return std::nullopt;

  // The part of the frame on the canvas.
  RECT area{std::clamp(frame.left, 0, cw), std::clamp(frame.top, 0, ch), std::clamp(frame.left + frame.width, 0, cw),
            std::clamp(frame.top + frame.height, 0, ch)};
  const int aw = area.right - area.left;
  if (frame.disposal == 2 || frame.disposal == 3) {
    savedRect_ = area;
    saved_.resize(static_cast<std::size_t>(std::max(aw, 0)) * std::max<int>(area.bottom - area.top, 0));
    for (int y = area.top; y < area.bottom; ++y)
      std::memcpy(&saved_[static_cast<std::size_t>(y - area.top) * aw], &canvas_[static_cast<std::size_t>(y) * cw + area.left],
                  static_cast<std::size_t>(aw) * 4);
    restorePending_ = true;
  }

  // Pixels of the transparent colour leave the canvas as it is, as a mask made
  // from that colour would.
  const std::size_t stride = (static_cast<std::size_t>(frame.width) + 3) & ~std::size_t{3};
  const std::uint8_t* palette = frame.dib.data() + kDibHeader;
  const std::uint8_t* rows = palette + kPaletteBytes;
  const std::size_t need = kDibHeader + kPaletteBytes + stride * static_cast<std::size_t>(frame.height);
  if (frame.dib.size() >= need) {
    for (int y = area.top; y < area.bottom; ++y) {
      const std::uint8_t* row = rows + static_cast<std::size_t>(y - frame.top) * stride;
      std::uint32_t* out = &canvas_[static_cast<std::size_t>(y) * cw];
      for (int x = area.left; x < area.right; ++x) {
        const std::uint8_t* q = palette + row[x - frame.left] * 4;
        const COLORREF colour = RGB(q[2], q[1], q[0]);
        if (frame.transparent && colour == frame.transparentColor) continue;
        out[x] = PixelOf(colour);
      }
    }
  }
  framesShown_ = true;
  return frame.delay == 0 ? kZeroDelay : static_cast<DWORD>(frame.delay) * 10;
}

bool GifPlayer::Paint(HDC dc, const RECT& client, int mode) {
  std::lock_guard<std::mutex> lock(busy_);
  if (!framesShown_ || canvas_.empty() || !dc) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = Width();
  info.bmiHeader.biHeight = -Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const RECT at = PlacePicture(mode, Width(), Height(), client);
  const int w = at.right - at.left, h = at.bottom - at.top;
  if (w == Width() && h == Height()) {
    SetDIBitsToDevice(dc, at.left, at.top, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                      static_cast<UINT>(Height()), canvas_.data(), &info, DIB_RGB_COLORS);
  } else {
    const int old = SetStretchBltMode(dc, PictureStretchMode());
    StretchDIBits(dc, at.left, at.top, w, h, 0, 0, Width(), Height(), canvas_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, old);
  }
  return true;
}

void GifPlayer::Start(HWND window, UINT message) {
  if (running_ || !IsWindow(window)) return;
  if (worker_.joinable()) worker_.join();  // a worker that ended on a damaged stream
  ResetCanvas();
  stop_ = false;
  if (!stopEvent_) stopEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ResetEvent(stopEvent_);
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
// The wait runs on the platform clock in steps of at most 10 ms towards the
// frame's end, and a stop request ends it at once.
void GifPlayer::Run(HWND window, UINT message) {
  while (!stop_) {
    std::optional<DWORD> stay = ComposeNextFrame();
    if (!stay) break;
    ++framesComposed_;
    ++progress_;
    progress_.notify_all();
    if (IsWindow(window)) PostMessageA(window, message, 0, 0);
    const DWORD start = GetTickCount();
    for (;;) {
      const DWORD waited = GetTickCount() - start;
      if (waited >= *stay || stop_) break;
      if (WaitForSingleObject(stopEvent_, std::min(kSleepStep, *stay - waited)) == WAIT_OBJECT_0) break;
    }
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
