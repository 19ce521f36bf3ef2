/*
 * Sets up window unit tests: it builds a form image in memory with a table of logging handlers and
 * a test library of six unit kinds, loads it as the start window and pumps messages so tests can
 * drive it. Each handler appends the source unit id in hex, its event number and any stack
 * arguments to g_log, and returns g_value when g_returnValue is set. Units bind handlers by byte
 * offset into that table, computed by HandlerFor. SetUp starts the window manager and registers a
 * data writer for the five test kinds; Load must follow before the form helpers are used, and
 * TearDown stops the manager and releases modifier keys.
 */
#include "fixture.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/user.h"
#include "runtime/core/commands.h"
#include "runtime/core/notify_system.h"
#include "runtime/core/runtime_app.h"

namespace wutest {

std::vector<std::string> g_log;
bool g_returnValue = false;
std::int32_t g_value = 0;

namespace {

// Events -12 to 12 give a 25-entry table, where event e sits at index e + 12.
constexpr int kFirstEvent = -12, kLastEvent = 12;

std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", v);
  return buf;
}

template <int Event>
HandlerResult LogEvent(const std::uintptr_t* stack, std::int32_t n) {
  // NotifySystem fills source, and its second word is logged in hex as the unit id.
  std::uint32_t source[2] = {};
  NotifySystem(2017, reinterpret_cast<std::intptr_t>(source), 0);
  std::string s = Hex(source[1]) + ":" + std::to_string(Event);
  // Arguments follow a colon and are separated by commas, each read as a signed 32-bit value,
  // giving for example 26010002:0:5,7.
  for (int i = 0; i < n; ++i) s += (i ? "," : ":") + std::to_string(static_cast<std::int32_t>(stack[i]));
  g_log.push_back(s);
  // The result is empty unless g_returnValue is set; then it carries g_value with 1 as its second
  // field.
  if (!g_returnValue) return {};
  return {static_cast<std::uint32_t>(g_value), 1};
}

template <std::size_t... I>
constexpr auto MakeTable(std::index_sequence<I...>) {
  // Expands to one LogEvent instance per index, with event index - 12, so table order equals event
  // order.
  return std::array<HandlerFn, sizeof...(I)>{&LogEvent<static_cast<int>(I) + kFirstEvent>...};
}
const auto g_table = MakeTable(std::make_index_sequence<kLastEvent - kFirstEvent + 1>{});

// Byte offset of an event's handler; for example, event 0 is at 12 * sizeof(HandlerFn).
std::uint32_t HandlerFor(std::int32_t event) {
  return static_cast<std::uint32_t>((event - kFirstEvent) * sizeof(HandlerFn));
}

// ---- the test kinds: KindData is a u32 caption length, the caption, an i32 default flag.

std::vector<std::uint8_t> WriteUnit(const KindProperties& props) {
  // Property 0 is the caption and property 1 the default flag; any other property throws, which
  // fails the test that passed it.
  std::string caption;
  std::int32_t isDefault = 0;
  for (const auto& [own, v] : props) {
    if (own == 0) caption = std::get<std::string>(v);
    else if (own == 1) isDefault = static_cast<std::int32_t>(std::get<std::int64_t>(v));
    else throw std::invalid_argument("no such property");
  }
  platform::MemFile file;
  platform::Archive ar(file, platform::Archive::Mode::Store);
  // The caption length is stored as a DWORD ahead of the bytes so CreateUnit knows how much to
  // read.
  ar << static_cast<DWORD>(caption.size());
  ar.Write(caption.data(), caption.size());
  ar << isDefault;
  return file.Bytes();
}

void* CreateUnit(const void* data, std::int32_t length, DWORD style, HWND parent, UINT id, HMENU, int left, int top,
                 int width, int height, std::uint32_t, std::uint32_t unitKey, std::intptr_t, std::int32_t) {
  // A negative length is treated as an empty buffer.
  platform::MemFile file(data, static_cast<std::size_t>(std::max(length, 0)));
  platform::Archive ar(file, platform::Archive::Mode::Load);
  std::string caption;
  std::int32_t isDefault = 0;
  try {
    DWORD n = 0;
    ar >> n;
    // A length larger than what remains leaves the caption empty and skips reading it. Data too
    // short to read throws, and the unit then fails with null.
    caption = ar.File().Remaining() >= n ? std::string(n, '\0') : std::string();
    if (!caption.empty()) ar.Read(caption.data(), n);
    ar >> isDefault;
  } catch (const platform::ArchiveException&) {
    return nullptr;
  }
  WNDCLASSA wc;
  // The window class is registered the first time a unit is created and reused after that.
  if (!GetClassInfoA(nullptr, "_WU_Unit", &wc)) {
    wc = WNDCLASSA{};
    wc.lpfnWndProc = &platform::FrameworkWndProc;
    wc.lpszClassName = "_WU_Unit";
    RegisterClassA(&wc);
  }
  // The window owns the unit: PostNcDestroy deletes it, and it is deleted here only when window
  // creation fails.
  auto* unit = new Unit;
  unit->unitKey = unitKey;
  unit->isDefault = isDefault != 0;
  if (!unit->CreateEx(0, "_WU_Unit", caption.c_str(), style | WS_CHILD, left, top, width, height, parent,
                      reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)))) {
    delete unit;
    return nullptr;
  }
  // The result is returned as a Wnd pointer because AsUnit casts back through Wnd, and both casts
  // must match.
  return static_cast<platform::Wnd*>(unit);
}

