/*
 * Shared groundwork for the units. It holds a single global hook to the runtime, through which
 * allocation, error reports and events go, plus KindData reading helpers and the block allocator.
 * It also carries colour, font, border, style and alignment rules, PropertyPair conversions, text
 * visitors, and UnitBase's focus and data-binding handling. CallNotifySystem answers 0 until
 * SetNotifySystem installs an entry, so without a runtime blocks are not allocated and events are
 * not delivered.
 */
#include "units/core/unit_base.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/user.h"

namespace ondra::units {
namespace {

NotifySystemFn g_notifySystem = nullptr;

}  // namespace

// ---------------------------------------------------------------- the line to the runtime

void SetNotifySystem(NotifySystemFn entry) { g_notifySystem = entry; }
NotifySystemFn GetNotifySystem() { return g_notifySystem; }

std::intptr_t CallNotifySystem(std::int32_t code, std::intptr_t param1, std::intptr_t param2) {
  return g_notifySystem ? g_notifySystem(code, param1, param2) : 0;
}

// The byte count, capped at 0x7FFFFFFF, is placed between two fixed text pieces; on a 64-bit size
// of 5,000,000,000 the text shows 2147483647.
void ReportAllocationFailure(std::size_t bytes) {
  // 分配 %d 字节内存失败! (GBK)
  const std::string text = "\xB7\xD6\xC5\xE4 " + std::to_string(std::min<std::size_t>(bytes, 0x7FFFFFFF)) +
                           " \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!";
  CallNotifySystem(notify::kReportError, reinterpret_cast<std::intptr_t>(text.c_str()), 0);
  // The runtime's report never returns; without a runtime there is no one
  // left to tell.
  std::abort();
}

// ---------------------------------------------------------------- KindData

bool KindReader::U32(std::uint32_t& out) {
  const std::uint32_t v = bytes_.U32();
  // The reader's state decides success; out stays unchanged on failure.
  if (!bytes_.Ok()) return false;
  out = v;
  return true;
}

bool KindReader::I32(std::int32_t& out) {
  std::uint32_t v = 0;
  if (!U32(v)) return false;
  // The bits are reinterpreted, so 0xFFFFFFFF becomes -1.
  out = static_cast<std::int32_t>(v);
  return true;
}

bool KindReader::Bytes(std::vector<std::uint8_t>& out) {
  const std::span<const std::uint8_t> block = bytes_.Block32();
  if (!bytes_.Ok()) return false;
  out.assign(block.begin(), block.end());
  return true;
}

bool KindReader::Text(std::string& out) {
  const std::span<const std::uint8_t> block = bytes_.Block32();
  if (!bytes_.Ok()) return false;
  // A text is zero-terminated for the platform; an embedded zero ends it.
  const auto end = std::find(block.begin(), block.end(), std::uint8_t{0});
  out.assign(block.begin(), end);
  return true;
}

void* KindDataBlock(const std::vector<std::uint8_t>& bytes, std::int32_t* outLength) {
  if (outLength) *outLength = 0;
  // The length must fit the int32 out value, so larger images fail with *outLength left at 0.
  if (bytes.size() > 0x7FFFFFFF) return nullptr;
  // A block is never of size 0, so an empty image still gets one byte.
  const std::size_t size = std::max<std::size_t>(bytes.size(), 1);
  void* block = reinterpret_cast<void*>(CallNotifySystem(notify::kAllocate, static_cast<std::intptr_t>(size), 1));
  if (!block) return nullptr;
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  if (outLength) *outLength = static_cast<std::int32_t>(bytes.size());
  return block;
}

// ---------------------------------------------------------------- shared rules

COLORREF ResolveColour(std::uint32_t colour) {
  return colour == kDefaultColour ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(colour);
}

HFONT CreateUnitFont(const std::vector<std::uint8_t>& fontBytes) {
  // Only bytes of exactly LOGFONTA size are used. The face name is forced to end inside its field,
  // and charset, precisions, quality and pitch are overwritten, so the stored bytes decide only
  // the other fields.
  if (fontBytes.size() != sizeof(LOGFONTA)) return nullptr;
  LOGFONTA lf;
  std::memcpy(&lf, fontBytes.data(), sizeof lf);
  lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
  lf.lfCharSet = 1;
  lf.lfOutPrecision = 0;
  lf.lfClipPrecision = 0;
  lf.lfQuality = 2;
  lf.lfPitchAndFamily = 0;
  return CreateFontIndirectA(&lf);
}

void UnitFont::Apply(const std::vector<std::uint8_t>& fontBytes, HWND window) {
  // The old font is deleted first. A failed creation still sends a font, because Handle falls back
  // to the stock GUI font.
  Reset();
  font_ = CreateUnitFont(fontBytes);
  if (window) SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(Handle()), TRUE);
}

