// UIPanel: a scene component that shows one component of a UI package under the scene's UI
// root (making a root object when the scene has none). The package is loaded from the game
// folder on first use. The panel shows while the component is enabled and active.
//
// The component is made when the panel starts, so the components that start before it in the
// scene file (a UI language that loads the translations and fonts) have already had their say
// over how it comes up, and the components after it find it when they start.
//
// Scene-file fields: packagePath (folder of the game folder, such as "UI/Main"),
// componentName, sortingOrder (panels of a higher order lie above).
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace koma::toolkit {

class UIComponent;

class UIPanel : public engine::Component {
  KOMA_COMPONENT(UIPanel)

 public:
  std::string packagePath;
  std::string componentName;
  int sortingOrder = 0;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(engine::FieldVisitor& v) override;

  // The panel's component; null when it could not be made (the reason went to stderr).
  UIComponent* ui() const { return ui_.get(); }

 private:
  std::shared_ptr<UIComponent> ui_;
};

}  // namespace koma::toolkit
