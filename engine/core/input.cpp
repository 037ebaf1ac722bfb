// Per-frame input bookkeeping.
#include "engine/core/input.h"

namespace koma::engine {

void Input::BeginFrame() {
  pressed_.fill(false);
  released_.fill(false);
  mousePressed_.fill(false);
  mouseReleased_.fill(false);
  anyPressed_ = false;
  wheel_ = 0;
  typed_.clear();
}

void Input::KeyDown(Key k) {
  if (k == Key::kUnknown || held_[Index(k)]) return;  // auto-repeat is not a new press
  held_[Index(k)] = true;
  pressed_[Index(k)] = true;
  ++heldCount_;
  anyPressed_ = true;
}

void Input::KeyUp(Key k) {
  if (k == Key::kUnknown || !held_[Index(k)]) return;
  held_[Index(k)] = false;
  released_[Index(k)] = true;
  --heldCount_;
}

void Input::MouseDown(MouseButton b) {
  auto i = static_cast<size_t>(b);
  if (mouseHeld_[i]) return;
  mouseHeld_[i] = true;
  mousePressed_[i] = true;
  ++heldCount_;
  anyPressed_ = true;
}

void Input::MouseUp(MouseButton b) {
  auto i = static_cast<size_t>(b);
  if (!mouseHeld_[i]) return;
  mouseHeld_[i] = false;
  mouseReleased_[i] = true;
  --heldCount_;
}

void Input::ReleaseAll() {
  for (size_t i = 0; i < kKeys; ++i)
    if (held_[i]) KeyUp(static_cast<Key>(i));
  for (int b = 0; b < 3; ++b) MouseUp(static_cast<MouseButton>(b));
}

}  // namespace koma::engine
