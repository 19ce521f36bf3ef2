// Font objects and the text functions of the drawing layer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "font_cache.h"
#include "gbk_internal.h"
#include "platform/gdi_text.h"
#include "platform/internal/gdi_internal.h"
#include "text_api_internal.h"
#include "text_layout.h"
#include "text_render.h"

namespace platform::text_internal {

// Writes a terminator into the last byte of the face name, so a caller that filled every byte
// still leaves a string that ends inside the array.
FontObject::FontObject(const LOGFONTA& lf) : GdiObject(OBJ_FONT), logfont(lf) {
  logfont.lfFaceName[sizeof(logfont.lfFaceName) - 1] = 0;
}

// With no buffer it returns the full record size so the caller can size one; a smaller size copies
// only that leading part, and a size of zero or less copies nothing and returns 0.
int FontObject::Describe(int size, void* out) const {
  if (!out) return static_cast<int>(sizeof(LOGFONTA));
  int n = std::min<int>(size, static_cast<int>(sizeof(LOGFONTA)));
  if (n <= 0) return 0;
  std::memcpy(out, &logfont, static_cast<std::size_t>(n));
  return n;
}

// Resolves the logical font only once, on first use, and keeps the shared instance. The caller
// holds TextLock, as TextContext::Open does before calling.
FontInstance& FontObject::Instance() {
  if (!instance) instance = InstanceFor(logfont);
  return *instance;
}

// A scale other than one starts from the unscaled request each time, so the Song rule can pick a
// strike again. For example, a 12-pixel request at scale 2 asks for 24 pixels. The scaled instance
// is replaced only when the scale differs from the one it was built for.
FontInstance& FontObject::Instance(const DeviceScale& scale) {
  if (scale.IsOne()) return Instance();
  if (!scaled || scaledAt != scale) {
    scaled = GetInstance(ScaledRequest(Instance().request(), scale.Value()));
    scaledAt = scale;
  }
  return *scaled;
}

LOGFONTA StockLogFont() {
  // Zero-initialised, so the four face-name bytes copied below are followed by a terminator. The
  // negative height asks for a 12-pixel character height.
  LOGFONTA lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = GB2312_CHARSET;
  std::memcpy(lf.lfFaceName, "\xCB\xCE\xCC\xE5", 4);  // 宋体
  return lf;
}

namespace {

// Text alignment per DC. DCs belong to the drawing layer; alignment is only
// read by text output, so it is kept here.
std::unordered_map<HDC, UINT>& AlignTable() {
  // A DC with no entry reads as TA_LEFT | TA_TOP both here and in SetTextAlign and GetTextAlign.
  static std::unordered_map<HDC, UINT> table;
  return table;
}

std::mutex& AlignLock() {
  static std::mutex lock;
  return lock;
}

FontObject& DefaultFontObject() {
  // Built once, on first call. It is used when a DC has no font, or when its font handle does not
  // resolve to a font object. It is never registered as a handle.
  static FontObject font(StockLogFont());
  return font;
}

}  // namespace

// Fails when the DC has no readable view or no surface. AlignLock is released before TextLock is
// taken. TextLock then stays held in the context until Commit or until the context is destroyed.
bool TextContext::Open(HDC dc) {
  if (!gdi_internal::GetDCView(dc, &view) || !view.surface) return false;
  // Look the font up before taking the text lock: the handle table has a
  // lock of its own, and the two are never held in the other order.
  font = nullptr;
  if (view.font) font = dynamic_cast<FontObject*>(gdi_internal::LookupGdiObject(view.font, OBJ_FONT));
  if (!font) font = &DefaultFontObject();
  {
    std::lock_guard<std::mutex> guard(AlignLock());
    auto it = AlignTable().find(dc);
    align = it == AlignTable().end() ? TA_LEFT | TA_TOP : it->second;
  }
  bool mono = gdi_internal::IsMonochromeDC(dc);
  lock = std::unique_lock<std::mutex>(TextLock());
  // instance gives metrics and advances at the logical size. glyphs gives the bitmaps at the DC's
  // device scale, and is the same instance when the scale is one.
  instance = &font->Instance();
  glyphs = &font->Instance(view.scale);
  target.surface = view.surface;
  target.scale = view.scale;
  target.clip = view.clip;
  target.mono = mono;
  this->dc = dc;
  return true;
}

// Drops TextLock before the drawing layer commits the view, so the commit never runs under the
// text lock.
void TextContext::Commit() {
  if (lock.owns_lock()) lock.unlock();
  gdi_internal::CommitDCView(dc);
}

}  // namespace platform::text_internal

using platform::text_internal::FontObject;
using platform::text_internal::RunChar;
using platform::text_internal::TextContext;

