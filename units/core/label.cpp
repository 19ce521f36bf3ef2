/*
 * Implements the Label unit: a child window that draws its own frame, background and caption from
 * a LabelProperties record read from KindData. Creation goes through CreateEntry and
 * Label::Create, which read the record, register the window class and create the window. The
 * runtime reaches these entries, property access and text visiting through the pointers
 * LabelUnitInterface returns. Put hands a changed property to WriteProperty together with the
 * label. Apply brings state kept outside props_ in line with a changed row, and Show invalidates
 * the window. Paint draws in a fixed order: frame, then picture or gradient, then a solid fill of
 * whatever is still uncovered, then the caption.
 */
#include "units/core/label.h"

#include <algorithm>
#include <string>

#include "pictures/drawing.h"
#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/user.h"
#include "units/core/gradient.h"

namespace ondra::units {
namespace {

constexpr char kClassName[] = "_Ondra_Label";

bool RegisterLabelClass() {
  // Runs on every Create. The null stock brush as class background means the system erases
  // nothing, so Paint must cover the whole client area itself. The redraw styles repaint the whole
  // window after a resize.
  return platform::RegisterFrameworkClass(kClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                          static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
}

// Returns a moved copy; the argument is taken by value, so the caller's rectangle stays where it
// is.
RECT Offset(RECT r, int dx, int dy) {
  OffsetRect(&r, dx, dy);
  return r;
}

// ---- the kind's entries

void* CreateEntry(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT id, HMENU, int left,
                  int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey, std::intptr_t,
                  std::int32_t designFlag) {
  // The menu handle parameter is unused, and id goes to Create instead. The keys are set only once
  // the window exists; a failed Create returns null without setting them.
  Label* label = Label::Create(kindData, length, style, parent, id, left, top, width, height);
  if (!label) return nullptr;
  label->SetKeys(windowKey, unitKey, designFlag);
  return label->AsObject();
}

void* VisitEntry(const void* kindData, std::int32_t* inOutLength, TextVisitorFn visitor, void* context) {
  LabelProperties p;
  // A null length pointer, or a length of zero or less, reads as empty data. Data that cannot be
  // read returns nullptr before any text is visited.
  const std::int32_t length = inOutLength ? *inOutLength : 0;
  if (!p.Read(kindData, length > 0 ? static_cast<std::size_t>(length) : 0)) return nullptr;
  VisitText(p.caption, visitor, context);
  VisitFontFace(p.font, visitor, context);
  VisitText(p.dataSource, visitor, context);
  VisitText(p.dataColumn, visitor, context);
  // The properties are written afresh and passed to KindDataBlock with the caller's length
  // pointer, so the block handed back is the re-encoded record rather than the input bytes.
  return KindDataBlock(p.Write(), inOutLength);
}

}  // namespace

std::vector<std::uint8_t> Label::Save() const { return props_.Write(); }

void* LabelUnitInterface(std::int32_t request) {
  // Maps each request to its matching entry; any other request gets nullptr.
  switch (request) {
    case unit_request::kCreateUnit: return reinterpret_cast<void*>(&CreateEntry);
    case unit_request::kPutProperty: return reinterpret_cast<void*>(&UnitEntries<Label>::Put);
    case unit_request::kSaveKindData: return reinterpret_cast<void*>(&UnitEntries<Label>::Save);
    case unit_request::kGetProperty: return reinterpret_cast<void*>(&UnitEntries<Label>::Get);
    case unit_request::kVisitTexts: return reinterpret_cast<void*>(&VisitEntry);
    default: return nullptr;
  }
}

Label* Label::Create(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT id, int left, int top,
                     int width, int height) {
  // The object is deleted on each failure path, so a null return leaves nothing allocated. A
  // length of zero or less reads as no data.
  auto* label = new Label();
  if (!label->props_.Read(kindData, length > 0 ? static_cast<std::size_t>(length) : 0) ||
      !RegisterLabelClass()) {
    delete label;
    return nullptr;
  }
  // The binding names and the font are set before the window exists, so the first paint already
  // has them. The caption becomes the window text, which PaintCaption reads back later.
  label->dataSource_ = label->props_.dataSource;
  label->dataColumn_ = label->props_.dataColumn;
  label->font_.Apply(label->props_.font);
  // id is passed in the menu slot, which for a WS_CHILD window is its control identifier.
  if (!label->CreateEx(0, kClassName, label->props_.caption.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS, left, top,
                       width, height, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
    delete label;
    return nullptr;
  }
  // Border 6 is painted by the label itself and leaves no window border.
  ApplyBorder(label->Handle(), label->props_.border);
  return label;
}

std::int32_t Label::Put(std::int32_t own, const PropertyPair* value) {
  // A null value pointer changes nothing and returns 0; otherwise the result is WriteProperty's.
  return value ? WriteProperty(LabelSchema(), props_, own, value, *this) : 0;
}

void Label::Apply(const PropertyRow<LabelProperties>& row, bool) {
  using namespace label_property;
  // Only rows with state kept outside props_ need work here. Clearing picture_ makes the next
  // paint decode the new bytes. The caption is pushed to the window text because PaintCaption
  // draws that text, not props_.caption.
  switch (row.own) {
    case kCaption: SetWindowTextA(Handle(), props_.caption.c_str()); break;
    case kBorder: ApplyBorder(Handle(), props_.border); break;
    case kFont: font_.Apply(props_.font); break;
    case kBackPicture: picture_.reset(); break;
    case kDataSource:
    case kDataColumn:
      // Both names are copied again whichever one changed. The binding made with the old names is
      // then dropped.
      dataSource_ = props_.dataSource;
      dataColumn_ = props_.dataColumn;
      DropDataBinding();
      break;
    default: break;
  }
}

// The label paints everything itself: every change shows on the next paint.
void Label::Show(OnChange) { InvalidateRect(Handle(), nullptr, FALSE); }

bool Label::Get(std::int32_t own, PropertyPair* out) {
  // An own number with no row gives false.
  const PropertyRow<LabelProperties>* row = LabelSchema().Find(own);
  return row && LoadValue(*row, props_, out);
}

LRESULT Label::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (msg) {
    case WM_PAINT: Paint(); return 0;
    case WM_GETACCESSIBLE: {
      // A label reads as its caption.
      auto* info = reinterpret_cast<platform::a11y::AccessibleInfo*>(lParam);
      info->role = platform::a11y::Role::Label;
      info->name = props_.caption;
      info->text = true;
      return 1;
    }
    case WM_DESTROY:
      // The binding is dropped while the window still exists, before default destruction runs.
      DropDataBinding();
      return DefWindowProc(msg, wParam, lParam);
    case kLabelCustomMessage: {
      std::int32_t handlerResult = 0;
      // The two message parameters become the event's two arguments. The handler's result is
      // returned only when RaiseEvent reports success; otherwise the result is 0.
      return RaiseEvent(0, {static_cast<std::int32_t>(wParam), static_cast<std::int32_t>(lParam)}, &handlerResult)
                 ? handlerResult
                 : 0;
    }
    default:
      // Data-binding handling gets each remaining message first; only messages it does not take
      // reach DefWindowProc.
      if (HandleDataBinding(msg, wParam, lParam, result)) return result;
      return DefWindowProc(msg, wParam, lParam);
  }
}

// ---------------------------------------------------------------- painting

void Label::Paint() {
  platform::PaintDC paint(Handle());
  const RECT update = paint.Paint().rcPaint;
  // An empty update rectangle returns before anything is drawn.
  if (IsRectEmpty(&update)) return;
  HDC dc = paint;
  RECT area;
  GetClientRect(Handle(), &area);

  // The frame is drawn only for border 6 with a positive width. The content area shrinks only when
  // PaintFrame actually drew, which needs at least two frame colours; with fewer, the background
  // fills the whole client area.
  if (props_.border == 6 && props_.borderWidth > 0 && PaintFrame(dc, area))
    InflateRect(&area, -props_.borderWidth, -props_.borderWidth);

  const int saved = SaveDC(dc);
  RECT fillBox;
  // fill starts as the part of the content area that needs painting. Each later stage removes what
  // it covers, and whatever remains gets the back colour.
  IntersectRect(&fillBox, &area, &update);
  HRGN fill = CreateRectRgnIndirect(&fillBox);
  SelectClipRgn(dc, fill);

  // A gradient is tried only when no picture was drawn and the mode is 1 to 8, and it needs at
  // least two used colours. Because a gradient covers the whole area, the solid fill is then
  // dropped.
  if (!PaintPicture(dc, area, update, fill) && props_.gradientMode >= 1 && props_.gradientMode <= 8) {
    const std::vector<COLORREF> colours =
        UsedColours(props_.gradientColour1, props_.gradientColour2, props_.gradientColour3);
    if (colours.size() >= 2) {
      PaintGradient(dc, area, update, colours, static_cast<GradientDirection>(props_.gradientMode));
      DeleteObject(fill);
      fill = nullptr;
    }
  }
  // Only the region left after the picture reaches here. For example, a 40 by 30 picture in mode 0
  // inside a 100 by 50 area leaves everything outside its top-left 40 by 30 rectangle to the back
  // colour.
  if (fill) {
    HBRUSH brush = CreateSolidBrush(ResolveColour(props_.backColour));
    FillRgn(dc, fill, brush);
    DeleteObject(brush);
    DeleteObject(fill);
  }
  PaintCaption(dc, area);
  RestoreDC(dc, saved);
}

bool Label::PaintFrame(HDC dc, const RECT& r) {
  const std::vector<COLORREF> colours = UsedColours(props_.borderColour1, props_.borderColour2, props_.borderColour3);
  if (colours.size() < 2) return false;
  const int width = r.right - r.left, height = r.bottom - r.top;
  // Each side is capped at half the size. A border width of 8 on a label 10 pixels tall gives wy
  // 5, so the top and bottom strips meet in the middle.
  const int wx = std::min(props_.borderWidth, width / 2), wy = std::min(props_.borderWidth, height / 2);
  const RECT inner{r.left + wx, r.top + wy, r.right - wx, r.bottom - wy};

  const RECT top{r.left, r.top, r.right, inner.top};
  const RECT bottom{r.left, inner.bottom, r.right, r.bottom};
  PaintGradient(dc, top, top, colours, GradientDirection::kTopToBottom);
  PaintGradient(dc, bottom, bottom, colours, GradientDirection::kTopToBottom);

  // The side strips are clipped to the quadrilateral between the outer and
  // inner corners, so they meet the top and bottom strips on the diagonals.
  auto side = [&](const RECT& strip, const POINT (&corners)[4]) {
    const int saved = SaveDC(dc);
    HRGN clip = CreatePolygonRgn(corners, 4, WINDING);
    ExtSelectClipRgn(dc, clip, RGN_AND);
    DeleteObject(clip);
    PaintGradient(dc, strip, strip, colours, GradientDirection::kLeftToRight);
    RestoreDC(dc, saved);
  };
  // The corners run outer, inner, inner, outer, so each polygon is the trapezoid between the outer
  // edge and the inner rectangle.
  const POINT left[4] = {{r.left, r.top}, {inner.left, inner.top}, {inner.left, inner.bottom}, {r.left, r.bottom}};
  const POINT right[4] = {{inner.right, inner.top}, {r.right, r.top}, {r.right, r.bottom}, {inner.right, inner.bottom}};
  side(RECT{r.left, r.top, inner.left, r.bottom}, left);
  side(RECT{inner.right, r.top, r.right, r.bottom}, right);
  return true;
}

bool Label::PaintPicture(HDC dc, const RECT& area, const RECT& update, HRGN& fill) {
  // With no bytes this returns false, so Paint may try a gradient next.
  if (props_.backPicture.empty()) return false;
  // The decoded picture is cached in picture_ and kept until Apply clears it for a new
  // BackPicture.
  if (!picture_) {
    picture_ = pictures::DecodeBytes(props_.backPicture.data(), props_.backPicture.size());
    if (!picture_) {
      // Bytes that do not decode are dropped: the label has no picture.
      props_.backPicture.clear();
      return false;
    }
  }
  // Drawn from the decoded pixels: a large picture is not held a second time
  // as a bitmap while it is painted.
  const pictures::DecodedPicture& picture = *picture_;
  const COLORREF background = ResolveColour(props_.backColour);
  // A picture with no size counts as not drawn, so a gradient or the back colour shows instead.
  if (picture.width <= 0 || picture.height <= 0) return false;
  const int w = picture.width, h = picture.height;
  // Removes a drawn rectangle from the pending fill region, so the back colour does not paint over
  // the picture.
  auto uncover = [&](const RECT& covered) {
    if (!fill) return;
    HRGN r = CreateRectRgnIndirect(&covered);
    CombineRgn(fill, fill, r, RGN_DIFF);
    DeleteObject(r);
  };
  switch (props_.pictureMode) {
    // Mode 0 draws at natural size at the top-left corner.
    case 0:
      pictures::DrawDecoded(dc, picture, area.left, area.top, pictures::kNaturalSize, pictures::kNaturalSize,
                            background);
      uncover(RECT{area.left, area.top, area.left + w, area.top + h});
      break;
    // Mode 1 tiles from the top-left corner, drawing only tiles that meet the update rectangle. A
    // 40 by 30 picture in a 100 by 50 area puts tiles at x 0, 40 and 80 and at y 0 and 30. The
    // tiles cover everything, so no fill region is left.
    case 1:
      for (int y = area.top; y < area.bottom; y += h) {
        for (int x = area.left; x < area.right; x += w) {
          const RECT tile{x, y, x + w, y + h};
          RECT meet;
          if (IntersectRect(&meet, &tile, &update))
            pictures::DrawDecoded(dc, picture, x, y, pictures::kNaturalSize, pictures::kNaturalSize, background);
        }
      }
      DeleteObject(fill);
      fill = nullptr;
      break;
    // Any other mode draws at the rectangle FitAndCentre gives for the picture in the area, and
    // uncovers only that rectangle.
    default: {
      const RECT place = FitAndCentre(w, h, area);
      pictures::DrawDecoded(dc, picture, place.left, place.top, place.right - place.left, place.bottom - place.top,
                            background);
      uncover(place);
      break;
    }
  }
  return true;
}

void Label::PaintCaption(HDC dc, const RECT& area) {
  // Draws the window text, not props_.caption. The buffer leaves room for the terminator and is
  // cut to the count GetWindowTextA returns.
  const int length = GetWindowTextLengthA(Handle());
  if (length <= 0) return;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(Handle(), text.data(), length + 1)));
  if (text.empty()) return;

