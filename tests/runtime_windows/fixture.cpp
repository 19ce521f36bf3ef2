/*
 * Backs the window manager tests with a test unit kind, a handler table and a one-library unit
 * registry, all handed to InstallImage by InstallBytes. The box kind stores a versioned record
 * (version, caption, number, optional flag), which ReadBox parses and WriteBox emits. BoxInterface
 * hands the runtime its create, put, save and get entries by request number. Handlers and unit
 * callbacks append strings to g_log for tests to compare. SetUp starts the window manager,
 * registers writers and clears the log; TearDown stops it.
 */
#include "fixture.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/core/notify_system.h"
#include "runtime/core/runtime_app.h"
#include "runtime/windows/win_form.h"

namespace wmtest {

// Shared by every handler and callback below; SetUp clears it, so each test starts with an empty
// log.
std::vector<std::string> g_log;
// Counts every CreateBox call, including ones that later fail.
int g_creations = 0;

namespace {

// ---- the test kind's data: u32 version (0 or 1), text caption, i32 number,
// and from version 1 on an i32 flag.
bool ReadBox(const void* data, std::int32_t length, TestUnit& u) {
  // No data is not an error: the unit keeps its default caption, number and flag.
  if (!data || length <= 0) return true;
  platform::MemFile file(data, static_cast<std::size_t>(length));
  platform::Archive ar(file, platform::Archive::Mode::Load);
  try {
    DWORD version = 0, n = 0;
    ar >> version;
    if (version > 1) return false;
    ar >> n;
    // The length is checked against the bytes left before resizing, so a claimed length of 1000
    // with 10 bytes remaining fails without allocating.
    if (n > file.Remaining()) return false;
    u.caption.resize(n);
    if (n) ar.Read(u.caption.data(), n);
    ar >> u.number;
    // Version 0 records end after the number, so the flag keeps its default.
    if (version == 1) ar >> u.flag;
  } catch (const platform::ArchiveException&) {
    return false;
  }
  return true;
}

// Always writes the version 1 layout, with the caption stored without a terminator, so ReadBox
// reads back exactly these fields.
std::vector<std::uint8_t> WriteBox(const std::string& caption, std::int32_t number, std::int32_t flag) {
  platform::MemFile file;
  platform::Archive ar(file, platform::Archive::Mode::Store);
  ar << DWORD{1} << static_cast<DWORD>(caption.size());
  ar.Write(caption.data(), caption.size());
  ar << number << flag;
  return file.Bytes();
}

// Property numbers match GetBox and PutBox: 0 caption, 2 number, 3 flag; any other number, the
// font included, throws.
std::vector<std::uint8_t> BoxWriter(const KindProperties& props) {
  std::string caption;
  std::int32_t number = 0, flag = 0;
  for (const auto& [own, v] : props) {
    if (own == 0) caption = std::get<std::string>(v);
    else if (own == 2) number = static_cast<std::int32_t>(std::get<std::int64_t>(v));
    else if (own == 3) flag = static_cast<std::int32_t>(std::get<std::int64_t>(v));
    else throw std::invalid_argument("no such property");
  }
  return WriteBox(caption, number, flag);
}

// Expects the form to exist, since the result of FindForm is used unchecked.
int LiveUnits(std::uint32_t windowId) {
  WindowForm* form = FormManager::Instance().FindForm(windowId);
  int n = 0;
  for (auto& u : form->units) n += FormManager::IsLive(u) ? 1 : 0;
  return n;
}

// Raises the event with no arguments through the same NotifySystem 2008 request the tests use,
// keyed by the unit's window and unit keys.
void RaiseFromUnit(const TestUnit& u, std::int32_t event) {
  EventRequest r;
  r.windowId = u.windowKey;
  r.unitId = u.unitKey;
  r.event = event;
  NotifySystem(2008, reinterpret_cast<std::intptr_t>(&r), 0);
}

void* CreateBox(const void* data, std::int32_t length, DWORD style, HWND parent, UINT id, HMENU, int left, int top,
                int width, int height, std::uint32_t windowKey, std::uint32_t unitKey, std::intptr_t, std::int32_t) {
  ++g_creations;
  auto unit = std::make_unique<TestUnit>();
  // On failure the unique_ptr frees the unit and null is returned; g_creations has already counted
  // the attempt.
  if (!ReadBox(data, length, *unit) || unit->caption == "fail") return nullptr;
  unit->windowKey = windowKey;
  unit->unitKey = unitKey;
  unit->controlId = id;
  // Records how many units were live when this one was made, letting tests see creation order.
  unit->created = LiveUnits(windowKey);
  WNDCLASSA wc;
  // The class is registered by the first creation only; later creations find it with
  // GetClassInfoA.
  if (!GetClassInfoA(nullptr, "_Test_Box", &wc)) {
    wc = WNDCLASSA{};
    wc.lpfnWndProc = &platform::FrameworkWndProc;
    wc.lpszClassName = "_Test_Box";
    RegisterClassA(&wc);
  }
  if (!unit->CreateEx(0, "_Test_Box", unit->caption.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS, left, top, width,
                      height, parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)))) {
    return nullptr;
  }
  // An event raised while the form is being created reaches no handler.
  RaiseFromUnit(*unit, 0);
  // Ownership moves to the window, and PostNcDestroy deletes it; the cast through Wnd* matches the
  // one AsBox undoes.
  return static_cast<platform::Wnd*>(unit.release());
}

