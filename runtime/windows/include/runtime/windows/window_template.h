// The window template in memory: the forms of the application with their unit
// records, read from the template segment of the program image.
//
// Byte format (little-endian u32 words; a "text" is a u32 length and that many
// bytes; a "block" the same; a "z-text" is zero-terminated):
//
//   window index   block: n WindowIds, then n u32 slots
//   per window     u32 word A, u32 word B, text 1, text 2,
//                  u32 unit count m, block: m UnitIds, m u32 offsets, records
//                  (offset i counts from the end of the offsets to record i)
//   unit record    u32 length (bytes after it), u32 UnitTypeId, u32 linked unit,
//                  4 u32 reserved, z-text name, z-text remark, u32 object slot,
//                  i32 left, top, width, height, u32 cursor slot, u32 parent,
//                  u32 child count, child UnitIds, block cursor data, z-text tag,
//                  u32 reserved, u32 state, u32 focus order,
//                  u32 binding count, (i32 event, u32 offset) pairs,
//                  5 u32 reserved, KindData (the rest of the record)
//   menu item      u32 length, u32 UnitTypeId, 5 u32 reserved, z-text name,
//                  z-text remark, u32 state, u32 shortcut, u32 level,
//                  z-text caption, u32 offset (the selection event), menu data
//
// Malformed input: any length, count or offset that runs past the data it
// lives in fails the whole read with TemplateError; nothing read so far is
// kept. So does a binding that names no whole slot of the table of
// subroutines, a collection whose records together run larger than their
// block (offsets naming one record many times), and a record 0 that is not of
// the window kind. Positions and sizes are clamped to the bounds of property
// writes (-32627..32627, sizes 0..32627). Counts are not otherwise checked
// against each other and other kinds are not checked here (an unknown kind
// fails when its window is created).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ondra/contract/events.h"
#include "platform/wintypes.h"

namespace ondra {

struct EventBinding {
  std::int32_t event = 0;
  EventHandler handler = nullptr;
};

// State bits of a unit record.
namespace unit_state {
constexpr std::uint32_t kVisible = 0x1;
constexpr std::uint32_t kDisabled = 0x2;
constexpr std::uint32_t kTabStop = 0x4;
constexpr std::uint32_t kMenuMarked = 0x8;
}  // namespace unit_state

// State bits of a menu item.
namespace menu_state {
constexpr std::uint32_t kHidden = 0x1;
constexpr std::uint32_t kDisabled = 0x2;
constexpr std::uint32_t kChecked = 0x4;
}  // namespace menu_state

struct UnitRecord {
  std::uint32_t unitId = 0;
  std::uint32_t typeId = 0;
  std::uint32_t linkedUnit = 0;
  std::uint32_t reserved[5] = {};  // 4 after the linked unit (5 for menu items)
  std::string name;
  std::string remark;
  void* object = nullptr;  // the live unit object, null while not loaded
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  HCURSOR cursor = nullptr;  // made from cursorData at load
  std::uint32_t parent = 0;  // 0: the window
  std::vector<std::uint32_t> children;
  std::vector<std::uint8_t> cursorData;
  std::string tag;
  std::uint32_t reservedAfterTag = 0;
  std::uint32_t state = 0;
  std::uint32_t focusOrder = 0;
  std::vector<EventBinding> bindings;
  std::uint32_t reservedAfterBindings[5] = {};
  std::vector<std::uint8_t> kindData;

  // Menu items only.
  std::uint32_t menuState = 0;
  std::uint32_t menuShortcut = 0;  // low word virtual key, high word FSHIFT/FCONTROL/FALT style bits; 0 none
  std::uint32_t menuLevel = 0;
  std::string menuCaption;
  EventHandler menuHandler = nullptr;

  bool IsMenuItem() const;
};

class WTWindow;

struct WindowForm {
  std::uint32_t windowId = 0;
  std::uint32_t wordA = 0;
  std::uint32_t wordB = 0;
  std::string text1;
  std::string text2;
  std::vector<UnitRecord> units;  // record 0 is the window unit

  // Live state, owned by the form manager.
  std::vector<UnitRecord> snapshot;  // taken at load, put back when the window goes
  bool hasSnapshot = false;

  UnitRecord* FindUnit(std::uint32_t unitId);  // 0 gives record 0
  int IndexOf(std::uint32_t unitId) const;     // -1 when absent
  WTWindow* Window() const;
};

class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The application's table of subroutines: binding offsets are byte distances
// from its start (the CodeBase), and it holds count slots.
struct CodeTable {
  const HandlerFn* base = nullptr;
  std::size_t count = 0;
};

// Reads the whole template; throws TemplateError on damaged data.
std::vector<std::unique_ptr<WindowForm>> ReadWindowTemplate(const std::uint8_t* data, std::size_t size,
                                                            const CodeTable& code);

// Resolves one binding word: 0xFFFFFFFF gives null; an offset that names no
// whole slot of the table throws TemplateError.
EventHandler ResolveHandler(const CodeTable& code, std::uint32_t offset);

}  // namespace ondra
