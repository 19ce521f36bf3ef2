#include "units/extended/tessary.h"

#include <cstring>
#include <stdexcept>

#include "units/core/unit_base.h"
#include "units/extended/page_control_block.h"
#include "units/extended/page_control_unit.h"
#include "units/extended/tip_window.h"

namespace ondra::tessary {
namespace {

namespace pt = property_type;

constexpr std::uint16_t kCommonState = 0xE000;
constexpr std::uint16_t kOwnState = 0x8000;
constexpr std::uint16_t kGapState = 0x0010;

PropertyDescriptor Own(std::uint16_t type) { return PropertyDescriptor{nullptr, nullptr, nullptr, type, kOwnState, nullptr}; }
PropertyDescriptor Gap() { return PropertyDescriptor{nullptr, nullptr, nullptr, 0, kGapState, nullptr}; }
PropertyDescriptor Common(std::uint16_t type) {
  return PropertyDescriptor{nullptr, nullptr, nullptr, type, kCommonState, nullptr};
}

const PropertyDescriptor* Descriptors() {
  static const PropertyDescriptor table[] = {
      Common(pt::kInteger), Common(pt::kInteger), Common(pt::kInteger), Common(pt::kInteger),
      Common(pt::kText), Common(pt::kLogical), Common(pt::kLogical), Common(pt::kMousePointer),
      Own(pt::kChoice),                // 8 HeaderPosition
      Own(pt::kLogical),               // 9 MultiRow
      Own(pt::kFont),                  // 10 HeaderFont
      Own(kCustomDataProperty),        // 11 Pages
      Own(pt::kInteger),               // 12 CurrentPage
      Own(pt::kLogical),               // 13 HideHeaders
      Own(pt::kLogical),               // 14 BareContainer
      Gap(), Gap(), Gap(),             // 15-17
      Own(pt::kInteger),               // 18 HeaderHeight
      Own(pt::kChoice),                // 19 HeaderStyle
      Own(pt::kChoice),                // 20 HeaderShape
      Own(pt::kChoice),                // 21 HeaderTextAlign
      Own(kImageListProperty),         // 22 HeaderIcons
      Own(kImageListProperty),         // 23 HeaderPictures
      Own(kImageListProperty),         // 24 ScrollButtonImages
      Own(pt::kPicture),               // 25 HeaderBackPicture
      Gap(), Gap(),                    // 26-27
      Own(pt::kLogical),               // 28 GradientHeaders
      Own(pt::kBackgroundColour),      // 29 HeaderColor
      Own(pt::kBackgroundColour),      // 30 HotHeaderColor
      Own(pt::kBackgroundColour),      // 31 SelectedHeaderColor
      Gap(), Gap(),                    // 32-33
      Own(pt::kBackgroundColour),      // 34 PageColor
      Own(pt::kBackgroundColour),      // 35 FrameColor
      Gap(), Gap(),                    // 36-37
      Own(pt::kBackgroundColour),      // 38 TextColor
      Own(pt::kBackgroundColour),      // 39 HotTextColor
      Own(pt::kBackgroundColour),      // 40 SelectedTextColor
      Gap(), Gap(), Gap(),             // 41-43
      Own(pt::kBackgroundColour),      // 44 BackColor
      Gap(), Gap(),                    // 45-46
      Own(pt::kLogical),               // 47 VerticalText
      Own(pt::kLogical),               // 48 ShowHiddenPages
      Own(pt::kLogical),               // 49 SelectDisabledPages
      Gap(), Gap(), Gap(),             // 50-52
      Own(pt::kLogical),               // 53 CustomGradient
      Own(pt::kBackgroundColour),      // 54 GradientColor
      Own(pt::kBackgroundColour),      // 55 HotGradientColor
      Own(pt::kBackgroundColour),      // 56 SelectedGradientColor
      Gap(),                           // 57
      Own(pt::kInteger), Own(pt::kInteger), Own(pt::kInteger), Own(pt::kInteger),  // 58-61 page rectangle
      Own(pt::kLogical),               // 62 QuietCurrentHover
  };
  static_assert(sizeof table / sizeof table[0] == 63, "8 common and 55 own properties");
  return table;
}

UnitClass MakePageControlClass() {
  UnitClass c;
  c.name = "\xB8\xDF\xBC\xB6\xD1\xA1\xD4\xF1\xBC\xD0";  // 高级选择夹
  c.englishName = "PageControl";
  c.flags = kPageControlFlags;
  c.propertyCount = 63;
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
  r.unitKindCount = 2;
  r.unitKinds = UnitKinds();
  r.notifyLibrary = &TessaryNotifyLibrary;
  return r;
}

std::int64_t NumberOf(const KindValue& v, std::int32_t own) {
  if (const auto* n = std::get_if<std::int64_t>(&v)) return *n;
  throw std::invalid_argument("tab control property " + std::to_string(own) + " takes a number");
}

std::vector<std::uint8_t> BytesOf(const KindValue& v, std::int32_t own) {
  if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&v)) return *b;
  if (const auto* s = std::get_if<std::string>(&v)) return std::vector<std::uint8_t>(s->begin(), s->end());
  throw std::invalid_argument("tab control property " + std::to_string(own) + " takes bytes");
}

}  // namespace

