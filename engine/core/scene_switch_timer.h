// SceneSwitchTimer: loads another scene a set time after it starts (splash screens, short
// test games). Scene-file fields: scene (the scene to load), seconds (scaled game time from
// the component's start). The switch happens at the end of the frame the time runs out in.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace koma::engine {

class SceneSwitchTimer : public Component {
  KOMA_COMPONENT(SceneSwitchTimer)

 public:
  void Start() override;
  void Reflect(FieldVisitor& v) override;

  std::string targetScene;  // the field "scene"
  double seconds = 0;
};

}  // namespace koma::engine
