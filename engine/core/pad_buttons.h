// Game controller buttons, with the names input scripts and reports give them ("Pad A",
// "Pad Start", …), and the key each one stands for. A pad plays through the keys: its d-pad
// moves as the arrow keys do, A presses as Return does, B and Start go back or open the menu
// as Escape does, the right shoulder and trigger skip as Control held does, and the left
// shoulder and trigger roll the story back and forth as Page Up and Page Down do. So every
// screen that answers the keyboard answers a pad too, with no code of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/keys.h"

namespace koma::engine {

enum class PadButton {
  kA,
  kB,
  kX,
  kY,
  kBack,
  kStart,
  kLeftShoulder,
  kRightShoulder,
  kLeftTrigger,
  kRightTrigger,
  kDpadUp,
  kDpadDown,
  kDpadLeft,
  kDpadRight,
  kStickUp,  // the left stick pushed that way, as the d-pad
  kStickDown,
  kStickLeft,
  kStickRight,
  kCount
};

std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);  // case-insensitive
std::string PadButtonNames();                                       // "Pad A, Pad B, …" for messages
// The key the button stands for; kUnknown for a button that plays no part (X, Y, Back).
Key KeyOfPadButton(PadButton button);

}  // namespace koma::engine
