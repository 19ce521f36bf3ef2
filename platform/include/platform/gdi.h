// The drawing layer: device contexts, brushes, pens, bitmaps, regions, paths,
// fills, outlines, blits and icons on 32-bit surfaces, shaped like the GDI
// calls the runtime makes. Text output and fonts are declared in gdi_text.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/wintypes.h"

// ---------------------------------------------------------------- records

struct LOGPEN {
  UINT lopnStyle = 0;
  POINT lopnWidth;
  COLORREF lopnColor = 0;
};

using PBYTE = BYTE*;

// ---------------------------------------------------------------- device contexts

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedDC);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF GetDCBrushColor(HDC dc);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
COLORREF GetDCPenColor(HDC dc);
int GetDeviceCaps(HDC dc, int index);

// The pen position that MoveToEx and LineTo leave.
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);

// Clipping (the DC's own clip region, in device coordinates of the DC).
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, LPRECT rect);
int GetClipRgn(HDC dc, HRGN region);

// ---------------------------------------------------------------- objects

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HPEN CreatePen(int style, int width, COLORREF color);
HGDIOBJ GetStockObject(int which);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HANDLE object, int size, LPVOID out);
DWORD GetObjectType(HGDIOBJ object);

// ---------------------------------------------------------------- bitmaps

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);

// ---------------------------------------------------------------- regions

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);

// Paths: the figures drawn between BeginPath and EndPath are recorded instead
// of drawn; PathToRegion turns them into a region with the DC's fill mode.
BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
HRGN PathToRegion(HDC dc);

// ---------------------------------------------------------------- drawing

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);

// ---------------------------------------------------------------- blits

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// ---------------------------------------------------------------- icons and cursors

HICON CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL icon, DWORD version, int width, int height,
                               UINT flags);
HICON CreateIconFromResource(PBYTE bits, DWORD size, BOOL icon, DWORD version);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                UINT flags);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
BOOL GetIconInfo(HICON icon, ICONINFO* info);

// ---------------------------------------------------------------- 32-bit pixels

namespace platform {

// The header of a 32-bit top-down DIB (one plane, BI_RGB): the form in which
// pixels go into DIB sections and come out of GetDIBits.
inline BITMAPINFO TopDownDib32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Icons at device scales. An icon can carry other sizes of its picture (the
// other images of its file): AddIconImage copies the image of `from` into
// `icon` (false when it is the icon's own size or one it holds already).
// DrawIconEx on a window at a device scale then draws the size closest to the
// device size of its rectangle; GetIconInfo and everything else a program
// reads back still see the icon's own image.
BOOL AddIconImage(HICON icon, HICON from);
// Which of count sizes is closest to wanted: the smallest difference in width
// and height together, the larger of two as close.
std::size_t ClosestIconImage(const SIZE* sizes, std::size_t count, SIZE wanted);

// The arrows of scroll buttons in one colour, centred in rect (logical), drawn
// as DrawFrameControl draws them: as a shape at the device size, so they stay
// crisp at any device scale. Four pixels deep and seven across at 1.
enum class ArrowGlyph { Up, Down, Left, Right };
BOOL DrawArrowGlyph(HDC dc, const RECT& rect, ArrowGlyph arrow, COLORREF color);

// COLORREF (0x00BBGGRR) to and from the pixels of a 32-bit DIB (0x00RRGGBB).
inline std::uint32_t PixelFromColor(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorFromPixel(std::uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

}  // namespace platform

// ---------------------------------------------------------------- pictures drawn from their own rows

namespace platform {
// Fills row y (counted from the top) of a source with its pixels, 0x00RRGGBB
// as PixelFromColor gives them (a monochrome source: 0 or 0xFFFFFF).
using RowMaker = std::function<void(int y, std::uint32_t* row)>;
// Draws a srcWidth x srcHeight source stretched onto (x, y, width, height)
// with the DC's stretch mode and raster operation, as StretchBlt draws a
// bitmap of those pixels, without a bitmap: rows are made as the drawing
// needs them (only those that reach the clip), one held at a time. For
// pictures too large to hold a second time. A monochrome source takes the
// DC's text and background colours as a monochrome bitmap does.
BOOL StretchRows(HDC dc, int x, int y, int width, int height, int srcWidth, int srcHeight, bool monochrome,
                 const RowMaker& make, DWORD rop);
}  // namespace platform

// ---------------------------------------------------------------- PNG output

namespace platform {
struct Surface;
// Write a surface or a bitmap as an 8-bit RGB PNG file. False on any failure.
bool WriteSurfacePng(const Surface& surface, const char* path);
bool WriteBitmapPng(HBITMAP bitmap, const char* path);
}  // namespace platform

#include "platform/gdi_text.h"
