// The program image: the header that the runtime starts from, with the
// constants, the subroutine table, the window template and the library table.
#pragma once

#include "ondra/contract/program_image.h"

namespace veldrin {

// The image, assembled on first use: the two support libraries (Korvel,
// then Tessary) with every entry that the program needs from them.
const ondra::ProgramHeader& ProgramImage();

// Everything the program needs before the framework starts: the image, the
// window manager, and the runtime told of the program and its entry.
void PrepareProgram();

}  // namespace veldrin
