// The pad button tables: names and the keys the buttons stand for.
#include "engine/core/pad_buttons.h"

#include "engine/core/enum_names.h"

namespace koma::engine {
namespace {

// Gives pad buttons their text names and the keyboard keys they stand in for. The name functions
// share this one table, matched without regard to case, while KeyOfPadButton uses a switch of its
// own. A new button therefore needs a row here and, if it should act as a key, a case there as
// well.
constexpr auto kNames = MakeEnumNames<PadButton>(
    {
        {PadButton::kA, "Pad A"},
        {PadButton::kB, "Pad B"},
        {PadButton::kX, "Pad X"},
        {PadButton::kY, "Pad Y"},
        {PadButton::kBack, "Pad Back"},
        {PadButton::kStart, "Pad Start"},
        {PadButton::kLeftShoulder, "Pad Left Shoulder"},
        {PadButton::kRightShoulder, "Pad Right Shoulder"},
        {PadButton::kLeftTrigger, "Pad Left Trigger"},
        {PadButton::kRightTrigger, "Pad Right Trigger"},
        {PadButton::kDpadUp, "Pad Up"},
        {PadButton::kDpadDown, "Pad Down"},
        {PadButton::kDpadLeft, "Pad Left"},
        {PadButton::kDpadRight, "Pad Right"},
        {PadButton::kStickUp, "Pad Stick Up"},
        {PadButton::kStickDown, "Pad Stick Down"},
        {PadButton::kStickLeft, "Pad Stick Left"},
        {PadButton::kStickRight, "Pad Stick Right"},
    },
    NameCase::kIgnore);

}  // namespace

std::string_view PadButtonName(PadButton button) { return kNames.Name(button, "Pad Unknown"); }

std::optional<PadButton> PadButtonFromName(std::string_view name) { return kNames.FromName(name); }

std::string PadButtonNames() { return kNames.List(); }

// Several buttons may give the same key, as the D-pad and the stick do for the arrows, so a caller
// tracking held keys has to count buttons per key, as Input does. kX, kY and kBack fall through to
// kUnknown, which Input takes as no key to hold.
Key KeyOfPadButton(PadButton button) {
  switch (button) {
    case PadButton::kA: return Key::kReturn;
    case PadButton::kB:
    case PadButton::kStart: return Key::kEscape;
    case PadButton::kRightShoulder:
    case PadButton::kRightTrigger: return Key::kLeftCtrl;
    case PadButton::kLeftShoulder: return Key::kPageUp;
    case PadButton::kLeftTrigger: return Key::kPageDown;
    case PadButton::kDpadUp:
    case PadButton::kStickUp: return Key::kUp;
    case PadButton::kDpadDown:
    case PadButton::kStickDown: return Key::kDown;
    case PadButton::kDpadLeft:
    case PadButton::kStickLeft: return Key::kLeft;
    case PadButton::kDpadRight:
    case PadButton::kStickRight: return Key::kRight;
    default: return Key::kUnknown;
  }
}

}  // namespace koma::engine
