// Loading a folder of frame pictures.
#include "game/stage/frame_pictures.h"

#include "engine/core/assets.h"
#include "engine/render/texture.h"

namespace koma::game {

// Loads each image the asset store lists for a folder, in listing order.
std::vector<std::shared_ptr<engine::Texture>> LoadFramePictures(const engine::Assets& assets,
                                                                const std::string& folder) {
  std::vector<std::shared_ptr<engine::Texture>> frames;
  for (const std::string& path : assets.List(folder, engine::AssetKind::kImage)) {
    std::string error;
    // A failed load still pushes its null pointer, so later frames keep their index; the error
    // text is dropped.
    frames.push_back(engine::LoadTextureAsset(assets, path, &error));
  }
  return frames;
}

}  // namespace koma::game
