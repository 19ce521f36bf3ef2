// compare-png GOLDEN ACTUAL: exit status 0 when the two pictures are the same
// within the tolerance of picture_file.h, 1 when they differ, 2 when one
// cannot be read. With ONDRA_UPDATE_GOLDEN set, ACTUAL is written to GOLDEN
// instead.
#include <cstdio>
#include <cstdlib>

#include "support/picture_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: compare-png GOLDEN ACTUAL\n");
    return 2;
  }
  testsupport::Picture golden, actual;
  if (!testsupport::ReadPng(argv[2], &actual)) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  if (std::getenv("ONDRA_UPDATE_GOLDEN")) {
    if (testsupport::WritePng(actual, argv[1])) return 0;
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 2;
  }
  if (!testsupport::ReadPng(argv[1], &golden)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  if (testsupport::WithinTolerance(actual, golden)) return 0;
  long n = testsupport::CountDiffering(actual, golden);
  if (n < 0) {
    std::fprintf(stderr, "%s is %dx%d, %s %dx%d\n", argv[2], actual.width, actual.height, argv[1], golden.width,
                 golden.height);
  } else {
    std::fprintf(stderr, "%ld of %zu pixels of %s differ from %s\n", n, actual.pixels.size(), argv[2], argv[1]);
  }
  return 1;
}
