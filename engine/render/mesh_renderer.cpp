// MeshRenderer: the mesh mapped through the object's transform, tinted by the material.
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace koma::engine {

// Prepares a textured mesh when the component wakes and submits it with the object's transform on
// each draw. A texture or vertices set before waking take precedence over the scene-file fields.
void MeshRenderer::Awake() {
  if (!texture.empty() && !mainTexture_) mainTexture_ = LoadPictureFor(*this, texture);
  if (quadSize.x != 0 && quadSize.y != 0 && mesh.vertices.empty()) SetQuad(quadSize);
}

void MeshRenderer::Reflect(FieldVisitor& v) {
  Renderable::Reflect(v);
  v.Field("texture", texture);
  v.Field("materialColor", materialColor);
  v.Field("quadSize", quadSize);
}

void MeshRenderer::ReportState(FieldVisitor& v) {
  std::vector<int> size = {mainTexture_ ? mainTexture_->width() : 0, mainTexture_ ? mainTexture_->height() : 0};
  Color color = materialColor;
  int triangles = static_cast<int>(mesh.indices.size() / 3);
  v.Field("textureSize", size);
  v.Field("materialColor", color);
  v.Field("triangles", triangles);
}

void MeshRenderer::SetQuad(Vec2 size) {
  const float x = size.x * 0.5f, y = size.y * 0.5f;
  // Local y points up while v runs down, so the top left corner gets (0, 0). A size of 4 x 2 puts
  // that corner at (-2, 1).
  mesh.vertices = {{{-x, y}, {0, 0}}, {{x, y}, {1, 0}}, {{x, -y}, {1, 1}}, {{-x, -y}, {0, 1}}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
}

void MeshRenderer::Draw(DrawContext& context) {
  // Only a texture without pixels stops the draw; a null one is passed on and gives an untextured
  // mesh.
  if (mainTexture_ && (mainTexture_->width() == 0 || mainTexture_->height() == 0)) return;
  context.DrawMesh(mainTexture_.get(), gameObject().LocalToWorld(), mesh.vertices, mesh.indices, materialColor);
}

}  // namespace koma::engine
