// Recognition by the first bytes, dispatch to the decoders, and the decoded
// picture record.
#include "pictures/picture.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "pictures/byte_reader.h"
#include "pictures/decoders.h"
#include "src/icon_handles.h"

namespace pictures {
namespace {
// Shared by every thread that decodes; relaxed order is enough because only the value itself is
// read and written, with nothing else published alongside it.
std::atomic<std::int64_t> pixelBudget{kDefaultPixelBudget};
}  // namespace

std::int64_t PixelBudget() { return pixelBudget.load(std::memory_order_relaxed); }
void SetPixelBudget(std::int64_t pixels) {
  // A zero or negative request brings back the default, so the budget is always positive.
  pixelBudget.store(pixels > 0 ? pixels : kDefaultPixelBudget, std::memory_order_relaxed);
}

std::uint8_t* NewPixelBlock(std::int64_t bytes, BlockFill fill) {
  // The upper limit matches the 32-bit size field that AdoptPixels stores; a failed allocation
  // gives nullptr as well, so callers need only one check.
  if (bytes <= 0 || bytes > std::numeric_limits<std::int32_t>::max()) return nullptr;
  const std::size_t n = static_cast<std::size_t>(bytes);
  if (fill == BlockFill::kUninitialised) return new (std::nothrow) std::uint8_t[n];
  // The trailing () zeroes the block; kUninitialised skips that for callers that write every byte
  // themselves, as the 8-bit PCX path does with header, palette and rows.
  return new (std::nothrow) std::uint8_t[n]();
}

void FreePixelBlock(std::uint8_t* block) { delete[] block; }

void DecodedPicture::AdoptPixels(std::uint8_t* block, std::int32_t bytes) {
  // Any block already held is freed first, so adopting twice does not leak; the block must come
  // from NewPixelBlock since it is freed with delete[].
  FreePixelBlock(pixels);
  pixels = block;
  size = bytes;
}

void DecodedPicture::Release() {
  if (icon) DestroyIconHandle(icon);
  icon = nullptr;
  FreePixelBlock(pixels);
  pixels = nullptr;
  size = 0;
  kind = kNotAPicture;
}

std::int64_t Dib8Size(std::int64_t width, std::int64_t height) {
  // The -1 for a rejected size also fails NewPixelBlock, which refuses sizes of zero or less.
  if (!SaneSize(width, height)) return -1;
  return static_cast<std::int64_t>(kDib8PixelOffset) + Dib8Stride(width) * height;
}

void WriteDib8Header(std::uint8_t* block, std::int32_t width, std::int32_t height) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  // A negative height marks a top-down DIB, so row 0 in memory is the top row, in the order the
  // decoders write rows.
  h.biHeight = -height;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = 0;
  h.biSizeImage = static_cast<DWORD>(Dib8Stride(width) * height);
  h.biClrUsed = 256;
  std::memcpy(block, &h, sizeof h);
}

PictureKind RecognizeBytes(const void* data, std::size_t length) {
  // The signature tests read up to b[5], so at least six bytes are required.
  if (!data || length <= 5) return kNotAPicture;
  const auto* b = static_cast<const std::uint8_t*>(data);
  if (b[0] == 'B' && b[1] == 'M') return kBmp;
  if (b[0] == 0xFF && b[1] == 0xD8) return kJpeg;
  if (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return kPng;
  const std::uint16_t w0 = LoadU16(b), w1 = LoadU16(b + 2), w2 = LoadU16(b + 4);
  if (w0 == 0 && w1 == 1 && w2 > 0) return kIco;
  if (w0 == 0 && w1 == 2 && w2 > 0) return kCur;
  if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F' && b[3] == '8' && (b[4] == '7' || b[4] == '9') && b[5] == 'a')
    return kGif;
  // Same header test DecodePcx repeats (10, version at most 5, encoding 1) plus the bit depth; the
  // plane count is only checked in the decoder, so a recognised file can still fail to decode.
  if (b[0] == 10 && b[1] <= 5 && b[2] == 1 && b[3] == 8) return kPcx8;
  // 1-bit PCX is recognised for every version the decoder reads, as 8-bit
  // is: current programs write version 5.
  if (b[0] == 10 && b[1] <= 5 && b[2] == 1 && b[3] == 1) return kPcx1;
  return kNotAPicture;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
  if (path.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // Bytes are appended to out, whose earlier contents stay; on a read error the bytes read so far
  // also stay.
  std::uint8_t chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

PictureKind RecognizeFile(const std::string& path) {
  if (path.empty()) return kNotAPicture;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return kNotAPicture;
  std::uint8_t head[8];
  const std::size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  // Eight bytes cover every signature, but a file shorter than eight is rejected even though
  // RecognizeBytes would accept six.
  if (n < sizeof head) return kNotAPicture;
  return RecognizeBytes(head, sizeof head);
}

PicturePtr DecodeBytes(const void* data, std::size_t length) {
  const auto* b = static_cast<const std::uint8_t*>(data);
  switch (RecognizeBytes(data, length)) {
    case kJpeg: return DecodeJpeg(b, length);
    case kBmp: return DecodeBmp(b, length);
    case kIco:
    case kCur: return DecodeIcon(b, length);
    case kGif: return DecodeGif(b, length);
    case kPcx8:
    // One decoder serves both PCX kinds; it reads the bit depth from the header itself.
    case kPcx1: return DecodePcx(b, length);
    case kPng: return DecodePng(b, length);
    case kNotAPicture: break;
  }
  return nullptr;
}

PicturePtr DecodeFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return nullptr;
  return DecodeBytes(bytes.data(), bytes.size());
}

}  // namespace pictures
