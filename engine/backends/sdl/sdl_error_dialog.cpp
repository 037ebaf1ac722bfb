// The error dialog of a game that cannot start: SDL's simple message box, which needs no
// window of the game and no initialised video.
#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "engine/backends/sdl/sdl_backend.h"

namespace koma::engine {

bool ShowErrorDialog(const std::string& title, const std::string& message) {
  // A message box finds the display on its own, whatever driver the run chose: a run told to
  // show nothing must not wait on a dialog nobody sees.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string_view chosen = driver ? driver : "";
  if (chosen == "offscreen" || chosen == "dummy") return false;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace koma::engine
