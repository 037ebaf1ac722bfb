// The rigged model component: loading, parameters by id, posing on demand and drawing.
#include "rig/rig_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace koma::rig {
namespace {

using engine::Affine2D;
using engine::Color;
using engine::GameObject;

}  // namespace

const std::string& RigParameter::id() const { return model_->data()->parameters[index_].id; }
float RigParameter::min() const { return model_->data()->parameters[index_].min; }
float RigParameter::max() const { return model_->data()->parameters[index_].max; }
float RigParameter::defaultValue() const { return model_->data()->parameters[index_].defaultValue; }
float RigParameter::value() const { return model_->ParameterValue(index_); }
void RigParameter::SetValue(float value) { model_->SetParameterValue(index_, value); }

RigModel::RigModel() = default;
RigModel::~RigModel() = default;

void RigModel::Awake() { LoadFromAsset(); }

void RigModel::LoadFromAsset() {
  if (loadTried_ || pose_ || model.empty()) return;
  loadTried_ = true;
  const auto file = engine().assets().Resolve(model, engine::AssetKind::kText);
  const auto text = engine().assets().LoadText(model);
  std::string error = "no such model file \"" + model + "\"";
  if (!text || !LoadModel(*text, file ? file->string() : model, &error))
    std::fprintf(stderr, "koma: RigModel on \"%s\": %s\n", gameObject().name().c_str(), error.c_str());
}

void RigModel::Reflect(engine::FieldVisitor& v) {
  Renderable::Reflect(v);
  v.Field("model", model);
  v.Field("display", display);
}

void RigModel::ReportState(engine::FieldVisitor& v) {
  int parts = pose_ ? static_cast<int>(pose_->data().parts.size()) : 0;
  float ownOpacity = opacity;
  v.Field("parts", parts);
  v.Field("opacity", ownOpacity);
  for (size_t i = 0; i < values_.size(); ++i) {
    float value = values_[i];
    v.Field(pose_->data().parameters[i].id, value);
  }
}

bool RigModel::LoadModel(std::string_view text, std::string_view source, std::string* error) {
  auto data = ParseRigModel(text, source, error);
  if (!data) return false;
  SetModel(std::move(data));
  return true;
}

void RigModel::SetModel(std::shared_ptr<const RigModelData> data) {
  values_.clear();
  for (const ParameterDef& p : data->parameters) values_.push_back(p.defaultValue);
  pose_ = std::make_unique<RigPose>(std::move(data));
  parameters_.clear();
  for (size_t i = 0; i < values_.size(); ++i) parameters_.emplace_back(*this, static_cast<int>(i));
  posed_ = false;
  ++layoutVersion_;
  textures_.clear();
  texturesLoaded_ = false;
}

void RigModel::LoadTextures() {
  texturesLoaded_ = true;
  textures_.clear();
  for (const std::string& path : pose_->data().textures) textures_.push_back(engine::LoadPictureFor(*this, path));
}

const std::vector<std::shared_ptr<engine::Texture>>& RigModel::textures() {
  if (pose_ && !texturesLoaded_) LoadTextures();
  return textures_;
}

std::vector<RigParameter>& RigModel::parameters() {
  LoadFromAsset();
  return parameters_;
}

RigParameter* RigModel::FindParameter(std::string_view id) {
  LoadFromAsset();
  const int index = ParameterIndex(id);
  return index < 0 ? nullptr : &parameters_[index];
}

int RigModel::ParameterIndex(std::string_view id) const { return pose_ ? pose_->data().FindParameter(id) : -1; }

float RigModel::ParameterValue(int index) const {
  return index >= 0 && static_cast<size_t>(index) < values_.size() ? values_[index] : 0.0f;
}

float RigModel::ParameterDefault(int index) const {
  return index >= 0 && static_cast<size_t>(index) < values_.size() ? pose_->data().parameters[index].defaultValue
                                                                   : 0.0f;
}

void RigModel::SetParameterValue(int index, float value) {
  if (index < 0 || static_cast<size_t>(index) >= values_.size() || std::isnan(value)) return;
  const ParameterDef& def = pose_->data().parameters[index];
  values_[index] = std::clamp(value, def.min, def.max);
}

const RigPose* RigModel::pose() {
  if (!pose_) return nullptr;
  if (!posed_ || posedValues_ != values_) {
    pose_->Evaluate(values_);
    posedValues_ = values_;
    posed_ = true;
  }
  return pose_.get();
}

GameObject* RigModel::DisplayObject() const {
  if (display.empty()) return nullptr;
  const GameObject* parent = gameObject().parent();
  return parent ? parent->FindChild(display) : gameObject().scene().Find(display);
}

Affine2D RigModel::DrawTransform() const {
  GameObject* shown = DisplayObject();
  if (!shown) return gameObject().LocalToWorld();
  return shown->LocalToWorld() * gameObject().LocalTransform();
}

Color RigModel::DrawColor() const {
  GameObject* shown = DisplayObject();
  auto* renderer = shown ? shown->GetComponent<engine::MeshRenderer>() : nullptr;
  Color color = renderer ? renderer->materialColor : Color{};
  color.a *= opacity;
  return color;
}

void RigModel::Draw(engine::DrawContext& context) {
  const Color color = DrawColor();
  if (!pose_ || engine::IsInvisible(color)) return;
  const Affine2D transform = DrawTransform();
  const auto& atlases = textures();
  for (const DrawBatch& batch : pose()->batches()) {
    engine::Texture* texture = atlases[batch.texture].get();
    if (!texture || texture->width() == 0 || texture->height() == 0) continue;
    context.DrawMesh(texture, transform, batch.vertices, batch.indices, color);
  }
}

}  // namespace koma::rig
