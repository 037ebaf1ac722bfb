// Key identifiers with the names the platform gives them ("Return", "Left Ctrl", "Escape", …).
// One table maps names to keys for input scripts, backends and error messages.
#pragma once

#include <optional>
#include <string_view>

namespace koma::engine {

enum class Key {
  kUnknown,
  kA,
  kB,
  kC,
  kD,
  kE,
  kF,
  kG,
  kH,
  kI,
  kJ,
  kK,
  kL,
  kM,
  kN,
  kO,
  kP,
  kQ,
  kR,
  kS,
  kT,
  kU,
  kV,
  kW,
  kX,
  kY,
  kZ,
  k0,
  k1,
  k2,
  k3,
  k4,
  k5,
  k6,
  k7,
  k8,
  k9,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kReturn,
  kEscape,
  kBackspace,
  kTab,
  kSpace,
  kDelete,
  kInsert,
  kLeftCtrl,
  kRightCtrl,
  kLeftShift,
  kRightShift,
  kLeftAlt,
  kRightAlt,
  kUp,
  kDown,
  kLeft,
  kRight,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kKeypadEnter,
  kCount
};

std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);  // case-insensitive

}  // namespace koma::engine
