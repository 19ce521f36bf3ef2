// JPEG through the IJG decompression interface, reading from memory.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "pictures/byte_reader.h"
#include "pictures/decoders.h"

namespace pictures {
namespace {

constexpr std::size_t kSourceBlock = 4096;
// How many pixels one byte of the file can carry. Huffman-coded data spends
// at least one bit on every 8 x 8 block of its most finely sampled component
// (the block's DC code; sequential pictures an end-of-block code besides), so
// a complete file has at least
// a byte for every 512 pixels, truncated or not. Arithmetic-coded data can
// describe a flat picture in far fewer bits; the looser bound still keeps a
// few bytes from claiming a huge picture. A stream that ends early is
// completed to its claimed size, so this is what bounds the work a cut-off
// or forged file can ask for.
constexpr std::int64_t kMaxPixelsPerHuffmanByte = 512;
constexpr std::int64_t kMaxPixelsPerArithmeticByte = 16384;

// The library reports a fatal error by calling error_exit, which must not
// return; it jumps back into DecodeJpeg instead. Messages are not shown.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void ExitOnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
void IgnoreMessage(j_common_ptr) {}

// A data source over the caller's bytes, handed out in blocks of 4096. When
// the bytes run out before the end-of-image marker, the source warns and
// supplies the marker, so a cut-off picture still completes.
struct MemorySource {
  jpeg_source_mgr pub;
  const std::uint8_t* data;
  std::size_t length;
  std::size_t pos;
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  if (src->pos >= src->length) {
    if (src->length == 0) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->pub.next_input_byte = kEndOfImage;
    src->pub.bytes_in_buffer = 2;
    return TRUE;
  }
  const std::size_t n = std::min(kSourceBlock, src->length - src->pos);
  src->pub.next_input_byte = src->data + src->pos;
  src->pub.bytes_in_buffer = n;
  src->pos += n;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  if (count <= 0) return;
  while (static_cast<std::size_t>(count) > src->pub.bytes_in_buffer) {
    count -= static_cast<long>(src->pub.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

// CMYK as Adobe writes it is stored inverted (0 = full ink); anything else
// is taken as plain CMYK. Colour = (1 - ink) * (1 - black).
void CmykRowToBgr(const JSAMPLE* src, std::uint8_t* dst, JDIMENSION width, bool inverted, int dstStep) {
  for (JDIMENSION x = 0; x < width; ++x, src += 4, dst += dstStep) {
    unsigned c = src[0], m = src[1], y = src[2], k = src[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    dst[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    dst[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    dst[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
  }
}

// Everything that the error path must free lives outside the frame that
// setjmp saved, so nothing is lost when the library jumps back.
struct JpegState {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  MemorySource source;
  std::uint8_t* block = nullptr;
};

// Decodes into a new kind-1 block in s.block (B,G,R rows bottom-up), or,
// with a target, into the memory it hands out (B,G,R,0 rows top-down, the
// pixels of a 32-bit DIB).
bool Decode(JpegState& s, const std::uint8_t* data, std::size_t length, const PixelTarget* target,
            std::int64_t& outWidth, std::int64_t& outHeight, std::int64_t& outSize) {
  jpeg_decompress_struct& cinfo = s.cinfo;
  if (setjmp(s.err.jump)) return false;

  jpeg_read_header(&cinfo, TRUE);
  const std::int64_t width = cinfo.image_width, height = cinfo.image_height;
  if (!SaneSize(width, height)) return false;
  const std::int64_t perByte = cinfo.arith_code ? kMaxPixelsPerArithmeticByte : kMaxPixelsPerHuffmanByte;
  if (width * height > static_cast<std::int64_t>(length) * perByte) return false;

  // Colour and grey come out of the library as B,G,R (or B,G,R,X); CMYK and
  // YCCK as CMYK, converted here; any other layout is read but leaves its
  // rows black.
  enum class Layout { kBgr, kCmyk, kOther } layout;
  if (cinfo.num_components == 3 || cinfo.num_components == 1) {
    cinfo.out_color_space = target ? JCS_EXT_BGRX : JCS_EXT_BGR;
    layout = Layout::kBgr;
  } else if (cinfo.num_components == 4 &&
             (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)) {
    cinfo.out_color_space = JCS_CMYK;
    layout = Layout::kCmyk;
  } else {
    layout = Layout::kOther;
  }
  jpeg_start_decompress(&cinfo);

  const int pixelBytes = target ? 4 : 3;
  const std::int64_t stride = width * pixelBytes;
  outSize = stride * height;
  std::uint8_t* pixels;
  if (target) {
    pixels = (*target)(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    if (!pixels) return false;
    if (layout == Layout::kOther) std::memset(pixels, 0, static_cast<std::size_t>(outSize));
  } else {
    // Only layouts the library converts for us fill every row.
    s.block = NewPixelBlock(outSize, layout == Layout::kOther ? BlockFill::kZeroed : BlockFill::kUninitialised);
    if (!s.block) return false;
    pixels = s.block;
  }

  JSAMPARRAY line = nullptr;
  if (layout != Layout::kBgr) {
    line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                      cinfo.output_width * cinfo.output_components, 1);
  }
  const bool inverted = cinfo.saw_Adobe_marker != 0;
  while (cinfo.output_scanline < cinfo.output_height) {
    // A kind-1 block is kept bottom-up: the first scan line is the last row.
    const std::int64_t row = target ? cinfo.output_scanline : height - 1 - cinfo.output_scanline;
    std::uint8_t* dst = pixels + row * stride;
    if (layout == Layout::kBgr) {
      JSAMPROW rowPointer = dst;
      jpeg_read_scanlines(&cinfo, &rowPointer, 1);
    } else {
      jpeg_read_scanlines(&cinfo, line, 1);
      if (layout == Layout::kCmyk) CmykRowToBgr(line[0], dst, cinfo.output_width, inverted, pixelBytes);
    }
    // The fourth byte of a 32-bit DIB pixel is unused.
    if (target)
      for (std::int64_t x = 0; x < width; ++x) dst[x * 4 + 3] = 0;
  }
  jpeg_finish_decompress(&cinfo);
  outWidth = width;
  outHeight = height;
  return true;
}

// Sets up the decompressor over the bytes and decodes (see Decode).
bool Run(JpegState& s, const std::uint8_t* data, std::size_t length, const PixelTarget* target,
         std::int64_t& width, std::int64_t& height, std::int64_t& size) {
  s.cinfo.err = jpeg_std_error(&s.err.pub);
  s.err.pub.error_exit = ExitOnError;
  s.err.pub.output_message = IgnoreMessage;
  jpeg_create_decompress(&s.cinfo);
  // The library's own working memory (whole-picture coefficient buffers for
  // progressive pictures, mostly) is capped too: past the cap it fails
  // instead of allocating. Four bytes a pixel lets every 4:2:0 and 4:2:2
  // picture within the pixel budget through.
  s.cinfo.mem->max_memory_to_use = static_cast<long>(std::min<std::int64_t>(PixelBudget() * 4, 0x7FFFFFFF));
  s.source.pub.init_source = InitSource;
  s.source.pub.fill_input_buffer = FillInputBuffer;
  s.source.pub.skip_input_data = SkipInputData;
  s.source.pub.resync_to_restart = jpeg_resync_to_restart;
  s.source.pub.term_source = TermSource;
  s.source.pub.next_input_byte = nullptr;
  s.source.pub.bytes_in_buffer = 0;
  s.source.data = data;
  s.source.length = length;
  s.source.pos = 0;
  s.cinfo.src = &s.source.pub;
  const bool ok = Decode(s, data, length, target, width, height, size);
  jpeg_destroy_decompress(&s.cinfo);
  return ok;
}

}  // namespace

PicturePtr DecodeJpeg(const std::uint8_t* data, std::size_t length) {
  if (!data) return nullptr;
  auto state = std::make_unique<JpegState>();
  std::int64_t width = 0, height = 0, size = 0;
  if (!Run(*state, data, length, nullptr, width, height, size)) {
    FreePixelBlock(state->block);
    return nullptr;
  }
  auto picture = std::make_unique<DecodedPicture>();
  picture->kind = kJpeg;
  picture->width = static_cast<std::int32_t>(width);
  picture->height = static_cast<std::int32_t>(height);
  picture->AdoptPixels(state->block, static_cast<std::int32_t>(size));
  return picture;
}

bool DecodeJpegInto(const std::uint8_t* data, std::size_t length, const PixelTarget& target) {
  if (!data) return false;
  auto state = std::make_unique<JpegState>();
  std::int64_t width = 0, height = 0, size = 0;
  return Run(*state, data, length, &target, width, height, size);
}

}  // namespace pictures
