// The key name table, one row per key, in the platform's own spelling.
#include "engine/core/keys.h"

#include "engine/core/enum_names.h"

namespace koma::engine {
namespace {

// Translates between keys and their text names through one table built at compile time, which both
// functions below read. A key may have more than one row: kReturn is listed as "Return" near the
// other named keys and again as "Enter" at the end, so either spelling can be read while "Return"
// is the name given back. That makes the order of those two rows matter. Case is ignored when
// names are matched.
constexpr auto kNames = MakeEnumNames<Key>(
    {
        {Key::kA, "A"},
        {Key::kB, "B"},
        {Key::kC, "C"},
        {Key::kD, "D"},
        {Key::kE, "E"},
        {Key::kF, "F"},
        {Key::kG, "G"},
        {Key::kH, "H"},
        {Key::kI, "I"},
        {Key::kJ, "J"},
        {Key::kK, "K"},
        {Key::kL, "L"},
        {Key::kM, "M"},
        {Key::kN, "N"},
        {Key::kO, "O"},
        {Key::kP, "P"},
        {Key::kQ, "Q"},
        {Key::kR, "R"},
        {Key::kS, "S"},
        {Key::kT, "T"},
        {Key::kU, "U"},
        {Key::kV, "V"},
        {Key::kW, "W"},
        {Key::kX, "X"},
        {Key::kY, "Y"},
        {Key::kZ, "Z"},
        {Key::k0, "0"},
        {Key::k1, "1"},
        {Key::k2, "2"},
        {Key::k3, "3"},
        {Key::k4, "4"},
        {Key::k5, "5"},
        {Key::k6, "6"},
        {Key::k7, "7"},
        {Key::k8, "8"},
        {Key::k9, "9"},
        {Key::kF1, "F1"},
        {Key::kF2, "F2"},
        {Key::kF3, "F3"},
        {Key::kF4, "F4"},
        {Key::kF5, "F5"},
        {Key::kF6, "F6"},
        {Key::kF7, "F7"},
        {Key::kF8, "F8"},
        {Key::kF9, "F9"},
        {Key::kF10, "F10"},
        {Key::kF11, "F11"},
        {Key::kF12, "F12"},
        {Key::kReturn, "Return"},
        {Key::kEscape, "Escape"},
        {Key::kBackspace, "Backspace"},
        {Key::kTab, "Tab"},
        {Key::kSpace, "Space"},
        {Key::kDelete, "Delete"},
        {Key::kInsert, "Insert"},
        {Key::kLeftCtrl, "Left Ctrl"},
        {Key::kRightCtrl, "Right Ctrl"},
        {Key::kLeftShift, "Left Shift"},
        {Key::kRightShift, "Right Shift"},
        {Key::kLeftAlt, "Left Alt"},
        {Key::kRightAlt, "Right Alt"},
        {Key::kUp, "Up"},
        {Key::kDown, "Down"},
        {Key::kLeft, "Left"},
        {Key::kRight, "Right"},
        {Key::kPageUp, "PageUp"},
        {Key::kPageDown, "PageDown"},
        {Key::kHome, "Home"},
        {Key::kEnd, "End"},
        {Key::kKeypadEnter, "Keypad Enter"},
        {Key::kReturn, "Enter"},  // read as Return, which names it
    },
    NameCase::kIgnore);

}  // namespace

// kUnknown has no row in the table, so the fallback text stands in for it.
std::string_view KeyName(Key key) { return kNames.Name(key, "Unknown"); }

// "Unknown" is a fallback and not a row, so a name printed by KeyName for kUnknown does not lead
// back to a key. An optional result lets callers tell a misspelt name from a real key.
std::optional<Key> KeyFromName(std::string_view name) { return kNames.FromName(name); }

}  // namespace koma::engine
