// Veldrin: the wizard in a real window.
#include <cstdio>
#include <string>

#include "image.h"
#include "platform/framework.h"
#include "platform/sdl.h"

int main(int argc, char** argv) {
  std::string error;
  if (!platform::UseSdlBackend(&error)) {
    std::fprintf(stderr, "veldrin: %s\n", error.c_str());
    return 1;
  }
  veldrin::PrepareProgram();
  return platform::RunFramework(argc, argv);
}
