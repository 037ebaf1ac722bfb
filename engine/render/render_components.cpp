// Registration of the render components, and the picture loading their image fields share.
#include "engine/render/render_components.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"

namespace koma::engine {

// Makes the three component types known to the registry with a description of each, and gives
// their image fields one loader that reports failures.
void RegisterRenderComponents(Registry& registry) {
  registry.Register<Camera>(
      "An orthographic view of the world drawn into a viewport of the screen or of a render target.");
  registry.Register<PictureLayer>(
      "A picture drawn at its native size, placed by its pivot, with a tint and a fade colour multiplied into it.");
  registry.Register<MeshRenderer>(
      "Textured triangles in the object's local units, a material colour multiplied into every vertex.");
}

// Loads through the asset store of the owner's engine. A failure is printed with the component
// type and object name, then returned as null, so the component carries on without a texture and
// the scene keeps loading.
std::shared_ptr<Texture> LoadPictureFor(const Component& owner, const std::string& path) {
  std::string error;
  auto texture = LoadTextureAsset(owner.engine().assets(), path, &error);
  if (!texture)
    std::fprintf(stderr, "koma: %s on \"%s\": %s\n", owner.TypeName(), owner.gameObject().name().c_str(),
                 error.c_str());
  return texture;
}

}  // namespace koma::engine
