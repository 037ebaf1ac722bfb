// Shared by the player-record tests: a story scene built in code with the shared data object
// (cut cursor and player-record link), a main camera with the screenshot controller drawing a
// stage of one solid picture, and a UI camera beside it drawing a picture of its own on the
// layer "UI". The engine runs either without a platform (nothing can be drawn) or on the
// headless platform, whose offscreen renderer starts at the first capture.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_platform.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/screen_shot_ctrl.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/data_link.h"
#include "tests/game/data/data_test_support.h"

namespace koma::game::testing {

namespace fs = std::filesystem;

inline const engine::Color kStageGreen{0, 1, 0, 1};
inline const engine::Color kUiRed{1, 0, 0, 1};

struct SceneOptions {
  bool mainCamera = true;      // an object tagged "MainCamera" with a camera
  bool screenShotCtrl = true;  // the controller on it
};

class RecordsWorld {
 public:
  // `screen`: the headless window in pixels; none: an engine without a platform.
  explicit RecordsWorld(std::optional<engine::IntSize> screen = engine::IntSize{1280, 720}) {
    if (screen) {
      engine::headless::HeadlessOptions options;
      options.window = *screen;
      platform = std::make_unique<engine::headless::HeadlessPlatform>(options);
    }
    engine = std::make_unique<engine::Engine>(platform.get(), engine::Paths{f.gameDir(), f.dataDir()});
    engine->log.SetStderr(false);
    engine->log.AddListener([this](std::string_view line) { log.emplace_back(line); });
  }
  ~RecordsWorld() { engine.reset(); }

  // The packaged story: `rows` dialogue rows, "line N" at cut N.
  void Story(int rows) {
    auto setup = f.setup();
    setup.persistentDataPath = f.gameDir();
    {
      DataService ds(setup, "userinfo.db");  // a name that is not copied: written in place
      TableQueries tables(ds.connection());
      tables.CreateTable<directorText>();
      ForEachElementRecord([&]<class R>() { tables.CreateTable<R>(); });
      ds.connection().InTransaction([&] {
        for (int i = 0; i < rows; ++i) Put(ds, Line(i, i, "Mori", "line " + std::to_string(i)));
      });
    }
    fs::rename(f.gameDir() / "userinfo.db", f.gameDir() / "gamedata.db");
  }

  // Builds the story scene and runs one frame, which starts every component.
  void Build(const SceneOptions& options = {}, const std::string& key = kTestKey) {
    auto scene = std::make_unique<engine::Scene>(*engine, "gamestart");
    scene->CreateObject(key)->SetTag("EffTotal");
    dataBase = scene->CreateObject("DataBase");
    dataBase->SetTag("DataBase");
    dataBase->AddComponent<DataTransfer>();
    dataBase->AddComponent<DataLink>();
    dataBase->AddComponent<UserIOLink>();

    if (options.mainCamera) {
      engine::GameObject* cameraObject = scene->CreateObject("StageCamera");
      cameraObject->SetTag("MainCamera");
      stageCamera = cameraObject->AddComponent<engine::Camera>();
      stageCamera->orthographicSize = 540;  // one world unit per pixel of a 1080-pixel screen
      stageCamera->layers = {"Default"};
      if (options.screenShotCtrl) shots = cameraObject->AddComponent<ScreenShotCtrl>();
    }
    stage = Picture(*scene, "Stage", "Default", kStageGreen, 4000, 4000);

    engine::GameObject* uiObject = scene->CreateObject("UICamera");
    auto* uiCamera = uiObject->AddComponent<engine::Camera>();
    uiCamera->orthographicSize = 540;
    uiCamera->layers = {"UI"};
    uiCamera->depth = 100;
    uiCamera->clearMode = "none";
    Picture(*scene, "UIPanel", "UI", kUiRed, 400, 400);

    engine->SetScene(std::move(scene));
    engine->Frame(1.0 / 60);
  }

  // A picture of one colour on `layer`, centred on the origin.
  static engine::PictureLayer* Picture(engine::Scene& scene, const std::string& name, const std::string& layer,
                                       engine::Color color, int width, int height) {
    engine::GameObject* object = scene.CreateObject(name);
    object->SetLayer(layer);
    auto* picture = object->AddComponent<engine::PictureLayer>();
    auto texture = engine::Texture::Create(width, height);
    texture->Fill(color);
    picture->SetTexture(texture);
    return picture;
  }

  void PaintStage(engine::Color color) { stage->texture()->Fill(color); }

  UserIOLink& link() const { return *dataBase->GetComponent<UserIOLink>(); }
  DataLink& cursor() const { return *dataBase->GetComponent<DataLink>(); }
  DataService& db() const { return *link().dataService(); }
  fs::path saveDir() const { return f.dataDir() / "ScreenShot"; }
  fs::path dataDir() const { return f.dataDir(); }

  // The cursor at `cut` in scene `sceneNo` named `sceneName`.
  void At(int cut, int sceneNo = 1, const std::string& sceneName = "Gate") {
    cursor().SetCutNo(cut);
    cursor().SetSceneInfo(sceneNo, sceneName);
  }

  int LinesLogged(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

  DataFixture f;
  std::unique_ptr<engine::headless::HeadlessPlatform> platform;
  std::unique_ptr<engine::Engine> engine;
  std::vector<std::string> log;
  engine::GameObject* dataBase = nullptr;
  engine::Camera* stageCamera = nullptr;
  ScreenShotCtrl* shots = nullptr;
  engine::PictureLayer* stage = nullptr;
};

// A screenshot file decoded; fails the test when it is not a valid JPEG.
inline engine::DecodedImage ReadJpeg(const fs::path& file) {
  engine::DecodedImage image;
  auto bytes = engine::ReadFileBytes(file);
  EXPECT_TRUE(bytes) << file;
  if (!bytes) return image;
  EXPECT_EQ(engine::DetectImageFormat(bytes->data(), bytes->size()), engine::ImageFormat::kJpeg) << file;
  std::string error;
  EXPECT_TRUE(engine::DecodeJpeg(bytes->data(), bytes->size(), 1, image, &error)) << file << ": " << error;
  return image;
}

// The colour at (x, y) of a decoded picture, 0..255 per channel.
inline std::array<int, 3> PixelAt(const engine::DecodedImage& image, int x, int y) {
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

// Near a colour given 0..1 per channel, within what JPEG at quality 20 keeps of a flat area.
inline bool Near(const std::array<int, 3>& pixel, engine::Color color, int tolerance = 24) {
  const int want[3] = {int(color.r * 255), int(color.g * 255), int(color.b * 255)};
  for (int i = 0; i < 3; ++i)
    if (std::abs(pixel[i] - want[i]) > tolerance) return false;
  return true;
}

// Files in `dir` whose name contains `part`.
inline std::vector<std::string> FilesWith(const fs::path& dir, const std::string& part) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().filename().string().find(part) != std::string::npos) out.push_back(entry.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

// `expected` with the time stamp of `written`: a written row is compared whole except for the
// moment it was written, which no test knows in advance.
template <class R>
R StampedAs(R expected, const R& written) {
  expected.TimeStamp = written.TimeStamp;
  return expected;
}

}  // namespace koma::game::testing
