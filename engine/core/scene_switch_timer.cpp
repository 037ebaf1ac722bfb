// Scheduling the scene switch of a SceneSwitchTimer.
#include "engine/core/scene_switch_timer.h"

#include "engine/core/engine.h"

namespace koma::engine {

void SceneSwitchTimer::Start() {
  // A timer without a target is a mistake in the scene file; ending the run says so, where
  // staying in the scene for ever would only look like a hang.
  if (targetScene.empty()) {
    engine().Fail("SceneSwitchTimer of \"" + gameObject().name() + "\" in scene \"" + scene().name() +
                  "\" names no scene");
    return;
  }
  Invoke([this] { engine().LoadScene(targetScene); }, seconds);
}

void SceneSwitchTimer::Reflect(FieldVisitor& v) {
  v.Field("scene", targetScene);
  v.Field("seconds", seconds);
}

}  // namespace koma::engine
