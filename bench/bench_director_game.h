// The story scene of the built demo game on a long story, for the director benchmarks: game
// folders that are the demo game with its story script replaced, the two long stories they
// carry, and an in-process headless run of the story scene ("gamestart") in such a folder.
//
// Two stories: the generated one of the data benchmarks (every element table at 10 % of the
// cuts, with names that match no picture or clip, so its cuts cost the director's own work and
// the queries), ended by an end marker; and a reading story written in the story source format
// with the demo's own pictures, music, voices and both characters, as a maker would write it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_data_story.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/core/engine.h"
#include "engine/core/ini_file.h"
#include "engine/render/render_pipeline.h"
#include "game/data/player/pref_keys.h"
#include "game/data/story/data_link.h"
#include "game/director/director_ctrl.h"
#include "game/director/type_writer_effect.h"
#include "tests/support/temp_dir.h"
#include "tools/play/autoplay.h"
#include "tools/play/game_layer.h"
#include "tools/play/play_config.h"
#include "tools/story/story_compiler.h"
#include "tools/story/story_db.h"

namespace koma::bench {

namespace fs = std::filesystem;

inline fs::path BuiltDemoGame() { return fs::path(KOMA_BINARY_DIR) / "games" / "demo"; }

// The generated story of the data benchmarks with its last cut made the end marker.
inline tools::Story GeneratedStoryToTheEnd(int cuts) {
  tools::Story story = GenerateStory(cuts);
  tools::StoryRow& last = story.rows[tools::kTextTable].back();
  last.values[tools::kTextNoColumn] = int64_t(-1);
  for (int l = 0; l < 4; ++l) {
    last.values[size_t(tools::NameColumn(l))] = std::string();
    last.values[size_t(tools::DialogColumn(l))] = std::string("pass-exit");
  }
  return story;
}

// The source text of a reading story: scenes of `sceneCuts` cuts (at least 100), each opening
// with its title board, a clearing pass that sets the stage, then lines of the two characters
// in turn, voiced when `voiced`, with a pass every 50 cuts, a CG from the 40th cut to the
// 70th, a sound effect, a decorative object, a shade and a change of background; the last cut
// ends the story.
inline std::string ReadingStorySource(int cuts, int sceneCuts, bool voiced) {
  struct Place {
    const char* name;
    const char* bg;
    const char* bg2;
    const char* bgm;
    const char* cg;
  };
  static const Place kPlaces[] = {{"Dusk", "bg_dusk", "bg_room", "bgm_dusk", "ev_0a"},
                                  {"Festival", "bg_street_night", "bg_dusk", "bgm_festival", "ev_0b"},
                                  {"Home", "bg_room", "bg_street_night", "bgm_home", "ev_1a"}};
  static const char* const kFaces[] = {"nor", "smile", "laugh", "surprise", "blush"};
  static const char* const kMotions[] = {"nod", "idle2", "think", "bow"};
  const auto model = [](const char* who, const char* pose, int x, const char* face, const char* mtn) {
    return std::string("model name=") + who + " pose=" + pose + " visible=true posX=" + std::to_string(x) +
           " posY=0 scale=1 fintime=0.5 idle=idle mtn=" + mtn + " mtnLoop=idle face=" + face +
           " head=nor eye=nor breath=nor ear=nor tail=nor hair=wind opaValue=1\n";
  };
  std::string s;
  int voice[2] = {0, 0};
  for (int cut = 0; cut < cuts; ++cut) {
    const int scene = cut / sceneCuts, at = cut % sceneCuts;
    const Place& place = kPlaces[scene % 3];
    if (cut == cuts - 1) {
      s += "*\nend\n";
      break;
    }
    if (at == 0) {
      s += "*\nscene " + std::to_string(scene % 65534 + 1) + " " + place.name + std::to_string(scene) + " " + place.bg +
           "\n";
      continue;
    }
    if (at == 1 || at % 50 == 0) {
      s += "*\npass 1" + std::string(at == 1 ? " clear" : "") + "\n";
      if (at == 1) {
        s += std::string("bg image=") + place.bg + " isFadeIn=true\n";
        s += std::string("bgm isEnable=true clip=") + place.bgm + " loopEn=true isFadeIn=true\n";
        s += "particle isEnable=false particleType=rain\n";
        s += model("mori", "miko", -360, "nor", "idle");
      }
      continue;
    }
    const int who = at % 2;  // 0 mori, 1 ruri
    const char* name = who ? "ruri" : "mori";
    s += "* l2dname=" + std::string(name);
    if (voiced) {
      char file[16];
      std::snprintf(file, sizeof file, "%s_%03d", name, voice[who] % (who ? 22 : 29) + 1);
      ++voice[who];
      s += std::string(" l2dvoice=") + file;
    }
    s += std::string("\nname: ") + (who ? "Ruri" : "Mori") + "\n";
    s += "text: Line " + std::to_string(at) + " of scene " + std::to_string(scene) +
         ", read aloud while the evening goes on.\n";
    if (at % 9 == 0) s += "  | And a second line of the same cut, after a break.\n";
    if (at == 2) s += model("ruri", "casual", 360, "smile", "wave");
    else if (at % 7 == 0)
      s += model(name, who ? "casual" : "miko", who ? 360 : -360, kFaces[at / 7 % 5], kMotions[at / 7 % 4]);
    if (at == 40) s += std::string("cg isEnable=true image=") + place.cg + " isFadeIn=true\n";
    if (at == 70) s += std::string("cg isEnable=false image=") + place.cg + " isFadeIn=true\n";
    if (at == 80) s += "se isEnable=true clip=se_chime loopEn=false\n";
    if (at == 83)
      s += "sdobj isEnable=true image=lantern startPosX=-200 startPosY=100 endPosX=200 endPosY=100 fintime=4 "
           "isFadeIn=true\n";
    if (at == 95) s += "sdobj isEnable=false image=lantern isFadeIn=true\n";
    if (at == 85) s += "fgshade isEnable=true image=vignette color=1 startAlpha=0 endAlpha=0.6 fintime=1\n";
    if (at == 97) s += "fgshade isEnable=false image=vignette\n";
    if (at == sceneCuts / 2 + 5) s += std::string("bg image=") + place.bg2 + " isFadeIn=true\n";
  }
  return s;
}

inline tools::Story ReadingStory(int cuts, int sceneCuts, bool voiced) {
  if (sceneCuts < 100) throw std::invalid_argument("a scene of the reading story has at least 100 cuts");
  tools::CompileResult compiled = tools::CompileStory({{"reading.story", ReadingStorySource(cuts, sceneCuts, voiced)}});
  if (!compiled.errors.empty()) throw std::runtime_error(compiled.errors.front().ToString());
  return std::move(compiled.story);
}

// The demo game copied to `folder` with `story` as its script, keyed with the game's key (the
// story sources are left out: the script no longer comes from them).
inline void WriteGameFolder(const fs::path& folder, const tools::Story& story) {
  if (!fs::is_directory(BuiltDemoGame() / "scenes"))
    throw std::runtime_error(BuiltDemoGame().string() + ": build the demo game first (target demo_game)");
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(BuiltDemoGame())) {
    const fs::path name = entry.path().filename();
    if (name == "gamedata.db" || name == "story") continue;
    fs::copy(entry.path(), folder / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  tools::PlayConfig config;
  std::string error;
  if (!tools::PlayConfig::Load(folder, config, error)) throw std::runtime_error(error);
  tools::WriteStoryDatabase(story, folder / "gamedata.db", config.dbKey);
}

// A game folder with `story` under this process's temporary folder, written once per name.
inline fs::path GameWith(const std::string& name, const std::function<tools::Story()>& story) {
  const fs::path folder = testing::ProcessTempDir() / name;
  if (!fs::exists(folder / "gamedata.db")) WriteGameFolder(folder, story());
  return folder;
}

// An engine on `platform` for a game folder and a data folder (made if missing), with its log
// and key-value store in the data folder and the settings of the game's game.ini, as
// `koma play` makes it.
inline std::unique_ptr<engine::Engine> HeadlessGameEngine(engine::headless::HeadlessPlatform& platform,
                                                          const fs::path& game, const fs::path& dataDir) {
  fs::create_directories(dataDir);
  engine::GameConfig config;
  std::string error;
  if (!engine::GameConfig::Load(game, config, error)) throw std::runtime_error(error);
  auto made = std::make_unique<engine::Engine>(&platform, engine::Paths{game, dataDir});
  made->log.OpenFile(dataDir / "koma.log");
  made->prefs.Open(dataDir / "prefs.json");
  for (const std::string& section : config.file.Sections())
    for (const std::string& key : config.file.Keys(section))
      made->settings[section + "." + key] = *config.file.Get(section, key);
  return made;
}

// The story scene of a game folder run in-process on the headless platform, set up as
// `koma play --headless --scene gamestart --cut N [--autoplay]` sets it up, with frames of
// 1/60 s stepped by the caller.
class StorySession {
 public:
  static constexpr double kFrame = 1.0 / 60;

  // `beforeStart` sets the engine up further before the scene loads (services of its own).
  StorySession(const fs::path& game, const fs::path& dataDir, int handOverCut, bool autoplay,
               const std::function<void(engine::Engine&)>& beforeStart = {})
      : platform_(engine::headless::HeadlessOptions{}) {
    engine_ = HeadlessGameEngine(platform_, game, dataDir);
    if (beforeStart) beforeStart(*engine_);
    engine_->settings[game::pref_keys::kRunAutoplay] = autoplay ? "1" : "0";
    if (autoplay) engine_->SetService<game::StoryDriver>(std::make_shared<tools::AutoplayDriver>(engine_->app));
    engine_->settings[game::pref_keys::kRunHeadless] = "1";
    engine_->prefs.SetInt(game::pref_keys::kCutNo, handOverCut);
    engine_->prefs.SetInt(game::pref_keys::kSceneNo, 0);
    engine_->prefs.SetString(game::pref_keys::kSceneName, "");
    engine::InstallRenderPipeline(*engine_);
    tools::InstallGameLayer(*engine_);
    if (!engine_->LoadSceneNow("gamestart")) throw std::runtime_error(engine_->error());
    platform_.Start(*engine_);
    Frame();
    engine::GameObject* dataBase = engine_->scene()->FindWithTag("DataBase");
    director = engine_->scene()->FindWithTag("DirectorSystem")->GetComponent<game::DirectorCtrl>();
    cursor = dataBase->GetComponent<game::DataLink>();
    typewriter = engine_->scene()->Find("UIPanel")->GetComponent<game::TypeWriterEffect>();
    if (!director || !cursor || !typewriter) throw std::runtime_error("the story scene lacks its director");
    // The restore runs 0.1 s after the start.
    for (int i = 0; i < 12; ++i) Frame();
    if (!engine_->error().empty()) throw std::runtime_error(engine_->error());
  }

  engine::Engine& engine() { return *engine_; }
  void Frame() { engine_->Frame(kFrame); }
  void DrawNextFrame() { platform_.DrawNextFrame(); }  // the next frame is drawn offscreen
  // Frames until `done` holds, at most `limit`; false when it never did.
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  game::DirectorCtrl* director = nullptr;
  game::DataLink* cursor = nullptr;
  game::TypeWriterEffect* typewriter = nullptr;

 private:
  engine::headless::HeadlessPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace koma::bench
