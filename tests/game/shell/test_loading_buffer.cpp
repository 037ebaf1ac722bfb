// LoadingBuffer on the loading scene: the packaged databases put in place before the switch (a
// missing or broken copy written, a sound one left alone) and the keys of all four derived, the
// switch about a second after the start, alongside the worker, and
// the scene it opens for each hand-over target; a game without its pictures ends the run.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/engine.h"
#include "game/data/key_derivation.h"
#include "game/data/packaged_copy.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/pref_keys.h"
#include "game/shell/loading_buffer.h"
#include "tests/game/data/data_test_support.h"
#include "tests/support/file_inode.h"

namespace koma::game {
namespace {

using koma::testing::InodeOf;
using testing::ReadAll;

constexpr double kFrame = 1.0 / 60;

class LoadingBufferTest : public ::testing::Test {
 protected:
  LoadingBufferTest() : engine(nullptr, engine::Paths{f.gameDir(), f.dataDir()}) {
    engine.log.SetStderr(false);
    engine.settings[pref_keys::kRunHeadless] = "1";
    std::filesystem::create_directories(f.gameDir() / "scenes");
    for (const char* name : {"opentheme", "gamestart"})
      std::ofstream(f.gameDir() / "scenes" / (std::string(name) + ".xml")) << "<scene/>";
    testing::WriteStory(f, 3);
    std::filesystem::copy_file(f.gameDir() / "gamedata.db", f.gameDir() / "rsinfo.db");
  }

  // The loading scene built in code, started by its first frame.
  LoadingBuffer& Start(const std::string& target = "") {
    auto scene = std::make_unique<engine::Scene>(engine, "loadingscene");
    scene->CreateObject(testing::kTestKey)->SetTag("EffTotal");
    auto* holder = scene->CreateObject("LoadingBuffer");
    auto* transfer = holder->AddComponent<DataTransfer>();
    if (!target.empty()) transfer->SetLoadingSceneForTransfer(target);
    auto* buffer = holder->AddComponent<LoadingBuffer>();
    engine.SetScene(std::move(scene));
    engine.Frame(kFrame);
    return *buffer;
  }

  // Frames up to `seconds` of game time since the scene started; the scene's name then.
  std::string SceneAt(double seconds) {
    while (engine.time.time + kFrame / 2 < seconds && engine.error().empty()) engine.Frame(kFrame);
    return engine.scene()->name();
  }

  std::filesystem::path Copy() const { return f.dataDir() / "rsinfo.db"; }

