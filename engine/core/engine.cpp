// The engine context and its frame loop.
#include "engine/core/engine.h"

#include <system_error>

#include "engine/audio/audio_components.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/scene_loader.h"
#include "engine/particles/particle_components.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/video/video_components.h"

namespace koma::engine {

namespace {
// The sound device of an engine without a platform (unit tests): silent, positions kept.
struct FallbackAudio {
  SilentAudioDevice device;
};
}  // namespace

Engine::Engine(Platform* platform, Paths paths)
    : app(platform), platform_(platform), paths_(std::move(paths)), assets_(paths_.gameFolder) {
  RegisterRenderComponents(registry);
  RegisterAudioComponents(registry);
  RegisterVideoComponents(registry);
  RegisterParticleComponents(registry);
  RegisterPhysicsComponents(registry);
  if (!platform_) SetService(std::make_shared<FallbackAudio>());
}

Engine::~Engine() {
  // Components release textures and voices through the platform, so they go first.
  scene_.reset();
}

RenderDevice* Engine::renderer() const { return platform_ ? &platform_->renderer() : nullptr; }

AudioDevice* Engine::audio() const {
  if (platform_) return &platform_->audio();
  return &service<FallbackAudio>()->device;
}

std::filesystem::path Engine::SceneFile(const std::string& name) const { return SceneFileIn(paths_.gameFolder, name); }

std::filesystem::path Engine::SceneFileIn(const std::filesystem::path& gameFolder, const std::string& name) {
  return gameFolder / "scenes" / (name + ".xml");
}

void Engine::LoadScene(const std::string& name) { pendingScene_ = name; }

bool Engine::LoadSceneNow(const std::string& name) {
  // A scene name comes from the command line, game.ini, scene files and the player's own
  // records alike; whichever it is, it names a file inside scenes/ and nothing else.
  if (!IsPlainFileName(name)) {
    Fail("the scene name \"" + name + "\" is not a plain name of a file in " + (paths_.gameFolder / "scenes").string());
    return false;
  }
  // The old scene goes first: its components close what the new scene's will open again.
  scene_.reset();
  SceneLoadResult result = LoadSceneFile(*this, SceneFile(name), name);
  if (!result.scene) {
    Fail(result.error);
    return false;
  }
  scene_ = std::move(result.scene);
  return true;
}

Scene& Engine::SetScene(std::unique_ptr<Scene> scene) {
  scene_.reset();
  scene_ = std::move(scene);
  return *scene_;
}

bool Engine::IsSecret(std::string_view text) const {
  if (text.empty()) return false;
  for (const auto& [name, value] : settings) {
    const bool secretName = name.ends_with("key") || name.ends_with("password");
    if (secretName && value == text) return true;
  }
  return false;
}

void Engine::Fail(const std::string& message) {
  if (error_.empty()) error_ = message;
  app.Quit(1);
}

void Engine::SwitchPendingScene() {
  if (!pendingScene_) return;
  std::string name = std::move(*pendingScene_);
  pendingScene_.reset();
  LoadSceneNow(name);
}

void Engine::Frame(double realSeconds) {
  input.BeginFrame();
  if (platform_) platform_->PollEvents(*this);
  const int fixedSteps = time.Advance(realSeconds);
  if (scene_) {
    scene_->StartPending();
    for (int i = 0; i < fixedSteps; ++i) scene_->FixedUpdate();
    scene_->Update();
    scene_->RunTimersAndTasks();
    scene_->LateUpdate();
  }
  for (const auto& step : serviceFrameSteps) step(*this);
  if (AudioDevice* device = audio()) device->Update(time.unscaledDeltaTime);
  if (platform_ && platform_->ShouldRender(*this) && renderFrame && scene_) renderFrame(*this);
  if (platform_) platform_->AfterFrame(*this);
  if (scene_) scene_->FlushDestroyed();
  if (app.quitting()) {
    if (scene_) scene_->ApplicationQuit();
    return;
  }
  SwitchPendingScene();
}

int Engine::Run() {
  while (!app.quitting()) Frame(platform_ ? platform_->NextFrameDelta(*this) : time.fixedDeltaTime);
  return app.exitCode();
}

}  // namespace koma::engine
