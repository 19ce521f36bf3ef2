/*
 * Translates SDL events into platform InputActions, reading and updating only the InputState.
 * TranslateEvent dispatches on the event type. Pointer events map device coordinates through the
 * window's logical rectangle into state.pointer, and window events keep those rectangles'
 * positions current. Text-editing events replace state.composition, while committed text collects
 * in state.pendingText. A key event flushes the pending text first, so text typed before a key is
 * handed on ahead of it.
 */
#include "sdl_input.h"

#include "sdl_keys.h"

namespace platform::sdl {
namespace {

// Keys that the input method keeps for itself while it composes.
bool ComposingKey(SDL_Keycode s) {
  switch (s) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_BACKSPACE:
    case SDLK_ESCAPE:
    case SDLK_DELETE:
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_HOME:
    case SDLK_END:
    case SDLK_TAB: return true;
    default: return false;
  }
}

// Every other field keeps its default; window stays 0 for actions not tied to a window, such as
// Text and Composition.
InputAction Make(InputAction::Kind kind, Uint32 window = 0) {
  InputAction a;
  a.kind = kind;
  a.window = window;
  return a;
}

// The pointer's core point over a known window; false for other windows.
bool PointerAt(InputState& state, Uint32 window, int x, int y) {
  auto it = state.windows.find(window);
  if (it == state.windows.end()) return false;
  // state.pointer changes only for known windows, so an event over another window leaves the last
  // point in place.
  state.pointer = CorePoint(it->second, x, y, state.scale);
  return true;
}

void SetComposition(InputState& state, const char* text, std::vector<InputAction>* out) {
  std::string next = text ? text : "";
  // An unchanged composition emits nothing. A null text counts as empty, so ending a composition
  // emits one Composition action with empty text.
  if (next == state.composition) return;
  state.composition = next;
  InputAction a = Make(InputAction::Kind::Composition);
  a.text = next;
  out->push_back(a);
}

void WindowEvent(const SDL_WindowEvent& e, InputState& state, std::vector<InputAction>* out) {
  auto it = state.windows.find(e.windowID);
  // Events for windows not in state.windows are dropped.
  if (it == state.windows.end()) return;
  using K = InputAction::Kind;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: out->push_back(Make(K::Close, e.windowID)); break;
    case SDL_WINDOWEVENT_MOVED: {
      // MOVED carries device coordinates. The stored logical rectangle is shifted to the new
      // corner and keeps its size, and a corner equal to the stored one emits nothing.
      POINT p = state.scale.ToLogical(POINT{e.data1, e.data2});
      RECT& r = it->second;
      if (p.x == r.left && p.y == r.top) break;
      OffsetRect(&r, p.x - r.left, p.y - r.top);
      InputAction a = Make(K::Moved, e.windowID);
      a.at = p;
      out->push_back(a);
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
    // Exposure and resize both ask only for a repaint; the new size is not read here.
    case SDL_WINDOWEVENT_SIZE_CHANGED: out->push_back(Make(K::Repaint, e.windowID)); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out->push_back(Make(K::FocusGained, e.windowID)); break;
    case SDL_WINDOWEVENT_MINIMIZED: out->push_back(Make(K::Minimized, e.windowID)); break;
    case SDL_WINDOWEVENT_RESTORED: out->push_back(Make(K::Restored, e.windowID)); break;
    case SDL_WINDOWEVENT_LEAVE: out->push_back(Make(K::PointerLeft, e.windowID)); break;
    default: break;
  }
}

}  // namespace

SDL_HitTestResult HitTestResultOf(LRESULT hit) {
  switch (hit) {
    case HTLEFT: return SDL_HITTEST_RESIZE_LEFT;
    case HTRIGHT: return SDL_HITTEST_RESIZE_RIGHT;
    case HTTOP: return SDL_HITTEST_RESIZE_TOP;
    case HTBOTTOM: return SDL_HITTEST_RESIZE_BOTTOM;
    case HTTOPLEFT: return SDL_HITTEST_RESIZE_TOPLEFT;
    case HTTOPRIGHT: return SDL_HITTEST_RESIZE_TOPRIGHT;
    case HTBOTTOMLEFT: return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case HTBOTTOMRIGHT: return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    default: return SDL_HITTEST_NORMAL;
  }
}

