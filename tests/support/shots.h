// Pictures that tests write. Every file a test writes goes into a temporary
// folder of the test binary's own, and every picture it writes is read back
// and compared with something: a committed golden picture within the
// tolerance of picture_file.h, or properties of its pixels.
//
// After an intended change of the drawing, run the test binary with
// ONDRA_UPDATE_GOLDEN=1 to write its golden pictures anew, and look at them
// before committing them. With ONDRA_KEEP_SHOTS=DIR the pictures go to DIR
// and stay there, for a person to look at.
#pragma once

#include <string>

#include "platform/headless.h"
#include "platform/wintypes.h"
#include "support/picture_file.h"

namespace testsupport {

// The path of `name` in this process's own temporary folder, made on first use
// under GoogleTest's TempDir() and removed with its files when the process
// ends.
std::string OutputPath(const std::string& name);

// Writes a top-level window (frame included) as a PNG named `name` into the
// output folder and reads it back; the picture is empty, and the test has
// failed, when either did not work. The picture's (0, 0) is the window's
// top-left corner.
Picture Shoot(platform::HeadlessBackend& hl, HWND topLevel, const std::string& name);

// The colour at a client point of `hwnd` in a picture of its top-level window
// (at a device scale, the device pixel at the point's top-left).
COLORREF ShotAt(const Picture& shot, HWND topLevel, HWND hwnd, int x, int y);

// Compares a picture with the golden picture at goldenPath within the
// tolerance; on a mismatch the test fails and says how many pixels differ.
// With ONDRA_UPDATE_GOLDEN set the golden picture is written instead.
void ExpectMatchesGolden(const Picture& shot, const std::string& goldenPath);

}  // namespace testsupport
