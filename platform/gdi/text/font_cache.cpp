// Font matching (fontconfig), faces (FreeType) and the glyph cache.
#include "font_cache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <tuple>

#include "platform/gbk.h"

namespace platform::text_internal {

std::mutex& TextLock() {
  static std::mutex lock;
  return lock;
}

// ---------------------------------------------------------------- faces

// A face at one size. The faces of one file share an FT_Face (parsing a
// large collection, and the auto-hinter's look at every character of it,
// happen once per file), each with an FT_Size of its own: Sized() makes it
// the face's current size before any use.
struct FaceHandle {
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  bool bitmap = false;  // a fixed strike, no outlines
  bool hasBold = false;
  bool hasItalic = false;
};

FT_Face Sized(FaceHandle& h) {
  FT_Activate_Size(h.size);
  return h.face;
}

namespace {

constexpr int kMinPixels = 1;
// How much heavier the Song outlines are made per unit of device scale above 1
// (in pixels), so that they keep the weight of the 1x bitmap strikes.
constexpr double kSongEmbolden = 0.7;
constexpr int kMaxPixels = 400;  // larger requests are drawn at this size
constexpr int kDefaultPixels = 12;
constexpr char32_t kReplacement = 0xFFFD;

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Faces live for the whole process: font objects come and go, but the handful
// of (file, index, size) combinations a program uses stay few.
std::map<std::tuple<std::string, int, int>, std::unique_ptr<FaceHandle>>& FaceTable() {
  static std::map<std::tuple<std::string, int, int>, std::unique_ptr<FaceHandle>> table;
  return table;
}

// The one FT_Face of a file's face, opened on first use (null if it cannot be).
FT_Face SharedFace(const std::string& file, int index) {
  static std::map<std::pair<std::string, int>, FT_Face> faces;
  auto key = std::make_pair(file, index);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), file.c_str(), index, &face) != 0) face = nullptr;
  faces.emplace(key, face);
  return face;
}

FaceHandle* OpenFace(const std::string& file, int index, int pixels) {
  if (file.empty() || !Library()) return nullptr;
  auto key = std::make_tuple(file, index, pixels);
  auto& table = FaceTable();
  auto it = table.find(key);
  if (it != table.end()) return it->second.get();
  auto handle = std::make_unique<FaceHandle>();
  FT_Face face = SharedFace(file, index);
  FT_Size size = nullptr;
  if (face && FT_New_Size(face, &size) == 0 && FT_Activate_Size(size) == 0) {
    bool ok = true;
    if (FT_IS_SCALABLE(face)) {
      ok = FT_Set_Pixel_Sizes(face, 0, pixels) == 0;
    } else if (face->num_fixed_sizes > 0) {
      // The strike nearest the requested size.
      int best = 0;
      for (int i = 1; i < face->num_fixed_sizes; ++i) {
        if (std::abs((face->available_sizes[i].y_ppem >> 6) - pixels) <
            std::abs((face->available_sizes[best].y_ppem >> 6) - pixels))
          best = i;
      }
      ok = FT_Select_Size(face, best) == 0;
      handle->bitmap = true;
    } else {
      ok = false;
    }
    if (!ok) {
      FT_Done_Size(size);
      face = nullptr;
    }
  } else {
    if (size) FT_Done_Size(size);
    face = nullptr;
  }
  if (face) {
    handle->face = face;
    handle->size = size;
    handle->hasBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    handle->hasItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  }
  FaceHandle* result = face ? handle.get() : nullptr;
  table.emplace(key, std::move(handle));
  return result;
}

// ---------------------------------------------------------------- fontconfig

struct FcFace {
  std::string file;
  int index = 0;
  std::vector<std::string> families;
};

bool EnsureFontconfig() {
  static bool ready = FcInit() == FcTrue;
  return ready;
}

// The system's whole configuration: its aliases and substitutions are needed
// to match arbitrary names, and reading it (dozens of XML files) is the
// largest single cost of starting up. Null when fontconfig cannot start.
FcConfig* SystemConfig() { return EnsureFontconfig() ? FcConfigGetCurrent() : nullptr; }

