// Fonts and text output of the drawing layer.
//
// Texts are GBK bytes and lengths are byte counts. Fonts are GDI objects
// (OBJ_FONT) selected into a DC with SelectObject; text output uses the DC's
// selected font, text colour, background colour and background mode.
#pragma once

#include "platform/wintypes.h"

// ---- fonts
HFONT CreateFontIndirectA(const LOGFONTA* logfont);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName);

// ---- output
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
// options: ETO_OPAQUE fills rect with the background colour first, ETO_CLIPPED
// clips the text to rect. dx (optional) gives the advance after each byte's
// character, as Windows does (the entry of a double-byte character's first byte).
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                 UINT length, const INT* dx);
// length -1: zero-terminated. Returns the height of the text drawn (or
// measured, with DT_CALCRECT), 0 on failure.
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);

// ---- measurement
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, int length, int maxExtent, int* fit,
                           int* partialExtents, SIZE* size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
// Copies the face name of the selected font; returns the bytes copied
// (including the terminator), or the size needed when name is null.

// ---- alignment of TextOutA/ExtTextOutA
UINT SetTextAlign(HDC dc, UINT align);  // returns the previous alignment, GDI_ERROR on failure
UINT GetTextAlign(HDC dc);

namespace platform {
// What the rendered glyphs of every font hold, in bytes (for measurements:
// the glyphs are made once per size, and a device scale adds a size).
unsigned long long GlyphCacheBytes();
}  // namespace platform
