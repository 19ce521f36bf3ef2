// The edit box unit ("编辑框", "EditBox"): the platform EDIT control with typed
// input modes, vertical centring of single-line text, colours, a change event
// and an optional up-down (spin) control beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "units/core/edit_box_data.h"
#include "units/core/unit_base.h"

namespace ondra::units {

// The kind's UnitInterface: unit_request kCreateUnit, kPutProperty,
// kSaveKindData, kGetProperty, kWantsKey and kVisitTexts.
void* EditBoxUnitInterface(std::int32_t request);

namespace edit_box_event {
constexpr std::int32_t kContentChanged = 0;
constexpr std::int32_t kSpinPressed = 1;
}  // namespace edit_box_event

class EditBoxSpin;

class EditBox final : public UnitBase {
 public:
  ~EditBox() override;

  // The creation steps; null when the block cannot be read or a window cannot
  // be made.
  static EditBox* Create(const void* kindData, std::int32_t length, DWORD baseStyle, HWND parent, UINT controlId,
                         int left, int top, int width, int height, std::uint32_t windowKey, std::uint32_t unitKey,
                         std::int32_t designFlag);

  // Returns 1 when the box must be re-created to show the change.
  std::int32_t Put(std::int32_t index, const PropertyPair* value);
  // The steps of the write path (schema::WriteProperty): a property's own
  // side effect, and how the unit shows a change.
  void Apply(const PropertyRow<EditBoxProperties>& row, bool changed);
  void Show(OnChange change);
  bool Get(std::int32_t index, PropertyPair* out);
  // The KindData of the box as it is now.
  std::vector<std::uint8_t> Save();
  bool WantsKey(std::int32_t key) const;

  const EditBoxProperties& Props() const { return props_; }
  HWND SpinWindow() const;

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  friend class EditBoxSpin;
  EditBox();

  bool CreateWindows(DWORD baseStyle, HWND parent, UINT controlId, int left, int top, int width, int height);
  DWORD EditStyle(DWORD baseStyle) const;
  void ApplyFont();
  void RecalcFrame();
  void ReplaceBrush();
  HBRUSH AnswerColours(HDC dc) const;
  void SetTextQuietly(const std::string& text);
  void RefreshSelection();
  void ApplySelection();
  std::string WindowText() const;

  // Non-client overrides that centre one line of text vertically.
  LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBackground(HDC dc);

  void OnContentChanged();
  void OnKillFocus();

  // The spin control.
  bool CreateSpin(DWORD baseStyle, UINT controlId);
  void PlaceSpin();
  WPARAM MaskChar() const;
  void SendSpinRange();
  void StyleSpinBorder();
  LRESULT OnSpinDelta(const NMUPDOWN* nm);

  EditBoxProperties props_;
  UnitFont font_;
  HBRUSH brush_ = nullptr;
  std::unique_ptr<EditBoxSpin> spin_;
  bool suppressChange_ = false;
  // Reads hand out pointers into these; they live until the next read.
  std::string selTextOut_;
  std::string passwordOut_;
};

}  // namespace ondra::units
