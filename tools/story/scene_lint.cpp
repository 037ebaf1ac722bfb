// Reading every scene of a game folder as the player would, without playing it.
#include "tools/story/scene_lint.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/ini_file.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "game/characters/l2d_model_ctrl.h"
#include "game/data/player/pref_keys.h"
#include "game/director/director_ctrl.h"
#include "tools/play/game_layer.h"
#include "tools/play/play_config.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;

// The scene files of scenes/ (the parts they include lie in folders below), by name.
std::vector<fs::path> SceneFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".xml" && entry.is_regular_file(ec)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// An engine that reads scenes as `koma play` does: every layer's components, the game's
// settings and the run's own. It plays nothing and writes nothing.
void ConfigureLike(engine::Engine& engine, const engine::IniFile& gameIni) {
  for (const ComponentLayer& layer : ComponentLayers()) layer.registerComponents(engine.registry);
  for (const std::string& section : gameIni.Sections())
    for (const std::string& key : gameIni.Keys(section))
      engine.settings[section + "." + key] = *gameIni.Get(section, key);
  engine.settings[game::pref_keys::kRunAutoplay] = "0";
  engine.settings[game::pref_keys::kRunHeadless] = "0";
}

// The files scene components play, by component type and field: a name that finds no file
// leaves that picture, sound, video, model or animator out of the game.
struct AssetField {
  std::string_view type, field;
  engine::AssetKind kind;
};
constexpr AssetField kAssetFields[] = {
    {"PictureLayer", "image", engine::AssetKind::kImage}, {"AudioSource", "clip", engine::AssetKind::kSound},
    {"VideoPlayer", "clip", engine::AssetKind::kVideo},   {"RigModel", "model", engine::AssetKind::kText},
    {"Animator", "asset", engine::AssetKind::kText},
};

// Reads one text field of a component through its reflection.
class TextFieldReader : public engine::FieldVisitor {
 public:
  explicit TextFieldReader(std::string_view name) : name_(name) {}
  void Field(std::string_view, bool&) override {}
  void Field(std::string_view, int&) override {}
  void Field(std::string_view, float&) override {}
  void Field(std::string_view, double&) override {}
  void Field(std::string_view n, std::string& v) override {
    if (n == name_) value = v;
  }
  void Field(std::string_view, engine::Vec2&) override {}
  void Field(std::string_view, engine::Vec3&) override {}
  void Field(std::string_view, engine::Color&) override {}
  void Field(std::string_view, engine::Rect&) override {}
  void Field(std::string_view, std::vector<int>&) override {}
  void Field(std::string_view, std::vector<float>&) override {}
  void Field(std::string_view, std::vector<std::string>&) override {}
  std::string value;

 private:
  std::string_view name_;
};

// Where a scene file (or a part it includes) writes `attribute="value"`: the first such line
// of the files under `folder`; the scene's own file when none does (a value from a setting).
SourceLocation PlaceOf(const fs::path& folder, const fs::path& scene, std::string_view attribute,
                       const std::string& value) {
  const std::string written = std::string(attribute) + "=\"" + value + "\"";
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->path().extension() == ".xml") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (line.find(written) != std::string::npos) return {file.string(), number, 0};
    }
  }
  return {scene.string(), 0, 0};
}

// Every file a component of the scene names, looked up as the player looks it up.
void NamedFiles(const engine::Scene& scene, const fs::path& file, const engine::Assets& assets,
                std::vector<Diagnostic>& problems) {
  std::set<std::string> told;  // each missing file once, however many components name it
  scene.ForEachObject([&](const engine::GameObject& object) {
    for (const auto& component : object.components()) {
      for (const AssetField& asset : kAssetFields) {
        if (component->TypeName() != asset.type) continue;
        TextFieldReader reader(asset.field);
        component->Reflect(reader);
        if (reader.value.empty() || assets.Resolve(reader.value, asset.kind) || !told.insert(reader.value).second)
          continue;
        problems.push_back({PlaceOf(file.parent_path(), file, asset.field, reader.value),
                            std::string(asset.type) + " " + std::string(asset.field) + " \"" + reader.value +
                                "\" is missing from the game folder (a path without its extension, such as "
                                "image/bg/title)"});
      }
    }
  });
}

// The story scene's director finds each character's root by its tag; a character without one is
// never shown and never heard.
void CharacterRoots(const engine::Scene& scene, const fs::path& file, const game::L2DCharaDefine& roster,
                    SceneLint& lint) {
  bool story = false;
  scene.ForEachObject(
      [&](const engine::GameObject& object) { story = story || object.GetComponent<game::DirectorCtrl>() != nullptr; });
  if (!story) return;
  for (const std::string& id : roster.CHARA) {
    if (const engine::GameObject* root = scene.FindWithTag("L2DM_" + id)) {
      std::set<std::string>& poses = lint.storyPoses[id];
      for (const engine::GameObject* model : game::L2DModelCtrl::PoseModelsOf(*root))
        poses.emplace(game::L2DModelCtrl::PoseOf(model->name()));
      continue;
    }
    lint.problems.push_back({{file.string(), 0},
                             "character \"" + id + "\" of game.ini has no object tagged \"L2DM_" + id +
                                 "\" in this scene: it is never shown (copy a character's block in "
                                 "scenes/parts/characters.xml and name it for " +
                                 id + ")"});
  }
}

}  // namespace

SceneLint LintScenes(const fs::path& gameDir, const game::L2DCharaDefine& roster) {
  SceneLint lint;
  std::vector<Diagnostic>& problems = lint.problems;
  engine::GameConfig config;
  std::string error;
  if (!engine::GameConfig::Load(gameDir, config, error)) {
    problems.push_back({{}, error});
    return lint;
  }
  // A folder of story tools' work alone has no scenes; the player says so when it is played.
  const fs::path folder = gameDir / "scenes";
  if (!fs::is_directory(folder)) return lint;
  const std::string start = config.startScene.empty() ? std::string(kDefaultStartScene) : config.startScene;
  if (!fs::is_regular_file(folder / (start + ".xml")))
    problems.push_back({{(gameDir / "game.ini").string(), config.file.LineOf("game", "start_scene"), 0},
                        "start_scene \"" + start + "\": there is no scenes/" + start + ".xml to start in"});
  engine::Engine engine(nullptr, engine::Paths{gameDir, fs::temp_directory_path() / "koma-lint-data"});
  ConfigureLike(engine, config.file);
  for (const fs::path& file : SceneFiles(folder)) {
    const engine::SceneLoadResult read = engine::ReadSceneFile(engine, file, file.stem().string());
    if (!read.scene) {
      problems.push_back({{}, read.error});
      continue;
    }
    NamedFiles(*read.scene, file, engine.assets(), problems);
    CharacterRoots(*read.scene, file, roster, lint);
  }
  return lint;
}

}  // namespace koma::tools
