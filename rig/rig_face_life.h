// The life of a model's face that no animation clip plays: blinks at natural, varied intervals
// (now and then two in a row), glances of the eyes that come and go, and a mouth that follows
// the loudness of the voice being spoken.
//
// EyeLife and MouthFollower only count time: EyeLife draws its intervals from a seed, so each
// character blinks on her own schedule and a run with the same frames blinks the same way.
// FaceLife steps both once per frame for a character and writes them over what the animation
// left in each of her shown models (after the animation, before drawing), on the parameters the
// rig format's faces use: ParamEyeLOpen, ParamEyeROpen, ParamEyeBallX, ParamEyeBallY,
// ParamEyeSmile and ParamMouthOpen. A model without one of them simply goes without that part.
//
// What the animation says still wins: the runtime blinks only eyes that the animation holds
// open (not shut, winking or smiling), and glances around the direction the animation gives;
// the mouth opens over the face's own mouth (a laughing mouth stays open, its shape stays).
// The blinks that eye clips carry themselves (a dip of the opening taken back within
// kClipBlinkHold) are taken out, so that the runtime's blinks are the only ones.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace koma::rig {

class RigModel;

class EyeLife {
 public:
  explicit EyeLife(uint64_t seed);
  void Step(double seconds);

  // The share of their opening the blink leaves the eyes now: 1 open, 0 shut.
  float openness() const;
  // Where the eyes look now, added to the eye-ball parameters (-1..1 across the eye).
  engine::Vec2 glance() const;
  int blinks() const { return blinks_; }               // blinks begun so far
  double lastBlinkAt() const { return lastBlinkAt_; }  // seconds from the start; -1 before one

 private:
  void PlanNextBlink();
  void PlanNextGlance();

  engine::Random random_;
  double time_ = 0;
  double blinkAt_ = 0;         // the start of the coming (or current) blink
  bool blinkCounted_ = false;  // the blink at blinkAt_ has begun
  bool secondOfPair_ = false;  // the coming blink follows the last one at once
  double glanceAt_ = 0;        // when the eyes last began to move
  double nextGlanceAt_ = 0;
  bool lookingAway_ = false;
  engine::Vec2 glanceFrom_, glanceTo_;
  int blinks_ = 0;
  double lastBlinkAt_ = -1;
};

class MouthFollower {
 public:
  // `loudness` is the voice's level now (loudness_envelope.h; 0 when silent).
  void Step(float loudness, double seconds);
  float opening() const { return opening_; }  // 0 closed .. 1 open wide

 private:
  float opening_ = 0;
};

// What the animation holds one eye's opening at, without the clip's own blinks.
class HeldOpening {
 public:
  float Follow(float animated, double seconds);

 private:
  float held_ = -1;   // -1: nothing seen yet
  double lower_ = 0;  // seconds the animation has been below what is held
};

// A parameter FaceLife writes over the animation. Its value is the animation's when it changed
// since FaceLife wrote it; when it is still what FaceLife wrote, nothing has written it since
// (a model without an animator, a clip without that curve) and the animation's last value
// stands, so that what FaceLife adds each frame never piles up.
struct LivedParameter {
  int index = -1;  // -1: the model has no such parameter
  float animated = 0;
  float written = std::numeric_limits<float>::quiet_NaN();

  float Animated(const RigModel& model);
  void Write(RigModel& model, float value);
};

// A model's parameters that FaceLife writes, found once per layout of the model, and what its
// animation holds the eyes at.
struct FaceMemory {
  uint64_t layout = 0;
  LivedParameter eyeOpen[2], eyeBall[2], mouthOpen;
  int eyeSmile = -1;
  HeldOpening held[2];
};

class FaceLife {
 public:
  static constexpr double kClipBlinkHold = 0.3;

  explicit FaceLife(uint64_t seed) : eyes_(seed) {}
  // Once per frame for the character, with her voice's loudness now.
  void Step(double seconds, float loudness);
  // Writes the face's life over the values the animation left in `model` this frame.
  void ApplyTo(RigModel& model, FaceMemory& memory, double seconds) const;

  const EyeLife& eyes() const { return eyes_; }
  const MouthFollower& mouth() const { return mouth_; }

 private:
  EyeLife eyes_;
  MouthFollower mouth_;
};

}  // namespace koma::rig
