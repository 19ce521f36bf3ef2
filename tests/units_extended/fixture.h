// Plays the runtime's side for the tab control: a headless screen with one
// top-level parent window and a NotifySystem that records event requests and
// page refreshes, answers PageChanging as told, and lends heap blocks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ondra/contract/events.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/internal/gdi_internal.h"
#include "platform/user.h"
#include "support/notify_recorder.h"
#include "support/screen_test.h"
#include "units/core/unit_base.h"
#include "units/extended/page_control_unit.h"
#include "units/extended/tessary.h"

namespace tabstest {

using namespace ondra;
using namespace ondra::tessary;
using Raised = testsupport::RaisedEvent;

struct Runtime : testsupport::NotifyRecord {
  // PageChanging: when set, a handler "runs" and returns this value.
  bool changingHandled = false;
  std::int32_t changingResult = 1;

  int Count(std::int32_t event) const {
    int n = 0;
    for (const Raised& r : events) n += r.event == event;
    return n;
  }
};

inline Runtime& Rt() {
  static Runtime r;
  return r;
}

inline bool AnswerPageChanging(const Raised& e, std::int32_t& result) {
  if (e.event != page_event::kPageChanging || !Rt().changingHandled) return false;
  result = Rt().changingResult;
  return true;
}

// Little-endian byte building for hand-made blocks.
struct Bytes {
  std::vector<std::uint8_t> b;
  Bytes& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& Raw(const void* p, std::size_t n) {
    const auto* q = static_cast<const std::uint8_t*>(p);
    b.insert(b.end(), q, q + n);
    return *this;
  }
  Bytes& Set(const std::vector<std::uint8_t>& v) {
    U32(static_cast<std::uint32_t>(v.size()));
    return Raw(v.data(), v.size());
  }
  Bytes& Text(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    return Raw(s.data(), s.size());
  }
};

inline LOGFONTA SimSun12() {
  LOGFONTA lf{};
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  lf.lfCharSet = 134;
  std::strcpy(lf.lfFaceName, "SimSun");
  return lf;
}

// A page as the application stores it, with a caption and flags to vary.
inline void AppendPage(Bytes& out, const std::string& caption = "", std::int32_t visible = 1, std::int32_t enabled = 1,
                       std::int32_t detached = 0, const std::string& tooltip = "") {
  out.Text(caption);
  out.U32(-1).U32(-1).U32(-1).U32(-1);  // icons, reserved
  out.U32(0).U32(0).U32(0).U32(-1);     // spare triple, reserved
  out.U32(-1).U32(-1).U32(-1).U32(-1);  // pictures, reserved
  out.U32(-1).U32(-1).U32(-1).U32(0);   // colours selected, hot, normal, reserved
  out.U32(visible).U32(enabled).U32(0).U32(0);
  out.Text(tooltip);
  out.U32(detached);
  out.U32(0);  // no extra records
}

inline std::vector<std::uint8_t> PageList(int pages) {
  Bytes list;
  list.U32(3).U32(static_cast<std::uint32_t>(pages));
  for (int i = 0; i < pages; ++i) AppendPage(list);
  return list.b;
}

// The application's block: version 7, headers on top, multi-row, page 0,
// SimSun 12, eight empty pages, height 20, look 1, default colours.
inline std::vector<std::uint8_t> AppBlock(const std::vector<std::uint8_t>& pages = PageList(8)) {
  Bytes k;
  k.U32(7).U32(0).U32(1).U32(0).U32(0);  // version, position top, multi-row, page 0, headers shown
  LOGFONTA lf = SimSun12();
  k.Raw(&lf, sizeof lf);
  k.Set(pages);
  k.U32(20).U32(1).U32(0).U32(0);                  // height, style 1, rectangular, centred
  k.U32(0).U32(0).U32(0).U32(0);                   // four empty byte sets
  k.U32(0);                                        // no gradient
  k.U32(0xFF000000).U32(0xFF000000).U32(0xFF000000).U32(0);
  k.U32(0x000000).U32(0x0000FF).U32(0xFF0000).U32(0);
  k.U32(0xFF000000).U32(0xB4A791).U32(0xFF000000).U32(0);
  k.U32(0).U32(0).U32(0).U32(0).U32(0);            // hidden pages, disabled pages, three reserved
  k.U32(0).U32(0xECECEC).U32(0xECECEC).U32(0xECECEC);
  k.U32(0).U32(0).U32(0).U32(0);                   // bare, vertical, font-is-default, quiet hover
  return k.b;
}

class TabsTest : public testsupport::ScreenTest {
 protected:
  // The device scale the screen draws at.
  virtual double Scale() const { return 1.0; }

  void SetUp() override {
    hl = &testsupport::StartHeadlessScreen(Scale());
    testsupport::RegisterTopClass("TabsTestParent", DefWindowProcA, 0);
    Rt() = Runtime{};
    Rt().handler = &AnswerPageChanging;
    testsupport::RecordNotificationsIn(&Rt());
    TessaryNotifyLibrary(1, reinterpret_cast<std::intptr_t>(&testsupport::RecordingNotifySystem), 0);
    top = CreateWindowExA(0, "TabsTestParent", "tabs", WS_POPUP | WS_VISIBLE, 0, 0, 640, 420, nullptr, nullptr,
                          nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    hl->RunUntilIdle();
  }
  void TearDown() override {
    if (IsWindow(top)) DestroyWindow(top);
    hl->RunUntilIdle();
    testsupport::RecordNotificationsIn(nullptr);
  }

  // Creates a unit through the kind's interface, shown as the window manager
  // shows it, and sends it the all-units-created message.
  PageControlUnit* Make(const std::vector<std::uint8_t>& block, int w = 464, int h = 296, int x = 10, int y = 10) {
    auto create = reinterpret_cast<CreateUnitFn>(PageControlUnitInterface(1));
    void* object = create(block.empty() ? nullptr : block.data(), static_cast<std::int32_t>(block.size()), 0, top,
                          100, nullptr, x, y, w, h, 0x1234, 0x16010002, 0, 0);
    if (!object) return nullptr;
    PageControlUnit* unit = PageControlUnit::From(object);
    ShowWindow(unit->Handle(), SW_SHOWNA);
    SendMessageA(unit->Handle(), kAfterShowMessage, 0, 0);
    hl->RunUntilIdle();
    return unit;
  }

  static void Put(PageControlUnit* u, std::int32_t own, std::int64_t v) {
    PropertyPair p;
    p.first = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(v));
    auto put = reinterpret_cast<PutPropertyFn>(PageControlUnitInterface(4));
    put(u->AsObject(), own, &p, nullptr);
  }
  static void PutBytes(PageControlUnit* u, std::int32_t own, const std::vector<std::uint8_t>& bytes) {
    PropertyPair p;
    p.first = bytes.empty() ? 0 : reinterpret_cast<std::uintptr_t>(bytes.data());
    p.second = bytes.size();
    auto put = reinterpret_cast<PutPropertyFn>(PageControlUnitInterface(4));
    put(u->AsObject(), own, &p, nullptr);
  }
  static std::int32_t Get(PageControlUnit* u, std::int32_t own) {
    PropertyPair p;
    auto get = reinterpret_cast<GetPropertyFn>(PageControlUnitInterface(6));
    EXPECT_EQ(get(u->AsObject(), own, &p), 1);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p.first));
  }

  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
};

}  // namespace tabstest
