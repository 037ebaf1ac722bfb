// Registration of the render components, and the picture loading their image fields share.
#include "engine/render/render_components.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"

namespace koma::engine {

void RegisterRenderComponents(Registry& registry) {
  registry.Register<Camera>();
  registry.Register<PictureLayer>();
  registry.Register<MeshRenderer>();
}

std::shared_ptr<Texture> LoadPictureFor(const Component& owner, const std::string& path) {
  std::string error;
  auto texture = LoadTextureAsset(owner.engine().assets(), path, &error);
  if (!texture)
    std::fprintf(stderr, "koma: %s on \"%s\": %s\n", owner.TypeName(), owner.gameObject().name().c_str(),
                 error.c_str());
  return texture;
}

}  // namespace koma::engine
