/*
 * Assembles the program header once, on the first call to ProgramImage, inside a function-local
 * static Image. The Image constructor first links the library entries and then fills every header
 * field, pointing it at the constants, the code table, the window template and the Image's own
 * two-entry library array. PrepareProgram builds that image before it installs the form manager
 * and hands the header and Main to the runtime.
 */
#include "image.h"

#include "code_table.h"
#include "subroutines.h"
#include "runtime/core/commands.h"
#include "runtime/core/runtime_app.h"
#include "runtime/core/service_table.h"
#include "runtime/windows/form_manager.h"
#include "runtime/windows/win_form.h"
#include "units/core/edit_box.h"
#include "units/core/korvel.h"
#include "units/core/pic_box.h"
#include "units/extended/tessary.h"
#include "window_template_data.h"
#include "wizard.h"

namespace veldrin {
namespace {

constexpr std::uint32_t kRunMode = 3;
constexpr std::uint32_t kImageVersion = 0x00010182;

// Links the library entries that the image refers to: the kinds' interfaces
// and the core library's command table, which compiled code passes to
// CallCommand.
void LinkLibraries() {
  using namespace ondra::units;
  auto link = [](std::uint32_t kind, ondra::UnitInterfaceFn fn) {
    const ondra::UnitClass* cls = KorvelUnitKind(kind);
    // A kind that is unknown, or that already has an interface, is left as it is.
    if (cls && !cls->unitInterface) SetKorvelUnitInterface(kind, fn);
  };
  link(korvel_kind::kWindow, &ondra::WTWindow::UnitInterface);
  link(korvel_kind::kEditBox, &EditBoxUnitInterface);
  link(korvel_kind::kPicBox, &PicBoxUnitInterface);
  SetKorvelCommands(ondra::kCoreCommands, ondra::kCoreCommandCount);
  ondra::RegisterCoreCommands(1);
}

struct Image {
  // The header keeps a pointer to this array, so both live in the same static Image.
  const ondra::LibraryRecord* libraries[2] = {};
  ondra::ProgramHeader header;

  Image() {
    LinkLibraries();
    libraries[0] = &ondra::units::KorvelLibrary();
    libraries[1] = &ondra::tessary::TessaryLibrary();
    header.runMode = kRunMode;
    header.headerWord = 0;
    header.imageVersion = kImageVersion;
    header.codeBase = CodeBase();
    header.constants = &kConstants;
    header.constantsSize = sizeof kConstants;
    header.templateData = kWindowTemplate;
    header.templateSize = kWindowTemplateSize;
    header.libraryCount = 2;
    header.libraries = libraries;
    header.dllCommandCount = 0;
    header.subroutineCount = kSubroutineCount;
  }
};

}  // namespace

const ondra::ProgramHeader& ProgramImage() {
  // Built on the first call only; later calls return the same header.
  static const Image image;
  return image.header;
}

void PrepareProgram() {
  const ondra::ProgramHeader& header = ProgramImage();
  ondra::FormManager::Install();
  ondra::RuntimeApp::Instance().SetApplication(&header, &Main);
}

}  // namespace veldrin