  testing::DataFixture f;
  engine::Engine engine;
};

TEST_F(LoadingBufferTest, FirstLaunchWritesTheCopiesThenOpensTheTitleAboutASecondLater) {
  auto& buffer = Start();
  EXPECT_EQ(SceneAt(3 * kFrame), "loadingscene");
  EXPECT_TRUE(buffer.androidResLoaded);
  EXPECT_TRUE(buffer.loadingStart);
  EXPECT_TRUE(std::filesystem::exists(Copy()));
  EXPECT_TRUE(std::filesystem::exists(f.dataDir() / "gamedata.db"));
  EXPECT_EQ(SceneAt(0.95), "loadingscene");
  EXPECT_EQ(SceneAt(1.1), "opentheme");
  EXPECT_EQ(engine.error(), "");
}

TEST_F(LoadingBufferTest, AWindowedRunKeepsDrawingFramesWhileTheWorkerCopies) {
  engine.settings[pref_keys::kRunHeadless] = "0";
  auto& buffer = Start();
  const double waitCD = buffer.waitCD;
  // The buffer is read only while its scene is up: a slow worker (a sanitized build) may finish
  // after the wait, and the switch then frees the buffer in the frame the copies are in.
  auto loaded = [&] { return engine.scene()->name() != "loadingscene" || buffer.androidResLoaded; };
  // The worker's pace is the machine's: frames go on, a millisecond apart, until it is done.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!loaded() && engine.error().empty() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.Frame(kFrame);
    // The wait runs alongside the worker, but the switch never leaves before the copies are in.
    if (engine.scene()->name() != "loadingscene") {
      EXPECT_EQ(ReadAll(Copy()), ReadAll(f.gameDir() / "rsinfo.db"));
    }
  }
  ASSERT_TRUE(loaded()) << engine.error();
  EXPECT_EQ(ReadAll(Copy()), ReadAll(f.gameDir() / "rsinfo.db"));
  // The switch falls at the end of the designed wait, or within a frame of the worker's end
  // when it took longer (the copies may be in before the frame that switches).
  const double switchAt = std::max(engine.time.time, waitCD);
  if (engine.time.time < waitCD) {
    EXPECT_EQ(SceneAt(waitCD - kFrame / 2), "loadingscene");
  }
  EXPECT_EQ(SceneAt(switchAt + 2 * kFrame), "opentheme");
}

TEST_F(LoadingBufferTest, TheWorkerDerivesTheKeysOfAllFourDatabasesForTheNextScene) {
  if (!SqlConnection::KeyedBuild()) GTEST_SKIP() << "plain SQLite build";
  Start();  // a first launch: the player's two files are made after the switch
  EXPECT_EQ(SceneAt(3 * kFrame), "loadingscene");
  const size_t derived = DerivedKeyCount();
  for (const char* name : {"rsinfo.db", "gamedata.db", "sysinfo.db", "userinfo.db"}) {
    SCOPED_TRACE(name);
    DataService opened(f.setup(), name);
    opened.connection().Execute("create table if not exists opened(a)");
  }
  EXPECT_EQ(DerivedKeyCount(), derived);
}

TEST_F(LoadingBufferTest, AFiveByteCopyIsReplacedBeforeTheTitle) {
  std::ofstream(Copy(), std::ios::binary) << "12345";
  Start();
  EXPECT_EQ(std::filesystem::file_size(Copy()), std::filesystem::file_size(f.gameDir() / "rsinfo.db"));
  EXPECT_EQ(SceneAt(1.1), "opentheme");
}

TEST_F(LoadingBufferTest, ASoundCopyIsLeftAlone) {
  RefreshPackagedCopy({f.gameDir() / "rsinfo.db", Copy(), testing::kTestKey});
  const ino_t inode = InodeOf(Copy());
  const auto written = std::filesystem::last_write_time(Copy());
  Start();
  EXPECT_EQ(InodeOf(Copy()), inode);
  EXPECT_EQ(std::filesystem::last_write_time(Copy()), written);
  EXPECT_EQ(SceneAt(1.1), "opentheme");
}

TEST_F(LoadingBufferTest, AGameWithoutItsPicturesEndsTheRunNamingTheFile) {
  std::filesystem::remove(f.gameDir() / "rsinfo.db");
  auto& buffer = Start();
  SceneAt(3 * kFrame);
  EXPECT_FALSE(buffer.androidResLoaded);
  EXPECT_NE(engine.error().find((f.gameDir() / "rsinfo.db").string()), std::string::npos) << engine.error();
}

struct TargetCase {
  const char* handedOver;
  const char* opened;
};

class Target : public LoadingBufferTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(Target, OpensTheStoryWhenAskedAndOtherwiseTheTitleTakingTheTargetOnce) {
  Start(GetParam().handedOver);
  EXPECT_EQ(SceneAt(1.1), GetParam().opened);
  EXPECT_FALSE(engine.prefs.HasKey(pref_keys::kLoadingScene));
}

INSTANTIATE_TEST_SUITE_P(LoadingBuffer, Target,
                         ::testing::Values(TargetCase{"", "opentheme"}, TargetCase{"opentheme", "opentheme"},
                                           TargetCase{"gamestart", "gamestart"},
                                           TargetCase{"loadingscene", "opentheme"},
                                           TargetCase{"nowhere", "opentheme"}));

}  // namespace
}  // namespace koma::game
