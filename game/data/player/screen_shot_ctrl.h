// ScreenShotCtrl: pictures of the stage for the player's records. It sits on the scene's main
// camera and draws that camera and the cameras below it into an off-screen target of
// (screen height × 1.35) × screen height pixels, then writes the picture as a JPEG file at
// quality 20. The UI is drawn by its own camera outside the main camera's hierarchy, so it is
// not in the picture.
//
// A capture draws within the call (the frame that saves takes that much longer). The file is
// written beside its final name and renamed over it, so a crash or a failed write leaves the
// old file or the new one, never part of one. When there is nothing to draw with (no renderer,
// as in unit tests, or a renderer that cannot start) or the file cannot be written, no file is
// written and the capture answers an empty name, which the records then store: a save without
// a picture rather than a save that names a file that is not there. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace koma::engine {
class Camera;
class RenderTexture;
}  // namespace koma::engine

namespace koma::game {

class ScreenShotCtrl : public engine::Component {
  KOMA_COMPONENT(ScreenShotCtrl)
 public:
  static constexpr double kWidthPerHeight = 1.35;
  static constexpr int kJpegQuality = 20;

  std::string saveScreenShotDir;
  std::string achievedScreenShotDir;
  std::string screenShotNamePrefix;
  // The cameras captured: those on this object and its active descendants that are active
  // and enabled, in the order they draw on screen. Gathered again at each capture, so that a
  // camera added or destroyed since is never missed or left dangling.
  std::vector<engine::Camera*> cameraSet;
  // The reusable capture image. The cameras draw straight into it (it is the off-screen
  // target); its pixels are read back once, into the buffer the JPEG is encoded from.
  std::shared_ptr<engine::RenderTexture> screenShot;
  engine::Rect screenRes;  // the region read back by the last capture

  ScreenShotCtrl();
  ~ScreenShotCtrl() override;

  void Start() override;
  void Reflect(engine::FieldVisitor& v) override;

  // Draws `camera` into the capture image, cleared and sized to the screen, writes the picture
  // to fileDir + "/" + its name and returns the name; empty when nothing was written.
  std::string CaptureCamera(const std::vector<engine::Camera*>& camera, const std::string& fileDir, int screenShotIdx);
  // The stage as it is now (cameras gathered afresh) into the save folder, named by slot id,
  // or into the data directory (index 0 is the current position's picture).
  std::string AddSaveScreenShot(int saveScreenShotIdx);
  std::string AddAchievedScreenShot(int sceneNo);
  // The quick or auto slot's picture, beside the slots' in the save folder under a name of its
  // own ("QuickShot" and its id), so that it never takes a numbered slot's file.
  std::string AddQuickSaveScreenShot(int quickSaveId);
  void DelSaveScreenShot(int saveScreenShotIdx);
  void DelAchievedScreenShot(int sceneNo);

 private:
  void GatherCameras();
  // CaptureCamera under the file name `name`.
  std::string CaptureNamed(const std::vector<engine::Camera*>& camera, const std::string& fileDir,
                           const std::string& name);
};

// Removes fileDir + "/" + the screenshot name of `index`, if there is such a file.
void DeleteScreenShot(const std::string& fileDir, const std::string& prefix, int index);

}  // namespace koma::game