// The standard font directories and their caches without any rules: enough to
// find the faces we ask for by their exact family names, at a fraction of the
// cost. A face it does not find is looked up again in the system
// configuration, which may list further directories.
FcConfig* DirectoryConfig() {
  static FcConfig* config = []() -> FcConfig* {
    static const char kXml[] =
        "<?xml version=\"1.0\"?>\n<fontconfig>"
        "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
        "<dir prefix=\"xdg\">fonts</dir><dir>~/.fonts</dir>"
        "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
        "<cachedir>~/.fontconfig</cachedir></fontconfig>";
    FcConfig* c = FcConfigCreate();
    if (!c) return nullptr;
    if (!FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(kXml), FcFalse) ||
        !FcConfigBuildFonts(c)) {
      FcConfigDestroy(c);
      return nullptr;
    }
    return c;
  }();
  return config;
}

struct FaceStyle {
  bool bold = false;
  bool italic = false;
};
constexpr FaceStyle kRegular{};

// Best match for a family name in CONFIG, always in the Chinese language context.
bool MatchFamily(FcConfig* config, const std::string& familyUtf8, FaceStyle style, FcFace* out) {
  if (!config) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!familyUtf8.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcPatternAddInteger(pattern, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    out->file = reinterpret_cast<const char*>(file);
    int index = 0;
    out->index = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    out->families.clear();
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
      out->families.emplace_back(reinterpret_cast<const char*>(family));
  }
  FcPatternDestroy(match);
  return ok;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x < 0x80 && y < 0x80 && std::tolower(x) == std::tolower(y)) continue;
    if (x != y) return false;
  }
  return true;
}

bool FamilyContains(const FcFace& face, std::string_view part) {
  for (const auto& f : face.families)
    if (f.find(part) != std::string::npos) return true;
  return false;
}

// The bitmap Song strikes by pixel size (the PCF files of xfonts-wqy).
std::map<int, std::string> ListSongStrikes(FcConfig* config) {
  std::map<int, std::string> found;
  if (!config) return found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("WenQuanYi Bitmap Song"));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_PIXEL_SIZE, FC_SCALABLE, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      double size = 0;
      FcBool scalable = FcFalse;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      if (FcPatternGetDouble(set->fonts[i], FC_PIXEL_SIZE, 0, &size) != FcResultMatch) continue;
      if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) continue;
      found.emplace(static_cast<int>(std::lround(size)), reinterpret_cast<const char*>(file));
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

const std::map<int, std::string>& SongStrikes() {
  static const std::map<int, std::string> strikes = [] {
    std::map<int, std::string> found = ListSongStrikes(DirectoryConfig());
    return found.empty() ? ListSongStrikes(SystemConfig()) : found;
  }();
  return strikes;
}

// A face by its family name, from the font directories first and then from
// the system's configuration; accepted only when the match's family holds
// familyPart (fontconfig answers every name with something). Empty file when
// it is not installed.
FcFace FindNamedFace(const char* family, const char* familyPart) {
  auto find = [&](FcConfig* config, FcFace* face) {
    return MatchFamily(config, family, kRegular, face) && FamilyContains(*face, familyPart);
  };
  if (FcFace face; find(DirectoryConfig(), &face)) return face;
  if (FcFace face; find(SystemConfig(), &face)) return face;
  return FcFace{};
}
const FcFace& UMing() {
  static const FcFace face = FindNamedFace("AR PL UMing CN", "UMing");
  return face;
}
const FcFace& ZenHei() {
  static const FcFace face = FindNamedFace("WenQuanYi Zen Hei", "Zen Hei");
  return face;
}

// Whatever fontconfig offers for Chinese when neither named face is there.
const FcFace& AnyChineseFace() {
  static const FcFace face = [] {
    FcFace f;
    if (!MatchFamily(SystemConfig(), "", kRegular, &f)) f = FcFace{};
    return f;
  }();
  return face;
}

