/*
 * Describes the Tessary library to its host program: one record holding its identity, version
 * words and a table of unit kinds, of which only the second holds the page control. TessaryLibrary
 * builds that record once, after first registering the page control's kind-data writer and the
 * page tips factory. The host calls back through TessaryNotifyLibrary, which keeps the system
 * notify function it is given at start. WritePageControlKindData turns a map of property values
 * into the page control's stored block, with its own handling for the header font.
 */
#include "units/extended/tessary.h"

#include <cstring>
#include <stdexcept>

#include "units/core/unit_base.h"
#include "units/extended/page_control_block.h"
#include "units/extended/page_control_unit.h"
#include "units/extended/tip_window.h"

namespace ondra::tessary {
namespace {

const PropertyDescriptor* Descriptors() {
  // Built once on the first call; the pointer stays valid for the rest of the program, which the
  // class record relies on.
  static const std::vector<PropertyDescriptor> table = units::MakeDescriptors(PageControlSchema());
  return table.data();
}

UnitClass MakePageControlClass() {
  UnitClass c;
  c.name = "\xB8\xDF\xBC\xB6\xD1\xA1\xD4\xF1\xBC\xD0";  // 高级选择夹
  c.englishName = "PageControl";
  c.flags = kPageControlFlags;
  c.propertyCount = 8 + page_property::kOwnCount;
  c.properties = Descriptors();
  c.unitInterface = &PageControlUnitInterface;
  return c;
}

const UnitClass* UnitKinds() {
  // Kind 1 is not used by this image and stays all zeros.
  static const UnitClass kinds[2] = {UnitClass{}, MakePageControlClass()};
  return kinds;
}

LibraryRecord MakeLibrary() {
  LibraryRecord r;
  r.formatMark = 0x01312D65;
  r.identity = "{6D2F1A83-4C7E-4B19-9E25-0F3A8B6C5D41}";
  r.majorVersion = 3;
  r.minorVersion = 1;
  r.buildNumber = 0;
  r.versionWords[0] = 4;
  r.versionWords[1] = 0;
  r.versionWords[2] = 4;
  r.versionWords[3] = 0;
  r.displayName = "Tessary";
  r.languageWord = 1;
  r.libraryFlags = 0x80000000;
  // Matches the two entries UnitKinds returns.
  r.unitKindCount = 2;
  r.unitKinds = UnitKinds();
  r.notifyLibrary = &TessaryNotifyLibrary;
  return r;
}

}  // namespace

// Kinds are numbered from 1, so kind k sits at index k - 1.
const UnitClass& PageControlClass() { return UnitKinds()[kPageControlKind - 1]; }

const LibraryRecord& TessaryLibrary() {
  // A function-local static: the lambda runs once, on the first call, so the writer and the tips
  // factory are registered before any record is handed out.
  static const LibraryRecord record = [] {
    RegisterTessaryKindWriters();
    // Page headers show their tips through the library's own tip window.
    SetPageTipsFactory(&MakePageTips);
    return MakeLibrary();
  }();
  return record;
}

std::intptr_t TessaryNotifyLibrary(std::int32_t code, std::intptr_t param1, std::intptr_t) {
  switch (code) {
    case notify_library::kStart:
      // Keeps the function passed in param1 for later system calls and answers 1; every other code
      // answers 0.
      units::SetNotifySystem(reinterpret_cast<NotifySystemFn>(param1));
      return 1;
    default:
      // The program's end (kEnding) needs nothing; this library has no data
      // types to describe (kDescribeType).
      return 0;
  }
}

void RegisterTessaryKindWriters(std::uint32_t typeId) { RegisterKindDataWriter(typeId, &WritePageControlKindData); }

std::vector<std::uint8_t> WritePageControlKindData(const KindProperties& properties) {
  // Starts from the defaults, then SetFromMap writes the given properties over them.
  PageControlBlock b = PageControlBlock::Defaults();
  units::SetFromMap(PageControlSchema(), b, properties,
                    [](const units::PropertyRow<PageControlBlock>& row, const KindValue& value, PageControlBlock& p) {
                      // HeaderFont: a whole LOGFONTA, or nothing for the default font.
                      std::vector<std::uint8_t> font;
                      if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value)) {
                        font = *bytes;
                      } else if (const auto* text = std::get_if<std::string>(&value)) {
                        font.assign(text->begin(), text->end());
                      } else {
                        units::FailProperty("PageControl", row.own, "needs bytes");
                      }
                      // An empty value, as bytes or as an empty string, selects the default font;
                      // exactly sizeof(LOGFONTA) bytes are copied in as the font; any other length
                      // throws.
                      if (font.empty()) {
                        p.fontIsDefault = 1;
                      } else if (font.size() == sizeof(LOGFONTA)) {
                        std::memcpy(&p.font, font.data(), sizeof p.font);
                        p.fontIsDefault = 0;
                      } else {
                        throw std::invalid_argument("the tab control's HeaderFont is a 60-byte LOGFONTA");
                      }
                    });
  return b.Write();
}

}  // namespace ondra::tessary
