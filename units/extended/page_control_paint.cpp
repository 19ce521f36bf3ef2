// Painting: double-buffered through a back buffer of the client size, held at
// the window's device resolution on its device grid. Each header is drawn in
// the top orientation (its length along x, its outer edge on row 0) and then
// turned onto its edge device pixel by device pixel; only the pixels that
// belong to the header's shape are copied in, so slanted headers leave their
// neighbours alone. Lines and fills are given in logical pixels and land on
// whole device pixels; gradients and slanted edges are worked out per device
// pixel; text is made at the device size.
#include <algorithm>
#include <cstring>

#include "platform/back_buffer.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "units/core/unit_base.h"
#include "units/extended/page_control.h"

namespace ondra::tessary {
namespace {

// One painting at a time in the whole process: a paint request that arrives
// while a tab control paints is skipped, and the window stays invalid.
bool g_painting = false;

constexpr COLORREF kLookSelected = 0xFEFCFC;
constexpr COLORREF kDisabledText = 0x808080;

struct LookPair {
  COLORREF top, bottom;
};
constexpr LookPair kLooks[4] = {{0, 0}, {0xFFFFFF, 0xE5EBEB}, {0xF6FFFF, 0xDAECF2}, {0xFFFFFF, 0xD8BEBE}};

std::uint32_t Px(COLORREF c) { return platform::PixelFromColor(c & 0xFFFFFF); }

COLORREF TowardsWhite(COLORREF c, double share) {
  auto ch = [&](int shift) {
    const int v = (c >> shift) & 0xFF;
    return static_cast<COLORREF>(v + static_cast<int>(share * (255 - v))) << shift;
  };
  return ch(0) | ch(8) | ch(16);
}

using platform::BackBuffer;
using platform::DeviceGrid;

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// 64 bands from first at the top to second at the bottom, over the device
// rows of r (logical), so a deep scale gets the finer steps.
void Gradient(const BackBuffer& c, const RECT& r, COLORREF first, COLORREF second) {
  const RECT d = c.Grid().ToDevice(r);
  const int h = d.bottom - d.top;
  const int left = std::max<int>(d.left, 0), right = std::min<int>(d.right, c.DeviceWidth());
  for (int i = 0; i < 64 && right > left; ++i) {
    const int y0 = d.top + h * i / 64, y1 = d.top + h * (i + 1) / 64;
    if (y1 <= y0) continue;
    auto ch = [&](int shift) {
      const int a = (first >> shift) & 0xFF, b = (second >> shift) & 0xFF;
      return static_cast<COLORREF>((a * (64 - i) + b * i) / 64) << shift;
    };
    const std::uint32_t px = Px(ch(0) | ch(8) | ch(16));
    for (int y = std::max(y0, 0); y < std::min(y1, c.DeviceHeight()); ++y)
      std::fill(c.DeviceRow(y) + left, c.DeviceRow(y) + right, px);
  }
}

// Which grid a drawing was made on: the scale and where its origin falls in
// the mapping's period. A header kept from one grid is not copied onto
// another.
int GridKey(const DeviceGrid& g) {
  const POINT phase = g.Phase();
  return g.scale.Eighths() * 64 + phase.x * 8 + phase.y;
}

}  // namespace

// One header being painted. It is drawn in the top orientation on a canvas
// of its length by its depth, turned onto its edge and copied into the back
// buffer through its shape mask. The canvas lies on the back buffer's device
// grid (turned with the header for a side edge), so the turned header has
// exactly the device size of its place there. A nested class, so each step
// reads the control's settings directly.
struct CPageControl::HeaderPainter {
  // The turned header, in device pixels: pixels (0x00RRGGBB) and which of
  // them belong to it.
  struct Turned {
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> mask;
  };

  CPageControl& control;
  const int index;
  Page& page;
  const bool selected;
  const bool hot;
  const HeaderState state;
  const int s;        // the state as an index into the per-state tables
  const RECT target;  // where the header lands in the client area
  const int tw, th;   // its size there
  const bool horizontal;
  const int len, depth;  // its size in the top orientation
  const bool slanted;
  const bool vertical;  // characters stacked down a side header
  // Bottom headers are mirrored, but their icon and caption stay upright:
  // they are drawn after the turn.
  const bool upright;
  const DeviceGrid targetGrid;  // the header's place in the back buffer
  const DeviceGrid grid;        // its canvas in the top orientation
  const int dtw, dth;           // device size of its place
  const int dlen, ddepth;       // device size of its canvas
  bool firstInRow = false, lastInRow = false;
  COLORREF back = 0, frame = 0, textColour = 0;
  int startMargin = 0, endMargin = 0;

