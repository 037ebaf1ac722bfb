// WatchedPlatform: `koma play --watch`, as a platform around any other. After each frame it asks
// the source watch whether the game folder's story or picture sources have changed; when they
// have, a worker thread builds their databases again while the frames go on, and once it is done
// the main thread applies the result between two frames: a failed build prints its file:line
// messages on the console and shows them in the window (BuildErrorOverlay) while the game goes
// on with the last good build; a good one clears the message and opens the story again at the
// cut being read, which takes the new databases. Changes made while a build runs are taken by
// the next one, and sources that failed to build are built again with the next change of any
// source, so that a good picture pack cannot hide a story still broken. Databases that are
// already missing or older than their sources when the run starts are built after its first
// frame, so that a maker who edited before starting plays what they wrote.
//
// A headless run keeps its fixed frame time, but with --watch its game time does not run ahead
// of the wall clock: each frame waits until as much wall time as game time has passed since the
// first. Edits come from outside the run at wall-clock moments, so this makes "within a second"
// mean the same in game time and in wall time. Log lines: "Sources changed: rebuilding",
// "Sources rebuilt", "Sources not built".
#pragma once

#include <chrono>
#include <future>
#include <iosfwd>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/platform.h"
#include "tools/play/build_error_overlay.h"
#include "tools/play/source_rebuild.h"
#include "tools/play/source_watch.h"

namespace koma::tools {

class WatchedPlatform : public engine::Platform {
 public:
  // `pace`: keep game time from running ahead of the wall clock (headless runs).
  WatchedPlatform(engine::Platform& inner, const std::filesystem::path& gameFolder, bool pace, std::ostream& out,
                  std::ostream& err);
  ~WatchedPlatform() override;

  void PollEvents(engine::Engine& e) override { inner_.PollEvents(e); }
  double NextFrameDelta(engine::Engine& e) override;
  bool ShouldRender(engine::Engine& e) override { return inner_.ShouldRender(e); }
  void AfterFrame(engine::Engine& e) override;
  engine::RenderDevice& renderer() override { return inner_.renderer(); }
  engine::AudioDevice& audio() override { return inner_.audio(); }
  engine::IntSize screenSize() const override { return inner_.screenSize(); }
  engine::IntSize displaySize() const override { return inner_.displaySize(); }
  bool fullScreen() const override { return inner_.fullScreen(); }
  void SetResolution(int width, int height, bool fullScreen) override {
    inner_.SetResolution(width, height, fullScreen);
  }
  void OpenURL(const std::string& url) override { inner_.OpenURL(url); }
  engine::SystemLanguage systemLanguage() const override { return inner_.systemLanguage(); }

 private:
  void StartRebuild(engine::Engine& e, SourceChange change);
  void Apply(engine::Engine& e, const RebuildReport& report);

  engine::Platform& inner_;
  std::filesystem::path gameFolder_;
  bool pace_;
  std::ostream& out_;
  std::ostream& err_;
  SourceWatch watch_;
  std::future<RebuildReport> rebuild_;
  SourceChange unbuilt_;  // the sources of the last failed build, or stale at the start
  bool buildStale_;       // the start's stale sources are still to be built
  BuildErrorOverlay overlay_;
  std::optional<SourceWatch::Clock::time_point> firstFrame_;
  double gameSeconds_ = 0;  // summed frame time since the first frame
};

}  // namespace koma::tools
