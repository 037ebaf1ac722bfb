// UIToolkit: the UI toolkit's state for one engine, kept as an engine service: the animator
// of running tweens and transitions, the font registry, the loaded packages and the
// translation table. UI objects keep a pointer to it; it outlives them because the engine
// destroys its scene before its services.
#pragma once

#include <memory>
#include <string_view>

#include "toolkit/core/animation.h"
#include "toolkit/package/translation_table.h"
#include "toolkit/package/ui_packages.h"
#include "toolkit/text/font_registry.h"

namespace koma::engine {
class Assets;
class Engine;
class Texture;
}  // namespace koma::engine

namespace koma::toolkit {

class UIToolkit {
 public:
  // `assets` (may be null) resolves loader pictures given as asset paths.
  explicit UIToolkit(const engine::Assets* assets);
  UIToolkit(const UIToolkit&) = delete;
  UIToolkit& operator=(const UIToolkit&) = delete;

  // The engine's toolkit, made on first use.
  static UIToolkit& Of(engine::Engine& engine);

  Animator& animator() { return animator_; }
  FontRegistry& fonts() { return fonts_; }
  UIPackages& packages() { return packages_; }
  TranslationTable& translations() { return translations_; }
  const engine::Assets* assets() const { return assets_; }
  // The UI root of the running scene (the engine's locateUiObject hook goes through it).
  class UIRoot* activeRoot() const {
    return activeRoot_;
  }
  void SetActiveRoot(class UIRoot* root) { activeRoot_ = root; }

  // A picture by URL: "ui://Package/image" from a loaded package, else an asset of the game
  // folder. Null when there is none.
  std::shared_ptr<engine::Texture> LoadPicture(std::string_view url);

 private:
  const engine::Assets* assets_;
  class UIRoot* activeRoot_ = nullptr;
  Animator animator_;
  FontRegistry fonts_;
  TranslationTable translations_;
  UIPackages packages_;
};

}  // namespace koma::toolkit
