// A headless screen with one form window (a framework window, so that its
// children's notifications are reflected back to them, as on a real form)
// and a stand-in for the runtime's NotifySystem that records raised events
// and destruction notices and lends heap blocks for saved KindData.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/framework.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"
#include "units/core/unit_base.h"
#if __has_include("platform/frame.h")
#include "platform/frame.h"
#endif

namespace unitstest {

using ondra::PropertyPair;
using ondra::UnitInterfaceFn;

struct RaisedEvent {
  std::uint32_t unitKey;
  std::int32_t event;
  std::vector<std::int32_t> args;
};

struct RuntimeRecord {
  std::vector<RaisedEvent> events;
  std::vector<std::uint32_t> destroyed;
  int blocks = 0;  // heap blocks handed out and not yet freed

  int Count(std::int32_t event, std::uint32_t unitKey = 0) const {
    int n = 0;
    for (const RaisedEvent& e : events)
      if (e.event == event && (!unitKey || e.unitKey == unitKey)) ++n;
    return n;
  }
};

inline RuntimeRecord& Runtime() {
  static RuntimeRecord r;
  return r;
}

inline std::intptr_t FakeNotifySystem(std::int32_t code, std::intptr_t p1, std::intptr_t p2) {
  switch (code) {
    case 2000: Runtime().destroyed.push_back(static_cast<std::uint32_t>(p2)); return 1;
    case 2008: {
      auto* r = reinterpret_cast<ondra::EventRequest*>(p1);
      Runtime().events.push_back({r->unitId, r->event, std::vector<std::int32_t>(r->arguments, r->arguments + r->argumentCount)});
      return 1;
    }
    case 2024: ++Runtime().blocks; return reinterpret_cast<std::intptr_t>(std::malloc(static_cast<std::size_t>(p1)));
    case 2025: --Runtime().blocks; std::free(reinterpret_cast<void*>(p1)); return 1;
    default: return 0;
  }
}

// The form window: a framework window of a framework class.
class FormWindow : public platform::Wnd {};

class UnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl = &platform::UseHeadlessBackend();
#if __has_include("platform/frame.h")
    platform::InstallClassicFrames();
#endif
    platform::RegisterStandardControls();
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = platform::FrameworkWndProc;
    wc.lpszClassName = "UnitTestForm";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    Runtime() = RuntimeRecord{};
    ondra::units::SetNotifySystem(&FakeNotifySystem);
    form = std::make_unique<FormWindow>();
    ASSERT_TRUE(form->CreateEx(0, "UnitTestForm", "form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 320,
                               nullptr, nullptr));
    top = form->Handle();
    hl->RunUntilIdle();
  }
  void TearDown() override {
    form.reset();
    hl->RunUntilIdle();
    ondra::units::SetNotifySystem(nullptr);
  }

  // Creates a unit through its interface on the form and shows it, as the
  // window manager does.
  void* Create(UnitInterfaceFn kind, const std::vector<std::uint8_t>& data, int x, int y, int w, int h,
               std::uint32_t unitKey, DWORD style = WS_TABSTOP, HWND parent = nullptr, UINT id = 100) {
    auto create = reinterpret_cast<ondra::CreateUnitFn>(kind(ondra::unit_request::kCreateUnit));
    void* unit = create(data.empty() ? nullptr : data.data(), static_cast<std::int32_t>(data.size()), style,
                        parent ? parent : top, id, nullptr, x, y, w, h, 7, unitKey, 0, 0);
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
    return Put(kind, unit, index, reinterpret_cast<std::uintptr_t>(bytes.data()), bytes.size());
  }
  static PropertyPair Get(UnitInterfaceFn kind, void* unit, std::int32_t index) {
    auto get = reinterpret_cast<ondra::GetPropertyFn>(kind(ondra::unit_request::kGetProperty));
    PropertyPair out{};
    EXPECT_EQ(get(unit, index, &out), 1) << "property " << index;
    return out;
  }
  static std::int32_t GetInt(UnitInterfaceFn kind, void* unit, std::int32_t index) {
    return static_cast<std::int32_t>(Get(kind, unit, index).first);
  }
  static std::string GetText(UnitInterfaceFn kind, void* unit, std::int32_t index) {
    PropertyPair p = Get(kind, unit, index);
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
    std::int32_t length = -1;
    void* block = save(unit, &length);
    EXPECT_NE(block, nullptr);
    if (!block) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::uint8_t*>(block), static_cast<std::uint8_t*>(block) + length);
    FakeNotifySystem(2025, reinterpret_cast<std::intptr_t>(block), 0);
    return bytes;
  }

  POINT Screen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
  }
  void Click(HWND hwnd, int x, int y) {
    POINT p = Screen(hwnd, x, y);
    hl->Click(p.x, p.y);
    hl->RunUntilIdle();
  }
  void Type(const char* utf8) {
    hl->TypeText(utf8);
    hl->RunUntilIdle();
  }
  static std::string Text(HWND hwnd) {
    int n = GetWindowTextLengthA(hwnd);
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    s.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, s.data(), n + 1)));
    return s;
  }
  // The colour of a client pixel of a window, read from the form's surface.
  COLORREF At(HWND hwnd, int x, int y) {
    POINT p = Screen(hwnd, x, y);
    RECT tr;
    GetWindowRect(top, &tr);
    const platform::Surface* s = hl->WindowSurfaceOf(top);
    int sx = p.x - tr.left, sy = p.y - tr.top;
    if (!s || sx < 0 || sy < 0 || sx >= s->width || sy >= s->height) return CLR_INVALID;
    return platform::ColorFromPixel(s->Row(sy)[sx]);
  }

  platform::HeadlessBackend* hl = nullptr;
  std::unique_ptr<FormWindow> form;
  HWND top = nullptr;
};

// A little-endian KindData image written field by field.
struct Bytes {
  std::vector<std::uint8_t> b;
  Bytes& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& U16(std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  Bytes& Block(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
};

}  // namespace unitstest
