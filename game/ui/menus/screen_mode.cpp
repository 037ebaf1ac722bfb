// Reading and fitting the resolution table's entries, and asking the application for them.
#include "game/ui/menus/screen_mode.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "game/data/player/sys_resolution_define.h"

namespace koma::game {

// Turns an entry of the resolution table into a window size the display can hold. ApplyScreenMode
// parses the entry's text, shrinks the size if needed and passes it to the application; text that
// does not parse leaves the window unchanged.
std::optional<engine::IntSize> ParseResolution(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view part, int& out) {
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && end == part.data() + part.size() && out > 0;
  };
  engine::IntSize size;
  if (!number(text.substr(0, x), size.width) || !number(text.substr(x + 1), size.height)) return std::nullopt;
  return size;
}

// Whole steps of the ratio's smallest size (16 by 9 for every table entry) keep it exact.
engine::IntSize LargestOfRatio(engine::IntSize ratio, engine::IntSize display) {
  const int divisor = std::gcd(ratio.width, ratio.height);
  const engine::IntSize step{ratio.width / divisor, ratio.height / divisor};
  // On a 1366x768 display a 16 by 9 step fits 85 times both ways, giving 1360x765. At least one
  // step is kept, so the size never becomes zero.
  const int steps = std::max(std::min(display.width / step.width, display.height / step.height), 1);
  return {step.width * steps, step.height * steps};
}

engine::IntSize FitToDisplay(engine::IntSize wanted, engine::IntSize display) {
  // Sizes of zero or less must not reach LargestOfRatio, which would divide by zero.
  if (wanted.width <= 0 || wanted.height <= 0) return wanted;
  if (wanted.width <= display.width && wanted.height <= display.height) return wanted;
  return LargestOfRatio(wanted, display);
}

void ApplyScreenMode(engine::Application& app, int resolutionIdx, bool fullScreen) {
  const std::optional<engine::IntSize> wanted =
      ParseResolution(SysResolutionDefine::IdxResolutionToString(resolutionIdx));
  if (!wanted) return;
  const engine::IntSize size = FitToDisplay(*wanted, app.displaySize());
  app.SetResolution(size.width, size.height, fullScreen);
}

}  // namespace koma::game
