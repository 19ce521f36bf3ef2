// Plays the runtime's side for the core units: a headless screen with a form
// window (a framework window, so control notifications are reflected back to
// the units), a NotifySystem stand-in that records raised events and
// destruction notices, and calls through each kind's UnitInterface.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/framework.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"
#include "support/notify_recorder.h"
#include "support/screen_test.h"
#include "units/core/korvel.h"
#include "units/core/unit_base.h"

namespace unitstest {

using ondra::PropertyPair;
using ondra::UnitInterfaceFn;
using testsupport::RaisedEvent;

// A raised event counts as delivered only when a test's handler takes it.
struct Runtime : testsupport::NotifyRecord {
  // Set in the constructor, so the fresh Runtime that SetUp assigns starts with the flag off as
  // well.
  Runtime() { deliveredWithoutHandler = false; }
  // Each event adds 1 when both its unit key and its event number match, and 0 otherwise; with no
  // match the count is 0.
  int Count(std::uint32_t unitKey, std::int32_t event) const {
    int n = 0;
    for (const RaisedEvent& e : events) n += e.unitKey == unitKey && e.event == event;
    return n;
  }
};

// One function-local instance is shared by every test: SetUp resets it by assignment and points
// the recorder at it, and TearDown detaches it again.
inline Runtime& Rt() {
  static Runtime r;
  return r;
}

// The form window: a framework window so that BN_CLICKED and the control
// colours come back to the unit objects.
class FormWnd : public platform::Wnd {};

// The window key passed to every unit created through this fixture.
constexpr std::uint32_t kWindowKey = 0x52010001;

class UnitsTest : public testsupport::ScreenTest {
 protected:
  // The headless screen must exist before any class is registered or the form is made, and the
  // Runtime is reset and hooked to the recorder before the library receives the recording notify
  // function, so every event raised from then on is recorded.
  void SetUp() override {
    hl = &testsupport::StartHeadlessScreen();
    platform::RegisterStandardControls();
    testsupport::RegisterTopClass("UnitsTestForm", &platform::FrameworkWndProc);
    Rt() = Runtime{};
    testsupport::RecordNotificationsIn(&Rt());
    ondra::units::KorvelNotifyLibrary(1, reinterpret_cast<std::intptr_t>(&testsupport::RecordingNotifySystem), 0);
    // WS_POPUP makes the form a top-level window at screen position 20,20, 400 by 300; the unit
    // positions in the tests are client coordinates inside it.
    ASSERT_TRUE(form.CreateEx(0, "UnitsTestForm", "units", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300, nullptr,
                              nullptr));
    top = form.Handle();
    // Flushes the creation and show messages, so each test starts with a painted form.
    hl->RunUntilIdle();
  }
  void TearDown() override {
    // Destroying the form also destroys the units created as its children, and the loop then
    // delivers the messages that destruction posts, before the recorder is detached.
    form.DestroyWindow();
    hl->RunUntilIdle();
    testsupport::RecordNotificationsIn(nullptr);
  }

  // The returned function answers each unit_request with the matching entry point, which the
  // helpers below cast to its type.
  static UnitInterfaceFn Kind(std::uint32_t n) { return ondra::units::KorvelUnitKind(n)->unitInterface; }

  // Creates a unit as the window manager does, and shows it.
  void* Create(std::uint32_t kind, const std::vector<std::uint8_t>& data, int x, int y, int w, int h,
               HWND parent = nullptr, std::uint32_t unitKey = 0) {
    auto create = reinterpret_cast<ondra::CreateUnitFn>(Kind(kind)(ondra::unit_request::kCreateUnit));
    // Ids step by 10 from 1010: the first unit gets 1010, the second 1020. Without a unitKey, the
    // key is 0x16010000 plus that id.
    const UINT id = 1000 + 10 * ++created_;
    // An empty vector is passed as a null pointer with length 0, and the tests rely on that for a
    // unit that holds the kind's defaults.
    void* unit = create(data.empty() ? nullptr : data.data(), static_cast<std::int32_t>(data.size()), WS_TABSTOP,
                        form.Handle(), id, nullptr, x, y, w, h, kWindowKey, unitKey ? unitKey : 0x16010000 + id, 0, 0);
    // A failed creation returns nullptr, and nothing is reparented or shown.
    if (unit) {
      // The reparenting happens after creation under the form, and before the first show.
      if (parent) SetParent(Hwnd(unit), parent);
      ShowWindow(Hwnd(unit), SW_SHOW);
      hl->RunUntilIdle();
    }
    return unit;
  }
  // Relies on every unit pointer being a platform::Wnd object.
  static HWND Hwnd(void* unit) { return static_cast<platform::Wnd*>(unit)->Handle(); }
  static std::uint32_t Key(void* unit) { return ondra::units::UnitBase::From<ondra::units::UnitBase>(unit)->UnitKey(); }

