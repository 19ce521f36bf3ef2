// Helpers for the runtime core tests: catching the error box instead of ending
// the process.
#pragma once

#include <string>

#include "runtime/core/runtime_error.h"

namespace ondra::test {

// Thrown by the test box in place of ending the program.
struct BoxShown {
  std::string text;
  std::string caption;
  unsigned style;
};

inline int ThrowingBox(HWND, LPCSTR text, LPCSTR caption, UINT style) {
  throw BoxShown{text ? text : "", caption ? caption : "", style};
}

// Installs the throwing box for the lifetime of the object.
struct CatchErrorBox {
  CatchErrorBox() { SetErrorBoxFunction(&ThrowingBox); }
  ~CatchErrorBox() { SetErrorBoxFunction(nullptr); }
};

// Runs f and returns the box it raised; fails the test when none was raised.
template <typename F>
BoxShown ExpectBox(F&& f) {
  CatchErrorBox guard;
  try {
    f();
  } catch (const BoxShown& box) {
    return box;
  }
  ADD_FAILURE() << "no error box";
  return {};
}

inline std::string Hex(const std::string& s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// For death tests: prints the box as hex on standard error, then lets the
// program end.
inline int HexBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
  std::fprintf(stderr, "BOX[%s|%s]\n", Hex(caption).c_str(), Hex(text).c_str());
  return 1;
}

}  // namespace ondra::test
