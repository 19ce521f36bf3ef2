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

GifCanvas::GifCanvas(int width, int height, COLORREF background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, PixelFromColor(background)) {}

bool GifCanvas::Advance(GifStream& stream) {
  if (restorePending_) RestoreUnder();
  GifStep step = stream.Next(frame_);
  if (step == GifStep::kEnd) step = stream.Next(frame_);  // start over at the trailer
  if (step != GifStep::kFrame) return false;
  if (frame_.disposal == 2 || frame_.disposal == 3) SaveUnder(frame_);
  Draw(frame_);
  return true;
}

// Only the part of a frame that lies on the canvas is drawn or saved.
void GifCanvas::SaveUnder(const GifFrame& f) {
  savedLeft_ = std::min(f.left, width_);
  savedTop_ = std::min(f.top, height_);
  savedWidth_ = std::min(f.width, width_ - savedLeft_);
  savedHeight_ = std::min(f.height, height_ - savedTop_);
  saved_.resize(static_cast<std::size_t>(savedWidth_) * savedHeight_);
  for (int y = 0; y < savedHeight_; ++y)
    std::memcpy(&saved_[static_cast<std::size_t>(y) * savedWidth_],
                &pixels_[static_cast<std::size_t>(savedTop_ + y) * width_ + savedLeft_], savedWidth_ * 4);
  restorePending_ = true;
}

void GifCanvas::RestoreUnder() {
  for (int y = 0; y < savedHeight_; ++y)
    std::memcpy(&pixels_[static_cast<std::size_t>(savedTop_ + y) * width_ + savedLeft_],
                &saved_[static_cast<std::size_t>(y) * savedWidth_], savedWidth_ * 4);
  restorePending_ = false;
}

// A pixel whose colour is the transparent colour leaves the canvas as it is
// (the colour decides, as a mask made from it would, not the index).
void GifCanvas::Draw(const GifFrame& f) {
  const std::uint8_t* palette = f.dib.data() + kDib8PaletteOffset;
  const std::uint8_t* rows = f.dib.data() + kDib8PixelOffset;
  const std::size_t stride = static_cast<std::size_t>(Dib8Stride(f.width));
  const std::uint32_t transparent = PixelFromColor(f.transparentColor);
  const int w = std::min(f.width, width_ - std::min(f.left, width_));
  const int h = std::min(f.height, height_ - std::min(f.top, height_));
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = rows + y * stride;
    std::uint32_t* dst = &pixels_[static_cast<std::size_t>(f.top + y) * width_ + f.left];
    for (int x = 0; x < w; ++x) {
      const std::uint32_t colour = PixelFromQuad(palette + src[x] * 4);
      if (f.transparent && colour == transparent) continue;
      dst[x] = colour;
    }
  }
}

}  // namespace pictures
