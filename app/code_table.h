// The program's CodeBase: its table of event subroutines.
#pragma once

#include "ondra/contract/events.h"

namespace veldrin {

const ondra::HandlerFn* CodeBase();

}  // namespace veldrin
