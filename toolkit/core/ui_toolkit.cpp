// The toolkit service of an engine.
#include "toolkit/core/ui_toolkit.h"

#include "engine/core/engine.h"
#include "engine/render/texture.h"

namespace koma::toolkit {

// Finds or creates the toolkit registered with an engine, and resolves picture URLs through a
// loaded package or through the engine's assets.
UIToolkit::UIToolkit(const engine::Assets* assets) : assets_(assets), packages_(*this) {}

UIToolkit& UIToolkit::Of(engine::Engine& engine) {
  if (UIToolkit* existing = engine.service<UIToolkit>()) return *existing;
  return engine.SetService(std::make_shared<UIToolkit>(&engine.assets()));
}

std::shared_ptr<engine::Texture> UIToolkit::LoadPicture(std::string_view url) {
  if (url.substr(0, 5) == "ui://") {
    url.remove_prefix(5);
    const size_t slash = url.find('/');
    // Only the first slash splits: "Bag/icons/a" asks package "Bag" for "icons/a". With no slash
    // there is no package and the result is null.
    UIPackage* package = slash == std::string_view::npos ? nullptr : packages_.GetPackage(url.substr(0, slash));
    return package ? package->Picture(url.substr(slash + 1)) : nullptr;
  }
  if (!assets_) return nullptr;
  std::string error;
  return engine::LoadTextureAsset(*assets_, std::string(url), &error);
}

}  // namespace koma::toolkit
