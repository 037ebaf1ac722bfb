/* Preloaded into a windowed `koma play` by launch_time.sh: at the first SDL_RenderPresent it
 * writes the monotonic time, in seconds, to the file KOMA_FIRST_PRESENT_FILE names and ends the
 * process, so that a run measures launch to the first frame shown and nothing after it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void SDL_RenderPresent(void* renderer) {
  void (*present)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  present(renderer);
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* file = getenv("KOMA_FIRST_PRESENT_FILE");
  FILE* out = file ? fopen(file, "w") : NULL;
  if (out) {
    fprintf(out, "%ld.%09ld\n", (long)now.tv_sec, now.tv_nsec);
    fclose(out);
  }
  _exit(0);
}
