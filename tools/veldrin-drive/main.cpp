// veldrin-drive SCRIPT: the wizard on the headless backend, played by a
// script. The transcript goes to standard output.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "image.h"
#include "platform/framework.h"
#include "platform/gbk.h"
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
               "usage: veldrin-drive SCRIPT\n"
               "Runs the Veldrin wizard on the headless backend, played by the commands of SCRIPT\n"
               "(click, move, type, key, wait, answer, prop, shot), and prints a transcript.\n"
               "\n"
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
  // "--" ends the options, so that a script may be named with a leading dash.
  const char* path = nullptr;
  if (argc == 2 && argv[1][0] != '-') path = argv[1];
  if (argc == 3 && std::strcmp(argv[1], "--") == 0) path = argv[2];
  if (!path) {
    if (argc >= 2 && argv[1][0] == '-' && std::strcmp(argv[1], "--") != 0) {
      std::fprintf(stderr, "veldrin-drive: unknown option %s\n", argv[1]);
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

  platform::HeadlessBackend& backend = platform::UseHeadlessBackend();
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
  return code;
}
