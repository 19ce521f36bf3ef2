// The GIF decoder: header and colour tables, the block walker and LZW.
#include "pictures/gif.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pictures/byte_reader.h"
#include "pictures/decoders.h"

namespace pictures {
namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImageDescriptor = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr std::uint8_t kPlainText = 0x01;
constexpr std::uint8_t kComment = 0xFE;
constexpr std::uint8_t kApplication = 0xFF;

// One LZW code can stand for at most 4095 pixels and takes at least 8 bits
// (it grows to 12 bits long before its string can grow that long), so a frame
// with more pixels than this per byte of code data cannot be real.
constexpr std::int64_t kMaxPixelsPerCodeByte = 4096;

// Copies a colour table of count R,G,B triples into RGBQUAD entries.
void CopyPalette(const std::uint8_t* rgb, int count, std::uint8_t* quads) {
  for (int i = 0; i < count; ++i) {
    quads[i * 4 + 0] = rgb[i * 3 + 2];
    quads[i * 4 + 1] = rgb[i * 3 + 1];
    quads[i * 4 + 2] = rgb[i * 3 + 0];
    quads[i * 4 + 3] = 0;
  }
}

}  // namespace

bool DecodeLzw(int minCodeSize, const std::uint8_t* codes, std::size_t codeBytes, std::uint8_t* out,
               std::size_t pixelCount) {
  if (minCodeSize < 1 || minCodeSize > 11) return false;
  const std::uint32_t clearCode = 1u << minCodeSize;
  const std::uint32_t endCode = clearCode + 1;
  constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // Each table entry is a string that has already been written to the output:
  // its start and length there. A new entry is the previous code's string plus
  // the first byte of the current one, which is exactly the output run that
  // starts where the previous code's string started.
  std::uint32_t entryPos[4096];
  std::uint16_t entryLen[4096];

  std::uint32_t width = minCodeSize + 1;
  std::uint32_t nextCode = clearCode + 2;
  std::uint32_t prevCode = kNone;
  std::size_t prevPos = 0;
  std::uint32_t prevLen = 0;
  std::size_t outPos = 0;

  std::uint64_t bits = 0;
  std::uint32_t bitCount = 0;
  std::size_t in = 0;

  while (outPos < pixelCount) {
    if (bitCount < width) {
      if (in + 8 <= codeBytes) {
        std::uint64_t word;
        std::memcpy(&word, codes + in, 8);
        bits |= word << bitCount;
        const std::uint32_t take = (63 - bitCount) >> 3;
        in += take;
        bitCount += take * 8;
      } else {
        while (bitCount <= 56 && in < codeBytes) {
          bits |= static_cast<std::uint64_t>(codes[in++]) << bitCount;
          bitCount += 8;
        }
        if (bitCount < width) break;  // the data ran out without an end code
      }
    }
    const std::uint32_t code = static_cast<std::uint32_t>(bits) & ((1u << width) - 1);
    bits >>= width;
    bitCount -= width;

    if (code == clearCode) {
      width = minCodeSize + 1;
      nextCode = clearCode + 2;
      prevCode = kNone;
      continue;
    }
    if (code == endCode) break;

    std::uint8_t* dst = out + outPos;
    std::uint32_t len;
    if (code < clearCode) {
      *dst = static_cast<std::uint8_t>(code);
      len = 1;
    } else if (prevCode == kNone) {
      return false;  // no table yet: the code names nothing
    } else if (code < nextCode) {
      len = entryLen[code];
      const std::uint8_t* src = out + entryPos[code];
      if (len <= 16 && static_cast<std::size_t>(dst - src) >= 16) {
        std::memcpy(dst, src, 16);  // the output has slack for the overrun
      } else {
        std::memcpy(dst, src, len);
      }
    } else if (code == nextCode && nextCode < 4096) {
      // The string being defined right now: previous string plus its own
      // first byte.
      const std::uint8_t* src = out + prevPos;
      std::memcpy(dst, src, prevLen);
      dst[prevLen] = src[0];
      len = prevLen + 1;
    } else {
      return false;  // a code past the table does not lead back to a root
    }

    if (prevCode != kNone && nextCode < 4096) {
      entryPos[nextCode] = static_cast<std::uint32_t>(prevPos);
      entryLen[nextCode] = static_cast<std::uint16_t>(prevLen + 1);
      ++nextCode;
    }
    // The width is checked after every code, not only when an entry is
    // added: with a minimum code size of 1 the first free code (4) already
    // needs 3 bits, so the code after the first one is 3 bits wide.
    if (nextCode >= (1u << width) && width < 12) ++width;
    prevCode = code;
    prevPos = outPos;
    prevLen = len;
    outPos += len;
  }
  if (outPos < pixelCount) std::memset(out + outPos, 0, pixelCount - outPos);
  return true;
}

