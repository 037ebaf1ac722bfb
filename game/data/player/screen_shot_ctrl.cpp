// ScreenShotCtrl: gathering the stage cameras, drawing them off-screen, encoding and writing.
#include "game/data/player/screen_shot_ctrl.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "game/data/player/screen_shot_path_define.h"

namespace koma::game {
namespace {

constexpr int kInitialWidth = 900, kInitialHeight = 667;

void CollectCameras(const engine::GameObject& object, std::vector<engine::Camera*>& out) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  for (const auto& component : object.components())
    if (auto* camera = dynamic_cast<engine::Camera*>(component.get()); camera && camera->IsActiveAndEnabled())
      out.push_back(camera);
  for (const auto& child : object.children()) CollectCameras(*child, out);
}

}  // namespace

ScreenShotCtrl::ScreenShotCtrl() = default;
ScreenShotCtrl::~ScreenShotCtrl() = default;

void ScreenShotCtrl::Start() {
  saveScreenShotDir = ScreenShotPathDefine::saveScreenShotDir(engine());
  achievedScreenShotDir = ScreenShotPathDefine::achievedScreenShotDir(engine());
  screenShotNamePrefix = ScreenShotPathDefine::screenShotNamePrefix;
  std::error_code ec;
  std::filesystem::create_directories(saveScreenShotDir, ec);
  GatherCameras();
  screenShot = engine::RenderTexture::Create(kInitialWidth, kInitialHeight);
}

void ScreenShotCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("screenShotNamePrefix", screenShotNamePrefix);
  v.Field("screenRes", screenRes);
}

void ScreenShotCtrl::GatherCameras() {
  cameraSet.clear();
  CollectCameras(gameObject(), cameraSet);
  // Drawn in the order the screen draws them, so the picture is what the player sees.
  std::stable_sort(cameraSet.begin(), cameraSet.end(),
                   [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
}

std::string ScreenShotCtrl::CaptureCamera(const std::vector<engine::Camera*>& camera, const std::string& fileDir,
                                          int screenShotIdx) {
  return CaptureNamed(camera, fileDir, ScreenShotPathDefine::FileName(screenShotNamePrefix, screenShotIdx));
}

std::string ScreenShotCtrl::CaptureNamed(const std::vector<engine::Camera*>& camera, const std::string& fileDir,
                                         const std::string& name) {
  engine::RenderDevice* device = engine().renderer();
  if (!device) return {};
  const int height = device->OutputSize().height;
  const int width = static_cast<int>(height * kWidthPerHeight);
  if (width <= 0 || height <= 0) return {};

  if (!screenShot) screenShot = engine::RenderTexture::Create(width, height);
  if (screenShot->size() != engine::IntSize{width, height}) screenShot->Resize(width, height);
  // What the last capture drew must not show where the cameras leave the picture uncovered.
  if (!screenShot->BindAsTarget(*device)) return {};
  device->Clear({0, 0, 0, 0});
  device->SetTarget(0);
  for (engine::Camera* c : camera) {
    auto ownTarget = c->targetTexture();
    c->SetTargetTexture(screenShot);
    c->Render();
    c->SetTargetTexture(std::move(ownTarget));
  }
  // The picture is read into a buffer of this call alone and encoded from there: the capture
  // image keeps no CPU copy, and its GPU copy goes too (a save is rare; the next one makes
  // the target again), so a capture holds its pixels only while it runs.
  std::vector<uint8_t> rgba;
  const bool read = screenShot->ReadPixels(rgba);
  screenShot->ReleaseGpu();
  if (!read) return {};
  screenRes = {0, 0, static_cast<float>(width), static_cast<float>(height)};

  std::vector<uint8_t> jpeg;
  if (!engine::EncodeJpeg(rgba.data(), width, height, kJpegQuality, jpeg, nullptr)) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  const std::string file = (std::filesystem::path(fileDir) / name).string();
  std::string why;
  if (!engine::WriteFileAtomically(file, bytes, &why)) {
    // The record is kept without its picture; the log says why the picture is missing.
    engine().log.Write("Could not write the screenshot " + file + ": " + why);
    return {};
  }
  return name;
}

std::string ScreenShotCtrl::AddSaveScreenShot(int saveScreenShotIdx) {
  GatherCameras();
  return CaptureCamera(cameraSet, saveScreenShotDir, saveScreenShotIdx);
}

std::string ScreenShotCtrl::AddQuickSaveScreenShot(int quickSaveId) {
  GatherCameras();
  return CaptureNamed(cameraSet, saveScreenShotDir,
                      ScreenShotPathDefine::FileName(ScreenShotPathDefine::quickScreenShotNamePrefix, quickSaveId));
}

std::string ScreenShotCtrl::AddAchievedScreenShot(int sceneNo) {
  GatherCameras();
  return CaptureCamera(cameraSet, achievedScreenShotDir, sceneNo);
}

void ScreenShotCtrl::DelSaveScreenShot(int saveScreenShotIdx) {
  DeleteScreenShot(saveScreenShotDir, screenShotNamePrefix, saveScreenShotIdx);
}

void ScreenShotCtrl::DelAchievedScreenShot(int sceneNo) {
  DeleteScreenShot(achievedScreenShotDir, screenShotNamePrefix, sceneNo);
}

void DeleteScreenShot(const std::string& fileDir, const std::string& prefix, int index) {
  std::error_code ec;  // a file that is not there is not an error
  std::filesystem::remove(fileDir + "/" + ScreenShotPathDefine::FileName(prefix, index), ec);
}

}  // namespace koma::game
