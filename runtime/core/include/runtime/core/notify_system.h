// The runtime's notification entry for the support libraries.
#pragma once

#include <cstdint>

namespace ondra {

// Codes the runtime does not serve return 0; codes that belong to the window
// manager answer 0 ("not available") until one is installed.
std::intptr_t NotifySystem(std::int32_t code, std::intptr_t param1, std::intptr_t param2);

}  // namespace ondra
