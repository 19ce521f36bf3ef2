// The canvas an animated GIF is played on: each frame is drawn at its place
// over what the earlier frames left, with its transparent colour showing the
// canvas through, and frames with disposal 2 or 3 are undone before the next
// one is drawn. The animation player presents this canvas in its window.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/gif.h"
#include "platform/wintypes.h"

namespace pictures {

class GifCanvas {
 public:
  // A canvas of the stream's logical screen size, filled with the background.
  GifCanvas(int width, int height, COLORREF background);

  // Undoes the previous frame if its disposal asks for it, walks to the next
  // frame (starting over at the end of the stream) and draws it. Returns false
  // when the stream is damaged or holds no frame at all.
  bool Advance(GifStream& stream);

  // The frame drawn last (its delay, disposal and rectangle).
  const GifFrame& Frame() const { return frame_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels 0x00RRGGBB, rows top-down, no padding (a 32-bit top-down DIB).
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  void Draw(const GifFrame& frame);
  void SaveUnder(const GifFrame& frame);
  void RestoreUnder();

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  GifFrame frame_;
  // The canvas under the previous frame, when its disposal is 2 or 3.
  std::vector<std::uint32_t> saved_;
  int savedLeft_ = 0, savedTop_ = 0, savedWidth_ = 0, savedHeight_ = 0;
  bool restorePending_ = false;
};

}  // namespace pictures
