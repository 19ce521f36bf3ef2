// The window's background sound through the runtime's own sound service: a
// program image whose one library holds only the window kind, and one form.
#include <gtest/gtest.h>

#include "ondra/contract/program_image.h"
#include "ondra/contract/unit_interface.h"
#include "platform/headless.h"
#include "platform/sound.h"
#include "platform/user.h"
#include "runtime/core/notify_system.h"
#include "runtime/core/runtime_app.h"
#include "runtime/windows/form_manager.h"
#include "runtime/windows/template_writer.h"
#include "runtime/windows/win_form.h"
#include "wav_bytes.h"

namespace soundtest {
namespace {

using namespace ondra;

// The first form's WindowId; LoadForms gives each later form the next consecutive id.
constexpr std::uint32_t kMainWindow = 0x52010001;

// Only the type code differs between descriptors; the pointer fields stay null and the flags stay
// fixed.
constexpr PropertyDescriptor P(std::uint16_t type) { return PropertyDescriptor{nullptr, nullptr, nullptr, type, 0x8000, nullptr}; }
// The eight common properties, then the window's own 24.
const PropertyDescriptor kWindowProps[32] = {
    P(1001), P(1001), P(1001), P(1001), P(1005), P(1003), P(1003), P(1011), P(1005), P(1006), P(1017),
    P(1009), P(1006), P(1012), P(1006), P(1003), P(1003), P(1003), P(1006), P(1003), P(1010), P(1003),
    P(1003), P(1003), P(1016), P(1001), P(1003), P(1003), P(1006), P(1003), P(1003), P(1005)};

// A window unit kind built from the 32 descriptors and WTWindow's interface, so units of this kind
// are handled as windows.
UnitClass WindowKind() {
  UnitClass c;
  c.flags = 0x800000D0;
  c.properties = kWindowProps;
  c.propertyCount = 32;
  c.unitInterface = &WTWindow::UnitInterface;
  return c;
}
// These are kept at namespace scope because the program header stores pointers to them, and those
// pointers must stay valid for every test.
const UnitClass g_kinds[1] = {WindowKind()};

LibraryRecord Library() {
  LibraryRecord r;
  r.formatMark = 0x01312D65;
  r.unitKindCount = 1;
  r.unitKinds = g_kinds;
  return r;
}
const LibraryRecord g_library = Library();
const LibraryRecord* g_libraries[] = {&g_library};
// An empty handler table, used as the code base.
const HandlerFn g_noHandlers[1] = {};

class WindowSoundTest : public ::testing::Test {
 protected:
  // The headless backend, the form manager and the sound list are shared across tests. SetUp
  // clears any forms or sounds left by an earlier test.
  void SetUp() override {
    hl = &platform::UseHeadlessBackend();
    FormManager::Install();
    FormManager::Instance().ClearForms();
    platform::StopAllSounds();
  }
  // Clearing the forms queues work. RunUntilIdle lets that work run before the final
  // StopAllSounds.
  void TearDown() override {
    FormManager::Instance().ClearForms();
    hl->RunUntilIdle();
    platform::StopAllSounds();
  }

  // Loads one window with the given own properties as the start window.
  void Load(const KindProperties& properties) { LoadForms({properties}); }

  // One form per entry (WindowIds kMainWindow, kMainWindow + 1, ...), every
  // one loaded, the first as the start window.
  void LoadForms(const std::vector<KindProperties>& each) {
    // Each entry becomes one form holding a single 200x100 window unit. The id is taken from
    // forms.size() before the push, so the first form gets kMainWindow.
    std::vector<FormDescription> forms;
    for (const KindProperties& properties : each) {
      UnitDescription w;
      w.unitId = kWindowUnitId;
      w.typeId = kWindowTypeId;
      w.width = 200;
      w.height = 100;
      w.state = 1;
      w.properties = properties;
      FormDescription form;
      form.windowId = kMainWindow + static_cast<std::uint32_t>(forms.size());
      form.units = {w};
      forms.push_back(form);
    }
    // template_ and header_ are members because the header keeps pointers to the template data,
    // which must outlive the load. header_ is reset on every call.
    template_ = WriteWindowTemplate(forms);
    header_ = ProgramHeader{};
    header_.runMode = 3;
    header_.codeBase = g_noHandlers;
    header_.templateData = template_.data();
    header_.templateSize = static_cast<std::uint32_t>(template_.size());
    header_.libraryCount = 1;
    header_.libraries = g_libraries;
    // The application must be set and the runtime initialised before any form is loaded. The first
    // form then becomes the start window.
    RuntimeApp::Instance().SetApplication(&header_, nullptr);
    RuntimeApp::Instance().InitRuntime();
    FormManager::Instance().LoadStartWindow(kMainWindow);
    // The count starts at 1 because form 0 is already loaded as the start window. The rest are
    // loaded modeless from their form descriptions.
    for (std::uint32_t i = 1; i < each.size(); ++i) {
      FormManager& fm = FormManager::Instance();
      ASSERT_TRUE(fm.LoadForm(*fm.FindForm(kMainWindow + i), LoadMode::kLoad, Modality::kModeless, nullptr));
    }
    // Runs queued work, so the sounds started by loading are in the playing list before the test
    // checks it.
    hl->RunUntilIdle();
  }

