// Reading every scene of a game folder as the player would, without playing it.
#include "tools/story/scene_lint.h"

#include <algorithm>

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
    if (!read.scene) problems.push_back({{}, read.error});
    else CharacterRoots(*read.scene, file, roster, lint);
  }
  return lint;
}

}  // namespace koma::tools
