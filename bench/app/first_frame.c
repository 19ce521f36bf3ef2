/* Preloaded into a program under measurement: at the first frame that the
 * program presents through SDL or Wayland it appends "MILLISECONDS PEAK_KB CPU_MS" to the
 * file named by VELDRIN_BENCH_OUT, where MILLISECONDS counts from the
 * wall-clock nanoseconds in VELDRIN_BENCH_T0 (taken just before the program
 * was started) and CPU_MS is the user and system time the process has used,
 * and ends the process. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <string.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

static void Report(void) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const char* t0 = getenv("VELDRIN_BENCH_T0");
  const char* out = getenv("VELDRIN_BENCH_OUT");
  double ms = -1;
  if (t0) ms = ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - strtod(t0, NULL)) / 1e6;
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  FILE* f = out ? fopen(out, "a") : stderr;
  if (f) {
    double cpu = (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    fprintf(f, "%.2f %ld %.2f\n", ms, usage.ru_maxrss, cpu);
    if (f != stderr) fclose(f);
  }
  _exit(0);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  int (*real)(SDL_Window*) = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  int result = real ? real(window) : -1;
  Report();
  return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  int (*real)(SDL_Window*, const SDL_Rect*, int) =
      (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  int result = real ? real(window, rects, count) : -1;
  Report();
  return result;
}

/* On Wayland: the first commit of a wl_surface with a buffer attached.
 * Every request goes through wl_proxy_marshal_flags; its variable arguments
 * are at most a few integers and pointers, passed on as they came. */
struct wl_proxy;
struct wl_interface;

static int g_attached;

struct wl_proxy* wl_proxy_marshal_flags(struct wl_proxy* proxy, unsigned opcode, const struct wl_interface* interface,
                                        unsigned version, unsigned flags, ...) {
  typedef struct wl_proxy* (*Marshal)(struct wl_proxy*, unsigned, const struct wl_interface*, unsigned, unsigned,
                                      ...);
  typedef const char* (*ClassOf)(struct wl_proxy*);
  static Marshal real;
  static ClassOf classOf;
  if (!real) real = (Marshal)dlsym(RTLD_NEXT, "wl_proxy_marshal_flags");
  if (!classOf) classOf = (ClassOf)dlsym(RTLD_NEXT, "wl_proxy_get_class");
  va_list ap;
  va_start(ap, flags);
  void* a[6];
  for (int i = 0; i < 6; ++i) a[i] = va_arg(ap, void*);
  va_end(ap);
  /* Before the call: a destructor's call frees the proxy. */
  const char* cls = classOf ? classOf(proxy) : "";
  int surface = cls && strcmp(cls, "wl_surface") == 0;
  struct wl_proxy* result = real(proxy, opcode, interface, version, flags, a[0], a[1], a[2], a[3], a[4], a[5]);
  if (surface) {
    if (opcode == 1) g_attached = a[0] != NULL; /* attach */
    if (opcode == 6 && g_attached) Report(); /* commit */
  }
  return result;
}
