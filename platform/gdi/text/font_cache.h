// Faces, font instances and the glyph cache behind font objects.
//
// A font object (the handle) is only a LOGFONTA; the first time it draws or
// measures, it resolves to a FontInstance shared by every font object with the
// same face, pixel size and synthesis. FT_Face objects are cached per (file,
// face index, pixel size) and shared between instances. Everything here is
// guarded by TextLock(); callers hold it for the whole operation.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/wintypes.h"

namespace platform::text_internal {

std::mutex& TextLock();

// A rendered glyph: coverage 0..255 per pixel, row-major. The bitmap's
// top-left pixel lies at (pen.x + left, pen.y - top) on the surface (y down).
// advance is the pen movement in 1/64 pixel, surface orientation (y down).
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int advanceX = 0;  // 26.6
  int advanceY = 0;  // 26.6
  bool mono = false;  // every coverage value is 0 or 255
  std::vector<std::uint8_t> coverage;
};

struct FontMetrics {
  int em = 12;  // character height in pixels
  int ascent = 0;
  int descent = 0;
  int height = 0;  // ascent + descent
  int internalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int underlinePosition = 1;  // pixels below the baseline
  int underlineThickness = 1;
  int strikePosition = 4;  // pixels above the baseline
};

// Which face family a font name resolved to.
enum class FaceRole { kSong, kZenHei, kLatin, kNone };

// What a LOGFONTA asks for, reduced to what rendering depends on.
struct FontRequest {
  std::string file;  // empty: no face could be found, draw boxes
  int index = 0;
  int pixels = 12;
  bool bitmap = false;      // a fixed-size strike (no antialiasing)
  bool bold = false;        // weight >= 600 (synthesised where the face has no bold)
  bool italic = false;      // sheared where the face has no italic
  int escapement = 0;      // tenths of a degree, normalised to 0..3599
  int embolden = 0;        // outlines made this much heavier (1/64 pixel): the Song outlines
                           // standing in for the 1x strikes at a device scale
  FaceRole role = FaceRole::kNone;
  bool operator==(const FontRequest&) const = default;
};

struct FaceHandle;  // an open FreeType face at one size

class FontInstance {
 public:
  explicit FontInstance(const FontRequest& request);
  ~FontInstance();
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  const FontRequest& request() const { return request_; }
  const FontMetrics& metrics() const { return metrics_; }
  // The family name of the face actually used (for diagnostics and tests).
  const std::string& familyName() const { return family_; }
  // Cached; a character no face has comes back as the hollow box.
  const Glyph& GetGlyph(char32_t code);
  // Horizontal advance in whole pixels along the text direction.
  int AdvancePixels(char32_t code);
  // Forgets every rendered glyph (the faces stay open).
  void DropGlyphs();
  std::size_t GlyphBytes() const;

 private:
  const Glyph* Render(char32_t code, Glyph* out);
  bool RenderOutline(FaceHandle& handle, unsigned glyphIndex, Glyph* out) const;
  bool RenderBitmap(FaceHandle& handle, unsigned glyphIndex, Glyph* out) const;
  void RenderBox(Glyph* out);
  void Transform(Glyph* glyph) const;
  void OpenFallbacks();

  FontRequest request_;
  FontMetrics metrics_;
  std::string family_;
  std::vector<FaceHandle*> faces_;  // primary first, then fallbacks; owned by the face cache
  bool fallbacksOpen_ = false;       // fallbacks open with the first character the primary lacks
  const Glyph* ascii_[128] = {};
  std::unordered_map<char32_t, Glyph> glyphs_;
};

// Maps a LOGFONTA to a request through fontconfig (lang=zh-cn): "SimSun",
// "宋体" and an empty name take the bitmap Song strikes at 12..16 pixels and
// AR PL UMing outlines otherwise; other Chinese names take WenQuanYi Zen Hei;
// Latin names take a DejaVu or Liberation face when fontconfig offers one and
// the Song rule otherwise.
FontRequest ResolveRequest(const LOGFONTA& logfont);
// Shared instance for a request (never null).
std::shared_ptr<FontInstance> GetInstance(const FontRequest& request);
std::shared_ptr<FontInstance> InstanceFor(const LOGFONTA& logfont);
// The request for the same font at scale times its size: the Song rule picks
// again (a bitmap strike where one of exactly that size exists, outlines
// otherwise); other faces keep their file.
FontRequest ScaledRequest(const FontRequest& request, double scale);
// Empties the glyph cache of every instance (benchmarks measure a cold start).
void DropAllGlyphs();
// What the rendered glyphs of every instance hold, in bytes (benchmarks).
std::size_t GlyphCacheBytes();

}  // namespace platform::text_internal
