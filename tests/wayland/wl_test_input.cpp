// Input for the Wayland tests, as a person gives it: a pointer through the
// compositor's virtual pointer (wlroots) or fake input (KWin), a keyboard
// through its virtual keyboard (wlroots), and an input method that commits
// text.
//
//   wl-test-input pointer STEP...     STEP: move X Y | press B | release B |
//                                     click B | wheel N | sleep MS
//                                     (B: left, right or middle. X Y: with a
//                                     virtual pointer, whole pixels of the
//                                     output, WL_TEST_EXTENT="W H" its size,
//                                     1024 768 by default; with fake input,
//                                     the desktop's logical coordinates)
//   wl-test-input keys STEP...        STEP: down K | up K | tap K | sleep MS
//                                     (K a key's keysym name as its key
//                                     types it unshifted: Tab, Shift_L, t,
//                                     KP_Up; tap holds it 80 ms). The keymap
//                                     is a desktop's (evdev, pc105, us), so
//                                     key codes are those of a real keyboard;
//                                     the first step waits 300 ms for the
//                                     client to take the new keyboard's keymap
//   wl-test-input ime TEXT [PREEDIT]  once a text field is focused, shows
//                                     PREEDIT (if given) and commits TEXT
//
// Every wait is bounded (five seconds); status 1 with a line on stderr when
// the compositor lacks the protocol or nothing asked for text in that time.
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "input-method-client-protocol.h"
#include "virtual-keyboard-client-protocol.h"
#include "virtual-pointer-client-protocol.h"
#ifdef WL_TEST_FAKE_INPUT
#include "fake-input-client-protocol.h"
#endif

namespace {

wl_seat* g_seat = nullptr;
zwlr_virtual_pointer_manager_v1* g_pointers = nullptr;
zwp_input_method_manager_v2* g_methods = nullptr;
zwp_virtual_keyboard_manager_v1* g_keyboards = nullptr;
#ifdef WL_TEST_FAKE_INPUT
org_kde_kwin_fake_input* g_fake = nullptr;
#endif

void Global(void*, wl_registry* r, uint32_t name, const char* iface, uint32_t version) {
  if (!std::strcmp(iface, wl_seat_interface.name) && !g_seat)
    g_seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 1));
  else if (!std::strcmp(iface, zwlr_virtual_pointer_manager_v1_interface.name))
    g_pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  else if (!std::strcmp(iface, zwp_virtual_keyboard_manager_v1_interface.name))
    g_keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(r, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  else if (!std::strcmp(iface, zwp_input_method_manager_v2_interface.name))
    g_methods =
        static_cast<zwp_input_method_manager_v2*>(wl_registry_bind(r, name, &zwp_input_method_manager_v2_interface, 1));
#ifdef WL_TEST_FAKE_INPUT
  // Version 3 brings absolute motion.
  else if (!std::strcmp(iface, org_kde_kwin_fake_input_interface.name) && version >= 3)
    g_fake = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(r, name, &org_kde_kwin_fake_input_interface, 3));
#endif
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}

uint32_t Millis() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

