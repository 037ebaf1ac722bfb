// The player's own files damaged between runs: a copy of packaged data that does not open is
// made again from the package, and a record or settings file that is not a database, or not a
// file at all, fails with a message naming it instead of hanging or being written into.
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "game/data/packaged_copy.h"
#include "tests/game/data/data_test_support.h"

namespace koma::game {
namespace {

using testing::DataFixture;
using testing::ReadAll;
using testing::WriteStory;

// Damages one database file in a data folder, then opens it through DataService to see what comes
// of it. The helpers each remove whatever holds the path before putting a plain file, a FIFO or a
// link there, so nothing is written through an old link. Damaged copies of packaged files must be
// replaced from the game folder, while damaged record files must throw and keep their type. A
// fresh DataFixture for each name and damage keeps the cases apart.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::remove(file);
  std::ofstream(file, std::ios::binary) << bytes;
}

// mkfifo fails on a name already taken, so the old file goes first; remove accepts a missing one.
// A failed ASSERT leaves this helper only, not the calling test.
void MakeFifo(const std::filesystem::path& file) {
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
}

void LinkTo(const std::filesystem::path& link, const std::filesystem::path& target) {
  std::filesystem::remove(link);
  std::filesystem::create_symlink(target, link);
}

TEST(DamagedPlayerFiles, ACopyOfPackagedDataThatDoesNotOpenIsMadeAgainFromThePackage) {
  const std::vector<std::pair<std::string, std::function<void(const std::filesystem::path&)>>> damages = {
      {"zero length", [](const auto& copy) { WriteBytes(copy, ""); }},
      {"cut short", [](const auto& copy) { WriteBytes(copy, ReadAll(copy).substr(0, 1000)); }},
      {"a FIFO", [](const auto& copy) { MakeFifo(copy); }},
      {"a link to /dev/zero", [](const auto& copy) { LinkTo(copy, "/dev/zero"); }},
  };
  for (const char* name : {"gamedata.db", "rsinfo.db"}) {
    for (const auto& [what, damage] : damages) {
      SCOPED_TRACE(std::string(name) + " " + what);
      DataFixture f;
      WriteStory(f, 3);
      // The story is copied under the second name so that the same GetCutText checks serve both
      // databases.
      if (std::string(name) == "rsinfo.db") std::filesystem::copy_file(f.gameDir() / "gamedata.db", f.gameDir() / name);
      const auto copy = f.dataDir() / name;
      { DataService first(f.setup(), name); }
      // The block above has closed the first service, so the copy exists and is no longer held by
      // it.
      damage(copy);
      DataService again(f.setup(), name);
      ASSERT_TRUE(again.story().GetCutText(2));
      EXPECT_EQ(again.story().GetCutText(2)->dialog, "line 2");
      // symlink_status does not follow links, so a link left in place fails here whatever it
      // points at.
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(copy)));
      EXPECT_EQ(std::filesystem::file_size(copy), std::filesystem::file_size(f.gameDir() / name));
    }
  }
}

TEST(DamagedPlayerFiles, ARecordFileThatIsNoDatabaseOrNoFileFailsNamingItAndIsLeftAsItIs) {
  const std::vector<std::pair<std::string, std::function<void(const std::filesystem::path&)>>> damages = {
      {"text", [](const auto& file) { WriteBytes(file, std::string(5000, 't')); }},
      {"a FIFO", [](const auto& file) { MakeFifo(file); }},
      {"a link to /dev/zero", [](const auto& file) { LinkTo(file, "/dev/zero"); }},
      {"a folder",
       [](const auto& file) {
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
       }},
  };
  for (const char* name : {"userinfo.db", "sysinfo.db"}) {
    for (const auto& [what, damage] : damages) {
      SCOPED_TRACE(std::string(name) + " " + what);
      DataFixture f;
      const auto file = f.dataDir() / name;
      damage(file);
      // Taken before the open and compared after it, so a FIFO, link or folder swapped for a
      // regular file is noticed.
      const auto type = std::filesystem::symlink_status(file).type();
      try {
        DataService ds(f.setup(), name);
        FAIL() << "opened " << what;
      } catch (const DataServiceError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      }
      EXPECT_EQ(std::filesystem::symlink_status(file).type(), type);
    }
  }
}

TEST(DamagedPlayerFiles, AZeroLengthRecordFileIsAnEmptyDatabaseThatTakesItsTables) {
  DataFixture f;
  WriteBytes(f.dataDir() / "userinfo.db", "");
  // Unlike the 5000 bytes of text above, an empty file must open without throwing; CreateSaveDB
  // then has to come before the first save.
  DataService ds(f.setup(), "userinfo.db");
  ds.player().CreateSaveDB();
  const int id = ds.player().AddSaveInfo(7, 1, "scene", "text");
  ASSERT_TRUE(ds.player().LoadSaveInfo(id));
  EXPECT_EQ(ds.player().LoadSaveInfo(id)->SaveCutNo, 7);
}

}  // namespace
}  // namespace koma::game
