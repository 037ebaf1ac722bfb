// L2DModelCtrl: model commands turned into fades, pose switches, moves and animation states.
#include "game/characters/l2d_model_ctrl.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/characters/l2d_fade_ctrl.h"
#include "game/characters/l2d_idle_ctrl.h"
#include "game/characters/l2d_params_ctrl.h"
#include "game/characters/register_character_components.h"
#include "game/stage/obj_move_ctrl.h"
#include "rig/rig_model.h"

namespace koma::game {
namespace {

constexpr float kOpacityChange = 0.0001f;        // a smaller change of opacity is no change
constexpr float kOpacityChangeAgain = 0.00001f;  // the same, for the last look at a command
constexpr float kOpacityFadeTime = 0.3f;         // seconds of an opacity change while shown
constexpr float kSameMovePosition = 0.1f;
constexpr float kSameMoveScale = 0.01f;

engine::Animator* AnimatorOf(const engine::GameObject* model) {
  return model ? model->GetComponent<engine::Animator>() : nullptr;
}

// A seed that stays the same for a name from run to run (FNV-1a).
uint64_t SeedOf(std::string_view name) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  return hash;
}

}  // namespace

void L2DModelCtrl::Awake() { RegisterCharacterBehaviours(engine()); }

std::string_view L2DModelCtrl::PoseOf(std::string_view name) {
  const size_t first = name.find('_');
  if (first == std::string_view::npos) return {};
  name.remove_prefix(first + 1);
  return name.substr(0, name.find('_'));
}

std::vector<engine::GameObject*> L2DModelCtrl::PoseModelsOf(const engine::GameObject& root) {
  std::vector<engine::GameObject*> models;
  auto* fade = root.GetComponentInChildren<L2DFadeCtrl>();
  // Without a display object nothing can be shown: the character has no pose models.
  if (!fade) return models;
  for (auto& child : root.children())
    if (child->name().find(fade->gameObject().name()) == std::string::npos) models.push_back(child.get());
  return models;
}

void L2DModelCtrl::Start() {
  auto* fade = gameObject().GetComponentInChildren<L2DFadeCtrl>();
  L2DD_Chara = fade ? &fade->gameObject() : nullptr;
  L2DModel_List = PoseModelsOf(gameObject());
  for (engine::GameObject* model : L2DModel_List) {
    if (auto* animator = AnimatorOf(model)) animator->SetEnabled(false);
    model->SetActive(false);
  }
  if (fade) fade->SetMaterialAlpha(0);
  L2DModel_OnShow = L2DModel_List.empty() ? nullptr : L2DModel_List.front();
  poseWeights_.assign(L2DModel_List.size(), 1.0f);
  face_.emplace(SeedOf(gameObject().name()));
  faceMemory_.assign(L2DModel_List.size(), {});
  if (auto* voice = gameObject().GetComponent<engine::AudioSource>()) voice->SetFollowsLoudness(true);
}

void L2DModelCtrl::LateUpdate() {
  StepFace();
  MarkSlowIdleMotion();
}

void L2DModelCtrl::StepFace() {
  if (!face_) return;
  const double seconds = engine().time.deltaTime;
  const auto* voice = gameObject().GetComponent<engine::AudioSource>();
  face_->Step(seconds, voice ? voice->loudness() : 0.0f);
  for (size_t i = 0; i < L2DModel_List.size(); ++i) {
    if (!L2DModel_List[i]->activeSelf()) continue;
    if (auto* model = L2DModel_List[i]->GetComponent<rig::RigModel>()) face_->ApplyTo(*model, faceMemory_[i], seconds);
  }
}

L2DFadeCtrl* L2DModelCtrl::Fade() const { return L2DD_Chara ? L2DD_Chara->GetComponent<L2DFadeCtrl>() : nullptr; }

engine::Animator* L2DModelCtrl::ShownAnimator() const {
  auto* animator = AnimatorOf(L2DModel_OnShow);
  return animator && animator->enabled() ? animator : nullptr;
}