// Names of the Song face (ASCII names compared without case; GBK names as bytes).
bool IsSongName(std::string_view name) {
  static const char* const kNames[] = {"", "SimSun", "NSimSun", "STSong", "Song",
                                       "\xCB\xCE\xCC\xE5",             // 宋体
                                       "\xD0\xC2\xCB\xCE\xCC\xE5"};    // 新宋体
  for (const char* n : kNames)
    if (EqualsNoCase(name, n)) return true;
  return false;
}

// Latin spellings of Chinese faces; these take the Chinese fallback face.
bool IsChineseLatinName(std::string_view name) {
  static const char* const kNames[] = {"SimHei",   "Microsoft YaHei", "KaiTi",       "KaiTi_GB2312",
                                       "FangSong", "FangSong_GB2312", "STHeiti",     "STKaiti",
                                       "LiSu",     "YouYuan",         "Microsoft JhengHei"};
  for (const char* n : kNames)
    if (EqualsNoCase(name, n)) return true;
  return false;
}

// Units-per-em over ascent + descent for a scalable face, cached per file.
double EmPerCell(const std::string& file, int index) {
  static std::map<std::pair<std::string, int>, double> cache;
  auto key = std::make_pair(file, index);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  double ratio = 1.0;
  if (FT_Face face = Library() ? SharedFace(file, index) : nullptr) {
    int cell = face->ascender - face->descender;
    if (FT_IS_SCALABLE(face) && cell > 0 && face->units_per_EM > 0)
      ratio = static_cast<double>(face->units_per_EM) / cell;
  }
  cache.emplace(key, ratio);
  return ratio;
}

void SetFile(FontRequest* request, const FcFace& face, FaceRole role) {
  request->file = face.file;
  request->index = face.index;
  request->role = face.file.empty() ? FaceRole::kNone : role;
}

// Without the Chinese faces every Chinese character shows as a box, which
// says nothing about why; so the first time a face is chosen, one line on
// stderr names the Debian packages of the faces that were not found.
void WarnOfMissingFaces() {
  static const bool warned = [] {
    std::string missing;
    if (SongStrikes().empty()) missing += " xfonts-wqy";
    if (UMing().file.empty()) missing += " fonts-arphic-uming";
    if (ZenHei().file.empty()) missing += " fonts-wqy-zenhei";
    if (!missing.empty())
      std::fprintf(stderr, "Chinese fonts are missing and Chinese text will show as boxes; install:%s\n",
                   missing.c_str());
    return true;
  }();
  (void)warned;
}

// The Song rule: bitmap strikes where they exist and the text is upright or
// turned by a right angle, UMing outlines otherwise.
void ApplySong(FontRequest* request) {
  WarnOfMissingFaces();
  const auto& strikes = SongStrikes();
  auto strike = strikes.find(request->pixels);
  if (strike != strikes.end() && request->escapement % 900 == 0) {
    request->file = strike->second;
    request->index = 0;
    request->bitmap = true;
    request->role = FaceRole::kSong;
    return;
  }
  request->bitmap = false;
  if (!UMing().file.empty()) return SetFile(request, UMing(), FaceRole::kSong);
  if (!ZenHei().file.empty()) return SetFile(request, ZenHei(), FaceRole::kZenHei);
  SetFile(request, AnyChineseFace(), FaceRole::kZenHei);
}

void ApplyZenHei(FontRequest* request) {
  WarnOfMissingFaces();
  request->bitmap = false;
  if (!ZenHei().file.empty()) return SetFile(request, ZenHei(), FaceRole::kZenHei);
  ApplySong(request);
}

int ClampPixels(double pixels) {
  long p = std::lround(pixels);
  return static_cast<int>(std::clamp<long>(p, kMinPixels, kMaxPixels));
}

// Fixed-point helpers for rotations.
FT_Fixed ToFixed(double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); }

