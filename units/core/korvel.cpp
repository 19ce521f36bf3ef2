#include "units/core/korvel.h"

#include <array>

#include "units/core/button.h"
#include "units/core/check_box.h"
#include "units/core/label.h"
#include "units/core/timer.h"
#include "units/core/unit_base.h"
#if __has_include("units/core/edit_box.h")
#include "units/core/edit_box.h"
#define KORVEL_HAS_EDIT_BOX 1
#endif
#if __has_include("units/core/pic_box.h")
#include "units/core/pic_box.h"
#define KORVEL_HAS_PIC_BOX 1
#endif

namespace ondra::units {
namespace {

using namespace property_type;

constexpr std::uint16_t kCommonState = 0xE000;
constexpr std::uint16_t kOwnState = 0x8000;
constexpr std::uint16_t kDataSourceName = 1018;
constexpr std::uint16_t kDataColumnName = 1020;

// The descriptor table of a kind: the eight common properties, then the
// kind's own property kinds in order.
template <std::size_t kOwn>
struct Descriptors {
  std::array<PropertyDescriptor, 8 + kOwn> table{};
  explicit Descriptors(const std::array<std::uint16_t, kOwn>& own) {
    constexpr std::uint16_t kCommon[8] = {kInteger, kInteger, kInteger, kInteger,
                                          kText,    kLogical, kLogical, kMousePointer};
    for (std::size_t i = 0; i < 8; ++i) {
      table[i].type = kCommon[i];
      table[i].state = kCommonState;
    }
    for (std::size_t i = 0; i < kOwn; ++i) {
      table[8 + i].type = own[i];
      table[8 + i].state = kOwnState;
    }
  }
};

struct Korvel {
  std::array<UnitClass, kKorvelKindCount> kinds{};
  LibraryRecord record{};

