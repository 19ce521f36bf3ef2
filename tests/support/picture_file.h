// A picture read from or written to a PNG file, and the tolerance within
// which two pictures count as the same: at most 0.5% of the pixels may
// differ, and only those by more than 8 in some channel count as differing
// (room for a font package that hints a glyph edge one shade differently).
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace testsupport {

// A picture as 0x00BBGGRR colours (COLORREF), row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;

  // CLR_INVALID outside the picture.
  COLORREF At(int x, int y) const;
};

bool ReadPng(const std::string& path, Picture* out);
bool WritePng(const Picture& picture, const std::string& path);

// Pixels whose largest channel difference is over 8; -1 when the sizes differ.
long CountDiffering(const Picture& a, const Picture& b);
bool WithinTolerance(const Picture& a, const Picture& b);

}  // namespace testsupport
