// The window template built from the form catalogue, read back as the
// runtime reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "code_table.h"
#include "platform/gbk.h"
#include "runtime/windows/win_form.h"
#include "runtime/windows/window_template.h"
#include "subroutines.h"
#include "unit_ids.h"
#include "window_template_data.h"

namespace {

using ondra::UnitRecord;

// Each test gets a fresh read of the whole template in SetUp, then finds units by name through
// Unit(); form_ points into forms_, so the fixture owns everything the tests read.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // The code base and subroutine count are passed so that event bindings come back as pointers
    // into that table; BindingsReachTheirSubroutines checks them as base plus a subroutine index.
    forms_ = ondra::ReadWindowTemplate(veldrin::kWindowTemplate, veldrin::kWindowTemplateSize,
                                        {veldrin::CodeBase(), veldrin::kSubroutineCount});
    // A fatal failure here stops SetUp before form_ is set, and gtest then skips the test body.
    ASSERT_EQ(forms_.size(), 1u);
    form_ = forms_[0].get();
  }
  const UnitRecord& Unit(const char* utf8Name) {
    // Unit names are stored in GBK, so the UTF-8 literal is converted before comparing; on a miss
    // the failure message carries the UTF-8 name.
    const std::string gbk = platform::GbkFromUtf8(utf8Name);
    auto it = std::find_if(form_->units.begin(), form_->units.end(),
                           [&](const UnitRecord& u) { return u.name == gbk; });
    EXPECT_NE(it, form_->units.end()) << utf8Name;
    return *it;
  }
  // forms_ owns the read forms; form_ only borrows the single one the assert above allows.
  std::vector<std::unique_ptr<ondra::WindowForm>> forms_;
  ondra::WindowForm* form_ = nullptr;
};

TEST_F(Catalogue, WindowAndEightyOneUnitsInRecordOrderWithUniqueIds) {
  EXPECT_EQ(form_->windowId, veldrin::ids::kMainWindow);
  // The window's own record sits at index 0, so 82 records are the window plus the 81 units in the
  // test name.
  ASSERT_EQ(form_->units.size(), 82u);
  EXPECT_EQ(form_->units[0].unitId, veldrin::ids::kWindowUnit);
  EXPECT_EQ(form_->units[1].name, platform::GbkFromUtf8("选43"));
  EXPECT_EQ(form_->units[1].unitId, veldrin::ids::kTry3);
  EXPECT_EQ(form_->units[81].unitId, veldrin::ids::kPages);
  std::set<std::uint32_t> ids;
  // insert's second member is false for an id already in the set, so each duplicate fails once and
  // prints its id in hex.
  for (const UnitRecord& u : form_->units) EXPECT_TRUE(ids.insert(u.unitId).second) << std::hex << u.unitId;
  // The first picture box is stored after the radio buttons inside it.
  EXPECT_EQ(form_->IndexOf(Unit("单11").unitId) + 1, form_->IndexOf(Unit("图片框1").unitId));
}

TEST_F(Catalogue, WindowSettingsAndIcon) {
  // Record 0 is the window; its kind-specific bytes are parsed separately into WindowProperties.
  const UnitRecord& w = form_->units[0];
  EXPECT_EQ(w.width, 700);
  EXPECT_EQ(w.height, 450);
  ondra::WindowProperties p;
  // The assert keeps the property checks below from reading a struct that Read did not fill.
  ASSERT_TRUE(p.Read(w.kindData.data(), w.kindData.size()));
  EXPECT_EQ(p.caption, platform::GbkFromUtf8("Veldrin1.0版本"));
  EXPECT_EQ(p.backgroundColour, 0x000000u);
  EXPECT_EQ(p.controlBox, 0);
  EXPECT_EQ(p.position, 1);
  EXPECT_EQ(p.escCloses, 1);
  ASSERT_EQ(p.icon.size(), 7358u);
  // One 48 x 48 image of 24 bits.
  EXPECT_EQ(p.icon[4], 1);
  EXPECT_EQ(p.icon[6], 48);
  EXPECT_EQ(p.icon[7], 48);
  EXPECT_EQ(p.icon[12], 24);
}