void UnitFont::Reset() {
  if (font_) DeleteObject(font_);
  font_ = nullptr;
}

HFONT UnitFont::Handle() const { return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

void BorderBits(std::int32_t border, DWORD& exStyle, DWORD& style) {
  exStyle = 0;
  style = 0;
  // Values 1 to 5 pick one edge combination; anything else clears all border bits.
  switch (border) {
    case 1: exStyle = WS_EX_CLIENTEDGE; break;
    case 2: exStyle = WS_EX_DLGMODALFRAME; break;
    case 3: exStyle = WS_EX_STATICEDGE; break;
    case 4: exStyle = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME; break;
    case 5: style = WS_BORDER; break;
    default: break;
  }
}

namespace {
constexpr UINT kFrameChange = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
}

void ApplyBorder(HWND window, std::int32_t border) {
  if (!window) return;
  DWORD ex = 0, st = 0;
  BorderBits(border, ex, st);
  LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  // All three edge bits and WS_BORDER are cleared before the new ones are set, so going from
  // border 4 to 3 leaves only the static edge. SWP_FRAMECHANGED makes the frame be recalculated.
  exStyle = (exStyle & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE)) | ex;
  SetWindowLongPtrA(window, GWL_EXSTYLE, exStyle);
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  style = (style & ~static_cast<LONG_PTR>(WS_BORDER)) | st;
  SetWindowLongPtrA(window, GWL_STYLE, style);
  SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChange);
}

void ModifyStyle(HWND window, DWORD mask, DWORD bits) {
  if (!window) return;
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  // Bits outside mask are ignored: with mask 0x0F and bits 0x13, only 0x03 is set.
  style = (style & ~static_cast<LONG_PTR>(mask)) | static_cast<LONG_PTR>(bits & mask);
  SetWindowLongPtrA(window, GWL_STYLE, style);
  SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChange);
}

// Never enlarges: a picture that fits is centred at its own size. Otherwise it is scaled by the
// smaller ratio; a 200 x 100 picture in a 100 x 100 room at the origin scales by 0.5 to {0, 25,
// 100, 75}. A zero width or height is not scaled.
RECT FitAndCentre(int width, int height, const RECT& room) {
  int x = room.left, y = room.top;
  int roomW = room.right - room.left, roomH = room.bottom - room.top;
  int w = width, h = height;
  if (w <= roomW) {
    x += (roomW - w) / 2;
    roomW = w;
  }
  if (h <= roomH) {
    y += (roomH - h) / 2;
    roomH = h;
  }
  if ((w > roomW || h > roomH) && w > 0 && h > 0) {
    const double scale = std::min(static_cast<double>(roomW) / w, static_cast<double>(roomH) / h);
    w = static_cast<int>(w * scale);
    h = static_cast<int>(h * scale);
    x += (roomW - w) / 2;
    y += (roomH - h) / 2;
  }
  return RECT{x, y, x + w, y + h};
}

