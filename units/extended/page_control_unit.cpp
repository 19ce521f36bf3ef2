#include "units/extended/page_control_unit.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "ondra/contract/events.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "units/core/unit_base.h"

namespace ondra::tessary {
namespace {

namespace pp = page_property;

bool IsReserved(std::int32_t own) {
  switch (own) {
    case 7: case 8: case 9: case 18: case 19: case 24: case 25: case 28: case 29: case 33: case 34: case 35:
    case 37: case 38: case 42: case 43: case 44: case 49:
      return true;
    default:
      return false;
  }
}

std::int32_t Number(const PropertyPair* value) {
  return value ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value->first)) : 0;
}

void PutNumber(PropertyPair* out, std::int32_t v) {
  out->first = static_cast<std::uint32_t>(v);
  out->second = 0;
}

}  // namespace

PageControlUnit* PageControlUnit::From(void* unit) {
  return unit ? dynamic_cast<PageControlUnit*>(static_cast<platform::Wnd*>(unit)) : nullptr;
}

// ---------------------------------------------------------------- applying the block

void PageControlUnit::ApplyHeaderPosition() {
  if (block_.hideHeaders) {
    SetLayoutMode(HeaderEdge::None);
  } else if (block_.headerPosition >= 0 && block_.headerPosition <= 3) {
    SetLayoutMode(static_cast<HeaderEdge>(block_.headerPosition + 1));
  }
}

void PageControlUnit::ApplyFont() {
  if (block_.fontIsDefault) {
    SetHeaderFont(nullptr);
    return;
  }
  // The description is taken with the character set, precisions, quality and
  // pitch every unit font gets.
  LOGFONTA lf = block_.font;
  lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
  lf.lfCharSet = 1;
  lf.lfOutPrecision = 0;
  lf.lfClipPrecision = 0;
  lf.lfQuality = 2;
  lf.lfPitchAndFamily = 0;
  SetHeaderFont(&lf);
}

void PageControlUnit::ApplyColours() {
  PageColours c;
  c.header = block_.headerColor;
  c.hotHeader = block_.hotHeaderColor;
  c.selectedHeader = block_.selectedHeaderColor;
  c.text = block_.textColor;
  c.hotText = block_.hotTextColor;
  c.selectedText = block_.selectedTextColor;
  c.page = block_.pageColor;
  c.frame = block_.frameColor;
  c.back = block_.backColor;
  c.gradient = block_.gradientColor;
  c.hotGradient = block_.hotGradientColor;
  c.selectedGradient = block_.selectedGradientColor;
  SetColours(c);
}

void PageControlUnit::ApplyBlock() {
  SetNotifyTarget(hwnd_, kPageNotifyMessage);
  SetScrollImages(nullptr);  // the built-in strip
  ApplyHeaderPosition();
  SetBareContainer(block_.bareContainer != 0);
  ApplyFont();
  SetHeaderHeight(block_.headerHeight);
  SetMultiRow(block_.multiRow != 0);
  SetHeaderStyle(block_.headerStyle);
  SetHeaderShape(block_.headerShape);
  if (block_.headerTextAlign == 0 || block_.headerTextAlign == 1) SetTextAlign(block_.headerTextAlign);
  SetHeaderIcons(ReadImageListBytes(block_.headerIcons));
  SetHeaderPictures(ReadImageListBytes(block_.headerPictures));
  SetScrollImages(ReadImageListBytes(block_.scrollButtonImages));
  SetGradient(block_.gradientHeaders != 0);
  ApplyColours();
  SetVerticalText(block_.verticalText != 0);
  // The two flags decide which pages can be current, so they are in force
  // before the stored CurrentPage is selected.
  SetShowHiddenPages(block_.showHiddenPages != 0);
  SetSelectDisabledPages(block_.selectDisabledPages != 0);
  Layout();
  if (current_ >= 0) SelectPage(current_, Validity::Checked);
  if (!block_.pages.empty()) ReplacePages(block_.pages.data(), block_.pages.size());
  SelectPage(block_.currentPage, Validity::Checked);
  // As after a CurrentPage write, the block keeps the page that became
  // current, so the later reselection does not pick an unselectable one.
  if (current_ >= 0) block_.currentPage = current_;
  SetCustomGradient(block_.customGradient != 0);
  SetQuietCurrentHover(block_.quietCurrentHover != 0);
  EnablePageTips(!designFlag);
  RedrawAll();
}