void RotateQuarter(Glyph* g) {
  // Turns the bitmap a quarter turn anticlockwise as seen on the screen.
  std::vector<std::uint8_t> turned(g->coverage.size());
  int w = g->width, h = g->height;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) turned[static_cast<std::size_t>(w - 1 - c) * h + r] = g->coverage[static_cast<std::size_t>(r) * w + c];
  int newLeft = -g->top;
  int newTop = g->left + w;
  g->coverage.swap(turned);
  g->left = newLeft;
  g->top = newTop;
  g->width = h;
  g->height = w;
  int ax = g->advanceX, ay = g->advanceY;
  g->advanceX = ay;
  g->advanceY = -ax;
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// ---------------------------------------------------------------- requests

FontRequest ResolveRequest(const LOGFONTA& logfont) {
  FontRequest request;
  char nameBytes[sizeof(logfont.lfFaceName) + 1] = {};
  std::memcpy(nameBytes, logfont.lfFaceName, sizeof(logfont.lfFaceName));
  std::string_view name(nameBytes);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  // An '@' in front asks for vertical glyphs in Windows; we draw the face itself.
  if (!name.empty() && name.front() == '@') name.remove_prefix(1);

  request.bold = logfont.lfWeight >= FW_SEMIBOLD;
  request.italic = logfont.lfItalic != 0;
  request.escapement = static_cast<int>(((static_cast<long long>(logfont.lfEscapement) % 3600) + 3600) % 3600);

  // Heights: negative is the em size, positive the cell height, 0 the default.
  // The Song faces stand in for SimSun, whose cell equals its em, so for them
  // both signs give the same em.
  long long h = logfont.lfHeight;
  double cellHeight = h > 0 ? static_cast<double>(h) : 0;
  double em = h < 0 ? -static_cast<double>(h) : (h == 0 ? kDefaultPixels : static_cast<double>(h));
  request.pixels = ClampPixels(em);

  bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (IsSongName(name)) {
    ApplySong(&request);
  } else if (!ascii || IsChineseLatinName(name)) {
    ApplyZenHei(&request);
    if (cellHeight > 0 && request.role == FaceRole::kZenHei)
      request.pixels = ClampPixels(cellHeight * EmPerCell(request.file, request.index));
  } else {
    FcFace face;
    std::string wanted(name);
    bool accepted = MatchFamily(SystemConfig(), wanted, FaceStyle{request.bold, request.italic}, &face) &&
                    (FamilyContains(face, "DejaVu") || FamilyContains(face, "Liberation") ||
                     std::any_of(face.families.begin(), face.families.end(),
                                 [&](const std::string& f) { return EqualsNoCase(f, wanted); }));
    if (accepted) {
      SetFile(&request, face, FaceRole::kLatin);
      if (cellHeight > 0) request.pixels = ClampPixels(cellHeight * EmPerCell(face.file, face.index));
    } else {
      ApplySong(&request);
    }
  }
  return request;
}

namespace {
std::vector<std::shared_ptr<FontInstance>>& Instances() {
  static std::vector<std::shared_ptr<FontInstance>> instances;
  return instances;
}
}  // namespace

std::size_t GlyphCacheBytes() {
  std::size_t n = 0;
  for (const auto& instance : Instances()) n += instance->GlyphBytes();
  return n;
}

std::size_t FontInstance::GlyphBytes() const {
  std::size_t n = 0;
  for (const auto& [code, glyph] : glyphs_) n += sizeof(Glyph) + sizeof(code) + glyph.coverage.capacity();
  return n;
}

void DropAllGlyphs() {
  for (const auto& instance : Instances()) instance->DropGlyphs();
}

std::shared_ptr<FontInstance> GetInstance(const FontRequest& request) {
  auto& instances = Instances();
  for (const auto& instance : instances)
    if (instance->request() == request) return instance;
  auto instance = std::make_shared<FontInstance>(request);
  instances.push_back(instance);
  return instance;
}

