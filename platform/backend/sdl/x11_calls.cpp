/*
 * Gives the SDL backend a few direct Xlib and X Shape calls, resolved with dlopen and dlsym so the
 * program does not link against libX11 or libXext. XLib loads both libraries once, on first use
 * through X(), and keeps a null pointer for each entry point it could not find. Every exported
 * function checks the pointers it needs and otherwise does nothing or reports failure. The
 * functions take an XTarget, which XTargetOf fills from SDL's window-manager info, so they act on
 * the same display connection and window SDL uses.
 */
#include "x11_calls.h"

#include <X11/Xatom.h>
#include <dlfcn.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::sdl {
namespace {

// Xlib's entry points, from the library SDL itself has loaded.
struct XLib {
  using CombineRects = void (*)(Display*, Window, int, int, int, XRectangle*, int, int, int);
  using CombineMask = void (*)(Display*, Window, int, int, int, unsigned long, int);
  using Translate = int (*)(Display*, Window, Window, int, int, int*, int*, Window*);
  using RootOf = Window (*)(Display*);
  using ConnectionNumber = int (*)(Display*);
  using ErrorHandler = int (*)(Display*, XErrorEvent*);
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
  using IOErrorHandler = int (*)(Display*);
  using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using SendEvent = Status (*)(Display*, Window, Bool, long, XEvent*);
  using Flush = int (*)(Display*);
  using UngrabPointer = int (*)(Display*, Time);
  using QueryPointer = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*);
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  using SetTransientForHint = int (*)(Display*, Window, Window);
  using PutBackEvent = int (*)(Display*, XEvent*);
  using KeysymToKeycode = KeyCode (*)(Display*, KeySym);
  using KeysymToString = char* (*)(KeySym);

  // Each pointer stays null when its library failed to load or lacks the symbol.
  CombineRects combineRects = nullptr;
  CombineMask combineMask = nullptr;
  Translate translate = nullptr;
  RootOf root = nullptr;
  ConnectionNumber connectionNumber = nullptr;
  SetErrorHandler setErrorHandler = nullptr;
  SetIOErrorHandler setIOErrorHandler = nullptr;
  InternAtom internAtom = nullptr;
  SendEvent sendEvent = nullptr;
  Flush flush = nullptr;
  UngrabPointer ungrabPointer = nullptr;
  QueryPointer queryPointer = nullptr;
  ChangeProperty changeProperty = nullptr;
  SetTransientForHint setTransientFor = nullptr;
  PutBackEvent putBackEvent = nullptr;
  KeysymToKeycode keysymToKeycode = nullptr;
  KeysymToString keysymToString = nullptr;

  XLib() {
    // dlopen of a library the process already loaded returns a handle to that same copy; the
    // handles are never closed, so the pointers stay valid for the life of the process.
    if (void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL)) {
      Get(x11, "XTranslateCoordinates", &translate);
      Get(x11, "XDefaultRootWindow", &root);
      Get(x11, "XConnectionNumber", &connectionNumber);
      Get(x11, "XSetErrorHandler", &setErrorHandler);
      Get(x11, "XSetIOErrorHandler", &setIOErrorHandler);
      Get(x11, "XInternAtom", &internAtom);
      Get(x11, "XSendEvent", &sendEvent);
      Get(x11, "XFlush", &flush);
      Get(x11, "XUngrabPointer", &ungrabPointer);
      Get(x11, "XQueryPointer", &queryPointer);
      Get(x11, "XChangeProperty", &changeProperty);
      Get(x11, "XSetTransientForHint", &setTransientFor);
      Get(x11, "XPutBackEvent", &putBackEvent);
      Get(x11, "XKeysymToKeycode", &keysymToKeycode);
      Get(x11, "XKeysymToString", &keysymToString);
    }
    // The shape calls come from libXext; without them XSetShape does nothing.
    if (void* xext = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL)) {
      Get(xext, "XShapeCombineRectangles", &combineRects);
      Get(xext, "XShapeCombineMask", &combineMask);
    }
  }
  template <typename F>
  static void Get(void* lib, const char* name, F* out) {
    *out = reinterpret_cast<F>(dlsym(lib, name));
  }
};