// ---------------------------------------------------------------- properties

void PageControlUnit::Put(std::int32_t own, const PropertyPair* value) {
  if (own < 0 || own >= pp::kOwnCount || IsReserved(own)) return;
  const std::int32_t v = Number(value);
  const bool on = v != 0;
  auto colour = [&](std::uint32_t& field) {
    field = static_cast<std::uint32_t>(v);
    ApplyColours();
  };
  switch (own) {
    case pp::kHeaderPosition:
      if (v < 0 || v > 3) return;
      block_.headerPosition = v;
      ApplyHeaderPosition();
      break;
    case pp::kMultiRow:
      block_.multiRow = on;
      SetMultiRow(on);
      break;
    case pp::kHeaderFont: {
      std::vector<std::uint8_t> bytes = units::BytesFromPair(value);
      if (bytes.empty()) {
        block_.fontIsDefault = 1;
      } else {
        block_.fontIsDefault = 0;
        std::memcpy(&block_.font, bytes.data(), std::min(bytes.size(), sizeof block_.font));
      }
      ApplyFont();
      break;
    }
    case pp::kPages: {
      block_.pages = units::BytesFromPair(value);
      if (!block_.pages.empty()) ReplacePages(block_.pages.data(), block_.pages.size());
      break;
    }
    case pp::kCurrentPage:
      block_.currentPage = v;
      SelectPage(v, Validity::Checked);
      block_.currentPage = current_;
      break;
    case pp::kHideHeaders:
      block_.hideHeaders = on;
      if (on) {
        SetLayoutMode(HeaderEdge::None);
      } else {
        ApplyHeaderPosition();
      }
      break;
    case pp::kBareContainer:
      block_.bareContainer = on;
      SetBareContainer(on);
      break;
    case pp::kHeaderHeight:
      block_.headerHeight = v;
      SetHeaderHeight(v);
      break;
    case pp::kHeaderStyle:
      block_.headerStyle = units::ClampChoice(v, 3);
      if (block_.headerStyle != 0) block_.headerShape = 0;
      SetHeaderStyle(block_.headerStyle);
      break;
    case pp::kHeaderShape:
      block_.headerShape = units::ClampChoice(v, 1);
      if (block_.headerShape == 1) block_.headerStyle = 0;
      SetHeaderShape(block_.headerShape);
      // The height follows the shape of the headers.
      ApplyFont();
      SetHeaderHeight(block_.headerHeight);
      break;
    case pp::kHeaderTextAlign:
      block_.headerTextAlign = v;
      if (v == 0 || v == 1) SetTextAlign(v);
      break;
    case pp::kHeaderIcons:
      block_.headerIcons = units::BytesFromPair(value);
      SetHeaderIcons(ReadImageListBytes(block_.headerIcons));
      break;
    case pp::kHeaderPictures:
      block_.headerPictures = units::BytesFromPair(value);
      SetHeaderPictures(ReadImageListBytes(block_.headerPictures));
      break;
    case pp::kScrollButtonImages:
      block_.scrollButtonImages = units::BytesFromPair(value);
      SetScrollImages(ReadImageListBytes(block_.scrollButtonImages));
      break;
    case pp::kHeaderBackPicture:
      block_.headerBackPicture = units::BytesFromPair(value);
      break;
    case pp::kGradientHeaders:
      block_.gradientHeaders = on;
      SetGradient(on);
      break;
    case pp::kHeaderColor: colour(block_.headerColor); break;
    case pp::kHotHeaderColor: colour(block_.hotHeaderColor); break;
    case pp::kSelectedHeaderColor: colour(block_.selectedHeaderColor); break;
    case pp::kPageColor: colour(block_.pageColor); break;
    case pp::kFrameColor: colour(block_.frameColor); break;
    case pp::kTextColor: colour(block_.textColor); break;
    case pp::kHotTextColor: colour(block_.hotTextColor); break;
    case pp::kSelectedTextColor: colour(block_.selectedTextColor); break;
    case pp::kBackColor: colour(block_.backColor); break;
    case pp::kGradientColor: colour(block_.gradientColor); break;
    case pp::kHotGradientColor: colour(block_.hotGradientColor); break;
    case pp::kSelectedGradientColor: colour(block_.selectedGradientColor); break;
    case pp::kVerticalText:
      block_.verticalText = on;
      SetVerticalText(on);
      break;
    case pp::kShowHiddenPages:
      block_.showHiddenPages = on;
      SetShowHiddenPages(on);
      break;
    case pp::kSelectDisabledPages:
      block_.selectDisabledPages = on;
      SetSelectDisabledPages(on);
      break;
    case pp::kCustomGradient:
      block_.customGradient = on;
      SetCustomGradient(on);
      break;
    case pp::kQuietCurrentHover:
      block_.quietCurrentHover = on;
      SetQuietCurrentHover(on);
      break;
    default:
      break;  // read-only page rectangle
  }
}

