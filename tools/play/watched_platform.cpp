// Watching and rebuilding the sources on a thread of their own, applying on the main thread.
#include "tools/play/watched_platform.h"

#include <ostream>

#include "game/director/loading_scene_switch.h"

namespace koma::tools {

WatchedPlatform::WatchedPlatform(engine::Platform& inner, const std::filesystem::path& gameFolder, bool pace,
                                 std::ostream& out, std::ostream& err)
    : PlatformWrapper(inner), gameFolder_(gameFolder), pace_(pace), out_(out), err_(err), watch_(gameFolder) {
  // Read before the thread starts, because each later look on that thread writes the flag again.
  if (watch_.truncated())
    err_ << "koma play: warning: --watch watches only the first " << SourceWatch::kMaxFiles << " files of "
         << (gameFolder_ / "story").string() << " and " << (gameFolder_ / "pictures").string() << "\n";
  // The watch took the present sources as built, so databases already out of date must be found
  // here to get a first rebuild.
  thread_ = std::jthread([this](std::stop_token stop) { WatchSources(stop, StaleSources(gameFolder_)); });
}

double WatchedPlatform::NextFrameDelta(engine::Engine& e) {
  const double delta = inner_.NextFrameDelta(e);
  if (!pace_) return delta;
  const auto now = SourceWatch::Clock::now();
  if (!firstFrame_) firstFrame_ = now;
  gameSeconds_ += delta;
  // The deadline counts from the first frame, so sleep errors do not add up: at 1/60 s a frame,
  // the 60th returns about 1 s after the start. After a slow frame the sleeps shrink or vanish
  // until the game catches up.
  std::this_thread::sleep_until(*firstFrame_ + std::chrono::duration_cast<SourceWatch::Clock::duration>(
                                                   std::chrono::duration<double>(gameSeconds_)));
  return delta;
}

void WatchedPlatform::AfterFrame(engine::Engine& e) {
  inner_.AfterFrame(e);
  std::deque<Report> reports;
  {
    // The lock covers only the swap, so the watch thread can post while reports are applied.
    std::lock_guard lock(mutex_);
    reports.swap(reports_);
  }
  for (const Report& report : reports) {
    if (report) Apply(e, *report);
    else e.log.Write("Sources changed: rebuilding");
  }
  overlay_.Keep(e);
}

void WatchedPlatform::WatchSources(std::stop_token stop, SourceChange unbuilt) {
  SourceChange change = unbuilt;
  while (!stop.stop_requested()) {
    if (change.any()) {
      // Poll gives a change once, so a failed build is carried over: if the story failed and then
      // a picture changes, both are rebuilt. A failure alone is not retried until something
      // changes.
      change.story |= unbuilt.story;
      change.pictures |= unbuilt.pictures;
      Post(std::nullopt);
      RebuildReport report = RebuildSources(gameFolder_, change);
      unbuilt = report.built ? SourceChange{} : change;
      Post(std::move(report));
    }
    {
      std::unique_lock lock(mutex_);
      // The predicate is never true, so the wait ends by timeout or at once on a stop request.
      wake_.wait_for(lock, stop, SourceWatch::kInterval, [] { return false; });
    }
    change = watch_.Poll(SourceWatch::Clock::now());
  }
}

void WatchedPlatform::Post(Report report) {
  std::lock_guard lock(mutex_);
  reports_.push_back(std::move(report));
}

void WatchedPlatform::Apply(engine::Engine& e, const RebuildReport& report) {
  if (!report.built) {
    err_ << report.errors;
    e.log.Write("Sources not built");
    overlay_.SetMessage(report.errors);
    return;
  }
  out_ << report.info;
  e.log.Write("Sources rebuilt");
  overlay_.SetMessage({});
  // A rebuild of pictures alone reopens the story too.
  if (e.scene()) game::ReopenStoryAtReadCut(*e.scene());
}

}  // namespace koma::tools
