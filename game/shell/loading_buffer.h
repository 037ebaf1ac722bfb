// LoadingBuffer: the driver of the loading scene, the start scene and the way into the story.
// When it starts, it schedules, exactly once, the switch waitCD seconds later to the scene the
// DataTransfer of its object hands over (the story when asked for, otherwise the title), and a
// worker thread meanwhile brings the data directory's copies of the packaged databases
// (rsinfo.db, then gamedata.db) in step with the game folder (RefreshPackagedCopy) and derives
// the keys of all four databases (PrepareDatabaseKeys), so that the next scene's first frame
// opens them without paying for a derivation. The switch waits for the worker when it is not
// done by then. A copy that cannot be made ends the run with the error.
//
// The key of the databases is the name of the scene's object tagged "EffTotal". The worker
// touches only the files and the key cache; the flags and the switch stay on the main thread. A
// headless run (the setting "run.headless") waits for the worker in the first frame, so that its
// frames repeat exactly.
#pragma once

#include "engine/core/component.h"

namespace koma::game {

class LoadingBuffer : public engine::Component {
  KOMA_COMPONENT(LoadingBuffer)
 public:
  void Start() override;
  void Reflect(engine::FieldVisitor& v) override;

  float waitCD = 1.0f;            // seconds between the scene's start and the switch
  bool loadingStart = false;      // the switch has been scheduled
  bool androidResLoaded = false;  // rsinfo.db (and gamedata.db) are in place

 private:
  engine::Task LoadResForAndroid();
  // Switches once both the wait is over and the databases are in place.
  void LoadOpenThemeWhenReady();
  void LoadOpenTheme();

  bool waitOver_ = false;
};

}  // namespace koma::game
