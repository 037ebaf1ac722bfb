// Asset lookup by relative path without extension, confined to the game folder.
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::TempDir;

// Builds a game folder with a sibling folder outside it, plus links that stay inside and links
// that lead out.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each file holds its own extension as text, so loaded bytes show which file was opened.
    dir.Write("game/image/bg/room.png", "png");
    dir.Write("game/image/bg/hall.jpg", "jpg");
    dir.Write("game/image/bg/notes.txt", "txt");
    dir.Write("game/Sound/SE/door.ogg", "ogg");
    // The file really exists beside the game folder. A lookup that escaped would find it, so a
    // missing result in the tests means a refusal and not a mere absence.
    dir.Write("outside/secret.png", "secret");
    // Three links: one to a file outside, one to a folder outside, and one to a file that stays
    // within the game folder.
    std::filesystem::create_symlink(dir.path() / "outside/secret.png", dir.path() / "game/image/leak.png");
    std::filesystem::create_symlink(dir.path() / "outside", dir.path() / "game/image/out");
    std::filesystem::create_symlink(dir.path() / "game/image/bg/room.png", dir.path() / "game/image/alias.png");
  }
  TempDir dir;
};

// One lookup and its expected outcome; the path carries no extension, while the found file does.
struct Lookup {
  const char* path;
  AssetKind kind;
  const char* found;  // relative to the game folder; nullptr: not found
};

TEST_F(AssetsTest, ResolvesInsideTheRootAndRefusesEverythingElse) {
  Assets assets(dir.path() / "game");
  // Kept in a named string because the table below holds only its c_str() pointer, which must stay
  // valid through the loop.
  const std::string absolute = (dir.path() / "outside/secret").string();
  const Lookup cases[] = {
      {"image/bg/room", AssetKind::kImage, "image/bg/room.png"},
      {"image/bg/hall", AssetKind::kImage, "image/bg/hall.jpg"},
      {"Sound/SE/door", AssetKind::kSound, "Sound/SE/door.ogg"},
      {"image/bg/notes", AssetKind::kImage, nullptr},  // wrong kind
      {"image/bg/absent", AssetKind::kImage, nullptr},
      {"", AssetKind::kImage, nullptr},
      {"../outside/secret", AssetKind::kImage, nullptr},
      {"image/../../outside/secret", AssetKind::kImage, nullptr},
      {"image/bg/../bg/room", AssetKind::kImage, nullptr},  // ".." is refused outright
      {absolute.c_str(), AssetKind::kImage, nullptr},
      {"image/leak", AssetKind::kImage, nullptr},             // a link that points out
      {"image/out/secret", AssetKind::kImage, nullptr},       // through a linked folder
      {"image/alias", AssetKind::kImage, "image/alias.png"},  // a link that stays inside
  };
  for (const auto& c : cases) {
    auto resolved = assets.Resolve(c.path, c.kind);
    if (c.found) {
      ASSERT_TRUE(resolved) << c.path;
      // The result is the path as asked for plus the extension, not the link's destination:
      // image/alias gives alias.png, although the link leads to bg/room.png.
      EXPECT_EQ(*resolved, dir.path() / "game" / c.found) << c.path;
    } else {
      EXPECT_FALSE(resolved) << c.path;
    }
  }
  // Loading keeps to the same confinement as resolving, so a link that leads out gives no bytes
  // either.
  EXPECT_FALSE(assets.LoadBytes("image/leak", AssetKind::kImage));
  auto bytes = assets.LoadBytes("image/bg/room", AssetKind::kImage);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "png");
}

TEST_F(AssetsTest, SaysWhyAFileThatIsThereIsRefused) {
  Assets assets(dir.path() / "game");
  // A folder with an image's extension: the name matches, but there is no file to read.
  std::filesystem::create_directories(dir.path() / "game/image/folder.png");
  // Reading this device would never end. It is neither inside the folder nor a regular file, and
  // the expected message shows that the location is the reason given.
  std::filesystem::create_symlink("/dev/zero", dir.path() / "game/image/zero.png");
  std::filesystem::create_symlink(dir.path() / "game/image/gone.png", dir.path() / "game/image/dangling.png");
  const std::string image = (dir.path() / "game/image/").string();
  const struct {
    const char* path;
    std::string why;
  } cases[] = {
      {"image/leak", image + "leak.png lies outside the game folder"},
      {"image/out/secret", image + "out/secret.png lies outside the game folder"},
      {"image/zero", image + "zero.png lies outside the game folder"},
      {"image/folder", image + "folder.png is not a regular file"},
      {"image/dangling", ""},  // a link to nothing: no file, nothing refused
      {"image/absent", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Filled beforehand to show that Resolve clears the text when it has nothing to report, so a
    // caller can reuse one string without seeing an older reason.
    std::string why = "left over";
    EXPECT_FALSE(assets.Resolve(c.path, AssetKind::kImage, &why));
    EXPECT_EQ(why, c.why);
  }
  std::string why = "left over";
  // A successful lookup clears the reason as well.
  EXPECT_TRUE(assets.Resolve("image/bg/room", AssetKind::kImage, &why));
  EXPECT_EQ(why, "");
}

TEST_F(AssetsTest, ListsTheImagesOfAFolderSortedWithoutExtensions) {
  Assets assets(dir.path() / "game");
  // hall comes before room although room was written first, and notes.txt is left out because it
  // is not an image.
  EXPECT_EQ(assets.List("image/bg", AssetKind::kImage), (std::vector<std::string>{"image/bg/hall", "image/bg/room"}));
  // The linked folder does contain a png, but it lies outside, so the list is empty instead of
  // naming files that Resolve would refuse.
  EXPECT_TRUE(assets.List("image/out", AssetKind::kImage).empty());
  EXPECT_TRUE(assets.List("../outside", AssetKind::kImage).empty());
}

}  // namespace
}  // namespace koma::engine
