// RigPose: a model's parts posed for a set of parameter values. Evaluate combines the
// bindings into each part's properties, walks the part tree (each part moves with its parent,
// opacities multiply down), bends each part's mesh by its warps and gathers the meshes in draw
// order into batches: runs of consecutive parts that share a texture, ready for one DrawMesh
// each. Vertices are in the model's object units (canvas pixels / pixelsPerUnit, y up); each
// vertex colour carries its part's opacity. Parts that show nothing are left out.
//
// Buffers are kept between evaluations, so posing every frame allocates nothing once warm.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/draw_context.h"
#include "rig/rig_model_data.h"

namespace koma::rig {

using engine::Affine2D;
using engine::MeshVertex;

struct PartPose {
  Vec2 translation;    // canvas pixels, y up
  float rotation = 0;  // degrees, counter-clockwise
  Vec2 scale{1, 1};
  float opacity = 1;  // the part's own, before its parent's
  float squash = 0;
  float bend = 0;
  Affine2D toModel;        // from the part's space (pixels about its pivot) to object units
  float worldOpacity = 1;  // with its ancestors' opacities
};

struct DrawBatch {
  int texture = -1;  // index into RigModelData::textures
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;
};

class RigPose {
 public:
  explicit RigPose(std::shared_ptr<const RigModelData> data);

  // `values` holds one value per parameter of the model, in its order.
  void Evaluate(std::span<const float> values);

  const RigModelData& data() const { return *data_; }
  const std::vector<PartPose>& parts() const { return parts_; }
  std::span<const DrawBatch> batches() const { return {batches_.data(), batchCount_}; }

  // A point of part `part`'s rest picture (model space, canvas pixels) where the pose puts it,
  // in object units, warps included.
  Vec2 PlacePoint(int part, Vec2 modelPoint) const;

 private:
  // The rest mesh of a part: a grid over its rectangle, relative to its pivot.
  struct RestMesh {
    std::vector<Vec2> positions;
    std::vector<Vec2> uvs;
    std::vector<int> indices;
  };
  void CombineBindings(std::span<const float> values);
  void PlaceParts();
  void GatherBatches();
  Vec2 Warp(const PartDef& def, const PartPose& pose, Vec2 local) const;

  std::shared_ptr<const RigModelData> data_;
  std::vector<RestMesh> rest_;
  std::vector<PartPose> parts_;
  std::vector<DrawBatch> batches_;
  size_t batchCount_ = 0;
};

}  // namespace koma::rig
