/*
 * Plays a parsed script into the headless backend, one script line each time the running program
 * would block. The backend's block handler calls OnBlocked, which first lets a pending wait run
 * down by moving the clock, then feeds queued key transitions one per call, and only then runs the
 * next line through Run, which dispatches on the command word. Commands reach the program through
 * the backend's mouse, keyboard and text calls and through the main window's form in the form
 * manager. Any bad line ends the process through Fail with exit code 2.
 */
#include "player.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/gbk.h"
#include "platform/msgbox.h"
#include "platform/user.h"
#include "runtime/core/memory.h"
#include "runtime/windows/form_manager.h"
#include "unit_ids.h"

namespace veldrin::drive {
namespace {

// The whole string must be a decimal integer: "12x", "" and " 5" all fail, because from_chars must
// stop exactly at the end and accepts no leading space.
bool ParseInt(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// Wraps UTF-8 text in double quotes, escaping quotes, backslashes and newlines, so that a"b prints
// as "a\"b".
std::string Quote(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "\"";
}

// Virtual-key codes of the key names a script may use.
const std::map<std::string, UINT>& KeyNames() {
  // Built once on first use and shared by every later lookup.
  static const std::map<std::string, UINT> names = {
      {"Tab", 0x09},   {"Enter", 0x0D}, {"Esc", 0x1B},  {"Backspace", 0x08}, {"Delete", 0x2E},
      {"Space", 0x20}, {"Left", 0x25},  {"Right", 0x27}, {"Up", 0x26},       {"Down", 0x28},
      {"Home", 0x24},  {"End", 0x23},   {"F1", 0x70},
  };
  return names;
}

bool KeyCode(const std::string& name, UINT& vk) {
  if (auto it = KeyNames().find(name); it != KeyNames().end()) {
    vk = it->second;
    return true;
  }
  // A single letter or digit stands for its own key: "a" and "A" both give 0x41, "5" gives 0x35.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
    return true;
  }
  return false;
}

int ButtonId(const std::string& name) {
  static const std::map<std::string, int> ids = {{"OK", IDOK},         {"Cancel", IDCANCEL}, {"Abort", IDABORT},
                                                 {"Retry", IDRETRY},   {"Ignore", IDIGNORE}, {"Yes", IDYES},
                                                 {"No", IDNO}};
  auto it = ids.find(name);
  // 0 marks an unknown name, which Answer uses as its check.
  return it == ids.end() ? 0 : it->second;
}

// The unit's property kinds that hand out a text or a byte set.
enum class Shape { kNumber, kLogical, kText, kBytes, kFont };
// Any property type not listed here is shown as a number.
Shape ShapeOf(std::uint16_t type) {
  switch (type) {
    case 1003: return Shape::kLogical;
    case 1005:
    case 1016: return Shape::kText;
    case 1013: return Shape::kFont;
    case 1009:
    case 1010:
    case 1012:
    case 1023:
    case 1024: return Shape::kBytes;
    default: return Shape::kNumber;
  }
}
// Property numbers below 8 are shaped here without the unit's class; Prop only consults the class
// from 8 on.
Shape CommonShape(std::int32_t number) {
  if (number == 4) return Shape::kText;
  if (number == 5 || number == 6) return Shape::kLogical;
  return Shape::kNumber;
}

// A font record read whole: "font FACE SIZE" and its styles. The record and
// its face text belong to the reader.
std::string FontText(std::uint64_t value) {
  // The property value carries a pointer to the record; a null one prints "font none".
  auto* record = reinterpret_cast<ondra::FontRecord*>(static_cast<std::uintptr_t>(value));
  if (!record) return "font none";
  std::string shown = "font " + Quote(platform::Utf8FromGbk(record->faceName ? record->faceName : "")) + " " +
                      std::to_string(record->points);
  if (record->bold) shown += " bold";
  if (record->italic) shown += " italic";
  if (record->underline) shown += " underline";
  if (record->strikeOut) shown += " strikeout";
  if (record->angle) shown += " angle " + std::to_string(record->angle);
  // The face text is freed before the record that points to it, so both are released after being
  // read.
  ondra::FreeMemory(record->faceName);
  ondra::FreeMemory(record);
  return shown;
}

}  // namespace

Player::Player(platform::HeadlessBackend& backend, std::vector<Line> lines, std::string baseDirectory)
    : backend_(backend), lines_(std::move(lines)), base_(std::move(baseDirectory)) {}

// Standard output is flushed first so the transcript so far appears before the error. std::_Exit
// never returns and skips destructors and exit handlers, so every check followed by Fail in this
// file acts as a guard.
void Player::Fail(const std::string& message) const {
  if (current_) {
    std::fflush(stdout);
    std::fprintf(stderr, "error: line %d: %s\n", current_->number, message.c_str());
  } else {
    std::fflush(stdout);
    std::fprintf(stderr, "error: %s\n", message.c_str());
  }
  std::_Exit(2);
}

// A wait is served first: if a timer falls due within it, the clock jumps to that deadline and
// returns so the timer fires, and the next block call checks again. Example: wait 100 at 1000 sets
// the end to 1100; a timer at 1050 moves the clock to 1050; when the next deadline is 1150 the
// clock jumps to 1100 and the wait ends.
void Player::OnBlocked(DWORD now, DWORD deadline) {
  if (waiting_) {
    // Due timers fire one by one; one due exactly at the end of the wait
    // fires too.
    if (deadline != INFINITE && deadline <= waitEnd_) {
      if (deadline > now) backend_.SetTime(deadline);
      return;
    }
    if (waitEnd_ > now) backend_.SetTime(waitEnd_);
    waiting_ = false;
    return;
  }
  // The transitions of one key line go in one by one, with the program
  // running in between, so that a modifier is down (for GetKeyState too)
  // while the key it modifies is handled.
  if (!keys_.empty()) {
    const KeyTransition t = keys_.front();
    keys_.pop_front();
    if (t.down) backend_.KeyDown(t.vk);
    else backend_.KeyUp(t.vk);
    return;
  }
  // Each call reaching this point takes exactly one script line, so a program still running after
  // the last line is an error.
  if (next_ >= lines_.size()) {
    current_ = nullptr;
    Fail("the script ended while the program runs");
  }
  current_ = &lines_[next_++];
  Run(*current_);
}

void Player::Run(const Line& line) {
  const std::string& c = line.command;
  if (c == "click") return Click(line);
  if (c == "move") return Move(line);
  if (c == "type") return Type(line);
  if (c == "key") return Key(line);
  if (c == "wait") return Wait(line, backend_.Now());
  if (c == "answer") return Answer(line);
  if (c == "prop") return Prop(line);
  if (c == "shot") return Shot(line);
  Fail("unknown command \"" + c + "\"");
}

// The main window is the window of the first unit of the main form; null while that form is absent
// or empty.
HWND Player::MainWindow() const {
  ondra::WindowForm* form = ondra::FormManager::Instance().FindForm(ids::kMainWindow);
  return form && !form->units.empty() ? ondra::FormManager::UnitWindow(form->units[0]) : nullptr;
}

// The special name "window" needs no form; other names are compared in GBK against the main form's
// named units, and the first match wins.
std::uint32_t Player::UnitIdOf(const std::string& name) {
  if (name == "window") return ids::kWindowUnit;
  ondra::WindowForm* form = ondra::FormManager::Instance().FindForm(ids::kMainWindow);
  const std::string gbk = platform::GbkFromUtf8(name);
  if (form) {
    for (const ondra::UnitRecord& u : form->units) {
      if (!u.name.empty() && u.name == gbk) return u.unitId;
    }
  }
  Fail("unknown unit \"" + name + "\"");
}

POINT Player::Target(const Line& line) {
  long long x = 0, y = 0;
  // Two integers are a point in the main window's client area, turned into screen coordinates;
  // otherwise the single word names a unit.
  if (line.words.size() == 2 && ParseInt(line.words[0], x) && ParseInt(line.words[1], y)) {
    HWND main = MainWindow();
    if (!main) Fail("the main window is not open");
    POINT p{static_cast<LONG>(x), static_cast<LONG>(y)};
    ClientToScreen(main, &p);
    return p;
  }
  if (line.words.size() != 1) Fail(line.command + " needs a unit or a point");
  const std::uint32_t id = UnitIdOf(line.words[0]);
  ondra::WindowForm* form = ondra::FormManager::Instance().FindForm(ids::kMainWindow);
  const ondra::UnitRecord* unit = form ? form->FindUnit(id) : nullptr;
  HWND hwnd = unit ? ondra::FormManager::UnitWindow(*unit) : nullptr;
  if (!hwnd || !IsWindow(hwnd)) Fail("unit \"" + line.words[0] + "\" has no window");
  if (!IsWindowVisible(hwnd)) Fail("unit \"" + line.words[0] + "\" is hidden");
  RECT r;
  GetWindowRect(hwnd, &r);
  // The unit's centre in screen coordinates: a window rect of 10,20,110,45 gives 60,32.
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Player::PointerTo(POINT p, bool always) {
  // A move is sent only when the pointer changes or is not yet known, unless always is set, as for
  // the move command.
  if (always || !pointerKnown_ || p.x != pointer_.x || p.y != pointer_.y) backend_.MoveMouse(p.x, p.y);
  pointer_ = p;
  pointerKnown_ = true;
}

void Player::Click(const Line& line) {
  const POINT p = Target(line);
  PointerTo(p, false);
  backend_.Press(p.x, p.y);
  backend_.Release(p.x, p.y);
}

void Player::Move(const Line& line) { PointerTo(Target(line), true); }

// Splits the text into UTF-8 characters by the lead byte: é is C3 A9, and C3 >> 5 is 6, so it
// takes two bytes.
void Player::Type(const Line& line) {
  // ASCII arrives as keys pressed with their characters; anything else as
  // an input method delivers it.
  const std::string& text = line.rest;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    // A sequence cut short at the end of the text is clamped so substr never reads past it.
    n = std::min(n, text.size() - i);
    const std::string ch = text.substr(i, n);
    UINT vk = 0;
    // Only space, letters and digits get a key press around their text; lowercase maps to the
    // uppercase key code, other characters arrive as text alone.
    if (c == ' ') vk = 0x20;
    else if (c < 0x80 && std::isalnum(c)) vk = static_cast<UINT>(std::toupper(c));
    if (vk) platform::InjectKey(vk, true, platform::KeyText::Separate);
    backend_.TypeText(ch.c_str());
    if (vk) platform::InjectKey(vk, false, platform::KeyText::Separate);
    i += n;
  }
}

void Player::Key(const Line& line) {
  if (line.words.size() != 1) Fail("key needs one key");
  std::string name = line.words[0];
  std::vector<UINT> modifiers;
  // Prefixes may repeat in any order: "Ctrl+Shift+A" collects Ctrl then Shift and leaves "A".
  for (;;) {
    if (name.rfind("Ctrl+", 0) == 0) {
      modifiers.push_back(0x11);
      name = name.substr(5);
    } else if (name.rfind("Shift+", 0) == 0) {
      modifiers.push_back(0x10);
      name = name.substr(6);
    } else if (name.rfind("Alt+", 0) == 0) {
      modifiers.push_back(0x12);
      name = name.substr(4);
    } else {
      break;
    }
  }
  UINT vk = 0;
  if (!KeyCode(name, vk)) Fail("unknown key \"" + line.words[0] + "\"");
  // Ctrl+Shift+A queues Ctrl down, Shift down, A down, A up, Shift up, Ctrl up: modifiers are
  // released in reverse order.
  for (UINT m : modifiers) keys_.push_back({m, true});
  keys_.push_back({vk, true});
  keys_.push_back({vk, false});
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) keys_.push_back({*it, false});
  // The queue is non-empty, so this call puts the first transition in at once; the rest follow on
  // later block calls.
  OnBlocked(backend_.Now(), INFINITE);
}

