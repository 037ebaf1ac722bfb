// The loading scene's copy and key task on a worker thread and its one switch to the scene
// handed over.
#include "game/shell/loading_buffer.h"

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/data/data_base_path_define.h"
#include "game/data/data_service.h"
#include "game/data/packaged_copy.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/pref_keys.h"
#include "game/data/story/rs_path_define.h"
#include "game/shell/scene_define.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::game {
namespace {

// The packaged databases, the pictures first as the title needs them.
std::vector<PackagedCopy> PackagedCopiesFor(const DataServiceSetup& setup) {
  std::vector<PackagedCopy> jobs;
  for (const char* name : {RSPathDefine::RS_DATA_NAME, DataBasePathDefine::GAME_DATA_BASE_NAME})
    jobs.push_back({setup.gameFolder / name, setup.persistentDataPath / name, setup.keyText});
  return jobs;
}

// What the worker did: the error of the first copy that fails (empty when all are in place and
// every key is derived) and the lines for the main thread to log.
struct RefreshResult {
  std::string error;
  std::vector<std::string> logLines;
};

RefreshResult RefreshAll(const std::vector<PackagedCopy>& jobs, const DataServiceSetup& setup) {
  RefreshResult result;
  try {
    for (const auto& job : jobs)
      if (RefreshPackagedCopy(job) == CopyOutcome::kInUse) result.logLines.push_back(InUseLogLine(job.copy));
    PrepareDatabaseKeys(setup);
  } catch (const DataServiceError& e) {
    result.error = e.what();
  }
  return result;
}

bool IsHeadless(const engine::Engine& engine) {
  const auto setting = engine.settings.find(pref_keys::kRunHeadless);
  return setting != engine.settings.end() && setting->second == "1";
}

bool IsSceneToOpen(const std::string& target) {
  return target == sceneDefine::OPENING_SCENE || target == sceneDefine::PLAYING_SCENE;
}

}  // namespace

void LoadingBuffer::Reflect(engine::FieldVisitor& v) {
  v.Field("waitCD", waitCD);
  v.Field("loadingStart", loadingStart);
  v.Field("androidResLoaded", androidResLoaded);
}

// The wait runs alongside the worker rather than after it, so that the copies' soundness check
// and the key derivations cost the player no time of their own.
void LoadingBuffer::Start() {
  waitOver_ = false;
  Invoke(
      [this] {
        waitOver_ = true;
        LoadOpenThemeWhenReady();
      },
      waitCD);
  loadingStart = true;
  StartTask(LoadResForAndroid());
}

engine::Task LoadingBuffer::LoadResForAndroid() {
  DataServiceSetup setup;
  try {
    setup = DataServiceSetupFrom(engine());
  } catch (const DataServiceError& e) {
    engine().Fail(e.what());
    co_return;
  }
  setup.log = nullptr;  // the engine's log is the main thread's
  setup.prefs = nullptr;
  // The future's destructor waits for the worker, so a scene left early never frees what it uses.
  std::future<RefreshResult> refresh = std::async(std::launch::async, RefreshAll, PackagedCopiesFor(setup), setup);
  // A headless run advances fixed frames and must repeat exactly, so it takes the copy within
  // the first frame rather than in whichever frame the worker happens to finish.
  if (IsHeadless(engine())) refresh.wait();
  co_await engine::WaitUntil{
      [&refresh] { return refresh.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
  const RefreshResult result = refresh.get();
  for (const std::string& line : result.logLines) engine().log.Write(line);
  if (!result.error.empty()) {
    engine().Fail(result.error);
    co_return;
  }
  androidResLoaded = true;
  LoadOpenThemeWhenReady();
}

void LoadingBuffer::LoadOpenThemeWhenReady() {
  if (waitOver_ && androidResLoaded) LoadOpenTheme();
}

void LoadingBuffer::LoadOpenTheme() {
  auto* transfer = gameObject().GetComponent<DataTransfer>();
  std::string target = transfer ? transfer->GetLoadingSceneTransfered() : std::string();
  if (!IsSceneToOpen(target)) target = sceneDefine::OPENING_SCENE;
  toolkit::UIToolkit::Of(engine()).packages().RemoveAllPackages();
  engine().LoadScene(target);
}

}  // namespace koma::game