  HeaderPainter(CPageControl& c, int i, const BackBuffer& buffer)
      : control(c),
        index(i),
        page(*c.pages_[static_cast<std::size_t>(i)]),
        selected(i == c.current_),
        hot(i == c.hot_ && !selected),
        state(selected ? HeaderState::Selected : hot ? HeaderState::Hot : HeaderState::Normal),
        s(static_cast<int>(state)),
        target(selected ? c.selected_ : page.header),
        tw(target.right - target.left),
        th(target.bottom - target.top),
        horizontal(c.mode_ == HeaderEdge::Top || c.mode_ == HeaderEdge::Bottom),
        len(horizontal ? tw : th),
        depth(horizontal ? th : tw),
        slanted(c.shape_ == 1),
        vertical(c.verticalText_ && !horizontal),
        upright(c.mode_ == HeaderEdge::Bottom),
        targetGrid(buffer.Grid().At(target.left, target.top)),
        grid(horizontal ? targetGrid : targetGrid.Transposed()),
        dtw(targetGrid.X(tw)),
        dth(targetGrid.Y(th)),
        dlen(grid.X(len)),
        ddepth(grid.Y(depth)) {}

  bool Empty() const { return tw <= 0 || th <= 0; }
  std::size_t Bytes() const {
    return static_cast<std::size_t>(dtw) * static_cast<std::size_t>(dth) * sizeof(std::uint32_t);
  }
  // The normal look kept from an earlier paint can be used as it is.
  bool CacheFits() const {
    return !selected && !hot && !page.dirty && page.cacheSize.cx == dtw && page.cacheSize.cy == dth &&
           page.cacheGrid == GridKey(targetGrid);
  }

  // Colours, where in its row the header stands (which decides the slanted
  // insets) and the margins of its content.
  void Prepare() {
    back = units::ResolveColour(control.colours_.back);
    frame = units::ResolveColour(control.colours_.frame);
    if (page.row >= 0) {
      const auto& row = control.rows_[static_cast<std::size_t>(page.row)];
      firstInRow = !row.empty() && row.front() == index;
      lastInRow = !row.empty() && row.back() == index;
    }
    const PageColours& colours = control.colours_;
    const std::uint32_t texts[3] = {colours.text, colours.hotText, colours.selectedText};
    const bool grey = !IsWindowEnabled(control.hwnd_) || !page.fields.enabled;
    textColour = grey ? kDisabledText : units::ResolveColour(texts[s]);
    const int hh = control.depth_;
    startMargin = slanted ? (firstInRow ? hh / 2 + 2 : hh / 4 + 2) : 6;
    endMargin = slanted ? (lastInRow ? hh / 2 + 2 : hh / 4 + 2) : 4;
  }

  // The fill (own colour, control colour or built-in look) and the picture.
  void PaintBackground(const BackBuffer& src) const {
    Fill(src.dc(), RECT{0, 0, len, depth}, back);
    const RECT body{slanted ? 0 : 1, 0, len, depth};
    if (control.style_ == 0) {
      const PageColours& colours = control.colours_;
      const std::uint32_t controlColours[3] = {colours.header, colours.hotHeader, colours.selectedHeader};
      const std::uint32_t gradients[3] = {colours.gradient, colours.hotGradient, colours.selectedGradient};
      const std::int32_t own = page.fields.colours[s];
      const COLORREF colour = units::ResolveColour(own != -1 ? static_cast<std::uint32_t>(own) : controlColours[s]);
      if (control.gradient_) {
        const COLORREF light =
            control.customGradient_ ? units::ResolveColour(gradients[s]) : TowardsWhite(colour, 0.7);
        Gradient(src, body, light, colour);
      } else {
        Fill(src.dc(), body, colour);
      }
    } else {
      const LookPair look =
          selected ? LookPair{kLookSelected, kLookSelected} : kLooks[std::clamp(control.style_, 1, 3)];
      Gradient(src, body, look.top, look.bottom);
    }
    if (HIMAGELIST pictures = control.pictures_) {
      const int picture = TripleFor(page.fields.pictures, state);
      if (picture >= 0 && picture < ImageList_GetImageCount(pictures))
        ImageList_Draw(pictures, picture, src.dc(), 0, 0, ILD_TRANSPARENT);
    }
  }