namespace platform::gdi_internal {

// Caches one handle per stock id; every id gets the same stock logical font. A failed registration
// caches nothing, so the next call tries again.
HFONT CreateStockFont(int which) {
  static std::mutex lock;
  static std::map<int, HFONT> fonts;
  std::lock_guard<std::mutex> guard(lock);
  auto it = fonts.find(which);
  if (it != fonts.end()) return it->second;
  auto font = std::make_unique<FontObject>(text_internal::StockLogFont());
  font->stock = true;
  HFONT handle = static_cast<HFONT>(RegisterGdiObject(std::move(font)));
  if (handle) fonts.emplace(which, handle);
  return handle;
}

}  // namespace platform::gdi_internal

unsigned long long platform::GlyphCacheBytes() {
  // Held because the glyph maps of the shared instances are read here.
  std::lock_guard<std::mutex> guard(platform::text_internal::TextLock());
  return platform::text_internal::GlyphCacheBytes();
}

HFONT CreateFontIndirectA(const LOGFONTA* logfont) {
  // The caller's record is copied into the object, so it need not outlive the call.
  if (!logfont) return nullptr;
  return static_cast<HFONT>(platform::gdi_internal::RegisterGdiObject(std::make_unique<FontObject>(*logfont)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  lf.lfStrikeOut = strikeOut ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // Copies at most one byte less than the array holds; the zeroed record keeps the last byte as a
  // terminator. With no face name the name stays empty.
  if (faceName) std::strncpy(lf.lfFaceName, faceName, sizeof(lf.lfFaceName) - 1);
  return CreateFontIndirectA(&lf);
}

namespace {

// Characters of a GBK text with their advances; dx (one entry per byte, as
// ExtTextOutA takes it) overrides the advances when given.
std::vector<RunChar> RunFor(platform::text_internal::FontInstance& font, std::string_view text, const INT* dx) {
  // dx is indexed by byte offset, so a two-byte character takes the sum of its two entries. For
  // example, dx {8, 8, 6} over a two-byte character and then 'a' gives advances 16 and 6.
  std::vector<RunChar> run;
  for (const auto& c : platform::text_internal::SplitGbk(text)) {
    int advance = font.AdvancePixels(c.code);
    if (dx) {
      advance = dx[c.offset];
      if (c.length == 2) advance += dx[c.offset + 1];
    }
    run.push_back({c.code, advance, false});
  }
  return run;
}

RECT ToSurface(const RECT& r, POINT origin) {
  return RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

}  // namespace

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx) {
  // A null text with length 0 is accepted, and then only the rectangle options take effect.
  if (!text && length > 0) return FALSE;
  TextContext ctx;
  if (!ctx.Open(dc)) return FALSE;
  using namespace platform::text_internal;
  FontInstance& font = *ctx.instance;
  const FontMetrics& m = font.metrics();
  const POINT origin = ctx.view.origin;

  if (rect && (options & ETO_OPAQUE))
    FillClipped(ctx.target, ToSurface(*rect, origin), platform::PixelFromColor(ctx.view.bkColor));
  if (rect && (options & ETO_CLIPPED))
    ctx.target.clip = ClipTo(ctx.target.clip, ctx.target.Device(ToSurface(*rect, origin)));
  // Still commits, so an opaque fill done above reaches the surface.
  if (length == 0) {
    ctx.Commit();
    return TRUE;
  }

  std::vector<RunChar> run = RunFor(font, std::string_view(text, length), dx);
  int width = 0;
  for (const RunChar& c : run) width += c.advance;

  // The reference point, moved to the start of the baseline in text space
  // (along the text and downwards from it), then turned with the text.
  int along = 0;
  // Moves the start back along the text: by half the width for TA_CENTER (width 50 gives -25), or
  // by the whole width for TA_RIGHT.
  UINT horizontal = ctx.align & (TA_CENTER | TA_RIGHT);
  if (horizontal == TA_CENTER) along = -width / 2;
  else if (horizontal == TA_RIGHT) along = -width;
  int down = 0;
  // The mask yields TA_TOP, TA_BOTTOM or TA_BASELINE. Top drops the pen by the ascent to the
  // baseline, bottom raises it by the descent, and baseline leaves it.
  UINT vertical = ctx.align & TA_BASELINE;
  if (vertical == TA_TOP) down = m.ascent;
  else if (vertical == TA_BOTTOM) down = -m.descent;
  const int esc = font.request().escapement;
  // Escapement is in tenths of a degree, so 1800 is pi. place turns (along, down) with y pointing
  // down. At 900, c is 0 and s is 1, so moving 10 along lowers y by 10: the text runs upward.
  const double angle = esc * M_PI / 1800.0;
  const double c = std::cos(angle), s = std::sin(angle);
  auto place = [&](int a, int d, long* px, long* py) {
    *px = x + origin.x + std::lround(a * c + d * s);
    *py = y + origin.y + std::lround(-a * s + d * c);
  };
  long penX, penY;
  place(along, down, &penX, &penY);

  // Only right-angle escapements get a background cell; text at other angles is drawn with no fill
  // behind it.
  if (ctx.view.bkMode == OPAQUE && esc % 900 == 0) {
    // The text's cell: from the ascent line to the descent line, as wide as
    // the text; with a right-angle turn its corners stay on the pixel grid.
    long xs[2], ys[2];
    // The two opposite corners are turned separately and then ordered by min and max. This keeps
    // the rectangle valid after a turn that swaps or flips its sides.
    place(along, down - m.ascent, &xs[0], &ys[0]);
    place(along + width, down + m.descent, &xs[1], &ys[1]);
    RECT cell{static_cast<LONG>(std::min(xs[0], xs[1])), static_cast<LONG>(std::min(ys[0], ys[1])),
              static_cast<LONG>(std::max(xs[0], xs[1])), static_cast<LONG>(std::max(ys[0], ys[1]))};
    FillClipped(ctx.target, cell, platform::PixelFromColor(ctx.view.bkColor));
  }
  // Underline and strike-out come from the font object's logical font, because the instance
  // request does not carry them.
  const LOGFONTA& lf = ctx.font->logfont;
  DrawRun(ctx.target, font, *ctx.glyphs, run, static_cast<int>(penX), static_cast<int>(penY),
          platform::PixelFromColor(ctx.view.textColor), lf.lfUnderline != 0, lf.lfStrikeOut != 0);
  ctx.Commit();
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  // A negative length fails instead of being turned into a huge unsigned count.
  if (length < 0) return FALSE;
  return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
  return GetTextExtentExPointA(dc, text, length, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, int length, int maxExtent, int* fit, int* partialExtents,
                           SIZE* size) {
  // Widths come from the unscaled instance, in logical pixels.
  if (length < 0 || (!text && length > 0) || !size) return FALSE;
  TextContext ctx;
  if (!ctx.Open(dc)) return FALSE;
  auto& font = *ctx.instance;
  int width = 0;
  int fitted = 0;
  for (const auto& c : platform::text_internal::SplitGbk(std::string_view(text, static_cast<std::size_t>(length)))) {
    width += font.AdvancePixels(c.code);
    // Both bytes of a two-byte character get the running total. For example, advances 12 and 6
    // give {12, 12, 18}. With maxExtent 15, fit is 2 bytes, the count up to the last character
    // whose running width stays within the extent.
    if (partialExtents)
      for (int k = 0; k < c.length; ++k) partialExtents[c.offset + k] = width;
    if (width <= maxExtent) fitted = static_cast<int>(c.offset + c.length);
  }
  if (fit) *fit = fitted;
  size->cx = width;
  // The height is the font's full height whatever the text holds, even for an empty text.
  size->cy = font.metrics().height;
  return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm) {
  if (!tm) return FALSE;
  TextContext ctx;
  if (!ctx.Open(dc)) return FALSE;
  const auto& m = ctx.instance->metrics();
  const LOGFONTA& lf = ctx.font->logfont;
  *tm = TEXTMETRICA{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = 0;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  // LOGFONTA is a packed record: read the field into a value before handing
  // it to anything that takes a reference.
  const LONG weight = lf.lfWeight;
  // A weight of zero or less reports FW_NORMAL; other weights are clamped to 1..1000.
  tm->tmWeight = weight > 0 ? std::clamp<LONG>(weight, 1, 1000) : FW_NORMAL;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = lf.lfItalic ? 1 : 0;
  tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  // Reported as GB2312 whatever character set the logical font asked for.
  tm->tmCharSet = GB2312_CHARSET;
  return TRUE;
}

UINT SetTextAlign(HDC dc, UINT align) {
  platform::gdi_internal::DCView view;
  // Fails only when the DC has no view. The value is stored as given, and the previous value, or
  // the default, is returned.
  if (!platform::gdi_internal::GetDCView(dc, &view)) return GDI_ERROR;
  std::lock_guard<std::mutex> guard(platform::text_internal::AlignLock());
  auto& table = platform::text_internal::AlignTable();
  auto it = table.find(dc);
  UINT previous = it == table.end() ? TA_LEFT | TA_TOP : it->second;
  table[dc] = align;
  return previous;
}

UINT GetTextAlign(HDC dc) {
  platform::gdi_internal::DCView view;
  // Same lookup and default as SetTextAlign, without storing anything.
  if (!platform::gdi_internal::GetDCView(dc, &view)) return GDI_ERROR;
  std::lock_guard<std::mutex> guard(platform::text_internal::AlignLock());
  auto& table = platform::text_internal::AlignTable();
  auto it = table.find(dc);
  return it == table.end() ? TA_LEFT | TA_TOP : it->second;
}
