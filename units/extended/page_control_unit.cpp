/*
 * Connects a page control to the unit property system, where settings live in block_ and are
 * pushed to the control through its setters. CreatePageControlUnit reads the kind data into the
 * block, creates the window and calls ApplyBlock. Afterwards the entry functions handed out by
 * PageControlUnitInterface reach the unit through PageControlUnit::From. Put stores a value and
 * applies it. Get reads live state where the block can lag: pages, current page and page
 * rectangle. Save writes the live pages back before serializing. Page notifications arrive in
 * WindowProc and become raised events, and current_ and block_.currentPage are kept in step so a
 * later reselection uses the page that really became current.
 */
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

// Reads the first word of a pair as a signed number by reinterpreting its unsigned bits, so
// 0xFFFFFFFF reads as -1; a null pair reads as 0.
std::int32_t Number(const PropertyPair* value) {
  return value ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value->first)) : 0;
}

}  // namespace

// ---------------------------------------------------------------- applying the block

void PageControlUnit::ApplyHeaderPosition() {
  // Hidden headers win over the position. Positions 0 to 3 map to HeaderEdge values one higher, so
  // position 2 becomes edge 3. Any other position leaves the layout mode as it was.
  if (block_.hideHeaders) {
    SetLayoutMode(HeaderEdge::None);
  } else if (block_.headerPosition >= 0 && block_.headerPosition <= 3) {
    SetLayoutMode(static_cast<HeaderEdge>(block_.headerPosition + 1));
  }
}

void PageControlUnit::ApplyFont() {
  // A default font is handed over as null, and block_.font is not consulted at all.
  if (block_.fontIsDefault) {
    SetHeaderFont(nullptr);
    return;
  }
  // The description is taken with the character set, precisions, quality and
  // pitch every unit font gets.
  LOGFONTA lf = block_.font;
  // The face name may have come from raw bytes in Put, so it is terminated here and cannot run
  // past the array.
  lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
  lf.lfCharSet = 1;
  lf.lfOutPrecision = 0;
  lf.lfClipPrecision = 0;
  lf.lfQuality = 2;
  lf.lfPitchAndFamily = 0;
  SetHeaderFont(&lf);
}

void PageControlUnit::ApplyColours() {
  // All twelve colours go to the control in one SetColours call.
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
  // The properties are applied one by one and laid out once at the end.
  HoldLayout();
  // Page notifications come back to this window as kPageNotifyMessage and are handled in
  // WindowProc.
  SetNotifyTarget(hwnd_, kPageNotifyMessage);
  SetScrollImages(nullptr);  // the built-in strip
  ApplyHeaderPosition();
  SetBareContainer(block_.bareContainer != 0);
  ApplyFont();
  SetHeaderHeight(block_.headerHeight);
  SetMultiRow(block_.multiRow != 0);
  SetHeaderStyle(block_.headerStyle);
  SetHeaderShape(block_.headerShape);
  // Only alignments 0 and 1 are passed on; any other stored value leaves the control's alignment
  // unchanged.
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
  ReleaseLayout();
  // A page that was already current is selected again under the flags now in force.
  if (current_ >= 0) SelectPage(current_, Validity::Checked);
  // An empty stored list leaves the control's existing pages in place.
  if (!block_.pages.empty()) ReplacePages(block_.pages.data(), block_.pages.size());
  // The stored page goes through Validity::Checked, unlike the Unchecked reselection in
  // WindowProc.
  SelectPage(block_.currentPage, Validity::Checked);
  // As after a CurrentPage write, the block keeps the page that became
  // current, so the later reselection does not pick an unselectable one.
  if (current_ >= 0) block_.currentPage = current_;
  SetCustomGradient(block_.customGradient != 0);
  SetQuietCurrentHover(block_.quietCurrentHover != 0);
  // Page tips are enabled only outside design mode.
  EnablePageTips(!DesignFlag());
  RedrawAll();
}

// ---------------------------------------------------------------- properties

