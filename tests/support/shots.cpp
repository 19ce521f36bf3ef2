/*
 * Keeps test pictures in one output folder per process and checks them against golden files.
 * OutputPath creates the folder through a function-local static, so it is made on the first call
 * and its destructor runs at process exit. Shoot has the backend write a PNG, reads it back and
 * checks its size. ShotAt and ExpectMatchesGolden then work on the returned Picture, and a
 * mismatch is saved beside the shots.
 */
#include "support/shots.h"

#include "platform/backend.h"
#include "platform/device_scale.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/user.h"

namespace testsupport {
namespace {

// The folder is made once per process and goes with it, files and all.
class OutputFolder {
 public:
  OutputFolder() {
    // A non-empty value is used as the folder as it is; owned_ stays false, so the destructor
    // leaves the folder in place.
    if (const char* keep = std::getenv("ONDRA_KEEP_SHOTS"); keep && *keep) {
      path_ = keep;
      std::filesystem::create_directories(path_);
      return;
    }
    std::string pattern = ::testing::TempDir() + "ondra-test-XXXXXX";
    // mkdtemp fills in the XXXXXX in place. On failure path_ stays empty and nothing is removed
    // later.
    if (mkdtemp(pattern.data())) {
      path_ = pattern;
      owned_ = true;
    }
  }
  ~OutputFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of a destructor at exit.
    if (owned_) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool owned_ = false;
};

}  // namespace

std::string OutputPath(const std::string& name) {
  static OutputFolder folder;
  // An empty folder path marks the test failed, but a path is still returned.
  EXPECT_FALSE(folder.Path().empty()) << "no temporary folder for " << name;
  return folder.Path() + "/" + name;
}

Picture Shoot(platform::HeadlessBackend& hl, HWND topLevel, const std::string& name) {
  const std::string path = OutputPath(name);
  Picture shot;
  if (!hl.WritePng(topLevel, path.c_str())) {
    ADD_FAILURE() << "cannot write " << path;
    // An empty Picture is the failure signal, and ExpectMatchesGolden returns early on it.
    return {};
  }
  if (!ReadPng(path, &shot)) {
    ADD_FAILURE() << "cannot read back " << path;
    return {};
  }
  // Device pixels: the window's logical size at its scale.
  RECT r{};
  GetWindowRect(topLevel, &r);
  const platform::DeviceScale scale(platform::WindowScale(topLevel));
  // The width and height are checked against the window rectangle, frame included, converted to
  // device pixels at the window's scale.
  EXPECT_EQ(shot.width, scale.ToDevice(r.right - r.left)) << name;
  EXPECT_EQ(shot.height, scale.ToDevice(r.bottom - r.top)) << name;
  return shot;
}

COLORREF ShotAt(const Picture& shot, HWND topLevel, HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  RECT r{};
  GetWindowRect(topLevel, &r);
  const platform::DeviceScale scale(platform::WindowScale(topLevel));
  // Offsets are taken from the top-level window's corner, the shot's (0, 0); points outside the
  // shot give CLR_INVALID through Picture::At.
  return shot.At(scale.ToDevice(p.x - r.left), scale.ToDevice(p.y - r.top));
}

void ExpectMatchesGolden(const Picture& shot, const std::string& goldenPath) {
  if (shot.pixels.empty()) return;  // Shoot has failed the test already
  if (std::getenv("ONDRA_UPDATE_GOLDEN")) {
    std::error_code ignored;
    // The parent folder is created, so a golden can be written into a folder that does not exist
    // yet.
    std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path(), ignored);
    EXPECT_TRUE(WritePng(shot, goldenPath)) << "cannot write " << goldenPath;
    return;
  }
  Picture golden;
  // ASSERT_TRUE returns from this function only; the test itself goes on.
  ASSERT_TRUE(ReadPng(goldenPath, &golden)) << "cannot read " << goldenPath;
  if (WithinTolerance(shot, golden)) return;
  // The name comes from the golden's stem, so goldens/button.png is saved as button.actual.png in
  // the output folder.
  const std::string actual =
      OutputPath(std::filesystem::path(goldenPath).stem().string() + ".actual.png");
  WritePng(shot, actual);
  ADD_FAILURE() << CountDiffering(shot, golden) << " pixels differ from " << goldenPath << " (of "
                << shot.pixels.size() << "); the drawing is in " << actual
                << " (set ONDRA_KEEP_SHOTS=DIR to keep it)";
}

}  // namespace testsupport