  Korvel() {
    // Built on first use of the library, so no other start-up code can see
    // them half made.
    static const Descriptors<24> kWindowProperties(
        {kText,     kChoice,  kBackgroundColour, kPicture, kChoice, kSound,   kChoice,  kLogical,
         kLogical,  kLogical, kChoice,           kLogical, kIcon,   kLogical, kLogical, kLogical,
         kFileName, kInteger, kLogical,          kLogical, kChoice, kLogical, kLogical, kText});
    static const Descriptors<21> kEditBoxProperties(
        {kText,    kChoice,  kColour,  kBackgroundColour, kFont, kLogical,        kInteger,
         kLogical, kChoice,  kChoice,  kChoice,           kText, kChoice,         kChoice,
         kInteger, kInteger, kInteger, kInteger,          kText, kDataSourceName, kDataColumnName});
    static const Descriptors<7> kPicBoxProperties(
        {kChoice, kBackgroundColour, kPicture, kChoice, kLogical, kDataSourceName, kDataColumnName});
    static const Descriptors<21> kLabelProperties(
        {kText,           kChoice,         kChoice,         kInteger,          kOptionalColour, kOptionalColour,
         kOptionalColour, kFont,           kColour,         kBackgroundColour, kPicture,        kChoice,
         kChoice,         kOptionalColour, kOptionalColour, kOptionalColour,   kChoice,         kLogical,
         kChoice,         kDataSourceName, kDataColumnName});
    static const Descriptors<6> kButtonProperties({kPicture, kChoice, kText, kChoice, kChoice, kFont});
    static const Descriptors<13> kCheckBoxProperties({kPicture, kLogical, kLogical, kText, kLogical, kChoice, kChoice,
                                                      kColour, kBackgroundColour, kFont, kLogical, kDataSourceName,
                                                      kDataColumnName});
    // The RadioBox's table is the CheckBox's without the two data-binding entries.
    static const Descriptors<1> kTimerProperties({kInteger});
    auto fill = [&](std::uint32_t n, const char* name, const char* english, std::uint32_t flags, std::uint32_t count,
                    const PropertyDescriptor* properties, UnitInterfaceFn fn) {
      UnitClass& c = kinds[n - 1];
      c.name = name;
      c.englishName = english;
      c.flags = flags;
      c.propertyCount = count;
      c.properties = properties;
      c.unitInterface = fn;
    };
    // Names are GBK: 窗口 编辑框 图片框 标签 按钮 选择框 单选框 时钟.
    fill(korvel_kind::kWindow, "\xB4\xB0\xBF\xDA", "window", 0x800000D0, 32, kWindowProperties.table.data(), nullptr);
    fill(korvel_kind::kEditBox, "\xB1\xE0\xBC\xAD\xBF\xF2", "EditBox", 0x80000040, 29, kEditBoxProperties.table.data(),
         nullptr);
    fill(korvel_kind::kPicBox, "\xCD\xBC\xC6\xAC\xBF\xF2", "PicBox", 0x840100C0, 15, kPicBoxProperties.table.data(),
         nullptr);
    fill(korvel_kind::kLabel, "\xB1\xEA\xC7\xA9", "Label", 0x84012040, 29, kLabelProperties.table.data(),
         &LabelUnitInterface);
    fill(korvel_kind::kButton, "\xB0\xB4\xC5\xA5", "Button", 0x80000840, 14, kButtonProperties.table.data(),
         &ButtonUnitInterface);
    fill(korvel_kind::kCheckBox, "\xD1\xA1\xD4\xF1\xBF\xF2", "CheckBox", 0x80001040, 21,
         kCheckBoxProperties.table.data(), &CheckBoxUnitInterface);
    fill(korvel_kind::kRadioBox, "\xB5\xA5\xD1\xA1\xBF\xF2", "RadioBox", 0x80000440, 19,
         kCheckBoxProperties.table.data(), &RadioBoxUnitInterface);
    fill(korvel_kind::kTimer, "\xCA\xB1\xD6\xD3", "Timer", 0x80008040, 9, kTimerProperties.table.data(),
         &TimerUnitInterface);
#ifdef KORVEL_HAS_EDIT_BOX
    kinds[korvel_kind::kEditBox - 1].unitInterface = &EditBoxUnitInterface;
#endif
#ifdef KORVEL_HAS_PIC_BOX
    kinds[korvel_kind::kPicBox - 1].unitInterface = &PicBoxUnitInterface;
#endif

    record.formatMark = 0x01312D65;
    record.identity = "6B3E0F2A9C4D47185E2B7A6C0D9F1E34";
    record.majorVersion = 5;
    record.minorVersion = 3;
    record.buildNumber = 64;
    record.versionWords[0] = 3;
    record.versionWords[1] = 7;
    record.versionWords[2] = 3;
    record.versionWords[3] = 7;
    record.displayName = "Korvel";
    record.languageWord = 1;
    record.libraryFlags = 0xC0000001;
    record.unitKindCount = kKorvelKindCount;
    record.unitKinds = kinds.data();
    record.commandCount = 6;
    record.commands = nullptr;
    record.notifyLibrary = &KorvelNotifyLibrary;
  }
};

Korvel& Library() {
  static Korvel korvel;
  return korvel;
}

}  // namespace

LibraryRecord& KorvelLibrary() { return Library().record; }

UnitClass* KorvelUnitKind(std::uint32_t kindNumber) {
  if (kindNumber < 1 || kindNumber > kKorvelKindCount) return nullptr;
  return &Library().kinds[kindNumber - 1];
}

bool SetKorvelUnitInterface(std::uint32_t kindNumber, UnitInterfaceFn unitInterface) {
  UnitClass* kind = KorvelUnitKind(kindNumber);
  if (!kind || kind->flags == 0) return false;
  kind->unitInterface = unitInterface;
  return true;
}

void SetKorvelCommands(const CommandFn* commands, std::uint32_t count) {
  LibraryRecord& record = Library().record;
  record.commands = commands;
  record.commandCount = count;
}

std::intptr_t KorvelNotifyLibrary(std::int32_t code, std::intptr_t param1, std::intptr_t) {
  if (code == 1) SetNotifySystem(reinterpret_cast<NotifySystemFn>(param1));
  return 0;
}

}  // namespace ondra::units
