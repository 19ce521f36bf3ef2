// Plays the runtime's side for the core units: a headless screen with a form
// window (a framework window, so control notifications are reflected back to
// the units), a NotifySystem stand-in that records raised events and
// destruction notices, and calls through each kind's UnitInterface.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/framework.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"
#if __has_include("platform/frame.h")
#include "platform/frame.h"
#endif
#include "units/core/korvel.h"
#include "units/core/unit_base.h"

namespace unitstest {

using ondra::PropertyPair;
using ondra::UnitInterfaceFn;

struct RaisedEvent {
  std::uint32_t windowKey;
  std::uint32_t unitKey;
  std::int32_t event;
  std::vector<std::int32_t> args;
};

struct Runtime {
  std::vector<RaisedEvent> events;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> destroyed;
  // When set, a raised event is "handled" and returns this result.
  std::function<bool(const RaisedEvent&, std::int32_t&)> handler;

  int Count(std::uint32_t unitKey, std::int32_t event) const {
    int n = 0;
    for (const RaisedEvent& e : events) n += e.unitKey == unitKey && e.event == event;
    return n;
  }
};

inline Runtime& Rt() {
  static Runtime r;
  return r;
}

inline std::intptr_t StubNotifySystem(std::int32_t code, std::intptr_t p1, std::intptr_t p2) {
  switch (code) {
    case 2000: Rt().destroyed.emplace_back(static_cast<std::uint32_t>(p1), static_cast<std::uint32_t>(p2)); return 0;
    case 2008: {
      auto* request = reinterpret_cast<ondra::EventRequest*>(p1);
      RaisedEvent e{request->windowId, request->unitId, request->event,
                    std::vector<std::int32_t>(request->arguments, request->arguments + request->argumentCount)};
      Rt().events.push_back(e);
      std::int32_t result = 0;
      if (Rt().handler && Rt().handler(e, result)) {
        request->resultFlag = 1;
        request->result = result;
        return 1;
      }
      return 0;
    }
    case 2024: return reinterpret_cast<std::intptr_t>(std::malloc(static_cast<std::size_t>(p1)));
    case 2025: std::free(reinterpret_cast<void*>(p1)); return 0;
    default: return 0;
  }
}

// The form window: a framework window so that BN_CLICKED and the control
// colours come back to the unit objects.
class FormWnd : public platform::Wnd {};

constexpr std::uint32_t kWindowKey = 0x52010001;

class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl = &platform::UseHeadlessBackend();
#if __has_include("platform/frame.h")
    platform::InstallClassicFrames();
#endif
    platform::RegisterStandardControls();
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, "UnitsTestForm", &wc)) {
      wc = WNDCLASSA{};
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = &platform::FrameworkWndProc;
      wc.lpszClassName = "UnitsTestForm";
      wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      RegisterClassA(&wc);
    }
    Rt() = Runtime{};
    ondra::units::KorvelNotifyLibrary(1, reinterpret_cast<std::intptr_t>(&StubNotifySystem), 0);
    ASSERT_TRUE(form.CreateEx(0, "UnitsTestForm", "units", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300, nullptr,
                              nullptr));
    hl->RunUntilIdle();
  }
  void TearDown() override {
    form.DestroyWindow();
    hl->RunUntilIdle();
  }

  static UnitInterfaceFn Kind(std::uint32_t n) { return ondra::units::KorvelUnitKind(n)->unitInterface; }

  // Creates a unit as the window manager does, and shows it.
  void* Create(std::uint32_t kind, const std::vector<std::uint8_t>& data, int x, int y, int w, int h,
               HWND parent = nullptr, std::uint32_t unitKey = 0) {
    auto create = reinterpret_cast<ondra::CreateUnitFn>(Kind(kind)(ondra::unit_request::kCreateUnit));
    const UINT id = 1000 + 10 * ++created_;
    void* unit = create(data.empty() ? nullptr : data.data(), static_cast<std::int32_t>(data.size()), WS_TABSTOP,
                        form.Handle(), id, nullptr, x, y, w, h, kWindowKey, unitKey ? unitKey : 0x16010000 + id, 0, 0);
    if (unit) {
      if (parent) SetParent(Hwnd(unit), parent);
      ShowWindow(Hwnd(unit), SW_SHOW);
      hl->RunUntilIdle();
    }
    return unit;
  }
  static HWND Hwnd(void* unit) { return static_cast<platform::Wnd*>(unit)->Handle(); }
  static std::uint32_t Key(void* unit) { return ondra::units::UnitBase::From<ondra::units::UnitBase>(unit)->UnitKey(); }

  std::int32_t Put(std::uint32_t kind, void* unit, std::int32_t own, PropertyPair value) {
    auto put = reinterpret_cast<ondra::PutPropertyFn>(Kind(kind)(ondra::unit_request::kPutProperty));
    std::int32_t r = put(unit, own, &value, nullptr);
    hl->RunUntilIdle();
    return r;
  }
  std::int32_t PutWord(std::uint32_t kind, void* unit, std::int32_t own, std::int64_t v) {
    return Put(kind, unit, own, PropertyPair{static_cast<std::uintptr_t>(static_cast<std::uint32_t>(v)), 0});
  }
  std::int32_t PutBytes(std::uint32_t kind, void* unit, std::int32_t own, const std::vector<std::uint8_t>& b) {
    return Put(kind, unit, own, PropertyPair{reinterpret_cast<std::uintptr_t>(b.data()), b.size()});
  }
  PropertyPair Get(std::uint32_t kind, void* unit, std::int32_t own) {
    auto get = reinterpret_cast<ondra::GetPropertyFn>(Kind(kind)(ondra::unit_request::kGetProperty));
    PropertyPair out;
    EXPECT_EQ(get(unit, own, &out), 1) << "own property " << own;
    return out;
  }
  std::int32_t GetWord(std::uint32_t kind, void* unit, std::int32_t own) {
    return static_cast<std::int32_t>(Get(kind, unit, own).first);
  }
  std::vector<std::uint8_t> Save(std::uint32_t kind, void* unit) {
    auto save = reinterpret_cast<ondra::SaveKindDataFn>(Kind(kind)(ondra::unit_request::kSaveKindData));
    std::int32_t n = 0;
    void* block = save(unit, &n);
    EXPECT_NE(block, nullptr);
    if (!block) return {};
    std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(block), static_cast<std::uint8_t*>(block) + n);
    std::free(block);
    return out;
  }

  // Mouse click at a client point of a window.
  void Click(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    hl->Click(p.x, p.y);
    hl->RunUntilIdle();
  }

  // The colour of a client pixel of a window, read from the form's surface.
  COLORREF At(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    RECT tr;
    GetWindowRect(form.Handle(), &tr);
    const platform::Surface* s = hl->WindowSurfaceOf(form.Handle());
    int sx = p.x - tr.left, sy = p.y - tr.top;
    if (!s || sx < 0 || sy < 0 || sx >= s->width || sy >= s->height) return CLR_INVALID;
    return platform::ColorFromPixel(s->Row(sy)[sx]);
  }

  platform::HeadlessBackend* hl = nullptr;
  FormWnd form;
  int created_ = 0;
};

// A 24-bit BMP of w x h pixels of one colour.
inline std::vector<std::uint8_t> SolidBmp(int w, int h, COLORREF colour) {
  const int row = (w * 3 + 3) & ~3;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(row * h);
  std::vector<std::uint8_t> b;
  auto u16 = [&](std::uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  b.push_back('B'), b.push_back('M');
  u32(54 + pixelBytes), u32(0), u32(54);                                // file header
  u32(40), u32(static_cast<std::uint32_t>(w)), u32(static_cast<std::uint32_t>(h));  // info header
  u16(1), u16(24), u32(0), u32(pixelBytes), u32(2835), u32(2835), u32(0), u32(0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) b.push_back(GetBValue(colour)), b.push_back(GetGValue(colour)), b.push_back(GetRValue(colour));
    for (int pad = w * 3; pad < row; ++pad) b.push_back(0);
  }
  return b;
}

}  // namespace unitstest
