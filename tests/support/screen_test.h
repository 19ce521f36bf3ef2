// A headless screen for tests that drive windows: the backend with classic
// frames, one top-level window (`top`) that the fixture creates, and input,
// text and pixel helpers that speak in client points of any of its windows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "platform/user.h"

namespace testsupport {

// Starts a fresh headless backend with the classic frames installed, its
// windows drawn at the given device scale.
platform::HeadlessBackend& StartHeadlessScreen(double scale = 1.0);

// Registers a window class for a test's top-level window unless a class of
// that name exists: button-face background and the arrow cursor.
void RegisterTopClass(const char* name, WNDPROC proc, UINT style = CS_DBLCLKS);

// The window text of a window, in GBK bytes.
std::string WindowText(HWND hwnd);

class ScreenTest : public ::testing::Test {
 protected:
  POINT Screen(HWND hwnd, int x, int y);
  // Mouse and keyboard actions at client points of a window; each pumps the
  // queue.
  void Click(HWND hwnd, int x, int y);
  void Press(HWND hwnd, int x, int y);
  void Move(HWND hwnd, int x, int y);
  void Release(HWND hwnd, int x, int y);
  void Key(UINT vk);
  // The modifier is held while the key's messages are handled, as a person
  // holding it would: the queue is pumped after each transition.
  void Chord(UINT modifier, UINT vk);
  void Type(const char* utf8);

  static std::string Text(HWND hwnd) { return WindowText(hwnd); }
  static std::string Gbk(const char* utf8);

  // The colour of a client pixel of a window, read from the surface of `top`
  // (at a device scale, the device pixel at its top-left); CLR_INVALID outside
  // it.
  COLORREF At(HWND hwnd, int x, int y);

  platform::HeadlessBackend* hl = nullptr;
  HWND top = nullptr;
};

}  // namespace testsupport