namespace {

// Rows of a frame as decoded pixels arrive: the row being filled, and which
// row of the frame it is (interlaced frames store theirs in four passes).
class RowWriter {
 public:
  RowWriter(int width, int height, bool interlaced, GifRowSink* sink)
      : width_(static_cast<std::size_t>(width)), height_(height), interlaced_(interlaced), sink_(sink),
        row_(sink ? width_ : 0) {}
  bool Done() const { return done_ >= height_; }
  // Takes up to n pixels; what lies past the frame's last row is dropped.
  void Put(const std::uint8_t* pixels, std::size_t n) {
    while (n > 0 && !Done()) {
      const std::size_t take = std::min(n, width_ - x_);
      if (sink_) std::memcpy(row_.data() + x_, pixels, take);
      pixels += take;
      n -= take;
      x_ += take;
      if (x_ == width_) EndRow();
    }
  }
  // The rows the codes did not reach are zeros.
  void Finish() {
    while (!Done()) {
      if (sink_) std::fill(row_.begin() + static_cast<std::ptrdiff_t>(x_), row_.end(), std::uint8_t{0});
      x_ = width_;
      EndRow();
    }
  }

 private:
  void EndRow() {
    if (sink_) sink_->Row(y_, row_.data());
    x_ = 0;
    ++done_;
    if (!interlaced_) {
      ++y_;
      return;
    }
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    y_ += kStep[pass_];
    while (y_ >= height_ && pass_ < 3) y_ = kStart[++pass_];
  }

  std::size_t width_;
  int height_;
  bool interlaced_;
  GifRowSink* sink_;
  std::vector<std::uint8_t> row_;
  std::size_t x_ = 0;
  int y_ = 0;
  int done_ = 0;
  int pass_ = 0;
};

}  // namespace

bool DecodeLzwRows(int minCodeSize, const std::uint8_t* codes, std::size_t codeBytes, int width, int height,
                   bool interlaced, GifRowSink* sink) {
  if (minCodeSize < 1 || minCodeSize > 11 || width <= 0 || height <= 0) return false;
  const std::uint32_t clearCode = 1u << minCodeSize;
  const std::uint32_t endCode = clearCode + 1;
  constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // Entry c is entry prefix[c] followed by the byte suffix[c]; roots are
  // their own byte. first[c] is the string's first byte.
  std::uint16_t prefix[4096];
  std::uint8_t suffix[4096];
  std::uint8_t first[4096];
  std::uint16_t length[4096];
  for (std::uint32_t c = 0; c < clearCode; ++c) {
    prefix[c] = 0;  // read, never used, when a string is spelt out
    suffix[c] = first[c] = static_cast<std::uint8_t>(c);
    length[c] = 1;
  }
  std::uint8_t string[4096];

  RowWriter rows(width, height, interlaced, sink);
  std::uint32_t codeWidth = minCodeSize + 1;
  std::uint32_t nextCode = clearCode + 2;
  std::uint32_t prevCode = kNone;
  std::uint64_t bits = 0;
  std::uint32_t bitCount = 0;
  std::size_t in = 0;

  auto define = [&](std::uint32_t code, std::uint32_t from, std::uint8_t byte) {
    prefix[code] = static_cast<std::uint16_t>(from);
    suffix[code] = byte;
    first[code] = first[from];
    length[code] = static_cast<std::uint16_t>(length[from] + 1);
  };
  auto emit = [&](std::uint32_t code) {
    const std::uint32_t n = length[code];
    for (std::uint32_t i = n; i-- > 0;) {
      string[i] = suffix[code];
      code = prefix[code];
    }
    rows.Put(string, n);
  };

  while (!rows.Done()) {
    while (bitCount < codeWidth && in < codeBytes) {
      bits |= static_cast<std::uint64_t>(codes[in++]) << bitCount;
      bitCount += 8;
    }
    if (bitCount < codeWidth) break;  // the data ran out without an end code
    const std::uint32_t code = static_cast<std::uint32_t>(bits) & ((1u << codeWidth) - 1);
    bits >>= codeWidth;
    bitCount -= codeWidth;

    if (code == clearCode) {
      codeWidth = minCodeSize + 1;
      nextCode = clearCode + 2;
      prevCode = kNone;
      continue;
    }
    if (code == endCode) break;

    if (code < clearCode) {
      emit(code);
      if (prevCode != kNone && nextCode < 4096) define(nextCode++, prevCode, static_cast<std::uint8_t>(code));
    } else if (prevCode == kNone) {
      return false;  // no table yet: the code names nothing
    } else if (code < nextCode) {
      emit(code);
      if (nextCode < 4096) define(nextCode++, prevCode, first[code]);
    } else if (code == nextCode && nextCode < 4096) {
      // The string being defined right now: previous string plus its own
      // first byte.
      define(nextCode++, prevCode, first[prevCode]);
      emit(code);
    } else {
      return false;  // a code past the table does not lead back to a root
    }
    if (nextCode >= (1u << codeWidth) && codeWidth < 12) ++codeWidth;
    prevCode = code;
  }
  rows.Finish();
  return true;
}

