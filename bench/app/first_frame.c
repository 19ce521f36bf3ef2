/* Preloaded into a program under measurement: at the first frame that the
 * program presents through SDL it appends "MILLISECONDS PEAK_KB CPU_MS" to the
 * file named by VELDRIN_BENCH_OUT, where MILLISECONDS counts from the
 * wall-clock nanoseconds in VELDRIN_BENCH_T0 (taken just before the program
 * was started) and CPU_MS is the user and system time the process has used,
 * and ends the process. */
#define _GNU_SOURCE
#include <dlfcn.h>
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
