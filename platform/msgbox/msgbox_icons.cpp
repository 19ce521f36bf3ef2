// The four message-box icons, drawn with the drawing layer in the classic
// style: a red disc with a white cross, white speech bubbles with a blue
// "i" or "?", and a yellow triangle with a black "!".
#include <vector>

#include "msgbox_internal.h"
#include "platform/gdi.h"

namespace platform::msgbox {
namespace {

struct Tools {
  explicit Tools(HDC d) : dc(d), oldPen(SelectObject(d, GetStockObject(BLACK_PEN))),
                          oldBrush(SelectObject(d, GetStockObject(WHITE_BRUSH))) {}
  ~Tools() {
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    for (HGDIOBJ o : made) DeleteObject(o);
  }
  void Pen(COLORREF c, int width = 1) { Use(CreatePen(PS_SOLID, width, c)); }
  void Brush(COLORREF c) { Use(CreateSolidBrush(c)); }
  void Use(HGDIOBJ o) {
    made.push_back(o);
    SelectObject(dc, o);
  }
  void Box(int l, int t, int r, int b, COLORREF c) {
    HBRUSH br = CreateSolidBrush(c);
    RECT rc{l, t, r, b};
    FillRect(dc, &rc, br);
    DeleteObject(br);
  }
  HDC dc;
  HGDIOBJ oldPen, oldBrush;
  std::vector<HGDIOBJ> made;
};

constexpr COLORREF kRed = RGB(0xFF, 0x00, 0x00);
constexpr COLORREF kDarkRed = RGB(0x80, 0x00, 0x00);
constexpr COLORREF kBlue = RGB(0x00, 0x00, 0xFF);
constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0x00);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBlack = RGB(0x00, 0x00, 0x00);

void Error(Tools& t, int x, int y) {
  t.Pen(kDarkRed);
  t.Brush(kRed);
  Ellipse(t.dc, x + 1, y + 1, x + 31, y + 31);
  t.Pen(kWhite, 3);
  MoveToEx(t.dc, x + 10, y + 10, nullptr);
  LineTo(t.dc, x + 21, y + 21);
  MoveToEx(t.dc, x + 21, y + 10, nullptr);
  LineTo(t.dc, x + 10, y + 21);
}

// A white bubble with a tail at its lower left, outlined in black, with a
// grey shadow below and to the right.
void Bubble(Tools& t, int x, int y) {
  t.Pen(kGrey);
  t.Brush(kGrey);
  Ellipse(t.dc, x + 4, y + 3, x + 32, y + 27);
  POINT shadowTail[] = {{x + 9, y + 22}, {x + 9, y + 32}, {x + 17, y + 24}};
  Polygon(t.dc, shadowTail, 3);
  t.Pen(kBlack);
  t.Brush(kWhite);
  Ellipse(t.dc, x + 2, y + 1, x + 30, y + 25);
  POINT tail[] = {{x + 7, y + 20}, {x + 7, y + 30}, {x + 15, y + 22}};
  Polygon(t.dc, tail, 3);
  t.Pen(kWhite);
  MoveToEx(t.dc, x + 8, y + 21, nullptr);  // hide the ellipse's outline where the tail joins
  LineTo(t.dc, x + 14, y + 21);
}

void Information(Tools& t, int x, int y) {
  Bubble(t, x, y);
  t.Box(x + 14, y + 5, x + 18, y + 9, kBlue);     // the dot
  t.Box(x + 13, y + 11, x + 18, y + 13, kBlue);   // serif
  t.Box(x + 14, y + 11, x + 18, y + 20, kBlue);   // stem
  t.Box(x + 12, y + 19, x + 20, y + 21, kBlue);   // foot
}

void Question(Tools& t, int x, int y) {
  Bubble(t, x, y);
  // The hook of the question mark, drawn as thick strokes.
  t.Box(x + 12, y + 5, x + 20, y + 7, kBlue);
  t.Box(x + 10, y + 6, x + 13, y + 10, kBlue);
  t.Box(x + 19, y + 6, x + 22, y + 12, kBlue);
  t.Box(x + 16, y + 11, x + 20, y + 14, kBlue);
  t.Box(x + 14, y + 13, x + 18, y + 16, kBlue);
  t.Box(x + 14, y + 18, x + 18, y + 21, kBlue);
}

void Warning(Tools& t, int x, int y) {
  t.Pen(kBlack);
  t.Brush(kYellow);
  POINT tri[] = {{x + 15, y + 1}, {x + 30, y + 29}, {x + 1, y + 29}};
  Polygon(t.dc, tri, 3);
  t.Box(x + 14, y + 9, x + 18, y + 21, kBlack);
  t.Box(x + 14, y + 23, x + 18, y + 27, kBlack);
}

}  // namespace

Icon IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return Icon::Error;
    case MB_ICONQUESTION: return Icon::Question;
    case MB_ICONWARNING: return Icon::Warning;
    case MB_ICONINFORMATION: return Icon::Information;
    default: return Icon::None;
  }
}

void DrawBoxIcon(HDC dc, int x, int y, Icon icon) {
  Tools t(dc);
  switch (icon) {
    case Icon::Error: Error(t, x, y); break;
    case Icon::Question: Question(t, x, y); break;
    case Icon::Warning: Warning(t, x, y); break;
    case Icon::Information: Information(t, x, y); break;
    case Icon::None: break;
  }
}

}  // namespace platform::msgbox