void Sleep(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

uint32_t ButtonCode(const char* name) {
  if (!std::strcmp(name, "right")) return 0x111;
  if (!std::strcmp(name, "middle")) return 0x112;
  return 0x110;  // BTN_LEFT
}

// The pointer the steps drive: wlroots' virtual pointer, else KWin's fake
// input (whose pointer exists while this client is connected).
class TestPointer {
 public:
  bool Open(wl_display* d) {
    if (g_pointers) {
      if (const char* e = std::getenv("WL_TEST_EXTENT")) std::sscanf(e, "%u %u", &width_, &height_);
      virtual_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g_pointers, g_seat);
      wl_display_roundtrip(d);
      return true;
    }
#ifdef WL_TEST_FAKE_INPUT
    if (g_fake) {
      org_kde_kwin_fake_input_authenticate(g_fake, "wl-test-input", "input for the tests");
      wl_display_roundtrip(d);
      // The seat gains its pointer now; clients bind it on the seat's word.
      Sleep(200);
      return true;
    }
#endif
    return false;
  }
  ~TestPointer() {
    if (virtual_) zwlr_virtual_pointer_v1_destroy(virtual_);
  }

  void Move(double x, double y) {
    if (virtual_) {
      zwlr_virtual_pointer_v1_motion_absolute(virtual_, Millis(), static_cast<uint32_t>(x),
                                              static_cast<uint32_t>(y), width_, height_);
      zwlr_virtual_pointer_v1_frame(virtual_);
    }
#ifdef WL_TEST_FAKE_INPUT
    else {
      org_kde_kwin_fake_input_pointer_motion_absolute(g_fake, wl_fixed_from_double(x), wl_fixed_from_double(y));
    }
#endif
  }
  void Button(uint32_t code, uint32_t state) {
    if (virtual_) {
      zwlr_virtual_pointer_v1_button(virtual_, Millis(), code, state);
      zwlr_virtual_pointer_v1_frame(virtual_);
    }
#ifdef WL_TEST_FAKE_INPUT
    else {
      org_kde_kwin_fake_input_button(g_fake, code, state);
    }
#endif
  }
  void Wheel(int n) {
    if (virtual_) {
      zwlr_virtual_pointer_v1_axis_source(virtual_, WL_POINTER_AXIS_SOURCE_WHEEL);
      zwlr_virtual_pointer_v1_axis_discrete(virtual_, Millis(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                            wl_fixed_from_int(n * 15), n);
      zwlr_virtual_pointer_v1_frame(virtual_);
    }
#ifdef WL_TEST_FAKE_INPUT
    else {
      org_kde_kwin_fake_input_axis(g_fake, WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(n * 15));
    }
#endif
  }

 private:
  zwlr_virtual_pointer_v1* virtual_ = nullptr;
  unsigned width_ = 1024, height_ = 768;
};

int Pointer(wl_display* d, int argc, char** argv) {
  TestPointer p;
  if (!p.Open(d)) {
    std::fprintf(stderr, "wl-test-input: the compositor offers neither a virtual pointer nor fake input\n");
    return 1;
  }
  for (int i = 0; i < argc; ++i) {
    std::string step = argv[i];
    const char* a = i + 1 < argc ? argv[i + 1] : "";
    if (step == "move" && i + 2 < argc) {
      p.Move(std::atof(argv[i + 1]), std::atof(argv[i + 2]));
      i += 2;
    } else if (step == "press" || step == "release" || step == "click") {
      uint32_t code = ButtonCode(a);
      if (step != "release") p.Button(code, WL_POINTER_BUTTON_STATE_PRESSED);
      if (step == "click") {
        wl_display_roundtrip(d);
        Sleep(50);  // held as a person holds it
      }
      if (step != "press") p.Button(code, WL_POINTER_BUTTON_STATE_RELEASED);
      ++i;
    } else if (step == "wheel") {
      p.Wheel(std::atoi(a));
      ++i;
    } else if (step == "sleep") {
      wl_display_roundtrip(d);
      Sleep(std::atoi(a));
      ++i;
    } else {
      std::fprintf(stderr, "wl-test-input: unknown pointer step '%s'\n", step.c_str());
      return 2;
    }
    wl_display_roundtrip(d);
  }
  return 0;
}

// The key (X key code) that types KEYSYM at its first level, 0 if none.
xkb_keycode_t KeyOf(xkb_keymap* keymap, const char* name) {
  xkb_keysym_t sym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
  if (sym == XKB_KEY_NoSymbol) return 0;
  for (xkb_keycode_t k = xkb_keymap_min_keycode(keymap); k <= xkb_keymap_max_keycode(keymap); ++k) {
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, k, 0, 0, &syms) > 0 && syms[0] == sym) return k;
  }
  return 0;
}

