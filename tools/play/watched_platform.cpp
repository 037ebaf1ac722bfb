// Watching the sources between frames, rebuilding on a worker, applying on the main thread.
#include "tools/play/watched_platform.h"

#include <ostream>
#include <thread>

#include "game/director/loading_scene_switch.h"

namespace koma::tools {

WatchedPlatform::WatchedPlatform(engine::Platform& inner, const std::filesystem::path& gameFolder, bool pace,
                                 std::ostream& out, std::ostream& err)
    : inner_(inner),
      gameFolder_(gameFolder),
      pace_(pace),
      out_(out),
      err_(err),
      watch_(gameFolder),
      unbuilt_(StaleSources(gameFolder)),
      buildStale_(unbuilt_.any()) {
  if (watch_.truncated())
    err_ << "koma play: warning: --watch watches only the first " << SourceWatch::kMaxFiles << " files of "
         << (gameFolder_ / "story").string() << " and " << (gameFolder_ / "pictures").string() << "\n";
}

// A run that ends while a build runs waits for it: the build writes whole files or none.
WatchedPlatform::~WatchedPlatform() {
  if (rebuild_.valid()) rebuild_.wait();
}

double WatchedPlatform::NextFrameDelta(engine::Engine& e) {
  const double delta = inner_.NextFrameDelta(e);
  if (!pace_) return delta;
  const auto now = SourceWatch::Clock::now();
  if (!firstFrame_) firstFrame_ = now;
  gameSeconds_ += delta;
  std::this_thread::sleep_until(*firstFrame_ + std::chrono::duration_cast<SourceWatch::Clock::duration>(
                                                   std::chrono::duration<double>(gameSeconds_)));
  return delta;
}

void WatchedPlatform::AfterFrame(engine::Engine& e) {
  inner_.AfterFrame(e);
  if (rebuild_.valid()) {
    if (rebuild_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Apply(e, rebuild_.get());
  } else if (buildStale_) {
    buildStale_ = false;
    StartRebuild(e, {});
  } else if (const SourceChange change = watch_.Poll(SourceWatch::Clock::now()); change.any()) {
    StartRebuild(e, change);
  }
  overlay_.Keep(e);
}

void WatchedPlatform::StartRebuild(engine::Engine& e, SourceChange change) {
  e.log.Write("Sources changed: rebuilding");
  change.story |= unbuilt_.story;
  change.pictures |= unbuilt_.pictures;
  rebuild_ = std::async(std::launch::async, RebuildSources, gameFolder_, change);
}

void WatchedPlatform::Apply(engine::Engine& e, const RebuildReport& report) {
  unbuilt_ = report.built ? SourceChange{} : report.change;
  if (!report.built) {
    err_ << report.errors;
    e.log.Write("Sources not built");
    overlay_.SetMessage(report.errors);
    return;
  }
  out_ << report.info;
  e.log.Write("Sources rebuilt");
  overlay_.SetMessage({});
  if (e.scene()) game::ReopenStoryAtReadCut(*e.scene());
}

}  // namespace koma::tools
