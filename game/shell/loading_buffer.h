// LoadingBuffer: the driver of the loading scene, the start scene and the way into the story.
// When it starts, a worker thread brings the data directory's copies of the packaged databases
// (rsinfo.db, then gamedata.db) in step with the game folder (RefreshPackagedCopy) while the
// scene keeps drawing; once they are in place it schedules, exactly once, the switch waitCD
// seconds later to the scene the DataTransfer of its object hands over: the story when asked
// for, otherwise the title. A copy that cannot be made ends the run with the error.
//
// The key of the copies is the name of the scene's object tagged "EffTotal". The worker touches
// only the files; the flags and the switch stay on the main thread. A headless run (the setting
// "run.headless") waits for the worker in the first frame, so that its frames repeat exactly.
#pragma once

#include "engine/core/component.h"

namespace koma::game {

class LoadingBuffer : public engine::Component {
  KOMA_COMPONENT(LoadingBuffer)
 public:
  void Start() override;
  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;

  float waitCD = 1.0f;            // seconds between the databases being ready and the switch
  bool loadingStart = false;      // the switch has been scheduled
  bool androidResLoaded = false;  // rsinfo.db (and gamedata.db) are in place

 private:
  engine::Task LoadResForAndroid();
  void LoadOpenTheme();
};

}  // namespace koma::game