Unit* AsUnit(void* object) { return static_cast<Unit*>(static_cast<platform::Wnd*>(object)); }
std::int32_t IsDefault(void* object) { return AsUnit(object)->isDefault ? 1 : 0; }

// Answers the runtime's interface requests for the test kinds; requests other than create and
// is-default get null.
void* UnitInterface(std::int32_t request) {
  switch (request) {
    case unit_request::kCreateUnit: return reinterpret_cast<void*>(&CreateUnit);
    case unit_request::kIsDefaultButton: return reinterpret_cast<void*>(&IsDefault);
    default: return nullptr;
  }
}

constexpr PropertyDescriptor P(std::uint16_t type) { return testsupport::Property(type); }
// Ten property descriptors shared by the five test unit kinds.
const PropertyDescriptor kUnitProps[10] = {P(1001), P(1001), P(1001), P(1001), P(1005),
                                           P(1003), P(1003), P(1011), P(1005), P(1003)};
using testsupport::kWindowProperties;
using testsupport::UnitKind;

// The window kind has its own 32 properties and WTWindow's interface. The other five share the
// test unit interface.
const UnitClass g_kinds[6] = {
    UnitKind(0x800000D0, kWindowProperties, 32, &WTWindow::UnitInterface),
    UnitKind(0x80000840, kUnitProps, 10, &UnitInterface),  // button
    UnitKind(0x80000440, kUnitProps, 10, &UnitInterface),  // radio box
    UnitKind(0x80001040, kUnitProps, 10, &UnitInterface),  // check box
    UnitKind(0x84012040, kUnitProps, 10, &UnitInterface),  // label
    UnitKind(0x80000040, kUnitProps, 10, &UnitInterface),  // plain
};

// The library carries the six kinds and the core command table, so commands registered from it
// come from kCoreCommands.
LibraryRecord MakeLibrary() {
  LibraryRecord r;
  r.formatMark = testsupport::kLibraryFormatMark;
  r.unitKindCount = 6;
  r.unitKinds = g_kinds;
  r.commandCount = kCoreCommandCount;
  r.commands = kCoreCommands;
  return r;
}
const LibraryRecord g_library = MakeLibrary();
// The single library passed to InstallImage.
const LibraryRecord* g_libraries[] = {&g_library};

}  // namespace

LRESULT Unit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // The unit keeps its own check state and records keys as k followed by the code and characters
    // as c followed by the character, so tests can read what reached it.
    case BM_GETCHECK: return checked;
    case BM_SETCHECK: checked = static_cast<LRESULT>(wParam); return 0;
    case WM_KEYDOWN: received += "k" + std::to_string(wParam); return 0;
    case WM_CHAR: received += "c" + std::string(1, static_cast<char>(wParam)); return 0;
    default: return Wnd::WindowProc(msg, wParam, lParam);
  }
}

void Unit::PostNcDestroy() {
  // Reports the destroyed unit with the main window id and its unit key, then frees the object.
  NotifySystem(2000, kMainWindow, unitKey);
  delete this;
}

// Each event is bound to its logging handler's offset.
void BindAll(UnitDescription& unit, std::initializer_list<std::int32_t> events) {
  for (std::int32_t e : events) unit.bindings.emplace_back(e, HandlerFor(e));
}

UnitDescription MakeUnit(std::uint32_t unitId, std::uint32_t kind, const std::string& caption,
                         std::uint32_t focusOrder) {
  UnitDescription u;
  u.unitId = unitId;
  u.typeId = kind;
  u.left = 10;
  // Units stack 25 pixels apart by the low byte of their id, so 0x16010001 sits at top 35.
  u.top = 10 + static_cast<std::int32_t>(unitId & 0xFF) * 25;
  u.width = 80;
  u.height = 20;
  u.state = 1 | 4;
  u.focusOrder = focusOrder;
  // The caption goes in as property 0, and only event 0 is bound.
  u.properties = {{0, caption}};
  BindAll(u, {0});
  return u;
}

UnitDescription MakeWindow(const KindProperties& properties, int width, int height) {
  UnitDescription w;
  w.unitId = kWindowUnitId;
  w.typeId = kWindowTypeId;
  w.left = 10;
  w.top = 20;
  w.width = width;
  w.height = height;
  w.state = 1;
  w.properties = properties;
  // The window binds each event from 0 to 12.
  for (int e = 0; e <= 12; ++e) BindAll(w, {e});
  return w;
}

