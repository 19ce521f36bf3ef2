// veldrin-drive SCRIPT: the wizard on the headless backend, played by a
// script. The transcript goes to standard output.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image.h"
#include "platform/framework.h"
#include "platform/gbk.h"
#include "platform/gdi_text.h"
#include "platform/headless.h"
#include "platform/msgbox.h"
#include "player.h"
#include "script.h"

namespace {

std::string Escaped(const std::string& gbk) {
  std::string out;
  for (char c : platform::Utf8FromGbk(gbk)) {
    if (c == '\n') out += "\\n";
    else if (c != '\r') out += c;
  }
  return out;
}

}  // namespace

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: veldrin-drive [--scale S] SCRIPT\n"
               "Runs the Veldrin wizard on the headless backend, played by the commands of SCRIPT\n"
               "(click, move, type, key, wait, answer, prop, shot), and prints a transcript.\n"
               "\n"
               "  --scale S  draw every window at S device pixels per logical pixel (1 to 4,\n"
               "             snapped to eighths); the script stays in logical coordinates and\n"
               "             shot writes device pixels\n"
               "  --help     show this help and exit\n"
               "  --version  show the version and exit\n");
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    Usage(stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("veldrin-drive %s\n", VELDRIN_DRIVE_VERSION);
    return 0;
  }
  platform::HeadlessOptions options;
  int at = 1;
  if (at + 1 < argc && std::strcmp(argv[at], "--scale") == 0) {
    char* end = nullptr;
    const double scale = std::strtod(argv[at + 1], &end);
    if (end == argv[at + 1] || *end || !(scale >= 1 && scale <= 4)) {
      std::fprintf(stderr, "veldrin-drive: --scale takes a number from 1 to 4, not %s\n", argv[at + 1]);
      return 2;
    }
    options.scale = scale;
    at += 2;
  }
  // "--" ends the options, so that a script may be named with a leading dash.
  const char* path = nullptr;
  if (argc == at + 1 && argv[at][0] != '-') path = argv[at];
  if (argc == at + 2 && std::strcmp(argv[at], "--") == 0) path = argv[at + 1];
  if (!path) {
    if (argc > at && argv[at][0] == '-' && std::strcmp(argv[at], "--") != 0) {
      std::fprintf(stderr, "veldrin-drive: unknown option %s\n", argv[at]);
    }
    Usage(stderr);
    return 2;
  }
  auto lines = veldrin::drive::ReadScript(path);
  if (!lines) {
    std::fprintf(stderr, "error: cannot read %s\n", path);
    return 2;
  }
  // The runtime moves into the program's folder; files the script names are
  // relative to where the driver started.
  char cwd[PATH_MAX];
  std::string base = getcwd(cwd, sizeof cwd) ? cwd : ".";

  platform::HeadlessBackend& backend = platform::UseHeadlessBackend(options);
  veldrin::drive::Player player(backend, std::move(*lines), base);
  backend.SetBlockHandler([&player](DWORD now, DWORD deadline) { player.OnBlocked(now, deadline); });
  platform::SetMessageBoxObserver([](HWND, const std::string& title, const std::string& text) {
    std::printf("box %s | %s\n", Escaped(title).c_str(), Escaped(text).c_str());
    std::fflush(stdout);
  });

  // A runtime error ends the process inside ExitProcess; the transcript still
  // gets its last line.
  platform::SetExitObserver([](UINT exitCode) {
    std::printf("exit %d\n", static_cast<int>(exitCode));
    std::fflush(stdout);
  });
  veldrin::PrepareProgram();
  const int code = platform::RunFramework(1, argv);
  platform::SetExitObserver(nullptr);
  std::printf("exit %d\n", code);
  std::fflush(stdout);
  // For the benchmarks: how much the glyph cache holds after the whole run.
  if (std::getenv("VELDRIN_DRIVE_GLYPH_BYTES"))
    std::fprintf(stderr, "glyph cache %llu bytes\n", platform::GlyphCacheBytes());
  return code;
}
