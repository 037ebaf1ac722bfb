// The demo characters' art as the build made it: every expression of a character's animator
// shows a set of face parts that no other expression shows (so each name reads at a glance,
// "angry" and "sad" among them), and the two characters have faces of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rig/rig_model_data.h"
#include "rig/rig_pose.h"
#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

using nlohmann::json;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path CharacterFolder(const std::string& chara) { return DemoGame() / "L2D" / chara; }

std::shared_ptr<const rig::RigModelData> LoadModel(const std::string& chara, const std::string& pose) {
  const auto path = CharacterFolder(chara) / (chara + "_" + pose + ".json");
  std::string error;
  auto model = rig::ParseRigModel(ReadText(path), path.string(), &error);
  EXPECT_TRUE(model) << error;
  return model;
}

// The parts an expression shows: those more than half opaque when the model is posed with the
// values the expression's clip holds (the other parameters at their defaults).
std::set<std::string> PartsShown(const std::shared_ptr<const rig::RigModelData>& model, const json& clip) {
  std::vector<float> values;
  for (const auto& p : model->parameters) values.push_back(p.defaultValue);
  for (const auto& [id, curve] : clip["curves"].items()) {
    const int index = model->FindParameter(id);
    if (index >= 0) values[size_t(index)] = curve["keys"][0][1].get<float>();
  }
  rig::RigPose pose(model);
  pose.Evaluate(values);
  std::set<std::string> shown;
  for (size_t i = 0; i < model->parts.size(); ++i)
    if (model->parts[i].texture >= 0 && pose.parts()[i].worldOpacity > 0.5f) shown.insert(model->parts[i].id);
  return shown;
}

TEST(DemoCharacterArt, EveryExpressionShowsPartsNoOtherExpressionShows) {
  for (const std::string chara : {"mori", "ruri"}) {
    SCOPED_TRACE(chara);
    const json animator = json::parse(ReadText(CharacterFolder(chara) / (chara + "_anim.json")));
    const auto model = LoadModel(chara, "miko");
    ASSERT_TRUE(model);
    std::map<std::string, std::set<std::string>> faces;
    for (const auto& layer : animator["layers"])
      if (layer["name"] == "FaceExp")
        for (const auto& state : layer["states"])
          faces[state["name"]] = PartsShown(model, animator["clips"][state["clip"].get<std::string>()]);
    ASSERT_TRUE(faces.count("face_angry") && faces.count("face_sad") && faces.count("face_nor"));
    for (auto a = faces.begin(); a != faces.end(); ++a)
      for (auto b = std::next(a); b != faces.end(); ++b)
        EXPECT_NE(a->second, b->second) << a->first << " and " << b->first << " show the same parts";
  }
}

// The eyes, brows and bangs are drawn in other shapes for each character, so their pictures
// lie elsewhere on the canvas.
TEST(DemoCharacterArt, TheTwoCharactersHaveFacesOfTheirOwn) {
  const auto mori = LoadModel("mori", "miko"), ruri = LoadModel("ruri", "miko");
  ASSERT_TRUE(mori && ruri);
  for (const std::string part : {"eyeWhiteL", "lashUpperR", "browL", "hairFront", "hairBack", "mouthNeutral"}) {
    SCOPED_TRACE(part);
    const int m = mori->FindPart(part), r = ruri->FindPart(part);
    ASSERT_GE(m, 0);
    ASSERT_GE(r, 0);
    EXPECT_NE(mori->parts[size_t(m)].rect, ruri->parts[size_t(r)].rect);
  }
}

}  // namespace
}  // namespace koma::e2e