TestUnit* AsBox(void* unit) { return static_cast<TestUnit*>(static_cast<platform::Wnd*>(unit)); }

// Returns 1 for a known property number and 0 otherwise; returned pointers point into the unit's
// own storage, and empty font or picture bytes give a null pointer with size 0.
std::int32_t GetBox(void* unit, std::int32_t own, PropertyPair* out) {
  if (!unit) return 0;
  TestUnit* u = AsBox(unit);
  switch (own) {
    case 0: out->first = reinterpret_cast<std::uintptr_t>(u->caption.c_str()); return 1;
    case 1:
      out->first = u->font.empty() ? 0 : reinterpret_cast<std::uintptr_t>(u->font.data());
      out->second = u->font.size();
      return 1;
    case 2: out->first = static_cast<std::uint32_t>(u->number); return 1;
    case 3: out->first = static_cast<std::uint32_t>(u->flag); return 1;
    case 4: out->first = static_cast<std::uint32_t>(u->choice); return 1;
    case 5:
      out->first = u->picture.empty() ? 0 : reinterpret_cast<std::uintptr_t>(u->picture.data());
      out->second = u->picture.size();
      return 1;
    default: return 0;
  }
}

// Returns 1 only for the flag, 0 for every other number; a null unit also gives 0.
std::int32_t PutBox(void* unit, std::int32_t own, const PropertyPair* v, std::int32_t*) {
  if (!unit) return 0;
  TestUnit* u = AsBox(unit);
  auto bytes = [&](std::vector<std::uint8_t>& to) {
    auto* p = reinterpret_cast<const std::uint8_t*>(v->first);
    // A null source pointer yields an empty range, so the vector is cleared rather than read from.
    to.assign(p, p ? p + v->second : p);
  };
  switch (own) {
    case 0:
      u->caption = reinterpret_cast<const char*>(v->first);
      SetWindowTextA(u->Handle(), u->caption.c_str());
      return 0;
    case 1: bytes(u->font); return 0;
    case 2: u->number = static_cast<std::int32_t>(v->first); return 0;
    case 3: u->flag = static_cast<std::int32_t>(v->first); return 1;  // shows only after re-creation
    case 4: u->choice = static_cast<std::int32_t>(v->first); return 0;
    case 5: bytes(u->picture); return 0;
    default: return 0;
  }
}

void* SaveBox(void* unit, std::int32_t* length) {
  TestUnit* u = AsBox(unit);
  std::vector<std::uint8_t> bytes = WriteBox(u->caption, u->number, u->flag);
  // The block comes from NotifySystem 2024 sized to the record; only caption, number and flag are
  // saved, not font, choice or picture.
  void* block = reinterpret_cast<void*>(NotifySystem(2024, static_cast<std::intptr_t>(bytes.size()), 0));
  std::memcpy(block, bytes.data(), bytes.size());
  *length = static_cast<std::int32_t>(bytes.size());
  return block;
}

// Request 1 creates, 4 puts, 5 saves, 6 gets; any other request gets null.
void* BoxInterface(std::int32_t request) {
  switch (request) {
    case 1: return reinterpret_cast<void*>(&CreateBox);
    case 4: return reinterpret_cast<void*>(&PutBox);
    case 5: return reinterpret_cast<void*>(&SaveBox);
    case 6: return reinterpret_cast<void*>(&GetBox);
    default: return nullptr;
  }
}

