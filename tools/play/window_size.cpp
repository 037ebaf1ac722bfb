// The window's size and place: --window's text, the first window's fit to the display and the
// kept window's return to it.
#include "tools/play/window_size.h"

#include <algorithm>
#include <charconv>

#include "game/ui/menus/screen_mode.h"

namespace koma::tools {
namespace {

// What the usable area leaves for a window's inside once its decorations are around it.
engine::IntSize InsideRoom(const engine::ScreenRect& usable, const engine::WindowBorders& borders) {
  // The floor of 1 keeps the room a positive size even where the borders exceed the usable area:
  // 40 pixels high with 50 of borders gives 1, not -10.
  return {std::max(usable.width - borders.left - borders.right, 1),
          std::max(usable.height - borders.top - borders.bottom, 1)};
}

// `value` moved into first..last, or to first where the range is empty.
int Within(int value, int first, int last) { return std::max(first, std::min(value, last)); }

// The end check refuses trailing text, so "720p" fails, as does an empty part. `out` can hold a
// number even on false, as with 20000, so callers parse into variables of their own.
bool Size(std::string_view part, int& out) {
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  return ec == std::errc() && end == part.data() + part.size() && out >= 1 && out <= 16384;
}

}  // namespace

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  // Splitting at the first x leaves "720x2" of "1280x720x2" to the second part, where Size refuses
  // it.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!Size(text.substr(0, x), w) || !Size(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

engine::ScreenRect FirstWindow(const engine::ScreenRect& usable, const engine::WindowBorders& borders,
                               engine::IntSize largest) {
  const engine::IntSize room = InsideRoom(usable, borders);
  const engine::IntSize size =
      game::LargestOfRatio({16, 9}, {std::min(room.width, largest.width), std::min(room.height, largest.height)});
  // The result places the window's inside, so the left and top borders come first, then half the
  // spare room. With a usable area of 1920x1040 at 0,0, a top border of 30 and a size of 1280x720,
  // that is x 320 and y 30 + 145 = 175.
  return {usable.x + borders.left + std::max((room.width - size.width) / 2, 0),
          usable.y + borders.top + std::max((room.height - size.height) / 2, 0), size.width, size.height};
}

engine::ScreenRect KeptWindow(const engine::ScreenRect& kept, const engine::ScreenRect& usable,
                              const engine::WindowBorders& borders) {
  const engine::IntSize room = InsideRoom(usable, borders);
  engine::IntSize size{kept.width, kept.height};
  if (size.width > room.width || size.height > room.height) size = game::FitToDisplay(size, room);
  const int left = usable.x + borders.left, top = usable.y + borders.top;
  // The last allowed x is where the right edge meets the room's: in a room of 1920 from 0, a
  // window 1280 wide kept at 2500 moves to 640.
  return {Within(kept.x, left, left + room.width - size.width), Within(kept.y, top, top + room.height - size.height),
          size.width, size.height};
}

std::string WindowPlaceText(const engine::ScreenRect& place) {
  return std::to_string(place.x) + "," + std::to_string(place.y) + "," + std::to_string(place.width) + "x" +
         std::to_string(place.height);
}

std::optional<engine::ScreenRect> ParseWindowPlace(std::string_view text) {
  // A missing first comma makes `second` npos as well, so one check covers both.
  const size_t first = text.find(','), second = first == std::string_view::npos ? first : text.find(',', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  engine::ScreenRect place;
  // Negative values pass, since a display left of or above the main one has such coordinates.
  auto coordinate = [](std::string_view part, int& out) {
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && end == part.data() + part.size() && out >= -32768 && out <= 32767;
  };
  if (!coordinate(text.substr(0, first), place.x) || !coordinate(text.substr(first + 1, second - first - 1), place.y) ||
      !ParseWindowSize(text.substr(second + 1), place.width, place.height))
    return std::nullopt;
  return place;
}

}  // namespace koma::tools
