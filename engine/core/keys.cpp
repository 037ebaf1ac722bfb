// The key name table, one row per key, in the platform's own spelling.
#include "engine/core/keys.h"

#include <array>
#include <cctype>
#include <utility>

namespace koma::engine {
namespace {

constexpr std::pair<Key, std::string_view> kNames[] = {
    {Key::kA, "A"}, {Key::kB, "B"}, {Key::kC, "C"}, {Key::kD, "D"}, {Key::kE, "E"},
    {Key::kF, "F"}, {Key::kG, "G"}, {Key::kH, "H"}, {Key::kI, "I"}, {Key::kJ, "J"},
    {Key::kK, "K"}, {Key::kL, "L"}, {Key::kM, "M"}, {Key::kN, "N"}, {Key::kO, "O"},
    {Key::kP, "P"}, {Key::kQ, "Q"}, {Key::kR, "R"}, {Key::kS, "S"}, {Key::kT, "T"},
    {Key::kU, "U"}, {Key::kV, "V"}, {Key::kW, "W"}, {Key::kX, "X"}, {Key::kY, "Y"},
    {Key::kZ, "Z"},
    {Key::k0, "0"}, {Key::k1, "1"}, {Key::k2, "2"}, {Key::k3, "3"}, {Key::k4, "4"},
    {Key::k5, "5"}, {Key::k6, "6"}, {Key::k7, "7"}, {Key::k8, "8"}, {Key::k9, "9"},
    {Key::kF1, "F1"}, {Key::kF2, "F2"}, {Key::kF3, "F3"}, {Key::kF4, "F4"},
    {Key::kF5, "F5"}, {Key::kF6, "F6"}, {Key::kF7, "F7"}, {Key::kF8, "F8"},
    {Key::kF9, "F9"}, {Key::kF10, "F10"}, {Key::kF11, "F11"}, {Key::kF12, "F12"},
    {Key::kReturn, "Return"}, {Key::kEscape, "Escape"}, {Key::kBackspace, "Backspace"},
    {Key::kTab, "Tab"}, {Key::kSpace, "Space"}, {Key::kDelete, "Delete"},
    {Key::kInsert, "Insert"},
    {Key::kLeftCtrl, "Left Ctrl"}, {Key::kRightCtrl, "Right Ctrl"},
    {Key::kLeftShift, "Left Shift"}, {Key::kRightShift, "Right Shift"},
    {Key::kLeftAlt, "Left Alt"}, {Key::kRightAlt, "Right Alt"},
    {Key::kUp, "Up"}, {Key::kDown, "Down"}, {Key::kLeft, "Left"}, {Key::kRight, "Right"},
    {Key::kPageUp, "PageUp"}, {Key::kPageDown, "PageDown"}, {Key::kHome, "Home"},
    {Key::kEnd, "End"}, {Key::kKeypadEnter, "Keypad Enter"},
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string_view KeyName(Key key) {
  for (auto& [k, name] : kNames)
    if (k == key) return name;
  return "Unknown";
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (auto& [k, n] : kNames)
    if (SameName(n, name)) return k;
  if (SameName(name, "Enter")) return Key::kReturn;
  return std::nullopt;
}

}  // namespace koma::engine
