// Shared by the character tests: a character root built in code the way the story scene holds
// one (the root with its controller and voice source, the display object with its renderer,
// fade and mover, two pose models with a rigged model, an animator and the parameter helper),
// on small model and animator assets made here, stepped at a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "game/characters/l2d_fade_ctrl.h"
#include "game/characters/l2d_idle_ctrl.h"
#include "game/characters/l2d_model_ctrl.h"
#include "game/characters/l2d_params_ctrl.h"
#include "game/characters/register_character_components.h"
#include "game/stage/obj_move_ctrl.h"
#include "rig/rig_model.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::game::testing {

using engine::testing::TempDir;
using nlohmann::json;

inline constexpr double kDt = 1.0 / 60;

// A model with the parameters the test animator drives and one the story sets ("ParamSweat").
inline std::string TestModelText() {
  json parameters = json::array();
  for (const char* id : {"ParamMotion", "ParamFace", "ParamHead", "ParamEye", "ParamBreath", "ParamEar", "ParamTail",
                         "ParamHair", "ParamSweat"})
    parameters.push_back({{"id", id}, {"min", -10}, {"max", 10}});
  return json{{"canvas", {{"width", 100}, {"height", 100}}}, {"parameters", parameters}, {"parts", {{{"id", "body"}}}}}
      .dump();
}

// One state per name, each on a clip of `length` seconds writing `value` to `parameter`.
inline json TestLayer(const std::string& name, const std::string& parameter,
                      const std::vector<std::pair<std::string, float>>& states, json& clips) {
  json list = json::array();
  float value = 0;
  for (const auto& [state, length] : states) {
    clips[state] = {{"length", length}, {"loop", true}, {"curves", {{parameter, {{0, value}, {length, value}}}}}};
    list.push_back({{"name", state}, {"clip", state}});
    value += 1;
  }
  return {{"name", name}, {"states", list}};
}

// Idle motions carry the idle behaviour; "nod" repeats, returns to idle or holds by the bools.
inline std::string TestAnimatorText() {
  json clips = json::object();
  json base = TestLayer("Base Layer", "ParamMotion", {{"mtn_idle", 1}, {"mtn_idle2", 1}, {"mtn_nod", 0.5f}}, clips);
  clips["mtn_nod"]["loop"] = false;
  base["states"][0]["behaviours"] = {L2DIdleCtrl::kTypeName};
  base["states"][1]["behaviours"] = {L2DIdleCtrl::kTypeName};
  base["states"][2]["transitions"] = {{{"to", "mtn_nod"}, {"when", {{"loop", true}}}, {"exitTime", 1}},
                                      {{"to", "mtn_idle"}, {"when", {{"idle", true}}}, {"exitTime", 1}}};
  json layers = {
      base,
      TestLayer("FaceExp", "ParamFace", {{"face_nor", 0.2f}, {"face_smile", 0.2f}}, clips),
      TestLayer("HeadExp", "ParamHead", {{"head_nor", 0.2f}, {"head_tilt", 0.2f}}, clips),
      TestLayer("EyeExp", "ParamEye", {{"eye_nor", 2}, {"eye_close", 0.5f}, {"eye_wide", 2}}, clips),
      TestLayer("BreathExp", "ParamBreath", {{"breath_nor", 2}, {"breath_deep", 2}}, clips),
      TestLayer("EarExp", "ParamEar", {{"ear_nor", 1}, {"ear_down", 1}, {"ear_hide", 1}, {"ear_hat", 1}}, clips),
      TestLayer("TailExp", "ParamTail", {{"tail_nor", 1}, {"tail_wag", 1}, {"tail_hide", 1}}, clips),
      TestLayer("HairExp", "ParamHair", {{"hair_nor", 1}, {"hair_wind", 1}}, clips)};
  return json{
      {"parameters", {{"loop", false}, {"idle", true}, {"freeze", false}}}, {"clips", clips}, {"layers", layers}}
      .dump();
}

class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = engine::testing::MakeEngine(dir);
    scene = &engine->SetScene(std::make_unique<engine::Scene>(*engine, "test"));
    root = scene->CreateObject("L2DM_mori");
    root->SetTag("L2DM_mori");
    ctrl = root->AddComponent<L2DModelCtrl>();
    root->AddComponent<engine::AudioSource>();
    display = scene->CreateObject("L2DD_mori", root);
    renderer = display->AddComponent<engine::MeshRenderer>();
    fade = display->AddComponent<L2DFadeCtrl>();
    display->AddComponent<ObjMoveCtrl>();
    for (const char* name : {"mori_miko", "mori_casual"}) models.push_back(AddPoseModel(name));
    Step();  // every component starts
  }

  engine::GameObject* AddPoseModel(const std::string& name) {
    auto* object = scene->CreateObject(name, root);
    auto* model = object->AddComponent<rig::RigModel>();
    model->display = "L2DD_mori";
    std::string error;
    EXPECT_TRUE(model->LoadModel(TestModelText(), "test model", &error)) << error;
    EXPECT_TRUE(object->AddComponent<engine::Animator>()->LoadAsset(TestAnimatorText(), "test animator", &error))
        << error;
    object->AddComponent<L2DParamsCtrl>();
    return object;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(kDt);
  }

  // A command showing mori in pose "miko" at the centre, everything else unchanged.
  static directorL2DModel Show(float opacity = 1) {
    directorL2DModel c;
    c.id = 0;
    c.name = "mori";
    c.pose = "miko";
    c.visible = true;
    c.scale = 1;
    c.opaValue = opacity;
    return c;
  }

  engine::Animator* AnimatorOf(int model) const { return models[size_t(model)]->GetComponent<engine::Animator>(); }
  float Alpha() const { return renderer->materialColor.a; }
  float Value(int model, const char* id) const {
    return models[size_t(model)]->GetComponent<rig::RigModel>()->FindParameter(id)->value();
  }
  // A pose model's own opacity, which a pose cross-fade moves.
  float PoseOpacity(int model) const { return models[size_t(model)]->GetComponent<rig::RigModel>()->opacity; }
  std::string State(int model, const char* layer) const {
    auto* animator = AnimatorOf(model);
    return std::string(animator->CurrentStateName(animator->LayerIndex(layer)));
  }

  TempDir dir;
  std::unique_ptr<engine::Engine> engine;
  engine::Scene* scene = nullptr;
  engine::GameObject* root = nullptr;
  engine::GameObject* display = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  L2DModelCtrl* ctrl = nullptr;
  L2DFadeCtrl* fade = nullptr;
  std::vector<engine::GameObject*> models;
};

}  // namespace koma::game::testing
