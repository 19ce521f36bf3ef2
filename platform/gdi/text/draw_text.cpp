// DrawTextA: lays the text out in the rectangle and draws it line by line.
#include <cstring>

#include "platform/gdi_text.h"
#include "text_api_internal.h"
#include "text_layout.h"

using namespace platform::text_internal;

int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
  if (!rect || (!text && length != 0)) return 0;
  std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  TextContext ctx;
  if (!ctx.Open(dc)) return 0;
  FontInstance& font = *ctx.instance;
  const int boxWidth = rect->right - rect->left;
  TextLayout layout = LayoutText(font, std::string_view(text, size), boxWidth, format);
  const int textHeight = layout.height();
  const bool singleLine = (format & DT_SINGLELINE) != 0;

  if (format & DT_CALCRECT) {
    rect->right = rect->left + layout.width;
    rect->bottom = rect->top + textHeight;
    return textHeight;
  }

  // Vertical placement applies to a single line only, as Windows does it.
  int top = rect->top;
  if (singleLine && (format & DT_VCENTER)) top = (rect->top + rect->bottom - textHeight) / 2;
  else if (singleLine && (format & DT_BOTTOM)) top = rect->bottom - textHeight;

  const POINT origin = ctx.view.origin;
  if (!(format & DT_NOCLIP)) {
    RECT box{rect->left + origin.x, rect->top + origin.y, rect->right + origin.x, rect->bottom + origin.y};
    ctx.target.clip = ClipTo(ctx.target.clip, ctx.target.Device(box));
  }
  const std::uint32_t ink = platform::PixelFromColor(ctx.view.textColor);
  const std::uint32_t paper = platform::PixelFromColor(ctx.view.bkColor);
  const LOGFONTA& lf = ctx.font->logfont;
  const FontMetrics& m = font.metrics();
  int y = top + origin.y;
  for (const LayoutLine& line : layout.lines) {
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (boxWidth - line.width) / 2;
    else if (format & DT_RIGHT) x = rect->right - line.width;
    x += origin.x;
    if (ctx.view.bkMode == OPAQUE && line.width > 0)
      FillClipped(ctx.target, RECT{x, y, x + line.width, y + layout.lineHeight}, paper);
    DrawRun(ctx.target, font, *ctx.glyphs, line.chars, x, y + m.ascent, ink, lf.lfUnderline != 0, lf.lfStrikeOut != 0);
    y += layout.lineHeight;
  }
  ctx.Commit();
  // The height of the text; with a vertical placement, the distance from the
  // rectangle's top to the bottom of the text.
  if (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) return top - rect->top + textHeight;
  return textHeight;
}
