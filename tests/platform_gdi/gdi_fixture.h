// A tiny memory canvas for exact-pixel tests of the drawing layer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi.h"

namespace gdi_test {

class MemoryCanvas {
 public:
  MemoryCanvas(int w, int h, COLORREF fill = 0xFFFFFF) : w_(w), h_(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bitmap);
    Fill(fill);
  }
  ~MemoryCanvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  void Fill(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, w_, h_};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  COLORREF Px(int x, int y) const { return GetPixel(dc, x, y); }
  // One character per pixel through a legend of colours ('?' for any other).
  std::string Rows(const std::vector<std::pair<char, COLORREF>>& legend) const {
    std::string out;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        char ch = '?';
        for (auto& [c, col] : legend)
          if (Px(x, y) == col) ch = c;
        out += ch;
      }
      out += '\n';
    }
    return out;
  }

  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;

 private:
  int w_, h_;
};

}  // namespace gdi_test