// A function-local static, so both libraries are opened once, at the first call, and the language
// guarantees that initialisation runs once even with concurrent first callers.
const XLib& X() {
  static XLib x;
  return x;
}

// Xlib ignores this handler's return value; replacing its default handler, which exits, keeps the
// process running.
int LogXError(Display*, XErrorEvent* e) {
  std::fprintf(stderr, "X error %d on request %d.%d about resource 0x%lx (ignored)\n", e->error_code,
               e->request_code, e->minor_code, e->resourceid);
  return 0;
}

// Xlib calls this when the connection breaks, and ends the process itself if
// it returns.
int LostDisplay(Display*) { ExitForLostDisplay(); }

}  // namespace

// Empty target (null display) for a null window, a failed query or any subsystem other than X11;
// SDL_VERSION must fill info.version before SDL_GetWindowWMInfo accepts the struct.
XTarget XTargetOf(SDL_Window* sdl) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return XTarget{info.info.x11.display, info.info.x11.window};
}

unsigned XKeycodeOf(Display* display, unsigned keysym) {
  // Keysym 0, a null display and a missing entry point all give 0, the same as a keysym the
  // keyboard lacks.
  if (!display || !X().keysymToKeycode || !keysym) return 0;
  return X().keysymToKeycode(display, keysym);
}

std::string XKeysymName(unsigned keysym) {
  // The name Xlib returns is copied into the string; null becomes empty.
  const char* name = X().keysymToString && keysym ? X().keysymToString(keysym) : nullptr;
  return name ? name : "";
}

int XConnectionFd(Display* display) {
  if (!display || !X().connectionNumber) return -1;
  return X().connectionNumber(display);
}

// Each handler is installed only when its setter was found; the handlers apply to every Xlib
// connection in the process, SDL's included.
void InstallXErrorHandlers() {
  if (X().setErrorHandler) X().setErrorHandler(&LogXError);
  if (X().setIOErrorHandler) X().setIOErrorHandler(&LostDisplay);
}

void ExitForLostDisplay() {
  // DISPLAY is read only for the message; an unset variable prints as empty.
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr, "%s: lost the connection to the X server %s\n", program_invocation_short_name,
               display ? display : "");
  // _exit skips stdio's flush at exit as well as exit handlers and destructors, so stderr is
  // flushed here first.
  std::fflush(stderr);
  _exit(1);
}

void XSetShape(const XTarget& t, const std::vector<RECT>& rects, int scale) {
  const XLib& x = X();
  if (!t.display || !x.combineRects || !x.combineMask) return;
  // Shape extension values: the bounding shape, the Set operation that replaces the shape
  // outright, and unsorted rectangle order.
  constexpr int kShapeBounding = 0, kShapeSet = 0, kUnsorted = 0;
  if (rects.empty()) {
    // Setting the bounding shape to no pixmap removes any shape, leaving the plain rectangle.
    x.combineMask(t.display, t.window, kShapeBounding, 0, 0, 0, kShapeSet);
    return;
  }
  std::vector<XRectangle> out;
  // Logical rectangles become device pixels: {10, 20, 110, 70} at scale 2 gives x 20, y 40, width
  // 200, height 100, stored in XRectangle's 16-bit fields.
  for (const RECT& r : rects)
    out.push_back(XRectangle{static_cast<short>(r.left * scale), static_cast<short>(r.top * scale),
                             static_cast<unsigned short>((r.right - r.left) * scale),
                             static_cast<unsigned short>((r.bottom - r.top) * scale)});
  x.combineRects(t.display, t.window, kShapeBounding, 0, 0, out.data(), static_cast<int>(out.size()), kShapeSet,
                 kUnsorted);
}

