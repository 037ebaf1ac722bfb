// The demo game's story scene as the player loads it: the built games/demo folder, its
// settings from game.ini, every layer of components koma play registers, the scene
// "gamestart" with its first frame run, and the stage cameras drawn into one picture. Shared
// by the stage drawing tests and the stage benchmarks.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ini_file.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "game/data/player/pref_keys.h"
#include "game/director/director_ctrl.h"
#include "tools/play/game_layer.h"

namespace koma::game::testing {

struct DemoStage {
  std::unique_ptr<engine::Engine> engine;
  DirectorCtrl* director = nullptr;
  std::string error;

  // Loads the story scene of the built demo game `game` with `platform` (null: no renderer,
  // silent sound) and `dataDir` as the player's data; false with `error` set when it cannot.
  bool Load(const std::filesystem::path& game, engine::Platform* platform, const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    engine = std::make_unique<engine::Engine>(platform, engine::Paths{game, dataDir});
    engine::IniFile ini;
    if (!ini.Load(game / "game.ini", error)) return false;
    for (const std::string& section : ini.Sections())
      for (const std::string& key : ini.Keys(section)) engine->settings[section + "." + key] = *ini.Get(section, key);
    engine->settings[game::pref_keys::kRunAutoplay] = "0";
    engine->settings[game::pref_keys::kRunHeadless] = "1";
    tools::InstallGameLayer(*engine);
    if (!engine->LoadSceneNow("gamestart")) {
      error = engine->error();
      return false;
    }
    // Past the director's rebuild of the stage from the story's cut 0 (0.1 s after the
    // start), so that what a test puts on the stage stays there.
    for (int frame = 0; frame < 8; ++frame) engine->Frame(1.0 / 64);
    if (!engine->error().empty()) {
      error = engine->error();
      return false;
    }
    engine::GameObject* system = engine->scene()->FindWithTag("DirectorSystem");
    director = system ? system->GetComponent<DirectorCtrl>() : nullptr;
    if (!director) error = "no director in the story scene";
    return director != nullptr;
  }

  // The stage without the UI: every enabled camera but the UI's, drawn by depth into
  // `target` on `device`.
  void Draw(engine::RenderDevice& device, const std::shared_ptr<engine::RenderTexture>& target) const {
    for (engine::Camera* camera : engine::AllCameras(*engine->scene())) {
      if (camera->DrawsLayer("UI")) continue;
      auto own = camera->targetTexture();
      camera->SetTargetTexture(target);
      engine::RenderCamera(device, *camera);
      camera->SetTargetTexture(std::move(own));
    }
  }
};

}  // namespace koma::game::testing
