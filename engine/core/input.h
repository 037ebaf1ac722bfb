// Input state of the current frame: keys, pad buttons and mouse buttons held, pressed and
// released this frame, the wheel delta of this frame, the pointer in design units (origin top
// left, x to the right, y down, 1920 x 1080 for the whole design frame) and text typed this
// frame. Backends
// feed events between frames; BeginFrame clears what lasts only one frame. A pad button also
// holds the key it stands for (pad_buttons.h): the key is held while the keyboard or any pad
// button holds it, and goes down and up once however many of them do.
#pragma once

#include <array>
#include <string>

#include "engine/core/keys.h"
#include "engine/core/math.h"
#include "engine/core/pad_buttons.h"

namespace koma::engine {

enum class MouseButton { kLeft = 0, kRight = 1, kMiddle = 2 };

class Input {
 public:
  bool GetKey(Key k) const { return held_[Index(k)]; }
  bool GetKeyDown(Key k) const { return pressed_[Index(k)]; }
  bool GetKeyUp(Key k) const { return released_[Index(k)]; }
  bool anyKey() const { return heldCount_ > 0; }
  bool anyKeyDown() const { return anyPressed_; }  // a key or mouse button pressed this frame

  bool GetPadButton(PadButton b) const { return padHeld_[PadIndex(b)]; }
  bool GetPadButtonDown(PadButton b) const { return padPressed_[PadIndex(b)]; }

  bool GetMouseButton(MouseButton b) const { return mouseHeld_[static_cast<int>(b)]; }
  bool GetMouseButtonDown(MouseButton b) const { return mousePressed_[static_cast<int>(b)]; }
  bool GetMouseButtonUp(MouseButton b) const { return mouseReleased_[static_cast<int>(b)]; }
  float wheelDelta() const { return wheel_; }  // positive: turned away from the player
  Vec2 pointer() const { return pointer_; }
  const std::string& typedText() const { return typed_; }

  // Fed by the backends.
  void BeginFrame();
  void KeyDown(Key k);
  void KeyUp(Key k);
  void PadDown(PadButton b);
  void PadUp(PadButton b);
  void MouseDown(MouseButton b);
  void MouseUp(MouseButton b);
  void Wheel(float dy) { wheel_ += dy; }
  void Pointer(Vec2 designPosition) { pointer_ = designPosition; }
  void Text(const std::string& utf8) { typed_ += utf8; }
  void ReleaseAll();  // focus lost: nothing stays held

 private:
  enum Holder : unsigned { kKeyboard = 1, kPad = 2 };
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  static size_t PadIndex(PadButton b) { return static_cast<size_t>(b); }
  void Hold(Key k, Holder by);
  void Let(Key k, Holder by);
  static constexpr size_t kKeys = static_cast<size_t>(Key::kCount);
  static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::kCount);
  std::array<bool, kKeys> held_{}, pressed_{}, released_{};
  std::array<unsigned, kKeys> holders_{};  // Holder bits
  std::array<int, kKeys> padHolds_{};      // pad buttons holding the key
  std::array<bool, kPadButtons> padHeld_{}, padPressed_{};
  std::array<bool, 3> mouseHeld_{}, mousePressed_{}, mouseReleased_{};
  int heldCount_ = 0;
  bool anyPressed_ = false;
  float wheel_ = 0;
  Vec2 pointer_{};
  std::string typed_;
};

}  // namespace koma::engine