FontRequest ScaledRequest(const FontRequest& request, double scale) {
  FontRequest out = request;
  out.pixels = ClampPixels(request.pixels * scale);
  if (out.pixels == request.pixels) return out;
  if (request.role == FaceRole::kSong) {
    ApplySong(&out);
    // The strikes draw 1-pixel stems at 12 to 16 pixels; the outlines that
    // take over at the larger device sizes have thinner ones for their size,
    // so they are made heavier to keep the 1x weight (tuned on screenshots).
    if (request.bitmap && !out.bitmap) out.embolden = static_cast<int>(std::lround(kSongEmbolden * (scale - 1) * 64));
  }
  return out;
}

std::shared_ptr<FontInstance> InstanceFor(const LOGFONTA& logfont) {
  return GetInstance(ResolveRequest(logfont));
}

// ---------------------------------------------------------------- instances

FontInstance::FontInstance(const FontRequest& request) : request_(request) {
  if (FaceHandle* face = OpenFace(request.file, request.index, request.pixels)) faces_.push_back(face);
  // Without its own face the instance measures with the first fallback.
  if (faces_.empty()) OpenFallbacks();

  FontMetrics& m = metrics_;
  m.em = request.pixels;
  FaceHandle* primary = faces_.empty() ? nullptr : faces_.front();
  if (primary) {
    FT_Face face = Sized(*primary);
    family_ = face->family_name ? face->family_name : "";
    m.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    m.descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    if (FT_IS_SCALABLE(face)) {
      int pos = static_cast<int>(-FT_MulFix(face->underline_position, face->size->metrics.y_scale) >> 6);
      int thick = static_cast<int>((FT_MulFix(face->underline_thickness, face->size->metrics.y_scale) + 32) >> 6);
      m.underlinePosition = std::clamp(pos, 0, std::max(0, m.descent - 1));
      m.underlineThickness = std::max(1, thick);
    } else {
      m.underlinePosition = std::clamp(m.descent / 2, 0, std::max(0, m.descent - 1));
      m.underlineThickness = 1;
    }
  } else {
    m.ascent = (m.em * 7 + 7) / 8;
    m.descent = std::max(1, m.em / 8 + 1);
    m.underlinePosition = std::max(0, m.descent / 2);
  }
  if (m.ascent < 1) m.ascent = m.em;
  if (m.descent < 0) m.descent = 0;
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - m.em);
  m.strikePosition = std::max(1, m.em / 3);
  // Advances as measured along the text, before any rotation.
  FontRequest upright = request;
  upright.escapement = 0;
  int boldExtra = request.bold ? std::max(1, m.em / 24) : 0;
  if (request.role == FaceRole::kLatin) {
    m.aveCharWidth = upright == request ? AdvancePixels(U'x') : GetInstance(upright)->AdvancePixels(U'x');
    m.maxCharWidth = primary ? static_cast<int>((Sized(*primary)->size->metrics.max_advance + 63) >> 6) + boldExtra : m.em;
  } else {
    m.aveCharWidth = (m.em + 1) / 2;
    m.maxCharWidth = m.em + boldExtra;
  }
  if (m.maxCharWidth < m.aveCharWidth) m.maxCharWidth = m.aveCharWidth;
}

FontInstance::~FontInstance() = default;

// Fallbacks for characters the face lacks: the Song face at the same size,
// then Zen Hei, which covers nearly all of GBK.
void FontInstance::OpenFallbacks() {
  if (fallbacksOpen_) return;
  fallbacksOpen_ = true;
  auto add = [this](FaceHandle* face) {
    if (face && std::find(faces_.begin(), faces_.end(), face) == faces_.end()) faces_.push_back(face);
  };
  FontRequest song = request_;
  ApplySong(&song);
  add(OpenFace(song.file, song.index, song.pixels));
  add(OpenFace(ZenHei().file, ZenHei().index, request_.pixels));
}

int FontInstance::AdvancePixels(char32_t code) {
  const Glyph& g = GetGlyph(code);
  double length = std::hypot(static_cast<double>(g.advanceX), static_cast<double>(g.advanceY));
  return static_cast<int>(std::lround(length / 64.0));
}