std::optional<GifStream> GifStream::Open(const std::uint8_t* data, std::size_t length, GifBytes bytes) {
  ByteReader r(data, length);
  const std::uint8_t* sig = r.Bytes(6);
  if (!sig || length < 14) return std::nullopt;
  if (std::memcmp(sig, "GIF87a", 6) != 0 && std::memcmp(sig, "GIF89a", 6) != 0) return std::nullopt;
  GifStream s;
  s.screenWidth_ = r.U16();
  s.screenHeight_ = r.U16();
  const std::uint8_t packed = r.U8();
  s.backgroundIndex_ = r.U8();
  r.U8();  // pixel aspect ratio
  if (!r.Ok() || !SaneSize(s.screenWidth_, s.screenHeight_)) return std::nullopt;
  if (packed & 0x80) {
    s.globalCount_ = 1 << ((packed & 7) + 1);
    const std::uint8_t* table = r.Bytes(static_cast<std::size_t>(s.globalCount_) * 3);
    if (!table) return std::nullopt;
    s.globalPalette_.resize(static_cast<std::size_t>(s.globalCount_) * 4);
    CopyPalette(table, s.globalCount_, s.globalPalette_.data());
  }
  if (bytes == GifBytes::kCopy) {
    s.owned_.assign(data, data + length);
    s.data_ = s.owned_.data();
  } else {
    s.data_ = data;
  }
  s.size_ = length;
  s.streamStart_ = r.Position();
  s.pos_ = s.streamStart_;
  s.MeasureCover();
  return s;
}

// The same walk as Next, but over the image descriptors only: no frame is
// decoded, so this costs a pass over the bytes and nothing else.
void GifStream::MeasureCover() {
  std::size_t pos = streamStart_;
  while (pos < size_) {
    const std::uint8_t introducer = data_[pos++];
    if (introducer == kExtension) {
      if (pos >= size_) return;
      const std::uint8_t label = data_[pos++];
      if (label == kGraphicControl) {
        if (pos >= size_) return;
        const std::size_t n = data_[pos];
        if (n < 4 || n >= size_ - pos) return;
        pos += 1 + n;
        if (!SkipSubBlocks(pos)) return;
      } else if (label == kPlainText || label == kComment || label == kApplication) {
        if (!SkipSubBlocks(pos)) return;
      } else {
        return;
      }
    } else if (introducer == kImageDescriptor) {
      if (size_ - pos < 10) return;
      const int left = LoadU16(data_ + pos), top = LoadU16(data_ + pos + 2);
      const int width = LoadU16(data_ + pos + 4), height = LoadU16(data_ + pos + 6);
      const std::uint8_t packed = data_[pos + 8];
      pos += 9;
      if (packed & 0x80) {
        const std::size_t table = (std::size_t{1} << ((packed & 7) + 1)) * 3;
        if (table >= size_ - pos) return;
        pos += table;
      }
      ++pos;  // minimum code size
      if (!SkipSubBlocks(pos)) return;
      if (left < screenWidth_ && top < screenHeight_ && width > 0 && height > 0) {
        coverWidth_ = std::max(coverWidth_, std::min(left + width, screenWidth_));
        coverHeight_ = std::max(coverHeight_, std::min(top + height, screenHeight_));
      }
    } else {
      return;  // the trailer, a 0 byte, or damage: the walk goes no further
    }
  }
}

