// The program's CodeBase: its table of event subroutines.
#pragma once

#include "runtime/windows/events.h"

namespace veldrin {

const ondra::HandlerFn* CodeBase();

}  // namespace veldrin