void FontInstance::DropGlyphs() {
  std::fill(std::begin(ascii_), std::end(ascii_), nullptr);
  glyphs_.clear();
}

const Glyph& FontInstance::GetGlyph(char32_t code) {
  if (code < 128 && ascii_[code]) return *ascii_[code];
  auto it = glyphs_.find(code);
  if (it == glyphs_.end()) {
    it = glyphs_.emplace(code, Glyph{}).first;
    Render(code, &it->second);
  }
  if (code < 128) ascii_[code] = &it->second;
  return it->second;
}

void FontInstance::RenderBox(Glyph* g) {
  // The hollow box shown for text that does not convert or that no face has.
  int em = metrics_.em;
  int advance = std::max(4, (em + 1) / 2);
  int w = std::max(2, advance - 2);
  int h = std::max(3, std::min(metrics_.ascent, em * 3 / 4 + 1));
  g->left = 1;
  g->top = h;
  g->width = w;
  g->height = h;
  g->mono = true;
  g->coverage.assign(static_cast<std::size_t>(w) * h, 0);
  for (int x = 0; x < w; ++x) g->coverage[x] = g->coverage[static_cast<std::size_t>(h - 1) * w + x] = 255;
  for (int y = 0; y < h; ++y) g->coverage[static_cast<std::size_t>(y) * w] = g->coverage[static_cast<std::size_t>(y) * w + w - 1] = 255;
  g->advanceX = advance * 64;
  g->advanceY = 0;
  if (request_.bold) {
    g->advanceX += 64;
  }
  Transform(g);
}

// Bitmap-side synthesis and rotation of a glyph loaded without them.
void FontInstance::Transform(Glyph* g) const {
  int turns = request_.escapement / 900;
  if (request_.escapement % 900 != 0) {
    // Only outlines turn by arbitrary angles; a bitmap glyph keeps its
    // upright pixels and only its advance follows the text direction.
    double angle = request_.escapement * M_PI / 1800.0;
    double ax = g->advanceX;
    g->advanceX = static_cast<int>(std::lround(ax * std::cos(angle)));
    g->advanceY = static_cast<int>(std::lround(-ax * std::sin(angle)));
    return;
  }
  for (int i = 0; i < turns; ++i) RotateQuarter(g);
}

namespace {

// The coverage of a rendered FreeType bitmap, one byte per pixel: grey levels
// as they are, monochrome bits as 0 or 255.
void CopyCoverage(const FT_GlyphSlot slot, Glyph* g) {
  const FT_Bitmap& bm = slot->bitmap;
  g->left = slot->bitmap_left;
  g->top = slot->bitmap_top;
  g->width = static_cast<int>(bm.width);
  g->height = static_cast<int>(bm.rows);
  g->coverage.assign(static_cast<std::size_t>(g->width) * g->height, 0);
  for (int r = 0; r < g->height; ++r) {
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
    std::uint8_t* out = g->coverage.data() + static_cast<std::size_t>(r) * g->width;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::memcpy(out, row, static_cast<std::size_t>(g->width));
    } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int c = 0; c < g->width; ++c) out[c] = (row[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
    }
  }
  g->mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
}

// Smears a bitmap glyph one pixel to the right: the classic bold of bitmap fonts.
void EmboldenBitmap(Glyph* g) {
  if (g->width <= 0) return;
  std::vector<std::uint8_t> bold(static_cast<std::size_t>(g->width + 1) * g->height, 0);
  for (int r = 0; r < g->height; ++r)
    for (int c = 0; c <= g->width; ++c) {
      std::uint8_t a = c < g->width ? g->coverage[static_cast<std::size_t>(r) * g->width + c] : 0;
      std::uint8_t b = c > 0 ? g->coverage[static_cast<std::size_t>(r) * g->width + c - 1] : 0;
      bold[static_cast<std::size_t>(r) * (g->width + 1) + c] = std::max(a, b);
    }
  g->coverage.swap(bold);
  g->width += 1;
  g->advanceX += 64;
}