void L2DModelCtrl::SetL2DData(const directorL2DModel& info) {
  if (std::abs(currOpaValue - info.opaValue) > kOpacityChange) {
    SetL2DOpa(info.opaValue);
    currOpaValue = info.opaValue;
  }
  SetL2DVisible(info.visible);
  SetL2DPose(info.pose);
  SetL2DDMoving(info.posX, info.posY, info.posZ, info.scale, info.ang, info.fintime);
  if (info.idle != currIdleMtn) {
    SetL2DIdle(info.idle, false);
    currIdleMtn = info.idle;
  }
  if (info.mtn.empty()) {
    currMtn.clear();
  } else {
    // A one-shot motion that returns to idle is replayed each time it is named; a looping or
    // frozen one named again with the same mode goes on.
    if (info.mtn != currMtn || info.mtnLoop != currMtnLoop || info.mtnLoop == "idle") SetL2DMtn(info.mtn, info.mtnLoop);
    currMtn = info.mtn;
    currMtnLoop = info.mtnLoop;
  }
  ApplyExpressions(info);
  if (!info.symName.empty() && info.symName != currSymName) {
    SetL2DSym(info.symName, info.symValue);
    currSymName = info.symName;
    currSymValue = info.symValue;
  }
  if (std::abs(info.opaValue - currOpaValue) > kOpacityChangeAgain) {
    SetL2DOpa(info.opaValue);
    currOpaValue = info.opaValue;
  }
}

void L2DModelCtrl::ApplyExpressions(const directorL2DModel& info) {
  using Step = void (L2DModelCtrl::*)(const std::string&);
  const struct {
    const std::string& value;
    std::string& current;
    Step step;
  } groups[] = {
      {info.face, currFace, &L2DModelCtrl::SetL2DFace}, {info.head, currHead, &L2DModelCtrl::SetL2DHead},
      {info.eye, currEye, &L2DModelCtrl::SetL2DEye},    {info.breath, currBreath, &L2DModelCtrl::SetL2DBreath},
      {info.ear, currEar, &L2DModelCtrl::SetL2DEar},    {info.tail, currTail, &L2DModelCtrl::SetL2DTail},
      {info.hair, currHair, &L2DModelCtrl::SetL2DHair},
  };
  for (const auto& group : groups) {
    if (group.value.empty() || group.value == group.current) continue;
    (this->*group.step)(group.value);
    group.current = group.value;
  }
}

void L2DModelCtrl::SetL2DOpa(float opaValue) {
  // A hidden character only keeps the opacity for its next show. A shown one fades to it also
  // while its pose model is not active (shown too faintly to be drawn): the fade activates the
  // model once its target is high enough, so a later row can still raise the character.
  if (!isL2DVisible) return;
  if (auto* fade = Fade()) fade->SetL2DFade(currOpaValue, opaValue, kOpacityFadeTime);
}

void L2DModelCtrl::SetL2DVisible(bool isVisible) {
  if (isVisible == isL2DVisible) return;
  if (auto* fade = Fade()) {
    if (isVisible) fade->SetL2DFade(0, currOpaValue, modelOnOffTime);
    else fade->SetL2DFade(currOpaValue, 0, modelOnOffTime);
  }
  isL2DVisible = isVisible;
}

void L2DModelCtrl::ResetToDefaultIdle(engine::GameObject& model) const {
  auto* animator = AnimatorOf(&model);
  if (!animator || !animator->enabled()) return;
  animator->Play("mtn_" + defaultIdle);
  animator->Evaluate(0);
  animator->SetEnabled(false);
}