void PageControlUnit::Put(std::int32_t own, const PropertyPair* value) {
  // An id unknown to the schema is ignored before anything is stored.
  const units::PropertyRow<PageControlBlock>* row = PageControlSchema().Find(own);
  if (!row) return;
  const std::int32_t v = Number(value);
  switch (own) {
    case pp::kHeaderFont: {
      // Empty bytes select the default font. Otherwise at most sizeof LOGFONTA bytes are copied,
      // and a shorter set keeps the old tail: 20 bytes replace only the first 20.
      std::vector<std::uint8_t> bytes = units::BytesFromPair(value);
      if (bytes.empty()) {
        block_.fontIsDefault = 1;
      } else {
        block_.fontIsDefault = 0;
        std::memcpy(&block_.font, bytes.data(), std::min(bytes.size(), sizeof block_.font));
      }
      ApplyFont();
      return;
    }
    // The request is stored first, then replaced by current_. If the selection is refused, the
    // block keeps the page that stays current, possibly -1.
    case pp::kCurrentPage:
      block_.currentPage = v;
      SelectPage(v, Validity::Checked);
      block_.currentPage = current_;
      return;
    default: break;
  }
  // Every other property is stored by the schema's generic writer, which is given this unit.
  units::WriteProperty(PageControlSchema(), block_, own, value, *this);
}

void PageControlUnit::Apply(const units::PropertyRow<PageControlBlock>& row, bool) {
  // A single colour write sends all twelve colours again.
  if (std::holds_alternative<std::uint32_t PageControlBlock::*>(row.field)) {
    ApplyColours();  // every number of this sort is a colour
    return;
  }
  switch (row.own) {
    case pp::kHeaderPosition: ApplyHeaderPosition(); break;
    case pp::kMultiRow: SetMultiRow(block_.multiRow != 0); break;
    case pp::kPages:
      // An empty list leaves the pages as they are, as in ApplyBlock.
      if (!block_.pages.empty()) ReplacePages(block_.pages.data(), block_.pages.size());
      break;
    case pp::kHideHeaders:
      if (block_.hideHeaders) {
        SetLayoutMode(HeaderEdge::None);
      } else {
        ApplyHeaderPosition();
      }
      break;
    case pp::kBareContainer: SetBareContainer(block_.bareContainer != 0); break;
    case pp::kHeaderHeight: SetHeaderHeight(block_.headerHeight); break;
    case pp::kHeaderStyle:
      // A non-zero style forces the shape back to 0, and shape 1 below forces the style to 0. The
      // block is changed directly, with no separate apply for the other setting.
      if (block_.headerStyle != 0) block_.headerShape = 0;
      SetHeaderStyle(block_.headerStyle);
      break;
    case pp::kHeaderShape:
      if (block_.headerShape == 1) block_.headerStyle = 0;
      SetHeaderShape(block_.headerShape);
      // The height follows the shape of the headers.
      ApplyFont();
      SetHeaderHeight(block_.headerHeight);
      break;
    case pp::kHeaderTextAlign:
      if (block_.headerTextAlign == 0 || block_.headerTextAlign == 1) SetTextAlign(block_.headerTextAlign);
      break;
    case pp::kHeaderIcons: SetHeaderIcons(ReadImageListBytes(block_.headerIcons)); break;
    case pp::kHeaderPictures: SetHeaderPictures(ReadImageListBytes(block_.headerPictures)); break;
    case pp::kScrollButtonImages: SetScrollImages(ReadImageListBytes(block_.scrollButtonImages)); break;
    case pp::kGradientHeaders: SetGradient(block_.gradientHeaders != 0); break;
    case pp::kVerticalText: SetVerticalText(block_.verticalText != 0); break;
    case pp::kShowHiddenPages: SetShowHiddenPages(block_.showHiddenPages != 0); break;
    case pp::kSelectDisabledPages: SetSelectDisabledPages(block_.selectDisabledPages != 0); break;
    case pp::kCustomGradient: SetCustomGradient(block_.customGradient != 0); break;
    case pp::kQuietCurrentHover: SetQuietCurrentHover(block_.quietCurrentHover != 0); break;
    default: break;  // HeaderBackPicture is only kept; the page rectangle is read only
  }
}

