/*
 * Builds the parts of an in-memory program image and the fixture steps that bring the window
 * manager up on it. StartWindowManager comes first: it selects the headless backend, installs and
 * empties the form manager, and lowers event suppression to zero. InstallImage keeps the template
 * bytes and the header in the fixture, because the runtime is handed pointers into them, and then
 * initialises the runtime.
 */
#include "support/program_image.h"

#include <utility>

#include "runtime/core/runtime_app.h"
#include "runtime/windows/form_manager.h"

namespace testsupport {

namespace {
constexpr ondra::PropertyDescriptor P(std::uint16_t type) { return Property(type); }
}  // namespace

const ondra::PropertyDescriptor kWindowProperties[32] = {
    P(1001), P(1001), P(1001), P(1001), P(1005), P(1003), P(1003), P(1011),  // common
    P(1005), P(1006), P(1017), P(1009), P(1006), P(1012), P(1006), P(1003), P(1003), P(1003), P(1006), P(1003),
    P(1010), P(1003), P(1003), P(1003), P(1016), P(1001), P(1003), P(1003), P(1006), P(1003), P(1003), P(1005)};

ondra::UnitClass UnitKind(std::uint32_t flags, const ondra::PropertyDescriptor* properties, std::uint32_t count,
                          ondra::UnitInterfaceFn unitInterface) {
  ondra::UnitClass c;
  c.flags = flags;
  c.properties = properties;
  c.propertyCount = count;
  c.unitInterface = unitInterface;
  return c;
}

void ProgramImageTest::StartWindowManager() {
  hl = &platform::UseHeadlessBackend();
  ondra::FormManager::Install();
  ondra::FormManager::Instance().ClearForms();
  // RuntimeApp is one instance for the whole process, so suppression raised earlier in the process
  // would still hold; the loop below lowers it step by step to zero.
  ondra::RuntimeApp& app = ondra::RuntimeApp::Instance();
  while (app.EventSuppression() > 0) app.LowerEventSuppression();
}

void ProgramImageTest::StopWindowManager() {
  ondra::FormManager::Instance().ClearForms();
  // Pumping lets the backend handle the messages that dropping the forms has queued.
  hl->RunUntilIdle();
}

void ProgramImageTest::InstallImage(std::vector<std::uint8_t> bytes, const ondra::HandlerFn* codeBase,
                                    std::uint32_t subroutineCount, const ondra::LibraryRecord* const* libraries) {
  // header_ points into templateBytes_, so the bytes must stay put while the runtime uses them;
  // reassigning them moves the data, which is why the header is rebuilt right after.
  templateBytes_ = std::move(bytes);
  header_ = ondra::ProgramHeader{};
  header_.runMode = 3;
  header_.codeBase = codeBase;
  header_.subroutineCount = subroutineCount;
  header_.templateData = templateBytes_.data();
  header_.templateSize = static_cast<std::uint32_t>(templateBytes_.size());
  // The count is fixed at 1, so only libraries[0] is offered to the runtime.
  header_.libraryCount = 1;
  header_.libraries = libraries;
  // The application must be set before InitRuntime, and the header's address is kept, so the
  // fixture has to outlive the runtime's use of it.
  ondra::RuntimeApp::Instance().SetApplication(&header_, nullptr);
  ondra::RuntimeApp::Instance().InitRuntime();
}

}  // namespace testsupport
