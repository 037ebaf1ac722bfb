// Posing a rigged model: bindings into part properties, the part tree, mesh warps, batches.
#include "rig/rig_pose.h"

#include <algorithm>
#include <cmath>

namespace koma::rig {
namespace {

// A squash of -1 would flatten a part to nothing and divide by zero; keep a sliver.
constexpr float kMinSquash = -0.9f;

}  // namespace

// Builds the rest meshes once, since they depend only on the model data; Evaluate reads them and
// never changes them. Groups keep an empty mesh, so the indices of `rest_`, `parts_` and the
// model's parts stay the same.
RigPose::RigPose(std::shared_ptr<const RigModelData> data) : data_(std::move(data)) {
  rest_.resize(data_->parts.size());
  parts_.resize(data_->parts.size());
  for (size_t i = 0; i < data_->parts.size(); ++i) {
    const PartDef& def = data_->parts[i];
    if (def.texture < 0) continue;
    RestMesh& mesh = rest_[i];
    const int cols = def.columns, rows = def.rows;
    // Rows run from the top edge down, so that v, which also grows downwards, rises with the row
    // while y falls.
    const float top = def.rect.y + def.rect.height;
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= cols; ++c) {
        const float fx = static_cast<float>(c) / cols, fy = static_cast<float>(r) / rows;
        mesh.positions.push_back(
            {def.rect.x + def.rect.width * fx - def.pivot.x, top - def.rect.height * fy - def.pivot.y});
        mesh.uvs.push_back({def.uv.x + def.uv.width * fx, def.uv.y + def.uv.height * fy});
      }
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        // A row holds cols + 1 vertices. With 2 columns the first cell has a = 0, b = 1, d = 3, e
        // = 4 and gives the triangles 0, 1, 4 and 0, 4, 3.
        const int a = r * (cols + 1) + c, b = a + 1, d = a + cols + 1, e = d + 1;
        mesh.indices.insert(mesh.indices.end(), {a, b, e, a, e, d});
      }
  }
}

void RigPose::Evaluate(std::span<const float> values) {
  // Each step reads what the one before left in `parts_`: placing needs the combined properties,
  // and gathering needs the transforms and opacities.
  CombineBindings(values);
  PlaceParts();
  GatherBatches();
}

void RigPose::CombineBindings(std::span<const float> values) {
  for (size_t i = 0; i < parts_.size(); ++i) {
    PartPose& pose = parts_[i];
    // Bindings add to and multiply what is already there, so without this reset each evaluation
    // would pile onto the last.
    pose = PartPose{};
    pose.opacity = data_->parts[i].opacity;
  }
  for (const Binding& b : data_->bindings) {
    // A parameter beyond the end of `values` counts as 0.
    const float p = static_cast<size_t>(b.parameter) < values.size() ? values[b.parameter] : 0.0f;
    const Vec2 v = b.Evaluate(p);
    PartPose& pose = parts_[b.part];
    switch (b.property) {
      case PartProperty::kTranslation: pose.translation = pose.translation + v; break;
      case PartProperty::kRotation: pose.rotation += v.x; break;
      case PartProperty::kScale: pose.scale = {pose.scale.x * v.x, pose.scale.y * v.y}; break;
      case PartProperty::kOpacity: pose.opacity *= v.x; break;
      case PartProperty::kSquash: pose.squash += v.x; break;
      case PartProperty::kBend: pose.bend += v.x; break;
    }
  }
}

void RigPose::PlaceParts() {
  const float unit = 1.0f / data_->pixelsPerUnit;
  // Only root parts apply this scale. Children receive it through their parent's `toModel`, and
  // applying it again would shrink them twice.
  const Affine2D toUnits{unit, 0, 0, 0, unit, 0};
  for (int i : data_->evaluationOrder) {
    const PartDef& def = data_->parts[i];
    PartPose& pose = parts_[i];
    const Vec2 parentPivot = def.parent >= 0 ? data_->parts[def.parent].pivot : Vec2{};
    // A parent's space is measured from its own pivot, so the child's pivot is taken relative to
    // it. Pivots (0, 100) and (30, 140) with a translation of (5, 0) give (35, 40).
    const Vec2 at = def.pivot - parentPivot + pose.translation;
    const Affine2D local = Affine2D::FromTRS({at.x, at.y, 0}, pose.rotation, {pose.scale.x, pose.scale.y, 1});
    // Clamped only after all bindings have multiplied in, so a product above 1 cannot brighten the
    // children.
    const float opacity = std::clamp(pose.opacity, 0.0f, 1.0f);
    if (def.parent >= 0) {
      pose.toModel = parts_[def.parent].toModel * local;
      pose.worldOpacity = parts_[def.parent].worldOpacity * opacity;
    } else {
      pose.toModel = toUnits * local;
      pose.worldOpacity = opacity;
    }
  }
}

// Squash stretches the part along its height and narrows it to keep its area; bend pushes it
// sideways by `bend` pixels at one part height from the pivot, growing with the square of the
// distance, so the part curves rather than leans. Both shape the part's own mesh only: its
// children do not follow.
Vec2 RigPose::Warp(const PartDef& def, const PartPose& pose, Vec2 local) const {
  // A squash of 0.25 makes the part 1.25 times as high and 0.8 times as wide.
  const float stretch = 1 + std::max(pose.squash, kMinSquash);
  const float t = def.rect.height > 0 ? local.y / def.rect.height : 0.0f;
  // `t * |t|` squares the distance but keeps its sign: a bend of 8 shifts a point half a height
  // above the pivot by 2 and one as far below by -2.
  return {local.x / stretch + pose.bend * t * std::fabs(t), local.y * stretch};
}

Vec2 RigPose::PlacePoint(int part, Vec2 modelPoint) const {
  const PartDef& def = data_->parts[part];
  // Warps and transforms just as GatherBatches does for vertices, using the pose of the last
  // Evaluate.
  return parts_[part].toModel.Apply(Warp(def, parts_[part], modelPoint - def.pivot));
}

void RigPose::GatherBatches() {
  // Clearing keeps the vectors' capacity for reuse; `batchCount_`, not the size of `batches_`,
  // says how many are in use.
  for (size_t i = 0; i < batchCount_; ++i) {
    batches_[i].vertices.clear();
    batches_[i].indices.clear();
  }
  batchCount_ = 0;
  for (int i : data_->drawOrder) {
    const PartDef& def = data_->parts[i];
    const PartPose& pose = parts_[i];
    if (def.texture < 0 || engine::IsInvisible({1, 1, 1, pose.worldOpacity})) continue;
    // Only the latest batch may be extended, as joining an earlier one would change what covers
    // what. Textures 0, 0, 1, 0 give three batches.
    if (batchCount_ == 0 || batches_[batchCount_ - 1].texture != def.texture) {
      if (batchCount_ == batches_.size()) batches_.emplace_back();
      batches_[batchCount_++].texture = def.texture;
    }
    DrawBatch& batch = batches_[batchCount_ - 1];
    const RestMesh& mesh = rest_[i];
    // Each rest mesh numbers its vertices from 0, so its indices are shifted by the vertices
    // already in the batch.
    const int base = static_cast<int>(batch.vertices.size());
    const engine::Color color{1, 1, 1, pose.worldOpacity};
    for (size_t v = 0; v < mesh.positions.size(); ++v)
      batch.vertices.push_back({pose.toModel.Apply(Warp(def, pose, mesh.positions[v])), mesh.uvs[v], color});
    for (int index : mesh.indices) batch.indices.push_back(base + index);
  }
}

}  // namespace koma::rig
