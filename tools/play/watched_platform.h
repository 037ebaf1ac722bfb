// WatchedPlatform: `koma play --watch`, as a platform around any other. A watcher thread looks
// at the game folder's story and picture sources (SourceWatch) and, when they have changed,
// builds their databases again while the frames go on; after each frame the main thread takes
// what the thread reports: a failed build prints its file:line messages on the console and shows
// them in the window (BuildErrorOverlay) while the game goes on with the last good build; a good
// one clears the message and opens the story again at the cut being read, which takes the new
// databases. Changes made while a build runs are taken by the next one, and sources that failed
// to build are built again with the next change of any source, so that a good picture pack
// cannot hide a story still broken. Databases that are already missing or older than their
// sources when the run starts are built at once, so that a maker who edited before starting
// plays what they wrote. Looking at a large folder costs milliseconds, which is why even the
// looks stay off the main thread.
//
// A headless run keeps its fixed frame time, but with --watch its game time does not run ahead
// of the wall clock: each frame waits until as much wall time as game time has passed since the
// first. Edits come from outside the run at wall-clock moments, so this makes "within a second"
// mean the same in game time and in wall time. Log lines: "Sources changed: rebuilding",
// "Sources rebuilt", "Sources not built".
//
// The run ends only once a build under way has ended (a build writes whole files or none).
#pragma once

#include <condition_variable>
#include <deque>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/engine.h"
#include "tools/play/build_error_overlay.h"
#include "tools/play/platform_wrapper.h"
#include "tools/play/source_rebuild.h"
#include "tools/play/source_watch.h"

namespace koma::tools {

class WatchedPlatform : public PlatformWrapper {
 public:
  // `pace`: keep game time from running ahead of the wall clock (headless runs).
  WatchedPlatform(engine::Platform& inner, const std::filesystem::path& gameFolder, bool pace, std::ostream& out,
                  std::ostream& err);

  double NextFrameDelta(engine::Engine& e) override;
  void AfterFrame(engine::Engine& e) override;

 private:
  // What the watcher thread reports: a build started (nothing), or a build's result.
  using Report = std::optional<RebuildReport>;

  // The watcher thread: looks at the sources once per SourceWatch::kInterval and builds what
  // changed, until it is asked to stop.
  void WatchSources(std::stop_token stop, SourceChange unbuilt);
  void Post(Report report);
  void Apply(engine::Engine& e, const RebuildReport& report);

  std::filesystem::path gameFolder_;
  bool pace_;
  std::ostream& out_;
  std::ostream& err_;
  BuildErrorOverlay overlay_;
  std::optional<SourceWatch::Clock::time_point> firstFrame_;
  double gameSeconds_ = 0;  // summed frame time since the first frame

  std::mutex mutex_;  // guards reports_ and paces the watcher's waits
  std::condition_variable_any wake_;
  std::deque<Report> reports_;
  SourceWatch watch_;    // the watcher thread's alone once it runs
  std::jthread thread_;  // the last member: it stops and joins before the others go
};

}  // namespace koma::tools
