// Blinks, glances and lip sync, and their writing over a model's animated face.
#include "rig/rig_face_life.h"

#include <algorithm>
#include <cmath>

#include "rig/rig_model.h"

namespace koma::rig {
namespace {

// A blink: the lids fall fast, rest shut a moment and rise more slowly.
constexpr double kLidFall = 0.07, kLidShut = 0.05, kLidRise = 0.13;
constexpr double kBlinkLength = kLidFall + kLidShut + kLidRise;
// Intervals between blinks: a few seconds, seldom the same twice; now and then a second blink
// follows at once.
constexpr float kFirstBlinkFrom = 0.4f, kFirstBlinkTo = 4.0f;
constexpr float kIntervalFrom = 1.4f, kIntervalSpread = 2.2f;  // two spreads added: most near the middle
constexpr float kPairChance = 0.2f;
constexpr float kPairGapFrom = 0.05f, kPairGapTo = 0.16f;
// Glances: a quick move to a point near the middle, held for a moment, and back.
constexpr double kGlanceMove = 0.12;
constexpr float kGlanceX = 0.55f, kGlanceY = 0.3f;
constexpr float kLookAwayFrom = 0.6f, kLookAwayTo = 2.0f;
constexpr float kLookAheadFrom = 2.0f, kLookAheadTo = 7.0f;
// The mouth: a voice level from the floor up to kWideOpenLevel opens it from closed to wide;
// it opens faster than it closes, as lips do.
constexpr float kSilenceLevel = 0.01f, kWideOpenLevel = 0.2f;
constexpr double kMouthOpens = 0.04, kMouthCloses = 0.09;
constexpr float kMouthShut = 0.02f;  // below this a mouth with no voice is closed
// Eyes the animation holds at least this open (and not smiling) blink and glance.
constexpr float kBlinkingOpening = 0.3f, kSmiling = 0.5f;

float Smooth(double t) {
  const float x = static_cast<float>(std::clamp(t, 0.0, 1.0));
  return x * x * (3 - 2 * x);
}

}  // namespace

EyeLife::EyeLife(uint64_t seed) : random_(seed) {
  blinkAt_ = random_.Range(kFirstBlinkFrom, kFirstBlinkTo);
  nextGlanceAt_ = random_.Range(kLookAheadFrom / 2, kLookAheadTo / 2);
}

void EyeLife::Step(double seconds) {
  if (seconds <= 0) return;
  time_ += seconds;
  for (;;) {
    if (!blinkCounted_ && time_ >= blinkAt_) {
      ++blinks_;
      lastBlinkAt_ = blinkAt_;
      blinkCounted_ = true;
    }
    if (!blinkCounted_ || time_ < blinkAt_ + kBlinkLength) break;
    PlanNextBlink();
  }
  while (time_ >= nextGlanceAt_) PlanNextGlance();
}

void EyeLife::PlanNextBlink() {
  const double end = blinkAt_ + kBlinkLength;
  secondOfPair_ = !secondOfPair_ && random_.Range(0.0f, 1.0f) < kPairChance;
  const double gap = secondOfPair_
                         ? random_.Range(kPairGapFrom, kPairGapTo)
                         : kIntervalFrom + random_.Range(0.0f, kIntervalSpread) + random_.Range(0.0f, kIntervalSpread);
  blinkAt_ = end + gap;
  blinkCounted_ = false;
}

void EyeLife::PlanNextGlance() {
  glanceFrom_ = glanceTo_;  // the last move has ended: every hold outlasts a move
  glanceAt_ = nextGlanceAt_;
  lookingAway_ = !lookingAway_;
  if (lookingAway_) {
    glanceTo_ = {random_.Range(-kGlanceX, kGlanceX), random_.Range(-kGlanceY, kGlanceY)};
    nextGlanceAt_ += random_.Range(kLookAwayFrom, kLookAwayTo);
  } else {
    glanceTo_ = {};
    nextGlanceAt_ += random_.Range(kLookAheadFrom, kLookAheadTo);
  }
}

float EyeLife::openness() const {
  const double into = time_ - blinkAt_;
  if (into < 0 || into >= kBlinkLength) return 1;
  if (into < kLidFall) return 1 - Smooth(into / kLidFall);
  if (into < kLidFall + kLidShut) return 0;
  return Smooth((into - kLidFall - kLidShut) / kLidRise);
}

engine::Vec2 EyeLife::glance() const {
  const float t = Smooth((time_ - glanceAt_) / kGlanceMove);
  return glanceFrom_ + (glanceTo_ - glanceFrom_) * t;
}

void MouthFollower::Step(float loudness, double seconds) {
  if (seconds <= 0) return;
  const float target = std::clamp((loudness - kSilenceLevel) / (kWideOpenLevel - kSilenceLevel), 0.0f, 1.0f);
  const double lag = target > opening_ ? kMouthOpens : kMouthCloses;
  opening_ += (target - opening_) * static_cast<float>(1 - std::exp(-seconds / lag));
  if (target == 0 && opening_ < kMouthShut) opening_ = 0;
}

float HeldOpening::Follow(float animated, double seconds) {
  if (animated >= held_) {
    held_ = animated;
    lower_ = 0;
  } else if ((lower_ += seconds) > FaceLife::kClipBlinkHold) {
    held_ = animated;  // no blink: the animation has closed the eyes for good
  }
  return held_;
}

void FaceLife::Step(double seconds, float loudness) {
  eyes_.Step(seconds);
  mouth_.Step(loudness, seconds);
}

float LivedParameter::Animated(const RigModel& model) {
  const float now = model.ParameterValue(index);
  if (now != written) animated = now;
  return animated;
}

void LivedParameter::Write(RigModel& model, float value) {
  model.SetParameterValue(index, value);
  written = model.ParameterValue(index);  // as clamped
}

void FaceLife::ApplyTo(RigModel& model, FaceMemory& memory, double seconds) const {
  if (memory.layout != model.parameterLayoutVersion()) {
    memory = FaceMemory{};
    memory.layout = model.parameterLayoutVersion();
    memory.eyeOpen[0].index = model.ParameterIndex("ParamEyeLOpen");
    memory.eyeOpen[1].index = model.ParameterIndex("ParamEyeROpen");
    memory.eyeBall[0].index = model.ParameterIndex("ParamEyeBallX");
    memory.eyeBall[1].index = model.ParameterIndex("ParamEyeBallY");
    memory.eyeSmile = model.ParameterIndex("ParamEyeSmile");
    memory.mouthOpen.index = model.ParameterIndex("ParamMouthOpen");
  }
  if (memory.mouthOpen.index >= 0)
    memory.mouthOpen.Write(model, std::max(memory.mouthOpen.Animated(model), mouth_.opening()));

  // Shut, winking or smiling eyes stay as the animation has them.
  bool lively = memory.eyeSmile < 0 || model.ParameterValue(memory.eyeSmile) < kSmiling;
  float animated[2] = {0, 0}, held[2] = {0, 0};
  for (int eye = 0; eye < 2; ++eye) {
    if (memory.eyeOpen[eye].index < 0) continue;
    animated[eye] = memory.eyeOpen[eye].Animated(model);
    held[eye] = memory.held[eye].Follow(animated[eye], seconds);
    lively = lively && held[eye] >= kBlinkingOpening;
  }
  for (int eye = 0; eye < 2; ++eye)
    if (memory.eyeOpen[eye].index >= 0)
      memory.eyeOpen[eye].Write(model, lively ? held[eye] * eyes_.openness() : animated[eye]);
  const engine::Vec2 glance = lively ? eyes_.glance() : engine::Vec2{};
  const float offsets[2] = {glance.x, glance.y};
  for (int axis = 0; axis < 2; ++axis)
    if (memory.eyeBall[axis].index >= 0)
      memory.eyeBall[axis].Write(model, memory.eyeBall[axis].Animated(model) + offsets[axis]);
}

}  // namespace koma::rig