bool XTrueOrigin(const XTarget& t, int* x, int* y) {
  const XLib& xl = X();
  if (!t.display || !xl.translate || !xl.root) return false;
  int rx = 0, ry = 0;
  Window child = 0;
  // Translates the window's own (0, 0) into root-window coordinates, its origin on screen; on
  // failure *x and *y are left untouched.
  if (!xl.translate(t.display, t.window, xl.root(t.display), 0, 0, &rx, &ry, &child)) return false;
  *x = rx;
  *y = ry;
  return true;
}

bool XStartWindowManagerMove(const XTarget& t, int grabX, int grabY) {
  const XLib& x = X();
  // Every Xlib call used below must be present, or nothing is sent.
  if (!t.display || !x.internAtom || !x.sendEvent || !x.root || !x.ungrabPointer || !x.flush || !x.queryPointer ||
      !x.putBackEvent)
    return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned int mask = 0;
  // The pointer query supplies both the button state and the root and window coordinates the
  // synthetic release reuses.
  if (!x.queryPointer(t.display, t.window, &root, &child, &rootX, &rootY, &winX, &winY, &mask)) return false;
  // Released already (the release is still on its way to us): no move at all.
  if (!(mask & Button1Mask)) return true;
  // Per EWMH, 8 is the move action and 1 marks a request from a normal application; format 32
  // makes data.l the five longs the window manager reads.
  constexpr long kMove = 8, kSourceApplication = 1;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = t.window;
  ev.xclient.message_type = x.internAtom(t.display, "_NET_WM_MOVERESIZE", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = grabX;
  ev.xclient.data.l[1] = grabY;
  ev.xclient.data.l[2] = kMove;
  ev.xclient.data.l[3] = Button1;
  ev.xclient.data.l[4] = kSourceApplication;
  // The window manager grabs the pointer itself; ours (the implicit grab of
  // the press) would keep it from doing so.
  x.ungrabPointer(t.display, CurrentTime);
  // EWMH requests go to the root window with the substructure masks so the window manager receives
  // them; the flush sends it before the release is queued.
  x.sendEvent(t.display, x.root(t.display), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  x.flush(t.display);
  // The release now goes to the window manager; without one of our own the
  // button would stay down for SDL and the next press would be dropped.
  XEvent up{};
  // The fields mirror a real release at the queried position; state still holds Button1Mask, as a
  // release reports the buttons held before it.
  up.xbutton.type = ButtonRelease;
  up.xbutton.display = t.display;
  up.xbutton.window = t.window;
  up.xbutton.root = root;
  up.xbutton.x = winX;
  up.xbutton.y = winY;
  up.xbutton.x_root = rootX;
  up.xbutton.y_root = rootY;
  up.xbutton.state = mask;
  up.xbutton.button = Button1;
  up.xbutton.same_screen = True;
  // XPutBackEvent places the event at the head of the display's queue, so SDL reads it next.
  x.putBackEvent(t.display, &up);
  // True also when the button was already up and nothing was sent.
  return true;
}

void XMarkDialog(const XTarget& t, const XTarget& owner, bool modal) {
  const XLib& x = X();
  if (!t.display || !x.internAtom || !x.changeProperty) return;
  // The transient hint is set only when the owner is on the same display and names a window.
  if (owner.display == t.display && owner.window && x.setTransientFor)
    x.setTransientFor(t.display, t.window, owner.window);
  Atom type = x.internAtom(t.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  // The window type is replaced outright, while the modal state below is appended so states
  // already on the window are kept.
  x.changeProperty(t.display, t.window, x.internAtom(t.display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                   PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
  if (modal) {
    Atom state = x.internAtom(t.display, "_NET_WM_STATE_MODAL", False);
    x.changeProperty(t.display, t.window, x.internAtom(t.display, "_NET_WM_STATE", False), XA_ATOM, 32,
                     PropModeAppend, reinterpret_cast<const unsigned char*>(&state), 1);
  }
}

}  // namespace platform::sdl