void L2DModelCtrl::SetL2DPose(const std::string& pose) {
  // An empty pose leaves the pose as it is, like every empty field of a command (otherwise
  // every model's name would "contain" it and the last one would take the stage).
  if (pose.empty() || pose == L2DModel_Pose) return;
  L2DModel_Pose = pose;
  if (!isL2DVisible) {
    for (auto* model : L2DModel_List)
      if (model->name().find(pose) != std::string::npos) L2DModel_OnShow = model;
    if (L2DFadeCtrl* fade = Fade()) fade->SetMaterialAlpha(0);
    return;
  }
  L2DModel_PreviousOnShow = L2DModel_OnShow;
  for (auto* model : L2DModel_List)
    if (PoseOf(model->name()) == pose) L2DModel_OnShow = model;
  // The two poses cross-fade over poseChangeTime at the character's opacity: the old one goes
  // on playing while the new one comes in over it, so the character never blinks out. A pose
  // that finds no model keeps the one shown; one not drawn yet (a show still to come) leaves
  // the new pose to that show.
  const bool drawn = L2DModel_PreviousOnShow && L2DModel_PreviousOnShow->activeSelf();
  if (L2DModel_OnShow == L2DModel_PreviousOnShow || !drawn) return;
  const bool comesBack = L2DModel_OnShow->activeSelf();  // leaving in an earlier cross-fade
  if (!comesBack) {
    poseWeights_[IndexOf(L2DModel_OnShow)] = 0;
    ActivateShownModel();
  }
  poseFading_ = true;
  ShowPoseWeights();
}

void L2DModelCtrl::Update() {
  if (!poseFading_) return;
  const float step = poseChangeTime > 0 ? static_cast<float>(engine().time.deltaTime) / poseChangeTime : 1;
  bool fading = false;
  for (size_t i = 0; i < L2DModel_List.size(); ++i) {
    engine::GameObject& model = *L2DModel_List[i];
    if (!model.activeSelf()) continue;
    const bool incoming = &model == L2DModel_OnShow;
    float& weight = poseWeights_[i];
    weight = std::clamp(weight + (incoming ? step : -step), 0.0f, 1.0f);
    if (!incoming && weight <= 0) {
      ResetToDefaultIdle(model);
      model.SetActive(false);
      weight = 1;
      continue;
    }
    fading = fading || weight < 1 || !incoming;
  }
  poseFading_ = fading;
  ShowPoseWeights();
}

void L2DModelCtrl::MarkSlowIdleMotion() {
  const bool idle = OnlyIdleMotion();
  for (engine::GameObject* model : L2DModel_List)
    if (auto* rig = model->GetComponent<rig::RigModel>()) rig->slowIdleMotion = idle;
  if (auto* display = L2DD_Chara ? L2DD_Chara->GetComponent<engine::MeshRenderer>() : nullptr)
    display->slowIdleMotion = idle;
}

bool L2DModelCtrl::OnlyIdleMotion() {
  if (!L2DD_Chara) return false;
  const bool still = L2DD_Chara->localPosition == placedAt_ && L2DD_Chara->localScale == placedScale_ &&
                     L2DD_Chara->localEulerAngles == placedTurn_;
  placedAt_ = L2DD_Chara->localPosition;
  placedScale_ = L2DD_Chara->localScale;
  placedTurn_ = L2DD_Chara->localEulerAngles;
  const L2DFadeCtrl* fade = Fade();
  engine::Animator* animator = ShownAnimator();
  if (!still || poseFading_ || !fade || fade->IsFading() || !animator) return false;
  const auto* idle = animator->GetBehaviour<L2DIdleCtrl>();
  return idle && idle->idleFrame == engine().time.frameCount && !animator->IsInTransition(0);
}

size_t L2DModelCtrl::IndexOf(const engine::GameObject* model) const {
  return static_cast<size_t>(std::find(L2DModel_List.begin(), L2DModel_List.end(), model) - L2DModel_List.begin());
}

void L2DModelCtrl::ShowPoseWeights() {
  // Pose models are drawn in list order. One drawn over it hides the model under it where they
  // overlap, so the lower one holds full strength over the half of the fade nearest its being
  // shown whole: the character stays solid where both poses cover it, and what only one of
  // them covers fades with that one.
  bool over = false;
  for (size_t i = L2DModel_List.size(); i-- > 0;) {
    engine::GameObject& model = *L2DModel_List[i];
    const float weight = poseWeights_[i];
    if (auto* rig = model.GetComponent<rig::RigModel>()) rig->opacity = over ? std::min(1.0f, 2 * weight) : weight;
    over = over || model.activeSelf();
  }
}