  // Returns null if no form with kMainWindow is loaded.
  HWND WindowHandle() {
    WindowForm* form = FormManager::Instance().FindForm(kMainWindow);
    return form ? FormManager::UnitWindow(form->units[0]) : nullptr;
  }

  // Adding 8 skips the eight common properties and reaches the window's own property own on unit 0
  // of the first form.
  void SetOwn(std::int32_t own, std::uintptr_t value) {
    FormManager::Instance().WriteProperty(kMainWindow, 0, 8 + own, -1, value);
  }

  platform::HeadlessBackend* hl = nullptr;
  std::vector<std::uint8_t> template_;
  ProgramHeader header_{};
};

TEST_F(WindowSoundTest, AWavBackgroundPlaysWhileTheWindowLivesAndItsModeIsObeyed) {
  ASSERT_NE(RuntimeApp::Instance().GetSoundService(), nullptr) << "installed when the runtime is constructed";
  // 800 frames at 8000 Hz lasts 100 ms.
  Bytes wav = Wav(1, 8000, 8, 800);  // 100 ms
  Load({{window_property::kSound, wav}});
  auto playing = platform::PlayingSounds();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_TRUE(playing[0].loop);
  // With no play mode set, the background sound loops.
  EXPECT_EQ(playing[0].frameCount, 800u);

  // Play once: restarted, and over after its length.
  SetOwn(window_property::kSoundPlayMode, 1);
  playing = platform::PlayingSounds();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_FALSE(playing[0].loop);
  // 100 ms is exactly the sound's length, which is enough for it to end.
  hl->AdvanceTime(100);
  EXPECT_TRUE(platform::PlayingSounds().empty());

  // Mode 2 keeps it silent; looping again starts it again.
  SetOwn(window_property::kSoundPlayMode, 2);
  EXPECT_TRUE(platform::PlayingSounds().empty());
  SetOwn(window_property::kSoundPlayMode, 0);
  ASSERT_EQ(platform::PlayingSounds().size(), 1u);

  // The sound stops only after the destruction has been processed, which is why RunUntilIdle
  // follows.
  DestroyWindow(WindowHandle());
  hl->RunUntilIdle();
  EXPECT_TRUE(platform::PlayingSounds().empty()) << "stopped with the window";
}

TEST_F(WindowSoundTest, ClosingOneWindowStopsOnlyItsOwnSound) {
  Bytes first = Wav(1, 8000, 8, 800);
  // The second sound has 2 channels, which is how the sound left playing is told apart below.
  Bytes second = Wav(2, 8000, 16, 400);
  LoadForms({{{window_property::kSound, first}}, {{window_property::kSound, second}}});
  ASSERT_EQ(platform::PlayingSounds().size(), 2u);
  FormManager& fm = FormManager::Instance();
  DestroyWindow(FormManager::UnitWindow(fm.FindForm(kMainWindow)->units[0]));
  hl->RunUntilIdle();
  auto playing = platform::PlayingSounds();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(playing[0].channels, 2) << "the second window's sound plays on";
  // Muting the second window through its play mode stops it too.
  fm.WriteProperty(kMainWindow + 1, 0, 8 + window_property::kSoundPlayMode, -1, 2);
  EXPECT_TRUE(platform::PlayingSounds().empty());
}

TEST_F(WindowSoundTest, AMalformedWavIsNotPlayed) {
  Bytes wav = Wav(1, 8000, 8, 800);
  // Byte 22 is the low byte of the channel count: 12 bytes of RIFF header + 8 of chunk header + 2
  // of format tag. The high byte is already 0.
  wav[22] = 0;  // zero channels
  Load({{window_property::kSound, wav}});
  ASSERT_NE(WindowHandle(), nullptr);
  EXPECT_TRUE(platform::PlayingSounds().empty());
}

TEST_F(WindowSoundTest, LibrariesPlayAndStopThroughNotifications) {
  // The block that notification 2015 receives by pointer. As the checks below show, 2015 returns 1
  // when the sound plays and 0 when it is refused, and 2016 stops the sound.
  struct Request {
    const void* data;
    std::uint32_t length;
    std::int32_t playOnce;
  };
  Bytes wav = Wav(2, 22050, 16, 100);
  Request good{wav.data(), static_cast<std::uint32_t>(wav.size()), 0};
  // Cutting the file to 20 bytes ends it inside the format chunk's header, so ReadWav refuses it.
  Request bad{wav.data(), 20, 0};
  EXPECT_EQ(NotifySystem(2015, reinterpret_cast<std::intptr_t>(&good), 0), 1);
  EXPECT_EQ(NotifySystem(2015, reinterpret_cast<std::intptr_t>(&bad), 0), 0);
  EXPECT_EQ(platform::PlayingSounds().size(), 1u);
  NotifySystem(2016, 0, 0);
  EXPECT_TRUE(platform::PlayingSounds().empty());
}

}  // namespace
}  // namespace soundtest
