// Input state of the current frame: keys and mouse buttons held, pressed and released this
// frame, the wheel delta of this frame, the pointer in design units (origin top left, x to the
// right, y down, 1920 x 1080 for the whole design frame) and text typed this frame. Backends
// feed events between frames; BeginFrame clears what lasts only one frame.
#pragma once

#include <array>
#include <string>

#include "engine/core/keys.h"
#include "engine/core/math.h"

namespace koma::engine {

enum class MouseButton { kLeft = 0, kRight = 1, kMiddle = 2 };

class Input {
 public:
  bool GetKey(Key k) const { return held_[Index(k)]; }
  bool GetKeyDown(Key k) const { return pressed_[Index(k)]; }
  bool GetKeyUp(Key k) const { return released_[Index(k)]; }
  bool anyKey() const { return heldCount_ > 0; }
  bool anyKeyDown() const { return anyPressed_; }  // a key or mouse button pressed this frame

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
  void MouseDown(MouseButton b);
  void MouseUp(MouseButton b);
  void Wheel(float dy) { wheel_ += dy; }
  void Pointer(Vec2 designPosition) { pointer_ = designPosition; }
  void Text(const std::string& utf8) { typed_ += utf8; }
  void ReleaseAll();  // focus lost: nothing stays held

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  static constexpr size_t kKeys = static_cast<size_t>(Key::kCount);
  std::array<bool, kKeys> held_{}, pressed_{}, released_{};
  std::array<bool, 3> mouseHeld_{}, mousePressed_{}, mouseReleased_{};
  int heldCount_ = 0;
  bool anyPressed_ = false;
  float wheel_ = 0;
  Vec2 pointer_{};
  std::string typed_;
};

}  // namespace koma::engine