// ---- handlers

std::string Hex(std::uintptr_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
  return buf;
}

HandlerResult LogCreated(const std::uintptr_t*, std::int32_t) {
  g_log.push_back("created:" + std::to_string(LiveUnits(kMainWindow)));
  return {};
}
HandlerResult LogEvent(const std::uintptr_t* stack, std::int32_t n) {
  std::string s = "event";
  // Arguments print as signed 32-bit values, the first after a colon and the rest after commas, so
  // 7 and -2 give "event:7,-2".
  for (int i = 0; i < n; ++i) s += (i ? "," : ":") + std::to_string(static_cast<std::int32_t>(stack[i]));
  g_log.push_back(s);
  return {};
}
HandlerResult ReturnFalse(const std::uintptr_t*, std::int32_t) {
  g_log.push_back("false");
  // A value of zero with the result flag set, unlike the empty result the logging handlers return.
  return {0, 1};
}
HandlerResult LogSource(const std::uintptr_t*, std::int32_t) {
  std::uint32_t buf[2] = {};
  // Logs the answer of NotifySystem 2017 and both words it filled in hex, e.g.
  // "source:1:52010001:16010002".
  std::intptr_t r = NotifySystem(2017, reinterpret_cast<std::intptr_t>(buf), 0);
  g_log.push_back("source:" + std::to_string(r) + ":" + Hex(buf[0]) + ":" + Hex(buf[1]));
  // The events test sees the low word 0x55667788 and the high word 0x11223344 of this value.
  return {0x1122334455667788ull, 1};
}
HandlerResult LogStack(const std::uintptr_t* stack, std::int32_t n) {
  std::string s = "stack";
  for (int i = 0; i < n; ++i) s += (i ? "," : ":") + Hex(stack[i]);
  g_log.push_back(s);
  return {};
}
HandlerResult LogOther(const std::uintptr_t*, std::int32_t) {
  g_log.push_back("other");
  return {};
}
HandlerResult LoadWhileRunning(const std::uintptr_t*, std::int32_t) { return {}; }
HandlerResult CloseAndReload(const std::uintptr_t*, std::int32_t) {
  // Destruction is deferred first, so the reload request below is made while the form still
  // exists.
  FormManager::Instance().FindForm(kMainWindow)->Window()->RequestDeferredDestroy();
  // The load request of NotifySystem 2005: WindowId, owner object, modal flag.
  struct {
    std::uint32_t windowId;
    platform::Wnd* owner;
    std::int32_t modal;
  } request{kMainWindow, nullptr, 0};
  std::intptr_t r = NotifySystem(2005, reinterpret_cast<std::intptr_t>(&request), 0);
  g_log.push_back("reload:" + std::to_string(r));
  return {};
}
HandlerResult CloseNow(const std::uintptr_t*, std::int32_t) {
  // Destroys the window of unit 0 at once, unlike the deferred request above.
  DestroyWindow(FormManager::UnitWindow(FormManager::Instance().FindForm(kMainWindow)->units[0]));
  return {};
}

// Order matters: HandlerOffset turns a position here into the byte offset a binding names.
const HandlerFn g_table[kHandlerCount] = {&LogCreated, &LogEvent, &ReturnFalse, &LogSource,
                                          &LogStack,   &LogOther, &LoadWhileRunning, &CloseAndReload, &CloseNow};

// ---- the library

constexpr PropertyDescriptor P(std::uint16_t type) { return testsupport::Property(type); }
const PropertyDescriptor kBoxProps[14] = {P(1001), P(1001), P(1001), P(1001), P(1005), P(1003), P(1003),
                                          P(1011), P(1005), P(1013), P(1001), P(1003), P(1006), P(1009)};
using testsupport::kWindowProperties;
using testsupport::UnitKind;

// Slot 5 is the all-zero record the registry reports for an unlinked slot; every other box kind
// shares the fourteen properties and BoxInterface.
const UnitClass g_kinds[7] = {
    UnitKind(0x800000D0, kWindowProperties, 32, &WTWindow::UnitInterface),
    UnitKind(0x80000040, kBoxProps, 14, &BoxInterface),
    UnitKind(0x80008040, kBoxProps, 14, &BoxInterface),
    UnitKind(0x800101C0, kBoxProps, 14, &BoxInterface),
    UnitKind(0x80000000, kBoxProps, 14, &BoxInterface),
    UnitClass{},
    UnitKind(0x80080040, kBoxProps, 14, &BoxInterface),
};

