/*
 * Builds the library's description record and the table of unit kinds it offers, and hands both
 * out to the runtime. A single Korvel object, made on the first call to any of the functions
 * below, fills one UnitClass per kind from that kind's property schema, flags, names and interface
 * function. It then fills the LibraryRecord so that its unitKinds points into the same object's
 * kinds array. Kind numbers are 1-based: kind n lives at kinds[n - 1]. Later calls may replace a
 * kind's interface function or the command table, and the start notification installs the system's
 * notify function.
 */
#include "units/core/korvel.h"

#include <array>

#include "runtime/schema/window_properties.h"
#include "units/core/button.h"
#include "units/core/check_box.h"
#include "units/core/edit_box.h"
#include "units/core/label.h"
#include "units/core/pic_box.h"
#include "units/core/property_schema.h"
#include "units/core/timer.h"
#include "units/core/unit_base.h"

namespace ondra::units {
namespace {

// The class flags of each kind.
namespace flag = class_flag;
// Every kind carries kLinked and kRaisesEvents. Only the window and the PicBox carry
// kContainerMark, only the Label and the PicBox carry kDragsWindow and kNoFocus, and only the
// Timer is kWindowless.
constexpr std::uint32_t kWindowFlags =
    flag::kLinked | flag::kContainerMark | flag::kRaisesEvents | flag::kWindowKindMark;
constexpr std::uint32_t kEditBoxFlags = flag::kLinked | flag::kRaisesEvents;
constexpr std::uint32_t kPicBoxFlags =
    flag::kLinked | flag::kDragsWindow | flag::kNoFocus | flag::kContainerMark | flag::kRaisesEvents;
constexpr std::uint32_t kLabelFlags =
    flag::kLinked | flag::kDragsWindow | flag::kNoFocus | flag::kLabel | flag::kRaisesEvents;
constexpr std::uint32_t kButtonFlags = flag::kLinked | flag::kPushButton | flag::kRaisesEvents;
constexpr std::uint32_t kCheckBoxFlags = flag::kLinked | flag::kCheckBox | flag::kRaisesEvents;
constexpr std::uint32_t kRadioBoxFlags = flag::kLinked | flag::kRadioBox | flag::kRaisesEvents;
constexpr std::uint32_t kTimerFlags = flag::kLinked | flag::kWindowless | flag::kRaisesEvents;

// record.unitKinds points into kinds, so the two must live in the same object; the one instance is
// the static in Library(), which never moves.
struct Korvel {
  std::array<UnitClass, kKorvelKindCount> kinds{};
  LibraryRecord record{};

