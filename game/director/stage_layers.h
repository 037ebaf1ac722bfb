// StageLayers: the stage the element steps draw on, found by tag when the story scene starts:
// the layers (scene objects), their picture layers (fields ending in Res) and the reusable
// textures the steps decode pictures into (ending in Tex), the movie surface with its video
// player, the main camera's object and the camera that shows the movie.
//
// They live as long as the director (director_ctrl.h says why). A tag the scene lacks leaves
// its fields null, and the steps then skip what would have been shown there.
#pragma once

#include <memory>

namespace koma::engine {
class Camera;
class GameObject;
class PictureLayer;
class Scene;
class Texture;
class VideoPlayer;
}  // namespace koma::engine

namespace koma::game {

struct StageLayers {
  engine::GameObject* effDust = nullptr;
  engine::GameObject* effRain = nullptr;
  engine::GameObject* effSDObj = nullptr;
  engine::PictureLayer* effSDObjRes = nullptr;
  std::shared_ptr<engine::Texture> effSDObjTex;
  engine::GameObject* effMainViewShade = nullptr;
  engine::GameObject* effFgShade = nullptr;
  engine::GameObject* effFgMoveShade = nullptr;
  engine::GameObject* effFgMoveShadeColor = nullptr;
  engine::PictureLayer* effMainViewShadeRes = nullptr;
  engine::PictureLayer* effFgShadeRes = nullptr;
  engine::PictureLayer* effFgMoveShadeRes = nullptr;
  engine::PictureLayer* effFgMoveShadeColorRes = nullptr;
  std::shared_ptr<engine::Texture> effMainViewShadeTex;
  std::shared_ptr<engine::Texture> effFgShadeTex;
  std::shared_ptr<engine::Texture> effFgMoveShadeTex;
  std::shared_ptr<engine::Texture> effFgMoveShadeColorTex;  // stays none
  engine::GameObject* effCG = nullptr;
  engine::GameObject* effCGForFade = nullptr;
  engine::PictureLayer* effCGRes = nullptr;
  engine::PictureLayer* effCGForFadeRes = nullptr;
  std::shared_ptr<engine::Texture> effCGTex;
  std::shared_ptr<engine::Texture> effCGForFadeTex;
  engine::GameObject* backGround = nullptr;
  engine::GameObject* bgForFade = nullptr;
  engine::GameObject* bgMovePart = nullptr;
  engine::GameObject* bgShade = nullptr;
  engine::PictureLayer* backGroundRes = nullptr;
  engine::PictureLayer* bgForFadeRes = nullptr;
  engine::PictureLayer* bgMovePartRes = nullptr;
  engine::PictureLayer* bgShadeRes = nullptr;
  std::shared_ptr<engine::Texture> backGroundTex;
  std::shared_ptr<engine::Texture> bgForFadeTex;
  std::shared_ptr<engine::Texture> bgMovePartTex;
  std::shared_ptr<engine::Texture> bgShadeTex;

  engine::GameObject* fullScreenMov = nullptr;  // the movie surface, with its video player
  engine::GameObject* mainCamera = nullptr;     // the main camera's object
  engine::Camera* movCamera = nullptr;          // the camera that shows the movie

  // Finds the layers, the movie surface and the cameras in `scene`, creates the reusable
  // textures and switches the movie camera off.
  void Link(const engine::Scene& scene);
  engine::PictureLayer* MovieSurface() const;
  engine::VideoPlayer* MoviePlayer() const;
};

}  // namespace koma::game
