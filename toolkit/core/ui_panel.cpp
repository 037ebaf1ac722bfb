// UIPanel: loading a package component into the scene's UI root.
#include "toolkit/core/ui_panel.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/engine.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::toolkit {

void UIPanel::Reflect(engine::FieldVisitor& v) {
  v.Field("packagePath", packagePath);
  v.Field("componentName", componentName);
  v.Field("sortingOrder", sortingOrder);
}

void UIPanel::Start() {
  UIToolkit& toolkit = UIToolkit::Of(engine());
  // The package is looked up by the last part of its path, so "UI/Main" is looked up as "Main";
  // loading is tried when that lookup finds nothing.
  const std::string packageName = std::filesystem::path(packagePath).filename().string();
  std::string error;
  if (!toolkit.packages().GetPackage(packageName) &&
      !toolkit.packages().AddPackageAsset(engine().assets(), packagePath, &error)) {
    std::fprintf(stderr, "koma: UIPanel on \"%s\": %s\n", gameObject().name().c_str(), error.c_str());
    return;
  }
  ui_ = toolkit.packages().CreateObject(packageName, componentName, &error);
  // From here on a null ui_ means there is no panel, which is why the hooks below test it first.
  if (!ui_) return;
  UIRoot* root = UIRoot::Of(scene());
  if (!root) root = scene().CreateObject("UIRoot")->AddComponent<UIRoot>();
  root->AddPanel(ui_, sortingOrder);
  // An OnEnable or OnDisable that ran before this point found ui_ null and did nothing, so the
  // current state has to be applied here.
  ui_->SetVisible(IsActiveAndEnabled());
}

void UIPanel::OnEnable() {
  if (ui_) ui_->SetVisible(true);
}

void UIPanel::OnDisable() {
  if (ui_) ui_->SetVisible(false);
}

void UIPanel::OnDestroy() {
  // The tree shares ownership of the component, so without this the UI root would keep it alive
  // and go on showing it after the panel is gone.
  if (ui_) ui_->RemoveFromParent();
}

}  // namespace koma::toolkit