// The setters lay the control out again as they need; every change is
// painted on the next paint.
void PageControlUnit::Show(units::OnChange) { RedrawAll(); }

bool PageControlUnit::Get(std::int32_t own, PropertyPair* out) {
  const units::PropertyRow<PageControlBlock>* row = PageControlSchema().Find(own);
  // Fails for a null output or an id unknown to the schema.
  if (!out || !row) return false;
  *out = PropertyPair{};
  auto number = [out](std::int32_t v) {
    out->first = static_cast<std::uint32_t>(v);
    return true;
  };
  // The page rectangle is taken on every read, whichever property is asked for.
  const RECT page = PageClientRect();
  switch (own) {
    case pp::kHeaderFont:
      // A default font reads back as an empty byte set, which Put in turn treats as the default.
      fontBytes_.clear();
      if (!block_.fontIsDefault) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&block_.font);
        fontBytes_.assign(p, p + sizeof block_.font);
      }
      units::PairFromBytes(fontBytes_, out);
      return true;
    // Refreshes the stored list from the live pages, then falls through to the generic load from
    // the block.
    case pp::kPages: block_.pages = SerializePages(); break;
    case pp::kCurrentPage: return number(current_);
    case pp::kPageLeft: return number(page.left);
    case pp::kPageTop: return number(page.top);
    // Width and height come from the rectangle edges; left 4 and right 204 give a width of 200.
    case pp::kPageWidth: return number(page.right - page.left);
    case pp::kPageHeight: return number(page.bottom - page.top);
    default: break;
  }
  return units::LoadValue(*row, block_, out);
}

bool PageControlUnit::Applies(std::int32_t own) const {
  // Shape, gradient and header and page colours matter only for style 0.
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
      // For example, style 0 with gradient on but custom gradient off makes the three gradient
      // colours not apply.
      return plain && block_.gradientHeaders && block_.customGradient;
    case pp::kVerticalText:
      // Vertical text is offered only for positions 2 and 3.
      return block_.headerPosition == 2 || block_.headerPosition == 3;
    case pp::kHeaderTextAlign:
      // Alignment does not apply only when vertical text is on at a position other than 0 or 1.
      return !block_.verticalText || block_.headerPosition == 0 || block_.headerPosition == 1;
    default:
      return true;
  }
}

std::vector<std::uint8_t> PageControlUnit::Save() {
  // The live pages are the truth; a control that was given no page list and
  // has no pages keeps its empty set.
  if (!block_.pages.empty() || PageCount() > 0) block_.pages = SerializePages();
  // Serializes the whole block, including the page bytes just refreshed.
  return block_.Write();
}

// ---------------------------------------------------------------- events

void PageControlUnit::RefreshUnits() {
  const Page* page = PageAt(current_);
  // For a detached current page, every visible child window except the two scroll buttons is
  // hidden, and nothing is notified.
  if (page && page->fields.detached) {
    const HWND left = ScrollButtonWindow(false), right = ScrollButtonWindow(true);
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (child != left && child != right && IsWindowVisible(child)) ShowWindow(child, SW_HIDE);
    return;
  }
  // In design mode the design window is sent the refresh with this control's window; otherwise the
  // notify system is told with the window and unit keys.
  if (designWindow) {
    SendMessageA(designWindow, kDesignRefreshMessage, reinterpret_cast<WPARAM>(hwnd_), 0);
    return;
  }
  units::CallNotifySystem(units::notify::kRefreshPagedUnits, static_cast<std::intptr_t>(WindowKey()),
                          static_cast<std::intptr_t>(UnitKey()));
}

