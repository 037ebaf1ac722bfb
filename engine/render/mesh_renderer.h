// MeshRenderer: triangles in the object's local units with texture coordinates and optional
// per-vertex colours, drawn with a main texture (optional) and a material colour multiplied
// into every vertex. The 2D character runtime fills the mesh; a scene file can ask for a
// centred quad instead.
//
// Scene-file fields: texture (optional asset path of a picture, loaded when the component
// wakes), materialColor (opaque white), quadSize ("0 0": no quad; otherwise the mesh becomes
// a quad of that size centred on the origin, showing the whole texture), sortingOrder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderable.h"

namespace koma::engine {

class Texture;

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;  // three per triangle, into vertices
};

class MeshRenderer : public Renderable {
  KOMA_COMPONENT(MeshRenderer)

 public:
  std::string texture;
  Color materialColor{1, 1, 1, 1};
  Vec2 quadSize{0, 0};
  Mesh mesh;

  void Awake() override;
  void Reflect(FieldVisitor& v) override;
  void ReportState(FieldVisitor& v) override;
  void Draw(DrawContext& context) override;

  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> replacement) { mainTexture_ = std::move(replacement); }
  // Makes the mesh a quad of `size` local units centred on the origin.
  void SetQuad(Vec2 size);

 private:
  std::shared_ptr<Texture> mainTexture_;
};

}  // namespace koma::engine