const UnitClass& PageControlClass() { return UnitKinds()[kPageControlKind - 1]; }

const LibraryRecord& TessaryLibrary() {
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
    case 1:
      units::SetNotifySystem(reinterpret_cast<NotifySystemFn>(param1));
      return 1;
    default:
      // 6 (the program ends) needs nothing; this library has no data types
      // to describe (8).
      return 0;
  }
}

void RegisterTessaryKindWriters(std::uint32_t typeId) { RegisterKindDataWriter(typeId, &WritePageControlKindData); }

std::vector<std::uint8_t> WritePageControlKindData(const KindProperties& properties) {
  namespace pp = page_property;
  PageControlBlock b = PageControlBlock::Defaults();
  for (const auto& entry : properties) {
    // Named copies rather than a structured binding: clang 14 lets no lambda
    // capture one.
    const auto own = entry.first;
    const auto& value = entry.second;
    auto n = [&] { return static_cast<std::int32_t>(NumberOf(value, own)); };
    auto c = [&] { return static_cast<std::uint32_t>(NumberOf(value, own)); };
    switch (own) {
      case pp::kHeaderPosition: b.headerPosition = n(); break;
      case pp::kMultiRow: b.multiRow = n(); break;
      case pp::kHeaderFont: {
        std::vector<std::uint8_t> font = BytesOf(value, own);
        if (font.empty()) {
          b.fontIsDefault = 1;
        } else if (font.size() == sizeof(LOGFONTA)) {
          std::memcpy(&b.font, font.data(), sizeof b.font);
          b.fontIsDefault = 0;
        } else {
          throw std::invalid_argument("the tab control's HeaderFont is a 60-byte LOGFONTA");
        }
        break;
      }
      case pp::kPages: b.pages = BytesOf(value, own); break;
      case pp::kCurrentPage: b.currentPage = n(); break;
      case pp::kHideHeaders: b.hideHeaders = n(); break;
      case pp::kBareContainer: b.bareContainer = n(); break;
      case pp::kHeaderHeight: b.headerHeight = n(); break;
      case pp::kHeaderStyle: b.headerStyle = n(); break;
      case pp::kHeaderShape: b.headerShape = n(); break;
      case pp::kHeaderTextAlign: b.headerTextAlign = n(); break;
      case pp::kHeaderIcons: b.headerIcons = BytesOf(value, own); break;
      case pp::kHeaderPictures: b.headerPictures = BytesOf(value, own); break;
      case pp::kScrollButtonImages: b.scrollButtonImages = BytesOf(value, own); break;
      case pp::kHeaderBackPicture: b.headerBackPicture = BytesOf(value, own); break;
      case pp::kGradientHeaders: b.gradientHeaders = n(); break;
      case pp::kHeaderColor: b.headerColor = c(); break;
      case pp::kHotHeaderColor: b.hotHeaderColor = c(); break;
      case pp::kSelectedHeaderColor: b.selectedHeaderColor = c(); break;
      case pp::kPageColor: b.pageColor = c(); break;
      case pp::kFrameColor: b.frameColor = c(); break;
      case pp::kTextColor: b.textColor = c(); break;
      case pp::kHotTextColor: b.hotTextColor = c(); break;
      case pp::kSelectedTextColor: b.selectedTextColor = c(); break;
      case pp::kBackColor: b.backColor = c(); break;
      case pp::kVerticalText: b.verticalText = n(); break;
      case pp::kShowHiddenPages: b.showHiddenPages = n(); break;
      case pp::kSelectDisabledPages: b.selectDisabledPages = n(); break;
      case pp::kCustomGradient: b.customGradient = n(); break;
      case pp::kGradientColor: b.gradientColor = c(); break;
      case pp::kHotGradientColor: b.hotGradientColor = c(); break;
      case pp::kSelectedGradientColor: b.selectedGradientColor = c(); break;
      case pp::kQuietCurrentHover: b.quietCurrentHover = n(); break;
      default:
        throw std::invalid_argument("the tab control has no writable property " + std::to_string(own));
    }
  }
  return WritePageControlBlock(b);
}

}  // namespace ondra::tessary
