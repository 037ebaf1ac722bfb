// A folder made whole or not at all: in place once filled, nothing left when filling fails, and
// a folder that holds files never touched.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tools/made_folder.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// These tests drive MakeFolderWhole with small callbacks that fill the work folder they are given,
// then look at the disk for the finished place and for its sibling game.part. They cover success,
// an exception thrown by the callback, and a place that is already taken. Each works inside its
// own TempDir.
TEST(MadeFolder, AFilledFolderIsPutInPlaceAnEmptyOneGivenAsThePlaceIncluded) {
  for (const bool emptyFolderThere : {false, true}) {
    TempDir dir;
    const fs::path place = dir.path() / "game";
    if (emptyFolderThere) fs::create_directories(place);
    MakeFolderWhole(place, [](const fs::path& work) {
      EXPECT_TRUE(fs::is_empty(work));
      // The unnamed stream is closed at the end of this statement, so the file is complete before
      // the callback returns.
      std::ofstream(work / "game.ini") << "[game]\n";
    });
    EXPECT_TRUE(fs::is_regular_file(place / "game.ini")) << emptyFolderThere;
    EXPECT_FALSE(fs::exists(dir.path() / "game.part")) << emptyFolderThere;
  }
}

TEST(MadeFolder, AFailureMidwayLeavesNothingBehind) {
  TempDir dir;
  const fs::path place = dir.path() / "game";
  EXPECT_THROW(MakeFolderWhole(place,
                               [](const fs::path& work) {
                                 // One file is written before the throw, so there is something on
                                 // disk that has to be cleaned up.
                                 std::ofstream(work / "half.txt") << "half";
                                 throw MadeFolderError{"the second file cannot be written"};
                               }),
               MadeFolderError);
  EXPECT_FALSE(fs::exists(place));
  EXPECT_FALSE(fs::exists(dir.path() / "game.part"));
}

TEST(MadeFolder, AFolderThatHoldsFilesOrAFileIsRefusedUntouched) {
  TempDir dir;
  dir.Write("mine/notes.txt", std::string("notes"));
  dir.Write("file", std::string("a file"));
  for (const char* name : {"mine", "file"}) {
    // Stays false only if the refusal comes before the callback is run, not after the work is
    // done.
    bool filled = false;
    try {
      MakeFolderWhole(dir.path() / name, [&](const fs::path&) { filled = true; });
      // Reached only when nothing was thrown; without it a missing refusal would go unnoticed
      // here.
      ADD_FAILURE() << name << " was not refused";
    } catch (const MadeFolderError& e) {
      EXPECT_NE(std::string(e.message).find((dir.path() / name).string() + ": already there"), std::string::npos)
          << e.message;
    }
    EXPECT_FALSE(filled) << name;
  }
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "mine" / "notes.txt"));
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "file"));
}

}  // namespace
}  // namespace koma::tools
