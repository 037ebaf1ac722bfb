// Per-frame input bookkeeping.
#include "engine/core/input.h"

namespace koma::engine {

// Events change two kinds of state: what is held, which lasts until a release, and what was
// pressed, released, scrolled or typed, which this call wipes. It therefore has to run before a
// frame's events are fed in, not between feeding and reading them. Keys reach their held state
// through Hold and Let, shared by keyboard and pad, and heldCount_ counts held keys and mouse
// buttons together.
void Input::BeginFrame() {
  pressed_.fill(false);
  released_.fill(false);
  padPressed_.fill(false);
  mousePressed_.fill(false);
  mouseReleased_.fill(false);
  anyPressed_ = false;
  wheel_ = 0;
  typed_.clear();
}

void Input::KeyDown(Key k) {
  if (k == Key::kUnknown || (holders_[Index(k)] & kKeyboard)) return;  // auto-repeat is not a new press
  Hold(k, kKeyboard);
}

void Input::KeyUp(Key k) {
  if (k == Key::kUnknown || !(holders_[Index(k)] & kKeyboard)) return;
  Let(k, kKeyboard);
}

void Input::PadDown(PadButton b) {
  if (b == PadButton::kCount || padHeld_[PadIndex(b)]) return;
  padHeld_[PadIndex(b)] = padPressed_[PadIndex(b)] = true;
  anyPressed_ = true;
  // Several buttons can share a key, so padHolds_ counts them. With B and Start both on Escape,
  // the first press takes the count from 0 to 1 and calls Hold, the second only makes it 2; Let
  // comes when the last release brings it back to 0.
  if (Key k = KeyOfPadButton(b); k != Key::kUnknown && padHolds_[Index(k)]++ == 0) Hold(k, kPad);
}

void Input::PadUp(PadButton b) {
  if (b == PadButton::kCount || !padHeld_[PadIndex(b)]) return;
  padHeld_[PadIndex(b)] = false;
  if (Key k = KeyOfPadButton(b); k != Key::kUnknown && --padHolds_[Index(k)] == 0) Let(k, kPad);
}

void Input::Hold(Key k, Holder by) {
  const bool wasHeld = held_[Index(k)];
  holders_[Index(k)] |= by;
  if (wasHeld) return;
  held_[Index(k)] = true;
  pressed_[Index(k)] = true;
  ++heldCount_;
  anyPressed_ = true;
}

void Input::Let(Key k, Holder by) {
  holders_[Index(k)] &= ~unsigned(by);
  // The other device still holds the key, so it has not gone up yet.
  if (holders_[Index(k)] != 0) return;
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
  for (size_t i = 0; i < kPadButtons; ++i) PadUp(static_cast<PadButton>(i));
  for (size_t i = 0; i < kKeys; ++i) KeyUp(static_cast<Key>(i));
  for (int b = 0; b < 3; ++b) MouseUp(static_cast<MouseButton>(b));
}

}  // namespace koma::engine