bool PageControlUnit::Get(std::int32_t own, PropertyPair* out) {
  if (!out || own < 0 || own >= pp::kOwnCount || IsReserved(own)) return false;
  *out = PropertyPair{};
  const RECT page = PageClientRect();
  switch (own) {
    case pp::kHeaderPosition: PutNumber(out, block_.headerPosition); break;
    case pp::kMultiRow: PutNumber(out, block_.multiRow); break;
    case pp::kHeaderFont:
      fontBytes_.clear();
      if (!block_.fontIsDefault) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&block_.font);
        fontBytes_.assign(p, p + sizeof block_.font);
      }
      units::PairFromBytes(fontBytes_, out);
      break;
    case pp::kPages:
      block_.pages = SerializePages();
      units::PairFromBytes(block_.pages, out);
      break;
    case pp::kCurrentPage: PutNumber(out, current_); break;
    case pp::kHideHeaders: PutNumber(out, block_.hideHeaders); break;
    case pp::kBareContainer: PutNumber(out, block_.bareContainer); break;
    case pp::kHeaderHeight: PutNumber(out, block_.headerHeight); break;
    case pp::kHeaderStyle: PutNumber(out, block_.headerStyle); break;
    case pp::kHeaderShape: PutNumber(out, block_.headerShape); break;
    case pp::kHeaderTextAlign: PutNumber(out, block_.headerTextAlign); break;
    case pp::kHeaderIcons: units::PairFromBytes(block_.headerIcons, out); break;
    case pp::kHeaderPictures: units::PairFromBytes(block_.headerPictures, out); break;
    case pp::kScrollButtonImages: units::PairFromBytes(block_.scrollButtonImages, out); break;
    case pp::kHeaderBackPicture: units::PairFromBytes(block_.headerBackPicture, out); break;
    case pp::kGradientHeaders: PutNumber(out, block_.gradientHeaders); break;
    case pp::kHeaderColor: PutNumber(out, static_cast<std::int32_t>(block_.headerColor)); break;
    case pp::kHotHeaderColor: PutNumber(out, static_cast<std::int32_t>(block_.hotHeaderColor)); break;
    case pp::kSelectedHeaderColor: PutNumber(out, static_cast<std::int32_t>(block_.selectedHeaderColor)); break;
    case pp::kPageColor: PutNumber(out, static_cast<std::int32_t>(block_.pageColor)); break;
    case pp::kFrameColor: PutNumber(out, static_cast<std::int32_t>(block_.frameColor)); break;
    case pp::kTextColor: PutNumber(out, static_cast<std::int32_t>(block_.textColor)); break;
    case pp::kHotTextColor: PutNumber(out, static_cast<std::int32_t>(block_.hotTextColor)); break;
    case pp::kSelectedTextColor: PutNumber(out, static_cast<std::int32_t>(block_.selectedTextColor)); break;
    case pp::kBackColor: PutNumber(out, static_cast<std::int32_t>(block_.backColor)); break;
    case pp::kVerticalText: PutNumber(out, block_.verticalText); break;
    case pp::kShowHiddenPages: PutNumber(out, block_.showHiddenPages); break;
    case pp::kSelectDisabledPages: PutNumber(out, block_.selectDisabledPages); break;
    case pp::kCustomGradient: PutNumber(out, block_.customGradient); break;
    case pp::kGradientColor: PutNumber(out, static_cast<std::int32_t>(block_.gradientColor)); break;
    case pp::kHotGradientColor: PutNumber(out, static_cast<std::int32_t>(block_.hotGradientColor)); break;
    case pp::kSelectedGradientColor: PutNumber(out, static_cast<std::int32_t>(block_.selectedGradientColor)); break;
    case pp::kPageLeft: PutNumber(out, page.left); break;
    case pp::kPageTop: PutNumber(out, page.top); break;
    case pp::kPageWidth: PutNumber(out, page.right - page.left); break;
    case pp::kPageHeight: PutNumber(out, page.bottom - page.top); break;
    case pp::kQuietCurrentHover: PutNumber(out, block_.quietCurrentHover); break;
    default: return false;
  }
  return true;
}

