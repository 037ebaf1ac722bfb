// State reports: the object tree, every field type, what is left out, secrets, repeatability.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/state_report.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::MakeEngine;
using testing::TempDir;

// Builds one small fixed scene, runs a single frame and checks the JSON report made from it. The
// test component carries a value of each field type, one of them equal to a secret setting, so
// both formatting and hiding show up in its entry. The report is examined as JSON, as text and as
// a written file, and all of these are expected to describe the same state. The expected frame and
// time depend on the one frame that the shared builder runs.
class EveryField : public Component {
  KOMA_COMPONENT(EveryField)

 public:
  bool flag = true;
  int count = -3;
  float ratio = 0.1f;
  double precise = 0.25;
  std::string text = "hello";
  Vec2 v2{1.5f, -2};
  Vec3 v3{1, 2, 3};
  Color color{1, 0.5f, 0, 1};
  Rect rect{0, 0, 0.5f, 1};
  std::vector<int> ints{1, 2};
  std::vector<float> floats{0.3f};
  std::vector<std::string> texts{"a", "secret-key-text"};
  int reportedOnly = 0;

  void Reflect(FieldVisitor& v) override {
    v.Field("flag", flag);
    v.Field("count", count);
    v.Field("ratio", ratio);
    v.Field("precise", precise);
    v.Field("text", text);
    v.Field("v2", v2);
    v.Field("v3", v3);
    v.Field("color", color);
    v.Field("rect", rect);
    v.Field("ints", ints);
    v.Field("floats", floats);
    v.Field("texts", texts);
  }
  // Adds a value that is computed for the report and is not among the fields in Reflect. After the
  // builder's single frame it is 1.
  void ReportState(FieldVisitor& v) override {
    int frames = static_cast<int>(engine().time.frameCount);
    v.Field("reportedFrames", frames);
  }
};

class StateReportTest : public ::testing::Test {
 protected:
  // A scene of two roots, a child with a component, and an inactive child.
  std::unique_ptr<Engine> Build() {
    auto engine = MakeEngine(dir);
    // The same text stands in the component's list of texts, which makes that entry a secret the
    // report has to hide.
    engine->settings["game.db_key"] = "secret-key-text";
    auto scene = std::make_unique<Scene>(*engine, "built");
    GameObject* root = scene->CreateObject("Root");
    root->SetTag("Stage");
    root->SetLayer("UI");
    root->localPosition = {1, 2, 3};
    root->localEulerAngles = {0, 0, 90};
    root->localScale = {2, 2, 1};
    GameObject* child = scene->CreateObject("Child", root);
    child->AddComponent<EveryField>();
    scene->CreateObject("Off", root)->SetActive(false);
    scene->CreateObject("Second");
    engine->SetScene(std::move(scene));
    // Gives the report frame 1 and time 0.5; 0.5 is exact in binary, so the tests can compare it
    // without a tolerance.
    engine->Frame(0.5);
    return engine;
  }
  TempDir dir;
};

TEST_F(StateReportTest, ListsTheObjectTreeWithTransformsAndComponents) {
  auto engine = Build();
  const auto report = StateReport(*engine);
  EXPECT_EQ(report["scene"], "built");
  EXPECT_EQ(report["frame"], 1);
  EXPECT_EQ(report["time"], 0.5);
  ASSERT_EQ(report["objects"].size(), 2u);
  const auto& root = report["objects"][0];
  EXPECT_EQ(root["name"], "Root");
  EXPECT_EQ(root["tag"], "Stage");
  EXPECT_EQ(root["layer"], "UI");
  EXPECT_EQ(root["active"], true);
  EXPECT_EQ(root["position"], nlohmann::json::parse("[1,2,3]"));
  EXPECT_EQ(root["rotation"], nlohmann::json::parse("[0,0,90]"));
  EXPECT_EQ(root["scale"], nlohmann::json::parse("[2,2,1]"));
  // An object without components still has the key, with an empty list.
  EXPECT_TRUE(root["components"].empty());
  ASSERT_EQ(root["children"].size(), 2u);
  EXPECT_EQ(root["children"][1]["name"], "Off");
  // Inactive objects are listed and flagged, not left out.
  EXPECT_EQ(root["children"][1]["active"], false);
  EXPECT_EQ(report["objects"][1]["name"], "Second");
  // Keys come in one fixed order.
  std::vector<std::string> keys;
  // Iteration yields the keys in the order the report holds them, which is also what keeps its
  // text comparable between runs.
  for (const auto& [key, value] : root.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "tag", "layer", "active", "position", "rotation", "scale",
                                            "components", "children"}));
}

