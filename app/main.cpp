// Veldrin: the wizard in a real window.
//
// The wizard itself takes no command line; like every Linux program it still
// answers --help and --version (without opening a display) and refuses
// anything else with a usage line and status 2.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image.h"
#include "platform/framework.h"
#include "platform/wayland.h"

namespace {

constexpr char kUsage[] = "usage: veldrin [--help | --version]\n";

void PrintHelp() {
  std::printf("%s", kUsage);
  std::printf(
      "\n"
      "Veldrin " VELDRIN_VERSION ", a desktop wizard for the undecided: give three choices,\n"
      "score them, write your views, rest the pointer on one, own up to your doubts,\n"
      "and read the answer. Esc or the window's close button ends it.\n"
      "\n"
      "  --help      print this help and exit\n"
      "  --version   print the version and exit\n"
      "\n"
      "Scale: the window is drawn at the screen's own resolution. The scale comes from\n"
      "ONDRA_SCALE (a number from 1 to 4, such as 1.5), else GDK_SCALE, else the X\n"
      "resource Xft.dpi divided by 96 (or the XSETTINGS window scaling factor when that\n"
      "is larger), else 1; it is snapped to eighths.\n"
      "Exit status: 0 after a normal close, 1 when no display can be opened,\n"
      "2 for a bad command line, 255 after a runtime error.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const char* arg = argv[1];
    if (argc == 2 && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)) {
      PrintHelp();
      return 0;
    }
    if (argc == 2 && std::strcmp(arg, "--version") == 0) {
      std::printf("veldrin " VELDRIN_VERSION "\n");
      return 0;
    }
    if (arg[0] == '-') {
      std::fprintf(stderr, "veldrin: unknown option '%s'\n%s", arg, kUsage);
    } else {
      std::fprintf(stderr, "veldrin: unexpected argument '%s'\n%s", arg, kUsage);
    }
    return 2;
  }
  // The window's class, which the desktop entry's StartupWMClass names, so that
  // docks and task bars match the running window to the installed program. A
  // class already set in the environment wins.
  setenv("SDL_VIDEO_X11_WMCLASS", VELDRIN_WM_CLASS, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", VELDRIN_APP_ID, 0);
  std::string error;
  if (!platform::UseDisplayBackend(VELDRIN_APP_ID, &error)) {
    std::fprintf(stderr, "veldrin: %s\n", error.c_str());
    return 1;
  }
  veldrin::PrepareProgram();
  return platform::RunFramework(argc, argv);
}
