// Painting: double-buffered through a 32-bit memory bitmap of the client
// size. Each header is drawn in the top orientation (its length along x, its
// outer edge on row 0) and then turned onto its edge pixel by pixel; only the
// pixels that belong to the header's shape are copied in, so slanted headers
// leave their neighbours alone.
#include <algorithm>
#include <cstring>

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

// A 32-bit top-down DIB section selected into its own memory DC; its pixels
// are reachable directly.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  std::uint32_t* bits = nullptr;
  int width = 0, height = 0;

  Canvas(int w, int h) : width(std::max(w, 1)), height(std::max(h, 1)) {
    BITMAPINFO info = platform::TopDownDib32(width, height);
    void* p = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<std::uint32_t*>(p);
    if (bitmap) old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    if (dc) {
      if (old) SelectObject(dc, old);
      DeleteDC(dc);
    }
    if (bitmap) DeleteObject(bitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  bool Ok() const { return dc && bits; }
  std::uint32_t& At(int x, int y) { return bits[static_cast<std::size_t>(y) * width + x]; }
};

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// 64 bands from first at the top to second at the bottom.
void Gradient(HDC dc, const RECT& r, COLORREF first, COLORREF second) {
  const int h = r.bottom - r.top;
  for (int i = 0; i < 64; ++i) {
    const int y0 = r.top + h * i / 64, y1 = r.top + h * (i + 1) / 64;
    if (y1 <= y0) continue;
    auto ch = [&](int shift) {
      const int a = (first >> shift) & 0xFF, b = (second >> shift) & 0xFF;
      return static_cast<COLORREF>((a * (64 - i) + b * i) / 64) << shift;
    };
    Fill(dc, RECT{r.left, y0, r.right, y1}, ch(0) | ch(8) | ch(16));
  }
}

}  // namespace

struct CPageControl::BackBuffer {
  Canvas canvas;
  BackBuffer(int w, int h) : canvas(w, h) {}
};