DWORD ButtonHAlignBits(std::int32_t hAlign) {
  switch (hAlign) {
    case 0: return BS_LEFT;
    case 2: return BS_RIGHT;
    // Value 1, or any value other than 0 and 2, centres.
    default: return BS_CENTER;
  }
}

DWORD ButtonVAlignBits(std::int32_t vAlign) {
  switch (vAlign) {
    case 0: return BS_TOP;
    case 2: return BS_BOTTOM;
    default: return BS_VCENTER;
  }
}

std::vector<std::uint8_t> BytesFromPair(const PropertyPair* value) {
  // first holds an address and second a length; a null pair, address or zero length gives an empty
  // vector.
  if (!value || !value->first || !value->second) return {};
  const auto* p = reinterpret_cast<const std::uint8_t*>(value->first);
  return std::vector<std::uint8_t>(p, p + value->second);
}

void PairFromBytes(const std::vector<std::uint8_t>& bytes, PropertyPair* out) {
  if (!out) return;
  // The pair points into bytes, so it stays valid only while that vector lives unchanged.
  out->first = bytes.empty() ? 0 : reinterpret_cast<std::uintptr_t>(bytes.data());
  out->second = bytes.size();
}

std::string TextFromPair(const PropertyPair* value) {
  if (!value || !value->first) return {};
  return std::string(reinterpret_cast<const char*>(value->first));
}

void VisitText(const std::string& text, TextVisitorFn visitor, void* context) {
  if (visitor) visitor(text.c_str(), 0, context);
}

void VisitFontFace(const std::vector<std::uint8_t>& fontBytes, TextVisitorFn visitor, void* context) {
  if (!visitor || fontBytes.size() != sizeof(LOGFONTA)) return;
  constexpr std::size_t kFaceOffset = offsetof(LOGFONTA, lfFaceName);
  // One byte longer than the field and zeroed, so a stored face filling the whole field is still
  // terminated.
  char face[sizeof(LOGFONTA::lfFaceName) + 1] = {};
  std::memcpy(face, fontBytes.data() + kFaceOffset, sizeof(LOGFONTA::lfFaceName));
  visitor(face, 1, context);
}

// ---------------------------------------------------------------- the unit object

bool RaiseUnitEvent(std::uint32_t windowKey, std::uint32_t unitKey, std::int32_t event,
                    std::initializer_list<std::int32_t> args, std::int32_t* result) {
  EventRequest request;
  request.windowId = windowKey;
  request.unitId = unitKey;
  request.event = event;
  int n = 0;
  for (std::int32_t a : args) {
    // At most five arguments are passed; the rest are dropped.
    if (n == 5) break;
    request.arguments[n++] = a;
  }
  request.argumentCount = n;
  const bool delivered = CallNotifySystem(notify::kRaiseEvent, reinterpret_cast<std::intptr_t>(&request), 0) != 0;
  // Success needs both a nonzero answer from the runtime and resultFlag equal to 1; result is
  // written only then.
  if (!delivered || request.resultFlag != 1) return false;
  if (result) *result = request.result;
  return true;
}

LRESULT UnitBase::HandleFocusMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Default handling runs before the focus event is raised.
  LRESULT r = DefWindowProc(msg, wParam, lParam);
  if (msg == WM_SETFOCUS) RaiseEvent(common_event::kFocusGained);
  if (msg == WM_KILLFOCUS) RaiseEvent(common_event::kFocusLost);
  return r;
}

bool UnitBase::HandleDataBinding(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (msg != kBindDataSourceMessage && msg != kBoundDataSourceMessage) return false;
  result = 0;
  // Both binding messages are claimed, and a unit with no data source answers 0 to both.
  if (dataSource_.empty()) return true;
  if (msg == kBoundDataSourceMessage) {
    result = reinterpret_cast<LRESULT>(boundSource_);
    return true;
  }
  // Whether the request names this unit's source or none, there is no
  // data-source unit in this system to bind to, so the binding stays empty.
  boundSource_ = nullptr;
  return true;
}

}  // namespace ondra::units
