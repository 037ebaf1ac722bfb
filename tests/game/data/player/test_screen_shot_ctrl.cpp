// Screenshots of the stage: the picture's size follows the screen height, it holds the main
// camera and the cameras below it but not the UI, it is a valid JPEG, its file name pads the
// index, and a write that fails leaves no partial file, the old picture whole and a log line saying
// why.
#include <unistd.h>

#include <algorithm>

#include "game/data/player/screen_shot_path_define.h"
#include "tests/game/data/player/records_test_support.h"

namespace koma::game {
namespace {

using testing::FilesWith;
using testing::Near;
using testing::PixelAt;
using testing::ReadJpeg;
using testing::RecordsWorld;
namespace fs = std::filesystem;

// Four digits is a minimum width and not a limit: 7 gains three zeros, while 12345 keeps all five
// digits.
TEST(ScreenShotPathDefine, NamesPadTheIndexToFourDigits) {
  struct Case {
    int index;
    const char* name;
  } cases[] = {{0, "ScreenShot0000.jpg"},
               {7, "ScreenShot0007.jpg"},
               {999, "ScreenShot0999.jpg"},
               {1234, "ScreenShot1234.jpg"},
               {12345, "ScreenShot12345.jpg"}};
  for (const auto& c : cases)
    EXPECT_EQ(ScreenShotPathDefine::FileName(ScreenShotPathDefine::screenShotNamePrefix, c.index), c.name);
}

TEST(ScreenShotPathDefine, SaveFolderIsInsideTheDataDirectory) {
  engine::Engine e(nullptr, engine::Paths{"/game", "/data/koma"});
  // The two paths differ in form: this one ends in a slash and the next does not, so a file name
  // can be appended as plain text only to the first.
  EXPECT_EQ(ScreenShotPathDefine::saveScreenShotDir(e), "/data/koma/ScreenShot/");
  EXPECT_EQ(ScreenShotPathDefine::achievedScreenShotDir(e), "/data/koma");
}

struct SizeCase {
  engine::IntSize screen;
  int width, height;
};

class ScreenShotSize : public ::testing::TestWithParam<SizeCase> {};

// The width depends on the height alone: a 1280x720 screen gives 720 * 1.35 = 972, and the
// screen's own width plays no part.
TEST_P(ScreenShotSize, IsScreenHeightTimesOnePointThreeFiveByScreenHeight) {
  const SizeCase& c = GetParam();
  RecordsWorld w(c.screen);
  w.Story(5);
  w.Build();
  w.link().AddSaveInfo();
  ASSERT_EQ(w.link().LoadSaveInfo(1)->SaveScreenShot, "ScreenShot0001.jpg");
  auto picture = ReadJpeg(w.saveDir() / "ScreenShot0001.jpg");
  EXPECT_EQ(picture.width, c.width);
  EXPECT_EQ(picture.height, c.height);
  EXPECT_EQ(w.shots->screenRes.width, c.width);
  EXPECT_EQ(w.shots->screenRes.height, c.height);
  EXPECT_EQ(w.shots->screenShot->width(), c.width);
  ASSERT_FALSE(picture.rgba.empty());
  // The bottom right pixel is the first one lost if the stage were drawn narrower or lower than
  // the picture. JPEG is lossy, so colours are compared by nearness.
  EXPECT_TRUE(Near(PixelAt(picture, c.width - 1, c.height - 1), testing::kStageGreen));
}

// The 333-pixel screen is the case with a fraction: 333 * 1.35 = 449.55 and 449 is expected, so
// the width is cut down and not rounded.
INSTANTIATE_TEST_SUITE_P(ScreenShotCtrl, ScreenShotSize,
                         ::testing::Values(SizeCase{{1280, 720}, 972, 720}, SizeCase{{1920, 1080}, 1458, 1080},
                                           SizeCase{{800, 333}, 449, 333}, SizeCase{{2000, 1000}, 1350, 1000}));

TEST(ScreenShotCtrl, HoldsTheMainCameraAndItsCamerasButNotTheUi) {
  RecordsWorld w(engine::IntSize{1280, 720});
  w.Story(5);
  w.Build();
  engine::Scene& scene = *w.engine->scene();
  engine::GameObject& main = w.stageCamera->gameObject();
  // Each camera is a child of the main camera's object and sees one layer. Clear mode "none" lets
  // it draw over the stage already in the picture instead of wiping it.
  auto addCamera = [&](const std::string& name, const std::string& layer, float depth) {
    engine::GameObject* object = scene.CreateObject(name, &main);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographicSize = 540;
    camera->layers = {layer};
    camera->depth = depth;
    camera->clearMode = "none";
    return camera;
  };
  // A camera below the main one draws a blue square over the stage; a disabled one and one on
  // an inactive object would cover everything in magenta if they were drawn.
  addCamera("OverlayCamera", "Overlay", 1);
  RecordsWorld::Picture(scene, "Square", "Overlay", {0, 0, 1, 1}, 200, 200);
  addCamera("OffCamera", "Hidden", 2)->SetEnabled(false);
  addCamera("SleepingCamera", "Hidden", 3)->gameObject().SetActive(false);
  RecordsWorld::Picture(scene, "Cover", "Hidden", {1, 0, 1, 1}, 4000, 4000);
  w.engine->Frame(1.0 / 60);

  w.link().AddSaveInfo();
  auto picture = ReadJpeg(w.saveDir() / "ScreenShot0001.jpg");
  ASSERT_EQ(picture.width, 972);
  const int cx = picture.width / 2, cy = picture.height / 2;
  // On a 720-pixel screen the 540-unit camera shows 1080 units over 720 pixels: the 200-unit
  // square spans about 133 pixels, the 400-unit UI panel 267.
  EXPECT_TRUE(Near(PixelAt(picture, cx, cy), {0, 0, 1, 1}));
  // 100 pixels from the centre lies outside the square, which reaches about 67, and inside the
  // panel, which reaches about 133. Green here rules out both.
  EXPECT_TRUE(Near(PixelAt(picture, cx + 100, cy), testing::kStageGreen)) << "the UI panel would be red here";
  EXPECT_TRUE(Near(PixelAt(picture, cx, cy - 110), testing::kStageGreen));
  EXPECT_TRUE(Near(PixelAt(picture, 3, 3), testing::kStageGreen));
  EXPECT_EQ(w.shots->cameraSet.size(), 2u);
}

TEST(ScreenShotCtrl, NothingOfTheLastCaptureShowsWhereTheCamerasLeaveThePictureUncovered) {
  RecordsWorld w(engine::IntSize{640, 360});
  w.Story(5);
  w.Build();
  w.PaintStage({1, 0, 0, 1});
  ASSERT_FALSE(w.shots->AddSaveScreenShot(1).empty());
  // The main camera now covers the left half of the picture, x below 243 of 486, so the right half
  // gets no drawing at all. Pixel 60 is in the covered part and pixel 420 in the bare one.
  w.stageCamera->viewport = {0, 0, 0.5f, 1};
  w.PaintStage({0, 0, 1, 1});
  ASSERT_FALSE(w.shots->AddSaveScreenShot(2).empty());
  auto picture = ReadJpeg(w.saveDir() / "ScreenShot0002.jpg");
  ASSERT_EQ(picture.width, 486);
  EXPECT_TRUE(Near(PixelAt(picture, 60, 180), {0, 0, 1, 1}));
  // Bare parts must come out black, which needs the texture cleared before the cameras draw.
  EXPECT_TRUE(Near(PixelAt(picture, 420, 180), {0, 0, 0, 1})) << "the red of the first capture shows through";
}

// A capture has to point the camera at the picture's texture for a while. This checks that the old
// target is put back, once with a texture of its own and once with none, through both kinds of
// picture.
TEST(ScreenShotCtrl, CamerasKeepTheirOwnTargetsAfterACapture) {
  RecordsWorld w(engine::IntSize{640, 360});
  w.Story(5);
  w.Build();
  auto own = engine::RenderTexture::Create(64, 64);
  w.stageCamera->SetTargetTexture(own);
  EXPECT_FALSE(w.shots->AddSaveScreenShot(3).empty());
  EXPECT_EQ(w.stageCamera->targetTexture(), own);
  w.stageCamera->SetTargetTexture(nullptr);
  EXPECT_FALSE(w.shots->AddAchievedScreenShot(0).empty());
  EXPECT_EQ(w.stageCamera->targetTexture(), nullptr);
}

TEST(ScreenShotCtrl, DeletesByIndexAndMissingFilesAreNoError) {
  RecordsWorld w(engine::IntSize{640, 360});
  w.Story(5);
  w.Build();
  ASSERT_EQ(w.shots->AddSaveScreenShot(8), "ScreenShot0008.jpg");
  ASSERT_EQ(w.shots->AddAchievedScreenShot(4), "ScreenShot0004.jpg");
  w.shots->DelSaveScreenShot(8);
  w.shots->DelAchievedScreenShot(4);
  w.shots->DelSaveScreenShot(9);
  w.shots->DelAchievedScreenShot(9);
  EXPECT_TRUE(FilesWith(w.saveDir(), "ScreenShot").empty());
  // The longer prefix keeps out the ScreenShot folder itself, which lies in the data directory.
  EXPECT_TRUE(FilesWith(w.dataDir(), "ScreenShot0").empty());
}

// Ways the picture's file cannot be written; none may leave part of a file behind.
struct FailedWriteCase {
  // The name becomes part of the test's name, which googletest limits to letters, digits and
  // underscores.
  const char* name;
  std::function<void(const fs::path& saveDir)> obstruct;
};

class FailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(FailedWrite, LeavesNoPartialFileAndTheSlotNamesNoPicture) {
  RecordsWorld w(engine::IntSize{640, 360});
  w.Story(5);
  w.Build();
  GetParam().obstruct(w.saveDir());
  w.link().AddSaveInfo();
  auto slot = w.link().LoadSaveInfo(1);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->SaveScreenShot, "");
  // The slot without its picture is not left unexplained.
  const std::string logged = "Could not write the screenshot " + (w.saveDir() / "ScreenShot0001.jpg").string() + ": ";
  // Only the start of the line is compared, because the reason after the colon may differ from
  // case to case.
  EXPECT_TRUE(
      std::any_of(w.log.begin(), w.log.end(), [&](const std::string& line) { return line.starts_with(logged); }))
      << "no line starting: " << logged;
  EXPECT_TRUE(FilesWith(w.saveDir().parent_path(), ".tmp").empty());
  // In the FolderIsAFile case there is no folder to list, hence the look in the parent above and
  // the test here.
  if (fs::is_directory(w.saveDir())) {
    EXPECT_TRUE(FilesWith(w.saveDir(), ".tmp").empty());
    // Something of that name does exist in the NameIsAFolder case, so the check asks for a regular
    // file and not for mere existence.
    EXPECT_FALSE(fs::is_regular_file(w.saveDir() / "ScreenShot0001.jpg"));
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenShotCtrl, FailedWrite,
                         ::testing::Values(FailedWriteCase{"FolderIsAFile",
                                                           [](const fs::path& dir) {
                                                             fs::remove_all(dir);
                                                             std::ofstream(dir) << "not a folder";
                                                           }},
                                           FailedWriteCase{"NameIsAFolder",
                                                           [](const fs::path& dir) {
                                                             // The inner folder keeps the obstacle from being
                                                             // empty, so a plain remove cannot clear it away
                                                             // either.
                                                             fs::create_directories(dir / "ScreenShot0001.jpg" / "x");
                                                           }}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(ScreenShotCtrl, AFailedOverwriteKeepsTheOldPictureWhole) {
  RecordsWorld w(engine::IntSize{640, 360});
  w.Story(5);
  w.Build();
  w.link().AddSaveInfo();
  const fs::path file = w.saveDir() / "ScreenShot0001.jpg";
  const auto before = engine::ReadFileBytes(file);
  ASSERT_TRUE(before);
  // The temporary file beside it cannot be created: a folder has its name.
  fs::path blocker = file;
  // This must match the name the writer gives its temporary file: the picture's name, ".tmp" and
  // the process id. If that naming changes, nothing is blocked and the checks below fail.
  blocker += ".tmp" + std::to_string(::getpid());
  fs::create_directories(blocker);
  w.PaintStage({1, 0, 1, 1});
  w.link().RewriteSaveInfo(1);
  EXPECT_EQ(engine::ReadFileBytes(file), before);
  // The old file survives, yet the row stops naming it, since the row now holds a save that the
  // old picture does not show.
  EXPECT_EQ(w.link().LoadSaveInfo(1)->SaveScreenShot, "");
  fs::remove(blocker);
  w.link().RewriteSaveInfo(1);
  EXPECT_EQ(w.link().LoadSaveInfo(1)->SaveScreenShot, "ScreenShot0001.jpg");
  EXPECT_TRUE(Near(PixelAt(ReadJpeg(file), 2, 2), {1, 0, 1, 1}));
}

}  // namespace
}  // namespace koma::game