  // The outline, open towards the page. A slanted header also marks which
  // device pixels lie outside its shape; its slanted sides are worked out per
  // device row, as thick as a 1-pixel pen.
  void PaintOutline(const BackBuffer& src, std::vector<std::uint8_t>& shape) const {
    if (slanted) {
      const int insetStart = grid.X(firstInRow ? control.depth_ / 2 : control.depth_ / 4);
      const int insetEnd = dlen - grid.X(len - (lastInRow ? control.depth_ / 2 : control.depth_ / 4));
      const int pen = grid.scale.Length(1), top = grid.Y(1);
      const std::uint32_t ink = Px(frame);
      for (int y = 0; y < ddepth; ++y) {
        const int left = insetStart - insetStart * y / std::max(1, ddepth);
        const int right = dlen - insetEnd + insetEnd * y / std::max(1, ddepth);
        std::uint32_t* row = src.DeviceRow(y);
        for (int x = 0; x < dlen; ++x) {
          const bool inside = x >= left && x < right;
          shape[static_cast<std::size_t>(y) * dlen + x] = inside;
          if (inside && (y < top || x < left + pen || x >= right - pen)) row[x] = ink;
        }
      }
      return;
    }
    HDC dc = src.dc();
    Fill(dc, RECT{2, 0, len - 1, 1}, frame);
    Fill(dc, RECT{1, 1, 2, depth}, frame);
    Fill(dc, RECT{len - 1, 1, len, depth}, frame);
    if (depth > 1) {
      Fill(dc, RECT{2, 1, 3, 2}, frame);
      Fill(dc, RECT{len - 2, 1, len - 1, 2}, frame);
    }
    Fill(dc, RECT{1, 0, 2, 1}, back);
    Fill(dc, RECT{len - 1, 0, len, 1}, back);
  }

  // The coloured top lines of the built-in looks on a hot or selected header.
  void PaintAccent(const BackBuffer& src) const {
    const int style = control.style_;
    if (style == 0 || !(hot || selected) || depth <= 3) return;
    const COLORREF dark = style == 2 ? 0x2572CF : 0x2C8BE6;
    const COLORREF light = style == 2 ? 0x5896E3 : 0x3CC8FF;
    HDC dc = src.dc();
    Fill(dc, RECT{3, 0, len - 2, 1}, dark);
    if (len > 6) {
      Fill(dc, RECT{3, 0, 4, 1}, TowardsWhite(dark, 0.3));
      Fill(dc, RECT{len - 3, 0, len - 2, 1}, TowardsWhite(dark, 0.3));
    }
    Fill(dc, RECT{2, 1, len - 1, 3}, light);
  }