void Player::Wait(const Line& line, DWORD now) {
  long long ms = 0;
  // The range check keeps the count within 32 bits before it is added to the DWORD clock.
  if (line.words.size() != 1 || !ParseInt(line.words[0], ms) || ms < 0 || ms > 0x7FFFFFFF) {
    Fail("wait needs a number of milliseconds");
  }
  waiting_ = true;
  waitEnd_ = now + static_cast<DWORD>(ms);
}

void Player::Answer(const Line& line) {
  // The name is checked before looking for a box, so an unknown button name fails even with no box
  // open.
  if (line.words.size() != 1 || !ButtonId(line.words[0])) Fail("answer needs a button name");
  HWND box = platform::CurrentMessageBox();
  if (!box) Fail("no message box to answer");
  if (!platform::AnswerMessageBox(box, ButtonId(line.words[0]))) {
    Fail("the message box has no " + line.words[0] + " button");
  }
}

void Player::Prop(const Line& line) {
  long long number = 0;
  if (line.words.size() != 2 || !ParseInt(line.words[1], number) || number < 0 || number > 0xFFFF) {
    Fail("prop needs a unit and a property number");
  }
  const std::uint32_t id = UnitIdOf(line.words[0]);
  ondra::FormManager& forms = ondra::FormManager::Instance();
  ondra::WindowForm* form = forms.FindForm(ids::kMainWindow);
  const ondra::UnitRecord* unit = form ? form->FindUnit(id) : nullptr;
  if (!unit) Fail("unknown unit \"" + line.words[0] + "\"");
  const auto n = static_cast<std::int32_t>(number);
  Shape shape = CommonShape(n);
  // From 8 on, the number must lie within the class's property table, and its declared type
  // decides the shape.
  if (n >= 8) {
    const ondra::UnitClass* cls = forms.FindUnitClass(unit->typeId);
    if (!cls || static_cast<std::uint32_t>(n) >= cls->propertyCount) {
      Fail("unit \"" + line.words[0] + "\" has no property " + line.words[1]);
    }
    shape = ShapeOf(cls->properties[n].type);
  }
  const std::uint64_t value = forms.ReadProperty(ids::kMainWindow, id, n, -1);
  std::string shown;
  switch (shape) {
    case Shape::kNumber: shown = std::to_string(static_cast<std::int32_t>(value)); break;
    case Shape::kLogical: shown = static_cast<std::int32_t>(value) ? "true" : "false"; break;
    case Shape::kText: {
      auto* text = reinterpret_cast<char*>(static_cast<std::uintptr_t>(value));
      shown = Quote(platform::Utf8FromGbk(text ? text : ""));
      ondra::FreeMemory(text);
      break;
    }
    // The shown size is the 32-bit value stored at byte offset 4 of the block; a null block shows
    // size 0.
    case Shape::kBytes: {
      auto* block = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(value));
      std::uint32_t size = 0;
      if (block) std::memcpy(&size, block + 4, sizeof size);
      shown = "bytes " + std::to_string(size);
      ondra::FreeMemory(block);
      break;
    }
    case Shape::kFont: shown = FontText(value); break;
  }
  std::printf("prop %s %s = %s\n", line.words[0].c_str(), line.words[1].c_str(), shown.c_str());
  std::fflush(stdout);
}

void Player::Shot(const Line& line) {
  if (line.words.size() != 1) Fail("shot needs a file name");
  std::string path = line.words[0];
  // Relative names are joined to the directory the driver started in, since the runtime changes
  // into the program's folder.
  if (!path.empty() && path[0] != '/') path = base_ + "/" + path;
  // An open message box is captured first, then the active window, then the main window.
  HWND window = platform::CurrentMessageBox();
  if (!window) window = GetActiveWindow();
  if (!window) window = MainWindow();
  if (!window || !backend_.WritePng(window, path.c_str())) Fail("cannot write " + path);
}

}  // namespace veldrin::drive