TEST_F(Catalogue, TabControlPagesHoldTheirUnits) {
  const UnitRecord& pages = Unit("高级选择夹1");
  // Zero entries in the children list separate pages, so 7 zeros mean 8 pages.
  EXPECT_EQ(std::count(pages.children.begin(), pages.children.end(), 0u), 7);
  // byPage starts with one open page, and each zero opens the next; children {a, b, 0, c} become
  // {{a, b}, {c}}.
  std::vector<std::vector<std::uint32_t>> byPage(1);
  for (std::uint32_t id : pages.children) {
    if (id == 0) byPage.emplace_back();
    else byPage.back().push_back(id);
  }
  // The page sizes add up to 70 unit ids, not counting the separators.
  const std::vector<std::size_t> sizes = {11, 14, 14, 10, 9, 5, 4, 3};
  ASSERT_EQ(byPage.size(), sizes.size());
  for (std::size_t p = 0; p < sizes.size(); ++p) EXPECT_EQ(byPage[p].size(), sizes[p]) << "page " << p + 1;
  // byPage[3] is the fourth page; the timer unit must be listed there.
  EXPECT_NE(std::find(byPage[3].begin(), byPage[3].end(), veldrin::ids::kTimer), byPage[3].end());
  // The radio buttons belong to their picture box, not to a page.
  const UnitRecord& frame = Unit("图片框2");
  // The picture box lists exactly these three radio buttons, in this order.
  EXPECT_EQ(frame.children, (std::vector<std::uint32_t>{veldrin::ids::kRadio21, veldrin::ids::kRadio22,
                                                        veldrin::ids::kRadio23}));
  EXPECT_EQ(Unit("单22").parent, frame.unitId);
  // The tag is kept as text, so it is compared with the string "2".
  EXPECT_EQ(Unit("单22").tag, "2");
}

TEST_F(Catalogue, BindingsReachTheirSubroutines) {
  const ondra::HandlerFn* base = veldrin::CodeBase();
  struct Case {
    const char* unit;
    std::int32_t event;
    veldrin::Subroutine subroutine;
  };
  // Event numbers are used as they stand; each case finds the unit's first binding for that event
  // and checks it resolves to that subroutine's slot.
  const Case cases[] = {
      {"按钮1", 0, veldrin::kOnStep1Next},   {"按钮21", 0, veldrin::kQuit21},
      {"编32", -9, veldrin::kOnViewKey2},    {"选43", -6, veldrin::kStartTry3},
      {"选43", 0, veldrin::kChooseTry3},     {"时钟1", 0, veldrin::kOnTimerTick},
      {"高级选择夹1", -6, veldrin::kOnPagesMouseMove}, {"单32", 0, veldrin::kOnScore32},
  };
  for (const Case& c : cases) {
    const UnitRecord& u = Unit(c.unit);
    auto it = std::find_if(u.bindings.begin(), u.bindings.end(),
                           [&](const ondra::EventBinding& b) { return b.event == c.event; });
    ASSERT_NE(it, u.bindings.end()) << c.unit;
    EXPECT_EQ(it->handler, base + c.subroutine) << c.unit;
  }
  // A unit with no handlers keeps an empty binding list.
  EXPECT_TRUE(Unit("按钮17").bindings.empty());
  // The window record carries exactly one binding.
  EXPECT_EQ(form_->units[0].bindings.size(), 1u);
  EXPECT_EQ(form_->units[0].bindings[0].handler, base + veldrin::kOnWindowCreated);
}

TEST_F(Catalogue, StateBits) {
  EXPECT_EQ(Unit("时钟1").state, 0u);
  EXPECT_EQ(Unit("标签2").state, 0x1u);
  EXPECT_EQ(Unit("图片框1").state, 0x1u);
  // The state values are compared as whole bit patterns, so any extra or missing bit fails.
  for (const char* unit : {"编1选1", "按钮1", "选51", "单11"}) EXPECT_EQ(Unit(unit).state, 0x5u) << unit;
  EXPECT_TRUE(Unit("编1选1").kindData.empty());
}

}  // namespace
