// Writes on a full disk and into a read-only folder, on a small tmpfs mounted for the test (it
// needs root; elsewhere the tests are skipped, saying so): the player's messages say what is
// wrong in words a player can act on and name the file, and what was written before stays.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/assets.h"
#include "game/data/packaged_copy.h"
#include "tests/game/data/data_test_support.h"
#include "tests/support/child_process.h"

namespace koma::game {
namespace {

namespace fs = std::filesystem;
using testing::DataFixture;

// A tmpfs of a few hundred kilobytes at a temporary folder, unmounted at the end.
class SmallDisk : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, but TearDown is still called, which is why
  // mounted_ is set only once the mount has succeeded.
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    fs::create_directories(disk());
    if (::mount("tmpfs", disk().c_str(), "tmpfs", 0, "size=384k") != 0)
      GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
    mounted_ = true;
  }
  void TearDown() override {
    // MNT_DETACH takes the mount out of the tree even if something still has it open. It has to
    // happen before f_ is destroyed, since the mount point lies inside its temporary folder.
    if (mounted_) ::umount2(disk().c_str(), MNT_DETACH);
  }
  fs::path disk() const { return f_.root.path() / "disk"; }
  // Takes every byte left on the disk.
  void Fill() const {
    std::ofstream filler(disk() / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // The loop ends at the first write the stream reports as failed. The count only bounds it: 1
    // << 20 blocks of 4096 bytes are 4 GiB, far above the 384k of the disk.
    for (int i = 0; i < 1 << 20 && filler.write(block.data(), block.size()); ++i) {}
  }
  void MakeReadOnly() const {
    // The kernel refuses this remount while a file on the disk is open for writing, so services
    // and streams must be closed before the call.
    ASSERT_EQ(::mount(nullptr, disk().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  }
  DataServiceSetup SetupOnDisk() {
    DataServiceSetup setup = f_.setup();
    // Only the player's data moves to the small disk; the rest of the fixture's setup stays as it
    // was.
    setup.persistentDataPath = disk();
    return setup;
  }
  DataFixture f_;
  bool mounted_ = false;
};

// Both messages name the folder, not the file; tests look for the file's path separately.
std::string Full(const fs::path& folder) { return "the disk holding " + folder.string() + " is full"; }
std::string ReadOnly(const fs::path& folder) { return folder.string() + " is read-only"; }

TEST_F(SmallDisk, SavesUntilTheDiskIsFullSayItIsFullAndKeepEveryConfirmedSave) {
  std::map<int, int> confirmed;  // id → cut
  std::string message;
  {
    DataService user(SetupOnDisk(), "userinfo.db");
    user.player().CreateSaveDB();
    // At 3000 characters a save, 384k holds fewer than 132 of them, so the limit of 100000 is
    // reached only if a full disk goes unreported.
    for (int cut = 0; message.empty(); ++cut) {
      ASSERT_LT(cut, 100000) << "the disk never filled";
      try {
        // When AddSaveInfo throws, the map is not touched, so it holds just the saves whose id was
        // returned.
        confirmed[user.player().AddSaveInfo(cut, 1, "scene", std::string(3000, 'x'))] = cut;
      } catch (const DataServiceError& e) {
        message = e.what();
      }
    }
  }
  EXPECT_NE(message.find(Full(disk())), std::string::npos) << message;
  EXPECT_NE(message.find((disk() / "userinfo.db").string()), std::string::npos) << message;
  EXPECT_EQ(message.find("disk I/O error"), std::string::npos) << message;
  EXPECT_EQ(message.find("insert"), std::string::npos) << "raw SQL in: " << message;

  // Without this an empty map would let the loop below pass having checked nothing.
  ASSERT_FALSE(confirmed.empty());
  // Opened anew while the disk is still full, so the saves are read back from the file and not
  // from the first service's memory.
  DataService again(SetupOnDisk(), "userinfo.db");
  for (const auto& [id, cut] : confirmed) {
    auto save = again.player().LoadSaveInfo(id);
    ASSERT_TRUE(save) << "confirmed save " << id << " is lost";
    EXPECT_EQ(save->SaveCutNo, cut);
  }
}

TEST_F(SmallDisk, ACopyOfPackagedDataOnAFullDiskSaysItIsFullAndLeavesNoPart) {
  testing::WriteStory(f_, 200);
  Fill();
  try {
    RefreshPackagedCopy({f_.gameDir() / "gamedata.db", disk() / "gamedata.db", testing::kTestKey});
    FAIL() << "copied onto a full disk";
  } catch (const DataServiceError& e) {
    EXPECT_NE(std::string(e.what()).find(Full(disk())), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find((disk() / "gamedata.db").string()), std::string::npos) << e.what();
  }
  // Finding the filler alone rules out a partial target and also a temporary file under another
  // name.
  for (const auto& entry : fs::directory_iterator(disk())) EXPECT_EQ(entry.path().filename(), "filler");
}

TEST_F(SmallDisk, AFileWrittenWholeOnAFullDiskOrInAReadOnlyFolderSaysWhyAndLeavesNoPart) {
  Fill();
  std::string why;
  EXPECT_FALSE(engine::WriteFileAtomically(disk() / "ScreenShot0001.jpg", std::string(100000, 'j'), &why));
  EXPECT_EQ(why, Full(disk()));
  // Removed while the disk is still writable. With room free again, the four bytes of the second
  // write can fail only because of the read-only mount, and the final loop can expect an empty
  // folder.
  fs::remove(disk() / "filler");
  MakeReadOnly();
  EXPECT_FALSE(engine::WriteFileAtomically(disk() / "ScreenShot0001.jpg", "jpeg", &why));
  EXPECT_EQ(why, ReadOnly(disk()));
  for (const auto& entry : fs::directory_iterator(disk())) ADD_FAILURE() << "left behind: " << entry.path();
}

TEST_F(SmallDisk, RecordsInAReadOnlyFolderSayTheFolderIsReadOnly) {
  {
    // Closed by its block before the remount. It leaves userinfo.db in place but makes no
    // sysinfo.db, so the loop meets both an existing file and an absent one.
    DataService user(SetupOnDisk(), "userinfo.db");
    user.player().CreateSaveDB();
    user.player().AddSaveInfo(3, 1, "scene", "text");
  }
  MakeReadOnly();
  for (const char* name : {"userinfo.db", "sysinfo.db"}) {
    SCOPED_TRACE(name);
    try {
      // Any of these three calls may be the one that throws; the message must be right whichever
      // it is.
      DataService ds(SetupOnDisk(), name);
      ds.player().CreateSaveDB();
      ds.player().AddSaveInfo(4, 1, "scene", "text");
      FAIL() << "wrote into a read-only folder";
    } catch (const DataServiceError& e) {
      EXPECT_NE(std::string(e.what()).find(ReadOnly(disk())), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find((disk() / name).string()), std::string::npos) << e.what();
    }
  }
}

// The player started on a data folder of that disk, as a player would meet it.
koma::testing::ChildResult PlayOn(const fs::path& data) {
  const fs::path bin(KOMA_BINARY_DIR);
  koma::testing::ChildWait wait;
  wait.limitSeconds = 60;
  return koma::testing::ChildProcess::Start({(bin / "koma").string(), "play", "--game",
                                             (bin / "games" / "demo").string(), "--data-dir", data.string(),
                                             "--headless", "--fixed-dt", "0.25", "--autoplay", "--autoplay-limit", "3"})
      .Wait(wait);
}

TEST_F(SmallDisk, ThePlayerOnAFullOrReadOnlyDiskSaysSoNamingTheFile) {
  // Made while there is still room, so the player starts on an existing folder and fails on its
  // own first write.
  fs::create_directories(disk() / "data");
  Fill();
  const auto full = PlayOn(disk() / "data");
  EXPECT_EQ(full.exitCode, 1) << koma::testing::Describe(full);
  // The path is matched only up to the data folder, leaving open which database file is the first
  // to fail.
  EXPECT_NE(full.err.find("Could not write the database file " + (disk() / "data").string()), std::string::npos)
      << full.err;
  EXPECT_NE(full.err.find(Full(disk() / "data")), std::string::npos) << full.err;
  fs::remove(disk() / "filler");
  MakeReadOnly();
  const auto readOnly = PlayOn(disk() / "data");
  EXPECT_EQ(readOnly.exitCode, 1) << koma::testing::Describe(readOnly);
  EXPECT_NE(readOnly.err.find(ReadOnly(disk() / "data")), std::string::npos) << readOnly.err;
}

}  // namespace
}  // namespace koma::game
