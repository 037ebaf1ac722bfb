// L2DModelCtrl: one character on stage, driven by the story's model commands. It sits on the
// character root (tagged "L2DM_" + identifier, beside the character's voice AudioSource) and
// expects as the root's children:
//   - the display object: the child carrying the L2DFadeCtrl, a MeshRenderer whose material
//     colour is the character's opacity, and an ObjMoveCtrl; its local transform places,
//     scales and turns the character;
//   - the pose models: every other child whose name does not contain the display object's
//     name, named prefix + "_" + pose ("mori_miko"), each with a RigModel drawn through the
//     display object, an Animator and an L2DParamsCtrl. At most one is shown.
//
// A command (SetL2DData) becomes, field by field, a visibility fade, a pose switch, an eased
// move, animation-state changes on the shown model's animator (motion, idle, face, head, eyes,
// breathing, ears, tail, hair) and one direct parameter value. The values last applied (the
// curr… fields) survive hiding and are applied again by L2DModelInit whenever a pose model is
// activated, so a show or a pose change restores motion, idle and expressions. State names
// the animator lacks change nothing on their layer.
//
// A pose change while the character is drawn cross-fades the two pose models over
// poseChangeTime (each model's own opacity, at the character's opacity): the new one comes in
// from nothing as the old one, still playing, goes out, the one drawn under the other holding
// full strength for half the time so that the character never shows through; the old one is
// reset to its idle motion and deactivated once it is gone. A change back during a cross-fade turns it round from where
// it is.
//
// The face lives on its own between commands (rig_face_life.h): the character blinks on a
// schedule seeded by her root's name, glances now and then, and while her voice (the root's
// AudioSource, which follows its loudness) plays, her mouth follows it; all of it written over
// the shown models' animation after it has played, the story's eye and face settings winning.
//
// Call moments: Start (finds the display object and the pose models, hides them); Update
// (steps a pose cross-fade); LateUpdate (the face's life, then marks the pose models' drawing
// as slow idle motion while the character only breathes, sways and blinks: shown, not fading,
// not changing pose, not moving, and playing its idle motion). The fade component calls
// SetL2DActive as the opacity crosses its thresholds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/data/story/story_records.h"
#include "rig/rig_face_life.h"

namespace koma::engine {
class Animator;
class GameObject;
}  // namespace koma::engine

namespace koma::game {

class L2DFadeCtrl;

class L2DModelCtrl : public engine::Component {
  KOMA_COMPONENT(L2DModelCtrl)

 public:
  engine::GameObject* L2DD_Chara = nullptr;               // the display object
  engine::GameObject* L2DModel_OnShow = nullptr;          // the pose model shown (or to be)
  engine::GameObject* L2DModel_PreviousOnShow = nullptr;  // shown before the last pose change
  std::string L2DModel_Pose = "miko";
  std::vector<engine::GameObject*> L2DModel_List;  // the pose models, in child order
  bool isL2DVisible = false;
  float posScale = 0.01388f;  // stage units per script position unit
  std::string defaultIdle = "idle";
  std::string currIdleMtn = "idle";
  std::string currMtn = "idle";
  std::string currMtnLoop = "idle";
  std::string currFace = "nor", currHead = "nor", currEye = "nor", currBreath = "nor", currEar = "nor",
              currTail = "nor", currHair = "nor";
  std::string currSymName;
  float currSymValue = -999;
  float currOpaValue = 1;
  float modelOnOffTime = 0.5f;  // fade time of showing and hiding, seconds
  float poseChangeTime = 0.5f;  // fade time of a pose change, seconds
  // Cross-fade lengths, normalised to the clip length of the state left on the layer.
  float mtnChangeTime = 0.15f;
  float expEyeChangeTime = 5;
  float expFaceChangeTime = 5;
  float expEarChangeTime = 0.05f;
  float expHairChangeTime = 0.05f;
  float expTailChangeTime = 5;
  float expBreathChangeTime = 0.1f;
  float expChangeTime = 12;  // head

  void Awake() override;
  void Start() override;
  void Update() override;  // steps a pose cross-fade
  void LateUpdate() override;
  void Reflect(engine::FieldVisitor& v) override;
  void ReportState(engine::FieldVisitor& v) override;

  // The pose models under a character root, in child order: every child but the display
  // object (the one with the L2DFadeCtrl); none without a display object.
  static std::vector<engine::GameObject*> PoseModelsOf(const engine::GameObject& root);
  // The pose of a pose model's name: the part after the first underscore and before the next
  // one ("casual" of "mori_casual").
  static std::string_view PoseOf(std::string_view name);

  void SetL2DData(const directorL2DModel& l2dModelInfoIn);
  void SetL2DVisible(bool isVisible);
  void SetL2DActive(bool isActive);

  void SetL2DPose(const std::string& pose);
  void SetL2DDMoving(float endPosXIn, float endPosYIn, float endPosZIn, float endScaleIn, float angIn, float finTime);
  void SetL2DIdle(const std::string& idleType, bool isInit);
  void SetL2DMtn(const std::string& mtnName, const std::string& mtnLoop);
  void SetL2DFace(const std::string& face);
  void SetL2DHead(const std::string& head);
  void SetL2DEye(const std::string& eye);
  void SetL2DBreath(const std::string& breath);
  void SetL2DEar(const std::string& ear);
  void SetL2DTail(const std::string& tail);
  void SetL2DHair(const std::string& hair);
  void SetL2DSym(const std::string& symNameIn, float symValueIn);
  void SetL2DOpa(float opaValue);
  void L2DModelInit();

 private:
  L2DFadeCtrl* Fade() const;
  // The shown model's animator when it is enabled (the expression and motion steps act only
  // then), else null.
  engine::Animator* ShownAnimator() const;
  // Puts a model's enabled animator into the default idle motion at once, writes that pose
  // and disables the animator (a model leaving the stage starts from idle next time).
  void ResetToDefaultIdle(engine::GameObject& model) const;
  void CrossFadeExpression(const char* prefix, const std::string& value, float length);
  size_t IndexOf(const engine::GameObject* model) const;  // in L2DModel_List
  // Each active pose model's own opacity (its RigModel's) from its weight in a cross-fade.
  void ShowPoseWeights();
  // Activates the shown pose model, enables its animator and applies the stored state to it.
  void ActivateShownModel();
  // The group steps of a command in order: an empty or unchanged value leaves the group as it is.
  void ApplyExpressions(const directorL2DModel& info);

  // The face's life (blinks, glances, lip sync) over the shown models' animated parameters.
  void StepFace();
  // Marks the pose models' and the display's drawing as slow idle motion, or not.
  void MarkSlowIdleMotion();
  // Whether the character changes this frame by its idle motion alone.
  bool OnlyIdleMotion();

  bool poseFading_ = false;  // a pose cross-fade is under way
  // The display object's local placement at the last LateUpdate: a change is a move.
  engine::Vec3 placedAt_, placedScale_, placedTurn_;
  std::vector<float> poseWeights_;  // per pose model: its share of the cross-fade, 0 to 1
  std::optional<rig::FaceLife> face_;
  std::vector<rig::FaceMemory> faceMemory_;  // per pose model
};

}  // namespace koma::game