  // Icon and one-line caption across a header of this length and depth.
  void PaintContent(HDC dc, int length, int across) const {
    const int content = std::max(0, control.MeasureContent(page));
    int x = startMargin;
    if (control.textAlign_ == 0) x = std::max(startMargin, (length - content) / 2);
    HGDIOBJ oldFont = SelectObject(dc, control.Font());
    SetBkMode(dc, TRANSPARENT);
    if (HIMAGELIST icons = control.icons_) {
      const int icon = TripleFor(page.fields.icons, state);
      int cx = 0, cy = 0;
      ImageList_GetIconSize(icons, &cx, &cy);
      if (icon >= 0 && icon < ImageList_GetImageCount(icons)) {
        ImageList_Draw(icons, icon, dc, x, (across - cy) / 2, ILD_TRANSPARENT);
        x += cx + (page.fields.caption.empty() ? 0 : page.gap);
      }
    }
    if (!page.fields.caption.empty()) {
      RECT textRect{x, 0, length - endMargin, across};
      SetTextColor(dc, textColour);
      DrawTextA(dc, page.fields.caption.data(), static_cast<int>(page.fields.caption.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    SelectObject(dc, oldFont);
  }

  // Turns the top-orientation drawing onto the control's header edge.
  Turned TurnOntoEdge(const BackBuffer& src, const std::vector<std::uint8_t>& shape) const {
    Turned out;
    out.pixels.resize(static_cast<std::size_t>(dtw) * dth);
    out.mask.resize(out.pixels.size());
    for (int sy = 0; sy < ddepth; ++sy) {
      const std::uint32_t* row = src.DeviceRow(sy);
      for (int sx = 0; sx < dlen; ++sx) {
        int dx = sx, dy = sy;
        switch (control.mode_) {
          case HeaderEdge::Bottom: dy = ddepth - 1 - sy; break;
          case HeaderEdge::Left: dx = sy, dy = dlen - 1 - sx; break;     // a quarter turn anticlockwise
          case HeaderEdge::Right: dx = ddepth - 1 - sy, dy = sx; break;  // a quarter turn clockwise
          default: break;
        }
        const std::size_t k = static_cast<std::size_t>(dy) * dtw + dx;
        out.pixels[k] = row[sx];
        out.mask[k] = shape[static_cast<std::size_t>(sy) * dlen + sx];
      }
    }
    return out;
  }

  // Draws on the turned pixels through a canvas on the header's place.
  template <typename Draw>
  void PaintTurned(Turned& turned, Draw draw) const {
    BackBuffer canvas(targetGrid, tw, th);
    if (!canvas.Ok()) return;
    auto held = [&](int y) { return turned.pixels.data() + static_cast<std::size_t>(y) * dtw; };
    auto drawn = [&](int y) { return canvas.DeviceRow(y); };
    for (int y = 0; y < dth; ++y) std::memcpy(drawn(y), held(y), static_cast<std::size_t>(dtw) * sizeof(std::uint32_t));
    draw(canvas.dc());
    for (int y = 0; y < dth; ++y) std::memcpy(held(y), drawn(y), static_cast<std::size_t>(dtw) * sizeof(std::uint32_t));
  }

  // Vertical text: the icon upright at the header's top, then the characters
  // stacked below it, each centred across the header.
  void PaintVerticalContent(Turned& turned) const {
    HIMAGELIST icons = control.icons_;
    const int icon = icons ? TripleFor(page.fields.icons, state) : -1;
    const bool hasIcon = icon >= 0 && icon < ImageList_GetImageCount(icons);
    const std::string& c = page.fields.caption;
    if (!hasIcon && c.empty()) return;
    PaintTurned(turned, [&](HDC dc) {
      int y = startMargin;
      if (hasIcon) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(icons, &cx, &cy);
        ImageList_Draw(icons, icon, dc, (tw - cx) / 2, y, ILD_TRANSPARENT);
        y += cy + (c.empty() ? 0 : page.gap);
      }
      HGDIOBJ oldFont = SelectObject(dc, control.Font());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, textColour);
      for (std::size_t i = 0; i < c.size();) {
        const std::size_t n = (static_cast<unsigned char>(c[i]) >= 0x81 && i + 1 < c.size()) ? 2 : 1;
        SIZE size{};
        GetTextExtentPoint32A(dc, c.data() + i, static_cast<int>(n), &size);
        if (y + size.cy > th - endMargin) break;
        TextOutA(dc, (tw - size.cx) / 2, y, c.data() + i, static_cast<int>(n));
        y += size.cy;
        i += n;
      }
      SelectObject(dc, oldFont);
    });
  }

  // Copies the header's own device pixels into the back buffer.
  void Blit(const BackBuffer& out, const std::vector<std::uint32_t>& pixels,
            const std::vector<std::uint8_t>& mask) const {
    const int left = out.Grid().X(target.left), top = out.Grid().Y(target.top);
    const int width = out.DeviceWidth(), height = out.DeviceHeight();
    for (int y = 0; y < dth; ++y) {
      const int oy = top + y;
      if (oy < 0 || oy >= height) continue;
      std::uint32_t* row = out.DeviceRow(oy);
      for (int x = 0; x < dtw; ++x) {
        const int ox = left + x;
        const std::size_t k = static_cast<std::size_t>(y) * dtw + x;
        if (ox >= 0 && ox < width && mask[k]) row[ox] = pixels[k];
      }
    }
  }

  // Keeps the normal look for the next paint; a hot or selected look is not
  // kept, and the normal look must be drawn again once the header is neither.
  void Keep(Turned&& turned) {
    if (selected || hot) {
      page.dirty = true;
      return;
    }
    page.cache = std::move(turned.pixels);
    page.cacheMask = std::move(turned.mask);
    page.cacheSize = SIZE{dtw, dth};
    page.cacheGrid = GridKey(targetGrid);
    page.dirty = false;
  }
};

void CPageControl::DrawHeader(BackBuffer& back, int index) {
  HeaderPainter header(*this, index, back);
  if (header.Empty()) return;
  Page& page = header.page;
  if (header.CacheFits()) {
    header.Blit(back, page.cache, page.cacheMask);
    return;
  }
  header.Prepare();
  allocating_ = header.Bytes();
  BackBuffer src(header.grid, header.len, header.depth);
  if (!src.Ok()) return;
  std::vector<std::uint8_t> shape(static_cast<std::size_t>(header.dlen) * header.ddepth, 1);
  header.PaintBackground(src);
  header.PaintOutline(src, shape);
  header.PaintAccent(src);
  if (!header.upright && !header.vertical) header.PaintContent(src.dc(), header.len, header.depth);
  HeaderPainter::Turned turned = header.TurnOntoEdge(src, shape);
  if (header.upright)
    header.PaintTurned(turned, [&](HDC dc) { header.PaintContent(dc, header.tw, header.th); });
  if (header.vertical) header.PaintVerticalContent(turned);
  header.Blit(back, turned.pixels, turned.mask);
  header.Keep(std::move(turned));
}

void CPageControl::DrawFrame(HDC dc) {
  const COLORREF frame = units::ResolveColour(colours_.frame);
  HBRUSH b = CreateSolidBrush(frame);
  FrameRect(dc, &pageArea_, b);
  DeleteObject(b);
  const Page* current = PageAt(current_);
  if (mode_ == HeaderEdge::None || !current || current->row < 0) return;
  COLORREF opening = kLookSelected;
  if (style_ == 0) {
    const std::int32_t own = current->fields.colours[2];
    opening = units::ResolveColour(own != -1 ? static_cast<std::uint32_t>(own) : colours_.selectedHeader);
  }
  const RECT& s = selected_;
  RECT line{};
  switch (mode_) {
    case HeaderEdge::Top: line = RECT{s.left + 2, pageArea_.top, s.right - 1, pageArea_.top + 1}; break;
    case HeaderEdge::Bottom: line = RECT{s.left + 2, pageArea_.bottom - 1, s.right - 1, pageArea_.bottom}; break;
    case HeaderEdge::Left: line = RECT{pageArea_.left, s.top + 2, pageArea_.left + 1, s.bottom - 1}; break;
    case HeaderEdge::Right: line = RECT{pageArea_.right - 1, s.top + 2, pageArea_.right, s.bottom - 1}; break;
    default: break;
  }
  if (line.right > line.left && line.bottom > line.top) Fill(dc, line, opening);
}

void CPageControl::Paint() {
  if (g_painting) return;
  g_painting = true;
  {
    platform::PaintDC paint(hwnd_);
    RECT client{};
    GetClientRect(hwnd_, &client);
    const DeviceGrid grid = DeviceGrid::Of(paint);
    allocating_ = static_cast<std::size_t>(std::max(1, grid.X(client.right))) *
                  static_cast<std::size_t>(std::max(1, grid.Y(client.bottom))) * sizeof(std::uint32_t);
    BackBuffer back(grid, client.right, client.bottom);
    if (back.Ok()) {
      HDC dc = back.dc();
      HGDIOBJ oldFont = SelectObject(dc, Font());
      SetBkMode(dc, TRANSPARENT);
      Fill(dc, client, units::ResolveColour(colours_.back));
      if (layoutPending_) {
        Layout();
        if (current_ >= 0) ComputeSelectedRect();
      }
      if (!bare_) {
        for (const auto& row : rows_)
          for (int i : row)
            if (i != current_) DrawHeader(back, i);
        if (const Page* p = PageAt(current_); p && p->row >= 0 && mode_ != HeaderEdge::None) DrawHeader(back, current_);
        COLORREF fill = GetSysColor(COLOR_BTNFACE);
        if (const Page* p = PageAt(current_)) {
          if (style_ != 0) {
            fill = kLookSelected;
          } else {
            const std::int32_t own = p->fields.colours[2];
            fill = units::ResolveColour(own != -1 ? static_cast<std::uint32_t>(own) : colours_.page);
          }
        }
        Fill(dc, PageClientRect(), fill);
        DrawFrame(dc);
      }
      BitBlt(paint, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
      SelectObject(dc, oldFont);
    }
  }
  PlaceScrollButtons();
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) InvalidateRect(child, nullptr, TRUE);
  g_painting = false;
}

}  // namespace ondra::tessary
