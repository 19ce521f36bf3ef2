// The canvas an animated GIF is played on: each frame is drawn at its place
// over what the earlier frames left, with its transparent colour showing the
// canvas through, and frames with disposal 2 or 3 are undone before the next
// one is drawn. This is the one compositor: the animation player presents
// this canvas in its window, and ondra-picture writes it out.
//
// The canvas stands for the whole logical screen, but only keeps the part
// that the stream's frames can reach (GifStream::CoverWidth/CoverHeight):
// the rest never changes from the background, so a tiny file that claims a
// huge screen costs no more than its frames.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/gif.h"
#include "platform/wintypes.h"

namespace pictures {

class GifCanvas {
 public:
  // A canvas of the stream's logical screen, filled with the background.
  GifCanvas(const GifStream& stream, COLORREF background);
  // A canvas of width x height that keeps every pixel.
  GifCanvas(int width, int height, COLORREF background);

  // Fills the canvas with a (new) background and forgets any pending
  // disposal; the stream is not touched.
  void Reset(COLORREF background);

  // Undoes the previous frame if its disposal asks for it, walks to the next
  // frame (starting over at the end of the stream) and draws it. Returns false
  // when the stream is damaged or holds no frame at all.
  bool Advance(GifStream& stream);

  // The frame drawn last (its delay, disposal and rectangle).
  const GifFrame& Frame() const { return frame_; }
  // The logical screen.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The part kept in memory: the top-left StoredWidth x StoredHeight of the
  // screen, pixels 0x00RRGGBB, rows top-down, no padding (a 32-bit top-down
  // DIB). Everything outside it is the background.
  int StoredWidth() const { return storedWidth_; }
  int StoredHeight() const { return storedHeight_; }
  const std::vector<std::uint32_t>& Pixels() const;
  bool KeepsWholeScreen() const { return storedWidth_ == width_ && storedHeight_ == height_; }
  // Any pixel of the logical screen, 0x00RRGGBB.
  std::uint32_t Pixel(int x, int y) const;
  // For showing the canvas while the next frame is composed: SwapPixels hands
  // the stored pixels over to `other` in constant time and takes what it held,
  // and CopyPixels then gives the canvas a copy of the pixels it handed over
  // (StoredWidth x StoredHeight of them), so that it goes on from there.
  void SwapPixels(std::vector<std::uint32_t>& other);
  void CopyPixels(const std::vector<std::uint32_t>& pixels);
  std::uint32_t Background() const { return background_; }

 private:
  // The part of a frame that lies on the stored canvas.
  struct Area {
    int left = 0, top = 0, width = 0, height = 0;
  };
  class RowComposer;
  Area Clip(const GifFrame& frame) const;
  void Allocate() const;
  void Prepare(const GifFrame& frame);
  void Draw(const GifFrame& frame);
  void DrawRow(const GifFrame& frame, const Area& area, int y, const std::uint8_t* indices);
  void SaveUnder(const GifFrame& frame);
  void RestoreUnder();

  int width_;
  int height_;
  int storedWidth_;
  int storedHeight_;
  std::uint32_t background_;
  mutable std::vector<std::uint32_t> pixels_;  // made at the first frame (or the first look)
  GifFrame frame_;
  // The canvas under the previous frame, when its disposal is 2 or 3.
  std::vector<std::uint32_t> saved_;
  Area savedArea_;
  bool restorePending_ = false;
};

}  // namespace pictures