bool PageControlUnit::Applies(std::int32_t own) const {
  const bool plain = block_.headerStyle == 0;
  switch (own) {
    case pp::kHeaderShape:
    case pp::kGradientHeaders:
    case pp::kHeaderColor:
    case pp::kHotHeaderColor:
    case pp::kSelectedHeaderColor:
    case pp::kPageColor:
      return plain;
    case pp::kCustomGradient:
      return plain && block_.gradientHeaders;
    case pp::kGradientColor:
    case pp::kHotGradientColor:
    case pp::kSelectedGradientColor:
      return plain && block_.gradientHeaders && block_.customGradient;
    case pp::kVerticalText:
      return block_.headerPosition == 2 || block_.headerPosition == 3;
    case pp::kHeaderTextAlign:
      return !block_.verticalText || block_.headerPosition == 0 || block_.headerPosition == 1;
    default:
      return true;
  }
}

std::vector<std::uint8_t> PageControlUnit::Save() {
  // The live pages are the truth; a control that was given no page list and
  // has no pages keeps its empty set.
  if (!block_.pages.empty() || PageCount() > 0) block_.pages = SerializePages();
  return WritePageControlBlock(block_);
}

// ---------------------------------------------------------------- events

bool PageControlUnit::Raise(std::int32_t event, int argumentCount, std::int32_t argument, std::int32_t* result) {
  EventRequest request;
  request.windowId = windowKey;
  request.unitId = unitKey;
  request.event = event;
  request.argumentCount = argumentCount;
  request.arguments[0] = argumentCount ? argument : 0;
  const bool delivered =
      units::CallNotifySystem(units::notify::kRaiseEvent, reinterpret_cast<std::intptr_t>(&request), 0) != 0;
  if (!delivered || request.resultFlag != 1) return false;
  if (result) *result = request.result;
  return true;
}

void PageControlUnit::RefreshUnits() {
  const Page* page = PageAt(current_);
  if (page && page->fields.detached) {
    const HWND left = ScrollButtonWindow(false), right = ScrollButtonWindow(true);
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (child != left && child != right && IsWindowVisible(child)) ShowWindow(child, SW_HIDE);
    return;
  }
  if (designWindow) {
    SendMessageA(designWindow, kDesignRefreshMessage, reinterpret_cast<WPARAM>(hwnd_), 0);
    return;
  }
  units::CallNotifySystem(units::notify::kRefreshPagedUnits, static_cast<std::intptr_t>(windowKey),
                          static_cast<std::intptr_t>(unitKey));
}

