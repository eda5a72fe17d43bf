// Preloaded into a program (LD_PRELOAD) started by spawn_timer: at the program's first
// presented frame (SDL_RenderPresent, or SDL_UpdateWindowSurface for a program without a
// renderer) it appends "milliseconds-since-start resident-kB threads" to the file named by
// ROTEVAL_PROBE_OUT and ends the process there, so that both programs are measured alike; then
// the frame's width and height, so that the program ours is measured against is given the same.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

struct SDL_Renderer;
struct SDL_Window;

namespace {

// VmRSS and Threads of /proc/self/status.
void residentAndThreads(long& residentKb, long& threads) {
  residentKb = 0;
  threads = 0;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      std::sscanf(line, "VmRSS: %ld", &residentKb);
      std::sscanf(line, "Threads: %ld", &threads);
    }
    std::fclose(status);
  }
}

[[noreturn]] void reportFirstFrame(int width, int height) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* start = std::getenv("ROTEVAL_PROBE_START");
  const char* out = std::getenv("ROTEVAL_PROBE_OUT");
  const long long elapsed =
      now.tv_sec * 1'000'000'000LL + now.tv_nsec - (start != nullptr ? std::atoll(start) : 0);
  long residentKb = 0;
  long threads = 0;
  residentAndThreads(residentKb, threads);
  if (out != nullptr) {
    if (FILE* file = std::fopen(out, "a")) {
      std::fprintf(file, "%.3f %ld %ld %d %d\n", static_cast<double>(elapsed) / 1e6, residentKb,
                   threads, width, height);
      std::fclose(file);
    }
  }
  _exit(0);
}

// SDL's own function: next after the probe, or in SDL where a module loaded it for itself
// (RTLD_LOCAL keeps it out of the program's scope).
template <typename Function>
Function next(const char* name) {
  void* function = dlsym(RTLD_NEXT, name);
  if (function == nullptr) {
    if (void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD))
      function = dlsym(sdl, name);
  }
  if (function == nullptr) _exit(3);
  return reinterpret_cast<Function>(function);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  next<void (*)(SDL_Renderer*)>("SDL_RenderPresent")(renderer);
  int width = 0;
  int height = 0;
  next<int (*)(SDL_Renderer*, int*, int*)>("SDL_GetRendererOutputSize")(renderer, &width, &height);
  reportFirstFrame(width, height);
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface")(window);
  int width = 0;
  int height = 0;
  next<void (*)(SDL_Window*, int*, int*)>("SDL_GetWindowSize")(window, &width, &height);
  reportFirstFrame(width, height);
}
