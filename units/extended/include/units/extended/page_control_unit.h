// The unit kind "高级选择夹" ("PageControl"): a CPageControl with the property
// block, the UnitInterface entries and the event wiring.
#pragma once

#include <cstdint>

#include "ondra/contract/notify_codes.h"
#include "ondra/contract/unit_interface.h"
#include "units/extended/page_control.h"
#include "units/core/unit_base.h"
#include "units/extended/page_control_block.h"

namespace ondra::tessary {

// Own events.
namespace page_event {
constexpr std::int32_t kPageChanged = 0;
constexpr std::int32_t kPageChanging = 1;
constexpr std::int32_t kHeaderClicked = 2;
constexpr std::int32_t kHeaderHovered = 3;
constexpr std::int32_t kHeaderRightClicked = 4;
}  // namespace page_event


// A unit on the core library's unit base (keys, events, the destruction
// notice), built on CPageControl.
class PageControlUnit : public units::Unit<CPageControl> {
 public:
  static PageControlUnit* From(void* unit) { return Unit::From<PageControlUnit>(unit); }

  PageControlBlock& Block() { return block_; }
  // Applies the whole property block (creation, step by step).
  void ApplyBlock();
  // Own property entries; false when the index is not served.
  void Put(std::int32_t own, const PropertyPair* value);
  // The steps of the write path (schema::WriteProperty): a property's own
  // side effect, and how the control shows a change.
  void Apply(const units::PropertyRow<PageControlBlock>& row, bool changed);
  void Show(units::OnChange change);
  bool Get(std::int32_t own, PropertyPair* out);
  bool Applies(std::int32_t own) const;
  std::vector<std::uint8_t> Save();

  // Shows the current page's units: a detached page hides every unit on the
  // control, otherwise the window manager is asked
  // (notify_system::kRefreshPagedUnits).
  void RefreshUnits();

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  HWND designWindow = nullptr;

 private:
  void ApplyHeaderPosition();
  void ApplyFont();
  void ApplyColours();
  PageControlBlock block_ = PageControlBlock::Defaults();
  std::vector<std::uint8_t> fontBytes_;  // what a HeaderFont read hands out
};

// The kind's entries.
void* PageControlUnitInterface(std::int32_t request);
void* CreatePageControlUnit(const void* kindData, std::int32_t length, DWORD style, HWND parent, UINT controlId,
                            HMENU menu, int left, int top, int width, int height, std::uint32_t windowKey,
                            std::uint32_t unitKey, std::intptr_t designWindow, std::int32_t designFlag);

}  // namespace ondra::tessary
