// Every row's change effect is what a write through the kind's PutProperty
// does to the live unit: kRecreate answers 1 on every write, kRecreateIfChanged
// only when the value changed, kRepaint and kRelayout leave the unit's window
// to be painted again, and kNone answers 0 without a repaint.
#include <algorithm>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "units/core/edit_box_data.h"
#include "units/core/kind_data.h"
#include "units/core/pic_box_data.h"
#include "units_fixture.h"

namespace {

using namespace unitstest;
using namespace ondra::units;

std::vector<std::uint8_t> FontBytes() {
  LOGFONTA lf{};
  lf.lfHeight = -14;
  lf.lfWeight = 700;
  std::strcpy(lf.lfFaceName, "SimSun");
  const auto* p = reinterpret_cast<const std::uint8_t*>(&lf);
  return std::vector<std::uint8_t>(p, p + sizeof lf);
}

// A value for the row that differs from what the record holds.
template <class P>
struct NewValue {
  std::string text;
  std::vector<std::uint8_t> bytes;
  PropertyPair pair;

  NewValue(const PropertyRow<P>& row, const P& p) {
    std::visit(
        [&](auto member) {
          using M = decltype(member);
          if constexpr (std::is_same_v<M, std::int32_t P::*>) {
            const std::int32_t now = p.*member;
            std::int32_t v = now + 1;
            if (row.clamp.rule == ClampRule::kLogical) v = now ? 0 : 1;
            if ((row.clamp.rule == ClampRule::kChoice || row.clamp.rule == ClampRule::kIgnoreOutside) &&
                v > row.clamp.limit)
              v = now - 1;
            pair.first = static_cast<std::uint32_t>(v);
          } else if constexpr (std::is_same_v<M, std::uint32_t P::*>) {
            pair.first = (p.*member) ^ 0x102030u;
          } else if constexpr (std::is_same_v<M, std::string P::*>) {
            text = "x" + p.*member;
            pair.first = reinterpret_cast<std::uintptr_t>(text.c_str());
          } else if constexpr (std::is_same_v<M, std::vector<std::uint8_t> P::*>) {
            bytes = row.type == ondra::property_type::kFont ? FontBytes() : SolidBmp(3, 2, RGB(10, 200, 30));
            pair.first = reinterpret_cast<std::uintptr_t>(bytes.data());
            pair.second = bytes.size();
          }
        },
        row.field);
  }
};

class WriteEffectTest : public UnitsTest {
 protected:
  bool NeedsPaint(void* unit) { return GetUpdateRect(Hwnd(unit), nullptr, FALSE) != 0; }

  // Writes each row of the kind's table (rows of plain fields; the kind's own
  // properties are left out) to a fresh unit, which holds the defaults, and
  // checks the row's effect.
  template <class P>
  void CheckEveryRow(std::uint32_t kind, const KindSchema<P>& schema, const P& defaults,
                     std::initializer_list<std::int32_t> kindsOwn = {}) {
    auto put = reinterpret_cast<ondra::PutPropertyFn>(Kind(kind)(ondra::unit_request::kPutProperty));
    for (const PropertyRow<P>& row : schema.rows) {
      if (row.own < 0 || std::holds_alternative<std::monostate>(row.field) ||
          std::holds_alternative<char P::*>(row.field) ||
          std::find(kindsOwn.begin(), kindsOwn.end(), row.own) != kindsOwn.end())
        continue;
      SCOPED_TRACE(std::string(schema.kind) + "." + row.name);
      void* unit = Create(kind, {}, 10, 10, 120, 40);
      ASSERT_NE(unit, nullptr);
      hl->RunUntilIdle();
      ASSERT_FALSE(NeedsPaint(unit));
      NewValue<P> value(row, defaults);
      const std::int32_t first = put(unit, row.own, &value.pair, nullptr);
      const bool painted = NeedsPaint(unit);
      const std::int32_t again = put(unit, row.own, &value.pair, nullptr);
      switch (row.change) {
        case OnChange::kRecreate:
          EXPECT_EQ(first, 1);
          EXPECT_EQ(again, 1);
          break;
        case OnChange::kRecreateIfChanged:
          EXPECT_EQ(first, 1);
          EXPECT_EQ(again, 0);
          break;
        case OnChange::kRepaint:
        case OnChange::kRelayout:
          EXPECT_EQ(first, 0);
          EXPECT_TRUE(painted);
          break;
        case OnChange::kNone:
          EXPECT_EQ(first, 0);
          EXPECT_FALSE(painted);
          break;
      }
      DestroyWindow(Hwnd(unit));
      hl->RunUntilIdle();
    }
  }
};

TEST_F(WriteEffectTest, LabelButtonAndCheckBoxes) {
  CheckEveryRow(korvel_kind::kLabel, LabelSchema(), LabelProperties{});
  CheckEveryRow(korvel_kind::kButton, ButtonSchema(), ButtonProperties{});
  CheckEveryRow(korvel_kind::kCheckBox, CheckSchema(CheckKind::kCheckBox), CheckProperties(CheckKind::kCheckBox));
  CheckEveryRow(korvel_kind::kRadioBox, CheckSchema(CheckKind::kRadioBox), CheckProperties(CheckKind::kRadioBox));
}

TEST_F(WriteEffectTest, EditBoxPicBoxAndTimer) {
  namespace ep = edit_box_property;
  // The selection is the live control's, not a plain field.
  CheckEveryRow(korvel_kind::kEditBox, EditBoxSchema(), EditBoxProperties{}, {ep::kSelStart, ep::kSelLength});
  CheckEveryRow(korvel_kind::kPicBox, PicBoxSchema(), PicBoxProperties{});
  CheckEveryRow(korvel_kind::kTimer, TimerSchema(), TimerProperties{});
}

}  // namespace