int Keys(wl_display* d, int argc, char** argv) {
  if (!g_keyboards || !g_seat) {
    std::fprintf(stderr, "wl-test-input: the compositor offers no virtual keyboard\n");
    return 1;
  }
  xkb_context* ctx = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
  xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap = ctx ? xkb_keymap_new_from_names(ctx, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  int fd = memfd_create("wl-test-keymap", MFD_CLOEXEC);
  std::size_t size = text ? std::strlen(text) + 1 : 0;
  const bool written = text && fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
  std::free(text);
  if (!written) {
    std::fprintf(stderr, "wl-test-input: no keymap (xkbcommon's us layout)\n");
    if (fd >= 0) close(fd);
    if (keymap) xkb_keymap_unref(keymap);
    if (ctx) xkb_context_unref(ctx);
    return 1;
  }
  xkb_state* state = xkb_state_new(keymap);
  zwp_virtual_keyboard_v1* kb = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g_keyboards, g_seat);
  zwp_virtual_keyboard_v1_keymap(kb, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
  close(fd);
  wl_display_roundtrip(d);
  Sleep(300);
  // A key goes down or up with the modifier state after it, as a keyboard
  // gives them.
  auto send = [&](xkb_keycode_t key, bool down) {
    zwp_virtual_keyboard_v1_key(kb, Millis(), key - 8, down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    xkb_state_update_key(state, key, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    zwp_virtual_keyboard_v1_modifiers(kb, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                                      xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                                      xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                                      xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
    wl_display_roundtrip(d);
  };
  int status = 0;
  for (int i = 0; i + 1 < argc && status == 0; i += 2) {
    std::string step = argv[i];
    if (step == "sleep") {
      Sleep(std::atoi(argv[i + 1]));
      continue;
    }
    xkb_keycode_t key = KeyOf(keymap, argv[i + 1]);
    if (!key || (step != "down" && step != "up" && step != "tap")) {
      std::fprintf(stderr, "wl-test-input: unknown key step '%s %s'\n", argv[i], argv[i + 1]);
      status = 2;
    } else {
      if (step != "up") send(key, true);
      if (step == "tap") Sleep(80);
      if (step != "down") send(key, false);
    }
  }
  if (argc % 2) {
    std::fprintf(stderr, "wl-test-input: a key step without its key\n");
    status = 2;
  }
  zwp_virtual_keyboard_v1_destroy(kb);
  wl_display_roundtrip(d);
  xkb_state_unref(state);
  xkb_keymap_unref(keymap);
  xkb_context_unref(ctx);
  return status;
}

struct Method {
  bool active = false;     // after the last done
  bool pending = false;    // activate seen, done not yet
  bool unavailable = false;
  uint32_t serial = 0;     // done events seen
};

int InputMethod(wl_display* d, const char* text, const char* preedit) {
  if (!g_methods || !g_seat) {
    std::fprintf(stderr, "wl-test-input: the compositor offers no input method\n");
    return 1;
  }
  Method m;
  zwp_input_method_v2* im = zwp_input_method_manager_v2_get_input_method(g_methods, g_seat);
  static const zwp_input_method_v2_listener kListener = {
      [](void* data, zwp_input_method_v2*) { static_cast<Method*>(data)->pending = true; },
      [](void* data, zwp_input_method_v2*) { static_cast<Method*>(data)->pending = false; },
      [](void*, zwp_input_method_v2*, const char*, uint32_t, uint32_t) {},
      [](void*, zwp_input_method_v2*, uint32_t) {},
      [](void*, zwp_input_method_v2*, uint32_t, uint32_t) {},
      [](void* data, zwp_input_method_v2*) {
        auto* m = static_cast<Method*>(data);
        ++m->serial;
        m->active = m->pending;
      },
      [](void* data, zwp_input_method_v2*) { static_cast<Method*>(data)->unavailable = true; }};
  zwp_input_method_v2_add_listener(im, &kListener, &m);
  uint32_t until = Millis() + 5000;
  while (!m.active && !m.unavailable && static_cast<int32_t>(until - Millis()) > 0) {
    wl_display_flush(d);
    pollfd p{wl_display_get_fd(d), POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(until - Millis())) > 0 && wl_display_dispatch(d) < 0) break;
    wl_display_dispatch_pending(d);
  }
  if (!m.active) {
    std::fprintf(stderr, "wl-test-input: %s\n",
                 m.unavailable ? "another input method is running" : "no text field asked for input within 5 s");
    return 1;
  }
  if (preedit) {
    zwp_input_method_v2_set_preedit_string(im, preedit, 0, static_cast<int32_t>(std::strlen(preedit)));
    zwp_input_method_v2_commit(im, m.serial);
    wl_display_roundtrip(d);
    Sleep(300);
  }
  zwp_input_method_v2_commit_string(im, text);
  zwp_input_method_v2_commit(im, m.serial);
  wl_display_roundtrip(d);
  zwp_input_method_v2_destroy(im);
  wl_display_roundtrip(d);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 ||
      (std::strcmp(argv[1], "pointer") != 0 && std::strcmp(argv[1], "keys") != 0 && std::strcmp(argv[1], "ime") != 0) ||
      (!std::strcmp(argv[1], "ime") && argc < 3)) {
    std::fprintf(stderr, "usage: wl-test-input pointer STEP... | keys STEP... | ime TEXT [PREEDIT]\n");
    return 2;
  }
  wl_display* d = wl_display_connect(nullptr);
  if (!d) {
    std::fprintf(stderr, "wl-test-input: cannot connect to the Wayland display\n");
    return 1;
  }
  wl_registry* r = wl_display_get_registry(d);
  static const wl_registry_listener kRegistry = {&Global, &GlobalRemove};
  wl_registry_add_listener(r, &kRegistry, nullptr);
  wl_display_roundtrip(d);
  int status = !std::strcmp(argv[1], "pointer") ? Pointer(d, argc - 2, argv + 2)
               : !std::strcmp(argv[1], "keys")  ? Keys(d, argc - 2, argv + 2)
                                                : InputMethod(d, argv[2], argc > 3 ? argv[3] : nullptr);
  if (g_pointers) zwlr_virtual_pointer_manager_v1_destroy(g_pointers);
  if (g_methods) zwp_input_method_manager_v2_destroy(g_methods);
  if (g_keyboards) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(g_keyboards));  // the protocol has no destroy
#ifdef WL_TEST_FAKE_INPUT
  if (g_fake) org_kde_kwin_fake_input_destroy(g_fake);
#endif
  if (g_seat) wl_seat_destroy(g_seat);
  wl_registry_destroy(r);
  wl_display_disconnect(d);
  return status;
}
