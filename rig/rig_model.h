// RigModel: a rigged 2D model on a scene object. It loads a model file (docs/rig-format.md),
// keeps the values of the model's parameters (found by id, clamped to their ranges) and draws
// the posed parts through the engine's textured meshes.
//
// It is the target of an Animator on the same object (AnimatedParameters): the animator writes
// the frame's animation in Update, components may then set parameters in LateUpdate (their
// values win for that frame), and drawing poses the model from the values as they stand then.
// The pose is computed only when the values changed since the last draw.
//
// Placement: when `display` names an object (a path from this object's parent, so usually a
// sibling), the model is drawn through that object's transform, with this object's own local
// transform applied inside it, and tinted by the material colour of that object's
// MeshRenderer; the whole model fades with that colour. Without a display object (or when the
// name finds none) the model is drawn at its own object, untinted. Either way the model's own
// `opacity` multiplies the alpha, so two models drawn through one display object can be faded
// one into the other. A model below full opacity is drawn opaque into a render target, in the
// pixels it covers on the target being drawn, and that picture is blended at its alpha, so no
// part shows through another; an opaque model draws its parts straight onto the target. The
// fading models of an engine share one such target, as large as the largest needs it, which
// goes once none of them fades any more.
//
// Textures: the model's atlases are loaded when it is first drawn visible, not with the model
// file, so a model that is on the stage but not shown yet (every pose of every character is
// loaded with the scene) holds no pixels. Models on one atlas share its texture (texture_cache.h).
//
// Scene-file fields: model (asset path of the model file, loaded when the component wakes),
// display, sortingOrder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animated_parameters.h"
#include "engine/render/renderable.h"
#include "rig/rig_pose.h"

namespace koma::engine {
class RenderTexture;
class Texture;
}  // namespace koma::engine

namespace koma::rig {

class RigModel;

// A parameter of a model, as found by id: its range and its value.
class RigParameter {
 public:
  RigParameter(RigModel& model, int index) : model_(&model), index_(index) {}
  const std::string& id() const;
  float min() const;
  float max() const;
  float defaultValue() const;
  float value() const;
  void SetValue(float value);  // clamped to min..max

 private:
  RigModel* model_;
  int index_;
};

class RigModel : public engine::Renderable, public engine::AnimatedParameters {
  KOMA_COMPONENT(RigModel)

 public:
  std::string model;
  std::string display;
  float opacity = 1;  // multiplies the alpha the model is drawn with; not a scene-file field

  RigModel();
  ~RigModel() override;

  void Awake() override;
  void Reflect(engine::FieldVisitor& v) override;
  void ReportState(engine::FieldVisitor& v) override;
  void Draw(engine::DrawContext& context) override;

  // Replaces the model (from text: false with `error` naming `source` when it is not valid).
  // Textures come from the game's assets at the first visible draw; a missing one leaves its
  // parts undrawn.
  bool LoadModel(std::string_view text, std::string_view source, std::string* error);
  void SetModel(std::shared_ptr<const RigModelData> data);
  bool loaded() const { return pose_ != nullptr; }
  const RigModelData* data() const { return pose_ ? &pose_->data() : nullptr; }
  // The textures of the model's atlases, in its texture order, loaded now if not yet.
  const std::vector<std::shared_ptr<engine::Texture>>& textures();

  // The parameters, loading the model file first if the component has not woken yet.
  std::vector<RigParameter>& parameters();
  RigParameter* FindParameter(std::string_view id);  // null when the model has none of that id

  // The pose for the current values (computed now if they changed).
  const RigPose* pose();
  // The object whose transform and colour the model is drawn with (null: its own object).
  engine::GameObject* DisplayObject() const;
  // Object-units-to-world transform and tint the model is drawn with now.
  engine::Affine2D DrawTransform() const;
  engine::Color DrawColor() const;

  // AnimatedParameters
  int ParameterIndex(std::string_view id) const override;
  float ParameterValue(int index) const override;
  float ParameterDefault(int index) const override;
  void SetParameterValue(int index, float value) override;
  uint64_t parameterLayoutVersion() const override { return layoutVersion_; }

 private:
  void LoadFromAsset();
  void LoadTextures();
  void DrawParts(engine::DrawContext& context, const engine::Affine2D& transform, engine::Color color);
  void DrawFaded(engine::DrawContext& context, const engine::Affine2D& transform, engine::Color color);
  // The target pixels the posed model covers within the viewport; nothing when none.
  std::optional<engine::IntRect> FadeArea(const engine::DrawContext& context, const engine::Affine2D& transform);

  std::unique_ptr<RigPose> pose_;
  std::vector<float> values_;
  std::vector<float> posedValues_;  // the values the pose was last computed from
  bool posed_ = false;
  std::vector<RigParameter> parameters_;
  std::vector<std::shared_ptr<engine::Texture>> textures_;
  bool texturesLoaded_ = false;
  std::shared_ptr<engine::RenderTexture> fadeTarget_;  // the shared one, while the model fades
  uint64_t layoutVersion_ = 0;
  bool loadTried_ = false;
};

}  // namespace koma::rig
