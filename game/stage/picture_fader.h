// PictureFader: the timed fades of a picture layer's fade colour, one for its alpha and one
// for its red, green and blue, each stepped once per frame. It sits on the layer's object and
// is added there by the layer primitives (layer_primitives.h) when a layer first fades.
//
// A fade goes linearly from the value at its start to its target over its duration:
// value = start + (target − start) × min(1, elapsed / duration). Its first step is taken at
// once, with the current frame's time, and then one step per frame, counting real or scaled
// time as asked. A new fade replaces the one under way and starts from the current value; a
// duration at or below 0 sets the target at once.
//
// The per-frame steps are taken after every component's Update (LateUpdate), and a fade that
// already took its step in a frame takes no second one there: a fade started, or started again,
// from an Update steps once in that frame, whatever the order of the components. So a fade
// re-issued every frame closes the fraction frame time / duration of the remaining gap each
// frame.
//
// A layer that a fade leaves with nothing to see (its colour's alpha at 0, set at once or at
// the end of a fade) holds its picture only as what makes it: at the end of that frame, unless
// a new alpha fade began by then, the texture lets go of its GPU copy and of pixels it can
// decode again (Texture::ReleaseCopies). Shown again, it is decoded and uploaded as it was.
// Main thread only.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace koma::engine {
class PictureLayer;
}

namespace koma::game {

class PictureFader : public engine::Component {
  KOMA_COMPONENT(PictureFader)

 public:
  void LateUpdate() override;
  void ReportState(engine::FieldVisitor& v) override;

  void FadeAlpha(float target, float duration, bool realTime);
  // A colour fade on red, green and blue; one whose target is the current colour only stops
  // the colour fade under way.
  void FadeColor(engine::Color target, float duration);

  bool alphaFading() const { return alpha_.active; }
  bool colorFading() const { return color_.active; }

 private:
  struct Run {
    bool active = false;
    int first = 0, count = 0;  // the fade colour's channels it drives (r, g, b, a: 0..3)
    std::array<float, 4> from{}, to{};
    double duration = 0, elapsed = 0;
    bool realTime = false;
    long steppedFrame = -1;
  };

  engine::PictureLayer* Layer() const;
  void Begin(Run& run, const std::array<float, 4>& to, float duration, bool realTime);
  void Step(Run& run);
  static void Write(engine::Color& color, const Run& run, float fraction);
  // The picture's copies go when the fades have left the layer invisible.
  void ReleaseIfUnseen();

  Run alpha_{false, 3, 1};
  Run color_{false, 0, 3};
  bool settled_ = false;  // a fade ended or was set at once since the last LateUpdate
};

}  // namespace koma::game
