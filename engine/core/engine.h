// The engine context: time, input, the log, paths and assets, the key-value store, random
// numbers, the component registry, the application and the current scene, with the frame loop
// that drives them. There is no global instance: tests make as many engines as they like.
//
// One frame (Engine::Frame), in order: platform events into input; the clocks advance; pending
// components start; fixed steps; Update; timers and tasks; LateUpdate; the services' frame
// steps; audio positions advance; the frame is drawn if the platform wants it; the platform's
// after-frame step; destroyed objects are removed; a requested scene switch replaces the whole
// scene; a quit ends the run.
#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/assets.h"
#include "engine/core/input.h"
#include "engine/core/kv_store.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/platform.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace koma::engine {

class RenderDevice;
class AudioDevice;

class Engine {
 public:
  // `platform` may be null (unit tests): nothing is drawn and audio is silent.
  Engine(Platform* platform, Paths paths);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time time;
  Input input;
  Log log;
  Random random;
  KeyValueStore prefs;
  Registry registry;
  Application app;
  // The game's settings (game.ini) as "section.key" -> value. Scene files may use them as
  // "${section.key}" in any attribute; settings whose key ends in "key" or "password" are
  // secrets, which state reports and messages never show.
  std::map<std::string, std::string> settings;
  bool IsSecret(std::string_view text) const;
  const Paths& paths() const { return paths_; }
  const Assets& assets() const { return assets_; }

  Platform* platform() const { return platform_; }
  RenderDevice* renderer() const;
  AudioDevice* audio() const;

  // The current scene; null before the first load.
  Scene* scene() const { return scene_.get(); }
  // Asks for the scene `name` (the game folder's scenes/NAME.xml) to replace the current one at
  // the end of this frame. The last request of a frame wins.
  void LoadScene(const std::string& name);
  // Loads a scene now (start-up, tests); false with `error()` set when it cannot be loaded.
  bool LoadSceneNow(const std::string& name);
  // Installs a scene built in code (tests), replacing the current one now.
  Scene& SetScene(std::unique_ptr<Scene> scene);
  std::filesystem::path SceneFile(const std::string& name) const;
  // The file of the scene `name` in a game folder, for those who need it before an engine exists.
  static std::filesystem::path SceneFileIn(const std::filesystem::path& gameFolder, const std::string& name);

  // Runs one frame of `realSeconds`.
  void Frame(double realSeconds);
  // Runs frames until the application quits; returns its exit code.
  int Run();

  // A fatal error (a scene file that cannot be loaded): logged to stderr, ends the run with
  // exit code 1. Empty while all is well.
  const std::string& error() const { return error_; }
  void Fail(const std::string& message);

  // Called by the platform's renderer for each drawn frame; set by the render layer.
  std::function<void(Engine&)> renderFrame;
  // Finds a UI object by its path of names from the UI root and gives its centre in design
  // units; installed by the UI toolkit (the headless input script clicks through it).
  std::function<std::optional<Vec2>(std::string_view path)> locateUiObject;

  // Per-frame steps of the services, run in the order added after the scene's LateUpdate,
  // whatever scene is loaded (speech handing what it made to the audio device).
  std::vector<std::function<void(Engine&)>> serviceFrameSteps;

  // Per-engine services that higher layers attach (the UI toolkit's packages, fonts, …).
  template <class T>
  T* service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : std::any_cast<std::shared_ptr<T>>(it->second).get();
  }
  template <class T>
  T& SetService(std::shared_ptr<T> service) {
    services_[typeid(T)] = service;
    return *service;
  }

 private:
  void SwitchPendingScene();
  Platform* platform_;
  Paths paths_;
  Assets assets_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingScene_;
  std::string error_;
  std::unordered_map<std::type_index, std::any> services_;
};

}  // namespace koma::engine
