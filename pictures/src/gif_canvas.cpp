#include "pictures/gif_canvas.h"

#include <algorithm>
#include <cstring>

#include "pictures/decoders.h"

namespace pictures {
namespace {

std::uint32_t PixelFromQuad(const std::uint8_t* q) {
  return (static_cast<std::uint32_t>(q[2]) << 16) | (static_cast<std::uint32_t>(q[1]) << 8) | q[0];
}

std::uint32_t PixelFromColor(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

}  // namespace

GifCanvas::GifCanvas(const GifStream& stream, COLORREF background)
    : width_(std::max(stream.ScreenWidth(), 0)),
      height_(std::max(stream.ScreenHeight(), 0)),
      storedWidth_(std::clamp(stream.CoverWidth(), 0, width_)),
      storedHeight_(std::clamp(stream.CoverHeight(), 0, height_)),
      background_(PixelFromColor(background)) {}

GifCanvas::GifCanvas(int width, int height, COLORREF background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      storedWidth_(width_),
      storedHeight_(height_),
      background_(PixelFromColor(background)) {}

void GifCanvas::Reset(COLORREF background) {
  background_ = PixelFromColor(background);
  std::fill(pixels_.begin(), pixels_.end(), background_);
  restorePending_ = false;
}

std::uint32_t GifCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= storedWidth_ || y >= storedHeight_ || pixels_.empty()) return background_;
  return pixels_[static_cast<std::size_t>(y) * storedWidth_ + x];
}

const std::vector<std::uint32_t>& GifCanvas::Pixels() const {
  Allocate();
  return pixels_;
}

void GifCanvas::SwapPixels(std::vector<std::uint32_t>& other) {
  Allocate();
  pixels_.swap(other);
}

void GifCanvas::CopyPixels(const std::vector<std::uint32_t>& pixels) {
  pixels_ = pixels;
  Allocate();
}

// The stored part is made when it is first needed, so a stream whose first
// frame turns out damaged never costs a canvas.
void GifCanvas::Allocate() const {
  const std::size_t n = static_cast<std::size_t>(storedWidth_) * storedHeight_;
  if (pixels_.size() != n) pixels_.assign(n, background_);
}

// A large frame is drawn row by row as it decodes, so its pixels are never
// held beside the canvas.
class GifCanvas::RowComposer final : public GifRowSink {
 public:
  explicit RowComposer(GifCanvas& canvas) : canvas_(canvas) {}
  bool Began() const { return began_; }
  void Begin(const GifFrame& frame) override {
    began_ = true;
    canvas_.Prepare(frame);
    frame_ = &frame;
    area_ = canvas_.Clip(frame);
  }
  void Row(int y, const std::uint8_t* indices) override {
    if (y < area_.height) canvas_.DrawRow(*frame_, area_, y, indices);
  }

 private:
  GifCanvas& canvas_;
  bool began_ = false;
  const GifFrame* frame_ = nullptr;
  Area area_;
};

bool GifCanvas::Advance(GifStream& stream) {
  if (restorePending_) RestoreUnder();
  RowComposer composer(*this);
  GifStep step = stream.Next(frame_, &composer);
  if (step == GifStep::kEnd) step = stream.Next(frame_, &composer);  // start over at the trailer
  if (step != GifStep::kFrame) return false;
  if (composer.Began()) return true;
  Prepare(frame_);
  Draw(frame_);
  return true;
}

// Before a frame is drawn: the canvas exists, and what the frame covers is
// saved when its disposal will undo it.
void GifCanvas::Prepare(const GifFrame& frame) {
  Allocate();
  if (frame.disposal == 2 || frame.disposal == 3) SaveUnder(frame);
}

// Only the part of a frame that lies on the stored canvas is drawn or saved;
// a frame wholly off it has an empty area and touches nothing.
GifCanvas::Area GifCanvas::Clip(const GifFrame& f) const {
  Area a;
  a.left = std::min(f.left, storedWidth_);
  a.top = std::min(f.top, storedHeight_);
  a.width = std::max(0, std::min(f.width, storedWidth_ - a.left));
  a.height = std::max(0, std::min(f.height, storedHeight_ - a.top));
  if (a.width == 0 || a.height == 0) a.width = a.height = 0;
  return a;
}

void GifCanvas::SaveUnder(const GifFrame& f) {
  savedArea_ = Clip(f);
  const std::size_t w = static_cast<std::size_t>(savedArea_.width);
  saved_.resize(w * savedArea_.height);
  const std::uint32_t* from = pixels_.data();
  for (int y = 0; y < savedArea_.height; ++y)
    std::memcpy(saved_.data() + y * w, from + static_cast<std::size_t>(savedArea_.top + y) * storedWidth_ + savedArea_.left,
                w * 4);
  restorePending_ = true;
}

void GifCanvas::RestoreUnder() {
  const std::size_t w = static_cast<std::size_t>(savedArea_.width);
  std::uint32_t* to = pixels_.data();
  for (int y = 0; y < savedArea_.height; ++y)
    std::memcpy(to + static_cast<std::size_t>(savedArea_.top + y) * storedWidth_ + savedArea_.left, saved_.data() + y * w,
                w * 4);
  restorePending_ = false;
}

// A pixel whose colour is the transparent colour leaves the canvas as it is
// (the colour decides, as a mask made from it would, not the index).
void GifCanvas::Draw(const GifFrame& f) {
  const Area a = Clip(f);
  if (a.width == 0) return;
  const std::size_t stride = static_cast<std::size_t>(Dib8Stride(f.width));
  if (f.dib.size() < kDib8PixelOffset + stride * static_cast<std::size_t>(f.height)) return;
  const std::uint8_t* rows = f.dib.data() + kDib8PixelOffset;
  for (int y = 0; y < a.height; ++y) DrawRow(f, a, y, rows + static_cast<std::size_t>(y) * stride);
}

// Row y of the frame (its indices) onto the area of the canvas it covers.
void GifCanvas::DrawRow(const GifFrame& f, const Area& a, int y, const std::uint8_t* indices) {
  if (a.width == 0 || f.dib.size() < kDib8PixelOffset) return;
  const std::uint8_t* palette = f.dib.data() + kDib8PaletteOffset;
  const std::uint32_t transparent = PixelFromColor(f.transparentColor);
  std::uint32_t* dst = pixels_.data() + static_cast<std::size_t>(a.top + y) * storedWidth_ + a.left;
  for (int x = 0; x < a.width; ++x) {
    const std::uint32_t colour = PixelFromQuad(palette + indices[x] * 4);
    if (f.transparent && colour == transparent) continue;
    dst[x] = colour;
  }
}

}  // namespace pictures