// For example, a window at (100,50), scale 2 and device point (40,20) gives (100+ToLogical(40),
// 50+ToLogical(20)), which is (120,60) when ToLogical halves.
POINT CorePoint(const RECT& window, int x, int y, const DeviceScale& scale) {
  return POINT{window.left + scale.ToLogical(x), window.top + scale.ToLogical(y)};
}

std::vector<InputAction> TranslateEvent(const SDL_Event& ev, InputState& state) {
  using K = InputAction::Kind;
  std::vector<InputAction> out;
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      if (PointerAt(state, ev.motion.windowID, ev.motion.x, ev.motion.y)) {
        InputAction a = Make(K::PointerMove, ev.motion.windowID);
        a.at = state.pointer;
        out.push_back(a);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Only SDL buttons 1 to 3 (left, middle, right) pass.
      if (ev.button.button > SDL_BUTTON_RIGHT) break;  // side buttons have no message
      if (!PointerAt(state, ev.button.windowID, ev.button.x, ev.button.y)) break;
      InputAction a = Make(K::Button, ev.button.windowID);
      a.button = ev.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                 : ev.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                         : MouseButton::Left;
      a.down = ev.type == SDL_MOUSEBUTTONDOWN;
      a.at = state.pointer;
      out.push_back(a);
      break;
    }
    case SDL_MOUSEWHEEL: {
      // Only vertical steps count; a flipped wheel is negated, so a positive count keeps one
      // direction.
      int steps = ev.wheel.y;
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      // The pointer is updated even when no step is left, as in a purely horizontal scroll.
      PointerAt(state, ev.wheel.windowID, ev.wheel.mouseX, ev.wheel.mouseY);
      if (!steps) break;
      InputAction a = Make(K::Wheel, ev.wheel.windowID);
      // Each step is one WHEEL_DELTA; for example, 2 steps give a delta of 2*WHEEL_DELTA.
      a.delta = steps * WHEEL_DELTA;
      a.at = state.pointer;
      out.push_back(a);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Editing keys belong to the input method while it composes; the check uses the composition
      // as it stood before this event.
      if (!state.composition.empty() && ComposingKey(ev.key.keysym.sym)) break;
      UINT vk = VirtualKeyOf(ev.key.keysym);
      if (!vk) break;
      // out is still empty here, so assigning the flushed text puts any Text action before the Key
      // action.
      out = FlushText(state);
      InputAction a = Make(K::Key, ev.key.windowID);
      a.vk = vk;
      a.down = ev.type == SDL_KEYDOWN;
      // With text input on, a key that types a character is marked Separate, because its text
      // arrives through SDL_TEXTINPUT. Otherwise the receiver translates the key itself.
      a.keyText = state.textInput && ProducesText(ev.key.keysym) ? KeyText::Separate : KeyText::Translate;
      out.push_back(a);
      break;
    }
    // Committed text only accumulates here; the next key or FlushText releases it.
    case SDL_TEXTINPUT: state.pendingText += ev.text.text; break;
    case SDL_TEXTEDITING: SetComposition(state, ev.edit.text, &out); break;
    case SDL_TEXTEDITING_EXT: SetComposition(state, ev.editExt.text, &out); break;
    case SDL_WINDOWEVENT: WindowEvent(ev.window, state, &out); break;
    default: break;
  }
  return out;
}

std::vector<InputAction> FlushText(InputState& state) {
  std::vector<InputAction> out;
  std::string& pending = state.pendingText;
  if (pending.empty()) return out;
  // Walks back over at most three continuation bytes (10xxxxxx) to reach the last lead byte. It
  // then cuts before that lead if fewer bytes follow than the lead announces. For example, pending
  // ending in E4 B8 gives need 3 with only 2 present, so both bytes wait for the next piece.
  std::size_t end = pending.size(), i = end;
  while (i > 0 && (static_cast<unsigned char>(pending[i - 1]) & 0xC0) == 0x80 && end - i < 3) --i;
  // When i reaches 0, no lead byte precedes the continuation run, and the whole buffer goes out as
  // it is.
  if (i > 0) {
    unsigned char lead = static_cast<unsigned char>(pending[i - 1]);
    std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (need > 1 && end - (i - 1) < need) end = i - 1;
  }
  // Only an incomplete sequence is pending, so there is nothing to hand on yet.
  if (end == 0) return out;
  InputAction a = Make(InputAction::Kind::Text);
  a.text = pending.substr(0, end);
  pending.erase(0, end);
  out.push_back(a);
  return out;
}

}  // namespace platform::sdl