  // The loop runs after the write, so any repaint or re-creation the write queued has happened
  // before the caller checks; the return value is handed back unchanged, and write_effect_test
  // reads 1 as a request for re-creation.
  std::int32_t Put(std::uint32_t kind, void* unit, std::int32_t own, PropertyPair value) {
    auto put = reinterpret_cast<ondra::PutPropertyFn>(Kind(kind)(ondra::unit_request::kPutProperty));
    std::int32_t r = put(unit, own, &value, nullptr);
    hl->RunUntilIdle();
    return r;
  }
  std::int32_t PutWord(std::uint32_t kind, void* unit, std::int32_t own, std::int64_t v) {
    // The value is cut to 32 bits and zero-extended into the first half of the pair, with 0 as the
    // second half: -5 arrives as 0xFFFFFFFB.
    return Put(kind, unit, own, PropertyPair{static_cast<std::uintptr_t>(static_cast<std::uint32_t>(v)), 0});
  }
  std::int32_t PutBytes(std::uint32_t kind, void* unit, std::int32_t own, const std::vector<std::uint8_t>& b) {
    // Passes the vector's address and byte count, so the vector must outlive the call.
    return Put(kind, unit, own, PropertyPair{reinterpret_cast<std::uintptr_t>(b.data()), b.size()});
  }
  PropertyPair Get(std::uint32_t kind, void* unit, std::int32_t own) {
    auto get = reinterpret_cast<ondra::GetPropertyFn>(Kind(kind)(ondra::unit_request::kGetProperty));
    PropertyPair out;
    // Any answer other than 1 is reported as a failure that names the property, but out is still
    // returned.
    EXPECT_EQ(get(unit, own, &out), 1) << "own property " << own;
    return out;
  }
  std::int32_t GetWord(std::uint32_t kind, void* unit, std::int32_t own) {
    // Only the low 32 bits of the first half are read, as a signed value.
    return static_cast<std::int32_t>(Get(kind, unit, own).first);
  }
  std::vector<std::uint8_t> Save(std::uint32_t kind, void* unit) {
    auto save = reinterpret_cast<ondra::SaveKindDataFn>(Kind(kind)(ondra::unit_request::kSaveKindData));
    std::int32_t n = 0;
    // The block and its length in n come back together; the bytes are copied out before std::free
    // releases the block, so the caller holds only the vector.
    void* block = save(unit, &n);
    EXPECT_NE(block, nullptr);
    if (!block) return {};
    std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(block), static_cast<std::uint8_t*>(block) + n);
    std::free(block);
    return out;
  }

  // Created in SetUp and destroyed in TearDown, so each test gets a fresh form.
  FormWnd form;
  // Counts the units created in the current test, which feeds the ids in Create.
  int created_ = 0;
};

// A 24-bit BMP of w x h pixels of one colour.
inline std::vector<std::uint8_t> SolidBmp(int w, int h, COLORREF colour) {
  // BMP rows are padded to a multiple of 4 bytes: w = 3 gives 9 bytes, rounded up to 12.
  const int row = (w * 3 + 3) & ~3;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(row * h);
  std::vector<std::uint8_t> b;
  // Both writers emit little-endian bytes, as the BMP headers require.
  auto u16 = [&](std::uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  b.push_back('B'), b.push_back('M');
  // The file size is the 54 header bytes (a 14-byte file header plus a 40-byte info header) plus
  // the pixels, and the pixel data starts at offset 54.
  u32(54 + pixelBytes), u32(0), u32(54);                                // file header
  u32(40), u32(static_cast<std::uint32_t>(w)), u32(static_cast<std::uint32_t>(h));  // info header
  // One plane, 24 bits per pixel, no compression, the pixel byte count, the two resolution fields,
  // then no palette entries.
  u16(1), u16(24), u32(0), u32(pixelBytes), u32(2835), u32(2835), u32(0), u32(0);
  for (int y = 0; y < h; ++y) {
    // BMP stores each pixel as blue, green, red, so the channels are written in that order.
    for (int x = 0; x < w; ++x) b.push_back(GetBValue(colour)), b.push_back(GetGValue(colour)), b.push_back(GetRValue(colour));
    for (int pad = w * 3; pad < row; ++pad) b.push_back(0);
  }
  return b;
}

}  // namespace unitstest