LibraryRecord MakeLibrary() {
  LibraryRecord r;
  r.formatMark = testsupport::kLibraryFormatMark;
  r.unitKindCount = 7;
  r.unitKinds = g_kinds;
  return r;
}
const LibraryRecord g_library = MakeLibrary();
const LibraryRecord* g_libraries[] = {&g_library};

}  // namespace

LRESULT TestUnit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The data-source message raises event 1; the stop message logs the unit key and adds ":window"
  // only while the parent is still a window.
  if (msg == kBindDataSourceMessage) RaiseFromUnit(*this, 1);
  if (msg == kStopUnitMessage) g_log.push_back("stop:" + Hex(unitKey) + (IsWindow(::GetParent(hwnd_)) ? ":window" : ""));
  // Answers with the page field, letting tests set the current page directly.
  if (msg == TCM_GETCURSEL) return page;
  return Wnd::WindowProc(msg, wParam, lParam);
}

BOOL TestUnit::OnChildNotify(UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
  // Only reflected BN_CLICKED commands raise event 0; anything else returns FALSE for default
  // handling.
  if (msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  RaiseFromUnit(*this, 0);
  *result = 0;
  return TRUE;
}

void TestUnit::PostNcDestroy() {
  // Tells the runtime the unit is gone before deleting it; nothing may touch members after the
  // delete.
  NotifySystem(2000, windowKey, unitKey);
  delete this;
}

// Index 3 gives 3 * sizeof(HandlerFn), which is 24 bytes with 8-byte pointers.
std::uint32_t HandlerOffset(int index) { return static_cast<std::uint32_t>(index * sizeof(HandlerFn)); }

UnitDescription Window(const std::string& caption, std::uint32_t state) {
  UnitDescription w;
  w.unitId = kWindowUnitId;
  w.typeId = kWindowTypeId;
  w.left = 10;
  w.top = 20;
  w.width = 300;
  w.height = 200;
  w.state = state;
  // Property 0 carries the caption and property 10 is set to zero.
  w.properties = {{0, caption}, {10, std::int64_t{0}}};
  return w;
}

UnitDescription Box(std::uint32_t unitId, const std::string& caption, std::uint32_t typeId) {
  UnitDescription u;
  u.unitId = unitId;
  u.typeId = typeId;
  u.name = caption;
  u.left = 5;
  u.top = 6;
  u.width = 50;
  u.height = 20;
  u.state = 1 | 4;
  u.properties = {{0, caption}};
  return u;
}

std::vector<std::uint8_t> TestBoxKindData(const std::string& caption, std::int32_t number) {
  return WriteBox(caption, number, 0);
}

void RegisterTestWriters() {
  // Registers the box writer for the five kinds listed here.
  for (std::uint32_t kind : {kTestBox, kWindowless, kPages, kSilent, kStoppable}) RegisterKindDataWriter(kind, &BoxWriter);
}

// The window manager starts before writers are registered, and the log is cleared last.
void WindowManagerTest::SetUp() {
  StartWindowManager();
  RegisterTestWriters();
  g_log.clear();
}

void WindowManagerTest::TearDown() { StopWindowManager(); }

void WindowManagerTest::Install(const std::vector<FormDescription>& forms) { InstallBytes(WriteWindowTemplate(forms)); }

void WindowManagerTest::InstallBytes(std::vector<std::uint8_t> bytes) {
  InstallImage(std::move(bytes), g_table, kHandlerCount, g_libraries);
}

TestUnit* WindowManagerTest::Unit(std::uint32_t unitId, std::uint32_t windowId) {
  UnitRecord* u = fm().FindForm(windowId)->FindUnit(unitId);
  // Gives null when the unit is missing or has no object yet; the form itself must exist.
  return u && u->object ? AsBox(u->object) : nullptr;
}

HWND WindowManagerTest::WindowOf(std::uint32_t windowId) {
  WindowForm* form = fm().FindForm(windowId);
  // Unit 0 is taken as the form's window unit; a missing form gives null.
  return form ? FormManager::UnitWindow(form->units[0]) : nullptr;
}

}  // namespace wmtest