void CPageControl::DrawHeader(BackBuffer& back, int index) {
  Page& page = *pages_[static_cast<std::size_t>(index)];
  const bool selected = index == current_;
  const bool hot = index == hot_ && !selected;
  const RECT target = selected ? selected_ : page.header;
  const int tw = target.right - target.left, th = target.bottom - target.top;
  if (tw <= 0 || th <= 0) return;
  const bool horizontal = mode_ == HeaderEdge::Top || mode_ == HeaderEdge::Bottom;
  const int len = horizontal ? tw : th;
  const int depth = horizontal ? th : tw;
  Canvas& out = back.canvas;
  const std::size_t headerBytes = static_cast<std::size_t>(tw) * static_cast<std::size_t>(th);

  auto blit = [&](const std::vector<std::uint32_t>& pixels, const std::vector<std::uint8_t>& mask) {
    for (int y = 0; y < th; ++y) {
      const int oy = target.top + y;
      if (oy < 0 || oy >= out.height) continue;
      for (int x = 0; x < tw; ++x) {
        const int ox = target.left + x;
        const std::size_t k = static_cast<std::size_t>(y) * tw + x;
        if (ox >= 0 && ox < out.width && mask[k]) out.At(ox, oy) = pixels[k];
      }
    }
  };
  if (!selected && !hot && !page.dirty && page.cacheSize.cx == tw && page.cacheSize.cy == th) {
    blit(page.cache, page.cacheMask);
    return;
  }

  const HeaderState state = selected ? HeaderState::Selected : hot ? HeaderState::Hot : HeaderState::Normal;
  const int s = static_cast<int>(state);
  const COLORREF back_ = units::ResolveColour(colours_.back);
  const COLORREF frame = units::ResolveColour(colours_.frame);
  const std::uint32_t controlColours[3] = {colours_.header, colours_.hotHeader, colours_.selectedHeader};
  const std::uint32_t gradients[3] = {colours_.gradient, colours_.hotGradient, colours_.selectedGradient};
  const std::uint32_t texts[3] = {colours_.text, colours_.hotText, colours_.selectedText};

  // Where in its row the header stands decides the slanted insets.
  bool firstInRow = false, lastInRow = false;
  if (page.row >= 0) {
    const auto& row = rows_[static_cast<std::size_t>(page.row)];
    firstInRow = !row.empty() && row.front() == index;
    lastInRow = !row.empty() && row.back() == index;
  }
  const int hh = depth_;
  const bool slanted = shape_ == 1;
  const int insetStart = slanted ? (firstInRow ? hh / 2 : hh / 4) : 0;
  const int insetEnd = slanted ? (lastInRow ? hh / 2 : hh / 4) : 0;

  allocating_ = headerBytes * sizeof(std::uint32_t);
  Canvas src(len, depth);
  if (!src.Ok()) return;
  std::vector<std::uint8_t> shape(static_cast<std::size_t>(len) * depth, 1);
  Fill(src.dc, RECT{0, 0, len, depth}, back_);

  // ---- background
  RECT body{slanted ? 0 : 1, 0, len, depth};
  if (style_ == 0) {
    const std::int32_t own = page.fields.colours[s];
    const COLORREF colour = units::ResolveColour(own != -1 ? static_cast<std::uint32_t>(own) : controlColours[s]);
    if (gradient_) {
      const COLORREF light = customGradient_ ? units::ResolveColour(gradients[s]) : TowardsWhite(colour, 0.7);
      Gradient(src.dc, body, light, colour);
    } else {
      Fill(src.dc, body, colour);
    }
  } else {
    const LookPair look = selected ? LookPair{kLookSelected, kLookSelected} : kLooks[std::clamp(style_, 1, 3)];
    Gradient(src.dc, body, look.top, look.bottom);
  }
  if (pictures_) {
    const int picture = TripleFor(page.fields.pictures, state);
    if (picture >= 0 && picture < ImageList_GetImageCount(pictures_))
      ImageList_Draw(pictures_, picture, src.dc, 0, 0, ILD_TRANSPARENT);
  }

  // ---- outline, open towards the page
  if (slanted) {
    for (int y = 0; y < depth; ++y) {
      const int left = insetStart - insetStart * y / std::max(1, depth);
      const int right = len - insetEnd + insetEnd * y / std::max(1, depth);
      for (int x = 0; x < len; ++x) {
        const bool inside = x >= left && x < right;
        shape[static_cast<std::size_t>(y) * len + x] = inside;
        if (inside && (y == 0 || x == left || x == right - 1)) src.At(x, y) = Px(frame);
      }
    }
  } else {
    for (int x = 2; x <= len - 2; ++x) src.At(x, 0) = Px(frame);
    for (int y = 1; y < depth; ++y) {
      src.At(1, y) = Px(frame);
      src.At(len - 1, y) = Px(frame);
    }
    if (depth > 1) {
      src.At(2, 1) = Px(frame);
      src.At(len - 2, 1) = Px(frame);
    }
    src.At(1, 0) = Px(back_);
    src.At(len - 1, 0) = Px(back_);
  }

  // ---- accent of the built-in looks
  if (style_ != 0 && (hot || selected) && depth > 3) {
    const COLORREF dark = style_ == 2 ? 0x2572CF : 0x2C8BE6;
    const COLORREF light = style_ == 2 ? 0x5896E3 : 0x3CC8FF;
    for (int x = 3; x <= len - 3; ++x) src.At(x, 0) = Px(dark);
    if (len > 6) {
      src.At(3, 0) = Px(TowardsWhite(dark, 0.3));
      src.At(len - 3, 0) = Px(TowardsWhite(dark, 0.3));
    }
    for (int y = 1; y <= 2; ++y)
      for (int x = 2; x <= len - 2; ++x) src.At(x, y) = Px(light);
  }

  // ---- icon and caption
  const bool vertical = verticalText_ && !horizontal;
  const bool grey = !IsWindowEnabled(hwnd_) || !page.fields.enabled;
  const COLORREF textColour = grey ? kDisabledText : units::ResolveColour(texts[s]);
  const int startMargin = slanted ? (firstInRow ? hh / 2 + 2 : hh / 4 + 2) : 6;
  const int endMargin = slanted ? (lastInRow ? hh / 2 + 2 : hh / 4 + 2) : 4;
  // Icon and one-line caption across a header of this length and depth.
  auto drawContent = [&](HDC dc, int length, int across, bool withText) {
    const int content = std::max(0, MeasureContent(page));
    int x = startMargin;
    if (textAlign_ == 0) x = std::max(startMargin, (length - content) / 2);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    if (icons_) {
      const int icon = TripleFor(page.fields.icons, state);
      int cx = 0, cy = 0;
      ImageList_GetIconSize(icons_, &cx, &cy);
      if (icon >= 0 && icon < ImageList_GetImageCount(icons_)) {
        ImageList_Draw(icons_, icon, dc, x, (across - cy) / 2, ILD_TRANSPARENT);
        x += cx + (page.fields.caption.empty() ? 0 : page.gap);
      }
    }
    if (withText && !page.fields.caption.empty()) {
      RECT textRect{x, 0, length - endMargin, across};
      SetTextColor(dc, textColour);
      DrawTextA(dc, page.fields.caption.data(), static_cast<int>(page.fields.caption.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    SelectObject(dc, oldFont);
  };
  // Bottom headers are mirrored, but their icon and caption stay upright:
  // they are drawn after the turn.
  const bool upright = mode_ == HeaderEdge::Bottom;
  if (!upright && !vertical) drawContent(src.dc, len, depth, true);

  // ---- onto the edge
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(tw) * th);
  std::vector<std::uint8_t> mask(pixels.size());
  for (int sy = 0; sy < depth; ++sy) {
    for (int sx = 0; sx < len; ++sx) {
      int dx = sx, dy = sy;
      switch (mode_) {
        case HeaderEdge::Bottom: dy = depth - 1 - sy; break;
        case HeaderEdge::Left: dx = sy, dy = len - 1 - sx; break;     // a quarter turn anticlockwise
        case HeaderEdge::Right: dx = depth - 1 - sy, dy = sx; break;  // a quarter turn clockwise
        default: break;
      }
      const std::size_t k = static_cast<std::size_t>(dy) * tw + dx;
      pixels[k] = src.At(sx, sy);
      mask[k] = shape[static_cast<std::size_t>(sy) * len + sx];
    }
  }
  if (upright) {
    Canvas turned(tw, th);
    if (turned.Ok()) {
      std::memcpy(turned.bits, pixels.data(), pixels.size() * sizeof(std::uint32_t));
      drawContent(turned.dc, tw, th, true);
      std::memcpy(pixels.data(), turned.bits, pixels.size() * sizeof(std::uint32_t));
    }
  }
  const int verticalIcon = icons_ ? TripleFor(page.fields.icons, state) : -1;
  const bool hasIcon = verticalIcon >= 0 && verticalIcon < ImageList_GetImageCount(icons_);
  if (vertical && (hasIcon || !page.fields.caption.empty())) {
    // Vertical text: the icon upright at the header's top, then the
    // characters stacked below it, each centred across the header.
    Canvas turned(tw, th);
    if (turned.Ok()) {
      std::memcpy(turned.bits, pixels.data(), pixels.size() * sizeof(std::uint32_t));
      int y = startMargin;
      if (hasIcon) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(icons_, &cx, &cy);
        ImageList_Draw(icons_, verticalIcon, turned.dc, (tw - cx) / 2, y, ILD_TRANSPARENT);
        y += cy + (page.fields.caption.empty() ? 0 : page.gap);
      }
      HGDIOBJ f = SelectObject(turned.dc, Font());
      SetBkMode(turned.dc, TRANSPARENT);
      SetTextColor(turned.dc, textColour);
      const std::string& c = page.fields.caption;
      for (std::size_t i = 0; i < c.size();) {
        const std::size_t n = (static_cast<unsigned char>(c[i]) >= 0x81 && i + 1 < c.size()) ? 2 : 1;
        SIZE size{};
        GetTextExtentPoint32A(turned.dc, c.data() + i, static_cast<int>(n), &size);
        if (y + size.cy > th - endMargin) break;
        TextOutA(turned.dc, (tw - size.cx) / 2, y, c.data() + i, static_cast<int>(n));
        y += size.cy;
        i += n;
      }
      SelectObject(turned.dc, f);
      std::memcpy(pixels.data(), turned.bits, pixels.size() * sizeof(std::uint32_t));
    }
  }
  blit(pixels, mask);
  if (!selected && !hot) {
    page.cache = std::move(pixels);
    page.cacheMask = std::move(mask);
    page.cacheSize = SIZE{tw, th};
    page.dirty = false;
  } else {
    // The normal look must be drawn again once the header is neither.
    page.dirty = true;
  }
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
    allocating_ = static_cast<std::size_t>(client.right) * static_cast<std::size_t>(client.bottom) *
                  sizeof(std::uint32_t);
    BackBuffer back(client.right, client.bottom);
    if (back.canvas.Ok()) {
      HDC dc = back.canvas.dc;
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
