// A headless screen with one form window (a framework window, so that its
// children's notifications are reflected back to them, as on a real form)
// and a stand-in for the runtime's NotifySystem that records raised events
// and destruction notices and lends heap blocks for saved KindData.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/framework.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"
#include "support/notify_recorder.h"
#include "support/screen_test.h"
#include "units/core/unit_base.h"

namespace unitstest {

using ondra::PropertyPair;
using ondra::UnitInterfaceFn;
using testsupport::RaisedEvent;

// Count totals recorded events of one kind; a unitKey of 0 matches every unit, so Count(e) counts
// e across all units while Count(e, k) counts only those raised by unit k.
struct RuntimeRecord : testsupport::NotifyRecord {
  int Count(std::int32_t event, std::uint32_t unitKey = 0) const {
    int n = 0;
    for (const RaisedEvent& e : events)
      if (e.event == event && (!unitKey || e.unitKey == unitKey)) ++n;
    return n;
  }
};

// One record lives for the whole test run; SetUp assigns it an empty RuntimeRecord and points
// recording at it, so counts never carry over from one test to the next.
inline RuntimeRecord& Runtime() {
  static RuntimeRecord r;
  return r;
}

// Handed to the units through SetNotifySystem in SetUp; Save also calls it directly with code 2025
// and a saved block's address to pass that block back.
constexpr auto FakeNotifySystem = &testsupport::RecordingNotifySystem;

// The form window: a framework window of a framework class.
class FormWindow : public platform::Wnd {};

class UnitTest : public testsupport::ScreenTest {
 protected:
  // Order matters: the headless screen must exist before classes are registered and the form is
  // created, and the notify system is set before any test creates a unit, so every event a unit
  // raises is recorded.
  void SetUp() override {
    hl = &testsupport::StartHeadlessScreen();
    platform::RegisterStandardControls();
    testsupport::RegisterTopClass("UnitTestForm", platform::FrameworkWndProc);
    Runtime() = RuntimeRecord{};
    testsupport::RecordNotificationsIn(&Runtime());
    ondra::units::SetNotifySystem(FakeNotifySystem);
    form = std::make_unique<FormWindow>();
    ASSERT_TRUE(form->CreateEx(0, "UnitTestForm", "form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 320,
                               nullptr, nullptr));
    top = form->Handle();
    hl->RunUntilIdle();
  }
  // The form, and with it every unit on it, is destroyed and the queue drained while recording is
  // still on, so destruction notices are captured; only then are the notify system and recording
  // cleared.
  void TearDown() override {
    form.reset();
    hl->RunUntilIdle();
    ondra::units::SetNotifySystem(nullptr);
    testsupport::RecordNotificationsIn(nullptr);
  }

  // Creates a unit through its interface on the form and shows it, as the
  // window manager does.
  void* Create(UnitInterfaceFn kind, const std::vector<std::uint8_t>& data, int x, int y, int w, int h,
               std::uint32_t unitKey, DWORD style = WS_TABSTOP, HWND parent = nullptr, UINT id = 100) {
    // The kind function answers a request number with an entry point, cast here to the creation
    // signature; empty data goes in as a null pointer with length 0, and a null parent means the
    // form.
    auto create = reinterpret_cast<ondra::CreateUnitFn>(kind(ondra::unit_request::kCreateUnit));
    void* unit = create(data.empty() ? nullptr : data.data(), static_cast<std::int32_t>(data.size()), style,
                        parent ? parent : top, id, nullptr, x, y, w, h, 7, unitKey, 0, 0);
    // A null unit means creation refused the KindData, so there is nothing to show.
    if (unit) {
      ShowWindow(Hwnd(unit), SW_SHOWNA);
      hl->RunUntilIdle();
    }
    return unit;
  }
  static HWND Hwnd(void* unit) { return static_cast<platform::Wnd*>(unit)->Handle(); }

  static std::int32_t Put(UnitInterfaceFn kind, void* unit, std::int32_t index, std::uintptr_t first,
                          std::uintptr_t second = 0) {
    auto put = reinterpret_cast<ondra::PutPropertyFn>(kind(ondra::unit_request::kPutProperty));
    PropertyPair v{first, second};
    // Starts at a nonzero value so that the check below proves the put wrote 0 rather than leaving
    // it untouched.
    std::int32_t out = 7;
    std::int32_t r = put(unit, index, &v, &out);
    EXPECT_EQ(out, 0);
    return r;
  }
  static std::int32_t PutText(UnitInterfaceFn kind, void* unit, std::int32_t index, const std::string& text) {
    return Put(kind, unit, index, reinterpret_cast<std::uintptr_t>(text.c_str()));
  }
  static std::int32_t PutBytes(UnitInterfaceFn kind, void* unit, std::int32_t index,
                               const std::vector<std::uint8_t>& bytes) {
    // The pointer travels in first and the length in second; an empty vector gives length 0.
    return Put(kind, unit, index, reinterpret_cast<std::uintptr_t>(bytes.data()), bytes.size());
  }
  static PropertyPair Get(UnitInterfaceFn kind, void* unit, std::int32_t index) {
    auto get = reinterpret_cast<ondra::GetPropertyFn>(kind(ondra::unit_request::kGetProperty));
    PropertyPair out{};
    // A getter answers 1 for a property it knows; the message names the index when it does not.
    EXPECT_EQ(get(unit, index, &out), 1) << "property " << index;
    return out;
  }
  static std::int32_t GetInt(UnitInterfaceFn kind, void* unit, std::int32_t index) {
    return static_cast<std::int32_t>(Get(kind, unit, index).first);
  }
  static std::string GetText(UnitInterfaceFn kind, void* unit, std::int32_t index) {
    PropertyPair p = Get(kind, unit, index);
    // A null text pointer reads as an empty string.
    return p.first ? std::string(reinterpret_cast<const char*>(p.first)) : std::string();
  }
  static std::vector<std::uint8_t> GetBytes(UnitInterfaceFn kind, void* unit, std::int32_t index) {
    PropertyPair p = Get(kind, unit, index);
    if (!p.first) return {};
    auto* b = reinterpret_cast<const std::uint8_t*>(p.first);
    return std::vector<std::uint8_t>(b, b + p.second);
  }
  static std::vector<std::uint8_t> Save(UnitInterfaceFn kind, void* unit) {
    auto save = reinterpret_cast<ondra::SaveKindDataFn>(kind(ondra::unit_request::kSaveKindData));
    // Starts at -1 so a save that never sets the length is not taken for an empty block.
    std::int32_t length = -1;
    void* block = save(unit, &length);
    EXPECT_NE(block, nullptr);
    if (!block) return {};
    // The bytes are copied out before the block is passed back below, so the result never points
    // into it.
    std::vector<std::uint8_t> bytes(static_cast<std::uint8_t*>(block), static_cast<std::uint8_t*>(block) + length);
    FakeNotifySystem(2025, reinterpret_cast<std::intptr_t>(block), 0);
    return bytes;
  }

  std::unique_ptr<FormWindow> form;
};

// A little-endian KindData image written field by field.
struct Bytes {
  std::vector<std::uint8_t> b;
  // Writes v low byte first and returns itself for chaining; 0x06010020 becomes 20 01 01 06
  // reversed as 20 00 01 06.
  Bytes& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& U16(std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  // A length-prefixed block: four bytes of size, then the raw bytes, so "ab" becomes 02 00 00 00
  // 61 62.
  Bytes& Block(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
};

}  // namespace unitstest