void GifStream::ReleaseScratch() {
  std::vector<std::uint8_t>().swap(codes_);
  linear_.reset();
  linearSize_ = 0;
}

void GifStream::Rewind() {
  pos_ = streamStart_;
  delay_ = 0;
  disposal_ = 0;
  transparent_ = false;
  transparentIndex_ = 0;
}

// Skips a chain of data sub-blocks (length byte, bytes) up to and including
// its zero terminator.
bool GifStream::SkipSubBlocks(std::size_t& pos) const {
  for (;;) {
    if (pos >= size_) return false;
    const std::size_t n = data_[pos++];
    if (n == 0) return true;
    if (n > size_ - pos) return false;
    pos += n;
  }
}

GifStep GifStream::Next(GifFrame& frame) { return Next(frame, nullptr); }

GifStep GifStream::Next(GifFrame& frame, GifRowSink* sink) {
  std::size_t pos = pos_;
  for (;;) {
    // A stream that simply stops where the next block should start is taken
    // as ended, as if the trailer were there.
    if (pos >= size_) {
      Rewind();
      return GifStep::kEnd;
    }
    const std::uint8_t introducer = data_[pos++];
    if (introducer == kExtension) {
      if (pos >= size_) return GifStep::kError;
      const std::uint8_t label = data_[pos++];
      if (label == kGraphicControl) {
        if (pos >= size_) return GifStep::kError;
        const std::size_t n = data_[pos];
        if (n < 4 || n >= size_ - pos) return GifStep::kError;
        const std::uint8_t* b = data_ + pos + 1;
        disposal_ = (b[0] & 0x1C) >> 2;
        transparent_ = (b[0] & 1) != 0;
        delay_ = LoadU16(b + 1);
        transparentIndex_ = b[3];
        pos += 1 + n;
        if (!SkipSubBlocks(pos)) return GifStep::kError;
      } else if (label == kPlainText || label == kComment || label == kApplication) {
        // The fixed header of plain-text and application blocks is itself the
        // first sub-block, so the whole extension is one chain.
        if (!SkipSubBlocks(pos)) return GifStep::kError;
      } else {
        return GifStep::kError;
      }
    } else if (introducer == kImageDescriptor) {
      if (!DecodeFrame(pos, frame, sink)) return GifStep::kError;
      pos_ = pos;
      // Graphic-control values apply to the one image that follows them.
      delay_ = 0;
      disposal_ = 0;
      transparent_ = false;
      transparentIndex_ = 0;
      return GifStep::kFrame;
    } else if (introducer == kTrailer || introducer == 0) {
      Rewind();
      return GifStep::kEnd;
    } else {
      return GifStep::kError;
    }
  }
}

