// The form catalogue: the main window and every unit in it, as the window
// template describes them.
#pragma once

#include <vector>

#include "runtime/windows/template_writer.h"

namespace veldrin::catalogue {

// The program's one form, its units in record order, every text in GBK and
// every KindData written by its kind's own writer.
std::vector<ondra::FormDescription> MainWindowForms();

}  // namespace veldrin::catalogue