void WindowUnitTest::SetUp() {
  StartWindowManager();
  // Each test kind gets the same writer for its properties.
  for (std::uint32_t kind : {kButton, kRadio, kCheck, kLabel, kPlain}) RegisterKindDataWriter(kind, &WriteUnit);
  g_log.clear();
  // Logging and the handler return are reset so each test starts from nothing.
  g_returnValue = false;
  g_value = 0;
}

void WindowUnitTest::TearDown() {
  StopWindowManager();
  // Releases modifier keys a test may have left down, so the next test starts with none held.
  for (UINT vk : {VK_MENU, VK_CONTROL, VK_SHIFT}) hl->KeyUp(vk);
  hl->RunUntilIdle();
}

void WindowUnitTest::Load(const std::vector<UnitDescription>& units) {
  FormDescription form;
  form.windowId = kMainWindow;
  form.units = units;
  // Writes a template holding one form and installs it with the handler table and library. Loading
  // follows, then the log is cleared so events raised while loading do not show.
  InstallImage(WriteWindowTemplate({form}), g_table.data(), static_cast<std::uint32_t>(g_table.size()), g_libraries);
  FormManager::Instance().LoadStartWindow(kMainWindow);
  Pump();
  g_log.clear();
}

void WindowUnitTest::Pump() {
  MSG msg;
  // Queued messages are handled one at a time through the runtime's pump, with a limit of 10000.
  // WM_QUIT is removed directly rather than handed to the pump.
  for (int guard = 0; guard < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); ++guard) {
    if (msg.message == WM_QUIT) {
      PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
      continue;
    }
    RuntimeApp::Instance().PumpMessage();
  }
  hl->RunUntilIdle();
}

// Pumps after both the press and the release so each reaches the window before the next.
void WindowUnitTest::Key(UINT vk) {
  hl->KeyDown(vk);
  Pump();
  hl->KeyUp(vk);
  Pump();
}

WTWindow* WindowUnitTest::Window() {
  WindowForm* form = FormManager::Instance().FindForm(kMainWindow);
  return form ? form->Window() : nullptr;
}

HWND WindowUnitTest::WindowHandle() {
  WindowForm* form = FormManager::Instance().FindForm(kMainWindow);
  // The window handle is that of unit 0; it is null when the form is not loaded.
  return form ? FormManager::UnitWindow(form->units[0]) : nullptr;
}

Unit* WindowUnitTest::UnitOf(std::uint32_t unitId) {
  UnitRecord* u = Form().FindUnit(unitId);
  // Null when the unit is missing or has no object.
  return u && u->object ? AsUnit(u->object) : nullptr;
}

std::vector<std::uint8_t> SolidIconFile(std::uint32_t bgra) {
  // ICONDIR, one ICONDIRENTRY, then a BITMAPINFOHEADER (height doubled for the
  // mask), 16 x 16 BGRA pixels and a 16-row mask of 4 bytes per row.
  const std::uint32_t imageSize = 40 + 16 * 16 * 4 + 16 * 4;
  // The image size is 40 header bytes plus 1024 pixel bytes plus 64 mask bytes, 1128 in all.
  std::vector<std::uint8_t> f;
  auto u16 = [&](std::uint32_t v) { f.push_back(v & 0xFF), f.push_back((v >> 8) & 0xFF); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  u16(0), u16(1), u16(1);                                   // reserved, type icon, one image
  f.push_back(16), f.push_back(16), f.push_back(0), f.push_back(0);  // 16 x 16, no palette
  // Offset 22 is the 6-byte directory plus the 16-byte entry.
  u16(1), u16(32), u32(imageSize), u32(22);                 // planes, bits, size, offset
  u32(40), u32(16), u32(32), u16(1), u16(32), u32(0), u32(16 * 16 * 4), u32(0), u32(0), u32(0), u32(0);
  for (int i = 0; i < 16 * 16; ++i) u32(bgra);
  for (int i = 0; i < 16 * 4; ++i) f.push_back(0);
  return f;
}

std::vector<std::uint8_t> BmpFile(int w, int h, std::uint32_t (*colour)(int x, int y)) {
  // Rows are padded to a multiple of 4 bytes; for example, width 5 gives 15 bytes, rounded up to
  // 16.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<std::uint8_t> f;
  auto u16 = [&](std::uint32_t v) { f.push_back(v & 0xFF), f.push_back((v >> 8) & 0xFF); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  f.push_back('B'), f.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header.
  u32(54 + stride * h), u32(0), u32(54);
  u32(40), u32(static_cast<std::uint32_t>(w)), u32(static_cast<std::uint32_t>(h)), u16(1), u16(24), u32(0),
      u32(static_cast<std::uint32_t>(stride * h)), u32(2835), u32(2835), u32(0), u32(0);
  // With a positive height, rows are stored bottom-up, and each pixel is written as blue, green,
  // red.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = colour(x, y);
      f.push_back(c & 0xFF), f.push_back((c >> 8) & 0xFF), f.push_back((c >> 16) & 0xFF);
    }
    for (int p = w * 3; p < stride; ++p) f.push_back(0);
  }
  return f;
}

}  // namespace wutest