LRESULT PageControlUnit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kPageNotifyMessage: {
      const auto index = static_cast<std::int32_t>(lParam);
      switch (wParam) {
        case page_notify::kChanged:
          RefreshUnits();
          Raise(page_event::kPageChanged, 0, 0);
          return 0;
        case page_notify::kChanging: {
          std::int32_t result = 1;
          return Raise(page_event::kPageChanging, 1, index, &result) && result == 0 ? 1 : 0;
        }
        case page_notify::kHeaderClicked: Raise(page_event::kHeaderClicked, 1, index); return 0;
        case page_notify::kHeaderHovered: Raise(page_event::kHeaderHovered, 1, index); return 0;
        case page_notify::kHeaderRightClicked: Raise(page_event::kHeaderRightClicked, 1, index); return 0;
        default: return 0;
      }
    }
    case kAfterShowMessage:
      if (designWindow) {
        PostMessageA(hwnd_, kReselectMessage, 0, 0);
        return 0;
      }
      [[fallthrough]];
    case kReselectMessage:
      if (block_.currentPage >= 0 && block_.currentPage < PageCount()) SelectPage(block_.currentPage, Validity::Unchecked);
      RefreshUnits();
      return 0;
    default:
      break;
  }
  return CPageControl::WindowProc(msg, wParam, lParam);
}

void PageControlUnit::PostNcDestroy() {
  units::CallNotifySystem(units::notify::kUnitDestroyed, static_cast<std::intptr_t>(windowKey),
                          static_cast<std::intptr_t>(unitKey));
  delete this;
}

// ---------------------------------------------------------------- entries

void* CreatePageControlUnit(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT controlId,
                            HMENU, int left, int top, int width, int height, std::uint32_t windowKey,
                            std::uint32_t unitKey, std::intptr_t designWindow, std::int32_t designFlag) {
  auto unit = std::make_unique<PageControlUnit>();
  if (kindData && length > 0 &&
      !ReadPageControlBlock(kindData, static_cast<std::size_t>(length), unit->Block()))
    return nullptr;
  unit->windowKey = windowKey;
  unit->unitKey = unitKey;
  unit->designFlag = designFlag;
  unit->designWindow = designFlag ? reinterpret_cast<HWND>(designWindow) : nullptr;
  if (designFlag) unit->SetDesignMode(true);
  if (!unit->Create(style, RECT{left, top, left + width, top + height}, parent, controlId)) return nullptr;
  unit->ApplyBlock();
  // From here the window owns the object: it deletes itself after the window
  // is gone.
  return unit.release()->AsObject();
}

namespace {

std::int32_t PutPropertyEntry(void* unit, std::int32_t own, const PropertyPair* value, std::int32_t* outWord) {
  if (outWord) *outWord = 0;
  if (PageControlUnit* u = PageControlUnit::From(unit)) u->Put(own, value);
  return 0;
}

void* SaveKindDataEntry(void* unit, std::int32_t* outLength) {
  if (outLength) *outLength = 0;
  PageControlUnit* u = PageControlUnit::From(unit);
  return u ? units::KindDataBlock(u->Save(), outLength) : nullptr;
}

std::int32_t GetPropertyEntry(void* unit, std::int32_t own, PropertyPair* out) {
  PageControlUnit* u = PageControlUnit::From(unit);
  return u && u->Get(own, out) ? 1 : 0;
}

std::int32_t AppliesEntry(void* unit, std::int32_t own) {
  PageControlUnit* u = PageControlUnit::From(unit);
  return u && u->Applies(own) ? 1 : 0;
}

}  // namespace

void* PageControlUnitInterface(std::int32_t request) {
  switch (request) {
    case unit_request::kCreateUnit: {
      CreateUnitFn fn = &CreatePageControlUnit;
      return reinterpret_cast<void*>(fn);
    }
    case 2: return reinterpret_cast<void*>(&AppliesEntry);
    case unit_request::kPutProperty: return reinterpret_cast<void*>(&PutPropertyEntry);
    case unit_request::kSaveKindData: return reinterpret_cast<void*>(&SaveKindDataEntry);
    case unit_request::kGetProperty: return reinterpret_cast<void*>(&GetPropertyEntry);
    default: return nullptr;  // 3, the design-time page editor, has no run-time form
  }
}

}  // namespace ondra::tessary
