// The property tables of the core kinds: the descriptor tables they make
// (the types of the library record, golden), and what the tables say beyond
// the block layout (the round-trip and template tests hold that): write
// clamps, the re-create answer and properties the block does not hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/windows/template_writer.h"
#include "units/core/edit_box_data.h"
#include "units/core/kind_data.h"
#include "units/core/korvel.h"
#include "units/core/pic_box_data.h"

namespace {

using namespace ondra::units;

// Own property types in own-number order, as the library record must list them.
TEST(PropertyTables, DescriptorTablesOfTheCoreKinds) {
  struct Kind {
    std::uint32_t n;
    std::vector<std::uint16_t> own;
  };
  const Kind kinds[] = {
      {korvel_kind::kWindow, {1005, 1006, 1017, 1009, 1006, 1012, 1006, 1003, 1003, 1003, 1006, 1003,
                              1010, 1003, 1003, 1003, 1016, 1001, 1003, 1003, 1006, 1003, 1003, 1005}},
      {korvel_kind::kEditBox, {1005, 1006, 1014, 1017, 1013, 1003, 1001, 1003, 1006, 1006, 1006,
                               1005, 1006, 1006, 1001, 1001, 1001, 1001, 1005, 1018, 1020}},
      {korvel_kind::kPicBox, {1006, 1017, 1009, 1006, 1003, 1018, 1020}},
      {korvel_kind::kLabel, {1005, 1006, 1006, 1001, 1015, 1015, 1015, 1013, 1014, 1017, 1009,
                             1006, 1006, 1015, 1015, 1015, 1006, 1003, 1006, 1018, 1020}},
      {korvel_kind::kButton, {1009, 1006, 1005, 1006, 1006, 1013}},
      {korvel_kind::kCheckBox, {1009, 1003, 1003, 1005, 1003, 1006, 1006, 1014, 1017, 1013, 1003, 1018, 1020}},
      {korvel_kind::kRadioBox, {1009, 1003, 1003, 1005, 1003, 1006, 1006, 1014, 1017, 1013, 1003}},
      {korvel_kind::kTimer, {1001}},
  };
  const std::uint16_t common[8] = {1001, 1001, 1001, 1001, 1005, 1003, 1003, 1011};
  for (const Kind& k : kinds) {
    const ondra::UnitClass* c = KorvelUnitKind(k.n);
    SCOPED_TRACE(c->englishName);
    ASSERT_EQ(c->propertyCount, 8 + k.own.size());
    for (std::size_t i = 0; i < c->propertyCount; ++i) {
      const ondra::PropertyDescriptor& d = c->properties[i];
      EXPECT_EQ(d.type, i < 8 ? common[i] : k.own[i - 8]) << i;
      EXPECT_EQ(d.state, i < 8 ? 0xE000 : 0x8000) << i;
    }
  }
}

// Every own number of a core kind has exactly one row; stored rows belong to
// a version the kind writes.
TEST(PropertyTables, EveryOwnNumberHasOneRow) {
  auto check = [](const auto& schema) {
    SCOPED_TRACE(schema.kind);
    std::vector<int> seen(static_cast<std::size_t>(schema.ownCount), 0);
    for (const auto& row : schema.rows) {
      ASSERT_GE(row.own, 0);
      ASSERT_LT(row.own, schema.ownCount);
      ++seen[static_cast<std::size_t>(row.own)];
      if (row.Stored()) {
        EXPECT_LE(row.since, schema.version) << row.name;
      }
    }
    for (int n : seen) EXPECT_EQ(n, 1);
  };
  check(LabelSchema());
  check(ButtonSchema());
  check(CheckSchema(CheckKind::kCheckBox));
  check(CheckSchema(CheckKind::kRadioBox));
  check(TimerSchema());
  check(EditBoxSchema());
  check(PicBoxSchema());
}

// A bare LOGFONTA field can be named in a row only by a record that says it
// holds one; anywhere else the row does not compile.
struct WithoutFontFlag {
  LOGFONTA font{};
};
struct WithFontFlag {
  static constexpr bool kHoldsFontRecord = true;
  LOGFONTA font{};
};
static_assert(!std::is_constructible_v<FieldRef<WithoutFontFlag>, LOGFONTA WithoutFontFlag::*>);
static_assert(std::is_constructible_v<FieldRef<WithFontFlag>, LOGFONTA WithFontFlag::*>);

// A write clamps by the row's rule, and says whether the value changed.
TEST(PropertyTables, WritesClampByTheRowsRule) {
  struct Case {
    std::int32_t own;
    std::int32_t written;
    std::int32_t stored;
  };
  const Case cases[] = {
      {edit_box_property::kBorder, 9, 5},           // choice
      {edit_box_property::kMaxLength, -4, 0},       // at least 0
      {edit_box_property::kMultiline, 7, 1},        // logical
      {edit_box_property::kSpinMin, -40, -40},      // kept
      {edit_box_property::kInputMode, -1, 0},
  };
  for (const Case& c : cases) {
    EditBoxProperties p;
    const auto* row = EditBoxSchema().Find(c.own);
    ASSERT_NE(row, nullptr);
    ondra::PropertyPair v;
    v.first = static_cast<std::uint32_t>(c.written);
    StoreValue(*row, p, &v);
    ondra::PropertyPair out;
    ASSERT_TRUE(LoadValue(*row, p, &out));
    EXPECT_EQ(static_cast<std::int32_t>(out.first), c.stored) << row->name;
    EXPECT_FALSE(StoreValue(*row, p, &v)) << row->name << ": the same value again is no change";
  }
  // SelText has a row (for its descriptor) but no field: it is the kind's.
  const auto* selText = EditBoxSchema().Find(edit_box_property::kSelText);
  ASSERT_NE(selText, nullptr);
  EXPECT_FALSE(selText->Stored());
}

TEST(PropertyTables, TemplateWritersOfEditBoxAndPicBox) {
  RegisterKorvelKindWriters();
  ondra::KindDataWriterFn edit = ondra::FindKindDataWriter(0x00010005);
  ondra::KindDataWriterFn pic = ondra::FindKindDataWriter(0x00010006);
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(pic, nullptr);
  EditBoxProperties e;
  EXPECT_EQ(edit({}), e.Write());
  e.content = "abc";
  e.maxLength = 100;
  e.passwordChar = '#';
  EXPECT_EQ(edit({{0, std::string("abc")}, {6, std::int64_t{100}}, {11, std::string("#")}}), e.Write());
  EXPECT_THROW(edit({{18, std::string("x")}}), std::invalid_argument);  // SelText is not stored
  EXPECT_THROW(edit({{11, std::int64_t{35}}}), std::invalid_argument);
  PicBoxProperties b;
  b.backColor = 0xFFFFFF;
  EXPECT_EQ(pic({{1, std::int64_t{0xFFFFFF}}}), b.Write());
  EXPECT_THROW(pic({{7, std::int64_t{0}}}), std::invalid_argument);
}

}  // namespace