  HGDIOBJ oldFont = SelectObject(dc, font_.Handle());
  SetBkMode(dc, TRANSPARENT);
  UINT format = DT_NOCLIP;
  // hAlign 1 centres the text, 2 aligns it right, and any other value aligns it left.
  format |= props_.hAlign == 1 ? DT_CENTER : (props_.hAlign == 2 ? DT_RIGHT : DT_LEFT);
  // With word wrap on, the text may break over several lines and vAlign is not used. On a single
  // line, vAlign 0 gives top, 2 gives bottom, and any other value centres the text.
  if (props_.wordWrap == 1) {
    format |= DT_WORDBREAK | DT_VCENTER;
  } else {
    format |= DT_SINGLELINE | (props_.vAlign == 0 ? DT_TOP : (props_.vAlign == 2 ? DT_BOTTOM : DT_VCENTER));
  }
  auto draw = [&](COLORREF colour, const RECT& r) {
    RECT box = r;
    SetTextColor(dc, colour);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
  };
  const COLORREF colour = ResolveColour(props_.textColour);
  // Effect 1 draws a white copy one pixel down and right underneath the text. Effect 2 draws the
  // white copy in place and the text one pixel offset. Effect 3 draws a black copy two pixels down
  // and right underneath. 0 and any other value draw the text once.
  switch (props_.effect) {
    case 1:
      draw(RGB(255, 255, 255), Offset(area, 1, 1));
      draw(colour, area);
      break;
    case 2:
      draw(RGB(255, 255, 255), area);
      draw(colour, Offset(area, 1, 1));
      break;
    case 3:
      draw(RGB(0, 0, 0), Offset(area, 2, 2));
      draw(colour, area);
      break;
    default: draw(colour, area); break;
  }
  // The old font is put back here; RestoreDC in Paint then undoes the rest of the DC state.
  SelectObject(dc, oldFont);
}

}  // namespace ondra::units
