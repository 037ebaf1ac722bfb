// The rigged model component: loading, parameters by id, posing on demand and drawing.
#include "rig/rig_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace koma::rig {
namespace {

using engine::Affine2D;
using engine::Color;
using engine::GameObject;

// Whether a colour leaves a picture's alpha as it is (to the device's byte precision).
bool IsOpaque(Color color) { return color.a * 255.0f >= 254.5f; }

// The render target the fading models of an engine draw into. A model's picture is blended as
// soon as it is drawn, so one target serves them all in turn: it lives while some model still
// fades and is as large as the largest of them has needed. A model fading in grows a little
// every frame, so a target that must grow grows by half at least: a handful of targets over a
// fade, not one a frame (each of which the driver may hold on to for a while).
struct FadeTargetShare {
  std::weak_ptr<engine::RenderTexture> target;
};

// A side of the target: the one it had (0: none yet), unless `needed` is more.
int GrownSide(int needed, int had) { return needed > had ? std::max(needed, had + had / 2) : had; }

std::shared_ptr<engine::RenderTexture> FadeTargetFor(engine::Engine& engine, engine::IntRect area) {
  auto* share = engine.service<FadeTargetShare>();
  if (!share) share = &engine.SetService(std::make_shared<FadeTargetShare>());
  auto target = share->target.lock();
  if (!target || target->width() < area.width || target->height() < area.height) {
    const int width = GrownSide(area.width, target ? target->width() : 0);
    const int height = GrownSide(area.height, target ? target->height() : 0);
    target = engine::RenderTexture::Create(width, height);
    share->target = target;
  }
  return target;
}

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
  if (IsOpaque(color)) {
    fadeTarget_.reset();  // an opaque model holds no target
    DrawParts(context, transform, color);
  } else {
    DrawFaded(context, transform, color);
  }
}

void RigModel::DrawParts(engine::DrawContext& context, const Affine2D& transform, Color color) {
  const auto& atlases = textures();
  for (const DrawBatch& batch : pose()->batches()) {
    engine::Texture* texture = atlases[batch.texture].get();
    if (!texture || texture->width() == 0 || texture->height() == 0) continue;
    context.DrawMesh(texture, transform, batch.vertices, batch.indices, color);
  }
}

std::optional<engine::IntRect> RigModel::FadeArea(const engine::DrawContext& context, const Affine2D& transform) {
  const Affine2D toTarget = context.worldToTarget() * transform;
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const DrawBatch& batch : pose()->batches())
    for (const engine::MeshVertex& v : batch.vertices) {
      const engine::Vec2 p = toTarget.Apply(v.position);
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  // Only what the viewport shows needs a place in the target: a model larger than the screen
  // still gets a target no larger than the screen.
  const engine::IntRect view = context.viewport();
  const int left = std::max(view.x, static_cast<int>(std::floor(minX)));
  const int top = std::max(view.y, static_cast<int>(std::floor(minY)));
  const int right = std::min(view.x + view.width, static_cast<int>(std::ceil(maxX)));
  const int bottom = std::min(view.y + view.height, static_cast<int>(std::ceil(maxY)));
  if (right <= left || bottom <= top) return std::nullopt;
  return engine::IntRect{left, top, right - left, bottom - top};
}

// Parts blended one by one would let the parts under them show through (back hair through the
// face) as soon as the model is not opaque. The model is drawn opaque into a target covering
// just its pixels, and that picture is blended at the model's alpha: the model fades whole.
void RigModel::DrawFaded(engine::DrawContext& context, const Affine2D& transform, Color color) {
  const std::optional<engine::IntRect> area = FadeArea(context, transform);
  if (!area) return;
  fadeTarget_ = FadeTargetFor(engine(), *area);
  engine::RenderDevice& device = context.device();
  const engine::GpuTexture drawingInto = device.CurrentTarget();
  if (!fadeTarget_->BindAsTarget(device)) return;
  device.Clear({0, 0, 0, 0});
  const Affine2D shift{1, 0, static_cast<float>(-area->x), 0, 1, static_cast<float>(-area->y)};
  engine::DrawContext offscreen(device, context.camera(), shift * context.worldToTarget(),
                                {0, 0, area->width, area->height});
  DrawParts(offscreen, transform, {color.r, color.g, color.b, 1});

  device.SetTarget(drawingInto);
  device.SetViewport(context.viewport());
  // Target pixels as local units: y grows downwards there, so the picture's rows are taken
  // bottom up to stand the right way.
  const float usedWidth = static_cast<float>(area->width) / static_cast<float>(fadeTarget_->width());
  const float usedHeight = static_cast<float>(area->height) / static_cast<float>(fadeTarget_->height());
  engine::DrawContext pixels(device, context.camera(), Affine2D{}, context.viewport());
  pixels.DrawQuad(fadeTarget_.get(), Affine2D{},
                  {static_cast<float>(area->x), static_cast<float>(area->y), static_cast<float>(area->width),
                   static_cast<float>(area->height)},
                  {1, 1, 1, color.a}, {0, usedHeight, usedWidth, -usedHeight});
}

}  // namespace koma::rig
