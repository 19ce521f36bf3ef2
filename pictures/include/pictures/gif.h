// GIF: the header and colour tables, the block walker, and the frames it
// yields. DecodeGif takes the first frame; the animation player walks the
// same stream frame by frame, round and round.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/wintypes.h"

namespace pictures {

// One decoded frame: its rectangle on the logical screen, the graphic-control
// values that came before it, and its pixels as an 8-bit top-down DIB
// (header, 256 palette entries, rows padded to 4 bytes).
struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delay = 0;          // hundredths of a second, as stored (0 included)
  int disposal = 0;       // 0..7: (packed & 0x1C) >> 2
  bool interlaced = false;
  bool localPalette = false;
  bool transparent = false;
  int transparentIndex = 0;
  COLORREF transparentColor = 0;  // the palette entry of the index, 0x00BBGGRR
  std::vector<std::uint8_t> dib;
};

// Takes a large frame's rows as they are decoded, for a caller that composes
// them at once instead of keeping the frame's pixels (a frame of 64
// megapixels would otherwise be held once more beside the canvas).
class GifRowSink {
 public:
  virtual ~GifRowSink() = default;
  // The frame's codes have been checked whole and will decode; frame.dib
  // holds its header and palette only. Every row follows once, in the order
  // the rows are stored (an interlaced frame pass by pass).
  virtual void Begin(const GifFrame& frame) = 0;
  virtual void Row(int y, const std::uint8_t* indices) = 0;
};

// Drops the rows: for walking a stream only to check or count its frames.
class DroppedRows final : public GifRowSink {
 public:
  void Begin(const GifFrame&) override {}
  void Row(int, const std::uint8_t*) override {}
};

// Frames of at least this many pixels go to a row sink when one is given.
inline constexpr std::int64_t kRowByRowPixels = std::int64_t{1} << 20;

enum class GifStep {
  kFrame,  // a frame was decoded
  kEnd,    // the trailer (or a 0 byte) was reached; the walker is back at the start
  kError,  // the stream is damaged; the walker stays where it failed
};

enum class GifBytes {
  kCopy,    // the stream keeps its own copy of the bytes
  kBorrow,  // the caller keeps the bytes alive as long as the stream
};

// The header values of a GIF and a walker over its block stream.
class GifStream {
 public:
  // Checks the signature and the header and reads the global colour table;
  // nullopt when the bytes are not a usable GIF.
  static std::optional<GifStream> Open(const std::uint8_t* data, std::size_t length,
                                       GifBytes bytes = GifBytes::kCopy);

  GifStream(GifStream&&) = default;
  GifStream& operator=(GifStream&&) = default;
  GifStream(const GifStream&) = delete;
  GifStream& operator=(const GifStream&) = delete;

  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  int BackgroundIndex() const { return backgroundIndex_; }
  bool HasGlobalPalette() const { return globalCount_ > 0; }
  // The global table as RGBQUAD entries (B, G, R, 0), globalCount entries.
  const std::vector<std::uint8_t>& GlobalPalette() const { return globalPalette_; }
  // The part of the logical screen that the stream's frames can reach: the
  // right and bottom edges furthest out of the frames met on a walk from the
  // start to the trailer (or to the first damage), clipped to the screen. 0
  // when no frame lies on the screen.
  int CoverWidth() const { return coverWidth_; }
  int CoverHeight() const { return coverHeight_; }

  // Walks to the next image descriptor and decodes it into frame. At the
  // trailer it returns kEnd and rewinds, so the next call starts over.
  GifStep Next(GifFrame& frame);
  // The same, except that a frame of kRowByRowPixels or more is handed to
  // the sink row by row and frame.dib keeps only its header and palette.
  GifStep Next(GifFrame& frame, GifRowSink* sink);
  void Rewind();
  // Frees the scratch space kept between frames (it comes back when needed).
  void ReleaseScratch();

 private:
  GifStream() = default;
  bool SkipSubBlocks(std::size_t& pos) const;
  void MeasureCover();
  bool DecodeFrame(std::size_t& pos, GifFrame& frame, GifRowSink* sink);

  std::vector<std::uint8_t> owned_;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t streamStart_ = 0;
  std::size_t pos_ = 0;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  int backgroundIndex_ = 0;
  int coverWidth_ = 0;
  int coverHeight_ = 0;
  int globalCount_ = 0;
  std::vector<std::uint8_t> globalPalette_;
  // Graphic-control values for the next frame.
  int delay_ = 0;
  int disposal_ = 0;
  bool transparent_ = false;
  int transparentIndex_ = 0;
  // Scratch space kept between frames.
  std::vector<std::uint8_t> codes_;
  // The frame's indices in code order. Left uninitialised: memory is only
  // touched as the codes fill it, so damaged codes fail cheaply.
  std::unique_ptr<std::uint8_t[]> linear_;
  std::size_t linearSize_ = 0;
};

// Decodes one frame's code stream (the minimum code size byte and the data
// sub-blocks already joined, without their length bytes) into width * height
// palette indices, row after row. Codes beyond the frame are dropped; a
// missing end code leaves the remaining pixels 0. Returns false for a bad
// minimum code size or a code that does not lead back to a root code.
// out must hold pixelCount + kLzwSlack bytes.
inline constexpr std::size_t kLzwSlack = 4096 + 16;
bool DecodeLzw(int minCodeSize, const std::uint8_t* codes, std::size_t codeBytes, std::uint8_t* out,
               std::size_t pixelCount);

// Decodes the same code stream with the same results and failures, but with
// a code table of its own instead of reading strings back from the output,
// so that only one row is held: each row of the width x height frame goes to
// sink->Row as soon as it is whole (rows the codes do not reach are zeros).
// With a null sink the codes are only checked.
bool DecodeLzwRows(int minCodeSize, const std::uint8_t* codes, std::size_t codeBytes, int width, int height,
                   bool interlaced, GifRowSink* sink);

}  // namespace pictures
