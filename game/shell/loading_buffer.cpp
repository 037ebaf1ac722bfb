// The loading scene's copy task on a worker thread and its one switch to the scene handed over.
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
#include "game/data/sql_connection.h"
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

// The databases the next scene opens when it starts: the player's and the copies. Their keys are
// derived on the worker while the loading scene waits, so that the scene's first frame does not
// pay for them.
std::vector<std::filesystem::path> DatabasesOpenedNext(const DataServiceSetup& setup) {
  std::vector<std::filesystem::path> files;
  for (const char* name : {DataBasePathDefine::SYS_DATA_BASE_NAME, DataBasePathDefine::USER_DATA_BASE_NAME,
                           RSPathDefine::RS_DATA_NAME, DataBasePathDefine::GAME_DATA_BASE_NAME})
    files.push_back(setup.persistentDataPath / name);
  return files;
}

// Runs on the worker: the error of the first copy that fails, empty when all are in place.
std::string RefreshAll(const std::vector<PackagedCopy>& jobs, const std::vector<std::filesystem::path>& opened,
                       const std::string& keyText) {
  try {
    for (const auto& job : jobs) RefreshPackagedCopy(job);
  } catch (const DataServiceError& e) {
    return e.what();
  }
  for (const auto& file : opened) SqlConnection::DeriveKeyAhead(file, keyText);
  return {};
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

void LoadingBuffer::Start() {
  loadingStart = false;
  StartTask(LoadResForAndroid());
}

void LoadingBuffer::Update() {
  if (!androidResLoaded || loadingStart) return;
  Invoke([this] { LoadOpenTheme(); }, waitCD);
  loadingStart = true;
}

engine::Task LoadingBuffer::LoadResForAndroid() {
  std::vector<PackagedCopy> jobs;
  std::vector<std::filesystem::path> opened;
  std::string keyText;
  try {
    const DataServiceSetup setup = DataServiceSetupFrom(engine());
    jobs = PackagedCopiesFor(setup);
    opened = DatabasesOpenedNext(setup);
    keyText = setup.keyText;
  } catch (const DataServiceError& e) {
    engine().Fail(e.what());
    co_return;
  }
  // The future's destructor waits for the worker, so a scene left early never frees what it uses.
  std::future<std::string> refresh =
      std::async(std::launch::async, RefreshAll, std::move(jobs), std::move(opened), std::move(keyText));
  // A headless run advances fixed frames and must repeat exactly, so it takes the copy within
  // the first frame rather than in whichever frame the worker happens to finish.
  if (IsHeadless(engine())) refresh.wait();
  co_await engine::WaitUntil{
      [&refresh] { return refresh.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
  if (std::string error = refresh.get(); !error.empty()) {
    engine().Fail(error);
    co_return;
  }
  androidResLoaded = true;
}

void LoadingBuffer::LoadOpenTheme() {
  auto* transfer = gameObject().GetComponent<DataTransfer>();
  std::string target = transfer ? transfer->GetLoadingSceneTransfered() : std::string();
  if (!IsSceneToOpen(target)) target = sceneDefine::OPENING_SCENE;
  toolkit::UIToolkit::Of(engine()).packages().RemoveAllPackages();
  engine().LoadScene(target);
}

}  // namespace koma::game