bool GifStream::DecodeFrame(std::size_t& pos, GifFrame& frame, GifRowSink* sink) {
  ByteReader r(data_, size_);
  r.Seek(pos);
  frame.left = r.U16();
  frame.top = r.U16();
  frame.width = r.U16();
  frame.height = r.U16();
  const std::uint8_t packed = r.U8();
  if (!r.Ok() || !SaneSize(frame.width, frame.height)) return false;
  frame.localPalette = (packed & 0x80) != 0;
  frame.interlaced = (packed & 0x40) != 0;
  frame.delay = delay_;
  frame.disposal = disposal_;
  frame.transparent = transparent_;
  frame.transparentIndex = transparentIndex_;

  const std::uint8_t* localTable = nullptr;
  int localCount = 0;
  if (frame.localPalette) {
    localCount = 1 << ((packed & 7) + 1);
    localTable = r.Bytes(static_cast<std::size_t>(localCount) * 3);
    if (!localTable) return false;
  }
  const int minCodeSize = r.U8();
  if (!r.Ok()) return false;

  // Join the data sub-blocks so the code reader sees one run of bytes.
  codes_.clear();
  std::size_t p = r.Position();
  for (;;) {
    if (p >= size_) return false;
    const std::size_t n = data_[p++];
    if (n == 0) break;
    if (n > size_ - p) return false;
    codes_.insert(codes_.end(), data_ + p, data_ + p + n);
    p += n;
  }
  const std::size_t codeBytes = codes_.size();
  codes_.resize(codeBytes + 8, 0);

  const std::int64_t pixelCount = static_cast<std::int64_t>(frame.width) * frame.height;
  if (pixelCount > (static_cast<std::int64_t>(codeBytes) + 1) * kMaxPixelsPerCodeByte) return false;
  const std::int64_t dibSize = Dib8Size(frame.width, frame.height);
  if (dibSize < 0) return false;

  // The header and the palette (the local table if there is one, else the
  // global one; entries beyond the table stay 0), then the pixels.
  auto startDib = [&](std::size_t bytes) {
    frame.dib.assign(bytes, 0);
    std::uint8_t* dib = frame.dib.data();
    WriteDib8Header(dib, frame.width, frame.height);
    std::uint8_t* palette = dib + kDib8PaletteOffset;
    if (localTable) {
      CopyPalette(localTable, localCount, palette);
    } else if (globalCount_ > 0) {
      std::memcpy(palette, globalPalette_.data(), globalPalette_.size());
    }
    if (frame.transparent) {
      const std::uint8_t* q = palette + frame.transparentIndex * 4;
      frame.transparentColor = RGB(q[2], q[1], q[0]);
    } else {
      frame.transparentColor = 0;
    }
  };

  if (sink && pixelCount >= kRowByRowPixels) {
    // Checked whole first, so that a damaged frame reaches the sink not at all.
    if (!DecodeLzwRows(minCodeSize, codes_.data(), codeBytes, frame.width, frame.height, frame.interlaced, nullptr))
      return false;
    startDib(kDib8PixelOffset);
    sink->Begin(frame);
    DecodeLzwRows(minCodeSize, codes_.data(), codeBytes, frame.width, frame.height, frame.interlaced, sink);
    pos = p;
    return true;
  }

  const std::size_t linearNeeded = static_cast<std::size_t>(pixelCount) + kLzwSlack;
  if (linearSize_ < linearNeeded) {
    linear_.reset();
    linear_.reset(new (std::nothrow) std::uint8_t[linearNeeded]);
    linearSize_ = linear_ ? linearNeeded : 0;
    if (!linear_) return false;
  }
  if (!DecodeLzw(minCodeSize, codes_.data(), codeBytes, linear_.get(), static_cast<std::size_t>(pixelCount)))
    return false;

  startDib(static_cast<std::size_t>(dibSize));
  std::uint8_t* dib = frame.dib.data();

  const std::size_t stride = static_cast<std::size_t>(Dib8Stride(frame.width));
  std::uint8_t* rows = dib + kDib8PixelOffset;
  const std::uint8_t* src = linear_.get();
  const std::size_t w = static_cast<std::size_t>(frame.width);
  const int h = frame.height;
  if (!frame.interlaced) {
    if (stride == w) {
      std::memcpy(rows, src, w * h);
    } else {
      for (int y = 0; y < h; ++y) std::memcpy(rows + y * stride, src + y * w, w);
    }
  } else {
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = kStart[pass]; y < h; y += kStep[pass]) {
        std::memcpy(rows + y * stride, src, w);
        src += w;
      }
    }
  }
  pos = p;
  return true;
}

PicturePtr DecodeGif(const std::uint8_t* data, std::size_t length) {
  std::optional<GifStream> stream = GifStream::Open(data, length, GifBytes::kBorrow);
  if (!stream) return nullptr;
  GifFrame frame;
  // Only the first image counts; a stream that ends before one fails.
  if (stream->Next(frame) != GifStep::kFrame) return nullptr;
  // The frame's indices are in its DIB now; their scratch copy need not
  // stay for the copy below.
  stream->ReleaseScratch();
  std::uint8_t* block = NewPixelBlock(static_cast<std::int64_t>(frame.dib.size()), BlockFill::kUninitialised);
  if (!block) return nullptr;
  std::memcpy(block, frame.dib.data(), frame.dib.size());
  auto picture = std::make_unique<DecodedPicture>();
  picture->kind = kGif;
  picture->width = stream->ScreenWidth();
  picture->height = stream->ScreenHeight();
  picture->AdoptPixels(block, static_cast<std::int32_t>(frame.dib.size()));
  return picture;
}

}  // namespace pictures
