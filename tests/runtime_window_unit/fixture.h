// A small image for the window unit's tests: library 1 holds the window kind
// and test kinds shaped like the core units the window treats specially
// (button, radio box, check box, label, a plain focusable unit); a subroutine
// table logs the events; each test runs on a fresh headless backend.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ondra/contract/program_image.h"
#include "platform/framework.h"
#include "platform/headless.h"
#include "runtime/windows/form_manager.h"
#include "runtime/windows/template_writer.h"
#include "runtime/windows/win_form.h"
#include "support/program_image.h"

namespace wutest {

using namespace ondra;

constexpr std::uint32_t kMainWindow = 0x52010001;
constexpr std::uint32_t kButton = 0x00010002;
constexpr std::uint32_t kRadio = 0x00010003;
constexpr std::uint32_t kCheck = 0x00010004;
constexpr std::uint32_t kLabel = 0x00010005;
constexpr std::uint32_t kPlain = 0x00010006;

// A test unit: a focusable child window with a caption and a check state
// that notes the keys and characters that reach it.
class Unit : public platform::Wnd {
 public:
  std::uint32_t unitKey = 0;
  bool isDefault = false;
  LRESULT checked = 0;
  std::string received;  // "k<vk>" for key-downs, "c<char>" for characters
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
};

// Everything the handlers saw: "<unit id hex>:<event>[:args]".
extern std::vector<std::string> g_log;
// What a handler returns: nothing, or a value.
extern bool g_returnValue;
extern std::int32_t g_value;

// A unit of a test kind; properties: 0 caption text, 1 default-button flag.
UnitDescription MakeUnit(std::uint32_t unitId, std::uint32_t kind, const std::string& caption,
                         std::uint32_t focusOrder = 0);
// The window with its own properties; every event bound to the logger.
UnitDescription MakeWindow(const KindProperties& properties, int width = 300, int height = 200);
// Binds events to the logger.
void BindAll(UnitDescription& unit, std::initializer_list<std::int32_t> events);

class WindowUnitTest : public testsupport::ProgramImageTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Installs one form and loads it as the start window.
  void Load(const std::vector<UnitDescription>& units);
  // Pumps through the application object, so that pre-translation runs.
  void Pump();
  void Key(UINT vk);  // down and up, pumping after each
  WindowForm& Form() { return *FormManager::Instance().FindForm(kMainWindow); }
  WTWindow* Window();
  HWND WindowHandle();
  Unit* UnitOf(std::uint32_t unitId);
};

// A 16 x 16, 32-bit icon file of one colour.
std::vector<std::uint8_t> SolidIconFile(std::uint32_t bgra);
// A 24-bit BMP file of w x h whose pixel (x, y) is colour(x, y) (0x00RRGGBB).
std::vector<std::uint8_t> BmpFile(int w, int h, std::uint32_t (*colour)(int x, int y));

}  // namespace wutest
