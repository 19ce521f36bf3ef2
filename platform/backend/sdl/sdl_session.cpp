/*
 * Records the SDL events the backend handles, plus the scale, window rectangles and text-input
 * switch that their translation depends on, as text lines, and plays such text back without a
 * display. SessionWriter appends one line per call. ParseSessionLine turns one line into either an
 * SDL event or a change to the InputState it is given, so lines must be parsed in file order with
 * a single InputState for the whole session. ReplaySession drives that loop, passes each event
 * through TranslateEvent or FlushText, and hands the resulting actions to the windowing core
 * through InjectAction.
 */
#include "sdl_session.h"

#include <cstring>
#include <sstream>

namespace platform::sdl {
namespace {

// Two lowercase hex digits per byte, high nibble first, so the bytes 0xc3 0xa9 become "c3a9"; a
// null or empty text gives an empty string, which FromHex reads back as no bytes.
std::string Hex(const char* text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char* c = text ? text : ""; *c; ++c) {
    unsigned char b = static_cast<unsigned char>(*c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Inverse of Hex, accepting either letter case; an odd length or any non-hex character fails, and
// because *out is cleared first it then holds only the bytes decoded so far.
bool FromHex(const std::string& hex, std::string* out) {
  if (hex.size() % 2) return false;
  out->clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int v = 0;
    for (std::size_t k = i; k < i + 2; ++k) {
      char c = hex[k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    // A zero byte is refused so the decoded text stays a valid C string, which the text event
    // copies with its terminator and the editing event points into.
    if (v == 0) return false;
    *out += static_cast<char>(v);
  }
  return true;
}

// Reads exactly n integers from the rest of the line.
bool Numbers(std::istringstream& in, long* out, int n) {
  // Each value must parse as a long; a missing or non-numeric token fails the line.
  for (int i = 0; i < n; ++i)
    if (!(in >> out[i])) return false;
  // Any further token makes the whole line invalid, so "gone 3 4" is rejected rather than half
  // read.
  std::string extra;
  return !(in >> extra);
}

}  // namespace

SessionWriter::SessionWriter(const char* path) {
  // A null or empty path leaves file_ null, and then every method below writes nothing, which Open
  // reports.
  file_ = path && *path ? std::fopen(path, "w") : nullptr;
  // The header starts with #, so ParseSessionLine skips it as a comment on replay.
  if (file_) std::fputs("# ondra sdl session\n", file_);
}
SessionWriter::~SessionWriter() {
  if (file_) std::fclose(file_);
}
void SessionWriter::Scale(double scale) {
  if (file_) std::fprintf(file_, "scale %g\n", scale);
}
void SessionWriter::Window(Uint32 id, const RECT& r) {
  if (file_) std::fprintf(file_, "window %u %ld %ld %ld %ld\n", id, static_cast<long>(r.left),
                          static_cast<long>(r.top), static_cast<long>(r.right), static_cast<long>(r.bottom));
}
void SessionWriter::Gone(Uint32 id) {
  if (file_) std::fprintf(file_, "gone %u\n", id);
}
void SessionWriter::TextInput(bool on) {
  if (file_) std::fprintf(file_, "textinput %s\n", on ? "on" : "off");
}
void SessionWriter::Flush() {
  if (file_) std::fputs("flush\n", file_);
}
// Only the event types that ParseSessionLine reads back are written; both text-editing variants
// become the same "editing" line.
void SessionWriter::Event(const SDL_Event& ev) {
  if (!file_) return;
  switch (ev.type) {
    case SDL_MOUSEMOTION: std::fprintf(file_, "motion %u %d %d\n", ev.motion.windowID, ev.motion.x, ev.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      std::fprintf(file_, "%s %u %d %d %d\n", ev.type == SDL_MOUSEBUTTONDOWN ? "down" : "up", ev.button.windowID,
                   ev.button.button, ev.button.x, ev.button.y);
      break;
    case SDL_MOUSEWHEEL:
      std::fprintf(file_, "wheel %u %d %d %d %d\n", ev.wheel.windowID, ev.wheel.y,
                   ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? 1 : 0, ev.wheel.mouseX, ev.wheel.mouseY);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      std::fprintf(file_, "%s %u %d %d %d\n", ev.type == SDL_KEYDOWN ? "keydown" : "keyup", ev.key.windowID,
                   ev.key.keysym.sym, static_cast<int>(ev.key.keysym.scancode), ev.key.keysym.mod);
      break;
    case SDL_TEXTINPUT: std::fprintf(file_, "text %s\n", Hex(ev.text.text).c_str()); break;
    case SDL_TEXTEDITING: std::fprintf(file_, "editing %s\n", Hex(ev.edit.text).c_str()); break;
    case SDL_TEXTEDITING_EXT: std::fprintf(file_, "editing %s\n", Hex(ev.editExt.text).c_str()); break;
    case SDL_WINDOWEVENT:
      std::fprintf(file_, "winevent %u %d %d %d\n", ev.window.windowID, ev.window.event, ev.window.data1,
                   ev.window.data2);
      break;
    // Other event types write nothing and skip the flush.
    default: return;
  }
  // Flushing here also pushes out any scale, window, gone, textinput or flush lines written
  // before, which are not flushed on their own.
  std::fflush(file_);
}

// Resets *out, then dispatches on the first word: state lines change state at once and leave kind
// Nothing, while event lines fill out->event. The first failing check is reported as its message
// followed by the line itself.
bool ParseSessionLine(const std::string& line, InputState& state, SessionLine* out, std::string* error) {
  out->kind = SessionLine::Kind::Nothing;
  out->event = SDL_Event{};
  std::istringstream in(line);
  std::string word;
  // Blank lines and # comments succeed as Nothing; word[0] is read only once a word was extracted,
  // so the word is never empty there.
  if (!(in >> word) || word[0] == '#') return true;
  auto fail = [&](const char* why) {
    *error = why + (": " + line);
    return false;
  };
  long n[5] = {};
  SDL_Event& ev = out->event;
  if (word == "scale") {
    double scale = 0;
    std::string rest;
    // The scale must be the only token and lie in 1 to 4; a NaN fails both comparisons and is
    // refused too.
    if (!(in >> scale) || (in >> rest) || !(scale >= 1 && scale <= 4)) return fail("a scale of 1 to 4 expected");
    state.scale = DeviceScale(scale);
  } else if (word == "window") {
    if (!Numbers(in, n, 5)) return fail("window ID LEFT TOP RIGHT BOTTOM expected");
    // A repeated id replaces the earlier rectangle, so a window line written after a move updates
    // it in place.
    state.windows[static_cast<Uint32>(n[0])] =
        RECT{static_cast<LONG>(n[1]), static_cast<LONG>(n[2]), static_cast<LONG>(n[3]), static_cast<LONG>(n[4])};
  } else if (word == "gone") {
    if (!Numbers(in, n, 1)) return fail("gone ID expected");
    state.windows.erase(static_cast<Uint32>(n[0]));
  } else if (word == "textinput") {
    std::string on;
    if (!(in >> on) || (on != "on" && on != "off")) return fail("textinput on or off expected");
    state.textInput = on == "on";
  } else if (word == "flush") {
    out->kind = SessionLine::Kind::Flush;
  } else if (word == "motion") {
    if (!Numbers(in, n, 3)) return fail("motion ID X Y expected");
    ev.type = SDL_MOUSEMOTION;
    ev.motion.windowID = static_cast<Uint32>(n[0]);
    ev.motion.x = static_cast<Sint32>(n[1]);
    ev.motion.y = static_cast<Sint32>(n[2]);
    out->kind = SessionLine::Kind::Event;
  } else if (word == "down" || word == "up") {
    // The button must be 1 to 5, matching the writer's left, middle, right and two side buttons.
    if (!Numbers(in, n, 4) || n[1] < 1 || n[1] > 5) return fail("down|up ID BUTTON(1-5) X Y expected");
    ev.type = word == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.windowID = static_cast<Uint32>(n[0]);
    ev.button.button = static_cast<Uint8>(n[1]);
    ev.button.x = static_cast<Sint32>(n[2]);
    ev.button.y = static_cast<Sint32>(n[3]);
    out->kind = SessionLine::Kind::Event;
  } else if (word == "wheel") {
    if (!Numbers(in, n, 5)) return fail("wheel ID STEPS FLIPPED X Y expected");
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.windowID = static_cast<Uint32>(n[0]);
    ev.wheel.y = static_cast<Sint32>(n[1]);
    ev.wheel.direction = n[2] ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    ev.wheel.mouseX = static_cast<Sint32>(n[3]);
    ev.wheel.mouseY = static_cast<Sint32>(n[4]);
    out->kind = SessionLine::Kind::Event;
  } else if (word == "keydown" || word == "keyup") {
    // The scan code is range-checked so the cast below gives a valid SDL_Scancode; the key symbol
    // and modifiers are taken as they are.
    if (!Numbers(in, n, 4) || n[2] < 0 || n[2] >= SDL_NUM_SCANCODES) return fail("keydown|keyup ID SYM SCANCODE MOD expected");
    ev.type = word == "keydown" ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.windowID = static_cast<Uint32>(n[0]);
    ev.key.state = word == "keydown" ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = static_cast<SDL_Keycode>(n[1]);
    ev.key.keysym.scancode = static_cast<SDL_Scancode>(n[2]);
    ev.key.keysym.mod = static_cast<Uint16>(n[3]);
    out->kind = SessionLine::Kind::Event;
  } else if (word == "text" || word == "editing") {
    std::string hex, extra;
    in >> hex;
    // A missing hex token leaves hex empty, which decodes to no bytes; an extra token or bad hex
    // fails.
    if ((in >> extra) || !FromHex(hex, &out->text)) return fail("UTF-8 bytes in hex expected");
    if (word == "text") {
      // The text array of SDL's text-input event holds the bytes plus a terminating NUL, so at
      // most 31 bytes fit in its 32; empty committed text is refused.
      if (out->text.empty() || out->text.size() >= sizeof ev.text.text) return fail("1 to 31 bytes of text expected");
      ev.type = SDL_TEXTINPUT;
      std::memcpy(ev.text.text, out->text.c_str(), out->text.size() + 1);
    } else {
      // Editing text always replays in the EXT form, whose text is a pointer into out->text, so
      // the SessionLine must outlive any use of the event; an empty string here means no
      // composition.
      ev.type = SDL_TEXTEDITING_EXT;
      ev.editExt.text = out->text.data();
    }
    out->kind = SessionLine::Kind::Event;
  } else if (word == "winevent") {
    if (!Numbers(in, n, 4)) return fail("winevent ID EVENT DATA1 DATA2 expected");
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = static_cast<Uint32>(n[0]);
    ev.window.event = static_cast<Uint8>(n[1]);
    ev.window.data1 = static_cast<Sint32>(n[2]);
    ev.window.data2 = static_cast<Sint32>(n[3]);
    out->kind = SessionLine::Kind::Event;
  } else {
    return fail("unknown line");
  }
  return true;
}

// Routes each action kind to its Inject or Notify call; pointer, button, wheel, key and text
// actions need no window, while Close and Moved look their SDL window id up in windows.
bool InjectAction(const InputAction& a, const std::map<Uint32, HWND>& windows) {
  using K = InputAction::Kind;
  auto hwnd = [&] {
    auto it = windows.find(a.window);
    // An id with no entry yields nullptr, and the Close or Moved action is then dropped while the
    // function still returns true.
    return it == windows.end() ? nullptr : it->second;
  };
  switch (a.kind) {
    case K::PointerMove: InjectPointerMove(a.at); return true;
    case K::Button: InjectButton(a.button, a.down, a.at); return true;
    case K::Wheel: InjectWheel(a.delta, a.at); return true;
    case K::Key: InjectKey(a.vk, a.down, a.keyText); return true;
    case K::Text: InjectText(a.text.c_str()); return true;
    case K::PointerLeft: InjectPointerLeft(); return true;
    case K::Close:
      if (HWND h = hwnd()) NotifyCloseRequest(h);
      return true;
    case K::Moved:
      if (HWND h = hwnd()) NotifyWindowMoved(h, a.at);
      return true;
    // Kinds with no case here return false and are left to a real display.
    default: return false;
  }
}

// One InputState serves the whole text, so scale, window and textinput lines affect every later
// line; each produced action is injected at once and also collected, in order, for the return
// value.
std::vector<InputAction> ReplaySession(const std::string& text, const std::map<Uint32, HWND>& windows,
                                       const std::function<void()>& settle, std::string* error) {
  std::vector<InputAction> all;
  InputState state;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    SessionLine parsed;
    std::string why;
    if (!ParseSessionLine(line, state, &parsed, &why)) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      // Actions from earlier lines have already been injected and stay in the returned vector; the
      // reported line number counts from 1.
      return all;
    }
    std::vector<InputAction> actions;
    if (parsed.kind == SessionLine::Kind::Event) actions = TranslateEvent(parsed.event, state);
    else if (parsed.kind == SessionLine::Kind::Flush) actions = FlushText(state);
    for (const InputAction& a : actions) {
      InjectAction(a, windows);
      all.push_back(a);
    }
    // settle runs only after lines that produced actions, so state lines, comments and events that
    // translate to nothing do not pump.
    if (!actions.empty() && settle) settle();
  }
  // Text still held back at the end is handed on as if a flush line followed the last line.
  for (const InputAction& a : FlushText(state)) {
    InjectAction(a, windows);
    all.push_back(a);
  }
  // settle runs once more even when the final flush produced nothing, and a successful replay
  // clears *error.
  if (settle) settle();
  if (error) error->clear();
  return all;
}

}  // namespace platform::sdl