  Korvel() {
    // Built on first use of the library, so no other start-up code can see
    // them half made. The window unit is the window manager's; the library
    // record describes it.
    static const std::vector<PropertyDescriptor> kWindowProperties = MakeDescriptors(WindowSchema());
    static const std::vector<PropertyDescriptor> kEditBoxProperties = MakeDescriptors(EditBoxSchema());
    static const std::vector<PropertyDescriptor> kPicBoxProperties = MakeDescriptors(PicBoxSchema());
    static const std::vector<PropertyDescriptor> kLabelProperties = MakeDescriptors(LabelSchema());
    static const std::vector<PropertyDescriptor> kButtonProperties = MakeDescriptors(ButtonSchema());
    static const std::vector<PropertyDescriptor> kCheckBoxProperties =
        MakeDescriptors(CheckSchema(CheckKind::kCheckBox));
    static const std::vector<PropertyDescriptor> kRadioBoxProperties =
        MakeDescriptors(CheckSchema(CheckKind::kRadioBox));
    static const std::vector<PropertyDescriptor> kTimerProperties = MakeDescriptors(TimerSchema());
    // fill stores properties.data() and the count rather than a copy. That is valid only because
    // each descriptor vector is a function static that outlives the library.
    auto fill = [&](std::uint32_t n, const char* name, const char* english, std::uint32_t flags,
                    const std::vector<PropertyDescriptor>& properties, UnitInterfaceFn fn) {
      // Kind numbers start at 1, so kind n fills slot n - 1.
      UnitClass& c = kinds[n - 1];
      c.name = name;
      c.englishName = english;
      c.flags = flags;
      c.propertyCount = static_cast<std::uint32_t>(properties.size());
      c.properties = properties.data();
      c.unitInterface = fn;
    };
    // Names are GBK: 窗口 编辑框 图片框 标签 按钮 选择框 单选框 时钟. The window
    // kind's interface is the window manager's; the program image links it.
    fill(korvel_kind::kWindow, "\xB4\xB0\xBF\xDA", "window", kWindowFlags, kWindowProperties, nullptr);
    fill(korvel_kind::kEditBox, "\xB1\xE0\xBC\xAD\xBF\xF2", "EditBox", kEditBoxFlags, kEditBoxProperties,
         &EditBoxUnitInterface);
    fill(korvel_kind::kPicBox, "\xCD\xBC\xC6\xAC\xBF\xF2", "PicBox", kPicBoxFlags, kPicBoxProperties,
         &PicBoxUnitInterface);
    fill(korvel_kind::kLabel, "\xB1\xEA\xC7\xA9", "Label", kLabelFlags, kLabelProperties, &LabelUnitInterface);
    fill(korvel_kind::kButton, "\xB0\xB4\xC5\xA5", "Button", kButtonFlags, kButtonProperties, &ButtonUnitInterface);
    fill(korvel_kind::kCheckBox, "\xD1\xA1\xD4\xF1\xBF\xF2", "CheckBox", kCheckBoxFlags, kCheckBoxProperties,
         &CheckBoxUnitInterface);
    fill(korvel_kind::kRadioBox, "\xB5\xA5\xD1\xA1\xBF\xF2", "RadioBox", kRadioBoxFlags, kRadioBoxProperties,
         &RadioBoxUnitInterface);
    fill(korvel_kind::kTimer, "\xCA\xB1\xD6\xD3", "Timer", kTimerFlags, kTimerProperties, &TimerUnitInterface);

    // commandCount starts at 6 while commands is null, until SetKorvelCommands replaces both.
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
    // Points into this object's own kinds array, which is why the record and the array are members
    // of one object.
    record.unitKinds = kinds.data();
    record.commandCount = 6;
    record.commands = nullptr;
    record.notifyLibrary = &KorvelNotifyLibrary;
  }
};

// Function-local static: it is built on the first call, and C++ runs that initialisation only
// once, even if two threads call at the same time.
Korvel& Library() {
  static Korvel korvel;
  return korvel;
}

}  // namespace

LibraryRecord& KorvelLibrary() { return Library().record; }

UnitClass* KorvelUnitKind(std::uint32_t kindNumber) {
  // 0 and any number above kKorvelKindCount give nullptr, so callers must check the result before
  // using it.
  if (kindNumber < 1 || kindNumber > kKorvelKindCount) return nullptr;
  return &Library().kinds[kindNumber - 1];
}

bool SetKorvelUnitInterface(std::uint32_t kindNumber, UnitInterfaceFn unitInterface) {
  UnitClass* kind = KorvelUnitKind(kindNumber);
  // Rejects numbers out of range and any slot that fill never reached, since such a slot keeps
  // zero flags. The window kind, filled with a null interface but nonzero flags, is accepted here.
  if (!kind || kind->flags == 0) return false;
  kind->unitInterface = unitInterface;
  return true;
}

void SetKorvelCommands(const CommandFn* commands, std::uint32_t count) {
  LibraryRecord& record = Library().record;
  // Only the pointer is stored, not a copy of the table, so the table must outlive any use of the
  // record. The pointer and the count are always replaced together.
  record.commands = commands;
  record.commandCount = count;
}

std::intptr_t KorvelNotifyLibrary(std::int32_t code, std::intptr_t param1, std::intptr_t) {
  // Only the start code is acted on, and its first parameter is taken as the system's notify
  // function. The second parameter is ignored, and every code, start included, returns 0.
  if (code == notify_library::kStart) SetNotifySystem(reinterpret_cast<NotifySystemFn>(param1));
  return 0;
}

}  // namespace ondra::units