LRESULT PageControlUnit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kPageNotifyMessage: {
      // For every notification, lParam carries the page index.
      const auto index = static_cast<std::int32_t>(lParam);
      switch (wParam) {
        case page_notify::kChanged:
          RefreshUnits();
          RaiseEvent(page_event::kPageChanged);
          return 0;
        case page_notify::kChanging: {
          // Returns 1 only when the event was raised and its handler set the result to 0. No
          // handler, or a result left at 1, yields 0.
          std::int32_t result = 1;
          return RaiseEvent(page_event::kPageChanging, {index}, &result) && result == 0 ? 1 : 0;
        }
        case page_notify::kHeaderClicked: RaiseEvent(page_event::kHeaderClicked, {index}); return 0;
        case page_notify::kHeaderHovered: RaiseEvent(page_event::kHeaderHovered, {index}); return 0;
        case page_notify::kHeaderRightClicked: RaiseEvent(page_event::kHeaderRightClicked, {index}); return 0;
        default: return 0;
      }
    }
    case kAfterShowMessage:
      // In design mode the reselection is posted to run later; otherwise it falls through and runs
      // at once.
      if (designWindow) {
        PostMessageA(hwnd_, kReselectMessage, 0, 0);
        return 0;
      }
      [[fallthrough]];
    case kReselectMessage:
      // The stored page is reselected only when it is in range, and without the Checked test.
      if (block_.currentPage >= 0 && block_.currentPage < PageCount()) SelectPage(block_.currentPage, Validity::Unchecked);
      RefreshUnits();
      return 0;
    default:
      break;
  }
  return CPageControl::WindowProc(msg, wParam, lParam);
}

// ---------------------------------------------------------------- entries

void* CreatePageControlUnit(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT controlId,
                            HMENU, int left, int top, int width, int height, std::uint32_t windowKey,
                            std::uint32_t unitKey, std::intptr_t designWindow, std::int32_t designFlag) {
  auto unit = std::make_unique<PageControlUnit>();
  // Kind data that is present but unreadable fails creation before any window exists; absent data
  // leaves the block at its defaults.
  if (kindData && length > 0 && !unit->Block().Read(kindData, static_cast<std::size_t>(length))) return nullptr;
  unit->SetKeys(windowKey, unitKey, designFlag);
  // The design window is taken only when the design flag is set and is null otherwise.
  unit->designWindow = designFlag ? reinterpret_cast<HWND>(designWindow) : nullptr;
  if (designFlag) unit->SetDesignMode(true);
  // If the window cannot be created, the unique_ptr deletes the unit.
  if (!unit->Create(style, RECT{left, top, left + width, top + height}, parent, controlId)) return nullptr;
  unit->ApplyBlock();
  // From here the window owns the object: it deletes itself after the window
  // is gone.
  return unit.release()->AsObject();
}

namespace {

std::int32_t PutPropertyEntry(void* unit, std::int32_t own, const PropertyPair* value, std::int32_t* outWord) {
  // The output word is always zeroed and the result is always 0, even when the unit is not
  // recognized.
  if (outWord) *outWord = 0;
  if (PageControlUnit* u = PageControlUnit::From(unit)) u->Put(own, value);
  return 0;
}

void* SaveKindDataEntry(void* unit, std::int32_t* outLength) {
  // The length is zeroed first, so a failed lookup reports 0 with a null block.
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
      // Assigning to CreateUnitFn makes the compiler check the signature before the cast to void*.
      CreateUnitFn fn = &CreatePageControlUnit;
      return reinterpret_cast<void*>(fn);
    }
    case unit_request::kPropertyApplies: return reinterpret_cast<void*>(&AppliesEntry);
    case unit_request::kPutProperty: return reinterpret_cast<void*>(&PutPropertyEntry);
    case unit_request::kSaveKindData: return reinterpret_cast<void*>(&SaveKindDataEntry);
    case unit_request::kGetProperty: return reinterpret_cast<void*>(&GetPropertyEntry);
    default: return nullptr;  // 3, the design-time page editor, has no run-time form
  }
}

}  // namespace ondra::tessary