void L2DModelCtrl::ActivateShownModel() {
  L2DModel_OnShow->SetActive(true);
  if (auto* animator = AnimatorOf(L2DModel_OnShow)) animator->SetEnabled(true);
  L2DModelInit();
}

void L2DModelCtrl::SetL2DDMoving(float endPosXIn, float endPosYIn, float endPosZIn, float endScaleIn, float angIn,
                                 float finTime) {
  if (!L2DD_Chara) return;
  engine::GameObject& display = *L2DD_Chara;
  const engine::Vec3 target{posScale * endPosXIn, posScale * endPosYIn, endPosZIn};
  display.localEulerAngles = {display.localEulerAngles.x, angIn * 180, display.localEulerAngles.z};
  const engine::Vec3 scale{endScaleIn, endScaleIn, endScaleIn};
  const engine::Vec3& p = display.localPosition;
  const engine::Vec3& s = display.localScale;
  if (std::abs(target.x - p.x) + std::abs(target.y - p.y) + std::abs(target.z - p.z) < kSameMovePosition &&
      std::abs(scale.x - s.x) + std::abs(scale.z - s.z) < kSameMoveScale)
    return;
  display.localPosition.z = target.z;
  if (auto* mover = display.GetComponent<ObjMoveCtrl>())
    mover->StartToMove({target.x, target.y}, {scale.x, scale.y}, finTime, true);
}

void L2DModelCtrl::SetL2DIdle(const std::string& idleType, bool isInit) {
  auto* animator = ShownAnimator();
  if (!animator) return;
  if (auto* idle = animator->GetBehaviour<L2DIdleCtrl>()) idle->SetIdle(idleType, isInit);
}

void L2DModelCtrl::SetL2DMtn(const std::string& mtnName, const std::string& mtnLoop) {
  auto* animator = ShownAnimator();
  if (!animator) return;
  animator->CrossFade("mtn_" + mtnName, mtnChangeTime);
  // Read by the motion states' transitions: repeat, return to the idle motions, or hold.
  const bool loop = mtnLoop == "loop", freeze = mtnLoop == "freeze";
  animator->SetBool("loop", loop);
  animator->SetBool("idle", !loop && !freeze);
  animator->SetBool("freeze", freeze);
}

void L2DModelCtrl::CrossFadeExpression(const char* prefix, const std::string& value, float length) {
  if (auto* animator = ShownAnimator()) animator->CrossFade(prefix + value, length);
}

void L2DModelCtrl::SetL2DFace(const std::string& face) { CrossFadeExpression("face_", face, expFaceChangeTime); }
void L2DModelCtrl::SetL2DHead(const std::string& head) { CrossFadeExpression("head_", head, expChangeTime); }
void L2DModelCtrl::SetL2DBreath(const std::string& breath) {
  CrossFadeExpression("breath_", breath, expBreathChangeTime);
}
void L2DModelCtrl::SetL2DHair(const std::string& hair) { CrossFadeExpression("hair_", hair, expHairChangeTime); }

void L2DModelCtrl::SetL2DEye(const std::string& eye) {
  auto* animator = ShownAnimator();
  if (!animator) return;
  // A long eye animation (the blinking ones) gives way quickly; a short one blends slowly.
  const int layer = animator->LayerIndex("EyeExp");
  const bool longClip = layer >= 0 && animator->IsPlaying(layer) && animator->CurrentClipLength(layer) > 1;
  animator->CrossFade("eye_" + eye, longClip ? 0.1f : expEyeChangeTime);
}

void L2DModelCtrl::SetL2DEar(const std::string& ear) {
  const bool atOnce = ear == "hide" || ear == "hat";
  CrossFadeExpression("ear_", ear, atOnce ? 0 : expEarChangeTime);
}