TEST_F(StateReportTest, WritesEveryFieldTypeReadablyAndHidesSecrets) {
  auto engine = Build();
  const auto component = StateReport(*engine)["objects"][0]["children"][0]["components"][0];
  const auto expected = nlohmann::json::parse(R"json({
    "type": "EveryField", "enabled": true, "flag": true, "count": -3, "ratio": 0.1, "precise": 0.25,
    "text": "hello", "v2": [1.5, -2], "v3": [1, 2, 3], "color": [1, 0.5, 0, 1], "rect": [0, 0, 0.5, 1],
    "ints": [1, 2], "floats": [0.3], "texts": ["a", "(hidden)"], "reportedFrames": 1})json");
  // Converted to plain json because its objects compare without regard to key order. The ratio
  // must appear as 0.1: the float widened to double would be about 0.10000000149 and would not
  // equal the parsed number.
  EXPECT_EQ(nlohmann::json(component), expected);
  // Object names are covered by the hiding as well, not just component fields.
  engine->scene()->roots()[1]->SetName("secret-key-text");
  EXPECT_EQ(StateReport(*engine)["objects"][1]["name"], "(hidden)");
  // Searches the whole text, so this covers the name and the list entry together.
  EXPECT_EQ(StateReportText(*engine).find("secret-key-text"), std::string::npos);
}

TEST_F(StateReportTest, LeavesOutWhatIsMarkedForDestruction) {
  auto engine = Build();
  GameObject* root = engine->scene()->roots()[0].get();
  // Destroys only the component; its object stays and must show an empty component list, while the
  // second root below disappears as a whole.
  root->children()[0]->GetComponent<EveryField>()->Destroy();
  engine->scene()->roots()[1]->Destroy();
  // Still in the scene until the end of the frame, but already gone for the report.
  const auto report = StateReport(*engine);
  EXPECT_EQ(report["objects"].size(), 1u);
  EXPECT_TRUE(report["objects"][0]["children"][0]["components"].empty());
}

TEST_F(StateReportTest, EqualStatesGiveEqualTextAndAFileIsWritten) {
  auto first = Build();
  const std::string text = StateReportText(*first);
  // A second engine built the same way must give the same bytes, so nothing that differs between
  // runs, such as an address or the time of day, may enter the report.
  EXPECT_EQ(StateReportText(*Build()), text);
  EXPECT_EQ(text.back(), '\n');

  std::string error;
  const auto file = dir.path() / "out" / "nested" / "report.json";
  // Neither "out" nor "nested" exists yet, so writing has to create the missing folders.
  ASSERT_TRUE(WriteStateReport(*first, file, error)) << error;
  auto bytes = ReadFileBytes(file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
  // Folders cannot be created under /proc, which makes the write fail dependably; the error must
  // name the path.
  EXPECT_FALSE(WriteStateReport(*first, "/proc/no/such/report.json", error));
  EXPECT_NE(error.find("/proc/no/such/report.json"), std::string::npos);
}

TEST_F(StateReportTest, NoSceneIsAnEmptyReport) {
  auto engine = MakeEngine(dir);
  const auto report = StateReport(*engine);
  // The keys are present even without a scene: a null name and an empty list.
  EXPECT_TRUE(report["scene"].is_null());
  EXPECT_TRUE(report["objects"].empty());
}

}  // namespace
}  // namespace koma::engine