// Shears a bitmap glyph: each row moves right by a fifth of its height above
// the baseline.
void ShearBitmap(Glyph* g) {
  if (g->width <= 0 || g->height <= 0) return;
  int minShift = 0, maxShift = 0;
  std::vector<int> shifts(g->height);
  for (int r = 0; r < g->height; ++r) {
    shifts[r] = FloorDiv(g->top - r - 1, 5);
    minShift = std::min(minShift, shifts[r]);
    maxShift = std::max(maxShift, shifts[r]);
  }
  int width = g->width + maxShift - minShift;
  std::vector<std::uint8_t> sheared(static_cast<std::size_t>(width) * g->height, 0);
  for (int r = 0; r < g->height; ++r)
    for (int c = 0; c < g->width; ++c)
      sheared[static_cast<std::size_t>(r) * width + c + shifts[r] - minShift] =
          g->coverage[static_cast<std::size_t>(r) * g->width + c];
  g->coverage.swap(sheared);
  g->width = width;
  g->left += minShift;
}

}  // namespace

// An outline face: bold and italic are synthesised and the text direction
// applied on the outline, before it is rendered with greyscale antialiasing.
bool FontInstance::RenderOutline(FaceHandle& handle, unsigned glyphIndex, Glyph* g) const {
  FT_Face face = Sized(handle);
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_Pos advance = slot->advance.x;
  if (request_.embolden > 0) FT_Outline_EmboldenXY(&slot->outline, request_.embolden, request_.embolden);
  if (request_.bold && !handle.hasBold) {
    FT_Pos strength = std::max<FT_Pos>(32, FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24);
    FT_Outline_EmboldenXY(&slot->outline, strength, strength / 2);
    advance += (strength + 63) & ~63;
  }
  if (request_.italic && !handle.hasItalic) {
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  FT_Vector adv{(advance + 32) & ~63, 0};
  if (request_.escapement != 0) {
    double angle = request_.escapement * M_PI / 1800.0;
    FT_Matrix rotate{ToFixed(std::cos(angle)), ToFixed(-std::sin(angle)), ToFixed(std::sin(angle)),
                     ToFixed(std::cos(angle))};
    FT_Outline_Transform(&slot->outline, &rotate);
    FT_Vector_Transform(&adv, &rotate);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  CopyCoverage(slot, g);
  g->mono = false;
  g->advanceX = static_cast<int>(adv.x);
  g->advanceY = static_cast<int>(-adv.y);
  return true;
}

// A bitmap strike: its pixels are taken as they are, and bold, italic and
// the text direction are applied to the pixels afterwards.
bool FontInstance::RenderBitmap(FaceHandle& handle, unsigned glyphIndex, Glyph* g) const {
  FT_Face face = Sized(handle);
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP) return false;
  CopyCoverage(slot, g);
  g->advanceX = static_cast<int>((slot->advance.x + 32) & ~63);
  g->advanceY = 0;
  if (request_.bold && !handle.hasBold) EmboldenBitmap(g);
  if (request_.italic && !handle.hasItalic) ShearBitmap(g);
  Transform(g);
  return true;
}

// The first face that has the character draws it, the primary face first and
// then the fallbacks (opened the first time the faces before them fall
// short); control characters and those no face draws show the hollow box.
const Glyph* FontInstance::Render(char32_t code, Glyph* g) {
  if (code != kReplacement && code >= 0x20 && code != 0x7F) {
    for (std::size_t i = 0;; ++i) {
      if (i == faces_.size()) {
        if (fallbacksOpen_) break;
        OpenFallbacks();
        if (i == faces_.size()) break;
      }
      FaceHandle& handle = *faces_[i];
      const FT_UInt index = FT_Get_Char_Index(Sized(handle), code);
      if (index == 0) continue;
      if (handle.bitmap ? RenderBitmap(handle, index, g) : RenderOutline(handle, index, g)) return g;
    }
  }
  RenderBox(g);
  return g;
}

}  // namespace platform::text_internal