void L2DModelCtrl::SetL2DTail(const std::string& tail) {
  CrossFadeExpression("tail_", tail, tail == "hide" ? 0 : expTailChangeTime);
}

void L2DModelCtrl::SetL2DSym(const std::string& symNameIn, float symValueIn) {
  if (auto* params = L2DModel_OnShow ? L2DModel_OnShow->GetComponent<L2DParamsCtrl>() : nullptr)
    params->SetSymParm(symNameIn, symValueIn);
}

void L2DModelCtrl::SetL2DActive(bool isActive) {
  if (isL2DVisible) {
    if (!L2DModel_OnShow || L2DModel_OnShow->activeSelf() || !isActive) return;
    ActivateShownModel();
    ShowPoseWeights();
    return;
  }
  for (auto* model : L2DModel_List) {
    if (!model->activeSelf()) continue;
    ResetToDefaultIdle(*model);
    model->SetActive(false);
  }
  std::fill(poseWeights_.begin(), poseWeights_.end(), 1.0f);
  poseFading_ = false;
  ShowPoseWeights();
}

void L2DModelCtrl::L2DModelInit() {
  SetL2DIdle(currIdleMtn, currMtn.empty());
  if (!currMtn.empty()) SetL2DMtn(currMtn, currMtnLoop);
  SetL2DFace(currFace);
  SetL2DHead(currHead);
  SetL2DEye(currEye);
  SetL2DBreath(currBreath);
  SetL2DEar(currEar);
  SetL2DTail(currTail);
  SetL2DHair(currHair);
  SetL2DSym(currSymName, currSymValue);
}

void L2DModelCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("L2DModel_Pose", L2DModel_Pose);
  v.Field("isL2DVisible", isL2DVisible);
  v.Field("posScale", posScale);
  v.Field("defaultIdle", defaultIdle);
  v.Field("currIdleMtn", currIdleMtn);
  v.Field("currMtn", currMtn);
  v.Field("currMtnLoop", currMtnLoop);
  v.Field("currFace", currFace);
  v.Field("currHead", currHead);
  v.Field("currEye", currEye);
  v.Field("currBreath", currBreath);
  v.Field("currEar", currEar);
  v.Field("currTail", currTail);
  v.Field("currHair", currHair);
  v.Field("currSymName", currSymName);
  v.Field("currSymValue", currSymValue);
  v.Field("currOpaValue", currOpaValue);
  v.Field("modelOnOffTime", modelOnOffTime);
  v.Field("poseChangeTime", poseChangeTime);
  v.Field("mtnChangeTime", mtnChangeTime);
  v.Field("expEyeChangeTime", expEyeChangeTime);
  v.Field("expFaceChangeTime", expFaceChangeTime);
  v.Field("expEarChangeTime", expEarChangeTime);
  v.Field("expHairChangeTime", expHairChangeTime);
  v.Field("expTailChangeTime", expTailChangeTime);
  v.Field("expBreathChangeTime", expBreathChangeTime);
  v.Field("expChangeTime", expChangeTime);
}

void L2DModelCtrl::ReportState(engine::FieldVisitor& v) {
  auto nameOf = [](const engine::GameObject* o) { return o ? o->name() : std::string(); };
  std::string display = nameOf(L2DD_Chara), onShow = nameOf(L2DModel_OnShow),
              previous = nameOf(L2DModel_PreviousOnShow);
  std::vector<std::string> models;
  for (auto* model : L2DModel_List) models.push_back(model->name());
  v.Field("L2DD_Chara", display);
  v.Field("L2DModel_OnShow", onShow);
  v.Field("L2DModel_PreviousOnShow", previous);
  v.Field("L2DModel_List", models);
  if (!face_) return;
  int blinks = face_->eyes().blinks();
  double lastBlinkAt = face_->eyes().lastBlinkAt();
  float mouthOpening = face_->mouth().opening();
  v.Field("blinks", blinks);
  v.Field("lastBlinkAt", lastBlinkAt);
  v.Field("mouthOpening", mouthOpening);
}

}  // namespace koma::game
