// ondra-picture: decodes a picture file with the system's own decoders.
//
//   ondra-picture [--background RRGGBB] IN OUT.png   what bytes-to-bitmap makes of IN
//   ondra-picture --info IN                          kind, size (and a GIF's frames and delays)
//   ondra-picture --frames N IN DIR                  the animation canvas after each of N frames
//   ondra-picture --help | --version
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "canvas_png.h"
#include "pictures/drawing.h"
#include "pictures/gif.h"
#include "pictures/gif_canvas.h"
#include "pictures/picture.h"
#include "platform/gdi.h"

namespace {

constexpr char kUsage[] =
    "usage: ondra-picture [--background RRGGBB] IN OUT.png\n"
    "       ondra-picture --info IN\n"
    "       ondra-picture --frames N IN DIR\n"
    "       ondra-picture --help | --version\n";

int Usage() {
  std::fprintf(stderr, "%s", kUsage);
  return 2;
}

int UnknownOption(const std::string& option) {
  std::fprintf(stderr, "ondra-picture: unknown option '%s'\n", option.c_str());
  return Usage();
}

int Help() {
  std::printf("%s", kUsage);
  std::printf(
      "\n"
      "Decodes a BMP, GIF, PCX, ICO, CUR, PNG or JPEG file with the Ondra runtime's own decoders.\n"
      "\n"
      "  IN OUT.png           write what the decoder makes of IN as a PNG file\n"
      "  --background RRGGBB  the colour under transparent parts (default FFFFFF)\n"
      "  --info IN            print the kind, width and height (and a GIF's frames and delays)\n"
      "  --frames N IN DIR    write the animation canvas after each of N frames as DIR/frame-NNN.png\n"
      "  --help               print this help and exit\n"
      "  --version            print the version and exit\n");
  return 0;
}

int Fail(const char* message) {
  std::fprintf(stderr, "error: %s\n", message);
  return 1;
}

std::optional<COLORREF> ParseColour(const char* text) {
  if (std::strlen(text) != 6) return std::nullopt;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, 16);
  if (*end != '\0') return std::nullopt;
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// A device context whose compatible bitmaps are colour bitmaps, as the
// screen's are.
class ColourDC {
 public:
  ColourDC() : dc_(CreateCompatibleDC(nullptr)), colour_(CreateBitmap(1, 1, 1, 32, nullptr)) {
    if (dc_ && colour_) old_ = SelectObject(dc_, colour_);
  }
  ~ColourDC() {
    if (dc_ && colour_) SelectObject(dc_, old_);
    if (colour_) DeleteObject(colour_);
    if (dc_) DeleteDC(dc_);
  }
  ColourDC(const ColourDC&) = delete;
  ColourDC& operator=(const ColourDC&) = delete;
  HDC dc() const { return dc_ && colour_ ? dc_ : nullptr; }

 private:
  HDC dc_;
  HBITMAP colour_;
  HGDIOBJ old_ = nullptr;
};

// What bytes to bitmap makes of the file, written a row at a time: pictures
// straight from their decoded pixels (so a large one is held once, and a
// GIF's screen far larger than its frame costs only the frame), icons and
// cursors through their white-backed bitmap.
int Convert(const std::string& in, const std::string& out, COLORREF background) {
  std::vector<std::uint8_t> bytes;
  if (!pictures::ReadWholeFile(in, bytes)) return Fail("cannot read input");
  const pictures::PictureKind kind = pictures::RecognizeBytes(bytes.data(), bytes.size());
  if (kind == pictures::kNotAPicture) return Fail("not a picture");
  bool written = false;
  if (kind != pictures::kIco && kind != pictures::kCur) {
    pictures::PicturePtr picture = pictures::DecodeBytes(bytes.data(), bytes.size());
    if (!picture) return Fail("cannot decode");
    pictures::PictureRowReader rows(*picture, background);
    if (!rows.Ok()) return Fail("cannot decode");
    written = ondra_picture::WriteDecodedPng(rows, out);
  } else {
    // An icon image is at most 1024 x 1024: its bitmap is written whole.
    HBITMAP bitmap = pictures::BytesToBitmap(bytes.data(), bytes.size(), background);
    if (!bitmap) return Fail("cannot decode");
    written = platform::WriteBitmapPng(bitmap, out.c_str());
    DeleteObject(bitmap);
  }
  return written ? 0 : Fail("cannot write output");
}

int Info(const std::string& in) {
  std::vector<std::uint8_t> bytes;
  if (!pictures::ReadWholeFile(in, bytes)) return Fail("cannot read input");
  if (pictures::RecognizeBytes(bytes.data(), bytes.size()) == pictures::kNotAPicture) return Fail("not a picture");
  pictures::PicturePtr picture = pictures::DecodeBytes(bytes.data(), bytes.size());
  if (!picture) return Fail("cannot decode");
  std::printf("kind %d width %d height %d", picture->kind, picture->width, picture->height);
  if (picture->kind == pictures::kGif) {
    picture.reset();
    // The walk only counts: large frames' rows are dropped as they decode.
    pictures::DroppedRows discard;
    std::optional<pictures::GifStream> stream = pictures::GifStream::Open(bytes.data(), bytes.size());
    std::vector<int> delays;
    pictures::GifFrame frame;
    while (stream && stream->Next(frame, &discard) == pictures::GifStep::kFrame) delays.push_back(frame.delay);
    std::printf(" frames %zu delays", delays.size());
    for (int d : delays) std::printf(" %d", d);
  }
  std::printf("\n");
  return 0;
}

int Frames(int count, const std::string& in, const std::string& dir) {
  std::vector<std::uint8_t> bytes;
  if (!pictures::ReadWholeFile(in, bytes)) return Fail("cannot read input");
  if (pictures::RecognizeBytes(bytes.data(), bytes.size()) == pictures::kNotAPicture) return Fail("not a picture");
  std::optional<pictures::GifStream> stream = pictures::GifStream::Open(bytes.data(), bytes.size());
  if (!stream) return Fail("cannot decode");
  pictures::GifCanvas canvas(*stream, RGB(255, 255, 255));
  for (int i = 1; i <= count; ++i) {
    if (!canvas.Advance(*stream)) return Fail("cannot decode");
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%03d.png", i);
    if (!ondra_picture::WriteCanvasPng(canvas, dir + name)) return Fail("cannot write output");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return Help();
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("ondra-picture " VELDRIN_VERSION "\n");
    return 0;
  }
  // Options come first; "-" alone would be a file name, and no file of ours
  // is named like an option.
  if (!args.empty() && args[0].size() > 1 && args[0][0] == '-' && args[0] != "--info" &&
      args[0] != "--frames" && args[0] != "--background") {
    return UnknownOption(args[0]);
  }
  if (args.size() == 2 && args[0] == "--info") return Info(args[1]);
  if (args.size() == 4 && args[0] == "--frames") {
    char* end = nullptr;
    const long n = std::strtol(args[1].c_str(), &end, 10);
    if (*end != '\0' || n < 1 || n > 100000) return Usage();
    return Frames(static_cast<int>(n), args[2], args[3]);
  }
  COLORREF background = RGB(255, 255, 255);
  if (args.size() == 4 && args[0] == "--background") {
    std::optional<COLORREF> c = ParseColour(args[1].c_str());
    if (!c) return Usage();
    background = *c;
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) return Usage();
  for (const std::string& a : args) {
    if (a.size() > 1 && a[0] == '-') return UnknownOption(a);
  }
  return Convert(args[0], args[1], background);
}
