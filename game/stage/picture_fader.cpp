// PictureFader: stepping the alpha and colour fades of a picture layer.
#include "game/stage/picture_fader.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"

namespace koma::game {
namespace {

// Runs an alpha fade and a colour fade side by side on one layer's fadeColor. Begin records the
// start and target and takes the first step, Step advances a run at most once per frame number,
// and Write blends only the channels that run owns, so the two never overwrite each other. A
// finished or immediate fade sets settled_, which LateUpdate uses to decide once whether the
// texture's copies can go.
float& Channel(engine::Color& c, int i) {
  switch (i) {
    case 0: return c.r;
    case 1: return c.g;
    case 2: return c.b;
    default: return c.a;
  }
}

std::array<float, 4> Channels(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

engine::PictureLayer* PictureFader::Layer() const { return gameObject().GetComponent<engine::PictureLayer>(); }

void PictureFader::ReportState(engine::FieldVisitor& v) {
  bool alpha = alpha_.active, color = color_.active;
  v.Field("alphaFading", alpha);
  v.Field("colorFading", color);
}

void PictureFader::Write(engine::Color& color, const Run& run, float fraction) {
  for (int i = run.first; i < run.first + run.count; ++i) {
    const auto k = static_cast<size_t>(i);
    // From 1 to 0 at fraction 0.25 gives 0.75; at the end the target is copied, so no rounding
    // error remains.
    Channel(color, i) = fraction >= 1 ? run.to[k] : run.from[k] + (run.to[k] - run.from[k]) * fraction;
  }
}

void PictureFader::Begin(Run& run, const std::array<float, 4>& to, float duration, bool realTime) {
  engine::PictureLayer* layer = Layer();
  if (!layer) return;
  run.from = Channels(layer->fadeColor);
  run.to = to;
  // Written as a negation so that a NaN duration is also applied at once.
  if (!(duration > 0)) {
    run.active = false;
    Write(layer->fadeColor, run, 1);
    settled_ = true;
    return;
  }
  run.active = true;
  run.duration = duration;
  run.elapsed = 0;
  run.realTime = realTime;
  // Lets the Step below run even if the replaced fade already stepped this frame; the LateUpdate
  // of the same frame then finds the frame number taken.
  run.steppedFrame = -1;
  Step(run);
}

void PictureFader::Step(Run& run) {
  const engine::Time& time = engine().time;
  if (!run.active || run.steppedFrame == time.frameCount) return;
  engine::PictureLayer* layer = Layer();
  if (!layer) return;
  run.steppedFrame = time.frameCount;
  run.elapsed += run.realTime ? time.unscaledDeltaTime : time.deltaTime;
  // The duration is above 0 here, since Begin never activates a run otherwise.
  const double fraction = std::min(1.0, run.elapsed / run.duration);
  Write(layer->fadeColor, run, static_cast<float>(fraction));
  if (fraction >= 1) {
    run.active = false;
    settled_ = true;
  }
}

void PictureFader::FadeAlpha(float target, float duration, bool realTime) {
  std::array<float, 4> to{};
  to[3] = target;
  Begin(alpha_, to, duration, realTime);
}

void PictureFader::FadeColor(engine::Color target, float duration) {
  engine::PictureLayer* layer = Layer();
  if (!layer) return;
  const engine::Color& now = layer->fadeColor;
  // Stopping here leaves settled_ alone, so no release check follows from this call.
  if (now.r == target.r && now.g == target.g && now.b == target.b) {
    color_.active = false;
    return;
  }
  // The 0 for alpha is never written, as color_ covers channels 0 to 2 only.
  Begin(color_, {target.r, target.g, target.b, 0}, duration, false);
}

void PictureFader::ReleaseIfUnseen() {
  engine::PictureLayer* layer = Layer();
  // A running alpha fade may be about to show the layer, so its picture is kept.
  if (alpha_.active || !layer || !layer->texture() || !engine::IsInvisible(layer->color())) return;
  layer->texture()->ReleaseCopies();
}

void PictureFader::LateUpdate() {
  // Both runs step before the release check, so a fade that ends in this frame is checked in this
  // same frame.
  Step(alpha_);
  Step(color_);
  // Once per fade that settled: a texture shared with a layer still shown is let go once, not
  // every frame this layer stays hidden.
  if (std::exchange(settled_, false)) ReleaseIfUnseen();
}

}  // namespace koma::game
